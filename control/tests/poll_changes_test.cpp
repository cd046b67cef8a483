// The change poller on the idle tick: which kinds it reports, when, and that it stops touching a
// control destroyed by its event.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "control/ryx32_ctrl.h"
#include "control/tests/host/sited_control.h"
#include "engine/call_context.h"
#include "engine/control_link.h"
#include "engine/engine_entry.h"
#include "engine/private_messages.h"
#include "engine/prop_code.h"
#include "platform/win/window.h"

namespace {

// One reported change as the event carries it: kind, then new and old value; the defaulted
// equality lets a test compare whole vectors of them.
struct Change {
    std::int32_t kind, newValue, oldValue;
    bool operator==(const Change&) const = default;
};

class ChangeLog {
  public:
    std::vector<Change> changes;
    SitedControl* destroyOnEvent = nullptr;

    // Records only events with dispid 1, taking their first three long arguments in that order;
    // when destroyOnEvent is set, the control is reset inside the first such event.
    void OnEvent(DISPID dispid, ole::EventArgs& args) {
        if (dispid != 1) return;
        changes.push_back({args.Long(0), args.Long(1), args.Long(2)});
        if (destroyOnEvent != nullptr) destroyOnEvent->reset();
    }
};

class PollChangesTest : public testing::Test {
  protected:
    void SetUp() override {
        control.SetEventSink(&log);
        Poll(4);  // what the creation left to report
        log.changes.clear();
    }
    void Poll(int times) {
        // Testing the control ends the loop once an event has reset it, so no context is made for
        // a destroyed control.
        for (int i = 0; i < times && control; ++i) {
            CallContext context;
            ASSERT_TRUE(ContextFromCtrl(&context, control.get()));
            PollChanges(&context);
            // The release is skipped when this poll destroyed the control.
            if (control) ContextRelease(&context);
        }
    }
    void Set(PropCode code, win::LPARAM value) {
        MCTRCtlProc(control.get(), control->GetHwnd(), MSG_SET_PROP, static_cast<win::WPARAM>(code), value);
    }

    SitedControl control{{.width = 200, .height = 100}};
    ChangeLog log;
};

TEST_F(PollChangesTest, SettingTheMaskReportsEveryEnabledKindOnceOnTheFourthCall) {
    // Bits 0x1, 0x8, 0x10 and 0x80 come back below as kinds 1, 4, 5 and 8: bit n reports kind n+1.
    Set(PropCode::ChangeEventMask, 0x1 | 0x8 | 0x10 | 0x80);
    Poll(3);
    EXPECT_TRUE(log.changes.empty());
    Poll(1);
    win::RECT rect{};
    win::GetWindowRect(control->GetHwnd(), &rect);
    // Kind 8 carries the window's top edge as both its new and its old value.
    const std::vector<Change> expected = {{1, 0, 0}, {4, 0, 0}, {5, 0, 0}, {8, rect.top, rect.top}};
    EXPECT_EQ(log.changes, expected);
    log.changes.clear();
    Poll(8);
    EXPECT_TRUE(log.changes.empty());  // reported once, and nothing changed since
}

TEST_F(PollChangesTest, AHiddenControlNeverReports) {
    Set(PropCode::ChangeEventMask, 0x3);
    win::ShowWindow(control->GetHwnd(), win::SW_HIDE);
    Poll(8);
    EXPECT_TRUE(log.changes.empty());
}

TEST_F(PollChangesTest, AControlDestroyedByItsEventEndsThePoll) {
    Set(PropCode::ChangeEventMask, 0x1 | 0x8 | 0x10);
    log.destroyOnEvent = &control;
    // Three kinds are enabled, yet only one change is logged, because the first event resets the
    // control and Poll stops.
    Poll(4);
    EXPECT_FALSE(control);
    EXPECT_EQ(log.changes.size(), 1u);
}

}  // namespace
