// Building the paragraph being read: its text and attribute runs, and its end, which puts it into
// the document at the load position.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "engine/document.h"
#include "engine/engine_errors.h"
#include "engine/font_table.h"
#include "engine/par_objects.h"
#include "engine/par_split.h"
#include "engine/table_record.h"
#include "engine/tabs.h"
#include "engine/units.h"
#include "render/reader_context.h"
#include "render/rtf_reader.h"

namespace {

constexpr std::int32_t kDefaultPageTwips = 8640;
constexpr std::int32_t kMinTextWidth = 44;

// Opens a run of the value at the paragraph's end when it differs from the last one; answers
// whether a run was appended.
bool OpenRun(RunList* list, std::int32_t length, std::int32_t value) {
    Run* last = DAAt<Run>(list, list->count - 1);
    if (length == 0) {
        last->value = value;
        return false;
    }
    if (last->value == value) return false;
    last->end = length;
    auto* appended = static_cast<Run*>(DAEnsure(list, list->count));
    if (appended == nullptr) {
        DAAt<Run>(list, list->count - 1)->end = POS_END;
        return false;
    }
    *appended = Run{value, POS_END};
    return true;
}

void DropRun(RunList* list) {
    DAResize(list, list->count - 1, false);
    DAAt<Run>(list, list->count - 1)->end = POS_END;
}

bool GrowText(ParRecord* par, std::int32_t needed) {
    if (par->capacity >= needed + 2) return true;
    const std::int32_t capacity = (needed + 2 + kRtfTextStep - 1) / kRtfTextStep * kRtfTextStep;
    char* text = static_cast<char*>(std::realloc(par->text, static_cast<std::size_t>(capacity)));
    if (text == nullptr) return false;
    std::memset(text + par->length, 0, static_cast<std::size_t>(capacity - par->length));
    par->text = text;
    par->capacity = capacity;
    return true;
}

// A row read into a cell joins that cell as plain paragraphs.
bool ReadsTableRow(const ReaderContext* reader) {
    return reader->table->inTable != 0 && !reader->intoCell;
}

}  // namespace

void RtfAppendComment(ReaderContext* reader, const char* text, std::size_t length) {
    RYXTEXT* document = reader->document;
    const std::size_t old = document->comment != nullptr ? std::strlen(document->comment) : 0;
    char* grown = static_cast<char*>(std::realloc(document->comment, old + length + 1));
    if (grown == nullptr) {
        reader->status = kReadFailed;
        return;
    }
    std::size_t end = old;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] != '\r' && text[i] != '\n') grown[end++] = text[i];
    }
    grown[end] = '\0';
    document->comment = grown;
}

