// Drops of dragged data on a control's window through the drop target it registers.
#include <gtest/gtest.h>

#include <string>

#include "engine/document.h"
#include "engine/tag_protection.h"
#include "engine/tags.h"
#include "engine/tests/prop_doc.h"
#include "engine/tests/test_document.h"
#include "platform/ole/drag_drop.h"
#include "platform/win/focus.h"
#include "platform/win/messages.h"
#include "render/clipboard.h"
#include "render/ctrl_drop_target.h"

namespace {

constexpr ole::POINTL kPoint{5, 5};

// A data object holding the given formats; one reference, released by the fixture.
struct Dragged {
    Dragged() = default;
    Dragged(const Dragged&) = delete;
    Dragged& operator=(const Dragged&) = delete;
    ~Dragged() { data->Release(); }
    Dragged& With(win::UINT format, std::string bytes) {
        data->SetBytes(static_cast<ole::CLIPFORMAT>(format), std::move(bytes));
        return *this;
    }
    ole::DataObject* data = new ole::DataObject;
};

// Enters, then drops where the cursor stands; answers the effect of the drop.
win::DWORD DragAndDrop(PropDoc& t, ole::IDataObject* data, win::DWORD keyState = 0) {
    ole::IDropTarget* target = t.control->DropTarget();
    EXPECT_NE(target, nullptr);
    const win::POINT at = t.ScreenPointOf(t.doc->cursor.par, t.doc->cursor.offset);
    const ole::POINTL kPoint{at.x, at.y};
    win::DWORD effect = ole::DROPEFFECT_COPY | ole::DROPEFFECT_MOVE;
    target->DragEnter(data, keyState, kPoint, &effect);
    effect = ole::DROPEFFECT_COPY | ole::DROPEFFECT_MOVE;
    target->DragOver(keyState, kPoint, &effect);
    effect = ole::DROPEFFECT_COPY | ole::DROPEFFECT_MOVE;
    target->Drop(data, keyState, kPoint, &effect);
    return effect;
}

TEST(DropTarget, TakesRtfAtTheCursorAsAMoveOrWithCtrlAsACopy) {
    for (const win::DWORD keyState : {win::DWORD{0}, static_cast<win::DWORD>(win::MK_CONTROL)}) {
        PropDoc t({"head tail"});
        t.Caret(0, 5);
        Dragged dragged;
        dragged.With(RtfClipboardFormat(), "{\\rtf1 \\b dropped \\b0}").With(win::CF_TEXT, "plain");
        const win::DWORD wanted = keyState != 0 ? ole::DROPEFFECT_COPY : ole::DROPEFFECT_MOVE;
        EXPECT_EQ(DragAndDrop(t, dragged.data, keyState), wanted);
        EXPECT_EQ(DocText(t.doc), "head dropped tail|");
        EXPECT_EQ(t.doc->dropPos.offset, 5);
        EXPECT_EQ(DragContextCount, 0);
        EXPECT_EQ(t.control->GetDataChanged(), -1);
    }
}

TEST(DropTarget, RefusesFilesDisabledDropsAndBrokenData) {
    struct Case {
        const char* name;
        win::UINT format;
        const char* bytes;
        bool disabled;
        win::DWORD effect;
    };
    const Case cases[] = {
        {"a dropped file", win::CF_HDROP, "/tmp/plan.rtf", false, ole::DROPEFFECT_NONE},
        {"drops disabled", win::CF_TEXT, "text", true, ole::DROPEFFECT_NONE},
        // Broken RTF is read as far as it goes; what was there stays.
        {"broken rtf", 0, "{\\rtf1 {\\b x", false, ole::DROPEFFECT_MOVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PropDoc t({"kept"});
        t.Caret(0, 4);
        t.doc->dropsDisabled = c.disabled ? 1 : 0;
        Dragged dragged;
        dragged.With(c.format != 0 ? c.format : RtfClipboardFormat(), c.bytes);
        EXPECT_EQ(DragAndDrop(t, dragged.data), c.effect);
        const std::string text = DocText(t.doc);
        EXPECT_EQ(text.rfind("kept", 0), 0u) << text;
        if (c.effect == ole::DROPEFFECT_NONE) {
            EXPECT_EQ(text, "kept|");
        }
        EXPECT_EQ(DragContextCount, 0);
    }
}

TEST(DropTarget, AProtectedDropPointRefusesUnlessTheHostAllows) {
    for (const std::int16_t allow : {std::int16_t{0}, std::int16_t{-1}}) {
        PropDoc t({"tagged"});
        t.Caret(0, 3);
        t.doc->writeProtect = kProtectUntaggedOnly;
        t.doc->curHTag = 7;  // the cursor stands in tagged text
        t.events.answer = [allow](std::span<EventArg> args) {
            *static_cast<std::int16_t*>(args[3].ref) = allow;
        };
        Dragged dragged;
        dragged.With(win::CF_TEXT, "X");
        const win::DWORD effect = DragAndDrop(t, dragged.data);
        ASSERT_FALSE(t.events.fired.empty());
        EXPECT_EQ(t.events.fired.back().dispid, DISPID_TAGPROTECTIONFAULT);
        if (allow == 0) {
            EXPECT_EQ(effect, ole::DROPEFFECT_NONE);
            EXPECT_EQ(DocText(t.doc), "tagged|");
        } else {
            EXPECT_EQ(effect, ole::DROPEFFECT_MOVE);
            EXPECT_EQ(DocText(t.doc), "tagXged|");
        }
    }
    // Read-only text takes nothing, and no event asks.
    PropDoc t({"fixed"});
    t.doc->writeProtect = kProtectReadOnly;
    Dragged dragged;
    dragged.With(win::CF_TEXT, "X");
    EXPECT_EQ(DragAndDrop(t, dragged.data), ole::DROPEFFECT_NONE);
    EXPECT_EQ(DocText(t.doc), "fixed|");
}

TEST(DropTarget, LeavingGivesTheFocusBack) {
    PropDoc other({""});
    PropDoc t({""});
    win::SetFocus(other.window);
    ole::IDropTarget* target = t.control->DropTarget();
    win::DWORD effect = ole::DROPEFFECT_MOVE;
    Dragged dragged;
    dragged.With(win::CF_TEXT, "x");
    target->DragEnter(dragged.data, 0, kPoint, &effect);
    EXPECT_EQ(DragContextCount, 1);
    EXPECT_EQ(win::GetFocus(), t.window);
    target->DragLeave();
    EXPECT_EQ(DragContextCount, 0);
    EXPECT_EQ(win::GetFocus(), other.window);
}

}  // namespace
