#include "render/rtf_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "engine/call_context.h"
#include "engine/control_link.h"
#include "engine/cursor_lines.h"
#include "engine/document.h"
#include "engine/engine_block.h"
#include "engine/engine_errors.h"
#include "engine/error_box.h"
#include "engine/folding.h"
#include "engine/font_table.h"
#include "engine/par_objects.h"
#include "engine/par_split.h"
#include "engine/table_record.h"
#include "engine/tabs.h"
#include "engine/undo.h"
#include "render/doc_layout.h"
#include "render/reader_context.h"
#include "render/rtf_destinations.h"
#include "render/ryx_stream.h"

int RtfWidthSettled = 1;

namespace {

constexpr char kOwnHeader[] = "{\\rtf1\\ansi\\deff0\\deflang1033\r\n{\\fonttbl\r\n{\\f0\\fswiss";

bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// What ends a run of text, and the line ends inside one that the text drops.
enum class CharClass : std::uint8_t { kText, kLineEnd, kGroupOrWord };
struct CharClasses {
    CharClass of[256] = {};
    constexpr CharClasses() {
        of[static_cast<unsigned char>('\r')] = of[static_cast<unsigned char>('\n')] = CharClass::kLineEnd;
        of[static_cast<unsigned char>('\\')] = of[static_cast<unsigned char>('{')] =
            of[static_cast<unsigned char>('}')] = CharClass::kGroupOrWord;
    }
};
constexpr CharClasses kCharClasses;

// The paragraph being read starts from the current character format and the format of the paragraph
// the text goes into, whose indents become the reader's.
bool StartParagraph(ReaderContext* reader) {
    RYXTEXT* document = reader->document;
    if (!ParInit(document, &reader->par)) return false;
    ParCopyFormat(document, &reader->par, nullptr);
    if (document->parCount == 0) return true;
    const std::int32_t index = std::min(reader->position->par, document->parCount - 1);
    const ParRecord* source = DocPar(document, std::max(index, 0));
    ParCopyFormat(document, &reader->par, source);
    std::int32_t edge = source->tableId >= 0 ? source->cellLeftIndent : source->left;
    // A linked cell paragraph's indent holds the cell's inset, which the paragraphs read into the cell
    // get again as they join it: without taking it off here they stand further right and widen it.
    if (reader->intoCell && source->table != nullptr) edge -= kCellInset;
    const std::int32_t hanging = source->firstIndent < 0 ? -source->firstIndent : 0;
    reader->leftIndent = edge - kMinLeftIndent + hanging;
    // The right indent lies beyond the paragraph's stored edge and width; a hanging first line moves
    // the edge, not the right side.
    reader->rightIndent = reader->docWidth - source->width - edge;
    return true;
}

void NoteErrorInterest(ReaderContext* reader) {
    reader->errorHeard = reader->control != nullptr && RYXErrorHeard(reader->control);
}

// Whether text read at the position lands inside a cell: anywhere in a table but in front of its
// first paragraph, where it stands before the table.
bool LandsInCell(RYXTEXT* document, TextPos position) {
    if (position.par < 0 || position.par >= document->parCount) return false;
    TableRecord* table = DocPar(document, position.par)->table;
    return table != nullptr && (position.offset > 0 || TableFirstPar(table) != position.par);
}

void FillContext(ReaderContext* reader, CRyx32Ctrl* control, RYXTEXT* document, TextPos* position,
                 RYXSTREAM* stream) {
    reader->control = control;
    NoteErrorInterest(reader);
    reader->document = document;
    reader->position = position;
    reader->stream = stream;
    // A document that is one empty cell is no empty document: its table stays, and the text read
    // there stands as text read at the start of any table does.
    const bool loneCell = document->parCount == 1 && DocPar(document, 0)->tableId >= 0;
    reader->emptyDocument = DocEmptyState(document) != 0 && !loneCell ? 1 : 0;
    reader->docWidth = document->docWidth;
    reader->widthSettled = RtfWidthSettled;
    RtfWidthSettled = 1;
    reader->intoCell = LandsInCell(document, *position);
    reader->table->reader = reader;
    DAInit(sizeof(RtfCell), &reader->table->cells, 4, 0);
}

void FreeContext(ReaderContext* reader) {
    ParReleaseObjects(&reader->par);
    ParFree(&reader->par);
    if (reader->table != nullptr) DADestruct(&reader->table->cells);
    delete reader->table;
    delete reader;
}

void ClampPositions(RYXTEXT* document) {
    PosClamp(document, &document->selStart);
    PosClamp(document, &document->selEnd);
    PosClamp(document, &document->selAnchor);
    PosClamp(document, &document->cursor);
}

// The last paragraph read: a paragraph of its own in place of the one at the position, or merged into
// the paragraph at the position.
void PlaceLastParagraph(ReaderContext* reader, bool own) {
    if (own) {
        RtfEndParagraph(reader);
        if (reader->status == kReadFailed) return;
        // It takes the place of the empty paragraph it was read in front of. Read in front of text
        // (whole = 1 in the middle of a paragraph), it keeps that text.
        RYXTEXT* document = reader->document;
        const std::int32_t at = reader->position->par;
        if (at < document->parCount && DocPar(document, at)->length == 0) DocDeletePar(document, at, nullptr);
        return;
    }
    ParRecord& par = reader->par;
    ParBindMarks(&par);
    auto* const* objects = par.objects.count > 0 ? DAAt<ExtObject*>(&par.objects, 0) : nullptr;
    InsertParAtPos(reader->call, *reader->position, &par, false, objects, static_cast<int>(par.objects.count),
                   0, par.tableId >= 0);
    // The objects now belong to the paragraph they went into.
    DADestruct(&par.objects);
    *reader->position = reader->document->insertPos;
}

bool HasTableMarks(const RYXTEXT* document, std::int32_t from, std::int32_t end) {
    for (std::int32_t p = std::max(from, 0); p < end; ++p)
        if (DocPar(document, p)->tableId >= 0) return true;
    return false;
}

// The tables, with the paragraphs read from the load paragraph to the last one fitted to them. With
// `relayout` the rows are laid out at once.
void BuildReadTables(RYXTEXT* document, std::int32_t loadPar, std::int32_t lastPar, bool relayout) {
    const std::int32_t end = std::min(lastPar + 1, document->parCount);
    RtfPadCells(document, loadPar, end);
    // A document without tables gets one only from table paragraphs just read; otherwise there is
    // nothing to link, and the walk over every paragraph is spared (a replace all reads once a match).
    if (document->tablesPresent != 0 || HasTableMarks(document, loadPar, end))
        TablesBuild(document, 0, -1, 0);
    const bool laidOut = relayout || document->tablesPresent;
    if (laidOut && document->tableStatus != 0 && document->parCount > 0) TableLayoutRows(document, 0, -1);
    RtfSettleLooseRows(document, loadPar, end);
}

// After the parse: the last paragraph, the width, layout from the load paragraph, and the folding of
// hidden text.
int FinishRead(ReaderContext* reader, std::int32_t loadPar, bool own, bool fold) {
    CallContext* call = reader->call;
    if (reader->status != kReadFailed && reader->document != nullptr) UndoRecordSel(call, -1);
    if (reader->status == kReadFailed || reader->document == nullptr) {
        if (RYXTEXT* document = reader->document) {
            // Paragraphs already put in may carry table marks without a table record: the tables
            // are built again from the marks, so no row is left without its table.
            BuildReadTables(document, loadPar, reader->position->par, true);
            DocLayoutFrom(document, std::min(loadPar, document->parCount), 0);
            document->busy = 0;
            ClampPositions(document);
        }
        FreeContext(reader);
        return 0;
    }
    PlaceLastParagraph(reader, own);
    RYXTEXT* document = reader->document;
    TextPos* readEnd = reader->position;
    const bool intoEmpty = reader->emptyDocument != 0;
    document->docWidth = reader->docWidth;
    // While painting is held (a command replacing text all over the document) the layout is left owed
    // to whoever reads it next; tables are laid out across the whole table at once. No paint lays out
    // the paragraphs read then, so they are laid out before they are stacked, with any left owed above
    // them, or they would stand at their estimated heights with nothing left owed.
    const bool held = document->writeProtect == 2;
    BuildReadTables(document, loadPar, readEnd->par, !held);
    if (held && !document->tablesPresent) {
        DocLayoutLater(document, loadPar);
    } else if (held && call->dc != nullptr) {
        DocLayoutLater(document, loadPar);
        LayoutFromMark(call);
    } else {
        DocLayoutFrom(document, std::min(loadPar, document->parCount), 0);
    }
    document->busy = 0;
    ClampPositions(document);
    const bool failed = reader->status == kReadFailed;
    FreeContext(reader);
    if (failed) return 0;
    if (fold && call->block != nullptr && call->block->ShowHidden == 0 && document->parCount > 0) {
        // A document loaded whole folds all of it; text read into one folds only itself, so that the
        // folds around it and the older undo steps stay as they are. Read into an empty document, the
        // text is all of it, and its own step and those before (the deletion that emptied it) stay.
        if (own && !intoEmpty) {
            FoldRanges(call, document->selStart, TextPos{document->parCount - 1, POS_END, 0}, kFoldLevelAll);
        } else {
            FoldReadText(call, document->selStart, readEnd);
        }
    }
    return 1;
}

// Steps shared by both readers up to the first token: busy, the context and the first paragraph.
ReaderContext* BeginRead(CRyx32Ctrl* control, win::HDC dc, RYXTEXT* document, TextPos* position,
                         RYXSTREAM* stream, CallContext* call, const char* noMemory) {
    document->busy = 1;
    document->insertPos = *position;
    auto* reader = new (std::nothrow) ReaderContext;
    if (reader != nullptr) reader->table = new (std::nothrow) RtfTableBuilder;
    ContextWithDC(call, dc, document);
    if (control != nullptr) call->control = control;
    // What is read in replaces an empty paragraph's format before the step can be recorded.
    UndoKeepEmptyFormat(call, *position);
    if (reader != nullptr && reader->table != nullptr) {
        reader->call = call;
        FillContext(reader, control, document, position, stream);
        if (StartParagraph(reader)) return reader;
    }
    if (reader != nullptr) FreeContext(reader);
    document->busy = 0;
    ErrorBox(noMemory, nullptr, nullptr);
    return nullptr;
}

}  // namespace

