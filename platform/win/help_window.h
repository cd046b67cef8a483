// The window that help pages are read in: a book's contents, the page with back and forward, and a
// search over the book's pages. One window per book, reused.
#pragma once

#include <string>

namespace win {

// Shows page (a file name within folder, the native path of a book of help pages) in the book's
// window, opening the window when it is not open.
void ShowHelpPage(const std::string& folder, const std::string& page);
// Closes the window of the book in folder when one is open.
void CloseHelpBook(const std::string& folder);

}  // namespace win
