/*
 * Routes each window message and private request of a control through one switch, after
 * MCTRCtlProc has built a call context for the control and its window. Handlers that end normally
 * finish in CommonEnd, which raises the error row left in the module-wide EngineErrorIndex;
 * EngineWndProc clears that index on entry, so each message starts with no error. Key errors are
 * instead fired to the container as an event, and mouse and scroll errors are dropped. A raised
 * error is kept in the context as an SCODE, which MCTRCtlProc returns in place of the handler's
 * answer before it releases the context.
 */
#include "engine/engine_entry.h"

#include "engine/call_context.h"
#include "engine/caret_state.h"
#include "engine/change_snapshot.h"
#include "engine/control_link.h"
#include "engine/cursor.h"
#include "engine/doc_setup.h"
#include "engine/document.h"
#include "engine/dp_format.h"
#include "engine/edit_text.h"
#include "engine/engine_block.h"
#include "engine/engine_errors.h"
#include "engine/engine_loops.h"
#include "engine/engine_props.h"
#include "engine/ext_object.h"
#include "engine/gdi_safe.h"
#include "engine/idle_work.h"
#include "engine/key_message.h"
#include "engine/modal_loop.h"
#include "engine/mouse_message.h"
#include "engine/notify.h"
#include "engine/par_replace.h"
#include "engine/private_messages.h"
#include "engine/prop_request.h"
#include "engine/text_pos.h"
#include "engine/transparent_repaint.h"
#include "engine/units.h"
#include "engine/view.h"
#include "platform/win/cursor.h"
#include "platform/win/focus.h"
#include "platform/win/gdi.h"
#include "platform/win/keyboard.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/scrollbar.h"
#include "platform/win/tick_count.h"
#include "platform/win/window.h"
#include "render/paint.h"
#include "render/scroll.h"

EngineBlock* CurrentEngineBlock = nullptr;
// Nonzero while RunModalLoop runs; losing the focus, deactivation and destruction clear it, which
// ends that loop.
int ModalLoopActive = 0;

