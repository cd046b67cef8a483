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
#include "platform/win/window.h"

namespace ole {
namespace {

// Records what it hears and answers with the effect the test chose.
class RecordingTarget final : public IDropTarget {
  public:
    explicit RecordingTarget(DWORD answer) : answer_(answer) {}
    RecordingTarget(const RecordingTarget&) = delete;
    RecordingTarget& operator=(const RecordingTarget&) = delete;

    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        log += "enter(" + Text(data) + ");";
        *effect = answer_;
        return S_OK;
    }
    HRESULT DragOver(DWORD, POINTL, DWORD* effect) override {
        log += "over;";
        *effect = answer_;
        return S_OK;
    }
    HRESULT DragLeave() override {
        log += "leave;";
        return S_OK;
    }
    HRESULT Drop(IDataObject* data, DWORD keyState, POINTL, DWORD* effect) override {
        std::string rtf;
        DataObjectBytes(data, static_cast<CLIPFORMAT>(win::RegisterClipboardFormat("Rich Text Format")),
                        &rtf);
        log += "drop(" + Text(data) + "," + rtf + "," + std::to_string(keyState) + ");";
        *effect = answer_;
        return S_OK;
    }

    std::string log;

  private:
    ~RecordingTarget() override = default;
    static std::string Text(IDataObject* data) {
        std::string text;
        return DataObjectBytes(data, win::CF_TEXT, &text) ? text : "<none>";
    }

    ULONG refs_ = 1;
    DWORD answer_;
};

// A source that lets the drag run its course.
class PlainSource final : public IDropSource {
  public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT QueryContinueDrag(BOOL escape, DWORD) override { return escape ? DRAGDROP_S_CANCEL : S_OK; }
    HRESULT GiveFeedback(DWORD) override { return S_OK; }
};

TEST(DataObject, HoldsFormatsInGlobalBlocks) {
    auto* data = new DataObject;
    data->SetBytes(win::CF_TEXT, "Caf\xe9");
    FORMATETC text{win::CF_TEXT, nullptr, 1, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    ASSERT_EQ(data->GetData(&text, &medium), S_OK);
    EXPECT_EQ(win::GlobalSize(medium.hGlobal), 5u);  // NUL-ended
    EXPECT_STREQ(static_cast<const char*>(win::GlobalLock(medium.hGlobal)), "Caf\xe9");
    win::GlobalUnlock(medium.hGlobal);
    ReleaseStgMedium(&medium);

    FORMATETC other{static_cast<CLIPFORMAT>(win::RegisterClipboardFormat("Kelvor Tags")), nullptr, 1, -1,
                    TYMED_HGLOBAL};
    EXPECT_EQ(data->QueryGetData(&other), DV_E_FORMATETC);
    FORMATETC stream{win::CF_TEXT, nullptr, 1, -1, 4};
    EXPECT_EQ(data->QueryGetData(&stream), DV_E_TYMED);

    // SetData copies the block up to its first NUL for text, and takes it when told to.
    win::HGLOBAL block = win::GlobalAlloc(win::GHND, 8);
    std::memcpy(win::GlobalLock(block), "new\0old", 8);
    win::GlobalUnlock(block);
    STGMEDIUM given{TYMED_HGLOBAL, block, nullptr};
    ASSERT_EQ(data->SetData(&text, &given, win::TRUE), S_OK);
    EXPECT_EQ(given.hGlobal, nullptr);
    std::string bytes;
    EXPECT_TRUE(DataObjectBytes(data, win::CF_TEXT, &bytes));
    EXPECT_EQ(bytes, "new");
    data->Release();
}

TEST(DropTarget, HearsTheDesktopsDragAndTakesTheDrop) {
    auto widget = std::make_unique<QWidget>();
    widget->resize(100, 100);
    widget->show();
    const win::HWND window = win::WindowFromWidget(widget.get());
    auto* target = new RecordingTarget(DROPEFFECT_COPY);
    ASSERT_EQ(RegisterDragDrop(window, target), S_OK);
    EXPECT_EQ(RegisterDragDrop(window, target), DRAGDROP_E_ALREADYREGISTERED);

    QMimeData mime;
    mime.setText(QString::fromUtf8("Caf\u00e9"));
    mime.setData("text/rtf", "{\\rtf1 x}");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(widget.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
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
    EXPECT_EQ(target->log, "enter(Caf\xe9);drop(Caf\xe9,{\\rtf1 x},5);");
    win::DragAcceptFiles(window, win::FALSE);

    EXPECT_EQ(RevokeDragDrop(window), S_OK);
    EXPECT_EQ(RevokeDragDrop(window), DRAGDROP_E_NOTREGISTERED);
    target->Release();

    // A target that wants none of it leaves the drag refused.
    auto* refusing = new RecordingTarget(DROPEFFECT_NONE);
    ASSERT_EQ(RegisterDragDrop(window, refusing), S_OK);
    refusing->Release();  // the window holds it now
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST(DragSource, ADragThatNobodyTakesIsCancelled) {
    auto* data = new DataObject;
    data->SetBytes(win::CF_TEXT, "moved");
    DWORD effect = 99;
    // The offscreen desktop has no drop site, so the drag ends at once without a drop.
    PlainSource source;
    EXPECT_EQ(DoDragDrop(data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect), DRAGDROP_S_CANCEL);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    EXPECT_EQ(DoDragDrop(nullptr, nullptr, DROPEFFECT_COPY, &effect), E_INVALIDARG);
    data->Release();
}

}  // namespace
}  // namespace ole
