// Printing a control's document to the default printer in one call, without page events:
// PRINT_RYXTEXT, PRINT_RYXTEXTPAGES and the F3 key. Lengths in twips.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

class CRyx32Ctrl;
struct RYXTEXT;

constexpr int kPrintOwnAbortDialog = 0x2;  // the control's top-level window owns the abort dialog

int PrintRyxText(CRyx32Ctrl* control, std::int32_t topMargin, std::int32_t bottomMargin, std::int32_t left,
                 std::int32_t width, std::int32_t first, std::int32_t last, int flags);
// The whole document, the pages chosen by the mask (none or blank: every page).
int PrintRyxTextPages(CRyx32Ctrl* control, std::int32_t topMargin, std::int32_t bottomMargin,
                      std::int32_t left, std::int32_t width, const char* mask, int flags);
// The F3 print: the whole document from the top at the document's width.
void PrintDoc(win::HWND window, CRyx32Ctrl* control, RYXTEXT* document);
