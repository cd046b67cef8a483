/*
 * Exercises the OLE drag-and-drop layer in three ways: a DataObject read and written directly, a
 * drop target registered on a widget's window and fed the desktop's Qt drag events, and the
 * DoDragDrop loop driven by posted mouse and key messages. RecordingTarget appends one entry to
 * its public log for each call it hears, and answers every query with the effect fixed at
 * construction. Tests then compare that log as one whole string. PlainSource decides between drop
 * and cancel from the button and Escape state. The loop tests queue all their input first, because
 * DoDragDrop returns only once a posted release or Escape ends the drag.
 */
#include "platform/ole/drag_drop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <memory>

#include "platform/win/dropped_files.h"
#include "platform/win/global_memory.h"
#include "platform/win/user.h"
#include "platform/win/window.h"

namespace ole {
namespace {

// Records what it hears and answers with the effect the test chose.
class RecordingTarget final : public IDropTarget {
  public:
    // answer is the effect written back from DragEnter, DragOver and Drop alike; DragLeave has
    // none to give.
    explicit RecordingTarget(DWORD answer) : answer_(answer) {}
    RecordingTarget(const RecordingTarget&) = delete;
    RecordingTarget& operator=(const RecordingTarget&) = delete;

    // No interface is handed out; the tests pass the pointer straight to RegisterDragDrop, so only
    // the reference count matters.
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++refs_; }
    // The count starts at one for the creator and the last Release deletes the target, which is
    // why the destructor is private and no test deletes it itself.
    ULONG Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    // Logs the text the data carries on entry, so a test can tell which data object reached the
    // target.
    HRESULT DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        log += "enter(" + Text(data) + ");";
        *effect = answer_;
        return S_OK;
    }
    HRESULT DragOver(DWORD, POINTL, DWORD* effect) override {
        // The loop also asks while the pointer rests; one entry stands for a run of them.
        if (!log.ends_with("over;")) log += "over;";
        *effect = answer_;
        return S_OK;
    }
    HRESULT DragLeave() override {
        log += "leave;";
        return S_OK;
    }
    // Logs the text, the Rich Text Format bytes and the raw key state; rtf stays empty when the
    // data has no such format, giving entries such as drop(moved,,8).
    HRESULT Drop(IDataObject* data, DWORD keyState, POINTL, DWORD* effect) override {
        std::string rtf;
        DataObjectBytes(data, static_cast<CLIPFORMAT>(win::RegisterClipboardFormat("Rich Text Format")),
                        &rtf);
        log += "drop(" + Text(data) + "," + rtf + "," + std::to_string(keyState) + ");";
        *effect = answer_;
        return S_OK;
    }

    // Public so the tests can read and clear it between drags.
    std::string log;

  private:
    ~RecordingTarget() = default;
    static std::string Text(IDataObject* data) {
        std::string text;
        return DataObjectBytes(data, win::CF_TEXT, &text) ? text : "<none>";
    }

    ULONG refs_ = 1;
    DWORD answer_;
};

