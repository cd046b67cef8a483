// The standard scroll bars of a window: the state the program sets, shown by QScrollBar widgets
// along the right and bottom edges. The user's actions reach the window as WM_VSCROLL/WM_HSCROLL;
// the thumb then goes back to where the program puts it, as with Windows scroll bars.
#include "platform/win/scrollbar.h"

#include <QSignalBlocker>
#include <algorithm>

#include "platform/win/metrics.h"
#include "platform/win/window_object.h"
#include "platform/win/window_widget.h"

namespace win {

namespace {

// Only these two index w->bars; control bars and SB_BOTH are refused by the callers that use this.
bool IsStandardBar(int bar) {
    return bar == SB_HORZ || bar == SB_VERT;
}

// The last position that still shows a full page: min 0, max 99, page 10 gives 90; page 0 gives
// 99.
int MaxPos(const ScrollBarState& s) {
    return std::max(s.min, s.max - std::max<int>(static_cast<int>(s.page) - 1, 0));
}

// The range must be wider than the page: min 0, max 9, page 10 is not scrollable because 10 > 9.
bool Scrollable(const ScrollBarState& s) {
    return s.max > s.min && (s.page == 0 || s.page <= static_cast<UINT>(s.max - s.min));
}

// The page is limited to the range's size plus one before the position is clamped, since MaxPos
// depends on the page.
void Clamp(ScrollBarState& s) {
    if (s.max >= s.min) s.page = std::min<UINT>(s.page, static_cast<UINT>(s.max - s.min) + 1);
    s.pos = std::clamp(s.pos, s.min, MaxPos(s));
}

QScrollBar* BarWidget(WindowObject* w, int bar) {
    if (w->foreign || !w->widget) return nullptr;
    return static_cast<WindowWidget*>(w->widget.data())->ScrollBar(bar);
}

// The blocker keeps these updates from firing actionTriggered back as scroll messages. The thumb
// is left alone while the user drags it, so it follows the pointer.
void ShowState(WindowObject* w, int bar) {
    QScrollBar* widget = BarWidget(w, bar);
    if (!widget) return;
    const ScrollBarState& s = w->bars[bar];
    const QSignalBlocker blocker(widget);
    widget->setRange(s.min, MaxPos(s));
    widget->setPageStep(std::max<int>(static_cast<int>(s.page), 1));
    widget->setEnabled(s.enabled);
    if (!widget->isSliderDown()) widget->setSliderPosition(s.pos);
}

// The bar takes part of the window, so the style bit, the bar layout and the client size change
// together.
void SetShown(WindowObject* w, int bar, bool shown) {
    if (w->bars[bar].shown == shown) return;
    w->bars[bar].shown = shown;
    const DWORD styleBit = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    w->style = shown ? (w->style | styleBit) : (w->style & ~styleBit);
    LayoutScrollBars(w);
    SyncClientSize(w);
}

// Any action not listed maps to SB_ENDSCROLL, which ConnectScrollBar treats as nothing to send.
WORD ScrollCode(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return SB_LINEUP;
        case QAbstractSlider::SliderSingleStepAdd:
            return SB_LINEDOWN;
        case QAbstractSlider::SliderPageStepSub:
            return SB_PAGEUP;
        case QAbstractSlider::SliderPageStepAdd:
            return SB_PAGEDOWN;
        case QAbstractSlider::SliderToMinimum:
            return SB_TOP;
        case QAbstractSlider::SliderToMaximum:
            return SB_BOTTOM;
        case QAbstractSlider::SliderMove:
            return SB_THUMBTRACK;
        default:
            return SB_ENDSCROLL;
    }
}

// Sent at once, as a scroll bar's own loop does; but while a loop of ours pulls messages (the
// engine formatting in the background, say) it waits in the queue like any other input.
void SendScroll(HWND window, int bar, WORD code, int pos) {
    const UINT message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    const WPARAM wParam = MAKEWPARAM(code, static_cast<WORD>(pos));
    if (IsPumping()) {
        PostMessage(window, message, wParam, 0);
    } else {
        SendMessage(window, message, wParam, 0);
    }
}

// After a finished action the thumb shows the program's position again.
void EndScroll(HWND window, int bar) {
    SendScroll(window, bar, SB_ENDSCROLL, 0);
    if (WindowObject* w = LiveWindow(window)) ShowState(w, bar);
}

}  // namespace

// Dragging records trackPos and sends SB_THUMBTRACK with it. Other actions send their code, then
// reset the thumb to the program's position, since the program decides where the bar goes, then
// close with SB_ENDSCROLL. The window is rechecked after sending because the handler may destroy
// it.
void ConnectScrollBar(HWND window, QScrollBar* widget, int bar) {
    QObject::connect(widget, &QAbstractSlider::actionTriggered, [window, widget, bar](int action) {
        WindowObject* w = LiveWindow(window);
        const WORD code = ScrollCode(action);
        if (!w || code == SB_ENDSCROLL) return;
        if (code == SB_THUMBTRACK) {
            w->bars[bar].trackPos = widget->sliderPosition();
            SendScroll(window, bar, SB_THUMBTRACK, w->bars[bar].trackPos);
            return;
        }
        SendScroll(window, bar, code, 0);
        if (!LiveWindow(window)) return;
        const QSignalBlocker blocker(widget);
        widget->setSliderPosition(w->bars[bar].pos);
        SendScroll(window, bar, SB_ENDSCROLL, 0);
    });
    // On release the final thumb position goes out as SB_THUMBPOSITION, then EndScroll shows the
    // program's state again.
    QObject::connect(widget, &QAbstractSlider::sliderReleased, [window, widget, bar] {
        WindowObject* w = LiveWindow(window);
        if (!w) return;
        w->bars[bar].trackPos = widget->sliderPosition();
        SendScroll(window, bar, SB_THUMBPOSITION, w->bars[bar].trackPos);
        if (LiveWindow(window)) EndScroll(window, bar);
    });
}

