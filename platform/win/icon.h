// Icons: read from .ico files, drawn at the system icon size with their mask, and taken apart into
// their colour and mask bitmaps.
#pragma once

#include "platform/win/types.h"

namespace win {

struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;   // the caller's: 1 where the icon lets the background through
    HBITMAP hbmColor;  // the caller's
};

// The icon at index of an .ico file (its images in file order); null when the file cannot be read,
// is no icon file or has no such image. The instance is not used.
HICON ExtractIcon(HINSTANCE instance, LPCSTR fileName, UINT index);
// An icon from the bits of one icon image as a module carries it (a DIB of twice its height, the
// colour rows then the mask, or a PNG stream); null when the bits are no such image. Only icons are
// made (icon TRUE); the version is not looked at.
HICON CreateIconFromResource(const BYTE* bits, DWORD size, BOOL icon, DWORD version);
// Draws the icon over the DC at the system icon size (SM_CXICON x SM_CYICON logical units), its
// masked-out pixels leaving the background as it is.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
BOOL DestroyIcon(HICON icon);
// New colour and mask bitmaps of the icon's own size; FALSE for a handle that is not a live icon.
// The tests' way to see an icon that the product loaded.
BOOL GetIconInfo(HICON icon, ICONINFO* info);

}  // namespace win
