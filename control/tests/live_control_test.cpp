// The control in run mode as a user drives it: the idle tick's scroll bars, caret and change events.
#include "control/tests/live_control.h"
#include "control/tests/host/sited_control.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <QWheelEvent>

#include <random>

#include "control/ctrl_registry.h"
#include "control/tests/host_reference.h"
#include "engine/caret_state.h"
#include "engine/font_table.h"
#include "engine/par_cursor.h"
#include "engine/paragraph.h"
#include "engine/run_list.h"
#include "platform/win/clipboard.h"
#include "platform/win/scrollbar.h"
#include "platform/win/window.h"
#include "render/layout.h"
#include "render/line_record.h"

extern "C" std::int16_t RYX_SETWRITEPROTECT(CtrlRef, std::int16_t);

namespace {

// How many pixels of the caret's column, over its height, are dark on the user's screen.
int DarkCaretPixels(const QImage& screen, const RYXTEXT* doc) {
    win::POINT at{};
    win::GetCaretPos(&at);
    int dark = 0;
    for (int y = at.y; y < at.y + doc->caret.height && y < screen.height(); ++y)
        if (at.x >= 0 && at.x < screen.width() && qGray(screen.pixel(at.x, y)) < 100) ++dark;
    return dark;
}

// The share of dark pixels over the first characters of the first line: high where the text is
// shown selected (inverted), low where it is plain.
double DarkShare(const QImage& screen, const RYXTEXT* doc) {
    const ParRecord* par = DocPar(doc, 0);
    int dark = 0;
    int all = 0;
    for (int y = par->top + 1; y < par->top + doc->caret.height - 1; ++y) {
        for (int x = par->left + 2; x < par->left + 30; ++x, ++all)
            if (qGray(screen.pixel(x, y - doc->scrollVert)) < 100) ++dark;
    }
    return all > 0 ? static_cast<double>(dark) / all : 0;
}

std::string LongText(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += "Line " + std::to_string(i) + " of a long plan\r\n";
    return text;
}

TEST_F(LiveControl, AWindowDestroyedWithTheCaretLeavesNoCaretBehind) {
    Type("ab");
    ASSERT_TRUE(PumpUntil([] { return SystemCaret.created != 0; }));
    ASSERT_EQ(SystemCaret.window, window);
    win::DestroyWindow(window);
    control.reset();
    EXPECT_EQ(SystemCaret.window, nullptr);
    EXPECT_EQ(SystemCaret.created, 0);
}

TEST_F(LiveControl, TheWheelScrollsTheDocumentDownAndSideways) {
    const std::string text = LongText(200);
    SetProp(PropCode::Text, reinterpret_cast<win::LPARAM>(text.c_str()));
    Pump(400);
    ASSERT_EQ(control->Block().vScrollShown, 1);
    ASSERT_EQ(control->Block().hScrollShown, 1);  // the page is wider than the window
    QWidget* widget = win::WidgetFromWindow(window);
    auto turn = [widget](QPoint angle) {
        const QPointF at(20, 20);
        QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &wheel);
        Pump(60);
    };
    turn(QPoint(0, -120));  // a notch toward the user
    const std::int32_t down = control->Block().ScrollVert;
    EXPECT_GT(down, 0);
    EXPECT_EQ(win::GetScrollPos(window, win::SB_VERT), down);
    turn(QPoint(0, 120));
    EXPECT_EQ(control->Block().ScrollVert, 0);
    turn(QPoint(-120, 0));  // tilted right
    EXPECT_GT(control->Block().ScrollHorz, 0);
    turn(QPoint(120, 0));
    EXPECT_EQ(control->Block().ScrollHorz, 0);
}

TEST_F(LiveControl, CaretStaysVisibleAfterTypingAndAfterARepaint) {
    Type("ab");
    auto caretShown = [this] { return DarkCaretPixels(Screen(), Doc()) >= Doc()->caret.height - 1; };
    ASSERT_GT(Doc()->caret.height, 4);
    EXPECT_TRUE(PumpUntil(caretShown));
    win::InvalidateRect(window, nullptr, win::TRUE);
    win::UpdateWindow(window);
    // The paint hid it; the next tick shows it again.
    EXPECT_TRUE(PumpUntil(caretShown));
}

