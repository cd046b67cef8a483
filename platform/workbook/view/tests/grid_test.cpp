// The grid as the user meets it: painted pixels, keys and the mouse, offscreen.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTabBar>

#include "platform/workbook/view/edit_bar.h"
#include "platform/workbook/view/grid_view.h"
#include "platform/workbook/view/range_edit.h"
#include "platform/workbook/view/tests/book_calls.h"

namespace workbook {
namespace {

using namespace testing;

// Each test gets a fresh TF1Book shown at 640×480, with events counted from construction.
class GridTest : public ::testing::Test {
  protected:
    // events is declared after book, so book is already built when the counter attaches to it
    // here. processEvents lets the show and layout finish before the first paint or hit test.
    GridTest() : events(book) {
        book.resize(640, 480);
        book.show();
        QApplication::processEvents();
    }

    // PaintGrid renders offscreen. Tests read pixels at rectangles taken from CellRect, which uses
    // 0-based row and column.
    QImage Paint() { return PaintGrid(book); }

    // The text of the control's message box, which is then closed; empty when none is open.
    QString TakeMessageBox() {
        // The box is deleted after its text is taken, so each refusal is seen once and a later
        // call returns empty.
        auto* box = book.findChild<QMessageBox*>();
        if (!box) return {};
        const QString text = box->text();
        delete box;
        return text;
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
        // Keys go to whichever widget has focus, such as the in-cell editor or the edit bar, and
        // fall back to the grid. The release is sent to the focus widget afresh, because the press
        // may have moved focus, for example when Return ends an edit.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &book.Grid();
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : target, &release);
    }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* viewport = book.Grid().viewport();
        // Local and global positions come from the same point, so hit tests agree. A release
        // reports no buttons held, as a real one does.
        QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                          modifiers);
        QApplication::sendEvent(viewport, &event);
    }

    // Dark pixels (text) inside the rectangle.
    static int InkIn(const QImage& image, const QRect& rect) {
        // Counting starts two pixels in and stops short of the far edges, so gridlines and borders
        // are not counted as ink. A gray level below 100 counts as dark.
        int ink = 0;
        for (int y = rect.top() + 2; y < rect.bottom() - 1; ++y)
            for (int x = rect.left() + 2; x < rect.right() - 1; ++x)
                if (qGray(image.pixel(x, y)) < 100) ++ink;
        return ink;
    }

    TF1Book book;
    EventCount events;
};

// A1's long text spills across B1 because B1 is empty, while A2 stays blank. C3 gets a solid
// pattern, and the selection is moved to E9 before painting so C3's centre shows its pattern
// colour.
TEST_F(GridTest, PaintsPatternsTextAndOverflowOnlyWhereCellsAre) {
    book.SetCellText(1, 1, "Long text that runs on");
    book.SetCellText(2, 2, "x");
    book.SetSelection("C3");
    book.ChangeSelectionStyles([](Style& s) {
        s.pattern = 1;
        // The value 0x0000FF is expected to paint as QColor(255, 0, 0), so the colour's low byte
        // is the red one.
        s.patternForeground = 0x0000FF;  // red
    });
    book.SetSelection("E9");
    const QImage image = Paint();
    const QRect a1 = book.Grid().CellRect(0, 0), b1 = book.Grid().CellRect(0, 1),
                c1 = book.Grid().CellRect(0, 2);
    EXPECT_GT(InkIn(image, a1), 0);
    EXPECT_GT(InkIn(image, b1), 0);  // the text overflows into the empty B1
    EXPECT_EQ(InkIn(image, book.Grid().CellRect(1, 0)), 0);
    const QPoint c3 = book.Grid().CellRect(2, 2).center();
    EXPECT_EQ(QColor(image.pixel(c3)), QColor(255, 0, 0));
    // B2 holds text, so A2's overflow (none here) and B2's text stay apart; C1 is empty.
    EXPECT_EQ(InkIn(image, c1.adjusted(c1.width() / 2, 0, 0, 0)), 0);
}

