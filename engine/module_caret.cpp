/*
 * Keeps one module-wide record of the system caret's window, size, position and hides. CaretShowAt
 * reuses the caret when window and size match and otherwise destroys and recreates it. CaretHide
 * counts each hide so that the next show can balance them, and CaretDestroy clears the record.
 */
#include "engine/caret_state.h"
#include "platform/win/caret.h"
#include "platform/win/focus.h"

SystemCaretRecord SystemCaret;
std::int32_t CharAtCursor = -1;
std::int32_t PointInText = 0;

void CaretCreate(win::HWND window, std::int32_t width, std::int32_t height) {
    const bool focused = window != nullptr && win::GetFocus() == window;
    // The caret is created only for the focused window, and created stays 0 when CreateCaret
    // fails.
    SystemCaret.created = focused && win::CreateCaret(window, nullptr, width, height) ? 1 : 0;
    SystemCaret.window = window;
    SystemCaret.width = width;
    SystemCaret.height = height;
}

void CaretShowAt(const CaretState* caret, std::int32_t scroll, std::int32_t scrollX) {
    // A control without the focus never touches the caret another control owns.
    if (caret->window == nullptr || win::GetFocus() != caret->window || caret->width <= 0) return;
    const std::int32_t y = caret->y - scroll;
    const std::int32_t x = caret->x - scrollX;
    if (SystemCaret.created != 0 && SystemCaret.window == caret->window &&
        SystemCaret.width == caret->width && SystemCaret.height == caret->height) {
        // System caret hides add up, so every counted hide is undone with its own ShowCaret before
        // the caret is moved.
        for (; SystemCaret.hideCount > 0; --SystemCaret.hideCount) win::ShowCaret(caret->window);
        win::SetCaretPos(x, y);
    } else {
        if (SystemCaret.created != 0) win::DestroyCaret();
        CaretCreate(caret->window, caret->width, caret->height);
        win::SetCaretPos(x, y);
        win::ShowCaret(caret->window);
        // A new caret is shown once here, so no earlier hides remain to balance.
        SystemCaret.hideCount = 0;
    }
    SystemCaret.x = x;
    SystemCaret.y = y;
}

void CaretHide() {
    if (SystemCaret.window == nullptr || SystemCaret.width <= 0) return;
    win::HideCaret(SystemCaret.window);
    ++SystemCaret.hideCount;
}

void CaretDestroy(win::HWND window) {
    SystemCaret.created = 0;
    SystemCaret.hideCount = 0;
    win::DestroyCaret();
    // The window is forgotten only when it is the one destroyed, which stops CaretHide from hiding
    // through it.
    if (window == SystemCaret.window) SystemCaret.window = nullptr;
}
