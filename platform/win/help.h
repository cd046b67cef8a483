// WinHelp: context help. The help of a help file "<name>.hlp" is a folder of pages beside the
// program, "help/<name>/": one page "<context>.html" a topic, "index.html" its contents page and
// "contents.txt" its table of contents, shown in the book's help window.
#pragma once

#include "platform/win/types.h"

namespace win {

constexpr UINT HELP_CONTEXT = 0x0001;   // data: the topic's context number
constexpr UINT HELP_QUIT = 0x0002;      // the help file's window is closed
constexpr UINT HELP_CONTENTS = 0x0003;  // the contents page

// Opens the page of helpFile (Windows-1252; its folder and extension do not matter) for command and
// data. When the page does not exist, says in a message box owned by owner that the help file cannot
// be found and answers FALSE. HELP_QUIT closes the help file's window when one is open and answers
// TRUE. An unknown command answers FALSE.
BOOL WinHelp(HWND owner, const char* helpFile, UINT command, ULONG_PTR data);

}  // namespace win
