/*
 * Tests for the page setup form TfrmRYXPS. They cover how it checks margins against the paper
 * size, whether Ok or Cancel returns the margins, and how paper size and orientation reach the
 * printer settings. PageSetup runs the form modally and returns true only when Ok is accepted. The
 * steps queued with WhenModal run inside that modal loop. Any error message is caught through
 * frmDialog() and answered with OK.
 */
#include <QPushButton>

#include "platform/forms/message_form.h"
#include "platform/forms/tests/dialog_probe.h"
#include "platform/win/printer_setup.h"
#include "writer/kelvordl.h"
#include "writer/ryxpage.h"
#include "writer/tests/writer_fixture.h"

namespace writer {
namespace {

using testing::WhenModal;

class PageSetupTest : public testing::WriterTest {
  protected:
    // The form only reacts once editing finishes, so this signal is emitted after setting the
    // text.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setText(text);
        emit edit->editingFinished();
    }
    // Presses Ok with equal left and right margins; answers the error shown, or "" when accepted.
    static QString OkWithSideMargins(TfrmRYXPS& form, double each) {
        // The margins are written with three decimal places, so the values the form reads match
        // those the test computes.
        Type(form.txtLeftMargin, QString::number(each, 'f', 3));
        Type(form.txtRightMargin, QString::number(each, 'f', 3));
        QString shown;
        forms::testing::WhenOpened(frmDialog(), [&shown](forms::TfrmDialog& dialog) {
            shown = dialog.dlgLabel->Text();
            dialog.Button(DialogButtons::OK)->click();
        });
        form.cmdOk->click();
        // No message came: the waiting action must not answer a later one.
        if (shown.isEmpty()) QObject::disconnect(&frmDialog(), &forms::TfrmDialog::Opened, nullptr, nullptr);
        return shown;
    }
};

TEST_F(PageSetupTest, OkReturnsTheMarginsAndRefusesMarginsOffThePaper) {
    TfrmRYXPS& form = frmRYXPS();
    float left = 1, right = 1, top = 1, bottom = 1;
    WhenModal(form, [&form] {
        EXPECT_EQ(form.txtLeftMargin->text(), "1");
        const double width = form.PaperInches().width();
        // Two margins of half the paper width each cover the whole width, so Ok refuses them and
        // the form stays open.
        EXPECT_EQ(OkWithSideMargins(form, width / 2),
                  "The margins overlap or they are off the paper.\nEnter a different margin size.");
        EXPECT_TRUE(form.isVisible());
        // Landscape puts the long side across, where the same margins fit.
        form.rdoLandscape->click();
        EXPECT_GT(form.PaperInches().width(), width + 1);
        EXPECT_EQ(win::PrinterOrientation(), win::kOrientationLandscape);
        form.rdoPortrait->click();
        Type(form.txtTopMargin, "0.5");
        // The two margins of (width - 0.1) / 2 - 0.01 each add up to width - 0.12, which fits.
        // This sum is the one checked after PageSetup returns.
        EXPECT_EQ(OkWithSideMargins(form, (width - 0.1) / 2 - 0.01), "");
    });
    ASSERT_TRUE(form.PageSetup(left, right, top, bottom));
    EXPECT_NEAR(left + right, form.PaperInches().width() - 0.12, 0.002);
    EXPECT_FLOAT_EQ(top, 0.5F);
    EXPECT_FLOAT_EQ(bottom, 1);
}

TEST_F(PageSetupTest, CancelKeepsTheMarginsAndPutsThePrinterBack) {
    TfrmRYXPS& form = frmRYXPS();
    double a4Width = 0, a4Height = 0;
    ASSERT_TRUE(win::PrinterPageInches(a4Width, a4Height));
    float left = 1.5F, right = 1, top = 1, bottom = 1;
    // The A4 width is captured beforehand, so the test can check that changing the paper changes
    // the printer page at once.
    WhenModal(form, [&form, a4Width] {
        ASSERT_GT(form.cbSize->count(), 1);
        EXPECT_EQ(form.cbSize->currentText(), "A4 210x297mm");
        form.cbSize->setCurrentIndex(1);
        // setCurrentIndex alone is not relied on to apply the paper, so the change handler is
        // called directly.
        form.cbSizeChange();
        EXPECT_EQ(win::PrinterPaperIndex(), 1);
        // The next printer device gets the chosen paper at once.
        double width = 0, height = 0;
        ASSERT_TRUE(win::PrinterPageInches(width, height));
        EXPECT_NE(width, a4Width);
        form.rdoLandscape->click();
        Type(form.txtLeftMargin, "2");
        form.cmdCancel->click();
    });
    // Cancel makes PageSetup return false. The margin passed in stays 1.5, even though 2 was
    // typed. The paper index, orientation and page width all go back to what they were.
    EXPECT_FALSE(form.PageSetup(left, right, top, bottom));
    EXPECT_FLOAT_EQ(left, 1.5F);
    EXPECT_EQ(win::PrinterPaperIndex(), 0);
    EXPECT_EQ(win::PrinterOrientation(), win::kOrientationPortrait);
    double width = 0, height = 0;
    ASSERT_TRUE(win::PrinterPageInches(width, height));
    EXPECT_DOUBLE_EQ(width, a4Width);
}

// Without a printer the page is 7.79 x 11.24 inches, and the miniature is drawn to it.
TEST_F(PageSetupTest, WithoutAPrinterOffersOnlyDefaultsAndDrawsTheStandInPage) {
    // The printer is marked absent before a local form is built, instead of using the one
    // frmRYXPS() returns.
    PrinterPresent = false;
    TfrmRYXPS form;
    float left = 1, right = 1, top = 1, bottom = 1;
    WhenModal(form, [&form] {
        EXPECT_FALSE(form.cmdPrinter->isEnabled());
        ASSERT_EQ(form.cbSize->count(), 1);
        EXPECT_EQ(form.cbSize->itemText(0), "A4 210x297mm");
        ASSERT_EQ(form.cbSource->count(), 1);
        EXPECT_EQ(form.cbSource->itemText(0), "Default");
        EXPECT_TRUE(form.rdoPortrait->isChecked());
        // In portrait the miniature page is 104 by 150. Landscape swaps the paper size to 11.24 by
        // 7.79 inches, and the miniature becomes 150 by 104.
        EXPECT_EQ(form.pnlPaper->geometry(), QRect(121, 5, 104, 150));
        EXPECT_EQ(form.pnlShadow->geometry(), QRect(126, 10, 104, 150));
        EXPECT_EQ(form.pnlMargins->geometry(), QRect(13, 13, 77, 123));
        form.rdoLandscape->click();
        EXPECT_EQ(form.PaperInches(), QSizeF(11.24, 7.79));
        EXPECT_EQ(form.pnlPaper->geometry(), QRect(98, 28, 150, 104));
        form.cmdCancel->click();
    });
    form.PageSetup(left, right, top, bottom);
}

}  // namespace
}  // namespace writer