TEST_F(LiveControl, LongDocumentShowsAVerticalBarThatFollowsPaging) {
    const std::string text = LongText(200);
    SetProp(PropCode::Text, reinterpret_cast<win::LPARAM>(text.c_str()));
    Pump(400);
    win::SCROLLINFO info{sizeof(info), win::SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(win::GetScrollInfo(window, win::SB_VERT, &info));
    EXPECT_EQ(control->Block().vScrollShown, 1);
    const std::int32_t client = control->Block().clientHeight;
    // The bar reaches until the document's end stands in the middle of the window.
    EXPECT_EQ(info.nMax - static_cast<int>(info.nPage), Doc()->docHeight - client / 2);
    EXPECT_EQ(static_cast<int>(info.nPage), client);
    EXPECT_EQ(info.nPos, 0);
    Key(win::VK_NEXT);
    Key(win::VK_NEXT);
    Pump(250);
    EXPECT_GT(win::GetScrollPos(window, win::SB_VERT), 0);
    EXPECT_EQ(win::GetScrollPos(window, win::SB_VERT), control->Block().ScrollVert);
}

TEST_F(LiveControl, TypingReachesTheHostAsRYXChangeFromTheTick) {
    SetProp(PropCode::ChangeEventMask, 0x20000);
    Pump(500);
    sink.changes.clear();
    Type("x");
    Pump(600);
    ASSERT_TRUE(sink.Saw(18));
    EXPECT_EQ(sink.changes.back().newValue, -1);
}

TEST_F(LiveControl, TickSurvivesAControlDestroyedByItsEvent) {
    SitedControl second{{.width = 100, .height = 100}};
    win::HWND secondWindow = second.Window();
    win::HWND target = secondWindow;
    second.SetEventSink([&target](DISPID, ole::EventArgs&) {
        if (target != nullptr) win::DestroyWindow(std::exchange(target, nullptr));
    });
    MCTRCtlProc(second.get(), secondWindow, MSG_SET_PROP, static_cast<win::WPARAM>(PropCode::ChangeEventMask),
                0x10);
    Pump(600);
    EXPECT_EQ(target, nullptr);
    EXPECT_FALSE(win::IsWindow(secondWindow));
    // This one lives on and still gets its ticks.
    SetProp(PropCode::ChangeEventMask, 0x20000);
    Type("y");
    Pump(600);
    EXPECT_TRUE(sink.Saw(18));
}

TEST_F(LiveControl, SelectionStaysShownThroughRepaintsAndGoesWhenItChanges) {
    Type("Hello world");
    Key(win::VK_HOME);
    Pump(200);
    EXPECT_LT(DarkShare(Screen(), Doc()), 0.4);
    SetKeys({win::VK_SHIFT});
    Key(win::VK_END);
    SetKeys({});
    Pump(200);
    EXPECT_GT(DarkShare(Screen(), Doc()), 0.6);
    win::InvalidateRect(window, nullptr, win::TRUE);
    win::UpdateWindow(window);
    Pump(400);  // the timed repaint too
    EXPECT_GT(DarkShare(Screen(), Doc()), 0.6);
    Key(win::VK_RIGHT);
    Pump(400);
    EXPECT_LT(DarkShare(Screen(), Doc()), 0.4);

    // A selection made by the host shows as well, and survives a repaint.
    SetProp(PropCode::SelStart, 0);
    SetProp(PropCode::SelLength, 8);
    Pump(200);
    EXPECT_GT(DarkShare(Screen(), Doc()), 0.6);
    win::InvalidateRect(window, nullptr, win::TRUE);
    win::UpdateWindow(window);
    Pump(400);
    EXPECT_GT(DarkShare(Screen(), Doc()), 0.6);
}

TEST_F(LiveControl, CopyAndPasteKeysCarryFormattedTextThroughTheSystemClipboard) {
    SetProp(PropCode::FormatPaste, 1);
    Type("Bold");
    SetKeys({win::VK_SHIFT});
    Key(win::VK_HOME);
    SetKeys({});
    SetProp(PropCode::FontBold, 1);
    SetKeys({win::VK_CONTROL});
    Key('C');
    SetKeys({});
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Bold");
    Key(win::VK_END);
    SetProp(PropCode::FontBold, 0);
    Type(" plain ");
    SetKeys({win::VK_CONTROL});
    Key('V');
    SetKeys({});
    const ParRecord* par = DocPar(Doc(), 0);
    ASSERT_STREQ(par->text, "Bold plain Bold");
    EXPECT_NE(FontAt(Doc()->fonts, RunsValueAt(&par->fontRuns, 12)).bold, 0);
    EXPECT_EQ(FontAt(Doc()->fonts, RunsValueAt(&par->fontRuns, 6)).bold, 0);
    EXPECT_EQ(Doc()->cursor.offset, 15);

    // Shift+Insert pastes too; Ctrl+X cuts.
    SetKeys({win::VK_SHIFT});
    Key(win::VK_INSERT);
    SetKeys({});
    EXPECT_STREQ(DocPar(Doc(), 0)->text, "Bold plain BoldBold");
    SetKeys({win::VK_SHIFT});
    for (int i = 0; i < 4; ++i) Key(win::VK_LEFT);
    SetKeys({win::VK_CONTROL});
    Key('X');
    SetKeys({});
    EXPECT_STREQ(DocPar(Doc(), 0)->text, "Bold plain Bold");
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Bold");
}

TEST_F(LiveControl, ShiftDeleteCutsAndDeletesNothingWhenTheClipboardFails) {
    Type("keep this");
    SetKeys({win::VK_SHIFT});
    Key(win::VK_HOME);
    // Another window holds the clipboard open: the copy cannot be made.
    ASSERT_TRUE(win::OpenClipboard(nullptr));
    Key(win::VK_DELETE);
    win::CloseClipboard();
    EXPECT_STREQ(DocPar(Doc(), 0)->text, "keep this");
    Key(win::VK_DELETE);
    SetKeys({});
    EXPECT_STREQ(DocPar(Doc(), 0)->text, "");
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "keep this");
}

