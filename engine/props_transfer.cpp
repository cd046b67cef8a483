// Codes that move text into the document: the whole text or the selection given as plain text or
// RTF, files loaded through the file and event stream, and the header and footer texts.
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/call_context.h"
#include "engine/change_snapshot.h"
#include "engine/control_link.h"
#include "engine/document.h"
#include "engine/edit_text.h"
#include "engine/engine_block.h"
#include "engine/engine_props.h"
#include "engine/header_footer.h"
#include "engine/par_replace.h"
#include "engine/paragraph.h"
#include "engine/prop_request.h"
#include "engine/repaint.h"
#include "engine/run_list.h"
#include "engine/tabs.h"
#include "engine/text_export.h"
#include "engine/text_pos.h"
#include "engine/undo.h"
#include "platform/ole/bstr.h"
#include "render/clipboard.h"
#include "render/file_stream.h"
#include "render/rtf_reader.h"
#include "render/rtf_writer.h"
#include "render/string_stream.h"
#include "render/text_writer.h"

namespace {

constexpr int kRunMode = 2;
constexpr int kImportFailed = 10;
constexpr int kLastStreamMode = 3;
constexpr int kNoPaint = 2;
constexpr int kCut = 1;
constexpr int kPaste = 3;

// The bytes an OLE string of the block holds, empty for none.
std::string BstrBytes(ole::BSTR text) {
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text), ole::SysStringByteLen(text));
}

void KeepBstr(ole::BSTR* slot, const char* text) {
    ole::SysFreeString(*slot);
    *slot = nullptr;
    if (text != nullptr) *slot = ole::SysAllocStringByteLen(text, static_cast<win::UINT>(std::strlen(text)));
}

// The selection goes as an empty insert would take it, without painting the change; true when that
// recorded a step.
bool DeleteSelection(CallContext* context) {
    RYXTEXT* document = context->document;
    const std::int32_t level = document->writeProtect;
    document->writeProtect = kNoPaint;
    const bool recorded = DeleteSelForRead(context);
    context->document->writeProtect = level;
    RepaintOwed(context);
    return recorded;
}

void SelectAll(RYXTEXT* document) {
    document->selStart = document->selAnchor = TextPos{};
    document->selEnd = document->cursor = TextPos{document->parCount, POS_END, 0};
    PosClamp(document, &document->selEnd);
    document->cursor = document->selEnd;
}

void CaretToStart(CallContext* context) {
    RYXTEXT* document = context->document;
    context->block->selectionFlag = 0;
    context->block->CurPar = context->block->CurChar = context->block->SelToPar = context->block->SelToChar =
        0;
    document->selStart = document->selAnchor = document->selEnd = document->cursor = TextPos{};
}

// Reads the text at the cursor; the position follows the text read. 1 read, 0 failed.
int ReadAt(CallContext* context, RYXSTREAM* stream, bool rtf, TextPos* at) {
    const int read = rtf ? GetRTF(context->control, context->dc, context->document, at, stream, 0)
                         : GetTXT(context->control, context->dc, context->document, at, stream);
    // A reader may replace the document record.
    context->document = context->block->document;
    return read;
}

bool ReadsRtf(CallContext* context, PropCode code) {
    return (code == PropCode::SelFText || code == PropCode::FText) && CtrlSelFType(context->control) != 0;
}

// The reader records its step over the empty place it reads into: stretched over the text read, its
// undo takes that text out again, and joined to the deletion before it, one undo puts the old text
// back as well.
void KeepImportUndoable(RYXTEXT* document, int deleteStep, TextPos start, TextPos end) {
    if (document == nullptr || document->undoInProgress != 0 || document->undoCount == 0) return;
    UndoRecord* top = UndoTop(document);
    PosClamp(document, &end);
    if (top->kind == kUndoEdit && PosEqual(top->start, start) && PosEqual(top->end, start)) top->end = end;
    if (deleteStep > 0 && document->undoCount > deleteStep) document->undoStack[deleteStep].joined = 1;
}