namespace {

bool OnlyLineEnds(const char* text, std::int32_t count) {
    return std::all_of(text, text + count, [](char c) { return c == '\r' || c == '\n'; });
}

// One piece of a run that the paragraph has room for.
void PutPiece(ReaderContext* reader, const char* text, std::int32_t count, bool raw) {
    // Line ends that the reader drops are no text and make no format: a record made for them would
    // take the place of a font that the file names later with the same face and size but another
    // family or character set, which then saves as the other one.
    if (count > 0 && !raw && OnlyLineEnds(text, count)) return;
    ParRecord* par = &reader->par;
    RYXTEXT* document = reader->document;
    RunList* lists[] = {&par->fontRuns, &par->colorRuns, &par->hTagRuns, &par->nTagRuns};
    const std::int32_t values[] = {CurFontIndex(document), document->curColor, document->curHTag,
                                   document->curNTag};
    bool opened[4] = {};
    for (int i = 0; i < 4; ++i) opened[i] = OpenRun(lists[i], par->length, values[i]);
    const std::int32_t before = par->length;
    if (count > 0 && GrowText(par, par->length + count)) {
        // Copied in blocks between the line ends that plain text drops.
        const char* from = text;
        const char* const stop = text + count;
        while (from < stop) {
            const char* to = from;
            if (raw) {
                to = stop;
            } else {
                while (to < stop && *to != '\r' && *to != '\n') ++to;
            }
            const auto n = static_cast<std::int32_t>(to - from);
            std::memcpy(par->text + par->length, from, static_cast<std::size_t>(n));
            par->length += n;
            from = to + (to < stop ? 1 : 0);
        }
        par->text[par->length] = '\0';
    } else if (count > 0) {
        reader->status = kReadFailed;
    }
    if (par->length != before) return;
    for (int i = 0; i < 4; ++i) {
        if (opened[i]) DropRun(lists[i]);
    }
}

// How many characters of the input fill room characters of the paragraph: the line breaks of the file
// that the reader drops take no room, and those right behind the last one that fits go with it.
std::size_t InputThatFits(const char* text, std::size_t left, std::int32_t room, bool raw) {
    // Dropped line ends only make more input fit, so input no longer than the room fits whole.
    if (raw || left <= static_cast<std::size_t>(room)) return std::min(left, static_cast<std::size_t>(room));
    std::size_t i = 0;
    for (std::int32_t kept = 0; i < left && (kept < room || text[i] == '\r' || text[i] == '\n'); ++i) {
        if (text[i] != '\r' && text[i] != '\n') ++kept;
    }
    return i;
}

// Where a run that would pass the paragraph's limit is cut: after the last space that still fits, or
// in front of the run when the paragraph already ends a word; inside a word only when no word ends
// within reach.
std::size_t CutPoint(const ParRecord& par, const char* text, std::size_t fits) {
    for (std::size_t i = fits; i > 0; --i) {
        if (text[i - 1] == ' ') return i;
    }
    if (par.length > 0 && par.text[par.length - 1] == ' ') return 0;
    return fits;
}

}  // namespace

// A run longer than a paragraph holds goes on in paragraphs of its own: no character is dropped. A
// paragraph is ended only when it is full, so one cut here holds no more than the limit and reads
// back whole however its text arrives.
void RtfPutText(ReaderContext* reader, const char* text, std::size_t length, bool raw) {
    if (reader->objectState == kObjComment) {
        RtfAppendComment(reader, text, length);
        return;
    }
    if (length == 0) {
        PutPiece(reader, text, 0, raw);
        return;
    }
    std::size_t done = 0;
    while (done < length && reader->status != kReadFailed) {
        const std::int32_t room = std::max(kRtfParLimit - reader->par.length, 0);
        const std::size_t left = length - done;
        const std::size_t fits = InputThatFits(text + done, left, room, raw);
        const std::size_t count = fits == left ? left : CutPoint(reader->par, text + done, fits);
        if (count > 0) PutPiece(reader, text + done, static_cast<std::int32_t>(count), raw);
        done += count;
        if (done < length && reader->status != kReadFailed) RtfEndParagraph(reader);
    }
}

void RtfPutChar(ReaderContext* reader, char c) {
    RtfPutText(reader, &c, 1, true);
}

