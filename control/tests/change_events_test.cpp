// What a host hears from a live control with its default settings: the change events of the caret's
// tag, of the tag under the mouse and of a merged format, the stock KeyDown event (which the host
// may cancel), and the size of the bitmap that the paint passes share.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <functional>
#include <vector>

#include "control/tests/live_control.h"
#include "platform/win/gdi.h"
#include "platform/win/paint.h"
#include "render/offscreen_bitmap.h"

namespace {

struct Fired {
    DISPID dispid;
    std::vector<std::int32_t> values;
    bool operator==(const Fired&) const = default;
};

// Every event with its numbers; a test may answer them.
class EventLog {
  public:
    std::vector<Fired> fired;
    std::function<void(DISPID, ole::EventArgs&)> answer;

    void OnEvent(DISPID dispid, ole::EventArgs& args) {
        Fired event{dispid, {}};
        for (ole::UINT i = 0; i < args.Count(); ++i) event.values.push_back(args.Long(i));
        fired.push_back(event);
        if (answer) answer(dispid, args);
    }
    bool Saw(const Fired& event) const {
        for (const Fired& f : fired)
            if (f == event) return true;
        return false;
    }
    int Count(DISPID dispid, std::int32_t kind) const {
        int n = 0;
        for (const Fired& f : fired) n += f.dispid == dispid && !f.values.empty() && f.values[0] == kind;
        return n;
    }
};

class ChangeEvents : public LiveControl {
  protected:
    void SetUp() override {
        LiveControl::SetUp();
        control.SetEventSink(&log);
    }
    void Select(std::int32_t start, std::int32_t length) {
        SetProp(PropCode::SelStart, start);
        SetProp(PropCode::SelLength, length);
    }
    // The mouse moved to a point of the control's window, as Qt reports it.
    void MoveMouse(int x, int y) {
        QWidget* widget = win::WidgetFromWindow(window);
        const QPointF local(x, y);
        QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
        Pump(30);
    }
    static win::SIZE BitmapSize(win::HBITMAP handle) {
        win::BITMAP bitmap{};
        win::GetObject(handle, sizeof bitmap, &bitmap);
        return {bitmap.bmWidth, bitmap.bmHeight};
    }

    EventLog log;
};

TEST_F(ChangeEvents, HoveringOverTaggedTextIsReportedWithTheDefaultSettings) {
    Type("tagged plain");
    Select(0, 6);
    SetProp(PropCode::HTag, 7);
    Key(win::VK_END);
    log.fired.clear();
    MoveMouse(10, 6);
    EXPECT_TRUE(PumpUntil([&] { return log.Saw({DISPID_RYXCHANGE, {2, 7, 0}}); }));
    MoveMouse(200, 150);
    EXPECT_TRUE(PumpUntil([&] { return log.Saw({DISPID_RYXCHANGE, {2, 0, 7}}); }));
}

TEST_F(ChangeEvents, TheCaretLeavingTaggedTextReportsTheTagItLeft) {
    Type("tagged plain");
    Select(0, 6);
    SetProp(PropCode::HTag, 5);
    Select(2, 0);
    EXPECT_TRUE(PumpUntil([&] { return log.Saw({DISPID_RYXCHANGE, {1, 5, 0}}); }));
    Key(win::VK_END);
    EXPECT_TRUE(PumpUntil([&] { return log.Saw({DISPID_RYXCHANGE, {1, 0, 5}}); }));
}

TEST_F(ChangeEvents, ASelectionWhoseMergedFormatChangesIsReported) {
    SetProp(PropCode::ChangeEventMask, 0x4);
    Type("ab cd ef");
    Select(0, 2);
    SetProp(PropCode::FontBold, 1);
    Select(6, 2);
    SetProp(PropCode::FontItalic, 1);
    Select(0, 5);  // bold mixed
    EXPECT_TRUE(PumpUntil([&] { return log.Count(DISPID_RYXCHANGE, 3) > 0; }));
    Pump(400);
    log.fired.clear();
    Select(3, 5);  // italic mixed: merged again, with other values
    EXPECT_TRUE(PumpUntil([&] { return log.Count(DISPID_RYXCHANGE, 3) > 0; }));
}

TEST_F(ChangeEvents, KeyDownReachesTheHostWhichMayCancelTheKey) {
    Type("abc");
    Key(win::VK_HOME);
    log.fired.clear();
    Key(win::VK_DELETE);
    EXPECT_TRUE(log.Saw({DISPID_KEYDOWN, {win::VK_DELETE, 0}}));
    EXPECT_EQ(Doc()->parCount, 1);
    EXPECT_EQ(GetProp(PropCode::TextLength), 2);
    // A key the host sets to 0 does nothing.
    log.answer = [](DISPID dispid, ole::EventArgs& args) {
        if (dispid == DISPID_KEYDOWN) args.SetLong(0, 0);
    };
    Key(win::VK_DELETE);
    Key(win::VK_END);
    Type("z");
    EXPECT_EQ(GetProp(PropCode::TextLength), 3);
    EXPECT_EQ(Doc()->parCount, 1);
}

TEST_F(ChangeEvents, TheSharedBitmapIsMadeForTheLargestWindowAsItIsNow) {
    // The bitmap the paint passes share, asked for as a pass asks for it, its band first empty then
    // wider than the bitmap.
    win::RECT rect{};
    win::GetWindowRect(window, &rect);
    const std::int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
    const auto roundUp = [](std::int32_t value, std::int32_t step) {
        return (value + step - 1) / step * step;
    };
    win::HDC dc = win::GetDC(window);
    FreeSharedOffscreenBitmap();
    win::SIZE size = BitmapSize(GetSharedOffscreenBitmap(dc, 0, 0));
    EXPECT_EQ(size.cx, roundUp(width + 100, 16));
    EXPECT_EQ(size.cy, roundUp(height + 100, 8));
    // Made anew from the window's height, not from its own old height.
    const std::int32_t band = size.cx + 40;
    size = BitmapSize(GetSharedOffscreenBitmap(dc, band, 10));
    EXPECT_EQ(size.cx, roundUp(band + 100, 16));
    EXPECT_EQ(size.cy, roundUp(height + 100, 8));
    win::ReleaseDC(window, dc);
}

}  // namespace
