/*
 * Gives the cursor code the view's size and horizontal scroll, and shows or scrolls to the
 * document's caret. Sizes come from the engine block's stored client size when it is above 0, and
 * otherwise from the window's client rectangle. ShowCaretInView scrolls the caret's box into view
 * and then shows the caret; with NoAutoScroll set, only the scroll bars follow the caret's x.
 */
#include "engine/view.h"

#include "engine/call_context.h"
#include "engine/caret_state.h"
#include "engine/document.h"
#include "engine/engine_block.h"
#include "engine/gdi_safe.h"
#include "platform/win/window.h"
#include "render/scroll.h"

int NoAutoScroll = 0;

namespace {

win::RECT Client(const CallContext* context) {
    win::RECT client{};
    if (context->window != nullptr) win::GetClientRect(context->window, &client);
    return client;
}

}  // namespace

std::int32_t ViewHeight(const CallContext* context) {
    // Without a window the client rectangle stays all zeros, so the size is 0.
    if (context->block != nullptr && context->block->clientHeight > 0) return context->block->clientHeight;
    const win::RECT client = Client(context);
    return client.bottom - client.top;
}

std::int32_t ViewWidth(const CallContext* context) {
    if (context->block != nullptr && context->block->clientWidth > 0) return context->block->clientWidth;
    const win::RECT client = Client(context);
    return client.right - client.left;
}

std::int32_t ViewScrollX(const CallContext* context) {
    return context->block != nullptr ? context->block->ScrollHorz : 0;
}

void HideOwnCaret(const CallContext* context) {
    if (context->window != nullptr && SystemCaret.window == context->window) CaretHide();
}

void CaretShowInWindow(const CallContext* context) {
    CaretShowAt(&context->document->caret, context->document->scrollVert, ViewScrollX(context));
}

void ShowCaretInView(CallContext* context) {
    const CaretState& caret = context->document->caret;
    if (NoAutoScroll != 0) {
        UpdateScrollBars(context, caret.x);
        return;
    }
    ScrollCaretIntoView(context, caret.x, caret.y, caret.width, caret.height);
    // A writeProtect above 0 scrolls the view but leaves the caret unshown.
    if (context->document->writeProtect <= 0) CaretShowInWindow(context);
}