void RtfEndParagraph(ReaderContext* reader) {
    RYXTEXT* document = reader->document;
    if (reader->widthSettled == 0 && reader->emptyDocument != 0) {
        reader->widthSettled = 1;
        reader->docWidth = TwipsToPxX(kDefaultPageTwips);
    }
    std::int32_t left = reader->leftIndent;
    std::int32_t right = reader->rightIndent;
    ParRecord* par = &reader->par;
    // A hanging first line starts left of the indent; the stored edge is the first line's. The
    // reader's own indent stays, for the paragraphs that follow.
    if (par->firstIndent < 0) left += par->firstIndent;
    const bool inTable = ReadsTableRow(reader);
    // The next paragraph takes the tab stops as the file gave them, relative to the cell: those
    // moved into this paragraph's cell would be moved again by the next one's.
    std::vector<std::int32_t> fileTabs;
    for (int i = 0; inTable && i < TabsCount(par); ++i) fileTabs.push_back(TabsGetRaw(par, i));
    RtfTablePlace(reader, &left, &right);
    reader->pardCount = 0;
    if (!inTable && reader->docWidth - kMinTextWidth < left + right) left = right = 0;
    par->left = left + kMinLeftIndent;
    if (!inTable) par->cellLeftIndent = par->left;
    par->width = reader->docWidth - right - left - kMinLeftIndent;
    if (par->length == 0) RtfPutText(reader, "", 0, false);
    RtfTableMark(reader);
    if (document->parCount == 0 && SplitPar(reader->call, 0, 0) != 0) {
        reader->status = kReadFailed;
        return;
    }
    ParRecord next;
    if (!ParInit(document, &next)) {
        reader->status = kReadFailed;
        return;
    }
    ParCopyFormat(document, &next, par);
    if (inTable) {
        TabsClear(&next);
        for (const std::int32_t word : fileTabs)
            TabsAdd(&next, word & kTabPosMask, (word >> kTabKindShift) & kTabKindMask);
    }
    ParBindMarks(par);
    auto* const* objects = par->objects.count > 0 ? DAAt<ExtObject*>(&par->objects, 0) : nullptr;
    const int inserted = InsertParAtPos(reader->call, *reader->position, par, true, objects,
                                        static_cast<int>(par->objects.count), 0, par->tableId >= 0);
    // Merged content took its objects along; a paragraph of its own took the whole record.
    if (inserted == 1) DADestruct(&par->objects);
    ParFree(par);
    *par = next;
    *reader->position = document->insertPos;
    if (EngineErrorIndex != 0) reader->status = kReadFailed;
}

void RtfTablePlace(ReaderContext* reader, std::int32_t* left, std::int32_t* right) {
    RtfTableBuilder* table = reader->table;
    if (!ReadsTableRow(reader)) {
        if (table->previousInTable != 0) {
            ++table->tableNumber;
            table->row = 0;
            table->cell = 0;
        }
        return;
    }
    const auto cellCount = static_cast<std::int32_t>(table->cells.count);
    if (table->cell < 0 || table->cell >= cellCount) return;
    auto* cells = DAAt<RtfCell>(&table->cells, 0);
    if (table->cell == 0 && table->rowLeft < 0) {
        for (std::int32_t i = 0; i < cellCount; ++i) cells[i].right -= table->rowLeft;
        table->rowLeft = 0;
    }
    const std::int32_t cellLeft = table->cell == 0 ? table->rowLeft : cells[table->cell - 1].right;
    const std::int32_t cellWidth = cells[table->cell].right - cellLeft;
    ParRecord* par = &reader->par;
    par->cellLeftIndent = *left + kMinLeftIndent;
    const std::int32_t ownLeft = *left;
    const std::int32_t ownRight = *right;
    if (table->cell == 0) *left += cellLeft;
    // The paragraph's width becomes the cell's less its own indents and the inset.
    *right = reader->docWidth - *left - cellWidth + ownLeft + ownRight;
    // The right indent is kept as the padding to the cell's edge, which is what a file says of it.
    par->rightPadding = std::max(ownRight, 0);
    par->cellBorders = (cells[table->cell].borders & kCellBorderBits) | (table->borders & kRowBorderBits);
    TabsShift(par, cellLeft);
    if (table->cell == 0) par->carriedRowLeft = table->rowLeft;
}

void RtfTableMark(ReaderContext* reader) {
    RtfTableBuilder* table = reader->table;
    ParRecord* par = &reader->par;
    if (ReadsTableRow(reader)) {
        par->tableId = table->tableNumber;
        par->table = nullptr;
        par->row = table->row;
        par->cell = table->cell;
        par->parInCell = -1;
        par->carriedRowHeight = table->rowHeight;
    } else {
        par->tableId = -1;
        par->table = nullptr;
        par->row = 0;
        par->cell = 0;
        par->parInCell = 0;
        par->carriedRowHeight = 0;
    }
    table->previousInTable = table->inTable;
}