// The slow path of RtfPeek: the next chunk, once the current one is used up.
int RtfFetchChunk(ReaderContext* reader) {
    while (reader->chunk == nullptr || reader->readPtr >= reader->chunkLength) {
        if (reader->endOfInput != 0 || reader->status == kReadFailed) return -1;
        int error = kStreamOk;
        char* next = reader->stream->Get(&error);
        if (error != kStreamOk || reader->stream->document == nullptr) {
            reader->status = kReadFailed;
            return -1;
        }
        reader->document = reader->stream->document;
        reader->call->document = reader->document;
        // The host may have been asked for the text (RYXGet).
        NoteErrorInterest(reader);
        if (next == nullptr) {
            reader->endOfInput = 1;
            return -1;
        }
        reader->chunk = next;
        reader->chunkLength = std::strlen(next);
        reader->readPtr = 0;
    }
    return static_cast<unsigned char>(reader->chunk[reader->readPtr]);
}

bool RtfRefreshDocument(ReaderContext* reader) {
    RYXTEXT* document = nullptr;
    if (reader->control != nullptr) {
        EngineBlock* block = CtrlEngineBlock(reader->control);
        document = block != nullptr ? block->document : nullptr;
    } else {
        document = reader->document;
    }
    reader->document = document;
    reader->call->document = document;
    reader->stream->document = document;
    NoteErrorInterest(reader);
    if (document == nullptr) reader->status = kReadFailed;
    return document != nullptr;
}

