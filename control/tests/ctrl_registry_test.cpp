// The registry of live controls, its shared idle timer and the numbers by which hosts name controls.
#include "control/ctrl_registry.h"

#include <gtest/gtest.h>

#include <memory>

#include "control/ryx32_ctrl.h"
#include "control/tests/host/sited_control.h"
#include "engine/control_link.h"

namespace {

// A control in run mode that has joined the registry, as a container's site makes it.
std::unique_ptr<SitedControl> LiveControl() {
    return std::make_unique<SitedControl>(SitedControl::Options{.width = 120, .height = 80});
}

TEST(CtrlRegistry, ControlsShareOneTimerUntilTheLastIsDestroyed) {
    auto first = LiveControl();
    auto second = LiveControl();
    ASSERT_EQ(CtrlRegistryCount(), 2);
    EXPECT_EQ(CtrlRegistryIndex(first->get()), 0);
    EXPECT_EQ(CtrlRegistryIndex(second->get()), 1);
    EXPECT_EQ(CtrlFromHwnd((*second)->GetHwnd()), second->get());
    const win::UINT_PTR timer = CtrlRegistryTimerId();
    EXPECT_NE(timer, 0u);

    // Listing a control again changes nothing.
    EXPECT_EQ(CtrlRegistryAdd(first->get()), 1);
    EXPECT_EQ(CtrlRegistryCount(), 2);
    EXPECT_EQ(CtrlRegistryTimerId(), timer);

    first.reset();
    EXPECT_EQ(CtrlRegistryCount(), 1);
    EXPECT_EQ(CtrlRegistryIndex(second->get()), 0);
    EXPECT_NE(CtrlRegistryTimerId(), 0u);  // restarted for the control left
    second.reset();
    EXPECT_EQ(CtrlRegistryCount(), 0);
    EXPECT_EQ(CtrlRegistryTimerId(), 0u);
}

TEST(CtrlRegistry, DesignModeControlsAreNeverListed) {
    SitedControl control({.width = 120, .height = 80, .userMode = false});
    EXPECT_EQ(CtrlRegistryIndex(control.get()), -1);
    EXPECT_EQ(CtrlRegistryTimerId(), 0u);
    EXPECT_EQ(CtrlFromHandle(CtrlHandleOf(control.get())), nullptr);
}

TEST(CtrlRegistry, HandlesResolveOnlyWhileTheControlLives) {
    auto control = LiveControl();
    const std::int32_t handle = CtrlHandleOf(control->get());
    EXPECT_NE(handle, 0);
    EXPECT_EQ(CtrlHandleOf(control->get()), handle);
    EXPECT_EQ(CtrlFromHandle(handle), control->get());
    EXPECT_EQ(CtrlFromHandle(0), nullptr);
    EXPECT_EQ(CtrlFromHandle(handle + 1000), nullptr);
    control.reset();
    EXPECT_EQ(CtrlFromHandle(handle), nullptr);
    // A new control never takes a stale number.
    auto next = LiveControl();
    EXPECT_NE(CtrlHandleOf(next->get()), handle);
}

}  // namespace
