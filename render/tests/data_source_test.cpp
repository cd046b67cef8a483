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
    CtrlDataSource* source = t.control->DataSource();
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
}

// Drags the selection within the control, dropping it where the cursor is put.
ole::POINTL PointOf(PropDoc& t, TextPos at) {
    const win::POINT point = t.ScreenPointOf(at.par, at.offset);
    return ole::POINTL{point.x, point.y};
}

void MoveWithin(PropDoc& t, TextPos dropAt) {
    win::SetFocus(t.window);
    ole::IDropTarget* target = t.control->DropTarget();
    ole::IDataObject* source = t.control->DataSource();
    win::DWORD effect = ole::DROPEFFECT_MOVE;
    const ole::POINTL point = PointOf(t, dropAt);
    target->DragEnter(source, 0, point, &effect);
    target->DragOver(0, point, &effect);  // the caret follows the mouse without selecting
    EXPECT_EQ(t.doc->cursor.offset, dropAt.offset);
    target->Drop(source, 0, point, &effect);
    ASSERT_EQ(effect, ole::DROPEFFECT_MOVE);
    t.control->DataSource()->FinishDragMove();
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
        MoveWithin(t, c.dropAt);
        const std::string text = DocText(t.doc);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(t.doc->cursor.offset, c.cursor);
        ASSERT_EQ(t.Set(PropCode::UnDoAction, 1), 0);
        EXPECT_EQ(DocText(t.doc), "abc DEF ghi|next|");
    }
}

TEST(DataSource, ADropIntoItsOwnSelectionIsRefused) {
    PropDoc t({"abc DEF ghi"});
    t.Select(0, 4, 0, 7);
    win::SetFocus(t.window);
    ole::IDropTarget* target = t.control->DropTarget();
    win::DWORD effect = ole::DROPEFFECT_MOVE;
    const ole::POINTL inside = PointOf(t, TextPos{0, 5, 0});
    target->DragEnter(t.control->DataSource(), 0, inside, &effect);
    target->Drop(t.control->DataSource(), 0, inside, &effect);
    EXPECT_EQ(effect, ole::DROPEFFECT_NONE);
    EXPECT_EQ(DocText(t.doc), "abc DEF ghi|");
}

TEST(DataSource, AMoveElsewhereDeletesTheSelection) {
    PropDoc source({"keep MOVE keep"});
    PropDoc target({"[]"});
    source.Select(0, 5, 0, 9);
    target.Caret(0, 1);
    win::SetFocus(target.window);
    win::DWORD effect = ole::DROPEFFECT_MOVE;
    ole::IDropTarget* drop = target.control->DropTarget();
    const ole::POINTL point = PointOf(target, TextPos{0, 1, 0});
    drop->DragEnter(source.control->DataSource(), 0, point, &effect);
    drop->Drop(source.control->DataSource(), 0, point, &effect);
    source.control->DataSource()->FinishDragMove();
    EXPECT_EQ(DocText(target.doc), "[MOVE]|");
    EXPECT_EQ(DocText(source.doc), "keep  keep|");
}

// Without a desktop to drop on, the drag ends given up: the source stays and stays selected.
TEST(DataSource, AGivenUpDragChangesNothing) {
    PropDoc t({"abc DEF"});
    t.Select(0, 4, 0, 7);
    const win::DWORD effect =
        t.control->DataSource()->StartDrag(ole::DROPEFFECT_COPY | ole::DROPEFFECT_MOVE, RtfClipboardFormat());
    EXPECT_EQ(effect, ole::DROPEFFECT_NONE);
    EXPECT_EQ(DocText(t.doc), "abc DEF|");
    EXPECT_EQ(t.doc->selStart.offset, 4);
    EXPECT_EQ(t.doc->selEnd.offset, 7);
}

TEST(DataSource, AMouseMoveOverAnArmedSelectionDragsItOut) {
    PropDoc t({"abc DEF"});
    t.Select(0, 4, 0, 7);
    t.control->SetAmbientUserMode(true);
    win::SetFocus(t.window);
    win::POINT inside = t.ScreenPointOf(0, 5);
    win::ScreenToClient(t.window, &inside);
    win::SendMessage(t.window, win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::MAKELPARAM(inside.x, inside.y));
    EXPECT_EQ(t.doc->dragArmed, 1);
    EXPECT_EQ(t.control->Block().leftButtonHeld, 1);
    win::SendMessage(t.window, win::WM_MOUSEMOVE, win::MK_LBUTTON, win::MAKELPARAM(inside.x + 5, inside.y));
    // The drag was given up (nothing to drop on): the source stays, and the drag state is cleared.
    EXPECT_EQ(t.doc->dragArmed, 0);
    EXPECT_EQ(t.control->Block().leftButtonHeld, 0);
    EXPECT_EQ(DocText(t.doc), "abc DEF|");
    EXPECT_EQ(t.doc->selEnd.offset, 7);
}

}  // namespace
