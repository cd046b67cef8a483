/*
 * The control's OLE drop target. DragEnter, DragOver, DragLeave and Drop wrap the On* methods,
 * which report copy while Ctrl is held and move otherwise. While a drag passes over, FollowPoint
 * moves the cursor and caret under the pointer. The first enter counts a feedback context in
 * DragContextCount, given back on leave, drop or destruction. On a drop, AcceptDrop checks formats
 * and protection, records the source selection and drop position, and pastes. focusBeforeDrag, set
 * on enter, tells the data source whether the drop landed in its own control.
 */
#include "render/ctrl_drop_target.h"

#include "engine/call_context.h"
#include "engine/caret_state.h"
#include "engine/control_link.h"
#include "engine/cursor.h"
#include "engine/document.h"
#include "engine/edit_text.h"
#include "engine/engine_block.h"
#include "engine/mouse_message.h"
#include "engine/tag_protection.h"
#include "platform/win/focus.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "render/clipboard.h"

// hasFeedback_ guards each change, so each target counts at most once.
int DragContextCount = 0;

namespace {

win::DWORD EffectOf(win::DWORD keyState) {
    return (keyState & win::MK_CONTROL) != 0 ? ole::DROPEFFECT_COPY : ole::DROPEFFECT_MOVE;
}

RYXTEXT* DocumentOf(CRyx32Ctrl* control) {
    // Accepts a null control, unlike the data source's helper.
    EngineBlock* block = control != nullptr ? CtrlEngineBlock(control) : nullptr;
    return block != nullptr ? block->document : nullptr;
}

}  // namespace

CtrlDropTarget::~CtrlDropTarget() {
    // Gives the count back when no leave or drop did.
    if (hasFeedback_) --DragContextCount;
}

bool CtrlDropTarget::DropsDisabled() const {
    const RYXTEXT* document = DocumentOf(control_);
    return document == nullptr || document->dropsDisabled != 0;
}

void CtrlDropTarget::DropFeedback() {
    if (!hasFeedback_) return;
    hasFeedback_ = false;
    --DragContextCount;
}

win::DWORD CtrlDropTarget::OnDragEnter(ole::IDataObject*, win::DWORD keyState, ole::POINTL point) {
    if (DropsDisabled()) return ole::DROPEFFECT_NONE;
    if (!hasFeedback_) {
        hasFeedback_ = true;
        ++DragContextCount;
    }
    RYXTEXT* document = DocumentOf(control_);
    const win::HWND window = CtrlWindow(control_);
    // Remembered so leaving can give focus back and the source can tell a drop into its own
    // control.
    document->focusBeforeDrag = win::GetFocus();
    if (document->focusBeforeDrag != window) win::SetFocus(window);
    FollowPoint(point);
    // The effect depends only on the keys, not on the data offered.
    return EffectOf(keyState);
}

win::DWORD CtrlDropTarget::OnDragOver(ole::IDataObject*, win::DWORD keyState, ole::POINTL point) {
    if (DropsDisabled()) return ole::DROPEFFECT_NONE;
    FollowPoint(point);
    return EffectOf(keyState);
}

void CtrlDropTarget::FollowPoint(ole::POINTL point) {
    CallContext context;
    if (!ContextFromCtrl(&context, control_) || context.window == nullptr) return;
    RYXTEXT* document = context.document;
    // An empty document or a missing device context places nothing; the context is released either
    // way.
    if (document->parCount > 0 && ContextGetDC(&context)) {
        win::POINT at{point.x, point.y};
        win::ScreenToClient(context.window, &at);
        const TextPos before = document->cursor;
        DragSelectStep(&context, 1, at);
        // The caret moves only when the cursor moved or the system caret is in another window.
        if (!PosEqual(before, document->cursor) || SystemCaret.window != context.window) {
            document->caret.window = context.window;
            CaretUpdate(&context, document->cursor, 0);
        }
    }
    ContextRelease(&context);
}

void CtrlDropTarget::OnDragLeave() {
    DropFeedback();
    RYXTEXT* document = DocumentOf(control_);
    if (document == nullptr) return;
    // Focus goes back to the window that had it before the drag, unless that was this control.
    const win::HWND before = document->focusBeforeDrag;
    document->focusBeforeDrag = nullptr;
    if (before != nullptr && before != CtrlWindow(control_)) win::SetFocus(before);
}

bool CtrlDropTarget::AcceptDrop(ole::IDataObject* data) {
    if (DropsDisabled()) return false;
    // Needs RTF or plain text in the data object.
    if (!DataObjectOffers(data, RtfClipboardFormat()) && !DataObjectOffers(data, win::CF_TEXT)) return false;
    RYXTEXT* document = DocumentOf(control_);
    // The dropped text goes in at the cursor: that place must be writable.
    if (CheckTagProtection(document, kKeyInsert, nullptr, nullptr) == 0) return false;
    // A refusing event may have destroyed the control.
    document = DocumentOf(control_);
    if (document == nullptr) return false;
    const SelRange sel = OrderedSelection(document);
    // A control's own selection is not dropped into itself.
    const bool own = document->focusBeforeDrag == CtrlWindow(control_);
    // A drop strictly inside the selection is refused; one at its start or end is allowed.
    if (own && PosLess(sel.start, document->cursor) && PosLess(document->cursor, sel.end)) return false;
    document->dragSourceStart = sel.start;
    document->dragSourceEnd = sel.end;
    // Stored for FinishDragMove, which takes the copy's end from the cursor after the paste.
    document->dropPos = document->cursor;
    CallContext context;
    if (!ContextFromCtrl(&context, control_)) return false;
    const int inserted = PasteFromDataObject(&context, data);
    ContextRelease(&context);
    // Only a result of 1 counts as an accepted drop.
    return inserted == 1;
}

win::BOOL CtrlDropTarget::OnDrop(ole::IDataObject* data, win::DWORD, ole::POINTL point) {
    // The cursor is moved to the drop point first, so AcceptDrop pastes there.
    if (!DropsDisabled()) FollowPoint(point);
    const bool accepted = AcceptDrop(data);
    // The focus window stays for the source to tell a drop into its own control.
    DropFeedback();
    return accepted ? 1 : 0;
}

ole::HRESULT CtrlDropTarget::DragEnter(ole::IDataObject* data, win::DWORD keyState, ole::POINTL point,
                                       win::DWORD* effect) {
    if (effect == nullptr) return ole::E_POINTER;
    *effect = OnDragEnter(data, keyState, point);
    return ole::S_OK;
}

ole::HRESULT CtrlDropTarget::DragOver(win::DWORD keyState, ole::POINTL point, win::DWORD* effect) {
    if (effect == nullptr) return ole::E_POINTER;
    *effect = OnDragOver(nullptr, keyState, point);
    return ole::S_OK;
}

ole::HRESULT CtrlDropTarget::DragLeave() {
    OnDragLeave();
    return ole::S_OK;
}

ole::HRESULT CtrlDropTarget::Drop(ole::IDataObject* data, win::DWORD keyState, ole::POINTL point,
                                  win::DWORD* effect) {
    if (effect == nullptr) return ole::E_POINTER;
    const win::DWORD wanted = EffectOf(keyState);
    *effect = OnDrop(data, wanted, point) != 0 ? wanted : ole::DROPEFFECT_NONE;
    return ole::S_OK;
}