bool RtfReportParseError(ReaderContext* reader) {
    // Unheard, the event runs no host code, so the document needs no second look either.
    if (reader->control == nullptr || !reader->errorHeard) return true;
    if (FireRYXError(reader->control, CtrlWindow(reader->control), 15301, "RYX PARSE ERROR") != 0) {
        reader->control = nullptr;
        reader->call->control = nullptr;
        reader->call->controlGone = true;
        reader->document = nullptr;
        reader->stream->document = nullptr;
        reader->status = kReadFailed;
        return false;
    }
    return RtfRefreshDocument(reader);
}

void RtfNextToken(ReaderContext* reader) {
    const int c = RtfPeek(reader);
    if (c < 0) return;
    if (c == '{') {
        RtfSkip(reader);
        RtfDispatchGroup(reader);
        return;
    }
    if (c == '}') {
        if (reader->groupDepth == 0 && reader->nesting == 0) reader->status = kReadFailed;
        return;
    }
    if (c == '\\') {
        RtfSkip(reader);
        const int next = RtfPeek(reader);
        if (next < 0) return;
        if (next == '\\' || next == '{' || next == '}') {
            RtfSkip(reader);
            const char escaped = static_cast<char>(next);
            if (reader->objectState == kObjComment) {
                RtfAppendComment(reader, &escaped, 1);
            } else if (reader->objectState == kObjText) {
                RtfPutChar(reader, escaped);
            }
            return;
        }
        RtfControlWord(reader);
        return;
    }
    const char* start = RtfHere(reader);
    const std::size_t left = RtfLeft(reader);
    std::size_t n = 0;
    if (IsWhite(start[0])) {
        while (n < left && IsWhite(start[n])) ++n;
        reader->readPtr += n;
        // White space is text in the comment too: a comment keeps its spaces.
        if (reader->objectState == kObjText || reader->objectState == kObjComment)
            RtfPutText(reader, start, n, false);
        return;
    }
    // Noting line ends on the way: a run without them is put as it stands, with no second pass
    // looking for line ends to drop.
    bool lineEnds = false;
    for (; n < left; ++n) {
        const CharClass kind = kCharClasses.of[static_cast<unsigned char>(start[n])];
        if (kind == CharClass::kGroupOrWord) break;
        lineEnds = lineEnds || kind == CharClass::kLineEnd;
    }
    if (reader->objectState == kObjData) {
        RtfReadDataObject(reader);
        return;
    }
    reader->readPtr += n;
    if (reader->objectState == kObjComment) {
        RtfAppendComment(reader, start, n);
    } else {
        RtfPutText(reader, start, n, !lineEnds);
    }
}