// Column widths scale with ViewScale, so 200 doubles them. HideColumns(2, 2, true) hides only
// column B (1-based), so C's left edge meets B's.
TEST_F(GridTest, ScaleHiddenColumnsAndCharts) {
    const int width = book.Grid().ColumnWidth(0);
    book.SetViewScale(200);
    EXPECT_EQ(book.Grid().ColumnWidth(0), 2 * width);
    book.SetViewScale(100);
    book.HideColumns(2, 2, true);
    EXPECT_EQ(book.Grid().CellRect(0, 2).left(), book.Grid().CellRect(0, 1).left());
    // Arrow keys step over the hidden column.
    book.Grid().setFocus();
    // From A1, Right skips the hidden B and lands on column 3. The keyboard move fires exactly one
    // SelChange.
    Key(Qt::Key_Right);
    EXPECT_EQ(book.Col(), 3);
    EXPECT_EQ(events.selChange, 1);

    book.SetCellText(1, 5, "3");
    book.SetCellText(2, 5, "9");
    book.SetSelection("E1:E2");
    // In chart mode, a drag from (300, 200) to (400, 300) places a chart fed by E1:E2, after which
    // the mode goes back to 0.
    book.SetMode(kChartMode);
    Mouse(QEvent::MouseButtonPress, {300, 200});
    Mouse(QEvent::MouseMove, {400, 300});
    Mouse(QEvent::MouseButtonRelease, {400, 300});
    EXPECT_EQ(book.Mode(), 0);
    ASSERT_EQ(book.Charts(book.Book().ActiveSheet().Id()).size(), 1u);
    const QImage image = Paint();
    // Counts pixels of the chart's bar colour inside the dragged square. With values 3 and 9, more
    // than 100 of its 10,000 pixels should be bars.
    int blue = 0;
    for (int y = 200; y < 300; ++y)
        for (int x = 300; x < 400; ++x) blue += QColor(image.pixel(x, y)) == QColor(0x33, 0x66, 0xCC);
    EXPECT_GT(blue, 100);
    // The chart follows its values.
    book.SetCellText(1, 5, "0");
    book.SetCellText(2, 5, "0");
    const QImage flat = Paint();
    int flatBlue = 0;
    for (int y = 200; y < 300; ++y)
        for (int x = 300; x < 400; ++x) flatBlue += QColor(flat.pixel(x, y)) == QColor(0x33, 0x66, 0xCC);
    EXPECT_LT(flatBlue, blue / 4);
}

// A printable key starts an edit with that character. Return commits, moves down a row and fires
// one Modified. F2 reopens the entry as text, and Escape drops the typed 9.
TEST_F(GridTest, TypingEntersAndKeysMoveAndExtend) {
    book.Grid().setFocus();
    Key(Qt::Key_4, Qt::NoModifier, "4");
    ASSERT_TRUE(book.Grid().IsEditing());
    Key(Qt::Key_2, Qt::NoModifier, "2");
    Key(Qt::Key_Return);
    EXPECT_EQ(book.CellText(1, 1), "42");
    EXPECT_EQ(book.Row(), 2);
    EXPECT_EQ(events.modified, 1);
    Key(Qt::Key_Up);
    Key(Qt::Key_F2);
    ASSERT_TRUE(book.Grid().IsEditing());
    EXPECT_EQ(book.Grid().viewport()->findChild<QLineEdit*>()->text(), "42");
    Key(Qt::Key_9, Qt::NoModifier, "9");
    Key(Qt::Key_Escape);
    EXPECT_EQ(book.CellText(1, 1), "42");
    // Shift+arrows extend the block while the active cell stays at A1. Delete clears the whole
    // block, counts as the second modification, and is reported with its Windows virtual-key code.
    // Tab and Shift+Tab move the active cell, collapse the block and keep focus in the grid. The
    // key-up count covers every release sent here.
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(book.Selection(), "A1:B2");
    EXPECT_EQ(book.Row(), 1);
    Key(Qt::Key_Delete);
    EXPECT_EQ(book.CellText(1, 1), "");
    EXPECT_EQ(events.lastKey, 0x2E);  // VK_DELETE
    Key(Qt::Key_Tab);
    EXPECT_EQ(book.Selection(), "B1");
    EXPECT_TRUE(book.Grid().hasFocus());
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(book.Selection(), "A1");
    EXPECT_EQ(events.modified, 2);
    EXPECT_GE(events.keyUp, 10);
}

