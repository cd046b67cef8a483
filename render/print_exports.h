// The print job's exports and the engine side of the exports that print a control's document; the
// control shell resolves the control variable and calls these with the control object.
#pragma once

#include <cstdint>

#include "engine/export.h"
#include "platform/win/types.h"

class CRyx32Ctrl;

RYX_EXPORT std::int16_t RYX_PRINT_START(win::HWND owner, win::HDC dc, std::int32_t unused1,
                                        std::int32_t unused2);
RYX_EXPORT void RYX_PRINT_FINISH();
// While a job shows its abort dialog, the dialog's progress text.
RYX_EXPORT void RYX_PRINT_TITLE(const char* text);
// A printer's page size, printable size and printing offset in twips.
RYX_EXPORT std::int16_t RYX_GETPAGE_EXTPARAM(win::HDC dc, std::int32_t* physicalWidth,
                                             std::int32_t* physicalHeight, std::int32_t* printableWidth,
                                             std::int32_t* printableHeight, std::int32_t* offsetX,
                                             std::int32_t* offsetY);

// Prints paragraphs first..last (-1: the last) over as many pages as needed; lengths in twips. *y is
// where the text begins on the first page, and receives where it ended.
int PrintRange(CRyx32Ctrl* control, std::int32_t* y, std::int32_t top, std::int32_t height, std::int32_t left,
               std::int32_t width, std::int32_t first, std::int32_t last, int flags, bool startPageFirst);
// Prints paragraphs first..last into one region without page breaks; *y is the region's top on the
// paper and receives where the text ended.
int PrintIntoRegion(CRyx32Ctrl* control, std::int32_t* y, std::int32_t height, std::int32_t left,
                    std::int32_t width, std::int32_t first, std::int32_t last, int flags);