// The vertical bar runs down the right edge and is shortened by the horizontal bar's height when
// both show, leaving the corner free. A hidden bar is still handled when its widget already
// exists, so that it gets hidden.
void LayoutScrollBars(WindowObject* w) {
    if (w->foreign || !w->widget) return;
    const QSize size = WindowSize(w);
    const int cx = GetSystemMetrics(SM_CXVSCROLL);
    const int cy = GetSystemMetrics(SM_CYHSCROLL);
    const bool vertical = w->bars[SB_VERT].shown;
    const bool horizontal = w->bars[SB_HORZ].shown;
    auto* widget = static_cast<WindowWidget*>(w->widget.data());
    if (vertical || widget->HasScrollBar(SB_VERT)) {
        QScrollBar* bar = widget->ScrollBar(SB_VERT);
        bar->setGeometry(size.width() - cx, 0, cx, size.height() - (horizontal ? cy : 0));
        bar->setVisible(vertical);
        ShowState(w, SB_VERT);
    }
    if (horizontal || widget->HasScrollBar(SB_HORZ)) {
        QScrollBar* bar = widget->ScrollBar(SB_HORZ);
        bar->setGeometry(0, size.height() - cy, size.width() - (vertical ? cx : 0), cy);
        bar->setVisible(horizontal);
        ShowState(w, SB_HORZ);
    }
}

// Fields are stored, clamped, then visibility is decided. With SIF_DISABLENOSCROLL the bar stays
// shown but disabled when nothing scrolls; otherwise it shows only when scrollable. Visibility
// changes only when range or page was given. Example: range 0–99, page 10, pos 95 stores and
// answers 90.
int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL) {
    WindowObject* w = LiveWindow(window);
    if (!w || !info || !IsStandardBar(bar)) return 0;
    ScrollBarState& s = w->bars[bar];
    if (info->fMask & SIF_RANGE) {
        s.min = info->nMin;
        s.max = info->nMax;
    }
    if (info->fMask & SIF_PAGE) s.page = info->nPage;
    if (info->fMask & SIF_POS) s.pos = info->nPos;
    Clamp(s);
    if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
        if (info->fMask & SIF_DISABLENOSCROLL) {
            s.enabled = Scrollable(s);
            SetShown(w, bar, true);
        } else {
            s.enabled = true;
            SetShown(w, bar, Scrollable(s));
        }
    }
    ShowState(w, bar);
    return s.pos;
}

// nTrackPos is the last thumb position the user dragged or released to.
BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info) {
    WindowObject* w = LiveWindow(window);
    if (!w || !info || !IsStandardBar(bar)) return FALSE;
    const ScrollBarState& s = w->bars[bar];
    if (info->fMask & SIF_RANGE) {
        info->nMin = s.min;
        info->nMax = s.max;
    }
    if (info->fMask & SIF_PAGE) info->nPage = s.page;
    if (info->fMask & SIF_POS) info->nPos = s.pos;
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s.trackPos;
    return TRUE;
}

// A reversed range is refused before anything changes.
BOOL SetScrollRange(HWND window, int bar, int minPos, int maxPos, BOOL redraw) {
    if (!LiveWindow(window) || !IsStandardBar(bar) || minPos > maxPos) return FALSE;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, minPos, maxPos, 0, 0, 0};
    SetScrollInfo(window, bar, &info, redraw);
    return TRUE;
}

// Answers the position before the call, not the clamped new one.
int SetScrollPos(HWND window, int bar, int pos, BOOL redraw) {
    WindowObject* w = LiveWindow(window);
    if (!w || !IsStandardBar(bar)) return 0;
    const int previous = w->bars[bar].pos;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(window, bar, &info, redraw);
    return previous;
}

int GetScrollPos(HWND window, int bar) {
    WindowObject* w = LiveWindow(window);
    return w && IsStandardBar(bar) ? w->bars[bar].pos : 0;
}

// SB_BOTH changes the horizontal bar first, then the vertical one.
BOOL ShowScrollBar(HWND window, int bar, BOOL show) {
    WindowObject* w = LiveWindow(window);
    if (!w || (bar != SB_BOTH && !IsStandardBar(bar))) return FALSE;
    if (bar == SB_HORZ || bar == SB_BOTH) SetShown(w, SB_HORZ, show);
    if (bar == SB_VERT || bar == SB_BOTH) SetShown(w, SB_VERT, show);
    return TRUE;
}

}  // namespace win