// The vertical scroll bar spans the rows in use and a screen more, so its thumb lands in the data;
// paging past the end makes room as the user goes.
TEST_F(GridTest, TheScrollRangeFollowsTheRowsInUsePlusAScreen) {
    // Fills rows 1 to 300. screen is how many rows lie between the top visible row and the last
    // visible one.
    for (int row = 1; row <= 300; ++row) book.SetCellText(row, 1, std::to_string(row));
    QScrollBar* bar = book.Grid().verticalScrollBar();
    const int screen = book.Grid().LastVisibleRow() - book.Book().ActiveSheet().topLeft.row;
    // The maximum must lie between 299 and 300 plus a screen and one, which leaves room for
    // rounding at either end.
    EXPECT_GE(bar->maximum(), 300 - 1);
    EXPECT_LE(bar->maximum(), 300 + screen + 1);
    // The thumb at the end lands a screen past the last rows in use, not tens of thousands of rows on.
    bar->setValue(bar->maximum());
    EXPECT_LE(book.Book().ActiveSheet().topLeft.row, 300 + screen + 1);
    book.Grid().setFocus();
    // Paging far past the data must keep extending the range, so the bar still reaches the active
    // row and its value tracks the top row.
    for (int i = 0; i < 40; ++i) Key(Qt::Key_PageDown);
    EXPECT_GT(book.Row(), 300 + 10 * screen);
    EXPECT_GE(bar->maximum(), book.Row() - 1);
    EXPECT_EQ(bar->value(), book.Book().ActiveSheet().topLeft.row);
}

TEST_F(GridTest, CtrlArrowsJumpToTheEdgesOfTheData) {
    // Ctrl+Down from an empty A1 jumps to the first filled cell, A3, then to the end of the run,
    // A6. Ctrl+End goes to the last used row and column (D20), and Ctrl+Home goes back to A1.
    for (int row = 3; row <= 6; ++row) book.SetCellText(row, 1, "1");
    book.SetCellText(20, 4, "end");
    book.Grid().setFocus();
    Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(book.Row(), 3);
    Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(book.Row(), 6);
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(book.Selection(), "D20");
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(book.Selection(), "A1");
    Key(Qt::Key_PageDown);
    EXPECT_GT(book.Row(), 10);
    // An empty column runs to the last row, which scrolls into view.
    book.SetActiveCell(1, 2);
    Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(book.Row(), book.MaxRow());
    EXPECT_GT(book.TopRow(), book.MaxRow() - 40);
    EXPECT_LE(book.Grid().RowY(book.MaxRow() - 1) + book.Grid().RowHeight(book.MaxRow() - 1),
              book.Grid().viewport()->height());
}

// Ctrl+X clears B1 at once. Ctrl+V into B3:B4 fills both cells from the one cut cell, and the
// relative A1 shifts to each target's row. CellEntryText takes 0-based row and column after its
// first argument. The cut and the paste are one modification each.
TEST_F(GridTest, CutAndPasteKeysMoveCellsAndOneCellFillsTheTargetBlock) {
    book.SetCellText(1, 1, "5");
    book.SetCellText(1, 2, "=A1+1");
    book.SetSelection("B1");
    const int before = events.modified;
    book.Grid().setFocus();
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(book.CellText(1, 2), "");
    book.SetSelection("B3:B4");
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(book.Book().CellEntryText(0, 2, 1), "=A3+1");
    EXPECT_EQ(book.Book().CellEntryText(0, 3, 1), "=A4+1");
    EXPECT_EQ(book.Selection(), "B3:B4");
    EXPECT_EQ(events.modified, before + 2);
}