// The lines as a full layout of the paragraph makes them.
std::vector<LineRecord> FreshLines(RYXTEXT* doc, std::int32_t p) {
    ParRecord copy;
    ParCopy(&copy, DocPar(doc, p));
    ParInvalidateLines(doc, &copy, p);
    LayoutParRecord(doc, &copy);
    std::vector<LineRecord> lines;
    for (std::uint32_t i = 0; i < copy.lines.count; ++i) lines.push_back(*DAAt<LineRecord>(&copy.lines, i));
    ParFree(&copy);
    return lines;
}

bool SameLines(const std::vector<LineRecord>& a, const ParRecord* par) {
    if (a.size() != par->lines.count) return false;
    for (std::uint32_t i = 0; i < par->lines.count; ++i) {
        const LineRecord& b = *DAAt<LineRecord>(&par->lines, i);
        if (a[i].start != b.start || a[i].height != b.height || a[i].screenWidth != b.screenWidth ||
            a[i].itemCount != b.itemCount || a[i].fontRun != b.fontRun || a[i].ascent != b.ascent)
            return false;
    }
    return true;
}

TEST_F(LiveControl, TypingAndDeletingBreakLinesAsAFullLayoutDoes) {
    std::mt19937 random(20261214);
    const char* words[] = {"a", "plan ", "of ", "several ", "wordsthatrunlongerthanalineofthewindowcanhold ",
                           "\t"};
    Type("Start ");
    for (int round = 0; round < 40; ++round) {
        for (int step = 0; step < 8; ++step) {
            switch (random() % 6) {
                case 0:
                case 1:
                    Type(words[random() % 6]);
                    break;
                case 2:
                    Post(win::WM_KEYDOWN, win::VK_BACK);
                    break;
                case 3:
                    Post(win::WM_KEYDOWN, win::VK_DELETE);
                    break;
                case 4:
                    Post(win::WM_KEYDOWN, win::VK_LEFT, static_cast<win::LPARAM>(1 + random() % 12));
                    break;
                default:
                    Post(win::WM_KEYDOWN, random() % 2 ? win::VK_UP : win::VK_DOWN);
                    break;
            }
        }
        Pump(20);
        const ParRecord* par = DocPar(Doc(), 0);
        ASSERT_TRUE(SameLines(FreshLines(Doc(), 0), par)) << "round " << round << ": " << par->text;
    }
}

