// The control's dialogs, driven through their buttons while they run modally.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>

#include "platform/workbook/view/range_edit.h"
#include "platform/workbook/view/tests/book_calls.h"

namespace workbook {
namespace {

using namespace testing;
namespace d = dispid;

// Runs `press` on the dialog once it is up; it is expected to close it.
void WhenShown(const std::function<void(QWidget&)>& press) {
    // A zero timer runs press from the event loop, which only turns again once the modal dialog's
    // own loop is running, so the dialog is up when press runs.
    QTimer::singleShot(0, [press] {
        QWidget* dialog = QApplication::activeModalWidget();
        // ASSERT_NE leaves only the lambda: with no modal dialog, press is skipped and the failure
        // is recorded.
        ASSERT_NE(dialog, nullptr);
        press(*dialog);
    });
}

// Looks the child up by objectName and type; a missing or differently typed widget throws
// runtime_error naming the field.
template <typename Widget>
Widget& Field(QWidget& dialog, const char* name) {
    Widget* widget = dialog.findChild<Widget*>(name);
    if (!widget) throw std::runtime_error(std::string("no field ") + name);
    return *widget;
}

// Buttons are found by objectName, such as ok, cancel, findNext or replaceAll, and clicked.
void Press(QWidget& dialog, const char* button) {
    Field<QPushButton>(dialog, button).click();
}

// Page Setup, Print Setup, and FilePrint with true answer "Operation canceled" on cancel.
TEST(Dialogs, CancelInThePrintDialogsIsAnErrorElsewhereItIsQuiet) {
    TF1Book book;
    for (ole::DISPID id : {d::PageSetupDlg, d::PrintSetupDlg}) {
        WhenShown([](QWidget& w) { Press(w, "cancel"); });
        EXPECT_EQ(Call(book, id), "Operation canceled");
    }
    WhenShown([](QWidget& w) { Press(w, "cancel"); });
    EXPECT_EQ(Call(book, d::FilePrint, {Bool(true)}), "Operation canceled");
    // Each of these thirteen dialogs is cancelled in turn and must answer an empty error text; <<
    // id names the failing dialog.
    for (ole::DISPID id :
         {d::ColWidthDlg, d::RowHeightDlg, d::DefineNameDlg, d::AlignmentDlg, d::BorderDlg, d::DefaultFontDlg,
          d::FontDlg, d::NumberDlg, d::PatternDlg, d::GotoDlg, d::ProtectionDlg, d::FindDlg, d::ReplaceDlg}) {
        WhenShown([](QWidget& w) { Press(w, "cancel"); });
        EXPECT_EQ(Call(book, id), "") << id;
    }
}

// Every dialog opens with the focus in its first field (the name, the reference and the width
// being what is typed), so that typing and Enter apply what was typed.
TEST(Dialogs, EachOpensWithTheFocusInItsFirstField) {
    TF1Book book;
    // Each dialog paired with the objectName expected to hold the focus; both font dialogs share
    // "name" and both find dialogs share "findText".
    const std::pair<ole::DISPID, const char*> cases[] = {
        {d::PageSetupDlg, "orientation"}, {d::PrintSetupDlg, "printer"}, {d::ColWidthDlg, "width"},
        {d::RowHeightDlg, "height"},      {d::DefineNameDlg, "name"},    {d::AlignmentDlg, "horizontal"},
        {d::BorderDlg, "outline"},        {d::DefaultFontDlg, "name"},   {d::FontDlg, "name"},
        {d::NumberDlg, "formats"},        {d::PatternDlg, "pattern"},    {d::GotoDlg, "reference"},
        {d::ProtectionDlg, "locked"},     {d::FindDlg, "findText"},      {d::ReplaceDlg, "findText"}};
    for (const auto& [id, field] : cases) {
        // Stays "(none)" when the dialog has no focus widget, so the failure message shows it.
        std::string focused = "(none)";
        WhenShown([&focused](QWidget& w) {
            if (QWidget* widget = w.focusWidget()) focused = widget->objectName().toStdString();
            Press(w, "cancel");
        });
        // The call's error text is not checked here, only the focus recorded while it ran.
        Call(book, id);
        EXPECT_EQ(focused, field) << id;
    }
    // Typed and entered as a user would: the typed width applies.
    book.SetSelection("B1");
    // Keys are sent to whatever holds the focus, so the width applies only if the width field has
    // it; Return then accepts the dialog.
    WhenShown([](QWidget& w) {
        // The digit keys carry their characters as text so the field receives them as typed;
        // Return carries none.
        for (const auto& [key, text] : {std::pair{Qt::Key_2, "2"}, {Qt::Key_0, "0"}, {Qt::Key_Return, ""}}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
            QApplication::sendEvent(w.focusWidget(), &press);
        }
    });
    Call(book, d::ColWidthDlg);
    // The typed 20 is stored times 256, that is 5120, in columns[1], which is column B.
    EXPECT_EQ(book.Book().ActiveSheet().columns[1].width, 20 * 256);
}

TEST(Dialogs, PageSetupAppliesOrientationScaleGridLinesAndPrintArea) {
    TF1Book book;
    WhenShown([](QWidget& w) {
        // Index 1 of the orientation list must read back as landscape below.
        Field<QComboBox>(w, "orientation").setCurrentIndex(1);
        Field<QSpinBox>(w, "scale").setValue(50);
        Field<QCheckBox>(w, "gridLines").setChecked(true);
        // Typed with no sheet or dollar signs; PrintArea answers it qualified by sheet and
        // absolute.
        Field<QLineEdit>(w, "printArea").setText("B2:C9");
        Press(w, "ok");
    });
    EXPECT_EQ(Call(book, d::PageSetupDlg), "");
    EXPECT_TRUE(book.PrintLandscape());
    EXPECT_TRUE(book.PrintGridLines());
    EXPECT_EQ(book.Book().print.scalePercent, 50);
    EXPECT_EQ(book.PrintArea(), "Sheet1!$B$2:$C$9");
}

TEST(Dialogs, ColumnWidthHidesAndRowHeightSetsPoints) {
    TF1Book book;
    EventCount events(book);
    // Columns B and C are columns[1] and columns[2]; D, columns[3], must stay visible.
    book.SetSelection("B:C");
    WhenShown([](QWidget& w) {
        Field<QCheckBox>(w, "hide").setChecked(true);
        Press(w, "ok");
    });
    Call(book, d::ColWidthDlg);
    EXPECT_TRUE(book.Book().ActiveSheet().columns[1].hidden);
    EXPECT_TRUE(book.Book().ActiveSheet().columns[2].hidden);
    EXPECT_FALSE(book.Book().ActiveSheet().columns[3].hidden);
    book.SetSelection("4:5");
    WhenShown([](QWidget& w) {
        // 30 points read back from RowHeight as 600, that is 20 per point.
        Field<QDoubleSpinBox>(w, "height").setValue(30);
        Press(w, "ok");
    });
    Call(book, d::RowHeightDlg);
    EXPECT_EQ(book.Book().ActiveSheet().RowHeight(4), 600);
    // One OnModified for each accepted dialog, two in all.
    EXPECT_EQ(events.modified, 2);
}

TEST(Dialogs, DefineNameThenGotoIt) {
    TF1Book book;
    EventCount events(book);
    book.SetSelection("B2:D4");
    WhenShown([](QWidget& w) {
        Field<QLineEdit>(w, "name").setText("Costs");
        Press(w, "ok");
    });
    Call(book, d::DefineNameDlg);
    // The name takes the selection, stored qualified by sheet and absolute.
    EXPECT_EQ(book.NameDefinition("Costs"), "Sheet1!$B$2:$D$4");
    book.SetSelection("A1");
    WhenShown([](QWidget& w) {
        // Typed in lower case: the name must be found whatever its case.
        Field<QLineEdit>(w, "reference").setText("costs");
        Press(w, "ok");
    });
    Call(book, d::GotoDlg);
    EXPECT_EQ(book.Selection(), "B2:D4");
    // Goto changes the selection once and modifies nothing.
    EXPECT_EQ(events.selChange, 1);
    EXPECT_EQ(events.modified, 0);
}

TEST(Dialogs, FontAlignmentPatternAndProtectionChangeTheSelection) {
    TF1Book book;
    book.SetSelection("A1:B1");
    WhenShown([](QWidget& w) {
        Field<QCheckBox>(w, "bold").setChecked(true);
        Field<QSpinBox>(w, "size").setValue(16);
        Press(w, "ok");
    });
    Call(book, d::FontDlg);
    WhenShown([](QWidget& w) {
        // Index 3 of the horizontal list must read back as Right.
        Field<QComboBox>(w, "horizontal").setCurrentIndex(3);
        Press(w, "ok");
    });
    Call(book, d::AlignmentDlg);
    WhenShown([](QWidget& w) {
        Field<QSpinBox>(w, "pattern").setValue(1);
        Press(w, "ok");
    });
    Call(book, d::PatternDlg);
    WhenShown([](QWidget& w) {
        Field<QCheckBox>(w, "locked").setChecked(false);
        Press(w, "ok");
    });
    Call(book, d::ProtectionDlg);
    // EffectiveStyle takes indices from 0: row 0, column 1 is B1, the second cell of A1:B1.
    const Style& style = EffectiveStyle(book.Book(), book.Book().ActiveSheet(), 0, 1);
    EXPECT_TRUE(style.font.bold);
    EXPECT_EQ(style.font.size, 16);
    EXPECT_EQ(style.horizontal, HorizontalAlignment::Right);
    EXPECT_EQ(style.pattern, 1);
    EXPECT_FALSE(style.locked);
}

TEST(Dialogs, BorderNumberAndDefaultFont) {
    TF1Book book;
    book.SetCellText(1, 1, "0.5");
    book.SetSelection("A1:B2");
    // Made after the typing, so modified counts only what the three dialogs below do.
    EventCount events(book);
    WhenShown([](QWidget& w) {
        Field<QComboBox>(w, "outline").setCurrentIndex(3);  // medium
        Press(w, "ok");
    });
    Call(book, d::BorderDlg);
    const Sheet& sheet = book.Book().ActiveSheet();
    // The outline borders only the block's outer edges: A1 gets a top and B2 a right, but B2's
    // left lies inside the block and stays 0; medium is stored as 2.
    EXPECT_EQ(EffectiveStyle(book.Book(), sheet, 0, 0).top.style, 2);
    EXPECT_EQ(EffectiveStyle(book.Book(), sheet, 1, 1).right.style, 2);
    EXPECT_EQ(EffectiveStyle(book.Book(), sheet, 1, 1).left.style, 0);
    WhenShown([](QWidget& w) {
        Field<QLineEdit>(w, "code").setText("0.00%");
        Press(w, "ok");
    });
    Call(book, d::NumberDlg);
    // 0.5 formatted with 0.00% shows as 50.00%.
    EXPECT_EQ(book.CellText(1, 1), "50.00%");
    WhenShown([](QWidget& w) {
        Field<QSpinBox>(w, "size").setValue(20);
        Press(w, "ok");
    });
    Call(book, d::DefaultFontDlg);
    EXPECT_EQ(book.Book().defaultFont.size, 20);
    // Border, number and default font count once each.
    EXPECT_EQ(events.modified, 3);
}

// The Number dialog opens on the cell's own format, listed or not, so Enter keeps it.
TEST(Dialogs, NumberOpensOnTheCellsFormatAndEnterKeepsIt) {
    // Each code is tried in a fresh book and shown window; the second has a section for negatives
    // after its semicolon.
    for (const char* format : {"0%", "\xC2\xA3#,##0;[Red]-\xC2\xA3#,##0"}) {
        TF1Book book;
        book.show();
        book.SetCellText(1, 1, "0.5");
        // The format is set directly, so the dialog can only open on it by reading the cell.
        book.ChangeSelectionStyles([&](Style& style) { style.numberFormat = format; });
        const std::string shown = book.CellText(1, 1);
        std::string code;
        WhenShown([&](QWidget& w) {
            // The dialog is made the active window and events are processed so that
            // QApplication::focusWidget reports a widget inside it.
            QApplication::setActiveWindow(&w);
            QApplication::processEvents();
            code = Field<QLineEdit>(w, "code").text().toStdString();
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            // Enter goes to whatever holds the focus, rather than a click on ok.
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(focus, &enter);
        });
        Call(book, d::NumberDlg);
        EXPECT_EQ(code, format);
        // Accepting the untouched dialog must store the same code back and leave the shown text
        // unchanged.
        EXPECT_EQ(EffectiveStyle(book.Book(), book.Book().ActiveSheet(), 0, 0).numberFormat, format);
        EXPECT_EQ(book.CellText(1, 1), shown);
    }
}

TEST(Dialogs, FindMovesToTheNextMatchAndReplaceAllSkipsLockedCells) {
    TF1Book book;
    book.SetCellText(2, 1, "Rent");
    book.SetCellText(3, 1, "rent due");
    book.SetCellText(4, 1, "Rent");
    book.SetSelection("A4");
    // Only A4 is unlocked; A2 and A3 keep the style they had, which the Replace All below expects
    // to be locked.
    book.ChangeSelectionStyles([](Style& s) { s.locked = false; });
    book.SetSelection("A1");
    WhenShown([](QWidget& w) {
        // Capitals find lower-case text too: from A1 the first findNext stops at A2 and the second
        // at A3.
        Field<QLineEdit>(w, "findText").setText("RENT");
        Press(w, "findNext");
        Press(w, "findNext");
        Press(w, "cancel");
    });
    Call(book, d::FindDlg);
    EXPECT_EQ(book.Selection(), "A3");
    // Enter in either dialog finds the next match and leaves the dialog open.
    for (ole::DISPID id : {d::FindDlg, d::ReplaceDlg}) {
        book.SetSelection("A1");
        bool open = false;
        // Enter is sent to the find field itself; open records whether the dialog was still
        // visible after it.
        WhenShown([&](QWidget& w) {
            QApplication::setActiveWindow(&w);
            auto& text = Field<QLineEdit>(w, "findText");
            text.setFocus();
            text.setText("due");
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(&text, &enter);
            open = w.isVisible();
            Press(w, "cancel");
        });
        Call(book, id);
        EXPECT_TRUE(open) << id;
        // Only A3 holds "due", so from A1 both dialogs must move there.
        EXPECT_EQ(book.Selection(), "A3") << id;
    }
    // With protection on, Replace All changes only the unlocked A4 and leaves A2 as "Rent".
    book.SetEnableProtection(true);
    WhenShown([](QWidget& w) {
        Field<QLineEdit>(w, "findText").setText("rent");
        Field<QLineEdit>(w, "replaceText").setText("Lease");
        Press(w, "replaceAll");
        Press(w, "cancel");
    });
    Call(book, d::ReplaceDlg);
    EXPECT_EQ(book.CellText(2, 1), "Rent");
    EXPECT_EQ(book.CellText(4, 1), "Lease");
}

}  // namespace
}  // namespace workbook
