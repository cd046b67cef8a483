// A paragraph: its 8-bit text, its geometry and format, and its attribute runs.
#pragma once

#include <array>
#include <cstdint>

#include "engine/dyn_array.h"
#include "engine/run_list.h"

struct RYXTEXT;
struct TableRecord;

// Paragraph flag bits.
constexpr std::uint32_t kParLinesValid = 0x1;
constexpr std::uint32_t kParItemsBuilt = 0x2;
constexpr std::uint32_t kParBreakMark = 0x4;

// The document-wide minimum left indent: every paragraph is laid out this far right of its indent.
constexpr std::int32_t kMinLeftIndent = 4;

struct ParRecord {
    DynArray objects;  // embedded objects while the item list is not built
    std::int32_t pTag = 0;
    std::uint32_t flags = 0;

    char* text = nullptr;  // owned, NUL-terminated
    std::int32_t length = 0;
    std::int32_t capacity = 0;  // bytes of the text buffer

    std::int32_t top = 0;
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t left = 0;

    std::int32_t firstIndent = 0;
    std::int32_t lineSpacing = 0;
    std::int32_t spaceAfter = 0;
    std::int32_t border = 0;
    std::int32_t cellLeftIndent = 0;  // left indent from the containing cell; the left edge outside tables
    std::int32_t spaceBefore = 0;     // stored plus one: a new paragraph stores 1
    std::int32_t tabStep = 0;
    std::int32_t alignment = 0;  // low 3 bits: the alignment

    DynArray tabs;
    RunList fontRuns;
    RunList colorRuns;
    RunList hTagRuns;
    RunList nTagRuns;

    DynArray items;
    DynArray lines;

    // Table marks.
    std::int32_t tableId = -1;
    TableRecord* table = nullptr;  // shared by the paragraphs of one table, not owned
    std::int32_t row = 0;
    std::int32_t cell = 0;
    std::int32_t parInCell = 0;
    std::int32_t rightPadding = 0;
    std::int32_t cellBorders = 0;
    std::int32_t carriedRowLeft = 0;
    std::int32_t carriedRowHeight = 0;

    // Written by pagination.
    std::int32_t pageLine = 0;          // number of the first line within its page
    std::int32_t docLine = 0;           // lines before the paragraph in the document
    std::int32_t outlineStartRow = -1;  // table row whose outline ends here; -1 for none
};

// The paragraph's four attribute run lists, in the order font, colour, HTag, NTag.
inline std::array<RunList*, 4> ParRunLists(ParRecord* par) {
    return {&par->fontRuns, &par->colorRuns, &par->hTagRuns, &par->nTagRuns};
}
inline std::array<const RunList*, 4> ParRunLists(const ParRecord* par) {
    return {&par->fontRuns, &par->colorRuns, &par->hTagRuns, &par->nTagRuns};
}
// The four values at an offset, in the order of the run lists.
inline std::array<std::int32_t, 4> ParValuesAt(const ParRecord* par, std::int32_t offset) {
    const auto lists = ParRunLists(par);
    return {RunsValueAt(lists[0], offset), RunsValueAt(lists[1], offset), RunsValueAt(lists[2], offset),
            RunsValueAt(lists[3], offset)};
}
// Behind the paragraph's text, runs of these values to the end: an empty paragraph that takes text
// keeps its own values there, so that taking the text away again leaves it as it was.
inline void ParKeepValuesBehind(ParRecord* par, const std::array<std::int32_t, 4>& values) {
    const auto lists = ParRunLists(par);
    for (int i = 0; i < 4; ++i) RunsKeepBehind(lists[i], par->length, values[i]);
}

// An empty paragraph without layout: no text, an empty object and tab list, and one run in each
// attribute list with the document's current value. False when memory ran out (nothing kept).
bool ParInit(RYXTEXT* document, ParRecord* par);
// Frees what the destination holds; with a source, makes it a deep copy (embedded objects are shared,
// not duplicated). False when memory ran out: the destination is then empty.
bool ParCopy(ParRecord* destination, const ParRecord* source);
// Frees the text and the lists: -1 for none, else 1.
int ParFree(ParRecord* par);
// Copies geometry and format (or sets the defaults without a source): -1 for no destination, else 0.
int ParCopyFormat(const RYXTEXT* document, ParRecord* destination, const ParRecord* source);
// Drops the paragraph's items and lines and lowers the document's pending layout marks to it.
void ParInvalidateLines(RYXTEXT* document, ParRecord* par, std::int32_t index);
