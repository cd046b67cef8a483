/*
 * Tests the "Open a plan" dialog (TfrmPlan) and its "Create a new plan" dialog (TfrmNew) against
 * the plan catalogue. The catalogue is an INI file at data/kv3.ini: a [titles] list, one section
 * of details per plan, and a [counter] that numbers plan files. Each test writes a catalogue and
 * plan files through the WriterTest fixture, queues scripted answers with WhenModal or WhenOpened,
 * and then runs ShowModal. It checks the result (1 after OK, 2 after a cancel), the globals
 * NewPlanFlag, PlanName, PlanPath and NewPlanSource, and the catalogue as re-read through
 * Catalogue(). A handler must be queued before the click or ShowModal that opens its dialog,
 * because the modal loop blocks the test until the handler closes it.
 */
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "platform/forms/application_help.h"
#include "platform/forms/message_form.h"
#include "platform/forms/tests/dialog_probe.h"
#include "writer/kelvordl.h"
#include "writer/newfrm.h"
#include "writer/planfrm.h"
#include "writer/tests/writer_fixture.h"

namespace writer {
namespace {

using testing::WhenModal;

// Fixture with two helpers: one lays out a known two-plan catalogue, and one drives a whole
// New-then-OK round through both dialogs.
class PlanCatalogueTest : public testing::WriterTest {
  protected:
    // Two plans with files 3.kv3 and 4.kv3.
    void WriteTwoPlans() {
        // Both titles are listed and each has its own section and file. Only Beta has a phone
        // number, so a switch to Beta shows in cotel. The counter stands at 5, so the next new
        // plan gets 5.kv3, as the later tests expect.
        WriteFile("data/kv3.ini",
                  "[titles]\r\nAlpha=Alpha\r\nBeta=Beta\r\n"
                  "[Alpha]\r\nconame=Alpha Ltd\r\nfilename=3.kv3\r\n"
                  "[Beta]\r\nconame=Beta Ltd\r\ncotel=01234\r\nfilename=4.kv3\r\n"
                  "[counter]\r\nno=5\r\n");
        // The plan files exist, so OK on an existing plan finds its file in the user-data folder.
        WriteFile("userdata/3.kv3", "{\\rtf1 alpha}");
        WriteFile("userdata/4.kv3", "{\\rtf1 beta}");
    }

