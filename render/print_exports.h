// The print job's exports and the engine side of the exports that print a control's document; the
// control shell resolves the control variable and calls these with the control object.
#pragma once

#include <cstdint>

#include "engine/export.h"
#include "platform/win/types.h"

class CRyx32Ctrl;

// The print job's own exports (RYX_PRINT_START, RYX_PRINT_FINISH, RYX_PRINT_TITLE: the abort dialog's
// progress text; RYX_GETPAGE_EXTPARAM: a printer's page, printable size and offset in twips) are
// declared in the public header.

// Prints paragraphs first..last (-1: the last) over as many pages as needed; lengths in twips. *y is
// where the text begins on the first page, and receives where it ended.
int PrintRange(CRyx32Ctrl* control, std::int32_t* y, std::int32_t top, std::int32_t height, std::int32_t left,
               std::int32_t width, std::int32_t first, std::int32_t last, int flags, bool startPageFirst);
// Prints paragraphs first..last into one region without page breaks; *y is the region's top on the
// paper and receives where the text ended.
int PrintIntoRegion(CRyx32Ctrl* control, std::int32_t* y, std::int32_t height, std::int32_t left,
                    std::int32_t width, std::int32_t first, std::int32_t last, int flags);