namespace {

// The value of CtrlGetRunMode under which the registry, pointer shape and mouse work are done.
constexpr int kRunMode = 2;
constexpr win::LONG kDlgCodeWithTab = 135;  // arrows, tab, all keys, characters
constexpr win::LONG kDlgCodeNoTab = 133;

// Records the error with the control for its container and keeps its SCODE in the context, where
// MCTRCtlProc picks it up as the answer.
void Raise(CallContext* context, std::int32_t code, const char* message) {
    ThrowEngineError(context->control, code, message);
    context->raised = EngineErrorScode(code);
}

// An id with no row in the table is raised as "User Defined Error".
void RaiseRow(CallContext* context, int id) {
    const EngineErrorRow* row = EngineErrorById(id);
    if (row == nullptr) row = EngineErrorById(kErrUserDefined);
    Raise(context, row->code, row->message);
}

// Where every case that ends normally finishes: the pending error is raised.
win::LONG CommonEnd(CallContext* context) {
    if (EngineErrorIndex != 0) RaiseRow(context, EngineErrorIndex);
    // The answer is 0 even after raising: MCTRCtlProc replaces it with the SCODE kept in the
    // context.
    return 0;
}

bool RunMode(CallContext* context) {
    return CtrlGetRunMode(context->control) == kRunMode;
}
bool ShiftDown() {
    return win::GetKeyState(win::VK_SHIFT) < 0;
}
bool SelectionEmpty(const RYXTEXT* document) {
    return PosEqual(document->selStart, document->selEnd);
}

// All change bits become pending, so the next report covers every kind of change; a document
// without a change snapshot is skipped.
void ReportAllChanges(RYXTEXT* document) {
    if (document->changeSnapshot != nullptr) document->changeSnapshot->pendingBits = kReportAllChanges;
}

// A collapsed selection resets the flag that the caret snapshot sets to -1 when it finds a
// selection.
void ClearSelectionFlagIfEmpty(CallContext* context) {
    if (SelectionEmpty(context->document)) context->block->selectionFlag = 0;
}

// Takes the back picture offsets, notifies a data change, registers the control only in run mode,
// and starts with both scroll bars hidden and recorded as hidden in the block.
win::LONG OnPostCreate(CallContext* context) {
    RYXTEXT* document = context->document;
    TakeBackPictureOffsets(context);
    NotifyChange(context->control, kChangeData, 0);
    if (RunMode(context)) CtrlRegistryAdd(context->control);
    ReportAllChanges(document);
    if (context->window != nullptr) {
        win::ShowScrollBar(context->window, win::SB_HORZ, win::FALSE);
        win::ShowScrollBar(context->window, win::SB_VERT, win::FALSE);
    }
    context->block->vScrollShown = 0;
    context->block->hScrollShown = 0;
    return CommonEnd(context);
}

// The caret placement must not change the format chosen for the next typed text.
void ShowCaretKeepingFormat(CallContext* context) {
    RYXTEXT* document = context->document;
    const CurrentValues kept = SaveCurrentValues(document);
    document->caret.window = context->window;
    CaretUpdate(context, document->cursor, 0);
    RestoreCurrentValues(document, kept, true);
}

win::LONG OnSetFocus(CallContext* context) {
    // Without a device context nothing is set up, and CommonEnd raises whatever error row that
    // failure left.
    if (!ContextGetDC(context)) return CommonEnd(context);
    RYXTEXT* document = context->document;
    // The first focus creates the first paragraph of an empty document.
    if (document->parCount == 0) MakeFirstParagraph(context);
    // Only a document with writeProtect below 1 gets a caret; a transparent control shows it at
    // once only when its back colour is nonzero.
    if (document->writeProtect < 1) {
        if (context->block->transparent == 0 || document->backColor != 0) ShowCaretKeepingFormat(context);
        const win::RECT origin{0, 0, 1, 1};
        // The paint that follows restores the caret.
        InvalidateRectSafe(context->window, &origin, win::FALSE);
    }
    return CommonEnd(context);
}

win::LONG OnKillFocus(CallContext* context) {
    ModalLoopActive = 0;
    // The caret is hidden only when this window holds the system caret, so the focus leaving does
    // not hide another control's caret.
    if (context->document->writeProtect < 1 && SystemCaret.window == context->window) CaretHide();
    return CommonEnd(context);
}

win::LONG OnSize(CallContext* context) {
    win::RECT client{};
    // Without a window the client size is recorded as 0 by 0.
    if (context->window != nullptr) win::GetClientRect(context->window, &client);
    context->block->clientWidth = client.right - client.left;
    context->block->clientHeight = client.bottom - client.top;
    // Marks the layout as resized; OnPaint clears the mark after its repaint.
    context->document->sizeChanged = 1;
    return CommonEnd(context);
}

win::LONG OnMove(CallContext* context) {
    // The off-screen copy is refreshed for the new place, and the window is repainted with its
    // frame only while a copy exists.
    UpdateOffscreenBitmap(context, 1);
    if (context->document->offscreenBitmap != nullptr && context->window != nullptr) {
        win::RedrawWindow(context->window, nullptr, nullptr,
                          win::RDW_INVALIDATE | win::RDW_ERASE | win::RDW_FRAME);
    }
    return CommonEnd(context);
}

bool PointerIsOver(win::HWND window) {
    win::POINT pointer{};
    // True only when the window exists, the pointer position is known and the topmost window at
    // that point is this one.
    return window != nullptr && win::GetCursorPos(&pointer) && win::WindowFromPoint(pointer) == window;
}

void FillWithColor(win::HDC dc, win::COLORREF color) {
    win::RECT box{};
    win::GetClipBox(dc, &box);
    FillRectColor(dc, &box, color);
}

win::LONG OnEraseBackground(CallContext* context, win::HDC dc) {
    RYXTEXT* document = context->document;
    // The back colour is read from the control on each erase, so a changed colour shows without
    // other notice.
    document->backColor = CtrlBackColor(context->control);
    // A transparent control leaves the background alone, so what lies under it stays visible.
    if (context->block->transparent == 0 && dc != nullptr) FillWithColor(dc, document->backColor);
    // Counts erases since the last paint; OnPaint resets it after its repaint.
    ++document->eraseCount;
    return CommonEnd(context);
}

// The band of the clip box: laid out first, then painted off screen in one pass.
void PaintVisible(CallContext* context) {
    RYXTEXT* document = context->document;
    document->lastChangeTime = win::GetTickCount();
    // The clip is taken before and again after PaintFinish, so the painting pass uses the band as
    // it stands after layout.
    ContextClipRect(context, &context->clip);
    context->paintBand = context->clip;
    PaintFinish(context);
    ContextClipRect(context, &context->clip);
    context->paintBand = context->clip;
    // When the paint pass cannot begin, nothing is painted and no end is called.
    if (ContextBeginPaint(context, kPassTransparentText) == 0) return;
    PaintPars(context, 0);
    ContextEndPaint(context);
}

// A transparent window first takes a copy of what lies under it and paints the text over that.
win::LONG OnPaint(CallContext* context, win::HDC dc) {
    RYXTEXT* document = context->document;
    // A negative erase count is reset to 0 first.
    if (document->eraseCount < 0) document->eraseCount = 0;
    // The interrupted-paint mark is saved here and put back at the end, so the paint itself leaves
    // it as it was.
    const std::int32_t interrupted = document->interruptedPaint;
    // writeProtect 2 paints nothing, and neither does a call without a device context.
    if (document->writeProtect == 2 || dc == nullptr) return CommonEnd(context);
    ContextSetPaintDC(context, dc);
    // The origin shifts by the horizontal scroll, so text is drawn at its document position
    // across.
    win::SetWindowOrgEx(dc, context->block->ScrollHorz, 0, nullptr);
    document->backColor = CtrlBackColor(context->control);
    const bool focused = context->window != nullptr && win::GetFocus() == context->window;
    if (document->writeProtect != 1 && focused && SystemCaret.window == context->window) CaretHide();
    win::RECT clip{};
    const int clipKind = win::GetClipBox(dc, &clip);
    // The clip box in document coordinates: with scrollVert 300 and a clip from 10 to 110, the
    // range runs from 310 to 410.
    document->paintRange =
        win::RECT{clip.left, document->scrollVert + clip.top, clip.right, document->scrollVert + clip.bottom};
    // An opaque control drops any off-screen copy before the bitmap is updated.
    if (context->block->transparent == 0 && document->offscreenBitmap != nullptr) {
        DeleteObjectSafe(document->offscreenBitmap);
        document->offscreenBitmap = nullptr;
    }
    UpdateOffscreenBitmap(context, 0);
    // The transparent repaint may finish the message by itself.
    if (TransparentRepaint(context, dc, clip, clipKind) == TransparentStep::End) return CommonEnd(context);
    document->eraseCount = 0;
    document->sizeChanged = 0;
    // A busy document gets no new painting here.
    if (document->busy == 0) PaintVisible(context);
    // Once the paint is done the range goes back to the wide band from 0 to 32000.
    document->paintRange = win::RECT{0, 0, 0, 32000};
    if (document->writeProtect < 1 && focused) {
        // The next idle tick shows the caret.
        document->caret.window = context->window;
        document->caretUpdate = 1;
    }
    if (context->block->MouseHPointer != 0 && PointerIsOver(context->window)) {
        // What lies under the pointer may have changed with the paint: let it choose its shape again.
        win::PostMessage(context->window, win::WM_SETCURSOR, reinterpret_cast<win::WPARAM>(context->window),
                         win::HTCLIENT);
    }
    // Scroll bars are updated here only outside run mode.
    if (!RunMode(context)) UpdateScrollBars(context);
    document->interruptedPaint = interrupted;
    return CommonEnd(context);
}

win::LONG OnSetCursor(CallContext* context, win::LPARAM lParam) {
    // Outside run mode, and over any non-client part, the shape is not set here.
    if (!RunMode(context)) return CommonEnd(context);
    if (win::LOWORD(static_cast<std::uintptr_t>(lParam)) != win::HTCLIENT) return 0;
    UpdatePointerShape(context, win::POINT{}, 1);
    // When the control uses its own pointer shapes and the update left a mark, that shape stays;
    // otherwise the cursor of the control's MousePointer is loaded.
    if (context->block->MouseHPointer != 0 && context->document->pointerShapeMark != 0) return 0;
    win::SetCursor(win::LoadCursor(nullptr, PointerCursorName(CtrlMousePointer(context->control))));
    return 0;
}

win::LONG OnKey(CallContext* context, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    if (context->document->busy != 0) return 0;  // the key is dropped
    if (message == win::WM_CHAR) {
        const bool shift = ShiftDown();
        auto key = static_cast<std::int16_t>(wParam);
        // A nonzero result means the control went away in the handler: nothing of it may be
        // touched after.
        if (FireKeyPress(context->control, &key) != 0) {
            context->controlGone = true;
            return 0;
        }
        // Shift+Tab is left to the container.
        if (key == 9 && shift) return 0;
        wParam = static_cast<std::uint16_t>(key);
    }
    if (message == win::WM_KEYDOWN) {
        // The container sees the key first and may change it; a key it sets to 0 does nothing. (The
        // framework fires the event for system keys.)
        auto key = static_cast<std::int16_t>(wParam);
        // Bits: 1 Shift, 2 Ctrl, 4 Alt; Ctrl+Shift gives 3.
        const auto mask = static_cast<std::int16_t>((ShiftDown() ? 1 : 0) |
                                                    (win::GetKeyState(win::VK_CONTROL) < 0 ? 2 : 0) |
                                                    (win::GetKeyState(win::VK_MENU) < 0 ? 4 : 0));
        if (FireKeyDown(context->control, &key, mask) != 0) {
            context->controlGone = true;
            return 0;
        }
        if (key == 0) return 0;
        wParam = static_cast<std::uint16_t>(key);
    }
    // An error raised before the key is handled (by a call from the KeyPress handler) is still
    // reported, whatever nested calls the key's editing makes.
    const int pending = EngineErrorIndex;
    // A result of -1, or a control gone during the key, ends handling at once with nothing
    // reported.
    if (OnKeyMessage(context, message, wParam, lParam) == -1 || context->controlGone) return 0;
    if (EngineErrorIndex == 0) EngineErrorIndex = pending;
    // A key's error is fired to the container as an RYXError event rather than raised, so the call
    // still answers 0.
    if (EngineErrorIndex != 0) {
        const EngineErrorRow* row = EngineErrorById(EngineErrorIndex);
        if (FireRYXError(context->control, context->window, row->code, row->message) != 0) {
            context->controlGone = true;
            return 0;
        }
    }
    ClearSelectionFlagIfEmpty(context);
    return 0;
}

win::LONG OnMouse(CallContext* context, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    if (!RunMode(context)) return CommonEnd(context);
    if (context->document->busy != 0) return 0;
    CRyx32Ctrl* control = context->control;
    // The OLE verb is read before the mouse handling, since a double click may lead the container
    // to clear it.
    const std::int16_t verb = control != nullptr ? CtrlOleVerb(control) : 0;
    OnMouseMessage(context, message, wParam, lParam);
    if (control != nullptr) {
        // A control that is no longer live after the handling is not touched again.
        if (!CtrlIsLive(control)) return 0;
        // A container that suppressed the verb of one double click gets its verb back afterwards.
        if (message == win::WM_LBUTTONDBLCLK && CtrlOleVerb(control) == kNoOleVerb)
            CtrlSetOleVerb(control, verb);
    }
    // Errors of mouse handling are not raised.
    ClearSelectionFlagIfEmpty(context);
    return 0;
}

// Errors of scrolling are not raised.
win::LONG OnScroll(CallContext* context, win::UINT message, win::WPARAM wParam) {
    EngineBlock* block = context->block;
    // Positions before the scroll, so an event fires only when a position moved.
    const std::int32_t horizontal = block->ScrollHorz;
    const std::int32_t vertical = block->ScrollVert;
    const auto code = win::LOWORD(static_cast<std::uintptr_t>(wParam));
    const auto position = static_cast<std::int16_t>(win::HIWORD(static_cast<std::uintptr_t>(wParam)));
    OnScrollMessage(context, message, code, position, 0);
    // The window repaints at once, before the event.
    if (context->window != nullptr) win::UpdateWindow(context->window);
    if (message == win::WM_HSCROLL && block->ScrollHorz != horizontal) {
        // The event gets the new position in twips; a nonzero result marks the control as gone.
        context->controlGone =
            FireRYXHScrollClick(context->control, context->window, PxToTwipsX(block->ScrollHorz)) != 0;
    } else if (message == win::WM_VSCROLL && block->ScrollVert != vertical) {
        context->controlGone =
            FireRYXVScrollClick(context->control, context->window, PxToTwipsY(block->ScrollVert)) != 0;
    }
    return 0;
}

win::LONG OnPropertyRequest(CallContext* context, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    const auto code = static_cast<std::int32_t>(wParam);
    const int result = message == MSG_SET_PROP ? EngineSetProp(context, message, code, lParam)
                                               : EngineGetProp(context, message, code, lParam);
    // A row set by a worker is reported as it is; any other failure becomes "User Defined Error".
    if (EngineErrorIndex != 0) return CommonEnd(context);
    return result;
}

// A host may free the resources of an object of this document; any other pointer is left alone.
void ReleaseDocObject(CallContext* context, ExtObject* object) {
    if (object != nullptr && context->document != nullptr && ObjectInDocument(context->document, object))
        object->Release();
}

// A module's new object goes in at the cursor as one character, over the selection.
win::LONG OnInsertObject(CallContext* context, ExtObject* object) {
    RYXTEXT* document = context->document;
    if (object == nullptr) return CommonEnd(context);
    // The object is handed over: what the document does not take is freed here.
    if (!ContextGetDC(context)) {
        if (!ObjectInDocument(document, object)) object->Destroy(kExtObjectFree);
        return CommonEnd(context);
    }
    // A null pen is selected for the insertion; the previous object is put back before returning.
    const win::HGDIOBJ previous = win::SelectObject(context->dc, win::GetStockObject(win::NULL_PEN));
    HideOwnCaret(context);
    // With overtype the inserted character replaces the one after the cursor.
    const bool overtype = context->block != nullptr && context->block->Overtype != 0;
    // A control that never had the focus (one without a window never does) has no paragraph yet.
    if (document->parCount == 0) MakeFirstParagraph(context);
    // The object rides on a single carriage return, put in over the selection.
    InsertText(context, "\r", kReplaceAll, overtype ? kDeleteForward : kInsert, object);
    // An object the insert did not take into the document is destroyed here.
    if (!ObjectInDocument(document, object)) object->Destroy(kExtObjectFree);
    // writeProtect 2 skips the repaint; below 1 the caret moves to the new cursor and is scrolled
    // into view.
    if (document->writeProtect != 2) {
        RepaintAll(context->window);
        ResumeInterruptedPaint(context);
    }
    if (document->writeProtect < 1) {
        document->caret.window = context->window;
        CaretUpdate(context, document->cursor, 1);
        ShowCaretInView(context);
    }
    win::SelectObject(context->dc, previous);
    return CommonEnd(context);
}

win::LONG OnDestroy(CallContext* context) {
    ModalLoopActive = 0;
    // The system caret goes with its window; the module's record of it must not outlive it.
    if (context->window != nullptr && SystemCaret.window == context->window) CaretDestroy(context->window);
    // The context lets go before the document is freed, and the pointer is cleared so nothing
    // later in this call reaches the freed document.
    ContextRelease(context);
    EngineFreeDocument(context->control, context->block);
    context->document = nullptr;
    return 0;
}

}  // namespace

