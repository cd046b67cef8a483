// Dividing the document into pages: the page table of the screen, the page and document line
// numbers of the paragraphs, and the page walk that print formatting shares with it.
#pragma once

#include <cstdint>

#include "render/page_entry.h"

struct ParRecord;
struct RYXTEXT;

// The first page whose end lies below y; the last page for a y at or beyond the last end.
std::int32_t PageAtY(const RYXTEXT* document, std::int32_t y);
// The number of line records, at least 1.
std::int32_t ParLineCount(const ParRecord* par);
// The height of line i (the last line beyond it), or the paragraph's height without lines.
std::int32_t ParLineHeight(const ParRecord* par, std::int32_t i);
// Recomputes the page table from the page that holds the paragraph before `from`.
void Paginate(RYXTEXT* document, std::int32_t from);
// The paragraph whose first document line is the largest at or below n.
std::int32_t ParAtLineNumber(const RYXTEXT* document, std::int32_t n);

// How a walk over the paragraphs breaks them into pages.
struct PageWalkRule {
    bool print = false;  // the printer's rules: breaks end their page, every closed page is kept
    std::int32_t firstHeight = 0;
    std::int32_t height = 0;  // every later page
};

// Walks paragraphs first..last (a table row taken whole) from the document y `startY`, writing the
// pages into `pages` and the line numbers into the paragraphs; answers the number of pages.
std::int32_t PrintPaginate(RYXTEXT* document, DynArray* pages, std::int32_t first, std::int32_t last,
                           std::int32_t startY, const PageWalkRule& rule);