// "abc DEF ghi" with DEF selected, and the window points over its characters, for dragging.
class DragControl : public LiveControl {
  protected:
    void SetUp() override {
        LiveControl::SetUp();
        Type("abc DEF ghi");
        inSelection = PointAt(5);
        dropPoint = PointAt(11);
        PointAt(4);
        SetKeys({win::VK_SHIFT});
        for (int i = 0; i < 3; ++i) Key(win::VK_RIGHT);
        SetKeys({});
        ASSERT_EQ(Doc()->selStart.offset, 4);
        ASSERT_EQ(Doc()->selEnd.offset, 7);
    }
    // The window point in the middle of the caret's height before the character at offset.
    win::POINT PointAt(int offset) {
        Key(win::VK_HOME);
        for (int i = 0; i < offset; ++i) Key(win::VK_RIGHT);
        Pump(20);
        return win::POINT{Doc()->caret.x - control->Block().ScrollHorz,
                          Doc()->caret.y - Doc()->scrollVert + Doc()->caret.height / 2};
    }
    void Mouse(win::UINT message, win::POINT at, win::WPARAM keys = win::MK_LBUTTON) {
        Post(message, keys, win::MAKELPARAM(at.x, at.y));
    }
    // Press in the selection and pull it out: the first move starts the drag loop, which then
    // takes every mouse message queued after it.
    void PressAndPull(win::WPARAM keys = win::MK_LBUTTON) {
        Mouse(win::WM_LBUTTONDOWN, inSelection, keys);
        Mouse(win::WM_MOUSEMOVE, win::POINT{inSelection.x + 5, inSelection.y}, keys);
    }
    std::string Text(CRyx32Ctrl* which, int par = 0) { return DocPar(which->Block().document, par)->text; }

    win::POINT inSelection{};
    win::POINT dropPoint{};
};

TEST_F(DragControl, DraggedSelectionFollowsTheMouseAndMovesWhereReleased) {
    PressAndPull();
    Mouse(win::WM_MOUSEMOVE, dropPoint);
    // While the loop holds the mouse the caret follows it and the selection stays; then the release.
    int cursorDuring = -1;
    int selEndDuring = -1;
    win::POINT caretDuring{};
    QTimer::singleShot(150, [&] {
        cursorDuring = Doc()->cursor.offset;
        selEndDuring = Doc()->selEnd.offset;
        win::GetCaretPos(&caretDuring);
        Mouse(win::WM_LBUTTONUP, dropPoint, 0);
    });
    ASSERT_TRUE(PumpUntil([&] { return Text(control.get()) != "abc DEF ghi"; }));
    EXPECT_EQ(cursorDuring, 11);
    EXPECT_EQ(selEndDuring, 7);
    EXPECT_EQ(caretDuring.x, dropPoint.x);
    EXPECT_EQ(Text(control.get()), "abc  ghiDEF");
    EXPECT_EQ(Doc()->dragArmed, 0);
    EXPECT_EQ(control->Block().leftButtonHeld, 0);
    EXPECT_EQ(win::GetCapture(), nullptr);
    // One undo takes the whole move back.
    SetKeys({win::VK_MENU});
    Post(win::WM_SYSKEYDOWN, win::VK_BACK);
    Pump(30);
    SetKeys({});
    EXPECT_EQ(Text(control.get()), "abc DEF ghi");
}

