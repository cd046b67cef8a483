// The clipboard over the desktop's: CF_TEXT is 8-bit Windows-1252 text that the desktop sees as
// plain text, "Rich Text Format" is text/rtf, and any other registered format travels under a MIME
// type of its own. Data is handed over in global memory blocks, as on Windows.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace win {

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_HDROP = 15;

// The same name (without regard to case) gives the same number, from 0xC000 up; 0 for no name.
UINT RegisterClipboardFormat(LPCSTR name);

// One window at a time has the clipboard open; FALSE when another has.
BOOL OpenClipboard(HWND owner);
// Hands what was set since EmptyClipboard to the desktop, and frees the blocks read meanwhile.
BOOL CloseClipboard();
BOOL EmptyClipboard();
// The clipboard takes the block (a global memory handle); CF_TEXT ends at its first NUL. Null when
// the clipboard is not open, emptied by this window, or the format is unknown.
HGLOBAL SetClipboardData(UINT format, HGLOBAL data);
// A block owned by the clipboard, valid until CloseClipboard; CF_TEXT is NUL-ended. Null when the
// clipboard is not open or holds no such data.
HGLOBAL GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);

// The MIME type that a format travels under, empty for one that is not known.
std::string ClipboardMimeType(UINT format);
// A format's bytes as the desktop holds them and back: CF_TEXT converts between Windows-1252 (up
// to the first NUL) and UTF-8; every other format is carried byte for byte.
std::string ClipboardBytesToMime(UINT format, std::string_view bytes);
std::string ClipboardBytesFromMime(UINT format, std::string_view bytes);

}  // namespace win