win::LONG EngineWndProc(CallContext* context, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    EngineErrorIndex = 0;
    switch (message) {
        // The text messages answer 0 without reaching the document.
        case win::WM_SETTEXT:
        case win::WM_GETTEXT:
        case win::WM_GETTEXTLENGTH:
            return 0;
        case win::WM_CREATE:
            // Creation ends through CommonEnd, so an error row set by EngineCreate is raised.
            EngineCreate(context);
            return CommonEnd(context);
        case win::WM_DESTROY:
            return OnDestroy(context);
        case win::WM_MOVE:
            return OnMove(context);
        case win::WM_SIZE:
            return OnSize(context);
        case win::WM_ACTIVATE:
            // A nonzero wParam with a zero high word of lParam only flags all changes for report;
            // any other activation change acts as a loss of focus.
            if (wParam != 0 && win::HIWORD(static_cast<std::uintptr_t>(lParam)) == 0) {
                ReportAllChanges(context->document);
                return CommonEnd(context);
            }
            return OnKillFocus(context);
        case win::WM_SETFOCUS:
            return OnSetFocus(context);
        case win::WM_KILLFOCUS:
            return OnKillFocus(context);
        case win::WM_PAINT:
            return OnPaint(context, reinterpret_cast<win::HDC>(wParam));
        case win::WM_ERASEBKGND:
            return OnEraseBackground(context, reinterpret_cast<win::HDC>(wParam));
        case win::WM_SETCURSOR:
            return OnSetCursor(context, lParam);
        case win::WM_GETDLGCODE:
            // The dialog code is answered directly, without CommonEnd, and includes Tab only while
            // Tab goes into the text.
            return (context->block != nullptr && context->block->TabEnabled != 0) ? kDlgCodeWithTab
                                                                                  : kDlgCodeNoTab;
        case MSG_TAB_QUERY:
            // Answers 1 for a plain Tab when Tab goes into the text and 0 for Shift+Tab; every
            // other case answers 0 through CommonEnd.
            if (wParam == 9 && context->block->TabEnabled != 0) return ShiftDown() ? 0 : 1;
            return CommonEnd(context);
        case win::WM_KEYDOWN:
        case win::WM_KEYUP:
        case win::WM_CHAR:
        case win::WM_SYSKEYDOWN:
            return OnKey(context, message, wParam, lParam);
        case win::WM_MOUSEMOVE:
        case win::WM_LBUTTONDOWN:
        case win::WM_LBUTTONUP:
        case win::WM_LBUTTONDBLCLK:
        case win::WM_RBUTTONDOWN:
            return OnMouse(context, message, wParam, lParam);
        case win::WM_HSCROLL:
        case win::WM_VSCROLL:
            return OnScroll(context, message, wParam);
        case MSG_IDLE_TICK:
            OnIdleMessage(context, wParam);
            // A control gone during idle work is not touched again.
            if (context->controlGone) return 0;
            return CommonEnd(context);
        case MSG_MODAL_LOOP:
            RunModalLoop(context);
            return CommonEnd(context);
        case MSG_DRAG_LOOP:
            RunDragLoop(context);
            return CommonEnd(context);
        case MSG_POST_CREATE:
            return OnPostCreate(context);
        case MSG_INSERT_OBJECT:
            return OnInsertObject(context, reinterpret_cast<ExtObject*>(lParam));
        case MSG_OBJECT_RELEASE:
            ReleaseDocObject(context, reinterpret_cast<ExtObject*>(lParam));
            return CommonEnd(context);
        case MSG_GET_PROP:
        case MSG_SET_PROP:
            return OnPropertyRequest(context, message, wParam, lParam);
        default:
            return CommonEnd(context);
    }
}

win::LONG MCTRCtlProc(CRyx32Ctrl* control, win::HWND window, win::UINT message, win::WPARAM wParam,
                      win::LPARAM lParam) {
    // The User Defined row serves every failure found here.
    const EngineErrorRow* userDefined = EngineErrorById(kErrUserDefined);
    // Without a control there is nobody to raise an error to: the caller gets its SCODE directly.
    if (control == nullptr) return EngineErrorScode(userDefined->code);
    CallContext context;
    // When no context can be built for the control and window, the error is raised and its SCODE
    // is the answer.
    if (!ContextFromWindow(&context, control, window)) {
        Raise(&context, userDefined->code, userDefined->message);
        return context.raised;
    }
    win::LONG result = EngineWndProc(&context, message, wParam, lParam);
    // A property request answering nonzero with nothing raised is turned into a raised User
    // Defined Error.
    const bool refused = (message == MSG_GET_PROP || message == MSG_SET_PROP) && result != 0;
    if (refused && context.raised == 0) Raise(&context, userDefined->code, userDefined->message);
    // A raised error's SCODE replaces whatever the handler answered.
    if (context.raised != 0) result = context.raised;
    // The context is released before the answer goes back.
    ContextRelease(&context);
    return result;
}
