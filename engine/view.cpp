#include "engine/view.h"

#include "engine/call_context.h"
#include "engine/caret_state.h"
#include "engine/document.h"
#include "engine/engine_block.h"
#include "engine/gdi_safe.h"
#include "platform/win/window.h"

namespace {

win::RECT Client(const CallContext* context) {
    win::RECT client{};
    if (context->window != nullptr) win::GetClientRect(context->window, &client);
    return client;
}

}  // namespace

std::int32_t ViewHeight(const CallContext* context) {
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

void ShowCaretInView(CallContext* context) {
    RYXTEXT* document = context->document;
    const CaretState& caret = document->caret;
    const std::int32_t top = document->scrollVert;
    const std::int32_t height = ViewHeight(context);
    if (caret.y >= top && caret.y + caret.height <= top + height) return;
    // The view follows the caret by the smallest step that shows it.
    document->scrollVert = caret.y < top ? caret.y : caret.y + caret.height - height;
    if (document->scrollVert < 0) document->scrollVert = 0;
    if (context->block != nullptr) context->block->ScrollVert = document->scrollVert;
    InvalidateRectSafe(context->window, nullptr, 1);
    CaretShowAt(&document->caret, document->scrollVert);
}
