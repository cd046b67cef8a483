/*
 * Runs two nested message pumps that the engine starts on private requests. RunModalLoop
 * dispatches messages until ModalLoopActive drops to 0, which losing the focus, deactivation and
 * destruction do in the entry code, or until a dispatched destroy or close, a quit or a failure of
 * GetMessage ends it; a second one does not start while one runs. RunDragLoop pumps while the left
 * button stays held, records the last pointer position in the document and advances the drag
 * selection on every pass, even when no message arrived.
 */
#include "engine/engine_loops.h"

#include "engine/call_context.h"
#include "engine/document.h"
#include "engine/engine_block.h"
#include "engine/modal_loop.h"
#include "engine/mouse_message.h"
#include "platform/win/focus.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

win::LONG RunModalLoop(CallContext* context) {
    // Without a window nothing could end the loop.
    if (ModalLoopActive != 0 || context->window == nullptr) return 0;
    ModalLoopActive = 1;
    win::MSG msg{};
    while (ModalLoopActive != 0) {
        const int got = win::GetMessage(&msg, nullptr, 0, 0);
        if (got == 0) {
            // The quit request belongs to the loop outside this one: hand it on.
            win::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // A failure of GetMessage ends the loop.
        if (got < 0) break;
        if (win::TranslateAccelerator(nullptr, nullptr, &msg) == 0) {
            win::TranslateMessage(&msg);
            win::DispatchMessage(&msg);
        }
        // The loop also stops after dispatching a destroy or close, for whichever window it was
        // meant.
        if (msg.message == win::WM_DESTROY || msg.message == win::WM_CLOSE) break;
    }
    ModalLoopActive = 0;
    return 0;
}

namespace {

// Whether the loop stops after this dispatched message; the control may be gone by now.
bool EndsDrag(const CallContext* context, const win::MSG& msg) {
    if (msg.message == win::WM_LBUTTONUP || msg.message == win::WM_KILLFOCUS) return true;
    // A window that is gone or has lost the focus ends the drag.
    if (!win::IsWindow(context->window) || win::GetFocus() != context->window) return true;
    return context->block->leftButtonHeld == 0;
}

}  // namespace

win::LONG RunDragLoop(CallContext* context) {
    EngineBlock* block = context->block;
    if (block == nullptr || context->window == nullptr) return 0;
    while (block->leftButtonHeld != 0) {
        win::MSG msg{};
        if (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
            win::TranslateMessage(&msg);
            win::DispatchMessage(&msg);
            if (EndsDrag(context, msg)) {
                // The block is written only while the window still exists.
                if (win::IsWindow(context->window)) block->leftButtonHeld = 0;
                break;
            }
            // Only moves and presses in this window update the point that the drag follows.
            const bool tracked = msg.hwnd == context->window &&
                                 (msg.message == win::WM_MOUSEMOVE || msg.message == win::WM_LBUTTONDOWN);
            if (tracked)
                context->document->dragPoint =
                    win::POINT{win::GET_X_LPARAM(msg.lParam), win::GET_Y_LPARAM(msg.lParam)};
        }
        // Runs on every pass, with or without a message, using the last recorded point.
        DragSelectStep(context, 0, context->document->dragPoint);
    }
    // The drag state is cleared only while the window still exists.
    if (win::IsWindow(context->window)) context->document->dragState = 0;
    return 0;
}
