#include "engine/mouse_message.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "engine/call_context.h"
#include "engine/caret_state.h"
#include "engine/control_link.h"
#include "engine/cursor.h"
#include "engine/cursor_lines.h"
#include "engine/document.h"
#include "engine/engine_block.h"
#include "engine/ext_object.h"
#include "engine/gdi_safe.h"
#include "engine/key_message.h"
#include "engine/par_objects.h"
#include "engine/paragraph.h"
#include "engine/private_messages.h"
#include "engine/run_list.h"
#include "engine/tag_protection.h"
#include "engine/view.h"
#include "platform/win/cursor.h"
#include "platform/win/focus.h"
#include "platform/win/keyboard.h"
#include "platform/win/message_box.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "render/scroll.h"

namespace {

constexpr std::int32_t kDropScrollMargin = 10;
constexpr std::int16_t kNoVerb = -32000;

win::POINT PointOf(win::LPARAM lParam) {
    return win::POINT{win::GET_X_LPARAM(lParam), win::GET_Y_LPARAM(lParam)};
}

// The position under a window point, kept out of protected tagged text with the document start as
// the reference.
TextPos HitAt(CallContext* context, win::POINT point) {
    TextPos hit;
    XYToCursor(context, point.x + ViewScrollX(context), point.y + context->document->scrollVert, &hit);
    TextPos snapped;
    SnapSelToTags(context, TextPos{0, 0, 0}, hit, &snapped);
    return snapped;
}

bool HasSelection(const RYXTEXT* document) {
    return !PosEqual(document->selStart, document->selEnd);
}

void OnLeftButtonDown(CallContext* context, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    RYXTEXT* document = context->document;
    EngineBlock* block = context->block;
    if (block == nullptr || block->leftButtonHeld != 0) return;
    if (document->writeProtect == 1) {
        win::SetFocus(context->window);
        return;
    }
    NoAutoScroll = 1;
    const bool shift = IsKeyDown(win::VK_SHIFT);
    if (win::GetFocus() != context->window) {
        // The click is handled once more with the focus, so that it places the cursor in one click.
        win::SetFocus(context->window);
        const TextPos hit = HitAt(context, PointOf(lParam));
        CursorMoveTo(context, hit.par, hit.offset, shift ? 1 : 0, 1, 1);
        win::PostMessage(context->window, message, wParam, lParam);
        document->clickRepeat = 1;
        return;
    }
    // A release queued before the repeated click leaves nothing to drag: the click only places the
    // cursor, and no drag loop waits for a release that has already come.
    const bool released = document->clickRepeat == 2;
    document->clickRepeat = 0;
    if (released) document->dragArmed = 0;
    std::int32_t extend = shift ? 1 : 0;
    // A click into a selection that may be dragged moves the caret and keeps the selection.
    if (HasSelection(document) && document->dragArmed != 0 && !shift) extend = kExtendKeepSel;
    const TextPos hit = HitAt(context, PointOf(lParam));
    CursorMoveTo(context, hit.par, hit.offset, extend, 1, 1);
    if (released) {
        // Nor does the window keep the mouse that the press gave it.
        if (win::GetCapture() == context->window) win::ReleaseCapture();
        return;
    }
    block->leftButtonHeld = 1;
    document->dragPoint = PointOf(lParam);
    if (document->dragArmed != 0)
        KeepDragContext(context);
    else
        win::PostMessage(context->window, MSG_DRAG_LOOP, 0, 0);
}

void OnLeftButtonUp(CallContext* context) {
    RYXTEXT* document = context->document;
    if (document->clickRepeat == 1) document->clickRepeat = 2;
    FreeDragContext(document);
    if (context->block != nullptr) context->block->leftButtonHeld = 0;
    if (document->dragArmed == 0) return;
    // The button went up without a drag: the click lands where it was made.
    const TextPos cursor = document->cursor;
    SelCollapse(context, &cursor);
    document->dragArmed = 0;
    if (IsKeyDown(win::VK_SHIFT)) SelExtendTo(context, cursor);
    InvalidateRectSafe(context->window, nullptr, 1);
}

// Scrolls the view by `change` pixels within the document.
void ScrollViewBy(CallContext* context, std::int32_t change) {
    RYXTEXT* document = context->document;
    LayoutOwed(context);
    const std::int32_t target =
        std::clamp(document->scrollVert + change, 0, std::max(document->docHeight, 0));
    if (target == document->scrollVert) return;
    document->scrollVert = target;
    if (context->block != nullptr) context->block->ScrollVert = target;
    InvalidateRectSafe(context->window, nullptr, 1);
}

// A double click on an embedded object asks it to perform the control's verb.
void ObjectVerb(CallContext* context, win::POINT point) {
    const std::int16_t verb = CtrlOleVerb(context->control);
    if (verb == kNoVerb || context->document->parCount == 0) return;
    TextPos hit;
    XYToCursor(context, point.x + ViewScrollX(context), point.y + context->document->scrollVert, &hit);
    ExtObject* object = ParObjectAt(DocPar(context->document, hit.par), hit.offset);
    if (object != nullptr) object->DoAction(context->window, verb);
}

// Scrolls the view one line left or right when the document is wider than the window.
void ScrollSideways(CallContext* context, win::POINT at, const win::RECT& box) {
    if (context->block == nullptr || context->document->docWidth <= ViewWidth(context)) return;
    if (at.x < box.left) {
        OnScrollMessage(context, win::WM_HSCROLL, win::SB_LINELEFT, 0, 0);
    } else if (at.x > box.right) {
        OnScrollMessage(context, win::WM_HSCROLL, win::SB_LINERIGHT, 0, 0);
    }
}

}  // namespace

