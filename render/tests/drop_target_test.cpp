// Drops of dragged data on a control's window through the drop target it registers.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/document.h"
#include "engine/tag_protection.h"
#include "engine/tags.h"
#include "engine/tests/prop_doc.h"
#include "engine/tests/test_document.h"
#include "platform/ole/drag_drop.h"
#include "platform/ole/simple_object.h"
#include "platform/win/focus.h"
#include "platform/win/messages.h"
#include "platform/win/user.h"
#include "platform/win/window.h"
#include "render/clipboard.h"
#include "render/ctrl_drop_target.h"

namespace {

extern "C" std::int16_t ENABLEDRAGDROP(ole::IUnknown* const* ref, std::int16_t mode);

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

// Drops when the button goes up, gives up on Escape.
class PlainSource final : public ole::SimpleObject<ole::IDropSource, ole::IID_IDropSource> {
  public:
    ole::HRESULT QueryContinueDrag(win::BOOL escape, win::DWORD keyState) override {
        if (escape) return ole::DRAGDROP_S_CANCEL;
        return (keyState & win::MK_LBUTTON) != 0 ? ole::S_OK : ole::DRAGDROP_S_DROP;
    }
    ole::HRESULT GiveFeedback(win::DWORD) override { return ole::S_OK; }

  private:
    ~PlainSource() override = default;
};

// The mouse of a drag from elsewhere as the drag loop takes it: queued to the window, points in
// screen pixels.
void QueueMouse(PropDoc& t, win::UINT message, win::POINT at, win::WPARAM keys) {
    win::ScreenToClient(t.window, &at);
    win::PostMessage(t.window, message, keys, win::MAKELPARAM(at.x, at.y));
}

// A hidden window that runs noteDrag when its message comes: posted between the mouse messages of
// a drag, it looks at the state at that point of the loop.
constexpr win::UINT kNoteMessage = win::WM_USER + 77;
std::function<void()> noteDrag;

win::LRESULT NoteProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    if (message == kNoteMessage && noteDrag) noteDrag();
    return win::DefWindowProc(window, message, wParam, lParam);
}

win::HWND NoteWindow() {
    static const win::HWND window = [] {
        win::WNDCLASS cls{};
        cls.lpfnWndProc = &NoteProc;
        cls.lpszClassName = "DropTargetNote";
        win::RegisterClass(&cls);
        return win::CreateWindowEx(0, "DropTargetNote", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                   nullptr);
    }();
    return window;
}

// Runs a drag of the data to where the cursor stands and releases it there; answers the effect.
// Runs the queue as the host's loop does.
void Pump() {
    win::MSG msg{};
    while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
        win::TranslateMessage(&msg);
        win::DispatchMessage(&msg);
    }
}

win::DWORD DragAndDrop(PropDoc& t, ole::IDataObject* data, win::DWORD keyState = 0) {
    Pump();  // the window's size and place reach it first
    const win::POINT at = t.ScreenPointOf(t.doc->cursor.par, t.doc->cursor.offset);
    QueueMouse(t, win::WM_MOUSEMOVE, at, win::MK_LBUTTON | keyState);
    QueueMouse(t, win::WM_MOUSEMOVE, win::POINT{at.x, at.y}, win::MK_LBUTTON | keyState);
    QueueMouse(t, win::WM_LBUTTONUP, at, keyState);
    auto* source = new PlainSource;
    win::DWORD effect = ole::DROPEFFECT_NONE;
    ole::DoDragDrop(data, source, ole::DROPEFFECT_COPY | ole::DROPEFFECT_MOVE, &effect);
    source->Release();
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
        // Started by its site, the control is one of the live ones that the C functions reach.
        ASSERT_EQ(DocText(t.doc), "kept|");
        ole::IUnknown* control = static_cast<ole::IDispatch*>(t.control.get());
        ASSERT_EQ(ENABLEDRAGDROP(&control, c.disabled ? 0 : 1), 1);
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
        t.events.answer = [allow](ole::EventArgs& args) { args.SetLong(3, allow); };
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
    other.control.SetBounds(0, 320, 400, 300);
    Pump();
    win::SetFocus(other.window);
    ASSERT_EQ(win::GetFocus(), other.window);
    Dragged dragged;
    dragged.With(win::CF_TEXT, "x");
    // Over the control the drag takes the focus; on to the other window it gives it back; Escape.
    const win::POINT over = t.ScreenPointOf(0, 0);
    const win::POINT away = other.ScreenPointOf(0, 0);
    int contextsOver = -1;
    win::HWND focusOver = nullptr;
    QueueMouse(t, win::WM_MOUSEMOVE, over, win::MK_LBUTTON);
    win::PostMessage(NoteWindow(), kNoteMessage, 0, 0);
    QueueMouse(t, win::WM_MOUSEMOVE, away, win::MK_LBUTTON);
    win::PostMessage(t.window, win::WM_KEYDOWN, win::VK_ESCAPE, 1);
    noteDrag = [&] {
        contextsOver = DragContextCount;
        focusOver = win::GetFocus();
    };
    auto* source = new PlainSource;
    win::DWORD effect = ole::DROPEFFECT_MOVE;
    EXPECT_EQ(ole::DoDragDrop(dragged.data, source, ole::DROPEFFECT_MOVE, &effect), ole::DRAGDROP_S_CANCEL);
    source->Release();
    noteDrag = nullptr;
    EXPECT_EQ(contextsOver, 1);
    EXPECT_EQ(focusOver, t.window);
    EXPECT_EQ(DragContextCount, 0);
    EXPECT_EQ(win::GetFocus(), other.window);
    EXPECT_EQ(DocText(t.doc), "|");
}

}  // namespace