TEST_F(DragControl, DropIntoItsOwnSelectionOrAfterEscapeChangesNothing) {
    struct Case {
        const char* name;
        bool escape;
    };
    for (const Case& c : {Case{"into its own selection", false}, Case{"escape", true}}) {
        PressAndPull();
        if (c.escape) {
            Mouse(win::WM_MOUSEMOVE, dropPoint);
            Post(win::WM_KEYDOWN, win::VK_ESCAPE);
            Mouse(win::WM_LBUTTONUP, dropPoint, 0);
        } else {
            Mouse(win::WM_MOUSEMOVE, win::POINT{inSelection.x + 6, inSelection.y});
            Mouse(win::WM_LBUTTONUP, win::POINT{inSelection.x + 6, inSelection.y}, 0);
        }
        Pump(100);
        EXPECT_EQ(Text(control.get()), "abc DEF ghi") << c.name;
        EXPECT_EQ(control->Block().leftButtonHeld, 0) << c.name;
        EXPECT_EQ(Doc()->dragArmed, 0) << c.name;
        EXPECT_EQ(Doc()->dragContext, nullptr) << c.name;
    }
}

TEST_F(DragControl, WithCtrlTheDragCopies) {
    SetKeys({win::VK_CONTROL});
    PressAndPull(win::MK_LBUTTON | win::MK_CONTROL);
    Mouse(win::WM_MOUSEMOVE, dropPoint, win::MK_LBUTTON | win::MK_CONTROL);
    Mouse(win::WM_LBUTTONUP, dropPoint, win::MK_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return Text(control.get()) != "abc DEF ghi"; }));
    SetKeys({});
    EXPECT_EQ(Text(control.get()), "abc DEF ghiDEF");
}

TEST_F(DragControl, ASelectionDraggedIntoASecondControlMovesThere) {
    SitedControl other{{.top = 300, .width = 320, .height = 100}};
    const win::HWND otherWindow = other.Window();
    ASSERT_NE(otherWindow, nullptr);
    const std::string text = "xyz";
    MCTRCtlProc(other.get(), otherWindow, MSG_SET_PROP, static_cast<win::WPARAM>(PropCode::Text),
                reinterpret_cast<win::LPARAM>(text.c_str()));
    Pump(50);
    // The mouse stays with the first window; the point lies over the second one's text end.
    win::POINT over{200, 10};
    win::ClientToScreen(otherWindow, &over);
    win::ScreenToClient(window, &over);
    // The new window took the focus; the user comes back to the first one, selection and all.
    win::SetFocus(window);
    Pump(20);
    PressAndPull();
    Mouse(win::WM_MOUSEMOVE, over);
    Mouse(win::WM_LBUTTONUP, over, 0);
    ASSERT_TRUE(PumpUntil([&] { return Text(other.get()) != "xyz"; }));
    EXPECT_EQ(Text(other.get()), "xyzDEF");
    EXPECT_EQ(Text(control.get()), "abc  ghi");
    EXPECT_EQ(win::GetFocus(), otherWindow);
    win::DestroyWindow(otherWindow);
}

TEST_F(LiveControl, AClickThatTakesTheFocusDoesNotLeaveADragBehind) {
    Type("one two three");
    const win::POINT first{Doc()->caret.x, Doc()->caret.y + Doc()->caret.height / 2};
    win::SetFocus(nullptr);
    Pump(20);
    // A quick click: the release is queued before the click's repeat with the focus.
    Post(win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::MAKELPARAM(4, first.y));
    Post(win::WM_LBUTTONUP, 0, win::MAKELPARAM(4, first.y));
    Pump(50);
    EXPECT_EQ(win::GetFocus(), window);
    EXPECT_EQ(control->Block().leftButtonHeld, 0);
    EXPECT_EQ(win::GetCapture(), nullptr);
    EXPECT_EQ(Doc()->cursor.offset, 0);
    // Moving the mouse afterwards selects nothing.
    Post(win::WM_MOUSEMOVE, 0, win::MAKELPARAM(first.x, first.y));
    Pump(50);
    EXPECT_EQ(Doc()->selStart.offset, Doc()->selEnd.offset);
}

