/*
 * Moves the selection to and from the clipboard and OLE data objects as CF_TEXT or RTF in global
 * memory blocks. Outgoing data is written by WriteRangeBlock into a fresh block through RenderSel.
 * Pasted, dropped and data-object input all go through ReadBlockAtCursor. It streams the block
 * through the RTF or text reader at the cursor, then collapses the selection behind the inserted
 * text and repaints. After an RTF read, the context's control is checked and its document reloaded
 * before anything else is touched.
 */
#include "render/clipboard.h"

#include <string>

#include "engine/call_context.h"
#include "engine/control_link.h"
#include "engine/document.h"
#include "engine/edit_text.h"
#include "engine/engine_block.h"
#include "engine/notify.h"
#include "engine/par_replace.h"
#include "engine/repaint.h"
#include "engine/text_export.h"
#include "engine/text_pos.h"
#include "engine/undo.h"
#include "platform/ole/drag_drop.h"
#include "platform/win/clipboard.h"
#include "platform/win/global_bytes.h"
#include "platform/win/global_memory.h"
#include "render/memory_stream.h"
#include "render/rtf_reader.h"
#include "render/rtf_writer.h"

namespace {

// Passed as the size limit, so blocks are written and read without a cap.
constexpr long kNoLimit = -1;

// The clipboard takes the block; a block it does not take is freed here. True when it took it.
bool PutOnClipboard(win::UINT format, win::HGLOBAL block) {
    if (block == nullptr) return false;
    // On success the clipboard owns the block, and it must not be freed here.
    if (win::SetClipboardData(format, block) != nullptr) return true;
    win::GlobalFree(block);
    return false;
}

bool Lockable(win::HGLOBAL block) {
    // The block is only tested for locking, and the lock is dropped at once.
    if (block == nullptr || win::GlobalLock(block) == nullptr) return false;
    win::GlobalUnlock(block);
    return true;
}

// Reads the block at the cursor. False when the control was destroyed during an RTF read.
bool ReadBlockAtCursor(CallContext* context, win::UINT format, win::HGLOBAL data) {
    const bool rtf = format == RtfClipboardFormat();
    TextPos at = context->document->cursor;
    const TextPos from = at;
    {
        REAL2_RYXSTREAM stream(context->document, nullptr, context->control, context->window, data, kNoLimit);
        stream.flushAtDestruction = 0;
        if (rtf) {
            RtfWidthSettled = 0;
            GetRTF(context->control, context->dc, context->document, &at, &stream, 0);
        } else {
            stream.SetTxtFormat(1);
            GetTXT(context->control, context->dc, context->document, &at, &stream);
        }
    }
    if (rtf) {
        // Events fired by the reader may have destroyed the control or replaced its document.
        if (context->controlGone || context->control == nullptr) return false;
        context->document = CtrlEngineBlock(context->control)->document;
        NotifyChange(context->control, kChangeData, -1);
    }
    RYXTEXT* document = context->document;
    // PosClamp brings the read position within the document before it becomes the cursor.
    PosClamp(document, &at);
    // The reader's step is recorded over the empty place it read into; stretched over the inserted
    // text, undoing the paste takes the text out again.
    UndoRecord* top = UndoTop(document);
    // Only a top undo step that both starts and ends at the old cursor is taken as the reader's,
    // and it is stretched to the read's end.
    if (document->undoCount > 0 && PosEqual(top->start, from) && PosEqual(top->end, from)) top->end = at;
    document->selStart = document->selEnd = document->selAnchor = document->cursor = at;
    RepaintAll(context);
    return true;
}

win::HGLOBAL RenderOrdered(CallContext* context, int mask) {
    const SelRange sel = OrderedSelection(context->document);
    bool written = false;
    const win::HGLOBAL block = WriteRangeBlock(context, sel.start, sel.end, mask, kNoLimit, &written);
    // A block is kept only when something was written into it; a null block is passed back as it
    // is.
    if (written || block == nullptr) return block;
    win::GlobalFree(block);
    return nullptr;
}

}  // namespace

bool DataObjectOffers(ole::IDataObject* data, win::UINT format) {
    ole::FORMATETC wanted{static_cast<ole::CLIPFORMAT>(format), nullptr, ole::DVASPECT_CONTENT_ALL, -1,
                          ole::TYMED_HGLOBAL};
    return data != nullptr && data->QueryGetData(&wanted) == ole::S_OK;
}