// The refusal comes at the first key, while the user is still on the locked cell; Return then
// only moves on. Unlocked cells take entries as before.
TEST_F(GridTest, ProtectedTypingIsRefusedAtTheFirstKeyWithTheControlsMessage) {
    // Only B1 is unlocked before protection goes on, so A1 keeps the default locked style.
    book.SetSelection("B1");
    book.ChangeSelectionStyles([](Style& s) { s.locked = false; });
    book.SetSelection("A1");
    book.SetEnableProtection(true);
    const int before = events.modified;
    // These are four ways to start editing locked A1: a typed key, F2, a double-click after the
    // press and release a real one brings, and typing in the edit bar. Each must show the message
    // at once, leave no editor open and the bar empty, and keep the selection.
    const std::function<void()> starts[] = {
        [&] { Key(Qt::Key_7, Qt::NoModifier, "7"); },
        [&] { Key(Qt::Key_F2); },
        [&] {
            const QPoint at = book.Grid().CellRect(0, 0).center();
            Mouse(QEvent::MouseButtonPress, at);
            Mouse(QEvent::MouseButtonRelease, at);
            Mouse(QEvent::MouseButtonDblClick, at);
        },
        [&] {
            book.Bar().Line()->setFocus();
            Key(Qt::Key_7, Qt::NoModifier, "7");
        },
    };
    for (size_t i = 0; i < std::size(starts); ++i) {
        SCOPED_TRACE(i);
        // Focus goes back to the grid each round, because the edit-bar case moves it to the bar.
        book.Grid().setFocus();
        starts[i]();
        EXPECT_EQ(TakeMessageBox(), "Locked cells cannot be changed");
        EXPECT_FALSE(book.Grid().IsEditing());
        EXPECT_EQ(book.Bar().Line()->text(), "");
        EXPECT_EQ(book.Selection(), "A1");
    }
    book.Grid().setFocus();
    // With nothing typed, Return only moves to A2 and shows no message. B1 is unlocked, so its
    // entry goes in, and that is the only modification.
    Key(Qt::Key_Return);
    EXPECT_EQ(book.Selection(), "A2");
    EXPECT_EQ(TakeMessageBox(), "");
    book.SetSelection("B1");
    Key(Qt::Key_7, Qt::NoModifier, "7");
    Key(Qt::Key_Return);
    EXPECT_EQ(TakeMessageBox(), "");
    EXPECT_EQ(book.CellText(1, 2), "7");
    EXPECT_EQ(book.CellText(1, 1), "");
    EXPECT_EQ(events.modified, before + 1);
}

// An entry the control refuses is not lost: the editor stays on its cell with the text, Return,
// Tab, an arrow or a click elsewhere do not move on, and the mended text goes in.
TEST_F(GridTest, ARefusedEntryStaysInTheEditorToBeMended) {
    // Return, Tab, Down and a click on A1 each try to commit the entry, which lacks its closing
    // bracket.
    book.SetSelection("B5");
    const std::function<void()> commits[] = {
        [&] { Key(Qt::Key_Return); },
        [&] { Key(Qt::Key_Tab); },
        [&] { Key(Qt::Key_Down); },
        [&] {
            const QPoint at = book.Grid().CellRect(0, 0).center();
            Mouse(QEvent::MouseButtonPress, at);
            Mouse(QEvent::MouseButtonRelease, at);
        },
    };
    book.Grid().setFocus();
    Key(Qt::Key_Equal, Qt::NoModifier, "=");
    for (const QChar c : QString("sum(b1:b3")) Key(Qt::Key_unknown, Qt::NoModifier, QString(c));
    for (size_t i = 0; i < std::size(commits); ++i) {
        SCOPED_TRACE(i);
        commits[i]();
        EXPECT_EQ(TakeMessageBox(), "Invalid Formula Syntax");
        EXPECT_TRUE(book.Grid().IsEditing());
        EXPECT_EQ(book.Selection(), "B5");
        EXPECT_EQ(book.Bar().Line()->text(), "=sum(b1:b3");
        // Focus goes back to the in-cell editor, so the next commit attempt and the final keys
        // reach it.
        book.Grid().findChild<QLineEdit*>()->setFocus();
    }
    // With the bracket added, the entry commits, moves to B6 and is stored upper-cased. Only this
    // commit fires Modified.
    Key(Qt::Key_ParenRight, Qt::NoModifier, ")");
    Key(Qt::Key_Return);
    EXPECT_EQ(TakeMessageBox(), "");
    EXPECT_FALSE(book.Grid().IsEditing());
    EXPECT_EQ(book.Selection(), "B6");
    EXPECT_EQ(book.Book().CellEntryText(0, 4, 1), "=SUM(B1:B3)");
    EXPECT_EQ(events.modified, 1);
}

