// A control with its offscreen window and the focus, driven through its window as a user would:
// keys, characters and mouse clicks.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "control/ryx32_ctrl.h"
#include "control/tests/host/sited_control.h"
#include "engine/call_context.h"
#include "engine/cursor.h"
#include "engine/document.h"
#include "engine/paragraph.h"
#include "platform/win/focus.h"
#include "platform/win/keyboard.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/types.h"

// Bit flags, combined in the mods arguments of the helpers below.
constexpr int kShift = 1;
constexpr int kCtrl = 2;
constexpr int kAlt = 4;

class CursorKeysTest : public testing::Test {
  protected:
    void SetUp() override {
        window = control.Window();
        win::SetFocus(window);
    }
    void TearDown() override {
        SetModifiers(0);
        Pump();
    }

    RYXTEXT* Doc() { return control->Block().document; }

    // Sets a full keyboard state in which only the chosen modifiers are down (high bit 0x80);
    // every other key reads as up.
    static void SetModifiers(int mods) {
        win::BYTE keys[256] = {};
        keys[win::VK_SHIFT] = (mods & kShift) != 0 ? 0x80 : 0;
        keys[win::VK_CONTROL] = (mods & kCtrl) != 0 ? 0x80 : 0;
        keys[win::VK_MENU] = (mods & kAlt) != 0 ? 0x80 : 0;
        win::SetKeyboardState(keys);
    }
    // Dispatches every queued message, including the mouse messages that Click and Drag post.
    static void Pump() {
        win::MSG msg{};
        while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
            win::TranslateMessage(&msg);
            win::DispatchMessage(&msg);
        }
    }

    // Alt sends WM_SYSKEYDOWN rather than WM_KEYDOWN. The repeat count fills the low bits of
    // lParam and the scan code starts at bit 16. The modifiers are cleared afterwards so a later
    // call does not inherit them.
    void Key(int vk, int mods = 0, int repeat = 1) {
        SetModifiers(mods);
        const win::UINT message = (mods & kAlt) != 0 ? win::WM_SYSKEYDOWN : win::WM_KEYDOWN;
        const auto scan = static_cast<win::LPARAM>(win::MapVirtualKey(static_cast<win::UINT>(vk), 0));
        win::SendMessage(window, message, static_cast<win::WPARAM>(vk), repeat | (scan << 16));
        SetModifiers(0);
    }
    void Char(unsigned char c, int mods = 0) {
        SetModifiers(mods);
        win::SendMessage(window, win::WM_CHAR, c, 1 | (0x1C << 16));
        SetModifiers(0);
    }
    void Type(const std::string& text) {
        for (char c : text) Char(static_cast<unsigned char>(c));
    }
    // Types the paragraphs in, each after an Enter, and puts the cursor at the document's start.
    void Load(std::initializer_list<std::string> pars) {
        bool first = true;
        for (const std::string& par : pars) {
            if (!first) Char(13);
            first = false;
            Type(par);
        }
        Key(win::VK_HOME, kCtrl);
    }

    // The press is sent at once; the modifiers stay set until the caller clears them.
    void Down(int x, int y, int mods = 0) {
        SetModifiers(mods);
        win::SendMessage(window, win::WM_LBUTTONDOWN, 1, win::MAKELPARAM(x, y));
    }
    void Post(win::UINT message, int x, int y) {
        win::PostMessage(window, message, 0, win::MAKELPARAM(x, y));
    }
    // The release is posted and handled by Pump, and only then are the modifiers cleared, so a
    // shift-click is still seen as shifted.
    void Click(int x, int y, int mods = 0) {
        Down(x, y, mods);
        Post(win::WM_LBUTTONUP, x, y);
        Pump();
        SetModifiers(0);
    }
    void Drag(int x1, int y1, int x2, int y2) {
        Down(x1, y1);
        Post(win::WM_MOUSEMOVE, x2, y2);
        Post(win::WM_LBUTTONUP, x2, y2);
        Pump();
    }

    // The window point of a position's caret (its middle height).
    win::POINT CaretPoint(int par, int offset) {
        CallContext context;
        ContextFromCtrl(&context, control.get());
        const CaretState saved = Doc()->caret;
        CursorToXY(&context, par, offset);
        const win::POINT point{Doc()->caret.x, Doc()->caret.y + Doc()->caret.height / 2 - Doc()->scrollVert};
        Doc()->caret = saved;
        ContextRelease(&context);
        return point;
    }

    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (int i = 0; i < Doc()->parCount; ++i)
            texts.emplace_back(DocPar(Doc(), i)->text, DocPar(Doc(), i)->length);
        return texts;
    }
    TextPos Cursor() { return Doc()->cursor; }
    // The two calls differ only in their fourth argument; the second extends from the first
    // position, so from becomes the anchor and to the cursor.
    void Select(TextPos from, TextPos to) {
        CallContext context;
        ContextFromCtrl(&context, control.get());
        CursorMoveTo(&context, from.par, from.offset, 0, 1, 0);
        CursorMoveTo(&context, to.par, to.offset, 1, 1, 0);
        ContextRelease(&context);
    }

    // An offscreen 300 by 120 control that each test drives through its window handle.
    SitedControl control{{.width = 300, .height = 120}};
    win::HWND window = nullptr;
};

inline bool SamePos(const TextPos& a, int par, int offset) {
    return a.par == par && a.offset == offset;
}
