// The common font dialog: face, size, style and colour for a LOGFONT, with the sizes limited and
// the "nothing chosen" answers for size and style that a mixed selection needs.
#pragma once

#include <string>

#include "platform/win/gdi.h"

namespace win {

constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_PRINTERFONTS = 0x00000002;
constexpr DWORD CF_BOTH = CF_SCREENFONTS | CF_PRINTERFONTS;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_USESTYLE = 0x00000080;
constexpr DWORD CF_EFFECTS = 0x00000100;
constexpr DWORD CF_LIMITSIZE = 0x00002000;
constexpr DWORD CF_NOFACESEL = 0x00080000;
constexpr DWORD CF_NOSTYLESEL = 0x00100000;
constexpr DWORD CF_NOSIZESEL = 0x00200000;

constexpr WORD BOLD_FONTTYPE = 0x0100;
constexpr WORD ITALIC_FONTTYPE = 0x0200;
constexpr WORD REGULAR_FONTTYPE = 0x0400;
constexpr WORD SCREEN_FONTTYPE = 0x2000;
constexpr WORD PRINTER_FONTTYPE = 0x4000;

struct CHOOSEFONTA {
    DWORD lStructSize;
    HWND hwndOwner;
    HDC hDC;              // printer DC with CF_PRINTERFONTS
    LOGFONTA* lpLogFont;  // in with CF_INITTOLOGFONTSTRUCT, always out; the caller's
    INT iPointSize;       // out: tenths of a point
    DWORD Flags;          // in and out (CF_NOSIZESEL, CF_NOSTYLESEL tell what was left unchosen)
    COLORREF rgbColors;   // in and out
    LPARAM lCustData;
    void* lpfnHook;
    const char* lpTemplateName;
    HINSTANCE hInstance;
    char* lpszStyle;  // with CF_USESTYLE: the style's name, in and out; the caller's
    WORD nFontType;
    INT nSizeMin;  // points, with CF_LIMITSIZE
    INT nSizeMax;
};
using CHOOSEFONT = CHOOSEFONTA;

// Shows the dialog modally; TRUE when the user chose OK.
BOOL ChooseFont(CHOOSEFONT* choose);

// What a test answers in place of the user. Fields left at their defaults are not touched, so
// the dialog keeps what it started with (and reports size or style as not chosen where it was).
struct ChooseFontAnswer {
    bool ok = true;
    std::string face;  // empty: keep
    int points = 0;    // 0: keep
    int bold = -1;     // -1: keep
    int italic = -1;
    bool setColor = false;
    COLORREF color = 0;
};
// While set, ChooseFont asks the hook (which also sees the dialog's starting record) instead of
// the user; nullptr restores the dialog. The tests' way to answer the modal font dialog that the
// product shows.
using ChooseFontHook = ChooseFontAnswer (*)(const CHOOSEFONT& start);
void SetChooseFontHook(ChooseFontHook hook);

}  // namespace win
