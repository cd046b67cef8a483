/*
 * Keeps the control's view position and its two scroll bars in step. UpdateScrollBars derives each
 * bar's range, page, visibility and thumb from the document size, the client size and the
 * position, writing to the window only where a value differs. OnScrollMessage turns a bar code or
 * a program's pixel position into a Step, stores it in the block and the document's scrollVert,
 * then scrolls or repaints. ScrollCaretIntoView routes its targets through OnScrollMessage. While
 * writeProtect is 2, only program positions are stored.
 */
#include "render/scroll.h"

#include <algorithm>

#include "engine/call_context.h"
#include "engine/control_link.h"
#include "engine/document.h"
#include "engine/engine_block.h"
#include "platform/win/paint.h"
#include "platform/win/scrollbar.h"
#include "platform/win/window.h"
#include "render/border_draw.h"

namespace {

// Pixels of one line step, and the margin ScrollCaretIntoView keeps to the right of the caret box.
constexpr std::int32_t kLineStep = 32;
constexpr std::int32_t kScrollLimit = 32000;  // every value a bar holds stays below this
constexpr int kRunMode = 2;

// The vertical range: the document may scroll until its end is in the middle of the window; the
// bar's values are the pixel values divided by the scale.
struct VerticalRange {
    std::int32_t scale;
    // Scrollable pixels divided by scale, at least 1; the largest thumb value UpdateVertical sets.
    std::int32_t range;
};

// scale is r / 32000 + 1, which keeps r / scale below kScrollLimit for any r from 0 up. Example:
// docHeight 100000 and clientHeight 600 give r = 99700, scale 4 and range 24925. A document
// shorter than half the window gives scale 1 and range 1.
VerticalRange VerticalRangeOf(const RYXTEXT* document, std::int32_t clientHeight) {
    std::int32_t r = document->docHeight - clientHeight / 2;
    const std::int32_t scale = std::max((r + kScrollLimit) / kScrollLimit, 1);
    r = std::max(r / scale, 1);
    return {scale, r};
}

struct BarRange {
    int min;
    int max;
    int page;
};

BarRange BarOf(win::HWND window, int bar) {
    win::SCROLLINFO info{sizeof(info), win::SIF_RANGE | win::SIF_PAGE, 0, 0, 0, 0, 0};
    win::GetScrollInfo(window, bar, &info);
    return {info.nMin, info.nMax, static_cast<int>(info.nPage)};
}

// Writes range and page only when one differs, so an unchanged bar is not set and redrawn again.
void SetRangeAndPage(win::HWND window, int bar, const BarRange& want) {
    const BarRange have = BarOf(window, bar);
    if (have.min == want.min && have.max == want.max && have.page == want.page) return;
    const win::SCROLLINFO info{sizeof(info),
                               win::SIF_RANGE | win::SIF_PAGE,
                               want.min,
                               want.max,
                               static_cast<win::UINT>(want.page),
                               0,
                               0};
    win::SetScrollInfo(window, bar, &info, win::TRUE);
}

// *shown is the cached visibility that the thumb code tests; ShowScrollBar runs only when it
// changes.
void ShowBar(win::HWND window, int bar, std::int32_t* shown, bool show) {
    if ((*shown != 0) == show) return;
    *shown = show ? 1 : 0;
    win::ShowScrollBar(window, bar, show ? win::TRUE : win::FALSE);
}

void SetThumb(win::HWND window, int bar, std::int32_t position) {
    if (win::GetScrollPos(window, bar) != position) win::SetScrollPos(window, bar, position, win::TRUE);
}

// ScrollBarV 1 keeps the bar hidden, 2 keeps it shown, any other value shows it when needed. At
// scale 1, half < range holds exactly when docHeight exceeds clientHeight. Height 600 and
// docHeight 1000 give range 700 and want {0, 1300, 600}. With docHeight 500 the range is 200, and
// the bar hides unless the view is already scrolled.
void UpdateVertical(CallContext* context) {
    EngineBlock* block = context->block;
    const std::int32_t half = block->clientHeight / 2;
    const VerticalRange v = VerticalRangeOf(context->document, block->clientHeight);
    const std::int32_t page = block->clientHeight / v.scale;
    const BarRange want{0, v.range + page, page};
    win::HWND window = context->window;
    if (block->ScrollBarV == 1) {
        ShowBar(window, win::SB_VERT, &block->vScrollShown, false);
    } else if (block->ScrollBarV == 2) {
        ShowBar(window, win::SB_VERT, &block->vScrollShown, true);
        SetRangeAndPage(window, win::SB_VERT, want);
    } else {
        const bool needed = block->ScrollVert != 0 || v.scale > 1 || half < v.range;
        ShowBar(window, win::SB_VERT, &block->vScrollShown, needed);
        if (needed) SetRangeAndPage(window, win::SB_VERT, want);
    }
    // A position past the range leaves the thumb where it is.
    const std::int32_t thumb = block->ScrollVert / v.scale;
    if (block->vScrollShown != 0 && thumb <= v.range) SetThumb(window, win::SB_VERT, thumb);
}

// The range reaches left of 0 when the position or caret lies there, ends past the document (or
// inside the window when the document is narrower), and never stops short of the position or
// caret.
void UpdateHorizontal(CallContext* context, std::int32_t caretX) {
    EngineBlock* block = context->block;
    const std::int32_t width = block->clientWidth;
    const std::int32_t docWidth = context->document->docWidth;
    const std::int32_t position = block->ScrollHorz;
    const std::int32_t low = RoundDownTo(std::min({0, position, caretX}), 16);
    std::int32_t right = width >= docWidth ? width - 16 : docWidth + 32;
    right = std::max({right, position, caretX});
    const std::int32_t high = RoundDownTo(right + 16, 16);
    const std::int32_t page = std::min(RoundDownTo(width, 16), high - low);
    // The whole width when the document fits in the window, otherwise half of it.
    const std::int32_t fitLimit = docWidth < width ? width : width / 2;
    const BarRange want{low, high, page};
    win::HWND window = context->window;
    if (block->ScrollBarH == 1) {
        ShowBar(window, win::SB_HORZ, &block->hScrollShown, false);
    } else if (block->ScrollBarH == 2) {
        ShowBar(window, win::SB_HORZ, &block->hScrollShown, true);
        SetRangeAndPage(window, win::SB_HORZ, want);
    } else if (block->hScrollShown == 0) {
        if (low < 0 || high > fitLimit || position != 0) {
            ShowBar(window, win::SB_HORZ, &block->hScrollShown, true);
            SetRangeAndPage(window, win::SB_HORZ, want);
        }
    } else if (low == 0 && high <= fitLimit && position == 0) {
        ShowBar(window, win::SB_HORZ, &block->hScrollShown, false);
    } else {
        const BarRange have = BarOf(window, win::SB_HORZ);
        if (have.min != low || have.max != high)
            win::SetScrollRange(window, win::SB_HORZ, low, high, win::TRUE);
    }
    if (block->hScrollShown != 0) SetThumb(window, win::SB_HORZ, position);
}

// Moves the window content by the change of position (a transparent window is repainted whole).
void ScrollContent(CallContext* context, std::int32_t dx, std::int32_t dy) {
    if (dx == 0 && dy == 0) return;
    if (context->document->offscreenBitmap != nullptr) {
        RepaintAll(context->window);
        return;
    }
    // SW_SCROLLCHILDREN moves the embedded objects' child windows along; SW_INVALIDATE marks the
    // uncovered strip for painting.
    win::ScrollWindowEx(context->window, dx, dy, nullptr, nullptr, nullptr, nullptr,
                        win::SW_INVALIDATE | win::SW_SCROLLCHILDREN);
}

// The program's positions are taken even while nothing may be painted.
void StoreProgramPosition(CallContext* context, bool horizontal, std::int32_t position) {
    // Horizontal goes through RoundDownTo with 16 unclamped; vertical is clamped at 0 and mirrored
    // into the document. No bar or window is touched.
    if (horizontal) {
        context->block->ScrollHorz = RoundDownTo(position, 16);
    } else {
        context->block->ScrollVert = std::max(position, 0);
        context->document->scrollVert = context->block->ScrollVert;
    }
}

struct Step {
    std::int32_t target;
    bool repaint;  // page and end steps repaint everything; line steps scroll the content
};

// Line steps move 32 pixels within 0..end but leave a position already outside untouched. A page
// is (width / 16) * 8, so width 500 pages by 248. Thumb codes take the position through
// RoundDownTo.
Step HorizontalStep(CallContext* context, win::WORD code, std::int32_t position) {
    const std::int32_t at = context->block->ScrollHorz;
    const std::int32_t width = context->block->clientWidth;
    const std::int32_t end = BarOf(context->window, win::SB_HORZ).max - width;
    const std::int32_t page = (width / 16) * 8;
    switch (code) {
        case win::SB_LINELEFT:
            return {at > 0 ? std::max(at - kLineStep, 0) : at, false};
        case win::SB_LINERIGHT:
            return {at < end ? std::min(at + kLineStep, end) : at, false};
        case win::SB_PAGELEFT:
            return {std::max(at - page, 0), true};
        case win::SB_PAGERIGHT:
            return {std::min(at + page, end), true};
        case win::SB_LEFT:
            return {at > 0 ? 0 : at, true};
        case win::SB_RIGHT:
            return {at < end ? end : at, true};
        default:
            return {RoundDownTo(position, 16), false};
    }
}

// limit is VerticalRangeOf's r, unscaled. A page is (height / 16) * 15, so height 600 pages by
// 555. Page down is clamped to 0..limit, so a document shorter than half the window stays at 0.
Step VerticalStep(CallContext* context, win::WORD code, std::int32_t position, int pixels) {
    const std::int32_t at = context->block->ScrollVert;
    const std::int32_t height = context->block->clientHeight;
    const std::int32_t limit = context->document->docHeight - height / 2;
    const std::int32_t page = (height / 16) * 15;
    switch (code) {
        case win::SB_LINEUP:
            return {at > 0 ? std::max(at - kLineStep, 0) : at, false};
        case win::SB_LINEDOWN:
            return {at < limit ? std::min(at + kLineStep, limit) : at, false};
        case win::SB_PAGEUP:
            return {std::max(at - page, 0), true};
        case win::SB_PAGEDOWN:
            return {std::max(std::min(at + page, limit), 0), true};
        case win::SB_TOP:
            return {at > 0 ? 0 : at, true};
        case win::SB_BOTTOM:
            return {at < limit ? limit : at, true};
        default: {
            if (pixels != 0) return {std::max(position, 0), false};
            // A bar position arrives as 16 bits in bar units; at scale 4, thumb 24925 becomes
            // pixel 99700.
            const std::int32_t scale = VerticalRangeOf(context->document, height).scale;
            return {std::max(static_cast<std::int32_t>(static_cast<win::WORD>(position)) * scale, 0), false};
        }
    }
}

bool IsThumbCode(win::WORD code) {
    return code == win::SB_THUMBPOSITION || code == win::SB_THUMBTRACK || code > win::SB_ENDSCROLL;
}

// delta is old minus new, so a line down from ScrollVert 100 to 132 moves the content by -32.
void MoveView(CallContext* context, bool horizontal, const Step& step, bool thumb) {
    std::int32_t& position = horizontal ? context->block->ScrollHorz : context->block->ScrollVert;
    if (step.target == position) return;
    const std::int32_t delta = position - step.target;
    // The painter reads the document's copy of the vertical position: both change before anything
    // can be painted, or a paint in between draws the old place at the new one.
    position = step.target;
    if (!horizontal) context->document->scrollVert = position;
    if (step.repaint) {
        RepaintAll(context->window);
        return;
    }
    ScrollContent(context, horizontal ? delta : 0, horizontal ? 0 : delta);
    if (!thumb) return;
    // Dragging the horizontal thumb shows every third position; the vertical one shows each.
    static int horizontalThumbs = 0;
    // The counter is one static, shared by every control in the process.
    if (!horizontal || ++horizontalThumbs % 3 == 0) win::UpdateWindow(context->window);
}

}  // namespace

