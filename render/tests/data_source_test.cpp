// The selection offered to a drag, and the removal of the source after a move.
#include <gtest/gtest.h>

#include <string>

#include "engine/document.h"
#include "engine/tests/prop_doc.h"
#include "engine/tests/test_document.h"
#include "platform/ole/drag_drop.h"
#include "platform/win/focus.h"
#include "platform/win/global_bytes.h"
#include "platform/win/global_memory.h"
#include "platform/win/messages.h"
#include "platform/win/user.h"
#include "platform/win/window.h"
#include "render/clipboard.h"
#include "render/ctrl_data_source.h"
#include "render/ctrl_drop_target.h"

namespace {

TEST(DataSource, RendersTheSelectionOnDemand) {
    PropDoc t({"one two"});
    t.Select(0, 4, 0, 7);
    // The source a drag of this control offers.
    auto* source = new CtrlDataSource(t.control.get());
    std::string bytes;
    ASSERT_TRUE(ole::DataObjectBytes(source, static_cast<ole::CLIPFORMAT>(win::CF_TEXT), &bytes));
    EXPECT_STREQ(bytes.c_str(), "two");
    ASSERT_TRUE(ole::DataObjectBytes(source, static_cast<ole::CLIPFORMAT>(RtfClipboardFormat()), &bytes));
    EXPECT_EQ(bytes.rfind("{\\rtf1", 0), 0u) << bytes;
    EXPECT_FALSE(ole::DataObjectBytes(source, 7, &bytes));

    // A block of the requester's own takes the rendering only when it is large enough.
    ole::FORMATETC text{static_cast<ole::CLIPFORMAT>(win::CF_TEXT), nullptr, ole::DVASPECT_CONTENT_ALL, -1,
                        ole::TYMED_HGLOBAL};
    win::HGLOBAL small = win::GlobalAlloc(0, 2);
    EXPECT_FALSE(source->OnRenderGlobalData(&text, &small));
    win::HGLOBAL large = win::GlobalAlloc(0, 64);
    EXPECT_TRUE(source->OnRenderGlobalData(&text, &large));
    EXPECT_STREQ(win::GlobalBlockBytes(large).c_str(), "two");
    win::GlobalFree(small);
    win::GlobalFree(large);
    source->Release();
}

// Runs the queue as the host's loop does.
void Pump() {
    win::MSG msg{};
    while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
        win::TranslateMessage(&msg);
        win::DispatchMessage(&msg);
    }
}

// The mouse of a drag in the control's window (which holds it while the button is down): a press
// at `from`, the first move that starts the drag, a move to `to` in `into` and the release there,
// or Escape before the release.
void DragWithMouse(PropDoc& t, TextPos from, PropDoc& into, TextPos to, bool escape = false) {
    Pump();  // the windows' sizes and places reach them first
    t.control.Site().SetUserMode(true);
    win::SetFocus(t.window);
    const win::POINT press = t.ScreenPointOf(from.par, from.offset);
    const win::POINT release = into.ScreenPointOf(to.par, to.offset);
    auto post = [&t](win::UINT message, win::POINT at, win::WPARAM keys) {
        win::ScreenToClient(t.window, &at);
        win::PostMessage(t.window, message, keys, win::MAKELPARAM(at.x, at.y));
    };
    post(win::WM_LBUTTONDOWN, press, win::MK_LBUTTON);
    post(win::WM_MOUSEMOVE, win::POINT{press.x + 5, press.y}, win::MK_LBUTTON);
    post(win::WM_MOUSEMOVE, release, win::MK_LBUTTON);
    if (escape) win::PostMessage(t.window, win::WM_KEYDOWN, win::VK_ESCAPE, 1);
    post(win::WM_LBUTTONUP, release, 0);
    Pump();
}

TEST(DataSource, AMoveWithinTheControlRemovesTheSourceAndUndoesAsOne) {
    struct Case {
        const char* name;
        TextPos dropAt;
        const char* text;
        std::int32_t cursor;  // behind the dropped copy
    };
    const Case cases[] = {
        {"before its start", {0, 0, 0}, "DEFabc  ghi|next|", 3},
        {"after its end", {0, 11, 0}, "abc  ghiDEF|next|", 11},
        {"into the next paragraph", {1, 2, 0}, "abc  ghi|neDEFxt|", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PropDoc t({"abc DEF ghi", "next"});
        t.Select(0, 4, 0, 7);
        DragWithMouse(t, TextPos{0, 5, 0}, t, c.dropAt);
        EXPECT_EQ(DocText(t.doc), c.text);
        EXPECT_EQ(t.doc->cursor.offset, c.cursor);
        ASSERT_EQ(t.Set(PropCode::UnDoAction, 1), 0);
        EXPECT_EQ(DocText(t.doc), "abc DEF ghi|next|");
    }
}

TEST(DataSource, ADropIntoItsOwnSelectionOrAGivenUpDragChangesNothing) {
    struct Case {
        const char* name;
        std::int32_t dropAt;
        bool escape;
    };
    for (const Case& c : {Case{"into its own selection", 6, false}, Case{"escape", 1, true}}) {
        SCOPED_TRACE(c.name);
        PropDoc t({"abc DEF ghi"});
        t.Select(0, 4, 0, 7);
        DragWithMouse(t, TextPos{0, 5, 0}, t, TextPos{0, c.dropAt, 0}, c.escape);
        EXPECT_EQ(DocText(t.doc), "abc DEF ghi|");
        EXPECT_EQ(t.doc->selStart.offset, 4);
        EXPECT_EQ(t.doc->selEnd.offset, 7);
        EXPECT_EQ(t.doc->dragArmed, 0);
        EXPECT_EQ(t.control->Block().leftButtonHeld, 0);
    }
}

TEST(DataSource, AMoveElsewhereDeletesTheSelection) {
    PropDoc source({"keep MOVE keep"});
    PropDoc target({"[]"});
    target.control.SetBounds(0, 320, 400, 300);
    target.control.Site().SetUserMode(true);
    source.Select(0, 5, 0, 9);
    DragWithMouse(source, TextPos{0, 6, 0}, target, TextPos{0, 1, 0});
    EXPECT_EQ(DocText(target.doc), "[MOVE]|");
    EXPECT_EQ(DocText(source.doc), "keep  keep|");
}

}  // namespace
