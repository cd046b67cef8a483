#include <algorithm>

#include "engine/document.h"
#include "engine/ext_object.h"
#include "engine/fragment_object.h"
#include "engine/paragraph.h"
#include "engine/table_record.h"
#include "engine/units.h"
#include "render/rtf_char_format.h"
#include "render/rtf_reader.h"
#include "render/rtf_write_state.h"
#include "render/rtf_writer.h"
#include "render/ryx_stream.h"

namespace {

int Failed(const RtfWriteState& state) {
    return state.stream->error != kStreamOk ? 1 : 0;
}

const char* SpecialWord(unsigned char c) {
    switch (c) {
        case 9:
            return "\\tab ";
        case 11:
            return "\\line ";
        case 12:
            return "\\page ";
        case 145:
            return "\\lquote ";
        case 146:
            return "\\rquote ";
        case 147:
            return "\\ldblquote ";
        case 148:
            return "\\rdblquote ";
        case 149:
            return "\\bullet ";
        case 150:
            return "\\endash ";
        case 151:
            return "\\emdash ";
        case 160:
            return "\\~";
        default:
            return nullptr;
    }
}

void WriteRtfChar(RYXSTREAM* stream, unsigned char c, int mask) {
    if (c == '\r' || c == '\n') return;  // object marks
    if (c == '\\' || c == '{' || c == '}') {
        const char escaped[] = {'\\', static_cast<char>(c)};
        stream->Put(escaped, 2);
        return;
    }
    if (mask & RTFW_SPECIALCHARS) {
        if (const char* word = SpecialWord(c)) {
            stream->Put(word, -1);
            return;
        }
        if (c < 32 || c >= 128) {
            stream->Printf("\\'%02x", c);
            return;
        }
    }
    const char plain = static_cast<char>(c);
    stream->Put(&plain, 1);
}

// Font, colour and tags in force at the offset, each written when it changed. 1 when the stream
// failed: a host event may have destroyed the control, so nothing more is read from the paragraph.
int WriteRunValues(RtfWriteState& state, const ParRecord* par, std::int32_t offset) {
    ParFormat& last = state.previous;
    RYXSTREAM* stream = state.stream;
    const std::int32_t font = RunsValueAt(&par->fontRuns, offset);
    if (state.foldEnded && (state.mask & RTFW_FONTTABLE) != 0) {
        FontRecord held = FontAt(state.document->fonts, last.lastFont);
        held.hidden = 0;
        WriteRtfCharFormatFrom(stream, held, state.document->fonts, font, state.mask);
        last.lastFont = font;
        if (Failed(state)) return 1;
    } else if (font != last.lastFont) {
        if (state.mask & RTFW_FONTTABLE)
            WriteRtfCharFormat(stream, state.document->fonts, last.lastFont, font, state.mask);
        else
            stream->Printf("\\f%d ", font);
        last.lastFont = font;
        if (Failed(state)) return 1;
    }
    state.foldEnded = false;
    const std::int32_t color = RtfColorIndex(state, RunsValueAt(&par->colorRuns, offset));
    if (color != last.lastColor) stream->Printf("\\cf%d ", color);
    last.lastColor = color;
    if (Failed(state)) return 1;
    const std::int32_t hTag = RunsValueAt(&par->hTagRuns, offset);
    if (hTag != last.lastHTag) stream->Printf("\\RYXht%ld ", static_cast<long>(hTag));
    last.lastHTag = hTag;
    if (Failed(state)) return 1;
    const std::int32_t nTag = RunsValueAt(&par->nTagRuns, offset);
    if (nTag != last.lastNTag) stream->Printf("\\RYXnt%ld ", static_cast<long>(nTag));
    last.lastNTag = nTag;
    return Failed(state);
}

// The first offset after `offset` where one of the four run lists changes its value.
std::int32_t NextRunEnd(const ParRecord* par, std::int32_t offset) {
    std::int32_t next = POS_END;
    for (const RunList* list : {&par->fontRuns, &par->colorRuns, &par->hTagRuns, &par->nTagRuns}) {
        for (std::uint32_t i = 0; i < list->count; ++i) {
            const std::int32_t end = DAAt<Run>(list, i)->end;
            if (end > offset) {
                next = std::min(next, end);
                break;
            }
        }
    }
    return next;
}

// The paragraphs of a folded fragment's chain, then the words that end hidden text.
int WriteFolded(RtfWriteState& state, FragmentObject* fragment) {
    for (bool first = true; fragment != nullptr; fragment = fragment->next, first = false) {
        ParRecord* carried = fragment->paragraph;
        if (carried == nullptr) continue;
        const std::int32_t end = fragment->breakFlag ? POS_END : carried->length;
        if (WriteRtfPar(state, carried, -1, 0, end, !first) != 0) return 1;
    }
    state.stream->Put("\\v0 \\RYXv0 ", -1);
    state.foldEnded = true;
    return Failed(state);
}

int WriteObject(RtfWriteState& state, ExtObject* object) {
    if (object == nullptr) return 0;
    if ((state.mask & RTFW_OBJECTS) == 0) {
        state.stream->Printf("\\RYXoN%d ", object->GetNumber());
        return Failed(state);
    }
    if (FragmentObject* fragment = AsFragment(object)) return WriteFolded(state, fragment);
    if (state.stream->Flush() != 0) return 1;
    // The object reports its own failures through the stream.
    object->WriteRtf(state.stream, state.mask == RTFW_DOCUMENT ? "rtf" : "ryx");
    return Failed(state);
}

int WriteRtfParBody(RtfWriteState& state, ParRecord* par, std::int32_t from, std::int32_t to) {
    const std::int32_t end = std::min(to, par->length);
    std::int32_t nextChange = from;
    for (std::int32_t offset = from; offset < end; ++offset) {
        if (offset >= nextChange) {
            if (WriteRunValues(state, par, offset) != 0) return 1;
            nextChange = NextRunEnd(par, offset);
        }
        const unsigned char c = static_cast<unsigned char>(par->text[offset]);
        if (c == '\n' || c == '\r') {
            if (WriteObject(state, RtfObjectAt(par, offset)) != 0) return 1;
            // The text after folded text is written in its own format, wherever its run begins.
            if (state.foldEnded) nextChange = offset + 1;
        } else {
            WriteRtfChar(state.stream, c, state.mask);
        }
        if (Failed(state)) return 1;
    }
    return 0;
}

int WriteFormat(RtfWriteState& state, const ParRecord* par, std::int32_t index) {
    ParFormat next = state.previous;  // keeps the values last written in the text
    TakeParFormat(state.document, par, index, &next);
    const int result = WriteRtfParFormat(state.stream, state.previous, next, state.mask);
    state.previous = std::move(next);
    return result;
}

// A thick side goes out as a wide single line: other readers (LibreOffice among them) draw no line
// for \brdrth in a row definition, and ours takes a table's borders from the \clbrdr words alone.
const char* CellBorderWord(int border) {
    return border == 1 ? "\\brdrs" : "\\brdrs\\brdrw30";
}

// The row's definition before its first paragraph, and \intbl before each of its paragraphs.
void WriteRtfRowDef(RtfWriteState& state, const ParRecord* par, std::int32_t index) {
    const RYXTEXT* document = state.document;
    const int inRange = TableRowInRange(document, index, state.firstPar, state.lastPar + 1);
    if (inRange == 0) return;
    RYXSTREAM* stream = state.stream;
    if (inRange == 2) {
        stream->Printf("\\trowd\\trgaph%ld\\trleft%ld", static_cast<long>(PxToTwipsX(kCellInset)),
                       static_cast<long>(PxToTwipsX(TableRowLeft(document, index))));
        const std::int32_t height = par->table->rowHeight[par->row];
        if (height != 0) stream->Printf("\\trrh%ld", static_cast<long>(PxToTwipsY(height)));
        const char* const sides[] = {"\\clbrdrt", "\\clbrdrl", "\\clbrdrb", "\\clbrdrr"};
        const TableRecord* table = par->table;
        const std::int32_t cells = TableRowCellCount(document, index);
        // A side at the table's edge reads back as an outer border: a table with inner borders
        // alone keeps its edges bare. A single cell has no inner side to carry its inner borders:
        // the row's inside borders say so instead.
        const bool bareEdges = (table->borderFlags & kTableOuterBorder) == 0;
        if ((table->borderFlags & kTableInnerBorder) != 0 && table->rows == 1 && cells == 1)
            stream->Put("\\trbrdrh\\brdrs\\trbrdrv\\brdrs", -1);
        for (std::int32_t cell = 0; cell < cells; ++cell) {
            for (int side = 0; side < 4; ++side) {
                const int border = TableCellBorder(document, index, cell, side);
                const bool edge = (side == 0 && par->row == 0) || (side == 1 && cell == 0) ||
                                  (side == 2 && par->row == table->rows - 1) ||
                                  (side == 3 && cell == cells - 1);
                if (border != 0 && !(bareEdges && edge))
                    stream->Printf("%s%s", sides[side], CellBorderWord(border));
            }
            // A row whose definition changed within it can lay its cells out past what a file
            // can say: written as read back.
            const std::int32_t right = std::min(TableCellRight(document, index, cell), kRtfMaxLengthPx);
            stream->Printf("\\cellx%ld", static_cast<long>(PxToTwipsX(right)));
        }
    }
    stream->Put("\\intbl ", -1);
}

// \par, or the end of a cell, a row or a table.
void WriteParEnd(RtfWriteState& state, std::int32_t index) {
    const int place = index >= 0 ? TableParPlace(state.document, index) : 0;
    if (place == 0) {
        state.stream->Put("\\par\r\n", -1);
    } else if (place == 1) {
        state.stream->Put("\\cell\r\n", -1);
    } else {
        state.stream->Put(place == 3 ? "\\cell\\row\\pard\\RYXendtbl\r\n" : "\\cell\\row\\pard\r\n", -1);
        // \pard set the reader's paragraph format back: the next paragraph compares with that.
        // It also cleared the tab stops, the tab step and the border word.
        ParFormat& previous = state.previous;
        previous.alignment = previous.lineSpacing = previous.leftIndent = previous.rightIndent = 0;
        previous.firstIndent = previous.topIndent = previous.bottomIndent = previous.PTag = 0;
        previous.tabs.clear();
        previous.tabStep = previous.border = 0;
    }
}

}  // namespace

int WriteRtfPar(RtfWriteState& state, ParRecord* par, std::int32_t index, std::int32_t from, std::int32_t to,
                bool withFormat) {
    const bool format = (state.mask & RTFW_FORMAT) != 0 && withFormat;
    const bool inTable = index >= 0 && par->table != nullptr;
    if (from == to) {
        if (!format || index != state.document->parCount - 1) return 0;
        if (WriteFormat(state, par, index) != 0) return 1;
        if (inTable) WriteRtfRowDef(state, par, index);
        // An empty last paragraph keeps the character format that typing in it takes.
        if (par->length == 0 && WriteRunValues(state, par, 0) != 0) return 1;
        return Failed(state);
    }
    if (format && WriteFormat(state, par, index) != 0) return 1;
    if (inTable) WriteRtfRowDef(state, par, index);
    if (par->length > 0) {
        if (WriteRtfParBody(state, par, from, to) != 0) return 1;
    } else if (WriteRunValues(state, par, 0) != 0) {
        return 1;
    }
    if (to > par->length) WriteParEnd(state, index);
    return Failed(state);
}
