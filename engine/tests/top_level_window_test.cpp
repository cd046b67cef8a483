/*
 * Checks that TopLevelWindow climbs from a window through its parents. Three nested windows are
 * made from one class, each yields the outermost window, and a null handle yields null.
 */
#include <gtest/gtest.h>

#include "engine/top_level_window.h"
#include "platform/win/user.h"

namespace {

win::HWND MakeWindow(win::HWND parent) {
    // The class is registered only on the first call, through a static set by the lambda; later
    // calls reuse it.
    static const bool registered = [] {
        win::WNDCLASS wndClass{};
        wndClass.lpfnWndProc = &win::DefWindowProc;
        wndClass.lpszClassName = "TopLevelTest";
        return win::RegisterClass(&wndClass) != 0;
    }();
    EXPECT_TRUE(registered);
    return win::CreateWindowEx(0, "TopLevelTest", "", parent != nullptr ? win::WS_CHILD : 0, 0, 0, 50, 50,
                               parent, nullptr, nullptr, nullptr);
}

TEST(TopLevelWindow, ClimbsToTheOutermostParent) {
    win::HWND top = MakeWindow(nullptr);
    win::HWND middle = MakeWindow(top);
    win::HWND inner = MakeWindow(middle);
    EXPECT_EQ(TopLevelWindow(inner), top);
    EXPECT_EQ(TopLevelWindow(middle), top);
    EXPECT_EQ(TopLevelWindow(top), top);
    EXPECT_EQ(TopLevelWindow(nullptr), nullptr);
    win::DestroyWindow(top);
}

}  // namespace
