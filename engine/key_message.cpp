#include "engine/key_message.h"

#include "engine/call_context.h"
#include "engine/caret_state.h"
#include "engine/char_format.h"
#include "engine/control_link.h"
#include "engine/cursor.h"
#include "engine/cursor_move.h"
#include "engine/document.h"
#include "engine/edit_text.h"
#include "engine/engine_block.h"
#include "engine/engine_errors.h"
#include "engine/gdi_safe.h"
#include "engine/par_cursor.h"
#include "engine/par_replace.h"
#include "engine/par_split.h"
#include "engine/paragraph.h"
#include "engine/tag_protection.h"
#include "engine/undo.h"
#include "engine/view.h"
#include "platform/win/keyboard.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "render/clipboard.h"
#include "render/doc_layout.h"
#include "render/layout.h"
#include "render/paint.h"
#include "render/print_default.h"
#include "render/scroll.h"

namespace {

constexpr int kInsertAtOnce = 17;  // typed-ahead characters inserted even while more keys wait
constexpr unsigned char kNonBreakingSpace = 0xA0;
constexpr std::int32_t kBarAlways = 2;  // ScrollBarV and ScrollBarH: the bar is always shown

struct Modifiers {
    bool shift;
    bool ctrl;
    bool alt;
};

Modifiers ReadModifiers() {
    return Modifiers{IsKeyDown(win::VK_SHIFT), IsKeyDown(win::VK_CONTROL), IsKeyDown(win::VK_MENU)};
}

int RepeatCount(win::LPARAM lParam) {
    const int count = static_cast<int>(lParam & 0xF);
    return count > 0 ? count : 1;
}

bool Allowed(CallContext* context, int key) {
    return CheckTagProtection(context->document, key, nullptr, nullptr) != 0;
}

bool HasSelection(const RYXTEXT* document) {
    return !PosEqual(document->selStart, document->selEnd);
}

// After an edit the caret follows the cursor and comes into view.
void CaretAfterEdit(CallContext* context) {
    CaretUpdate(context, context->document->cursor, 1);
    ShowCaretInView(context);
}

void AddTypeAhead(RYXTEXT* document, unsigned char character) {
    if (document->typeAheadCount >= kTypeAheadSize) return;
    document->typeAhead[document->typeAheadCount++] = static_cast<char>(character);
    document->typeAhead[document->typeAheadCount] = '\0';
}

// Looks at the queue only: yielding here would run the event loop inside WM_CHAR and show the
// previous key's picture in the middle of this one.
bool KeyWaiting(const CallContext* context) {
    win::MSG msg{};
    constexpr win::UINT kLook = win::PM_NOREMOVE | win::PM_NOYIELD;
    return win::PeekMessage(&msg, context->window, win::WM_KEYDOWN, win::WM_KEYDOWN, kLook) ||
           win::PeekMessage(&msg, context->window, win::WM_CHAR, win::WM_CHAR, kLook);
}

void DeleteByKey(CallContext* context, int direction) {
    HideOwnCaret(context);
    InsertText(context, nullptr, kReplaceAll, direction, nullptr);
    CaretAfterEdit(context);
}

bool IsVertical(int key) {
    return key == win::VK_UP || key == win::VK_DOWN || key == win::VK_PRIOR || key == win::VK_NEXT;
}

bool MovesBack(int key) {
    return key == win::VK_HOME || key == win::VK_PRIOR || key == win::VK_LEFT || key == win::VK_UP;
}

bool IsMovementKey(int key) {
    return key >= win::VK_PRIOR && key <= win::VK_DOWN;
}

int MoveOnce(CallContext* context, int key, bool ctrl, TextPos* position) {
    switch (key) {
        case win::VK_LEFT:
            return ctrl ? PosMoveItemLeft(context, position) : PosMoveCharLeft(context, position);
        case win::VK_RIGHT:
            return ctrl ? PosMoveItemRight(context, position) : PosMoveCharRight(context, position);
        case win::VK_UP:
            return ctrl ? PosMoveParUp(context, position) : PosMoveLineUp(context, position);
        case win::VK_DOWN:
            return ctrl ? PosMoveParDown(context, position) : PosMoveLineDown(context, position);
        case win::VK_HOME:
            return ctrl ? PosMoveDocHome(context, position) : PosMoveLineHome(context, position);
        case win::VK_END:
            return ctrl ? PosMoveDocEnd(context, position) : PosMoveLineEnd(context, position);
        case win::VK_PRIOR:
            return PosMovePageUp(context, position, ViewHeight(context));
        default:
            return PosMovePageDown(context, position, ViewHeight(context));
    }
}

// A read-only document keeps its caret where it is: the keys scroll the view instead, each way only
// while that scroll bar is set to show always.
void ScrollByKey(CallContext* context, int key, const Modifiers& mods) {
    const EngineBlock* block = context->block;
    if (block == nullptr) return;
    const bool vertical = key == win::VK_PRIOR || key == win::VK_NEXT || key == win::VK_UP ||
                          key == win::VK_DOWN || ((key == win::VK_HOME || key == win::VK_END) && mods.ctrl);
    if ((vertical ? block->ScrollBarV : block->ScrollBarH) != kBarAlways) return;
    win::WORD code = 0;
    switch (key) {
        case win::VK_PRIOR:
            code = win::SB_PAGEUP;
            break;
        case win::VK_NEXT:
            code = win::SB_PAGEDOWN;
            break;
        case win::VK_UP:
            code = win::SB_LINEUP;
            break;
        case win::VK_DOWN:
            code = win::SB_LINEDOWN;
            break;
        case win::VK_LEFT:
            code = mods.ctrl ? win::SB_PAGELEFT : win::SB_LINELEFT;
            break;
        case win::VK_RIGHT:
            code = mods.ctrl ? win::SB_PAGERIGHT : win::SB_LINERIGHT;
            break;
        case win::VK_HOME:
            code = mods.ctrl ? win::SB_TOP : win::SB_LEFT;
            break;
        default:
            code = mods.ctrl ? win::SB_BOTTOM : win::SB_RIGHT;
            break;
    }
    OnScrollMessage(context, vertical ? win::WM_VSCROLL : win::WM_HSCROLL, code, 0, 0);
}

void MoveByKey(CallContext* context, int key, const Modifiers& mods, int repeat) {
    RYXTEXT* document = context->document;
    if (document->writeProtect == 1) {
        ScrollByKey(context, key, mods);
        return;
    }
    if (document->parCount == 0) return;
    const TextPos start = document->cursor;
    // Without Shift a selection first collapses to the end the key points to.
    const bool collapse = HasSelection(document) && !mods.shift;
    const TextPos selSide = MovesBack(key) ? document->selStart : document->selEnd;
    TextPos position = collapse ? selSide : start;
    int moved = 0;
    const bool horizontal = key == win::VK_LEFT || key == win::VK_RIGHT;
    const bool vertical = key == win::VK_UP || key == win::VK_DOWN;
    const int steps = horizontal || vertical ? repeat : 1;
    for (int i = 0; i < steps && !(horizontal && collapse); ++i) {
        if (vertical && collapse) position = selSide;
        moved |= MoveOnce(context, key, mods.ctrl, &position);
    }
    if (moved != 0) SnapSelToTags(context, start, position, &position);
    if (moved == 0 && !collapse) return;
    CursorMoveTo(context, position.par, position.offset, mods.shift ? 1 : 0, IsVertical(key) ? 0 : 1, 1);
}

// Shift with a selection cuts: the deletion that follows goes ahead only once the clipboard holds the
// text.
bool CopiedUnlessShift(CallContext* context, const Modifiers& mods) {
    if (!mods.shift || !HasSelection(context->document)) return true;
    return ClipboardCopy(context);
}

void PasteByKey(CallContext* context) {
    HideOwnCaret(context);
    if (ClipboardPaste(context) != 0) {
        context->controlGone = true;
        return;
    }
    CaretAfterEdit(context);
}

void FontDialogKey(CallContext* context) {
    if (context->block == nullptr || context->block->F2ON == 0) return;
    if (ChooseFontDialog(context) == 0) return;
    FormatSelRange(context);
    ShowCaretInView(context);
    InvalidateRectSafe(context->window, nullptr, 1);
}

void OnKeyDown(CallContext* context, int key, win::LPARAM lParam) {
    RYXTEXT* document = context->document;
    const Modifiers mods = ReadModifiers();
    ContextGetDC(context);
    if (IsMovementKey(key)) {
        MoveByKey(context, key, mods, RepeatCount(lParam));
        return;
    }
    switch (key) {
        case win::VK_BACK:
            if (mods.alt) {
                // A read-only document is not changed by undoing either.
                if (document->writeProtect >= 1 || document->writeProtect == -1) return;
                UndoPerformJoined(context);
                CaretAfterEdit(context);
            } else if (Allowed(context, kKeyBackspace) && CopiedUnlessShift(context, mods)) {
                DeleteByKey(context, kDeleteBackward);
            }
            return;
        case win::VK_DELETE:
            if (Allowed(context, kKeyDelete) && CopiedUnlessShift(context, mods))
                DeleteByKey(context, kDeleteForward);
            return;
        case win::VK_SPACE:
            if (!Allowed(context, 0) || !mods.ctrl || !mods.shift) return;
            AddTypeAhead(document, kNonBreakingSpace);
            InsertTypeAhead(context);
            return;
        case win::VK_INSERT:
            if (!mods.ctrl && !mods.shift && context->block != nullptr)
                context->block->Overtype = context->block->Overtype != 0 ? 0 : 1;
            if (mods.ctrl && HasSelection(document)) ClipboardCopy(context);
            if (Allowed(context, 0) && mods.shift && !mods.ctrl) PasteByKey(context);
            return;
        case 'C':
            if (mods.ctrl && HasSelection(document)) ClipboardCopy(context);
            return;
        case 'V':
            if (mods.ctrl && Allowed(context, 0)) PasteByKey(context);
            return;
        case 'X':
            // Nothing is deleted unless the clipboard holds it.
            if (mods.ctrl && Allowed(context, 0) && HasSelection(document) && ClipboardCopy(context))
                DeleteByKey(context, kDeleteForward);
            return;
        case win::VK_F2:
            if (Allowed(context, kKeyF2)) FontDialogKey(context);
            return;
        case win::VK_F3:
            if (context->control != nullptr && CtrlF3On(context->control))
                PrintDoc(context->window, context->control, document);
            return;
        default:
            return;
    }
}

// The two halves of a broken paragraph are laid out at once and what follows placed after them:
// the first keeps the whole paragraph's height until then, and laid out later (above the view, or
// when the caret comes back into it) it would move the text under the window without a repaint.
void LayOutBrokenParagraph(CallContext* context, std::int32_t index) {
    RYXTEXT* document = context->document;
    for (std::int32_t p = index; p <= index + 1 && p < document->parCount; ++p) {
        ParCursor cursor;
        ParCursorInit(&cursor, document, p);
        if (ParEnsureLaidOut(context, &cursor) == 0) return;
    }
    DocLayoutFrom(document, std::min(index, document->deferredRelayout), 0);
}

// Enter: the paragraph breaks at the cursor and the new one goes on with the format and tags typed
// before.
void BreakParagraph(CallContext* context, bool shift) {
    RYXTEXT* document = context->document;
    const CurrentValues noted = SaveCurrentValues(document);
    HideOwnCaret(context);
    // The break continues the step just typed when it comes right after it; any other step stays as
    // it is and the break is a step of its own, or undoing that step would take the text between.
    const TextPos at = document->cursor;
    // An empty paragraph breaks as a step of its own, which keeps the paragraph's format.
    const bool emptyPar = at.par < document->parCount && DocPar(document, at.par)->length == 0;
    if (document->undoInProgress == 0 && !shift && (emptyPar || !UndoTopEndsAt(document, at)))
        UndoRecordSpan(context, at.par, at.par, at.offset, at.offset);
    if (!shift && SplitPar(context, at.par, at.offset) == 0) LayOutBrokenParagraph(context, at.par);
    InvalidateRectSafe(context->window, nullptr, 1);
    TextPos position = document->cursor;
    if (shift) PosMoveCharLeft(context, &position);
    PosMoveCharRight(context, &position);
    document->cursor = document->selStart = document->selEnd = document->selAnchor = position;
    CaretUpdate(context, position, 1);
    ShowCaretInView(context);
    RestoreCurrentValues(document, noted, true);
    UndoRecord* top = document->undoInProgress == 0 ? UndoTop(document) : nullptr;
    if (top != nullptr) top->end = document->selEnd;
}

win::LONG OnChar(CallContext* context, unsigned character, win::LPARAM lParam) {
    RYXTEXT* document = context->document;
    if (character == 255 && lParam == 1) return 0;
    if (character != 8 && !Allowed(context, 0)) return 0;
    const Modifiers mods = ReadModifiers();
    ContextGetDC(context);
    if (character == 13) {
        if (!mods.ctrl && !mods.shift) {
            InsertTypeAhead(context);
            BreakParagraph(context, mods.shift);
            return 0;
        }
        character = mods.ctrl ? 12 : 11;
    }
    const bool fromKey = ((lParam >> 16) & 0xFF) != 0;
    if (character == 10 && fromKey) character = 12;
    const bool clipboardKey = mods.ctrl && (character == 3 || character == 22 || character == 24);
    if (character <= 255 && character != 0 && character != 8 && character != 10 && character != 13 &&
        !clipboardKey)
        AddTypeAhead(document, static_cast<unsigned char>(character));
    if (document->BufferedKbd != 0 && document->typeAheadCount < kInsertAtOnce && KeyWaiting(context))
        return 0;
    InsertTypeAhead(context);
    return 0;
}

void FinishInterruptedPaint(CallContext* context) {
    win::MSG msg{};
    if (context->document->interruptedPaint < 0 ||
        win::PeekMessage(&msg, context->window, win::WM_CHAR, win::WM_CHAR,
                         win::PM_NOREMOVE | win::PM_NOYIELD))
        return;
    HideOwnCaret(context);
    ResumeInterruptedPaint(context);
    if (context->document->writeProtect < 1) CaretShowInWindow(context);
}

}  // namespace

