// What a host or a module may send a control: the engine's modal loop with a quit request waiting,
// the object-release message, the module callback that names a control, and a Tab that the control
// leaves to its form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "control/tests/host/sited_control.h"
#include "engine/document.h"
#include "engine/edit_text.h"
#include "engine/engine_entry.h"
#include "engine/ext_object.h"
#include "engine/private_messages.h"
#include "engine/prop_code.h"
#include "platform/win/focus.h"
#include "platform/win/message_loop.h"
#include "platform/win/user.h"
#include "platform/win/window_widget.h"

namespace {

// An object as a module makes it, counting the releases of its resources.
struct CountingObject : ExtObject {
    // Counts the calls that reach the Release entry of the ops table. The release tests read it to
    // see whether MSG_OBJECT_RELEASE touched this object.
    int releases = 0;

    // The table passes the object as its base type. The cast back is valid because only
    // CountingObject's constructor installs this table.
    static void CountRelease(ExtObject* self) { ++static_cast<CountingObject*>(self)->releases; }
    // Builds the table once, as a function-local static, so every CountingObject shares one table.
    // It starts from the default entries and replaces only Destroy and Release.
    static const ExtObjectOps* Ops() {
        static const ExtObjectOps ops = [] {
            ExtObjectOps table = kExtObjectDefaultOps;
            table.Destroy = ExtObjectDestroyAs<CountingObject>;
            table.Release = CountRelease;
            return table;
        }();
        return &ops;
    }
    // Points the base's ops at the shared counting table, so a release goes to CountRelease
    // instead of the default entry.
    CountingObject() { ops = Ops(); }
};

class HostMessages : public testing::Test {
  protected:
    SitedControl control{{.width = 200, .height = 100}};
    // Members initialise in declaration order. This line must stay below the control, or Window()
    // would be called on an unbuilt control.
    win::HWND window = control.Window();
};

TEST_F(HostMessages, TheModalLoopHandsAQuitRequestOnToTheLoopOutside) {
    // Leaves a WM_QUIT with exit code 3 in the queue before the modal loop starts.
    win::PostQuitMessage(3);
    // The modal loop meets the waiting quit and ends. The PeekMessage below finds WM_QUIT again
    // only if the loop put it back, with code 3, for the loop outside.
    win::SendMessage(window, MSG_MODAL_LOOP, 0, 0);
    win::MSG msg{};
    ASSERT_TRUE(win::PeekMessage(&msg, nullptr, win::WM_QUIT, win::WM_QUIT, win::PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(HostMessages, ObjectReleaseTouchesOnlyObjectsOfTheDocument) {
    // Made on the heap and never deleted here, because once inserted the object belongs to the
    // document.
    auto* inserted = new CountingObject;  // the document's once inserted
    win::SendMessage(window, MSG_INSERT_OBJECT, 0,
                     reinterpret_cast<win::LPARAM>(static_cast<ExtObject*>(inserted)));
    ASSERT_EQ(control->Block().document->parCount, 1);
    // Never inserted, so it lives on the stack. A release for it must leave its count at 0.
    CountingObject stranger;
    win::SendMessage(window, MSG_OBJECT_RELEASE, 0,
                     reinterpret_cast<win::LPARAM>(static_cast<ExtObject*>(&stranger)));
    // The address of a plain int, not an object. The control must turn it away by looking it up in
    // its document, not by calling through it.
    int notAnObject = 0;
    win::SendMessage(window, MSG_OBJECT_RELEASE, 0, reinterpret_cast<win::LPARAM>(&notAnObject));
    EXPECT_EQ(stranger.releases, 0);
    EXPECT_EQ(inserted->releases, 0);
    // Only now, for the object the document holds, does the release arrive, and it arrives exactly
    // once.
    win::SendMessage(window, MSG_OBJECT_RELEASE, 0,
                     reinterpret_cast<win::LPARAM>(static_cast<ExtObject*>(inserted)));
    EXPECT_EQ(inserted->releases, 1);
}

TEST_F(HostMessages, ExternOleActionServesOnlyALiveControl) {
    int fired = 0;
    // A bool adds 0 or 1, so fired counts only events with DISPID_EXTERNOLEACTION.
    control.SetEventSink([&](DISPID dispid, ole::EventArgs&) { fired += dispid == DISPID_EXTERNOLEACTION; });
    std::int32_t ctl = 0, number = 0;
    int notAControl[64] = {};
    // All three calls answer 0, so the return value does not show whether the control was served.
    // The fired count does.
    EXPECT_EQ(RYX_EXTERNOLEACTION(notAControl, 1, "server", &ctl, &number, 0, nullptr, "", nullptr), 0);
    EXPECT_EQ(fired, 0);
    // Maps the window back to its control. The same pointer stops naming a live control once
    // reset() runs below.
    void* live = RYX_GETHWNDCONTROL(window);
    ASSERT_EQ(live, control.get());
    EXPECT_EQ(RYX_EXTERNOLEACTION(live, 1, "server", &ctl, &number, 0, nullptr, "", nullptr), 0);
    EXPECT_EQ(fired, 1);
    control.reset();
    EXPECT_EQ(RYX_EXTERNOLEACTION(live, 1, "server", &ctl, &number, 0, nullptr, "", nullptr), 0);
    EXPECT_EQ(fired, 1);
}

TEST(HostObjects, AnObjectInsertedIntoAControlWithoutAWindowBelongsToItsDocument) {
    CRyx32Ctrl windowless;
    auto* object = new CountingObject;
    // A null window: the control has no window, yet the insert still gives it a document with one
    // paragraph holding the object.
    MCTRCtlProc(&windowless, nullptr, MSG_INSERT_OBJECT, 0,
                reinterpret_cast<win::LPARAM>(static_cast<ExtObject*>(object)));
    RYXTEXT* document = windowless.Block().document;
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->parCount, 1);
    EXPECT_TRUE(ObjectInDocument(document, object));
}

TEST(HostKeys, ATabTheControlLeavesMovesTheFocusOnTheForm) {
    QWidget form;
    form.resize(400, 300);
    // A child of the form, so the form deletes it; it is the place a Tab should move the focus to.
    auto* other = new QLineEdit(&form);  // the form's other field
    other->move(0, 150);
    SitedControl control({.width = 200, .height = 100, .parent = &form});
    form.show();
    const win::HWND window = control.Window();
    const auto press = [&] {
        win::SetFocus(window);
        QApplication::processEvents();
        // The press goes to the control's widget. The release goes to whatever has the focus
        // afterwards, because the Tab may already have moved it.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
        QApplication::sendEvent(win::WidgetFromWindow(window), &tab);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, "\t");
        QApplication::sendEvent(QApplication::focusWidget(), &up);
        // Several passes let the queued focus change and its follow-up events land before the
        // checks.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    };
    const auto length = [&] {
        std::int32_t value = 0;
        // MSG_GET_PROP writes the length into the int32 that lParam points at.
        MCTRCtlProc(control.get(), window, MSG_GET_PROP, static_cast<win::WPARAM>(PropCode::TextLength),
                    reinterpret_cast<win::LPARAM>(&value));
        return value;
    };
    // With TabEnabled on (the default) the control types it.
    press();
    EXPECT_EQ(length(), 1);
    EXPECT_EQ(win::GetFocus(), window);
    ole::ControlSite& site = control.Site();
    // VT_BOOL 0 means false. From here on the control passes Tab on to its form instead of typing
    // it.
    ASSERT_EQ(site.PutLong(site.IdOfName("TabEnabled"), ole::VT_BOOL, 0), ole::S_OK);
    press();
    // The length stays at 1 from the first press, so the second Tab typed nothing and the focus
    // moved to the other field.
    EXPECT_EQ(length(), 1);
    EXPECT_EQ(form.focusWidget(), other);
}

}  // namespace
