/*
 * Checks window lifetime and the attributes stored on a window. It covers the creation and
 * destruction message order, creation failures, class registration and extra bytes, text,
 * visibility and enabling. It also covers geometry and coordinate mapping, hosting of windows
 * under plain Qt widgets, and closing through the procedure. WindowRecorder records the messages
 * that its windows' procedure receives. Tests clear the recorder before the step they measure.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <algorithm>

#include "platform/win/tests/window_recorder.h"
#include "platform/win/user.h"
#include "platform/win/window_widget.h"

namespace win {
namespace {

using testing::WindowRecorder;

TEST(Window, CreationSendsCreateSizeAndMoveAndDestructionReachesChildren) {
    WindowRecorder rec;
    HWND top = rec.Create(WS_OVERLAPPED, 10, 20, 300, 200);
    ASSERT_TRUE(IsWindow(top));
    const std::vector<UINT> created = rec.Messages(top);
    // Creation sends exactly these four messages to the procedure, in this order.
    const std::vector<UINT> expected{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE};
    EXPECT_EQ(created, expected);
    // The low word holds the width and the high word the height.
    EXPECT_EQ(rec.Of(WM_SIZE).back().lParam, MAKELPARAM(300, 200));

    HWND child = rec.Create(WS_CHILD | WS_VISIBLE, 5, 5, 50, 40, top);
    HWND grandchild = rec.Create(WS_CHILD | WS_VISIBLE, 1, 1, 10, 10, child);
    ASSERT_TRUE(child && grandchild);
    EXPECT_EQ(GetParent(grandchild), child);
    EXPECT_TRUE(IsChild(top, grandchild));

    rec.received.clear();
    EXPECT_TRUE(DestroyWindow(top));
    std::vector<std::pair<HWND, UINT>> order;
    for (const auto& r : rec.received) {
        if (r.message == WM_DESTROY || r.message == WM_NCDESTROY) order.emplace_back(r.window, r.message);
    }
    // WM_DESTROY goes from the parent down, and WM_NCDESTROY comes back up from the deepest child.
    const std::vector<std::pair<HWND, UINT>> expectedOrder{
        {top, WM_DESTROY},          {child, WM_DESTROY},   {grandchild, WM_DESTROY},
        {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY}};
    EXPECT_EQ(order, expectedOrder);
    // Stale handles fail cleanly everywhere.
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(grandchild));
    // Each call on a destroyed handle returns its failure value: FALSE, 0 or FALSE.
    EXPECT_FALSE(DestroyWindow(child));
    EXPECT_EQ(SendMessage(child, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(top, WM_USER, 0, 0));
    RECT rect;
    EXPECT_FALSE(GetClientRect(top, &rect));
}

TEST(Window, CreateFailsForUnknownClassMissingParentOrRefusingCreate) {
    WindowRecorder rec;
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    // A child window with no parent cannot be created.
    EXPECT_EQ(rec.Create(WS_CHILD, 0, 0, 10, 10), nullptr);
    // WM_CREATE returning -1 refuses the window, so CreateWindowEx returns nullptr after the
    // window has been torn down.
    rec.handlers[WM_CREATE] = [](HWND, WPARAM, LPARAM) -> LRESULT { return -1; };
    const size_t before = rec.received.size();
    EXPECT_EQ(rec.Create(0, 0, 0, 10, 10), nullptr);
    // The refused window was destroyed, so it got its WM_DESTROY.
    EXPECT_FALSE(rec.Of(WM_DESTROY).empty());
    EXPECT_GT(rec.received.size(), before);
}

TEST(Window, LongPointersStylesAndExtraBytes) {
    WNDCLASS cls{};
    cls.lpfnWndProc = DefWindowProc;
    // Two LONG_PTR slots of extra bytes, at indexes 0 and sizeof(LONG_PTR).
    cls.cbWndExtra = 2 * sizeof(LONG_PTR);
    cls.lpszClassName = "WithExtra";
    ASSERT_NE(RegisterClass(&cls), 0);
    EXPECT_EQ(RegisterClass(&cls), 0);  // once per name, without regard to case
    // The lower-case name still finds the class registered as "WithExtra".
    HWND window = CreateWindowEx(WS_EX_TRANSPARENT, "withextra", "", WS_VSCROLL, 0, 0, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    // SetWindowLongPtr returns the previous value, which is 0 for a new window.
    EXPECT_EQ(SetWindowLongPtr(window, GWLP_USERDATA, 1234), 0);
    EXPECT_EQ(GetWindowLongPtr(window, GWLP_USERDATA), 1234);
    EXPECT_EQ(SetWindowLongPtr(window, sizeof(LONG_PTR), -7), 0);
    EXPECT_EQ(GetWindowLongPtr(window, sizeof(LONG_PTR)), -7);
    // Past the extra bytes nothing is read or written.
    EXPECT_EQ(SetWindowLongPtr(window, 2 * sizeof(LONG_PTR), 99), 0);
    EXPECT_EQ(GetWindowLongPtr(window, 2 * sizeof(LONG_PTR)), 0);
    EXPECT_EQ(GetWindowLongPtr(window, GWL_EXSTYLE), static_cast<LONG_PTR>(WS_EX_TRANSPARENT));
    EXPECT_TRUE(GetWindowLongPtr(window, GWL_STYLE) & WS_VSCROLL);
    EXPECT_FALSE(GetWindowLongPtr(window, GWL_STYLE) & WS_VISIBLE);
    ShowWindow(window, SW_SHOW);
    EXPECT_TRUE(GetWindowLongPtr(window, GWL_STYLE) & WS_VISIBLE);
    // The procedure stored on the window is the class's, DefWindowProc.
    EXPECT_EQ(GetWindowLongPtr(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&DefWindowProc));
    DestroyWindow(window);
    UnregisterClass("WithExtra", nullptr);
}

TEST(Window, TextVisibilityAndEnabling) {
    WindowRecorder rec;
    HWND top = rec.Create(0, 0, 0, 100, 100);
    HWND child = rec.Create(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top);
    // WS_VISIBLE on the child is not enough while its parent is hidden.
    EXPECT_FALSE(IsWindowVisible(child));  // its parent is hidden
    // ShowWindow returns the previous visibility: FALSE here, TRUE on the hide below.
    EXPECT_FALSE(ShowWindow(top, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_TRUE(ShowWindow(top, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(top));

    EXPECT_TRUE(SendMessage(top, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Plan \xE9t\xE9")));
    char buffer[6];
    // The 6-byte buffer takes 5 characters plus the terminator. The full text is 8 bytes, as
    // WM_GETTEXTLENGTH reports.
    EXPECT_EQ(GetWindowText(top, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "Plan ");
    EXPECT_EQ(SendMessage(top, WM_GETTEXTLENGTH, 0, 0), 8);
    EXPECT_EQ(WidgetFromWindow(top)->windowTitle(), QString::fromUtf8("Plan été"));

    // EnableWindow returns whether the window was disabled before: first FALSE, then TRUE. Each
    // call sends one WM_ENABLE.
    EXPECT_FALSE(EnableWindow(child, FALSE));
    EXPECT_TRUE(EnableWindow(child, TRUE));
    EXPECT_EQ(rec.Of(WM_ENABLE).size(), 2u);
    DestroyWindow(top);
}

TEST(Window, GeometryAndCoordinateMapping) {
    WindowRecorder rec;
    HWND top = rec.Create(WS_VSCROLL, 100, 50, 400, 300);
    HWND child = rec.Create(WS_CHILD | WS_VISIBLE, 30, 40, 100, 80, top);
    RECT client;
    GetClientRect(top, &client);
    // WS_VSCROLL takes the bar's width from the client, and the height stays 300.
    EXPECT_EQ(client.right, 400 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(client.bottom, 300);

    POINT p{5, 6};
    // The top window has no frame, so offsets add directly: 100 + 30 + 5 = 135 and 50 + 40 + 6 =
    // 96.
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 100 + 30 + 5);
    EXPECT_EQ(p.y, 50 + 40 + 6);
    // Subtracting the top window's origin gives (35, 46).
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, 35);
    EXPECT_EQ(p.y, 46);
    POINT pts[2] = {{0, 0}, {1, 1}};
    // The point (1, 1) in the child maps to (31, 41) in the top window.
    MapWindowPoints(child, top, pts, 2);
    EXPECT_EQ(pts[1].x, 31);
    EXPECT_EQ(pts[1].y, 41);

    rec.received.clear();
    EXPECT_TRUE(MoveWindow(child, 10, 12, 60, 70, TRUE));
    ASSERT_EQ(rec.Of(WM_SIZE).size(), 1u);
    EXPECT_EQ(rec.Of(WM_SIZE)[0].lParam, MAKELPARAM(60, 70));
    ASSERT_EQ(rec.Of(WM_MOVE).size(), 1u);
    EXPECT_EQ(rec.Of(WM_MOVE)[0].lParam, MAKELPARAM(10, 12));
    RECT outer;
    GetWindowRect(child, &outer);
    // The child now sits at 10 + 100 = 110 on screen, and its bottom is 50 + 12 + 70 = 132.
    EXPECT_EQ(outer.left, 110);
    EXPECT_EQ(outer.bottom, 50 + 12 + 70);

    ShowWindow(top, SW_SHOWNA);
    // Point (115, 65) lies inside the child (110..170, 62..132). Point (105, 55) lies in the top
    // window, left of and above the child.
    EXPECT_EQ(WindowFromPoint(POINT{115, 65}), child);
    EXPECT_EQ(WindowFromPoint(POINT{105, 55}), top);
    DestroyWindow(top);
}

TEST(Window, HostWidgetParentsWindowsAndTakesThemAlong) {
    WindowRecorder rec;
    auto* form = new QWidget;
    form->resize(200, 150);
    // Asking again for the same widget gives the same handle, and its client area matches the
    // widget's size.
    HWND host = WindowFromWidget(form);
    ASSERT_TRUE(IsWindow(host));
    EXPECT_EQ(WindowFromWidget(form), host);
    RECT client;
    GetClientRect(host, &client);
    EXPECT_EQ(client.right, 200);

    HWND child = rec.Create(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, host);
    ASSERT_TRUE(child);
    // The child window's widget is parented to the form.
    EXPECT_EQ(WidgetFromWindow(child)->parentWidget(), form);
    EXPECT_EQ(WindowFromWidget(WidgetFromWindow(child)), child);

    delete form;  // the host's form goes: our window with it, properly destroyed
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(host));
    // Only the child belongs to the recorder's class, so only its WM_NCDESTROY is recorded.
    EXPECT_EQ(rec.Of(WM_NCDESTROY).size(), 1u);
}

TEST(Window, CloseRequestGoesThroughTheProcedure) {
    WindowRecorder rec;
    HWND top = rec.Create(WS_VISIBLE, 0, 0, 50, 50);
    bool refuse = true;
    rec.handlers[WM_CLOSE] = [&refuse](HWND window, WPARAM, LPARAM) -> LRESULT {
        if (!refuse) DestroyWindow(window);
        return 0;
    };
    // close() reaches the procedure as WM_CLOSE. Returning 0 without DestroyWindow keeps the
    // window alive.
    WidgetFromWindow(top)->close();
    EXPECT_TRUE(IsWindow(top));
    refuse = false;
    WidgetFromWindow(top)->close();
    EXPECT_FALSE(IsWindow(top));
}

}  // namespace
}  // namespace win