bool IsKeyDown(int virtualKey) {
    return win::GetKeyState(virtualKey) < 0;
}

void InsertTypeAhead(CallContext* context) {
    RYXTEXT* document = context->document;
    if (document->typeAheadCount == 0) return;
    HideOwnCaret(context);
    const bool overtype = context->block != nullptr && context->block->Overtype != 0;
    InsertText(context, document->typeAhead, kReplaceAll, overtype ? kDeleteForward : kInsert, nullptr);
    document->typeAheadCount = 0;
    document->typeAhead[0] = '\0';
    CaretAfterEdit(context);
}

win::LONG OnKeyMessage(CallContext* context, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    switch (message) {
        case win::WM_KEYDOWN:
            // A pause in typing completes the screen. The container has seen the key first (the
            // KeyDown event) and may have changed it.
            if (wParam != win::VK_DELETE) FinishInterruptedPaint(context);
            OnKeyDown(context, static_cast<unsigned short>(wParam), lParam);
            return 0;
        case win::WM_SYSKEYDOWN:
            if (wParam != win::VK_DELETE) FinishInterruptedPaint(context);
            OnKeyDown(context, static_cast<int>(wParam), lParam);
            return 0;
        case win::WM_CHAR: {
            const win::LONG answer = OnChar(context, static_cast<unsigned>(wParam) & 0xFFFF, lParam);
            // The key's own character stops the key-down's repaint (Backspace's, say): with no
            // further key waiting the screen is completed now, not only when the key is let go.
            if (!context->controlGone && !KeyWaiting(context)) FinishInterruptedPaint(context);
            return answer;
        }
        case win::WM_KEYUP:
            // A key let go, or the idle tick's bare key-up, finishes a paint that a key interrupted
            // unless more characters wait.
            FinishInterruptedPaint(context);
            return 0;
        default:
            return 0;
    }
}