void UpdateScrollBars(CallContext* context, std::int32_t caretX) {
    if (context->block == nullptr || context->document->writeProtect == 2) return;
    UpdateVertical(context);
    UpdateHorizontal(context, caretX);
}

void OnScrollMessage(CallContext* context, win::UINT message, win::WORD code, std::int32_t position,
                     int pixels) {
    if (context->block == nullptr) return;
    const bool horizontal = message == win::WM_HSCROLL;
    RYXTEXT* document = context->document;
    // Only a program's pixel thumb position is stored here; bar messages are dropped.
    if (document->writeProtect == 2) {
        if (pixels != 0 && code == win::SB_THUMBPOSITION) StoreProgramPosition(context, horizontal, position);
        return;
    }
    // The bar's own end-of-scroll notice carries no position: it must not move the view to 0.
    if (code == win::SB_ENDSCROLL) return;
    const Step step =
        horizontal ? HorizontalStep(context, code, position) : VerticalStep(context, code, position, pixels);
    MoveView(context, horizontal, step, IsThumbCode(code));
    // Mirrors the vertical position even when MoveView returned early.
    document->scrollVert = context->block->ScrollVert;
    if (horizontal) {
        if (context->block->hScrollShown != 0)
            SetThumb(context->window, win::SB_HORZ, context->block->ScrollHorz);
    } else if (context->block->vScrollShown != 0) {
        // The vertical thumb is the pixel position divided by the current scale.
        const std::int32_t scale = VerticalRangeOf(document, context->block->clientHeight).scale;
        SetThumb(context->window, win::SB_VERT, context->block->ScrollVert / scale);
    }
}