// A jump to the end and back scrolls the window's pixels and paints the uncovered part: what the
// user sees must be what a full repaint shows.
TEST_F(LiveControl, TheViewAfterAJumpEqualsAFullRepaint) {
    const std::string text = LongText(200);
    SetProp(PropCode::Text, reinterpret_cast<win::LPARAM>(text.c_str()));
    Pump(400);
    auto repainted = [this] {
        win::InvalidateRect(window, nullptr, win::TRUE);
        win::UpdateWindow(window);
        Pump(200);
        return Screen();
    };
    SetKeys({win::VK_CONTROL});
    Key(win::VK_END);
    Pump(400);
    const QImage atEnd = Screen();
    EXPECT_EQ(atEnd, repainted());
    Key(win::VK_HOME);
    Pump(400);
    const QImage atTop = Screen();
    EXPECT_EQ(atTop, repainted());
    SetKeys({});
}

// A host that holds painting off through the C interface and replaces text in the meantime (the
// writer's save puts its header in and takes it out again so) sees the window repainted when it lets
// painting back on, as a full repaint shows it.
TEST_F(LiveControl, TextReplacedWhilePaintingIsHeldQuietlyShowsWhenTheHoldEnds) {
    const std::string text = LongText(6);
    SetProp(PropCode::Text, reinterpret_cast<win::LPARAM>(text.c_str()));
    Pump(300);
    const QImage before = Screen();
    CtrlRegistryAdd(control.get());
    const HostReference host(control.get());
    EXPECT_EQ(RYX_SETWRITEPROTECT(host.Ref(), 2), 0);
    SetProp(PropCode::SelStart, 0);
    SetProp(PropCode::SelLength, 4);
    SetProp(PropCode::SelText, reinterpret_cast<win::LPARAM>("Paragraph"));
    EXPECT_EQ(RYX_SETWRITEPROTECT(host.Ref(), 0), 2);
    CtrlRegistryRemove(control.get());
    Pump(300);
    const QImage after = Screen();
    EXPECT_NE(after, before);
    win::InvalidateRect(window, nullptr, win::TRUE);
    win::UpdateWindow(window);
    Pump(200);
    EXPECT_EQ(after, Screen());
}

// Paragraphs with space before them (an at-least line height): the space is painted too, so a
// jump shows no piece of the picture that was there before.
TEST_F(LiveControl, TheSpaceBeforeParagraphsIsPaintedAfterAJump) {
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < 40; ++i) rtf += "\\pard\\sl2160 Paragraph " + std::to_string(i) + "\\par ";
    rtf += "}";
    SetProp(PropCode::FText, reinterpret_cast<win::LPARAM>(rtf.c_str()));
    Pump(400);
    const ParRecord* first = DocPar(Doc(), 0);
    const ParRecord* second = DocPar(Doc(), 1);
    ASSERT_GT(second->top - (first->top + first->height), 100);
    // Dark pixels in the window between the first two paragraphs, where only paper belongs.
    auto darkInGap = [&] {
        const QImage screen = Screen();
        int dark = 0;
        for (int y = first->top + first->height - Doc()->scrollVert; y < second->top - Doc()->scrollVert; ++y)
            for (int x = 0; x < 200; ++x)
                if (y >= 0 && y < screen.height() && qGray(screen.pixel(x, y)) < 100) ++dark;
        return dark;
    };
    SetKeys({win::VK_CONTROL});
    Key(win::VK_END);
    Pump(400);
    Key(win::VK_HOME);
    Pump(400);
    SetKeys({});
    ASSERT_EQ(Doc()->scrollVert, first->top);
    EXPECT_EQ(darkInGap(), 0);
}

}  // namespace
