/*
 * The drag-source side of the control's drag and drop. StartDrag sets the offered format and runs
 * DoDragDrop with a DragSource that decides when the drag ends. After a move, it checks tag
 * protection before FinishDragMove deletes the source text. While the drag runs, QueryGetData and
 * GetData go through Offered and OnRenderGlobalData, which render the selection with RenderSel
 * only when asked. FinishDragMove reads dragSourceStart, dragSourceEnd, dropPos and
 * focusBeforeDrag; the drop target's AcceptDrop and OnDragEnter store these in the document.
 */
#include "render/ctrl_data_source.h"

#include <cstring>

#include "engine/call_context.h"
#include "engine/control_link.h"
#include "engine/document.h"
#include "engine/edit_text.h"
#include "engine/engine_block.h"
#include "engine/par_replace.h"
#include "engine/repaint.h"
#include "engine/tag_protection.h"
#include "engine/undo.h"
#include "platform/win/global_memory.h"
#include "platform/win/messages.h"
#include "render/clipboard.h"

namespace {

// The CheckTagProtection answer on which StartDrag asks the host through FireTagProtectionFault;
// otherwise 0 keeps the source and any other value removes it.
constexpr int kQueryRefused = -10;

// Escape gives the drag up; releasing the button drops.
class DragSource final : public ole::SimpleObject<ole::IDropSource, ole::IID_IDropSource> {
  public:
    DragSource() = default;
    ole::HRESULT QueryContinueDrag(win::BOOL escapePressed, win::DWORD keyState) override {
        if (escapePressed) return ole::DRAGDROP_S_CANCEL;
        return (keyState & win::MK_LBUTTON) != 0 ? ole::S_OK : ole::DRAGDROP_S_DROP;
    }
    ole::HRESULT GiveFeedback(win::DWORD) override { return ole::S_OK; }

  private:
    // Private, so the object cannot be deleted directly; StartDrag lets go of it with Release.
    ~DragSource() override = default;
};

// None when the control has no engine block.
RYXTEXT* DocumentOf(CRyx32Ctrl* control) {
    EngineBlock* block = CtrlEngineBlock(control);
    return block != nullptr ? block->document : nullptr;
}

// Where a position at or behind `at` goes when the text from `at` to `end` is put in front of it.
TextPos ShiftedBy(const TextPos& pos, const TextPos& at, const TextPos& end) {
    if (PosLess(pos, at)) return pos;
    // Same paragraph as the insertion point: the offset moves by the inserted tail. Example: pos
    // (2,10), at (2,4), end (3,6) gives (3, 10-4+6 = 12).
    if (pos.par == at.par) return TextPos{end.par, pos.offset - at.offset + end.offset, 0};
    // A later paragraph moves down by the paragraphs inserted. Example: pos par 5, at par 2, end
    // par 4 gives par 7, with its offset unchanged.
    return TextPos{pos.par + end.par - at.par, pos.offset, 0};
}

// Where a position at or behind `end` goes when the text from `start` to `end` is removed.
TextPos ShiftedBack(const TextPos& pos, const TextPos& start, const TextPos& end) {
    // Positions inside the removed range collapse to its start; those before it stay.
    if (PosLess(pos, end)) return PosLess(pos, start) ? pos : start;
    // Example: start (1,3), end (2,5), pos (2,9) gives (1, 3+9-5 = 7).
    if (pos.par == end.par) return TextPos{start.par, start.offset + pos.offset - end.offset, 0};
    // Later paragraphs move up by the paragraphs removed.
    return TextPos{pos.par - (end.par - start.par), pos.offset, 0};
}

// Start and anchor go to `start`, end and cursor to `end`, so `end` is where the caret goes.
void Select(RYXTEXT* document, const TextPos& start, const TextPos& end) {
    document->selStart = document->selAnchor = start;
    document->selEnd = document->cursor = end;
}

}  // namespace

// Only CF_TEXT and the RTF format; during a drag that offered one format, only that one.
bool CtrlDataSource::Offered(win::UINT format) const {
    if (format != win::CF_TEXT && format != RtfClipboardFormat()) return false;
    return offered_ == 0 || offered_ == format;
}

ole::HRESULT CtrlDataSource::QueryGetData(ole::FORMATETC* format) {
    if (format == nullptr) return ole::E_POINTER;
    // Only global memory is supplied.
    if ((format->tymed & ole::TYMED_HGLOBAL) == 0) return ole::DV_E_TYMED;
    return Offered(format->cfFormat) ? ole::S_OK : ole::DV_E_FORMATETC;
}

ole::HRESULT CtrlDataSource::GetData(ole::FORMATETC* format, ole::STGMEDIUM* medium) {
    if (format == nullptr || medium == nullptr) return ole::E_POINTER;
    // The checks repeat here, so a requester that skips QueryGetData gets the same errors.
    const ole::HRESULT query = QueryGetData(format);
    if (query != ole::S_OK) return query;
    win::HGLOBAL block = nullptr;
    if (!OnRenderGlobalData(format, &block)) return ole::DV_E_FORMATETC;
    *medium = ole::STGMEDIUM{ole::TYMED_HGLOBAL, block, nullptr};
    return ole::S_OK;
}

