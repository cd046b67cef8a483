/*
 * Tests the message dialog that ShowDialog runs on the shared frmDialog() form. It checks the
 * layout geometry, how the label shows an ampersand, and how Enter, Esc, letter keys, button
 * clicks and the close box become the DialogResult returned. ShowDialog only returns once the form
 * closes, so each test first registers an action with WhenOpened. That action runs on the opened
 * form and ends it with a key, a click or close().
 */
#include "sheet/kelvordl.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPushButton>
#include <cmath>
#include <string>

#include "platform/forms/tests/dialog_probe.h"

namespace sheet {
namespace {

using forms::testing::Layout;
using forms::testing::PressKey;
using forms::testing::ReadLayout;
using forms::testing::WhenOpened;

constexpr DialogButtons kYesNoCancel = DialogButtons::Yes | DialogButtons::No | DialogButtons::Cancel;

// Measures with the label's own font, so expected widths follow the font this machine gives the
// label rather than a fixed pixel count.
int LabelWidthOf(const QString& text) {
    return forms::testing::LineWidth(frmDialog().dlgLabel->font(), text);
}

TEST(SheetDialog, LaysOutWidthsAndButtonsToThePixel) {
    std::vector<forms::testing::LayoutCase> cases = forms::testing::OneLineLayoutCases();
    // The two-line case expects a height of 2 * 13 + 58, that is 84. LongLineCase measures its
    // sentence in the label's font, so the wrapped case also tracks that font.
    cases.insert(cases.end(), {
                                  {"two lines", "one\ntwo", DialogButtons::OK, 275, 2 * 13 + 58, {{93, 56}}},
                                  forms::testing::LongLineCase(
                                      frmDialog().dlgLabel->font(),
                                      "The workbook could not be saved in the folder you chose.", 96),
                              });
    forms::testing::ExpectLayouts(
        frmDialog(),
        [](std::string_view text, DialogButtons buttons) {
            // The last argument is the default set; every layout case uses OK as the default.
            ShowDialog(text, DialogKind::Confirmation, buttons, 0, DialogButtons::OK);
        },
        cases);
}

TEST(SheetDialog, ShowsTheAmpersandAsItselfAndKeepsTheLabelToItsText) {
    // Closing at once lets ShowDialog return, so the label's geometry can be read afterwards.
    WhenOpened(frmDialog(), [](forms::TfrmDialog& form) { form.close(); });
    ShowDialog("Profit & loss", DialogKind::Information, DialogButtons::OK, 0, DialogButtons::OK);
    const QRect label = frmDialog().dlgLabel->geometry();
    // The label sits at (52, 8), one 13-pixel line high, and is as wide as the whole string,
    // ampersand included.
    EXPECT_EQ(label, QRect(52, 8, LabelWidthOf(QStringLiteral("Profit & loss")), 13));
}

// Enter answers with the default set's button, whichever control has the focus; without a default
// it answers None even right after a question that had one.
TEST(SheetDialog, EnterAnswersTheDefaultAndEscAnswersNone) {
    struct Case {
        const char* name;
        DialogButtons defaults;
        // Member pointer, so each case chooses which button holds the focus when the key arrives.
        QPushButton* forms::TfrmDialog::*focus;
        int key;
        DialogResult expected;
    };
    // The last case sets both OK and Cancel as defaults and expects Cancel.
    const Case cases[] = {
        {"Enter, default Yes", DialogButtons::Yes, &forms::TfrmDialog::cmdCancel, Qt::Key_Return,
         DialogResult::Yes},
        {"keypad Enter, default No", DialogButtons::No, &forms::TfrmDialog::cmdYes, Qt::Key_Enter,
         DialogResult::No},
        {"Enter, no default", DialogButtons{}, &forms::TfrmDialog::cmdYes, Qt::Key_Return,
         DialogResult::None},
        {"Esc, default Yes", DialogButtons::Yes, &forms::TfrmDialog::cmdYes, Qt::Key_Escape,
         DialogResult::None},
        {"last default counts", DialogButtons::OK | DialogButtons::Cancel, &forms::TfrmDialog::cmdOk,
         Qt::Key_Return, DialogResult::Cancel},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so each case starts with an empty list.
        std::vector<QString> bold;
        WhenOpened(frmDialog(), [&](forms::TfrmDialog& form) {
            // Records the bold captions before the key is pressed. Yes as default shows only
            // "&Yes" bold, and an empty default set shows none.
            for (forms::DialogButtons b : forms::TfrmDialog::PlacingOrder())
                if (form.Button(b)->font().bold()) bold.push_back(form.Button(b)->text());
            (form.*c.focus)->setFocus();
            PressKey(form, c.key);
        });
        EXPECT_EQ(
            ShowDialog("Save it?", DialogKind::Confirmation, kYesNoCancel | DialogButtons::OK, 0, c.defaults),
            c.expected)
            << c.name;
        if (c.defaults == DialogButtons::Yes) {
            EXPECT_EQ(bold, std::vector<QString>{"&Yes"}) << c.name;
        }
        if (c.defaults == DialogButtons{}) {
            EXPECT_TRUE(bold.empty()) << c.name;
        }
    }
}

// A button's underlined letter alone answers with that button, in either case, wherever the focus
// is; with Ctrl it is no answer.
TEST(SheetDialog, AButtonsLetterAnswersWithIt) {
    struct Case {
        const char* text;
        Qt::KeyboardModifiers modifiers;
        DialogResult expected;
    };
    const Case cases[] = {
        {"y", Qt::NoModifier, DialogResult::Yes},    {"N", Qt::ShiftModifier, DialogResult::No},
        {"c", Qt::NoModifier, DialogResult::Cancel}, {"y", Qt::ControlModifier, DialogResult::None},
        {"o", Qt::NoModifier, DialogResult::None},  // OK is not among the buttons shown
    };
    for (const Case& c : cases) {
        WhenOpened(frmDialog(), [&](forms::TfrmDialog& form) {
            form.cmdNo->setFocus();
            // Falls back to the form when nothing has the focus, so the event still reaches the
            // dialog.
            QWidget* target = form.focusWidget() ? form.focusWidget() : &form;
            // The key code is 0, so only the text carries the letter; the Shift+"N" case shows an
            // uppercase letter also matches.
            QKeyEvent press(QEvent::KeyPress, 0, c.modifiers, QString::fromLatin1(c.text));
            QCoreApplication::sendEvent(target, &press);
            // A letter that gave no answer leaves the form open; closing it makes ShowDialog
            // return None.
            if (form.isVisible()) form.close();
        });
        EXPECT_EQ(ShowDialog("Save it?", DialogKind::Confirmation, kYesNoCancel, 0, DialogButtons::Yes),
                  c.expected)
            << c.text;
    }
}

TEST(SheetDialog, ButtonsAnswerAndTheCloseBoxAnswersNone) {
    struct Case {
        QPushButton* forms::TfrmDialog::*button;
        DialogResult expected;
    };
    const Case cases[] = {
        {&forms::TfrmDialog::cmdOk, DialogResult::OK},
        {&forms::TfrmDialog::cmdYes, DialogResult::Yes},
        {&forms::TfrmDialog::cmdNo, DialogResult::No},
        {&forms::TfrmDialog::cmdCancel, DialogResult::Cancel},
        {&forms::TfrmDialog::cmdAbort, DialogResult::Abort},
        {&forms::TfrmDialog::cmdRetry, DialogResult::Retry},
        {&forms::TfrmDialog::cmdAll, DialogResult::All},
    };
    // Shows all seven buttons, so every member pointer in the cases names a visible button.
    constexpr DialogButtons kAll =
        kYesNoCancel | DialogButtons::OK | DialogButtons::Abort | DialogButtons::Retry | DialogButtons::All;
    for (const Case& c : cases) {
        WhenOpened(frmDialog(), [&](forms::TfrmDialog& form) { (form.*c.button)->click(); });
        EXPECT_EQ(ShowDialog("Which?", DialogKind::Warning, kAll, 0, DialogButtons::OK), c.expected);
    }
    // The close box answers None even though OK is the default.
    WhenOpened(frmDialog(), [](forms::TfrmDialog& form) { form.close(); });
    EXPECT_EQ(ShowDialog("Which?", DialogKind::Warning, kAll, 0, DialogButtons::OK), DialogResult::None);
}

}  // namespace
}  // namespace sheet
