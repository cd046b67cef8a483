// The registry of live controls, its shared idle timer and the numbers by which hosts name controls.
#include "control/ctrl_registry.h"

#include <gtest/gtest.h>

#include <memory>

#include "control/ryx32_ctrl.h"
#include "engine/control_link.h"

namespace {

// A control in run mode that has joined the registry, as a container's InitNew makes it.
std::unique_ptr<CRyx32Ctrl> LiveControl() {
    auto control = std::make_unique<CRyx32Ctrl>();
    control->CreateControlWindow(nullptr, {0, 0, 120, 80});
    control->InitNew();
    return control;
}

TEST(CtrlRegistry, ControlsShareOneTimerUntilTheLastIsDestroyed) {
    auto first = LiveControl();
    auto second = LiveControl();
    ASSERT_EQ(CtrlRegistryCount(), 2);
    EXPECT_EQ(CtrlRegistryIndex(first.get()), 0);
    EXPECT_EQ(CtrlRegistryIndex(second.get()), 1);
    EXPECT_EQ(CtrlFromHwnd(second->GetHwnd()), second.get());
    const win::UINT_PTR timer = CtrlRegistryTimerId();
    EXPECT_NE(timer, 0u);

    // Listing a control again changes nothing.
    EXPECT_EQ(CtrlRegistryAdd(first.get()), 1);
    EXPECT_EQ(CtrlRegistryCount(), 2);
    EXPECT_EQ(CtrlRegistryTimerId(), timer);

    first.reset();
    EXPECT_EQ(CtrlRegistryCount(), 1);
    EXPECT_EQ(CtrlRegistryIndex(second.get()), 0);
    EXPECT_NE(CtrlRegistryTimerId(), 0u);  // restarted for the control left
    second.reset();
    EXPECT_EQ(CtrlRegistryCount(), 0);
    EXPECT_EQ(CtrlRegistryTimerId(), 0u);
}

TEST(CtrlRegistry, DesignModeControlsAreNeverListed) {
    auto control = std::make_unique<CRyx32Ctrl>();
    control->SetAmbientUserMode(false);
    control->CreateControlWindow(nullptr, {0, 0, 120, 80});
    control->InitNew();
    EXPECT_EQ(CtrlRegistryIndex(control.get()), -1);
    EXPECT_EQ(CtrlRegistryTimerId(), 0u);
    EXPECT_EQ(CtrlFromHandle(CtrlHandleOf(control.get())), nullptr);
}

TEST(CtrlRegistry, HandlesResolveOnlyWhileTheControlLives) {
    auto control = LiveControl();
    const std::int32_t handle = CtrlHandleOf(control.get());
    EXPECT_NE(handle, 0);
    EXPECT_EQ(CtrlHandleOf(control.get()), handle);
    EXPECT_EQ(CtrlFromHandle(handle), control.get());
    EXPECT_EQ(CtrlFromHandle(0), nullptr);
    EXPECT_EQ(CtrlFromHandle(handle + 1000), nullptr);
    control.reset();
    EXPECT_EQ(CtrlFromHandle(handle), nullptr);
    // A new control never takes a stale number.
    auto next = LiveControl();
    EXPECT_NE(CtrlHandleOf(next.get()), handle);
}

}  // namespace