// Targets go in as pixel SB_THUMBPOSITION, clamped like a program's position; the second
// UpdateScrollBars fits the ranges around the new position.
void ScrollCaretIntoView(CallContext* context, std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height) {
    UpdateScrollBars(context, x);
    if (context->block == nullptr) return;
    const std::int32_t viewWidth = context->block->clientWidth;
    const std::int32_t viewHeight = context->block->clientHeight;
    const std::int32_t top = context->block->ScrollVert;
    auto scrollTo = [context](win::UINT message, std::int32_t to) {
        OnScrollMessage(context, message, win::SB_THUMBPOSITION, to, 1);
    };
    // A box taller than the window is aligned by its bottom with the window's bottom. For example,
    // viewHeight 400, y 1000 and height 500 give 1100. A box below the view is aligned the same
    // way; one above it is aligned by its top.
    if (height >= viewHeight) {
        if (y + height != top + viewHeight) scrollTo(win::WM_VSCROLL, y + height - viewHeight);
    } else if (y + height > top + viewHeight) {
        scrollTo(win::WM_VSCROLL, y + height - viewHeight);
    } else if (y < top) {
        scrollTo(win::WM_VSCROLL, y);
    }
    const std::int32_t left = context->block->ScrollHorz;
    // A box that fits, with the margin, in the first window width scrolls back to 0 rather than to
    // x.
    const bool nearStart = x + width + kLineStep < viewWidth && x > 0;
    if (left > x) {
        scrollTo(win::WM_HSCROLL, nearStart ? 0 : x);
    } else if (x + width + kLineStep > left + viewWidth) {
        if (context->document->docWidth > viewWidth) {
            scrollTo(win::WM_HSCROLL, std::min(x, x + width + kLineStep - viewWidth + viewWidth / 4));
        } else if (x + width > left + viewWidth) {
            scrollTo(win::WM_HSCROLL, x - viewWidth + viewWidth / 4);
        }
    } else if (nearStart) {
        scrollTo(win::WM_HSCROLL, 0);
    }
    UpdateScrollBars(context, x);
}

void RepaintAll(win::HWND window) {
    if (window == nullptr) return;
    win::ScrollWindowEx(window, 0, -5400, nullptr, nullptr, nullptr, nullptr,
                        win::SW_INVALIDATE | win::SW_SCROLLCHILDREN);
}

void RepaintCtrl(CRyx32Ctrl* control) {
    win::HWND window = CtrlWindow(control);
    if (window == nullptr) return;
    if (CtrlGetRunMode(control) == kRunMode) {
        RepaintAll(window);
    } else {
        win::InvalidateRect(window, nullptr, win::FALSE);
    }
}
