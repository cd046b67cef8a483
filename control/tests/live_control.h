// A control as a user meets it: in run mode, on a shown form with the focus, driven by
// posted messages while the Qt loop runs and the shared timer ticks.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "control/ryx32_ctrl.h"
#include "control/tests/host/sited_control.h"
#include "engine/document.h"
#include "engine/engine_entry.h"
#include "engine/private_messages.h"
#include "engine/prop_code.h"
#include "platform/win/caret.h"
#include "platform/win/focus.h"
#include "platform/win/keyboard.h"
#include "platform/win/user.h"
#include "platform/win/window_widget.h"

class ChangeSink {
  public:
    struct Change {
        std::int32_t kind, newValue, oldValue;
    };
    std::vector<Change> changes;

    void OnEvent(DISPID dispid, ole::EventArgs& args) {
        if (dispid != 1 || args.Count() < 3) return;
        changes.push_back({args.Long(0), args.Long(1), args.Long(2)});
    }
    bool Saw(std::int32_t kind) const {
        for (const Change& change : changes)
            if (change.kind == kind) return true;
        return false;
    }
};

class LiveControl : public testing::Test {
  protected:
    void SetUp() override {
        // A caret that does not blink away between two looks at it.
        win::SetCaretBlinkTime(100000);
        control.SetEventSink(&sink);
        window = control.Window();
        ASSERT_NE(window, nullptr);
        win::SetActiveWindow(window);
        win::SetFocus(window);
        Pump(50);
    }
    void TearDown() override {
        SetKeys({});
        control.reset();
        Pump(10);
    }

    // Runs the Qt loop, and with it the shared timer, for a while.
    static void Pump(int ms) {
        QElapsedTimer clock;
        clock.start();
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        } while (clock.elapsed() < ms);
    }
    // Runs the Qt loop until the condition holds or the time is up; answers the condition.
    template <class Condition>
    static bool PumpUntil(Condition condition, int ms = 3000) {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > ms) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }
    // Holds the given keys down (and releases every other) for the messages that follow.
    static void SetKeys(std::initializer_list<int> keys) {
        win::BYTE state[256] = {};
        for (int key : keys) state[key] = 0x80;
        win::SetKeyboardState(state);
    }
    void Post(win::UINT message, win::WPARAM wParam, win::LPARAM lParam = 1) {
        win::PostMessage(window, message, wParam, lParam);
    }
    void Type(const std::string& text) {
        for (char c : text) Post(win::WM_CHAR, static_cast<unsigned char>(c));
        Pump(30);
    }
    void Key(int key) {
        Post(win::WM_KEYDOWN, static_cast<win::WPARAM>(key));
        Post(win::WM_KEYUP, static_cast<win::WPARAM>(key));
        Pump(30);
    }
    void SetProp(PropCode code, win::LPARAM value) {
        MCTRCtlProc(control.get(), window, MSG_SET_PROP, static_cast<win::WPARAM>(code), value);
    }
    std::int32_t GetProp(PropCode code) {
        std::int32_t value = 0;
        MCTRCtlProc(control.get(), window, MSG_GET_PROP, static_cast<win::WPARAM>(code),
                    reinterpret_cast<win::LPARAM>(&value));
        return value;
    }
    RYXTEXT* Doc() { return control->Block().document; }
    // What the user sees: the window's image with the caret over it.
    QImage Screen() { return win::WidgetFromWindow(window)->grab().toImage(); }

    SitedControl control{{.width = 320, .height = 240}};
    ChangeSink sink;
    win::HWND window = nullptr;
};
