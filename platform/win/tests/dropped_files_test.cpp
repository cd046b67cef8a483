/*
 * Tests file drops: DropFiles sends a Qt drag-enter and drop to the widget behind a window, and a
 * window that has called DragAcceptFiles gets WM_DROPFILES with an HDROP whose names and point it
 * reads with DragQueryFile and DragQueryPoint before freeing it with DragFinish. The second test
 * hands those functions blocks that are too small or whose header claims more names than it holds.
 */
#include "platform/win/dropped_files.h"

#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "platform/win/global_memory.h"
#include "platform/win/tests/window_recorder.h"
#include "platform/win/window_widget.h"

namespace win {
namespace {

using testing::WindowRecorder;

// Drags the files over the window's widget and drops them at (x, y); answers whether the drop was
// taken.
bool DropFiles(HWND window, const QList<QUrl>& urls, int x, int y) {
    QMimeData mime;
    mime.setUrls(urls);
    QWidget* widget = WidgetFromWindow(window);
    QDragEnterEvent enter(QPoint(x, y), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &enter);
    QDropEvent drop(QPointF(x, y), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &drop);
    // A drop counts only if both the enter and the drop event were accepted.
    return enter.isAccepted() && drop.isAccepted();
}

TEST(DroppedFiles, AWindowThatAcceptsFilesGetsTheirNamesAndTheDropPoint) {
    WindowRecorder recorder;
    const HWND window = recorder.Create(WS_VISIBLE, 0, 0, 200, 100);
    std::vector<std::string> names;
    POINT point{};
    BOOL inClient = FALSE;
    recorder.handlers[WM_DROPFILES] = [&](HWND, WPARAM wParam, LPARAM) -> LRESULT {
        auto drop = reinterpret_cast<HDROP>(wParam);
        // Index 0xFFFFFFFF asks for the number of names instead of one name.
        const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            char name[260];
            DragQueryFile(drop, i, name, sizeof name);
            names.push_back(name);
        }
        // With a 5-byte buffer 4 characters and the NUL fit; a null buffer returns the full
        // length, 15 for "/tmp/a plan.kv3", and an index equal to the count returns 0.
        char small[5];
        EXPECT_EQ(DragQueryFile(drop, 0, small, sizeof small), 4u);  // cut to fit
        EXPECT_EQ(DragQueryFile(drop, 0, nullptr, 0), 15u);
        EXPECT_EQ(DragQueryFile(drop, count, small, sizeof small), 0u);
        inClient = DragQueryPoint(drop, &point);
        DragFinish(drop);
        return 0;
    };

    const QList<QUrl> files = {QUrl::fromLocalFile("/tmp/a plan.kv3"), QUrl::fromLocalFile("/tmp/b.txt"),
                               QUrl("https://example.org/not-a-file")};
    EXPECT_FALSE(DropFiles(window, files, 30, 40));  // not accepted yet
    DragAcceptFiles(window, TRUE);
    EXPECT_TRUE(AcceptsDroppedFiles(window));
    EXPECT_TRUE(DropFiles(window, files, 30, 40));
    WindowRecorder::Spin();
    // The https URL is no local file, so only the two paths arrive.
    EXPECT_EQ(names, (std::vector<std::string>{"/tmp/a plan.kv3", "/tmp/b.txt"}));
    EXPECT_EQ(point.x, 30);
    EXPECT_EQ(point.y, 40);
    EXPECT_TRUE(inClient);

    // A drag without files passes by.
    EXPECT_FALSE(DropFiles(window, {QUrl("https://example.org/")}, 1, 1));
    DragAcceptFiles(window, FALSE);
    EXPECT_FALSE(AcceptsDroppedFiles(window));
    DestroyWindow(window);
}

TEST(DroppedFiles, ABlockThatIsNoDropReadsAsEmpty) {
    HGLOBAL tiny = GlobalAlloc(GHND, 4);
    POINT point{};
    EXPECT_EQ(DragQueryFile(tiny, 0xFFFFFFFF, nullptr, 0), 0u);
    EXPECT_FALSE(DragQueryPoint(tiny, &point));
    GlobalFree(tiny);
    // A header that claims more names than the block holds gives empty names past its end.
    const char* names[] = {"one"};
    HDROP drop = MakeDropHandle(names, 1, POINT{1, 2}, TRUE);
    // The count sits after the POINT and BOOL at the head of the block; raising it to 50 with one
    // name stored makes index 40 point past the data.
    auto* count =
        reinterpret_cast<UINT*>(static_cast<char*>(GlobalLock(drop)) + sizeof(POINT) + sizeof(BOOL));
    *count = 50;
    GlobalUnlock(drop);
    char name[8] = "x";
    EXPECT_EQ(DragQueryFile(drop, 40, name, sizeof name), 0u);
    EXPECT_STREQ(name, "");
    DragFinish(drop);
}

}  // namespace
}  // namespace win