// A click at half the header height over B selects B from row 1 to the last row. A click in the
// row header selects "3:3" across to MaxCol.
TEST_F(GridTest, HeaderClicksSelectWholeColumnsAndRowsAndEdgesResize) {
    const QRect b = book.Grid().CellRect(0, 1);
    Mouse(QEvent::MouseButtonPress, {b.center().x(), kColumnHeaderHeight / 2});
    Mouse(QEvent::MouseButtonRelease, {b.center().x(), kColumnHeaderHeight / 2});
    EXPECT_EQ(book.SelStartRow(), 1);
    EXPECT_EQ(book.SelEndRow(), book.MaxRow());
    EXPECT_EQ(book.SelStartCol(), 2);
    const QRect row3 = book.Grid().CellRect(2, 0);
    Mouse(QEvent::MouseButtonPress, {kRowHeaderWidth / 2, row3.center().y()});
    Mouse(QEvent::MouseButtonRelease, {kRowHeaderWidth / 2, row3.center().y()});
    EXPECT_EQ(book.Selection(), "3:3");
    EXPECT_EQ(book.SelEndCol(), book.MaxCol());
    const int before = events.modified;
    // Pressing one pixel right of B's edge grabs the border. Dragging 40 pixels widens B by about
    // 40, within 2 pixels of rounding, and counts as one modification.
    Mouse(QEvent::MouseButtonPress, {b.right() + 1, kColumnHeaderHeight / 2});
    Mouse(QEvent::MouseMove, {b.right() + 41, kColumnHeaderHeight / 2});
    Mouse(QEvent::MouseButtonRelease, {b.right() + 41, kColumnHeaderHeight / 2});
    EXPECT_NEAR(book.Grid().ColumnWidth(1), b.width() + 40, 2);
    EXPECT_EQ(events.modified, before + 1);
    // A drag over cells selects the block from where it began.
    const QRect c4 = book.Grid().CellRect(3, 2), e6 = book.Grid().CellRect(5, 4);
    Mouse(QEvent::MouseButtonPress, c4.center());
    Mouse(QEvent::MouseMove, e6.center());
    Mouse(QEvent::MouseButtonRelease, e6.center());
    EXPECT_EQ(book.Selection(), "C4:E6");
}

// The edit bar shows the active cell's entry, not its value. Return in the bar commits the bar's
// text, so A1 then shows 10.
TEST_F(GridTest, EditBarShowsTheEntryAndTakesEdits) {
    book.SetCellText(1, 1, "=1+2");
    book.SetActiveCell(1, 1);
    EXPECT_EQ(book.Bar().Line()->text(), "=1+2");
    book.Bar().Line()->setText("=2*5");
    book.Bar().Line()->setFocus();
    Key(Qt::Key_Return);
    EXPECT_EQ(book.CellText(1, 1), "10");
    book.SetShowEditBar(false);
    EXPECT_TRUE(book.Bar().isHidden());
}