win::UINT RtfClipboardFormat() {
    static const win::UINT format = win::RegisterClipboardFormat("Rich Text Format");
    return format;
}

win::HGLOBAL RenderSel(CallContext* context, win::UINT format) {
    if (format == win::CF_TEXT) return RenderOrdered(context, 0);
    if (format == RtfClipboardFormat()) return RenderOrdered(context, RTFW_DOCUMENT);
    return nullptr;
}

bool ClipboardCopy(CallContext* context) {
    const SelRange sel = OrderedSelection(context->document);
    if (PosEqual(sel.start, sel.end)) return false;
    const bool withRtf = context->block->FormatPaste != 0;
    const win::HGLOBAL text = RenderSel(context, win::CF_TEXT);
    const win::HGLOBAL rtf = withRtf ? RenderSel(context, RtfClipboardFormat()) : nullptr;
    // Both formats go in one session: the clipboard takes data only from the window that emptied it.
    if (text == nullptr || !win::OpenClipboard(context->window)) {
        // Blocks the clipboard never received are still the caller's, so they are freed here.
        if (text != nullptr) win::GlobalFree(text);
        if (rtf != nullptr) win::GlobalFree(rtf);
        return false;
    }
    win::EmptyClipboard();
    const bool textTaken = PutOnClipboard(win::CF_TEXT, text);
    const bool rtfTaken = PutOnClipboard(RtfClipboardFormat(), rtf);
    win::CloseClipboard();
    // Without FormatPaste, taking the text alone counts as success.
    return textTaken && (rtfTaken || !withRtf);
}

int ClipboardPaste(CallContext* context) {
    if (!win::OpenClipboard(context->window)) return 0;
    const win::UINT rtf = RtfClipboardFormat();
    // RTF is read only with FormatPaste set and RTF on the clipboard. Otherwise CF_TEXT is
    // requested even when absent, and the lock test turns that into 0.
    const bool takeRtf = context->block->FormatPaste != 0 && win::IsClipboardFormatAvailable(rtf);
    const win::UINT format = takeRtf ? rtf : win::CF_TEXT;
    const win::HGLOBAL data = win::GetClipboardData(format);
    if (!Lockable(data)) {
        win::CloseClipboard();
        return 0;
    }
    // The context gets its DC before the selection is deleted and the block is read.
    ContextGetDC(context);
    // Undoing the paste also brings back the selection it replaced, if it took anything.
    if (DeleteSelForRead(context)) UndoTop(context->document)->joined = 1;
    const bool alive = ReadBlockAtCursor(context, format, data);
    // The clipboard stays open through the read, because the block belongs to it.
    win::CloseClipboard();
    return alive ? 0 : -1;
}

int DropData(CallContext* context, win::UINT format, win::HGLOBAL data) {
    RYXTEXT* document = context->document;
    // The selection collapses to the cursor first, so a drop inserts and replaces nothing.
    document->selStart = document->selEnd = document->selAnchor = document->cursor;
    if (!Lockable(data)) return 0;
    ContextGetDC(context);
    return ReadBlockAtCursor(context, format, data) ? 1 : 0;
}

int PasteFromDataObject(CallContext* context, ole::IDataObject* data) {
    const win::UINT rtf = RtfClipboardFormat();
    const bool rtfFirst = context->block->FormatPaste != 0;
    // FormatPaste decides which format is tried first; the other is the fallback.
    const win::UINT order[] = {rtfFirst ? rtf : win::CF_TEXT, rtfFirst ? win::CF_TEXT : rtf};
    for (const win::UINT format : order) {
        std::string bytes;
        if (!DataObjectOffers(data, format) ||
            !ole::DataObjectBytes(data, static_cast<ole::CLIPFORMAT>(format), &bytes))
            continue;
        const win::HGLOBAL block = win::GlobalBlockFromBytes(bytes, format == win::CF_TEXT);
        // A block that cannot be made ends the search with 0, without trying the next format.
        if (block == nullptr) return 0;
        const int inserted = DropData(context, format, block);
        // DropData leaves the block to its caller, so it is freed here.
        win::GlobalFree(block);
        return inserted;
    }
    return 0;
}