// The text replaces the selection (SelText, SelFText) or the whole document (Text, FText).
int Import(CallContext* context, PropCode code, const char* text) {
    const bool whole = code == PropCode::Text || code == PropCode::FText;
    if (whole) SelectAll(context->document);
    if (text == nullptr) {
        if (whole) CaretToStart(context);
        return 0;
    }
    ContextGetDC(context);
    // Undoing the import puts back what its deletion took, if it took anything.
    const int deleteStep = DeleteSelection(context) ? context->document->undoCount : 0;
    const TextPos start = context->document->cursor;
    TextPos at = start;
    int read = 1;
    if (!(whole && text[0] == '\0')) {
        REAL1_RYXSTREAM stream(context->document, nullptr, text);
        read = ReadAt(context, &stream, ReadsRtf(context, code), &at);
    }
    RYXTEXT* document = context->document;
    KeepImportUndoable(document, deleteStep, start, at);
    if (whole) {
        CaretToStart(context);
    } else {
        PosClamp(document, &at);
        document->selStart = document->selAnchor = start;
        document->selEnd = document->cursor = at;
    }
    RepaintAll(context);
    return read == 1 ? 0 : kImportFailed;
}

// The format of a load by DataType: 1 RTF, 0 plain text, -1 none. Clears the width flag where the
// file may set the document width.
int LoadFormat(const EngineBlock* block) {
    switch (block->DataType) {
        case 0:
            return 0;
        case 1:
        case 2:
            return 1;
        case 3:
            RtfWidthSettled = 0;
            return 1;
        case 4:
            if (block->ExtDataType == 0) return 0;
            RtfWidthSettled = 0;
            return 1;
        default:
            return -1;
    }
}

// The document as it stood before a load, to put back when the load fails half-way.
struct LoadSnapshot {
    bool empty = true;
    std::string rtf;  // the whole document, objects included
    TextPos selStart, selEnd, selAnchor, cursor;
    std::int32_t docWidth = 0;
    std::string comment;
};

bool TakeSnapshot(CallContext* context, LoadSnapshot* snapshot) {
    RYXTEXT* document = context->document;
    snapshot->selStart = document->selStart;
    snapshot->selEnd = document->selEnd;
    snapshot->selAnchor = document->selAnchor;
    snapshot->cursor = document->cursor;
    snapshot->docWidth = document->docWidth;
    snapshot->comment = document->comment != nullptr ? document->comment : "";
    snapshot->empty = DocEmptyState(document) != 0;
    if (snapshot->empty) return true;
    TextPos end{document->parCount, POS_END, 0};
    PosClamp(document, &end);
    WrittenText out = WriteRange(context, TextPos{}, end, RTFW_DOCUMENT);
    snapshot->rtf = std::move(out.text);
    return out.written && out.block;
}

// Whatever the failed read put in goes; the document is read back from the snapshot. The steps of
// the failed load are no steps of the user's: the undo stack starts afresh.
void RestoreSnapshot(CallContext* context, const LoadSnapshot& snapshot) {
    SelectAll(context->document);
    DeleteSelection(context);
    // The snapshot's first paragraph writes only what differs from a default paragraph.
    if (context->document->parCount > 0) {
        ParRecord* first = DocPar(context->document, 0);
        ParCopyFormat(context->document, first, nullptr);
        TabsClear(first);
    }
    if (!snapshot.empty) {
        REAL1_RYXSTREAM stream(context->document, nullptr, snapshot.rtf.c_str());
        TextPos at{};
        GetRTF(context->control, context->dc, context->document, &at, &stream, 1);
        context->document = context->block->document;
    }
    RYXTEXT* document = context->document;
    // The reader adds to the comment, the failed read as well as the snapshot's.
    std::free(document->comment);
    document->comment = strdup(snapshot.comment.c_str());
    document->docWidth = snapshot.docWidth;
    document->selStart = snapshot.selStart;
    document->selEnd = snapshot.selEnd;
    document->selAnchor = snapshot.selAnchor;
    document->cursor = snapshot.cursor;
    PosClamp(document, &document->selStart);
    PosClamp(document, &document->selEnd);
    PosClamp(document, &document->selAnchor);
    PosClamp(document, &document->cursor);
    UndoClear(document);
}