ole::HRESULT CtrlDataSource::SetData(ole::FORMATETC*, ole::STGMEDIUM*, win::BOOL) {
    return ole::E_NOTIMPL;
}

win::BOOL CtrlDataSource::OnRenderGlobalData(ole::FORMATETC* format, win::HGLOBAL* block) {
    if (!Offered(format->cfFormat)) return 0;
    CallContext context;
    // Without a context there is nothing to render.
    if (!ContextFromCtrl(&context, control_)) return 0;
    const win::HGLOBAL rendered = RenderSel(&context, format->cfFormat);
    // The context is released before the copy; the rendering no longer needs it.
    ContextRelease(&context);
    if (rendered == nullptr) return 0;
    if (*block == nullptr) {
        *block = rendered;
        return 1;
    }
    // The requester's own block takes the rendering only when it is large enough.
    const win::SIZE_T size = win::GlobalSize(rendered);
    win::BOOL done = 0;
    // A smaller block leaves `done` at 0.
    if (win::GlobalSize(*block) >= size) {
        void* to = win::GlobalLock(*block);
        void* from = win::GlobalLock(rendered);
        if (to != nullptr && from != nullptr) {
            std::memcpy(to, from, size);
            done = 1;
        }
        if (to != nullptr) win::GlobalUnlock(*block);
        if (from != nullptr) win::GlobalUnlock(rendered);
    }
    // The rendering is freed whether it was copied or not.
    win::GlobalFree(rendered);
    return done;
}

win::DWORD CtrlDataSource::StartDrag(win::DWORD effects, win::UINT format) {
    RYXTEXT* document = DocumentOf(control_);
    if (document == nullptr) return ole::DROPEFFECT_NONE;
    // Narrows Offered to this format for the drag; it is reset to 0 afterwards.
    offered_ = format;
    std::int32_t nTag = 0;
    std::int32_t hTag = 0;
    // Asked before the drag, while the selection is still the source. The two tag values it fills
    // go to the fault event.
    const int removable = CheckTagProtection(document, kKeyQuery, &nTag, &hTag);
    auto* source = new DragSource;
    win::DWORD effect = ole::DROPEFFECT_NONE;
    // Blocks until drop or cancel; a drop into this same control runs the drop target inside this
    // call.
    ole::DoDragDrop(this, source, effects, &effect);
    source->Release();
    offered_ = 0;
    // A copy, a cancel, or a control destroyed during the drag leave the source text.
    if (effect != ole::DROPEFFECT_MOVE || DocumentOf(control_) == nullptr) return effect;
    // The host decides: a failing event or a zero `allow` keeps the text.
    if (removable == kQueryRefused) {
        std::int16_t operation = 0;
        std::int16_t allow = 0;
        if (FireTagProtectionFault(control_, &operation, &hTag, &nTag, &allow) != 0) return effect;
        if (allow == 0) return effect;
    } else if (removable == 0) {
        return effect;
    }
    FinishDragMove();
    return effect;
}

void CtrlDataSource::FinishDragMove() {
    CallContext context;
    if (!ContextFromCtrl(&context, control_)) return;
    ContextGetDC(&context);
    RYXTEXT* document = context.document;
    // A drop into another window leaves the selection as the source, deleted as it stands.
    if (document->focusBeforeDrag != CtrlWindow(control_)) {
        InsertText(&context, "", kReplaceAll, kInsert, nullptr);
        ContextRelease(&context);
        return;
    }
    // The copy went in from the drop position to the cursor; a copy in front of the source moved it.
    const TextPos copyStart = document->dropPos;
    const TextPos copyEnd = document->cursor;
    // The copy came first when the source starts at or after the drop position. Example: source at
    // par 5, a copy inserted from (2,0) to (4,0) shifts it to par 7.
    const bool copyFirst = !PosLess(document->dragSourceStart, copyStart);
    const TextPos start =
        copyFirst ? ShiftedBy(document->dragSourceStart, copyStart, copyEnd) : document->dragSourceStart;
    const TextPos end =
        copyFirst ? ShiftedBy(document->dragSourceEnd, copyStart, copyEnd) : document->dragSourceEnd;
    Select(document, start, end);
    InsertText(&context, "", kReplaceAll, kInsert, nullptr);
    // Undoing the move takes out the copy as well.
    if (document->undoCount >= 2) document->undoStack[document->undoCount - 1].joined = 1;
    // A copy in front ends before the removed source, so its end stands. A copy behind moves back.
    // Example: source (1,2)-(1,6), copy end (1,10) gives (1,6).
    const TextPos cursor = copyFirst ? copyEnd : ShiftedBack(copyEnd, start, end);
    Select(document, cursor, cursor);
    // Cleared so a later move is not taken for one into this control.
    document->focusBeforeDrag = nullptr;
    RepaintAll(&context);
    ContextRelease(&context);
}
