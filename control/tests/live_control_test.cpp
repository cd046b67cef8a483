// The control in run mode as a user drives it: the idle tick's scroll bars, caret and change events.
#include "control/tests/live_control.h"

#include "platform/win/scrollbar.h"

namespace {

// How many pixels of the caret's column, over its height, are dark on the user's screen.
int DarkCaretPixels(const QImage& screen, const RYXTEXT* doc) {
    win::POINT at{};
    win::GetCaretPos(&at);
    int dark = 0;
    for (int y = at.y; y < at.y + doc->caret.height && y < screen.height(); ++y)
        if (at.x >= 0 && at.x < screen.width() && qGray(screen.pixel(at.x, y)) < 100) ++dark;
    return dark;
}

std::string LongText(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += "Line " + std::to_string(i) + " of a long plan\r\n";
    return text;
}

TEST_F(LiveControl, CaretStaysVisibleAfterTypingAndAfterARepaint) {
    Type("ab");
    Pump(250);
    ASSERT_GT(Doc()->caret.height, 4);
    EXPECT_GE(DarkCaretPixels(Screen(), Doc()), Doc()->caret.height - 1);
    win::InvalidateRect(window, nullptr, win::TRUE);
    win::UpdateWindow(window);
    Pump(250);
    EXPECT_GE(DarkCaretPixels(Screen(), Doc()), Doc()->caret.height - 1);
}

TEST_F(LiveControl, LongDocumentShowsAVerticalBarThatFollowsPaging) {
    const std::string text = LongText(200);
    SetProp(PropCode::Text, reinterpret_cast<win::LPARAM>(text.c_str()));
    Pump(400);
    win::SCROLLINFO info{sizeof(info), win::SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(win::GetScrollInfo(window, win::SB_VERT, &info));
    EXPECT_EQ(control->Block().vScrollShown, 1);
    const std::int32_t client = control->Block().clientHeight;
    // The bar reaches until the document's end stands in the middle of the window.
    EXPECT_EQ(info.nMax - static_cast<int>(info.nPage), Doc()->docHeight - client / 2);
    EXPECT_EQ(static_cast<int>(info.nPage), client);
    EXPECT_EQ(info.nPos, 0);
    Key(win::VK_NEXT);
    Key(win::VK_NEXT);
    Pump(250);
    EXPECT_GT(win::GetScrollPos(window, win::SB_VERT), 0);
    EXPECT_EQ(win::GetScrollPos(window, win::SB_VERT), control->Block().ScrollVert);
}

TEST_F(LiveControl, TypingReachesTheHostAsRYXChangeFromTheTick) {
    SetProp(PropCode::ChangeEventMask, 0x20000);
    Pump(500);
    sink.changes.clear();
    Type("x");
    Pump(600);
    ASSERT_TRUE(sink.Saw(18));
    EXPECT_EQ(sink.changes.back().newValue, -1);
}

TEST_F(LiveControl, TickSurvivesAControlDestroyedByItsEvent) {
    CRyx32Ctrl* second = new CRyx32Ctrl();
    second->SetAmbientUserMode(true);
    win::HWND secondWindow = second->CreateControlWindow(nullptr, {0, 0, 100, 100});
    second->InitNew();
    win::ShowWindow(secondWindow, win::SW_SHOW);
    struct Destroyer : RyxEventSink {
        win::HWND target = nullptr;
        void OnEvent(CRyx32Ctrl&, DISPID, std::span<EventArg>) override {
            if (target != nullptr) win::DestroyWindow(std::exchange(target, nullptr));
        }
    } destroyer;
    destroyer.target = secondWindow;
    second->SetEventSink(&destroyer);
    MCTRCtlProc(second, secondWindow, MSG_SET_PROP, static_cast<win::WPARAM>(PropCode::ChangeEventMask),
                0x10);
    Pump(600);
    EXPECT_EQ(destroyer.target, nullptr);
    EXPECT_FALSE(win::IsWindow(secondWindow));
    second->Release();
    // This one lives on and still gets its ticks.
    SetProp(PropCode::ChangeEventMask, 0x20000);
    Type("y");
    Pump(600);
    EXPECT_TRUE(sink.Saw(18));
}

}  // namespace
