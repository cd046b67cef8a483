/*
 * Tests for the options form TfrmCust, run on the WriterTest fixture. WhenModal queues the steps
 * to run inside the form's modal loop, and ShowModal then runs them. The tests compare the form's
 * fields with the Kelvor.INI settings file. They cover first-run defaults, what Ok writes back to
 * the file and to program state such as WebHome and DefaultMargins, and that Cancel leaves the
 * file untouched byte for byte.
 */
#include <QFile>

#include "writer/custfrm.h"
#include "writer/tests/writer_fixture.h"

namespace writer {
namespace {

using testing::WhenModal;

class OptionsTest : public testing::WriterTest {
  protected:
    QByteArray SettingsBytes() const {
        // The settings file is read from the folder named by KELVOR_WINDOWS_DIR. If the file
        // cannot be opened, the result is empty, which still compares equal before and after.
        QFile file(QString::fromLocal8Bit(std::getenv("KELVOR_WINDOWS_DIR")) + "/Kelvor.INI");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(OptionsTest, FirstRunShowsTheDefaults) {
    // Set before the form is shown, so the URL box is expected to take this value.
    WebHome = "http://example.invalid/";
    TfrmCust& form = frmCust();
    form.FormShow();
    for (int line = 0; line < 10; ++line) {
        EXPECT_TRUE(form.details[line]->text().isEmpty());
        EXPECT_EQ(form.a[line]->isChecked(), line >= 1 && line <= 6) << line;
        EXPECT_EQ(form.s[line]->isChecked(), line == 0) << line;
        EXPECT_TRUE(form.keytexts[line]->text().isEmpty());
    }
    for (QLineEdit* margin : {form.txtMarginL, form.txtMarginR, form.txtMarginT, form.txtMarginB})
        EXPECT_EQ(margin->text(), "1");
    EXPECT_FALSE(form.chkTips->isChecked());
    EXPECT_EQ(form.txtURL->text(), "http://example.invalid/");
}

TEST_F(OptionsTest, OkWritesEverySettingAndUpdatesTheProgram) {
    TfrmCust& form = frmCust();
    std::vector<std::pair<int, QString>> shownItems;
    std::vector<int> hiddenItems;
    // Records which keytext items the form shows or hides when Ok is pressed.
    form.showKeytextItem = [&](int index, const QString& caption, bool shown) {
        if (shown)
            shownItems.emplace_back(index, caption);
        else
            hiddenItems.push_back(index);
    };
    WhenModal(form, [&form] {
        form.details[0]->setText("Jo Bloggs");
        form.details[9]->setText("jo@example.invalid");
        form.a[0]->setChecked(true);
        form.s[0]->setChecked(false);
        form.txtMarginL->setText("1.25");
        form.txtMarginB->setText("0.5");
        form.txtURL->setText("http://new.example.invalid/");
        form.chkTips->setChecked(true);
        // The surrounding spaces are expected to be trimmed on saving. A keytext of only spaces
        // counts as empty.
        form.keytexts[0]->setText("  Acme Widgets Ltd  ");
        form.keytexts[9]->setText("   ");
        form.pages->setCurrentIndex(2);
        // The help context follows the current page: page 2 gives 40 and page 1 gives 41.
        EXPECT_EQ(form.HelpContext(), 40);
        form.pages->setCurrentIndex(1);
        EXPECT_EQ(form.HelpContext(), 41);
        form.cmdOk->click();
    });
    form.ShowModal();
    // Cleared so that a later test's form does not call into this test's local state.
    form.showKeytextItem = nullptr;

    const win::IniFile settings("Kelvor.INI");
    EXPECT_EQ(settings.ReadString("Registration", "NAME", ""), "Jo Bloggs");
    EXPECT_EQ(settings.ReadString("Registration", "EMAIL", ""), "jo@example.invalid");
    // Row 0 is saved under key names ending in 1 (a1, s1, keytext1).
    EXPECT_EQ(settings.ReadString("Kv3", "a1", ""), "1");
    EXPECT_EQ(settings.ReadString("Kv3", "s1", ""), "0");
    EXPECT_EQ(settings.ReadString("Kv3", "a2", ""), "1");
    EXPECT_EQ(settings.ReadString("Kv3", "MarginL", ""), "1.25");
    EXPECT_EQ(settings.ReadString("Kv3", "MarginB", ""), "0.5");
    EXPECT_EQ(settings.ReadString("Kv3", "MarginR", ""), "1");
    EXPECT_EQ(settings.ReadString("Web", "Home", ""), "http://new.example.invalid/");
    EXPECT_EQ(settings.ReadInteger("Kv3", "tips", 0), 1);
    EXPECT_EQ(settings.ReadString("Kv3", "keytext1", ""), "Acme Widgets Ltd");
    EXPECT_EQ(WebHome, "http://new.example.invalid/");
    EXPECT_FLOAT_EQ(DefaultMargins.left, 1.25F);
    EXPECT_FLOAT_EQ(DefaultMargins.bottom, 0.5F);
    ASSERT_EQ(shownItems.size(), 1U);
    EXPECT_EQ(shownItems[0], std::make_pair(0, QString("Acme Widgets Ltd")));
    // Every row except row 0 is hidden, including row 9, whose text was only spaces.
    EXPECT_EQ(hiddenItems.size(), 9U);

    // The next showing reads the file back.
    form.FormShow();
    EXPECT_EQ(form.details[0]->text(), "Jo Bloggs");
    EXPECT_TRUE(form.a[0]->isChecked());
    EXPECT_FALSE(form.s[0]->isChecked());
    EXPECT_TRUE(form.chkTips->isChecked());
    EXPECT_EQ(form.txtMarginL->text(), "1.25");
}

TEST_F(OptionsTest, CancelWritesNothing) {
    // The value is written straight to the file, so the test can check that Cancel leaves it
    // unchanged.
    win::IniFile("Kelvor.INI").WriteString("Kv3", "keytext1", "kept");
    const QByteArray before = SettingsBytes();
    TfrmCust& form = frmCust();
    bool closed = false;
    form.closed = [&closed] { closed = true; };
    WhenModal(form, [&form] {
        form.keytexts[0]->setText("changed");
        form.details[0]->setText("changed");
        form.cmdCancel->click();
    });
    form.ShowModal();
    form.closed = nullptr;
    EXPECT_TRUE(closed);
    // Comparing raw bytes also catches a rewrite that changes nothing but the layout of the file.
    EXPECT_EQ(SettingsBytes(), before);
    form.FormShow();
    EXPECT_EQ(form.keytexts[0]->text(), "kept");
}

}  // namespace
}  // namespace writer