void RtfReadNestedGroup(ReaderContext* reader) {
    RYXTEXT* document = reader->document;
    if (reader->groupStackDepth >= kRtfGroupLevels) {
        reader->status = kReadFailed;
        return;
    }
    const RtfGroupState saved{CurFontIndex(document), document->curColor,  document->curHTag,
                              reader->subSupHeight,   reader->subSupState, document->curNTag};
    reader->groups[reader->groupStackDepth++] = saved;
    ++reader->groupDepth;
    RtfReadGroupBody(reader);
    if (reader->pnTextDepth == reader->groupDepth) reader->pnTextDepth = -1;
    --reader->groupDepth;
    --reader->groupStackDepth;
    if (reader->document == nullptr) return;
    // The document's own group ends: its format stays for the last paragraph, which is placed
    // afterwards and, when empty, takes the format in force. Line ends, blanks and tabs after it are
    // nothing in RTF (most files end with a line end): the format must not fall back to what was
    // current before the load.
    if (reader->groupDepth == 0) {
        for (int c = RtfPeek(reader); c >= 0 && IsWhite(static_cast<char>(c)); c = RtfPeek(reader))
            RtfSkip(reader);
        if (RtfPeek(reader) < 0) return;
    }
    // Fetching the next piece of input may have run host code.
    document = reader->document;
    if (document == nullptr) return;
    document->curColor = saved.color;
    document->curHTag = saved.hTag;
    document->curNTag = saved.nTag;
    document->fonts.current = saved.font;
    reader->subSupHeight = saved.subSupHeight;
    reader->subSupState = saved.subSupState;
}