int FileLoad(CallContext* context, std::int32_t mode) {
    EngineBlock* block = context->block;
    if (mode == 0) return 0;
    if (mode < 1 || mode > kLastStreamMode) return kPropRefused;
    if (CtrlGetRunMode(context->control) != kRunMode) {
        block->FileLoad = -1;
        return kPropRefused;
    }
    if (context->document->changeSnapshot != nullptr)
        context->document->changeSnapshot->pendingBits = kReportAllChanges;
    // Without a reader for the data type nothing is touched: the selection stays.
    const int format = LoadFormat(block);
    if (format < 0) {
        block->FileLoad = -1;
        return 0;
    }
    const std::string path = BstrBytes(block->fileName);
    REAL4_RYXSTREAM stream(context->document, nullptr, context->control, context->window, mode, path.c_str());
    if (stream.error != kStreamOk) {
        RtfWidthSettled = 1;
        block->FileLoad = -1;
        return 0;
    }
    ContextGetDC(context);
    LoadSnapshot snapshot;
    if (!TakeSnapshot(context, &snapshot)) {
        RtfWidthSettled = 1;
        block->FileLoad = -1;
        return 0;
    }
    block->FileLoad = mode;
    block->selectionFlag = 0;
    DeleteSelection(context);
    if (format == 0) stream.SetTxtFormat(1);
    TextPos at = context->document->cursor;
    const int read = ReadAt(context, &stream, format == 1, &at);
    // An event handler of the load may have destroyed the control.
    if (stream.control == nullptr && mode != 1) return kPropRefused;
    if (read != 1) RestoreSnapshot(context, snapshot);
    block->DocWidth = context->document->docWidth;
    RepaintAll(context);
    block->FileLoad = read == 1 ? 0 : -1;
    return 0;
}

// The selection, or the whole document for Text and FText, as text; what a failed writer leaves.
int ReadOut(CallContext* context, PropCode code, win::LPARAM result) {
    RYXTEXT* document = context->document;
    const bool whole = code == PropCode::Text || code == PropCode::FText;
    const bool formatted = code == PropCode::SelFText || code == PropCode::FText;
    const int mask = formatted ? CtrlSelFType(context->control) : 0;
    SelRange range = OrderedSelection(document);
    if (whole) {
        range.start = TextPos{};
        range.end = TextPos{document->parCount, POS_END, 0};
        PosClamp(document, &range.end);
    }
    const WrittenText out = WriteRange(context, range.start, range.end, mask);
    if (out.written && out.block) return AnswerText(result, out.text.c_str());
    if (code == PropCode::SelFText) return kPropRefused;
    AnswerText(result, "");
    return !whole || out.block ? 0 : kPropRefused;
}

// The mask of a save by DataType; -1 writes nothing.
int SaveMask(const EngineBlock* block) {
    constexpr int kMasks[] = {0, 4, 45, 63};
    if (block->DataType >= 0 && block->DataType <= 3) return kMasks[block->DataType];
    return block->DataType == 4 ? block->ExtDataType : -1;
}

int FileSave(CallContext* context, std::int32_t mode) {
    EngineBlock* block = context->block;
    RYXTEXT* document = context->document;
    if (mode == 0) return 0;
    if (mode < 1 || mode > kLastStreamMode || CtrlGetRunMode(context->control) != kRunMode)
        return kPropRefused;
    const SelRange sel = OrderedSelection(document);
    // A document with text is saved only as far as it is selected: the host selects it all first.
    if (DocEmptyState(document) == 0 && PosEqual(sel.start, sel.end)) {
        block->FileSave = -1;
        return kPropRefused;
    }
    // Without a writer for the data type the file is not even opened: the old one stays.
    const int mask = SaveMask(block);
    if (mask < 0) {
        block->FileSave = -1;
        return 0;
    }
    const std::string path = BstrBytes(block->fileName);
    REAL4_RYXSTREAM stream(document, nullptr, context->control, context->window, -mode, path.c_str());
    if (stream.error != kStreamOk) {
        block->FileSave = -1;
        return 0;
    }
    block->FileSave = mode;
    TextPos from = sel.start;
    TextPos to = sel.end;
    int written = 0;
    if (mask == 0) {
        stream.SetTxtFormat(1);
        stream.noLineBreaks = 1;
        written = WriteText(&stream, document);
    } else {
        written = RYX2RTF(&stream, document, &from, &to, mask);
    }
    // A writer that failed without a stream error still leaves an incomplete file: it must not
    // replace the old one.
    if (written != 1) stream.error = kStreamFailed;
    if (stream.Close() != 0) written = 0;
    if (stream.control == nullptr && mode != 1) return kPropRefused;
    block->FileSave = written == 1 ? 0 : -1;
    return 0;
}