void RtfTableRowDefinition(ReaderContext* reader) {
    RtfTableBuilder* table = reader->table;
    table->rowHeight = 0;
    table->rowLeft = 0;
    DAResize(&table->cells, 0, false);
    table->borders = 0;
    table->cell = 0;
    table->inTable = 1;
    if (table->previousInTable == 0) table->row = 0;
}

void RtfTableAddCell(ReaderContext* reader, std::int32_t right) {
    RtfTableBuilder* table = reader->table;
    // A row holds no more cells than a table row can; the rest of the definition is ignored.
    if (table->cells.count >= static_cast<std::uint32_t>(kMaxRowCells)) return;
    auto* cell = static_cast<RtfCell*>(DAEnsure(&table->cells, table->cells.count));
    if (cell == nullptr) {
        reader->status = kReadFailed;
        return;
    }
    *cell = RtfCell{right, table->borders & kCellBorderBits};
    table->borders &= kRowBorderBits;
}

void RtfTableNextCell(ReaderContext* reader) {
    RtfEndParagraph(reader);
    RtfTableBuilder* table = reader->table;
    if (table->cell + 1 < static_cast<std::int32_t>(table->cells.count)) ++table->cell;
}

void RtfTableNextRow(ReaderContext* reader) {
    RtfTableBuilder* table = reader->table;
    ++table->row;
    table->cell = 0;
    table->inTable = 0;
}

void RtfTableEnd(ReaderContext* reader) {
    RtfTableBuilder* table = reader->table;
    ++table->tableNumber;
    table->row = 0;
    table->cell = 0;
}

void RtfPadCells(RYXTEXT* document, std::int32_t from, std::int32_t to) {
    // A cell is as wide as its widest paragraph. A narrower one, placed under an earlier definition
    // of its row, keeps its width through the padding: else it would save as wide as the cell.
    using CellKey = std::tuple<std::int32_t, std::int32_t, std::int32_t>;
    const auto keyOf = [](const ParRecord* par) { return CellKey{par->tableId, par->row, par->cell}; };
    const auto edgeOf = [](const ParRecord* par) {
        return par->cellLeftIndent + par->width + par->rightPadding;
    };
    std::map<CellKey, std::int32_t> widest;
    for (std::int32_t i = from; i < to; ++i) {
        const ParRecord* par = DocPar(document, i);
        if (par->tableId < 0 || par->table != nullptr) continue;
        // Layout gives a cell no less than no width at all.
        std::int32_t& edge = widest.try_emplace(keyOf(par), 0).first->second;
        edge = std::max(edge, edgeOf(par));
    }
    if (widest.empty()) return;
    for (std::int32_t i = from; i < to; ++i) {
        ParRecord* par = DocPar(document, i);
        if (par->tableId < 0 || par->table != nullptr) continue;
        par->rightPadding += widest[keyOf(par)] - edgeOf(par);
        // Past the longest length a file can say, the padding is saved short and reads back as a
        // wider paragraph: it is that paragraph from the start.
        if (par->rightPadding > kRtfMaxLengthPx) {
            par->width += par->rightPadding - kRtfMaxLengthPx;
            par->rightPadding = kRtfMaxLengthPx;
        }
    }
}

void RtfSettleLooseRows(RYXTEXT* document, std::int32_t from, std::int32_t to) {
    // Rows that made no table are laid out as plain paragraphs and saved as such; their cell's
    // width may be less than a plain paragraph may have, and such indents are dropped on reading.
    for (std::int32_t i = from; i < to; ++i) {
        ParRecord* par = DocPar(document, i);
        if (par->tableId < 0 || par->table != nullptr || par->width >= kMinTextWidth - kMinLeftIndent)
            continue;
        par->left = par->cellLeftIndent = kMinLeftIndent;
        par->width = document->docWidth - kMinLeftIndent;
    }
}