// The edit bar shows a number as the shortest text that reads back as that very number, with the
// grid's capital E: typed back into the next cell it gives the same bits, and the difference of
// the two is 0, never #VALUE!.
TEST_F(GridTest, EachNumberTheEditBarShowsTypesBackAsTheSameNumber) {
    // typed is entered into a cell, and shown is the text the edit bar must show for it.
    struct Case {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"1.7976931348623157e308", "1.7976931348623157E+308"},  // the largest
        {"-1.7976931348623157E+308", "-1.7976931348623157E+308"},
        {"2.2250738585072014E-308", "2.2250738585072014E-308"},  // the smallest normal
        {"4.9406564584124654E-324", "5E-324"},                   // the smallest subnormal
        {"-0", "-0"},
        {"0.30000000000000004", "0.30000000000000004"},  // 17 digits
        {"123456789012345.6", "123456789012345.6"},      // 16
        {"999999999999999", "999999999999999"},          // 15, written out
        {"9007199254740993", "9007199254740992"},        // past the doubles' whole numbers
        {"1E15", "1E+15"},
        {"0.000012", "1.2E-05"},
        {"0.1", "0.1"},
    };
    // Enters each character as a key into the grid and commits with Return, which moves down one
    // row.
    auto type = [&](const QString& text) {
        for (const QChar c : text) Key(Qt::Key_unknown, Qt::NoModifier, QString(c));
        Key(Qt::Key_Return);
    };
    book.Grid().setFocus();
    int row = 1;
    // Each case uses three rows: the typed number, the bar's text typed back below it, and their
    // difference below that. Key_Up returns to the first cell so the bar shows its entry.
    for (const Case& c : cases) {
        type(QString::fromLatin1(c.typed));
        Key(Qt::Key_Up);
        const QString shown = book.Bar().Line()->text();
        EXPECT_EQ(shown.toStdString(), c.shown) << c.typed;
        Key(Qt::Key_Down);
        type(shown);
        type(QStringLiteral("=A%1-A%2").arg(row + 1).arg(row));
        // CellValue takes 0-based rows, so row - 1 is the typed cell and row is the retyped one.
        // Equal bit patterns also tell -0 from 0, which == would not.
        const Value first = book.Book().CellValue(0, row - 1, 0), again = book.Book().CellValue(0, row, 0);
        ASSERT_TRUE(std::holds_alternative<double>(first)) << c.typed;
        ASSERT_TRUE(std::holds_alternative<double>(again))
            << c.typed << " typed back as " << shown.toStdString();
        EXPECT_EQ(std::bit_cast<uint64_t>(std::get<double>(first)),
                  std::bit_cast<uint64_t>(std::get<double>(again)))
            << c.typed;
        EXPECT_EQ(book.CellText(row + 2, 1), "0") << c.typed;
        row += 3;
    }
}

// With the hidden style and protection on, the formula is withheld from both the edit bar and F2's
// editor, while the cell still shows 42. After protection is lifted and Refresh runs, the bar
// shows the formula again.
TEST_F(GridTest, AProtectedHiddenFormulaShowsOnlyItsValue) {
    book.SetCellText(1, 1, "=6*7");
    book.ChangeSelectionStyles([](Style& s) { s.hidden = true; });
    book.SetEnableProtection(true);
    book.SetActiveCell(1, 1);
    EXPECT_EQ(book.Bar().Line()->text(), "");
    book.Grid().setFocus();
    Key(Qt::Key_F2);
    EXPECT_EQ(book.Grid().viewport()->findChild<QLineEdit*>()->text(), "");
    Key(Qt::Key_Escape);
    EXPECT_EQ(book.Text(), "42");
    book.SetEnableProtection(false);
    book.Refresh();
    EXPECT_EQ(book.Bar().Line()->text(), "=6*7");
}

// InsertSheets(2, 2) adds two sheets to the one already there, giving three tabs. Renaming sheet 3
// updates tab index 2, and picking a tab switches the sheet with one SelChange.
TEST_F(GridTest, SheetTabsFollowTheWorkbookAndSwitchSheets) {
    book.InsertSheets(2, 2);
    QTabBar& tabs = *book.findChild<QTabBar*>();
    EXPECT_EQ(tabs.count(), 3);
    book.SetSheetName(3, "Totals");
    EXPECT_EQ(tabs.tabText(2), "Totals");
    tabs.setCurrentIndex(2);
    EXPECT_EQ(book.SheetNumber(), 3);
    EXPECT_EQ(events.selChange, 1);
}

// Under CustomContextMenu, a context event on the grid's viewport must reach the book's
// customContextMenuRequested signal exactly once.
TEST_F(GridTest, RightClickAsksTheHostForItsMenu) {
    book.setContextMenuPolicy(Qt::CustomContextMenu);
    int asked = 0;
    QObject::connect(&book, &QWidget::customContextMenuRequested, [&](const QPoint&) { ++asked; });
    QContextMenuEvent event(QContextMenuEvent::Mouse, {100, 100},
                            book.Grid().viewport()->mapToGlobal(QPoint(100, 100)));
    QApplication::sendEvent(book.Grid().viewport(), &event);
    EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace workbook