void RtfReadGroupBody(ReaderContext* reader, bool stopAtDrop) {
    while (reader->status != kReadFailed && !(stopAtDrop && reader->status == kReadObjectDropped)) {
        const int c = RtfPeek(reader);
        if (c < 0) return;
        if (c == '}') {
            RtfSkip(reader);
            return;
        }
        RtfNextToken(reader);
    }
}

namespace {

// Runs the parse; memory that runs out anywhere in it fails the read, as a failed step of the
// reader does, instead of ending the program.
template <typename Parse>
void ReadGuarded(ReaderContext* reader, Parse parse) {
    try {
        parse();
    } catch (const std::bad_alloc&) {
        reader->status = kReadFailed;
        ErrorBox("Insufficient Memory to Get RTF", nullptr, nullptr);
    }
}

// Plain text: each line a paragraph.
void ReadTextLines(ReaderContext* reader) {
    while (reader->status != kReadFailed && RtfPeek(reader) >= 0) {
        const char* start = RtfHere(reader);
        const std::size_t left = RtfLeft(reader);
        std::size_t n = 0;
        while (n < left && start[n] != '\r' && start[n] != '\n') ++n;
        if (n > 0) {
            reader->textRead = 1;
            RtfPutText(reader, start, n, true);
        }
        reader->readPtr += n;
        if (n == left) continue;  // the line goes on in the next chunk
        const char end = start[n];
        RtfSkip(reader);
        reader->textRead = 1;
        reader->docWidth = reader->document->docWidth;
        RtfEndParagraph(reader);
        // CR LF is one line end, also when the LF opens the next chunk.
        if (end == '\r' && RtfPeek(reader) == '\n') RtfSkip(reader);
    }
}

}  // namespace

int GetRTF(CRyx32Ctrl* control, win::HDC dc, RYXTEXT* document, TextPos* position, RYXSTREAM* stream,
           int whole) {
    if (EngineErrorIndex != 0) {
        ErrorBox("Not enough memory in GetRTF", nullptr, nullptr);
        return 0;
    }
    RtfBuildDestinations();
    CallContext call;
    ReaderContext* reader =
        BeginRead(control, dc, document, position, stream, &call, "Insufficient Memory to Get RTF");
    if (reader == nullptr) return 0;
    const std::int32_t loadPar = position->par;
    const std::int32_t savedGap = MinTabGap;
    MinTabGap = 1;
    if (RtfPeek(reader) >= 0) {
        const std::size_t length = sizeof(kOwnHeader) - 1;
        reader->ownHeader =
            RtfLeft(reader) >= length && std::memcmp(RtfHere(reader), kOwnHeader, length) == 0;
    }
    ReadGuarded(reader, [reader] {
        while (reader->status != kReadFailed && RtfPeek(reader) >= 0) RtfNextToken(reader);
    });
    MinTabGap = savedGap;
    const bool own = reader->emptyDocument != 0 || whole == 1;
    return FinishRead(reader, loadPar, own, true);
}

int GetTXT(CRyx32Ctrl* control, win::HDC dc, RYXTEXT* document, TextPos* position, RYXSTREAM* stream) {
    CallContext call;
    ReaderContext* reader = BeginRead(control, dc, document, position, stream, &call, "No Mem in GetTXT");
    if (reader == nullptr) return 0;
    const std::int32_t loadPar = position->par;
    ReadGuarded(reader, [reader] { ReadTextLines(reader); });
    if (reader->status != kReadFailed && reader->textRead == 0) {
        RYXTEXT* doc = reader->document;
        UndoRecordSel(&call, -1);
        doc->busy = 0;
        ClampPositions(doc);
        FreeContext(reader);
        return 1;
    }
    return FinishRead(reader, loadPar, reader->emptyDocument != 0, false);
}