    // Creates a plan through "&New..." and answers the plan dialog's result.
    int CreatePlan(const QString& name, bool fromAnother = false) {
        TfrmPlan& plan = frmPlan();
        // The outer handler runs once the plan dialog is modal. It queues the New dialog's answer
        // before clicking cmdNew, because that click blocks until frmNew closes.
        WhenModal(plan, [&plan, name, fromAnother] {
            WhenModal(frmNew(), [name, fromAnother] {
                frmNew().txtNewPlanName->setText(name);
                if (fromAnother) {
                    frmNew().rdoAnother->click();
                    // The last row is the last plan in the list. With WriteTwoPlans that is Beta,
                    // so the new plan starts from 4.kv3.
                    frmNew().lstAnotherPlan->setCurrentRow(frmNew().lstAnotherPlan->count() - 1);
                }
                frmNew().cmdOK->click();
            });
            plan.cmdNew->click();
            // OK on the plan dialog takes the new name chosen through New, and ShowModal below
            // returns the dialog's result.
            plan.cmdOK->click();
        });
        return plan.ShowModal();
    }
};

// Traces how a new plan takes its number. With counter 7, the file is 7.kv3 and the counter
// becomes 8. With no catalogue, the counter reads as -1, so the file is -1.kv3 and the stored
// counter becomes 0.
TEST_F(PlanCatalogueTest, NewPlanTakesTheCountersFileAndAdvancesIt) {
    struct Case {
        const char* name;
        QByteArray catalogue;  // empty: no catalogue file
        std::string file;
        int next;
    };
    // The catalogue as shipped with the source data. The expectations below mean its counter
    // stands at 1 and its titles list is empty.
    QFile shipped(WRITER_SOURCE_DATA "kv3.ini");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const Case cases[] = {
        {"missing catalogue", {}, "-1.kv3", 0},
        {"catalogue as shipped", shipped.readAll(), "1.kv3", 2},
        {"counter at 7", "[titles]\r\n[counter]\r\nno=7\r\n", "7.kv3", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The catalogue is removed before each case, so the "missing catalogue" case cannot see a
        // file left by an earlier case.
        QFile::remove(Native("data/kv3.ini"));
        if (!c.catalogue.isEmpty()) WriteFile("data/kv3.ini", c.catalogue);
        EXPECT_EQ(CreatePlan("Alpha"), 1);
        EXPECT_TRUE(NewPlanFlag);
        EXPECT_EQ(PlanName, "Alpha");
        EXPECT_EQ(PlanPath, UserDataDir + c.file);
        EXPECT_EQ(NewPlanSource, DataDir + "template.kv3");
        EXPECT_EQ(Catalogue().ReadString("Alpha", "filename", ""), c.file);
        // The default of -5 matches no expected value, so a missing counter key fails the check
        // instead of passing by chance.
        EXPECT_EQ(Catalogue().ReadInteger("counter", "no", -5), c.next);
        // In every case the titles list holds only the new name, appended to an empty or missing
        // list.
        EXPECT_EQ(Catalogue().ReadSection("titles"), std::vector<std::string>{"Alpha"});
    }
}

TEST_F(PlanCatalogueTest, NewPlanDetailsComeFromTheRegistrationAndAreAllWritten) {
    // Registration values in Kelvor.INI become the new plan's company name, first address line,
    // phone and author. The date is written in the C locale, so month names are English whatever
    // the system locale.
    win::IniFile settings("Kelvor.INI");
    settings.WriteString("Registration", "COMPANY", "Acme Widgets");
    settings.WriteString("Registration", "ADDRESS1", "1 High Street");
    settings.WriteString("Registration", "PHONE", "0161 000");
    settings.WriteString("Registration", "NAME", "Jo Bloggs");
    TfrmPlan& plan = frmPlan();
    // A value put in a detail box before the dialog shows. The loop at the end checks only that
    // every detail key is written, not what it holds.
    plan.DetailBox("comd")->setText("kept");

    ASSERT_EQ(CreatePlan("Gamma"), 1);
    // One copy of the catalogue, read after the plan dialog has closed, serves every check below.
    const win::IniFile catalogue = Catalogue();
    EXPECT_EQ(catalogue.ReadString("Gamma", "coname", ""), "Acme Widgets");
    EXPECT_EQ(catalogue.ReadString("Gamma", "coaddr1", ""), "1 High Street");
    EXPECT_EQ(catalogue.ReadString("Gamma", "cotel", ""), "0161 000");
    EXPECT_EQ(catalogue.ReadString("Gamma", "coauthor", ""), "Jo Bloggs");
    EXPECT_EQ(catalogue.ReadString("Gamma", "codate", ""),
              QLocale::c().toString(QDate::currentDate(), "d MMMM yyyy").toStdString());
    // No plan was selected before, so the boxes that New leaves alone were emptied by showing.
    for (const char* key : kPlanDetailKeys) EXPECT_TRUE(catalogue.ValueExists("Gamma", key)) << key;
}

TEST_F(PlanCatalogueTest, OkOnAnExistingPlanWritesItsDetailsAndYieldsItsFile) {
    WriteTwoPlans();
    TfrmPlan& plan = frmPlan();
    WhenModal(plan, [&plan] {
        // Alpha is the first title, so it is selected when the dialog opens and its details are
        // loaded.
        EXPECT_EQ(plan.cmbPlanName->currentText(), "Alpha");
        EXPECT_EQ(plan.DetailBox("coname")->text(), "Alpha Ltd");
        plan.cmbPlanName->setCurrentIndex(1);
        // The change handler is called directly after the index is set, and it loads Beta's
        // details into the boxes.
        plan.cmbPlanNameChange();
        EXPECT_EQ(plan.DetailBox("cotel")->text(), "01234");
        plan.DetailBox("comd")->setText("Ann Other");
        plan.cmdOK->click();
    });
    ASSERT_EQ(plan.ShowModal(), 1);
    EXPECT_FALSE(NewPlanFlag);
    EXPECT_EQ(PlanName, "Beta");
    EXPECT_EQ(PlanPath, UserDataDir + "4.kv3");
    EXPECT_EQ(Catalogue().ReadString("Beta", "comd", ""), "Ann Other");
    // Opening an existing plan takes no number, so the counter stays at 5.
    EXPECT_EQ(Catalogue().ReadInteger("counter", "no", 0), 5);
}

TEST_F(PlanCatalogueTest, NewPlanFromAnotherPlanStartsFromThatPlansFile) {
    WriteTwoPlans();
    // Delta is made from the last listed plan, Beta. It copies 4.kv3 and takes the counter's
    // 5.kv3.
    ASSERT_EQ(CreatePlan("Delta", true), 1);
    EXPECT_EQ(NewPlanSource, UserDataDir + "4.kv3");
    EXPECT_EQ(PlanPath, UserDataDir + "5.kv3");
    // The choice of another plan is still set on the New dialog after it has closed.
    EXPECT_FALSE(frmNew().rdoOriginal->isChecked());

    // An entry without a file starts from the template.
    Catalogue().DeleteKey("Delta", "filename");
    ASSERT_EQ(CreatePlan("Epsilon", true), 1);
    EXPECT_EQ(NewPlanSource, DataDir + "template.kv3");
}

TEST_F(PlanCatalogueTest, NewPlanNamesThatTheCatalogueCannotHoldAreRefused) {
    WriteTwoPlans();
    // A snapshot of the catalogue file's bytes, compared at the end to show that no refused name
    // wrote anything.
    const QByteArray catalogue = [this] {
        QFile file(Native("data/kv3.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // Brackets would break a section header. Blank names are refused after trimming. A duplicate
    // is found regardless of case and surrounding blanks, and reserved names are also matched
    // regardless of case ("Titles").
    const std::pair<const char*, const char*> cases[] = {
        {"[x]", "Illegal character in plan name - ']'."},
        {"a[b", "Illegal character in plan name - '['."},
        {"", "You must enter a name for your plan."},
        {"   ", "You must enter a name for your plan."},
        {"bETA", "Plan name already exists"},
        {" Beta ", "Plan name already exists"},
        // The catalogue is an INI file: "=" ends a key, and a line that starts with ";" is a comment.
        {"a=b", "Illegal character in plan name - '='."},
        {";note", "Illegal character in plan name - ';'."},
        // The catalogue's own sections and keys: a plan of that name would share them.
        {"counter", kReservedName},
        {"Titles", kReservedName},
        {"filename", kReservedName},
        {"coname", kReservedName},
    };
    // Runs the plan dialog's show handler directly, without its modal loop, before the New dialog
    // is opened on its own.
    frmPlan().FormShow();
    for (const auto& [name, message] : cases) {
        SCOPED_TRACE(name);
        TfrmNew& form = frmNew();
        QString shown;
        WhenModal(form, [&form, &shown, name] {
            // Records the refusal's text and closes the box with OK, so the click on cmdOK below
            // returns.
            forms::testing::WhenOpened(frmDialog(), [&shown](forms::TfrmDialog& dialog) {
                shown = dialog.dlgLabel->Text();
                dialog.Button(DialogButtons::OK)->click();
            });
            form.txtNewPlanName->setText(name);
            form.cmdOK->click();
            // A refused name leaves the New dialog open, and Cancel then ends it with result 2.
            EXPECT_TRUE(form.isVisible());
            form.cmdCancel->click();
        });
        EXPECT_EQ(form.ShowModal(), 2);
        EXPECT_EQ(shown, message);
    }
    QFile file(Native("data/kv3.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), catalogue);
}

// Names that the catalogue holds as typed, less the blanks around them; a very long one is cut to
// the longest name taken and leaves "Open a plan" narrow enough for the screen.
TEST_F(PlanCatalogueTest, NewPlanNamesThatTheCatalogueHoldsAreAccepted) {
    WriteTwoPlans();
    // A semicolon is kept when it is not at the start of the name. Blanks around a name are
    // trimmed. A 200-character name is cut to kMaxPlanNameLength.
    const std::pair<QString, std::string> cases[] = {
        {"Bakery; 2026", "Bakery; 2026"},
        {"  Spaced  ", "Spaced"},
        {QString(200, QLatin1Char('x')), std::string(kMaxPlanNameLength, 'x')},
    };
    for (const auto& [typed, kept] : cases) {
        SCOPED_TRACE(kept);
        ASSERT_EQ(CreatePlan(typed), 1);
        EXPECT_EQ(PlanName, kept);
        EXPECT_TRUE(Catalogue().SectionExists(kept));
        // Each accepted name is appended at the end of the titles list.
        EXPECT_EQ(Catalogue().ReadSection("titles").back(), kept);
    }
    TfrmPlan& plan = frmPlan();
    WhenModal(plan, [&plan] {
        // The long name is now in the plan list, yet the dialog stays at most 800 pixels wide.
        EXPECT_LE(plan.width(), 800);
        plan.cmdCancel->click();
    });
    EXPECT_EQ(plan.ShowModal(), 2);
}

// New, then New again and Cancel: the first new name is still the one chosen, and OK creates it.
TEST_F(PlanCatalogueTest, CancellingASecondNewKeepsTheFirstNewPlan) {
    WriteTwoPlans();
    TfrmPlan& plan = frmPlan();
    WhenModal(plan, [&plan] {
        WhenModal(frmNew(), [] {
            frmNew().txtNewPlanName->setText("Gamma");
            frmNew().cmdOK->click();
        });
        plan.cmdNew->click();
        // The second New is answered with Cancel. The plan list must still show Gamma, the name
        // from the first New.
        WhenModal(frmNew(), [] { frmNew().cmdCancel->click(); });
        plan.cmdNew->click();
        EXPECT_EQ(plan.cmbPlanName->currentText(), "Gamma");
        plan.cmdOK->click();
    });
    ASSERT_EQ(plan.ShowModal(), 1);
    EXPECT_EQ(PlanName, "Gamma");
    // Gamma takes the counter's 5.kv3, and the counter moves to 6.
    EXPECT_EQ(Catalogue().ReadString("Gamma", "filename", ""), "5.kv3");
    // A plan of the catalogue picked after a New is opened as it is, not made anew.
    WhenModal(plan, [&plan] {
        WhenModal(frmNew(), [] {
            frmNew().txtNewPlanName->setText("Delta");
            frmNew().cmdOK->click();
        });
        plan.cmdNew->click();
        // Picking Alpha after "New Delta" opens Alpha as it is. Delta is never created, so the
        // counter stays at 6.
        plan.cmbPlanName->setCurrentIndex(0);
        plan.cmbPlanNameChange();
        plan.cmdOK->click();
    });
    ASSERT_EQ(plan.ShowModal(), 1);
    EXPECT_FALSE(NewPlanFlag);
    EXPECT_EQ(Catalogue().ReadString("Alpha", "filename", ""), "3.kv3");
    EXPECT_EQ(Catalogue().ReadInteger("counter", "no", 0), 6);
}

// Every dialog and box that "Open a plan" opens comes up above it, although it stays on top, and
// takes the focus: New, the name check's box over New, Delete's question, OK's error box, Help.
TEST_F(PlanCatalogueTest, WhatOpenAPlanOpensComesUpAboveItWithTheFocus) {
    using forms::testing::ExpectAboveWithFocus;
    WriteTwoPlans();
    // Beta's file name leads out of the user-data folder, so OK on Beta raises an error box.
    Catalogue().WriteString("Beta", "filename", "..\\x.kv3");
    // A help file is set, so cmdHelp opens a help window.
    forms::SetApplicationHelpFile("kv3.hlp");
    TfrmPlan& plan = frmPlan();
    // Counts five windows: New, the name-check box, the Delete question, OK's error box and the
    // help window. The final check of 5 proves every handler ran.
    int checked = 0;
    WhenModal(plan, [&] {
        ASSERT_TRUE(plan.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        WhenModal(frmNew(), [&] {
            ExpectAboveWithFocus(frmNew(), plan, "Create a new plan");
            forms::testing::WhenOpened(frmDialog(), [&](forms::TfrmDialog& box) {
                ExpectAboveWithFocus(box, frmNew(), "the name check's box");
                ++checked;
                box.cmdOk->click();
            });
            // OK with an empty name raises the name-check box over the New dialog.
            frmNew().cmdOK->click();
            ++checked;
            frmNew().cmdCancel->click();
        });
        plan.cmdNew->click();
        forms::testing::WhenOpened(frmDialog(), [&](forms::TfrmDialog& box) {
            ExpectAboveWithFocus(box, plan, "the Delete question");
            ++checked;
            // The Delete question is answered No, so nothing is deleted.
            box.cmdNo->click();
        });
        plan.cmdDelete->click();
        plan.cmbPlanName->setCurrentIndex(1);
        plan.cmbPlanNameChange();
        forms::testing::WhenOpened(frmDialog(), [&](forms::TfrmDialog& box) {
            ExpectAboveWithFocus(box, plan, "OK's error box");
            ++checked;
            box.cmdOk->click();
        });
        plan.cmdOK->click();
        plan.cmdHelp->click();
        // The help window is found among the top-level widgets by its object name, and only if it
        // is visible.
        for (QWidget* help : QApplication::topLevelWidgets()) {
            if (help->objectName() != QLatin1String("HelpWindow") || !help->isVisible()) continue;
            ExpectAboveWithFocus(*help, plan, "the help window");
            ++checked;
            help->close();
        }
        plan.cmdCancel->click();
    });
    EXPECT_EQ(plan.ShowModal(), 2);
    EXPECT_EQ(checked, 5);
}

// A catalogue entry whose file lies outside the user-data folder is reported and not opened, and no
// new plan starts from it.
TEST_F(PlanCatalogueTest, AFileOutsideTheUserDataFolderIsRefused) {
    WriteTwoPlans();
    // The cases cover a parent-folder path, a subfolder, an empty name and "..". Each must be
    // reported as outside the user-data folder.
    for (const char* fileName : {"..\\x.kv3", "sub/x.kv3", "", ".."}) {
        SCOPED_TRACE(fileName);
        Catalogue().WriteString("Alpha", "filename", fileName);
        // PlanPath is cleared, so a value left by an earlier case cannot satisfy the check that
        // nothing was opened.
        PlanPath.clear();
        TfrmPlan& plan = frmPlan();
        QString shown;
        WhenModal(plan, [&plan, &shown] {
            forms::testing::WhenOpened(frmDialog(), [&shown](forms::TfrmDialog& dialog) {
                shown = dialog.dlgLabel->Text();
                dialog.Button(DialogButtons::OK)->click();
            });
            plan.cmdOK->click();
            // After the error, the plan dialog stays open, and Cancel ends it with 2.
            EXPECT_TRUE(plan.isVisible());
            plan.cmdCancel->click();
        });
        EXPECT_EQ(plan.ShowModal(), 2);
        EXPECT_EQ(shown, kOutsidePlanFile);
        EXPECT_TRUE(PlanPath.empty());
    }
    Catalogue().WriteString("Alpha", "filename", "..\\x.kv3");
    frmPlan().FormShow();
    QString shown;
    WhenModal(frmNew(), [&shown] {
        forms::testing::WhenOpened(frmDialog(), [&shown](forms::TfrmDialog& dialog) {
            shown = dialog.dlgLabel->Text();
            dialog.Button(DialogButtons::OK)->click();
        });
        frmNew().txtNewPlanName->setText("Gamma");
        frmNew().rdoAnother->click();
        // Row 0 is Alpha, whose file now leads out of the folder, so starting a new plan from it
        // is refused with the same message.
        frmNew().lstAnotherPlan->setCurrentRow(0);
        frmNew().cmdOK->click();
        frmNew().cmdCancel->click();
    });
    EXPECT_EQ(frmNew().ShowModal(), 2);
    EXPECT_EQ(shown, kOutsidePlanFile);
}

TEST_F(PlanCatalogueTest, DeleteRemovesTheEntryAndItsFileOnlyOnYes) {
    WriteTwoPlans();
    WriteFile("outside.txt", "keep");
    // Beta's entry names a file outside the user-data folder, so deleting Beta must leave that
    // file where it is.
    Catalogue().WriteString("Beta", "filename", "..\\outside.txt");
    TfrmPlan& plan = frmPlan();
    const auto deleteSelected = [&plan](DialogButtons answer) {
        forms::testing::WhenOpened(frmDialog(), [answer](forms::TfrmDialog& dialog) {
            EXPECT_EQ(dialog.dlgLabel->Text(), "Deleted documents cannot be recovered.\nContinue?");
            dialog.Button(answer)->click();
        });
        plan.cmdDeleteClick();
    };
    WhenModal(plan, [&] {
        // No keeps both entries. The first Yes deletes Alpha, which is selected first, together
        // with 3.kv3, and selects Beta with its details loaded.
        deleteSelected(DialogButtons::No);
        EXPECT_EQ(plan.cmbPlanName->count(), 2);
        deleteSelected(DialogButtons::Yes);
        EXPECT_EQ(plan.cmbPlanName->currentText(), "Beta");
        EXPECT_EQ(plan.DetailBox("coname")->text(), "Beta Ltd");
        deleteSelected(DialogButtons::Yes);
        // With the list empty, OK, Delete and the detail panel are all disabled.
        EXPECT_EQ(plan.cmbPlanName->count(), 0);
        EXPECT_FALSE(plan.cmdOK->isEnabled());
        EXPECT_FALSE(plan.cmdDelete->isEnabled());
        EXPECT_FALSE(plan.Panel2->isEnabled());
        plan.cmdCancel->click();
    });
    EXPECT_EQ(plan.ShowModal(), 2);
    EXPECT_FALSE(QFile::exists(Native("userdata/3.kv3")));
    // 4.kv3 survives because Beta's entry named a different file.
    EXPECT_TRUE(QFile::exists(Native("userdata/4.kv3")));
    // A file name that leads out of the user-data folder deletes nothing there.
    EXPECT_TRUE(QFile::exists(Native("outside.txt")));
    const win::IniFile catalogue = Catalogue();
    EXPECT_TRUE(catalogue.ReadSection("titles").empty());
    EXPECT_FALSE(catalogue.SectionExists("Alpha"));
    EXPECT_FALSE(catalogue.SectionExists("Beta"));
    // Deleting plans never changes the counter.
    EXPECT_EQ(catalogue.ReadInteger("counter", "no", 0), 5);
}

TEST_F(PlanCatalogueTest, CancelLeavesTheCatalogueAndDropsANewName) {
    WriteTwoPlans();
    TfrmPlan& plan = frmPlan();
    WhenModal(plan, [&plan] {
        WhenModal(frmNew(), [] {
            frmNew().txtNewPlanName->setText("Zeta");
            frmNew().cmdOK->click();
        });
        plan.cmdNew->click();
        // The new name shows in the list until Cancel. The catalogue must then hold only the two
        // original titles.
        EXPECT_EQ(plan.cmbPlanName->currentText(), "Zeta");
        plan.cmdCancel->click();
    });
    EXPECT_EQ(plan.ShowModal(), 2);
    EXPECT_EQ(Catalogue().ReadSection("titles"), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_FALSE(Catalogue().SectionExists("Zeta"));
}

// A catalogue that cannot be written must not hand out a plan whose entry or file number is lost.
TEST_F(PlanCatalogueTest, OkReportsACatalogueThatCannotBeWrittenAndStaysOpen) {
    // A folder at the catalogue's path makes writing the INI file fail.
    QDir().mkpath(Native("data/kv3.ini"));
    TfrmPlan& plan = frmPlan();
    QString shown;
    WhenModal(plan, [&plan, &shown] {
        WhenModal(frmNew(), [] {
            frmNew().txtNewPlanName->setText("Alpha");
            frmNew().cmdOK->click();
        });
        plan.cmdNew->click();
        forms::testing::WhenOpened(frmDialog(), [&shown](forms::TfrmDialog& dialog) {
            shown = dialog.dlgLabel->Text();
            dialog.Button(DialogButtons::OK)->click();
        });
        plan.cmdOK->click();
        EXPECT_TRUE(plan.isVisible());
        plan.cmdCancel->click();
    });
    EXPECT_EQ(plan.ShowModal(), 2);
    EXPECT_EQ(shown, "The plan catalogue could not be written.");
    EXPECT_TRUE(PlanPath.empty());
}

// A counter at the largest number has no next value: the new plan is refused with its own message
// and the catalogue keeps neither the plan nor a changed counter.
TEST_F(PlanCatalogueTest, OkRefusesANewPlanOnceTheCounterIsSpent) {
    // The counter is INT_MAX, the largest 32-bit int, so there is no next file number to advance
    // to.
    WriteFile("data/kv3.ini", "[titles]\r\n[counter]\r\nno=2147483647\r\n");
    TfrmPlan& plan = frmPlan();
    QString shown;
    WhenModal(plan, [&plan, &shown] {
        WhenModal(frmNew(), [] {
            frmNew().txtNewPlanName->setText("Alpha");
            frmNew().cmdOK->click();
        });
        plan.cmdNew->click();
        forms::testing::WhenOpened(frmDialog(), [&shown](forms::TfrmDialog& dialog) {
            shown = dialog.dlgLabel->Text();
            dialog.Button(DialogButtons::OK)->click();
        });
        plan.cmdOK->click();
        EXPECT_TRUE(plan.isVisible());
        plan.cmdCancel->click();
    });
    EXPECT_EQ(plan.ShowModal(), 2);
    EXPECT_EQ(shown, kCounterFullMessage);
    EXPECT_TRUE(PlanPath.empty());
    // The refusal leaves the titles list empty and the counter unchanged.
    EXPECT_TRUE(Catalogue().ReadSection("titles").empty());
    EXPECT_EQ(Catalogue().ReadInteger("counter", "no", 0), 2147483647);
}

// Esc and the close box always cancel, also after an earlier OK: the earlier result is never
// repeated.
TEST_F(PlanCatalogueTest, EscAndTheCloseBoxAlwaysCancel) {
    WriteTwoPlans();
    TfrmPlan& plan = frmPlan();
    // A first OK returns 1. The later Esc and close-box runs must return 2, not repeat that 1.
    WhenModal(plan, [&plan] { plan.cmdOK->click(); });
    ASSERT_EQ(plan.ShowModal(), 1);
    WhenModal(plan, [&plan] { QTest::keyClick(&plan, Qt::Key_Escape); });
    EXPECT_EQ(plan.ShowModal(), 2);
    WhenModal(plan, [&plan] { plan.close(); });
    EXPECT_EQ(plan.ShowModal(), 2);

    // A separate TfrmNew, so the shared frmNew is left untouched.
    TfrmNew form;
    WhenModal(form, [&form] { form.close(); });
    // A plan added by an earlier New stays new.
    NewPlanFlag = true;
    EXPECT_EQ(form.ShowModal(), 2);
    EXPECT_TRUE(NewPlanFlag);
}

// The user types the name as soon as the dialog is up, also when it last closed on another field.
TEST_F(PlanCatalogueTest, TheNewPlanDialogTakesTheTypedNameEveryTime) {
    WriteTwoPlans();
    frmPlan().FormShow();
    TfrmNew& form = frmNew();
    for (const char* name : {"Gamma", "Delta"}) {
        SCOPED_TRACE(name);
        QString typed;
        WhenModal(form, [&form, &typed, name] {
            // The name is typed into whatever widget has the focus, so reading txtNewPlanName
            // shows that the name box took the focus.
            ASSERT_NE(form.focusWidget(), nullptr);
            QTest::keyClicks(form.focusWidget(), name);
            typed = form.txtNewPlanName->text();
            // The last field used before OK: the choice of another plan.
            form.rdoAnother->setFocus();
            // Space toggles the other-plan choice, so the dialog closes with the focus away from
            // the name box before the next round.
            QTest::keyClick(&form, Qt::Key_Space);
            form.cmdCancel->click();
        });
        form.ShowModal();
        EXPECT_EQ(typed, name);
    }
}

}  // namespace
}  // namespace writer