void KeepDragContext(CallContext* context) {
    RYXTEXT* document = context->document;
    if (document->dragContext != nullptr) {
        win::MessageBox(nullptr, "lpPR != NULL", "RYX ERROR", win::MB_OK);
        FreeDragContext(document);
    }
    auto* kept = new (std::nothrow) CallContext(*context);
    if (kept == nullptr) return;
    // The copy does not own the call's DC: the call gives that back itself.
    kept->dc = nullptr;
    kept->savedWindowDC = nullptr;
    kept->dcKind = kDCNone;
    std::fill(std::begin(kept->savedObjects), std::end(kept->savedObjects), nullptr);
    document->dragContext = kept;
}

void FreeDragContext(RYXTEXT* document) {
    CallContext* kept = document->dragContext;
    document->dragContext = nullptr;
    if (kept == nullptr) return;
    ContextRelease(kept);
    delete kept;
}

win::LPCSTR PointerCursorName(int value) {
    static const win::LPCSTR kCursors[12] = {
        win::IDC_ARROW,    win::IDC_ARROW,   win::IDC_CROSS,    win::IDC_IBEAM,
        win::IDC_ARROW,    win::IDC_SIZEALL, win::IDC_SIZENESW, win::IDC_SIZENS,
        win::IDC_SIZENWSE, win::IDC_SIZEWE,  win::IDC_UPARROW,  win::IDC_WAIT,
    };
    return value >= 0 && value < 12 ? kCursors[value] : win::IDC_ARROW;
}

win::LONG OnMouseMessage(CallContext* context, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    if (context->window == nullptr) return 0;
    switch (message) {
        case win::WM_LBUTTONDOWN:
            OnLeftButtonDown(context, message, wParam, lParam);
            break;
        case win::WM_LBUTTONUP:
            OnLeftButtonUp(context);
            break;
        case win::WM_RBUTTONDOWN:
            win::SetFocus(context->window);
            break;
        case win::WM_LBUTTONDBLCLK:
            ObjectVerb(context, PointOf(lParam));
            break;
        default:
            break;
    }
    NoAutoScroll = 0;
    return 0;
}

void DragSelectStep(CallContext* context, int dropMode, win::POINT point) {
    RYXTEXT* document = context->document;
    LayoutOwed(context);
    win::RECT box{0, 0, ViewWidth(context), ViewHeight(context)};
    if (dropMode != 0) {
        document->dragPoint = point;
        box = win::RECT{box.left + kDropScrollMargin, box.top + kDropScrollMargin,
                        box.right - kDropScrollMargin, box.bottom - kDropScrollMargin};
    }
    const win::POINT at = document->dragPoint;
    const std::int32_t scrolled = document->scrollVert;
    if (at.y < box.top && document->scrollVert > 0) {
        ScrollViewBy(context, at.y - box.top);
    } else if (at.y > box.bottom && document->scrollVert < document->docHeight - box.bottom / 2) {
        const std::int32_t beyond = at.y - box.bottom;
        ScrollViewBy(context, beyond <= 2 ? 1 : beyond);
    }
    if (document->scrollVert != scrolled) UpdateScrollBars(context);
    ScrollSideways(context, at, box);
    const TextPos hit = HitAt(context, at);
    document->cursor = hit;
    if (dropMode != 0 || PosEqual(hit, document->lastCaretPos)) return;
    SelExtendTo(context, hit);
    CaretUpdate(context, hit, 1);
}

std::int32_t HTagAtPoint(CallContext* context, std::int32_t x, std::int32_t y) {
    RYXTEXT* document = context->document;
    if (document->parCount == 0) return 0;
    // Finding the position must not disturb the caret's format and tags.
    const CaretState caret = document->caret;
    const std::int32_t charAtCursor = CharAtCursor;
    TextPos position;
    XYToCursor(context, x, y, &position);
    document->caret = caret;
    CharAtCursor = charAtCursor;
    if (PointInText == 0) return 0;
    return RunsValueAt(&DocPar(document, position.par)->hTagRuns, position.offset);
}

void UpdatePointerShape(CallContext* context, win::POINT point, int useCurrent) {
    RYXTEXT* document = context->document;
    const EngineBlock* block = context->block;
    // The tag under the mouse is tracked whatever the pointer setting, so that hovering over tagged
    // text is reported with the default settings too; only the pointer's shape needs MouseHPointer.
    if (block == nullptr || block->leftButtonHeld != 0) return;
    if (useCurrent != 0) {
        win::GetCursorPos(&point);
        win::ScreenToClient(context->window, &point);
    }
    document->mouseTag = HTagAtPoint(context, point.x + ViewScrollX(context), point.y + document->scrollVert);
    if (document->mouseTag == 0) {
        document->pointerShapeMark = 0;
        return;
    }
    if (block->MouseHPointer == 0 || document->pointerShapeMark != 0) return;
    win::SetCursor(win::LoadCursor(nullptr, PointerCursorName(block->MouseHPointer)));
    document->pointerShapeMark = 1;
}

bool SelContainsPoint(RYXTEXT* document, std::int32_t x, std::int32_t y, TextPos* position) {
    CallContext context;
    ContextFromDoc(&context, document);
    XYToCursor(&context, x, y, position);
    const bool inside = !PosLess(*position, document->selStart) && !PosLess(document->selEnd, *position);
    ContextRelease(&context);
    return inside && HasSelection(document);
}