// A source that drops when the button goes up and gives up on Escape.
class PlainSource final : public IDropSource {
  public:
    // Lives on the stack of the one call that uses it, so counting is a no-op and Release never
    // deletes.
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    // Escape wins over the button: it cancels even while the left button is down. Otherwise a held
    // left button continues the drag and its release drops, whatever other keys keyState holds.
    HRESULT QueryContinueDrag(BOOL escape, DWORD keyState) override {
        if (escape) return DRAGDROP_S_CANCEL;
        return (keyState & win::MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT GiveFeedback(DWORD) override { return S_OK; }
};

TEST(DataObject, HoldsFormatsInGlobalBlocks) {
    auto* data = new DataObject;
    data->SetBytes(win::CF_TEXT, "Caf\xe9");
    // Aspect 1 and index -1 ask for the whole content, through global memory.
    FORMATETC text{win::CF_TEXT, nullptr, 1, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    // GetData hands out a block that the caller then owns and frees with ReleaseStgMedium.
    ASSERT_EQ(data->GetData(&text, &medium), S_OK);
    // Four bytes of text plus the terminator give a block of 5.
    EXPECT_EQ(win::GlobalSize(medium.hGlobal), 5u);  // NUL-ended
    EXPECT_STREQ(static_cast<const char*>(win::GlobalLock(medium.hGlobal)), "Caf\xe9");
    win::GlobalUnlock(medium.hGlobal);
    ReleaseStgMedium(&medium);

    // A registered format the object was never given is refused with DV_E_FORMATETC, while a known
    // format asked for on a medium other than TYMED_HGLOBAL gets DV_E_TYMED.
    FORMATETC other{static_cast<CLIPFORMAT>(win::RegisterClipboardFormat("Kelvor Tags")), nullptr, 1, -1,
                    TYMED_HGLOBAL};
    EXPECT_EQ(data->QueryGetData(&other), DV_E_FORMATETC);
    FORMATETC stream{win::CF_TEXT, nullptr, 1, -1, 4};
    EXPECT_EQ(data->QueryGetData(&stream), DV_E_TYMED);

    // SetData copies the block up to its first NUL for text, and takes it when told to.
    win::HGLOBAL block = win::GlobalAlloc(win::GHND, 8);
    // Eight bytes: the text, a NUL and a trailing remnant that SetData has to cut off.
    std::memcpy(win::GlobalLock(block), "new\0old", 8);
    win::GlobalUnlock(block);
    STGMEDIUM given{TYMED_HGLOBAL, block, nullptr};
    // With release TRUE the object takes the block and empties the caller's medium, so the test
    // frees nothing here.
    ASSERT_EQ(data->SetData(&text, &given, win::TRUE), S_OK);
    EXPECT_EQ(given.hGlobal, nullptr);
    std::string bytes;
    // The stored text is only the part before the first NUL.
    EXPECT_TRUE(DataObjectBytes(data, win::CF_TEXT, &bytes));
    EXPECT_EQ(bytes, "new");
    data->Release();
}

TEST(DropTarget, HearsTheDesktopsDragAndTakesTheDrop) {
    auto widget = std::make_unique<QWidget>();
    widget->resize(100, 100);
    widget->show();
    // The drop target is registered on the native window behind the shown widget.
    const win::HWND window = win::WindowFromWidget(widget.get());
    auto* target = new RecordingTarget(DROPEFFECT_COPY);
    // The first registration keeps the target on the window; a second one for the same window is
    // refused rather than replacing it.
    ASSERT_EQ(RegisterDragDrop(window, target), S_OK);
    EXPECT_EQ(RegisterDragDrop(window, target), DRAGDROP_E_ALREADYREGISTERED);

    QMimeData mime;
    mime.setText(QString::fromUtf8("Caf\u00e9"));
    mime.setData("text/rtf", "{\\rtf1 x}");
    // Only an enter and then a drop are sent, with no move between, so the log has no over or
    // leave entry.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(widget.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    // Of the copy and move actions offered, Qt gets back the copy effect the target answered.
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    // Left button plus Shift reaches Drop as key state 5, that is MK_LBUTTON (1) with MK_SHIFT
    // (4).
    QDropEvent drop(QPointF(6, 6), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(widget.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(target->log, "enter(Caf\xe9);drop(Caf\xe9,{\\rtf1 x},5);");

    // Files go to a window that accepts dropped files as WM_DROPFILES, past its drop target.
    win::DragAcceptFiles(window, win::TRUE);
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/plan.kv3")});
    QDragEnterEvent fileDrag(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget.get(), &fileDrag);
    EXPECT_TRUE(fileDrag.isAccepted());
    // The log is the same as after the first drag: the file drag was accepted without the target
    // hearing an enter.
    EXPECT_EQ(target->log, "enter(Caf\xe9);drop(Caf\xe9,{\\rtf1 x},5);");
    // Switched off again so that later drags reach the drop target.
    win::DragAcceptFiles(window, win::FALSE);

    // Revoked before the test lets go of its own reference, so the target is not freed while the
    // window still holds it; a second revoke finds nothing registered.
    EXPECT_EQ(RevokeDragDrop(window), S_OK);
    EXPECT_EQ(RevokeDragDrop(window), DRAGDROP_E_NOTREGISTERED);
    target->Release();

    // A target that wants none of it leaves the drag refused.
    auto* refusing = new RecordingTarget(DROPEFFECT_NONE);
    ASSERT_EQ(RegisterDragDrop(window, refusing), S_OK);
    refusing->Release();  // the window holds it now
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget.get(), &refused);
    // DROPEFFECT_NONE from DragEnter leaves the Qt event unaccepted.
    EXPECT_FALSE(refused.isAccepted());
}

// Two shown top-level windows side by side; only the right one takes drops. The mouse goes to the
// left one, as to the window that holds the capture while a drag runs.
class DragLoopTest : public testing::Test {
  protected:
    // Both windows run DefWindowProc, so they do nothing with the posted input themselves; the
    // class is registered for each test and removed in TearDown.
    void SetUp() override {
        win::WNDCLASS cls{};
        cls.lpfnWndProc = &win::DefWindowProc;
        cls.lpszClassName = "DragLoopTest";
        win::RegisterClass(&cls);
        // The source covers x from 0 to 100 and the target from 200 to 300, with a gap between.
        source = win::CreateWindowEx(0, "DragLoopTest", "", win::WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                                     nullptr, nullptr);
        targetWindow = win::CreateWindowEx(0, "DragLoopTest", "", win::WS_VISIBLE, 200, 0, 100, 100, nullptr,
                                           nullptr, nullptr, nullptr);
        // The window takes a reference of its own; the fixture keeps the first one until TearDown.
        ASSERT_EQ(RegisterDragDrop(targetWindow, target), S_OK);
        data->SetBytes(win::CF_TEXT, "moved");
    }
    // Revoke comes before the fixture's Release, and the windows go before their class is
    // unregistered.
    void TearDown() override {
        RevokeDragDrop(targetWindow);
        target->Release();
        data->Release();
        win::DestroyWindow(source);
        win::DestroyWindow(targetWindow);
        win::UnregisterClass("DragLoopTest", nullptr);
    }
    // Input that waits for the loop: x in screen pixels, over the target from 200 on.
    void Mouse(win::UINT message, int x, win::WPARAM keys = win::MK_LBUTTON) {
        // Posted, not sent: the messages wait in the queue until DoDragDrop's loop reads them,
        // which is why each test posts all its input before calling Drag. keys becomes wParam, the
        // held left button by default.
        win::PostMessage(source, message, keys, win::MAKELPARAM(x, 50));
    }
    // Offers copy and move; the PlainSource lives only for this one call.
    HRESULT Drag(DWORD* effect) {
        PlainSource plain;
        return DoDragDrop(data, &plain, DROPEFFECT_COPY | DROPEFFECT_MOVE, effect);
    }

    win::HWND source = nullptr;
    win::HWND targetWindow = nullptr;
    // Each fixture starts with one reference to each object, given up in TearDown.
    RecordingTarget* target = new RecordingTarget(DROPEFFECT_COPY);
    DataObject* data = new DataObject;
};

TEST_F(DragLoopTest, TheTargetUnderThePointerHearsTheDragAndTakesTheDrop) {
    // 50 is over the source only; 250 enters the target and 260 moves over it, and the two show up
    // as one over entry.
    Mouse(win::WM_MOUSEMOVE, 50);
    Mouse(win::WM_MOUSEMOVE, 250);
    Mouse(win::WM_MOUSEMOVE, 260);
    // A release carrying only MK_CONTROL makes PlainSource answer drop.
    Mouse(win::WM_LBUTTONUP, 260, win::MK_CONTROL);
    // 99 is no effect at all, so the check below shows that DoDragDrop wrote effect.
    DWORD effect = 99;
    EXPECT_EQ(Drag(&effect), DRAGDROP_S_DROP);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    // The key state of the drop is that of the release: Ctrl, no button.
    EXPECT_EQ(target->log, "enter(moved);over;drop(moved,,8);");
    // The loop gives up the mouse capture it held for the drag.
    EXPECT_EQ(win::GetCapture(), nullptr);
}

TEST_F(DragLoopTest, LeavingTheTargetOrEscapeGivesTheDragUp) {
    struct Case {
        const char* name;
        bool escape;
    };
    // The fixture's target and data serve both runs, so each case clears the log and queues its
    // own input.
    for (const Case& c : {Case{"released outside", false}, Case{"escape over the target", true}}) {
        target->log.clear();
        Mouse(win::WM_MOUSEMOVE, 250);
        if (c.escape) {
            // An Escape key-down while over the target makes the loop ask PlainSource with escape
            // set, which cancels.
            win::PostMessage(source, win::WM_KEYDOWN, win::VK_ESCAPE, 1);
        } else {
            // Moving back to 50 makes the target hear leave, and the release there happens over no
            // target, which ends as a cancel.
            Mouse(win::WM_MOUSEMOVE, 50);
            Mouse(win::WM_LBUTTONUP, 50, 0);
        }
        DWORD effect = 99;
        EXPECT_EQ(Drag(&effect), DRAGDROP_S_CANCEL) << c.name;
        // A cancelled drag reports no effect.
        EXPECT_EQ(effect, DROPEFFECT_NONE) << c.name;
        EXPECT_EQ(target->log, "enter(moved);leave;") << c.name;
    }
    DWORD effect = 0;
    PlainSource plain;
    // Without data DoDragDrop refuses at once, so no input needs to be queued.
    EXPECT_EQ(DoDragDrop(nullptr, &plain, DROPEFFECT_COPY, &effect), E_INVALIDARG);
}

}  // namespace
}  // namespace ole