// 1 cut, 2 copy, 3 paste. Cut and copy work only on a selection; the cut is an ordinary edit.
int ClipboardAction(CallContext* context, std::int32_t action) {
    if (action < kCut || action > kPaste) return kPropRefused;
    ContextGetDC(context);
    if (action == kPaste) return ClipboardPaste(context) < 0 ? kPropRefused : 0;
    const SelRange sel = OrderedSelection(context->document);
    if (PosEqual(sel.start, sel.end)) return 0;
    // A cut deletes only what reached the clipboard: after a failed copy the text stays.
    if (!ClipboardCopy(context)) return action == kCut ? kPropRefused : 0;
    if (action == kCut) InsertText(context, "", kReplaceAll, kInsert, nullptr);
    return 0;
}

// The last result, cleared by reading it unless a load or save is still running.
int AnswerLastResult(CallContext* context, std::int32_t* last, win::LPARAM result) {
    AnswerShort(result, *last);
    if (context->document->busy == 0) *last = 0;
    return 0;
}

HeaderFooter* HeaderFooterOf(RYXTEXT* document) {
    if (document->headerFooter == nullptr) document->headerFooter = new HeaderFooter;
    return document->headerFooter;
}

bool ValidSlot(std::int32_t slot) {
    return slot >= 0 && slot < kHeaderFooterSlots;
}

int SetHeaderFooter(RYXTEXT* document, PropCode code, const IndexedPropArg* arg) {
    if (!ValidSlot(arg->index)) return kPropRefused;
    const char* text = static_cast<const char*>(arg->text);
    if (code == PropCode::HeaderFText) {
        HeaderFooterOf(document)->SetHeader(arg->index, text);
    } else {
        HeaderFooterOf(document)->SetFooter(arg->index, text);
    }
    return 0;
}

int GetHeaderFooter(RYXTEXT* document, PropCode code, IndexedPropArg* arg) {
    if (!ValidSlot(arg->index)) return kPropRefused;
    const HeaderFooter* store = HeaderFooterOf(document);
    char* text = code == PropCode::HeaderFText ? store->GetHeader(arg->index) : store->GetFooter(arg->index);
    if (text == nullptr) return kPropRefused;
    ole::BSTR answer = ole::SysAllocStringByteLen(text, static_cast<win::UINT>(std::strlen(text)));
    std::free(text);
    arg->text = answer;
    return 0;
}

}  // namespace

bool SetTransferProp(CallContext* context, PropCode code, win::LPARAM value, int* outcome) {
    EngineBlock* block = context->block;
    switch (code) {
        case PropCode::SelText:
        case PropCode::SelFText:
        case PropCode::Text:
        case PropCode::FText:
            *outcome = Import(context, code, PropText(value));
            return true;
        case PropCode::FileLoad:
            *outcome = FileLoad(context, PropValue(value));
            return true;
        case PropCode::FileSave:
            *outcome = FileSave(context, PropValue(value));
            return true;
        case PropCode::FileName:
            KeepBstr(&block->fileName, PropText(value));
            return true;
        case PropCode::DataType:
            block->DataType = PropValue(value);
            return true;
        case PropCode::ExtDataType:
            block->ExtDataType = PropValue(value);
            return true;
        case PropCode::ClipboardAction:
            *outcome = ClipboardAction(context, PropValue(value));
            return true;
        case PropCode::HeaderFText:
        case PropCode::FooterFText:
            *outcome = SetHeaderFooter(context->document, code, PropIndexed(value));
            return true;
        default:
            return false;
    }
}

bool GetTransferProp(CallContext* context, PropCode code, win::LPARAM result, int* outcome) {
    EngineBlock* block = context->block;
    switch (code) {
        case PropCode::SelText:
        case PropCode::SelFText:
        case PropCode::Text:
        case PropCode::FText:
            *outcome = ReadOut(context, code, result);
            return true;
        case PropCode::FileLoad:
            *outcome = AnswerLastResult(context, &block->FileLoad, result);
            return true;
        case PropCode::FileSave:
            *outcome = AnswerLastResult(context, &block->FileSave, result);
            return true;
        case PropCode::FileName:
            *outcome = AnswerText(result, BstrBytes(block->fileName).c_str());
            return true;
        case PropCode::ExtDataType:
            *outcome = AnswerShort(result, block->ExtDataType);
            return true;
        case PropCode::HeaderFText:
        case PropCode::FooterFText:
            *outcome = GetHeaderFooter(context->document, code, PropIndexed(result));
            return true;
        default:
            return false;
    }
}
