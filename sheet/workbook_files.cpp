// The open workbook's file: new, open, save, the save prompt and the templates.
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QStatusBar>
#include <QToolButton>

#include "platform/forms/window_lock.h"
#include "platform/win/paths.h"
#include "platform/workbook/view/tf1book.h"
#include "sheet/assumption_wizard.h"
#include "sheet/kelvordl.h"
#include "sheet/main.h"
#include "sheet/newspread.h"

namespace sheet {

namespace {

// Lets queued events, such as repaints and the status bar message, run before the next slow step.
void LetMessagesRun() {
    QCoreApplication::processEvents();
}

// Last four characters lower-cased, for comparing extensions; a shorter text is returned whole.
std::string LowerTail(const std::string& text) {
    std::string tail = text.size() >= 4 ? text.substr(text.size() - 4) : text;
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail;
}

// One-based position of the chosen filter; a filter not in the list gives 0.
int FilterIndexOf(const QFileDialog& dialog) {
    return static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1;
}

void ShowInformation(const std::string& text) {
    ShowDialog(text, DialogKind::Information, DialogButtons::OK, 0, DialogButtons::OK);
}

}  // namespace

void TfrmMain::UpdateCaption(const TWorkbookRecord& record) {
    const std::string name = record.FileName.empty() ? "(Untitled)" : record.FileName;
    setWindowTitle(QString::fromStdString(std::string(kApplicationTitle) + " - " + name));
}

// Only Yes with the workbook saved, or No, lets the command go on: Cancel, Esc, closing the box and
// a cancelled or failed save all keep the workbook as it is.
bool TfrmMain::SavePrompt() {
    std::string name = FileNamePart(CurrentWorkbook.FileName);
    if (name.empty()) name = "(Untitled)";
    const DialogResult answer =
        ShowDialog("Save " + name, DialogKind::Confirmation,
                   DialogButtons::Yes | DialogButtons::No | DialogButtons::Cancel, 0, DialogButtons::Yes);
    // The save runs with its dialog forced, so even a workbook that already has a name gets the
    // Save As dialog here.
    if (answer == DialogResult::No) return true;
    return answer == DialogResult::Yes && SaveWorkbook(CurrentWorkbook, true) == 1;
}

void TfrmMain::SetBusy(bool busy) {
    spread->SetMousePointer(busy ? 11 : 0);
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        LetMessagesRun();
        forms::LockWindowUpdates(*this);
        LetMessagesRun();
    } else {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        forms::UnlockWindowUpdates(*this);
    }
}

void TfrmMain::NewBlankWorkbook(TWorkbookRecord& record) {
    ResetWorkbookFile(record);
    UpdateCaption(record);
    // A sheet is added before the others are deleted so the workbook never runs out of sheets:
    // with 3 sheets the count goes to 4, the first 3 are removed and the new one is left.
    spread->SetNumSheets(spread->NumSheets() + 1);
    spread->DeleteSheets(1, spread->NumSheets() - 1);
    spread->SetShowEditBar(true);
    DeleteAllNames();
    spread->SetSheetName(1, "Sheet1");
    // A blank workbook is unprotected, also when it replaces a protected one after a failed open.
    spread->SetEnableProtection(false);
    RefreshSheetList();
    SyncMenuChecks();
    SetZoomIndex(3);
    RefreshNameList();
    RefreshFormatBar();
    LoadWizardTableNames();
}

// Returns 1 when a workbook was read and 0 when the dialog was cancelled or the read failed.
// Without the dialog the record's own file name is read; with it, the record is reset and takes
// the path only after the user accepts, so cancelling leaves it untouched.
int TfrmMain::OpenWorkbook(TWorkbookRecord& record, bool showDialog) {
    if (showDialog) {
        if (OpenDialog1->exec() != QDialog::Accepted || OpenDialog1->selectedFiles().isEmpty()) return 0;
    }
    const std::string path =
        showDialog ? OpenDialog1->selectedFiles().front().toStdString() : record.FileName;
    try {
        StatusBar1->showMessage(QString::fromStdString("Please wait opening " + path));
        if (showDialog) {
            ResetWorkbookFile(record);
            record.FileName = path;
        }
        SetBusy(true);
        // The reader's result becomes the record's file type, which a later plain save reuses
        // instead of the extension.
        record.FileType = static_cast<short>(spread->ReadFile(win::ResolveUtf8Path(record.FileName)));
        UpdateCaption(record);
        SetZoomIndex(3);
        RefreshNameList();
        RefreshFormatBar();
        LoadWizardTableNames();
        spread->SetShowEditBar(true);
        SyncMenuChecks();
        // A freshly opened workbook still counts as unsaved, so leaving it brings up the save
        // prompt.
        record.Saved = false;
        RefreshSheetList();
        if (cboSheets->count() > 0) {
            cboSheets->setCurrentIndex(0);
            SelectSheetByName(cboSheets->itemText(0).toStdString());
        }
        spread->SetTopRow(1);
        spread->SetLeftCol(1);
        StatusBar1->clearMessage();
        SetBusy(false);
        LetMessagesRun();
        return 1;
    } catch (const workbook::WorkbookError& error) {
        SetBusy(false);
        StatusBar1->clearMessage();
        LetMessagesRun();
        ShowInformation(error.what());
        // The blank workbook left in its place is as new: nothing to save.
        NewBlankWorkbook(record);
        return 0;
    }
}

// The Save As dialog, with the extension of the chosen filter added to a name that has none of the
// three. A name that only then turns out to name an existing file gets the overwrite question
// that the dialog asks for names typed in full; No goes back to the dialog.
bool TfrmMain::RunSaveDialog(std::string& fileName) {
    // The dialog opens on the filter matching the current name's extension: ".xls" picks the
    // second filter, ".txt" the third, any other name the first.
    std::string preset = fileName.empty() ? "Untitled" : fileName;
    const std::string tail = LowerTail(preset);
    const int filterIndex = tail == ".xls" ? 2 : tail == ".txt" ? 3 : 1;
    SaveDialog1->selectNameFilter(SaveDialog1->nameFilters().at(filterIndex - 1));
    for (;;) {
        SaveDialog1->selectFile(QString::fromStdString(preset));
        if (SaveDialog1->exec() != QDialog::Accepted || SaveDialog1->selectedFiles().isEmpty()) return false;
        std::string chosen = SaveDialog1->selectedFiles().front().toStdString();
        const std::string chosenTail = LowerTail(chosen);
        bool appended = false;
        if (chosenTail != ".vts" && chosenTail != ".xls" && chosenTail != ".txt") {
            static const char* const kAppended[] = {".vts", ".xls", ".txt", ""};
            // The chosen filter picks the extension; an index outside 1 to 4, such as 0 for an
            // unknown filter, is clamped, and the fourth adds nothing. With "budget" under the
            // second filter the name becomes "budget.xls".
            const std::string extension = kAppended[std::clamp(FilterIndexOf(*SaveDialog1), 1, 4) - 1];
            chosen += extension;
            appended = !extension.empty();
        }
        if (appended && QFileInfo::exists(QString::fromStdString(win::ResolveUtf8Path(chosen)))) {
            const DialogResult answer = ShowDialog(
                FileNamePart(chosen) + " already exists.\nDo you want to replace it?",
                DialogKind::Confirmation, DialogButtons::Yes | DialogButtons::No, 0, DialogButtons::No);
            if (answer != DialogResult::Yes) {
                // The extended name is offered again when the dialog reopens.
                preset = chosen;
                continue;
            }
        }
        fileName = chosen;
        return true;
    }
}

// Only the program's own file type keeps charts; the user is told before a save would drop them.
bool TfrmMain::MayDropCharts(short fileType) {
    if (fileType == 5 || spread->ChartCount() == 0) return true;
    return ShowDialog(
               "The charts of this workbook cannot be kept in this file type and will be lost.\n"
               "Save anyway?",
               DialogKind::Warning, DialogButtons::Yes | DialogButtons::No, 0,
               DialogButtons::No) == DialogResult::Yes;
}

int TfrmMain::SaveWorkbook(TWorkbookRecord& record, bool forceDialog) {
    // A workbook with no file name always goes through the dialog.
    const bool runDialog = forceDialog || record.FileName.empty();
    std::string fileName = record.FileName;
    if (runDialog && !RunSaveDialog(fileName)) return 0;
    // The file type follows the extension when none is known yet or a name was just chosen;
    // otherwise the type the workbook was opened or last saved with is kept.
    const bool typeFromName = record.FileType == 0 || runDialog;
    // The chart warning comes before the name is stored, so declining leaves the record's name and
    // type as they were.
    if (!MayDropCharts(typeFromName ? FileTypeFromExt(fileName) : record.FileType)) return 0;
    record.FileName = fileName;
    try {
        StatusBar1->showMessage(QString::fromStdString("Please wait saving " + record.FileName));
        if (typeFromName) record.FileType = FileTypeFromExt(record.FileName);
        SetBusy(true);
        spread->WriteFile(win::ResolveUtf8Path(record.FileName), record.FileType);
        UpdateCaption(record);
        record.Saved = true;
        RefreshNameList();
        LoadWizardTableNames();
        RefreshSheetList();
        SyncMenuChecks();
        // The saved path is remembered in the settings and in LastSavedFile, which the
        // new-workbook choice of the last saved file opens.
        IniWrite(*MainSettings, "LastSavedFile", "File1", record.FileName);
        LastSavedFile = record.FileName;
        SetBusy(false);
        StatusBar1->clearMessage();
        LetMessagesRun();
        return 1;
    } catch (const workbook::WorkbookError& error) {
        SetBusy(false);
        record.Saved = false;
        StatusBar1->clearMessage();
        ShowInformation(error.what());
        return 0;
    } catch (...) {
        SetBusy(false);
        record.Saved = false;
        StatusBar1->clearMessage();
        throw;
    }
}

void TfrmMain::OpenChosenTemplate() {
    if (ChoiceCode == choice::Blank) {
        NewBlankWorkbook(CurrentWorkbook);
        RefreshNameList();
        RefreshSheetList();
        return;
    }
    const std::string path = ChoiceCode == choice::LastSaved
                                 ? LastSavedFile
                                 : SheetsFolder + std::string(TemplateFileOf(ChoiceCode));
    ResetWorkbookFile(CurrentWorkbook);
    CurrentWorkbook.FileName = path;
    OpenWorkbook(CurrentWorkbook, false);
    // Templates lose their file name after opening, so the first save asks for a new name instead
    // of writing over the template; the last saved file keeps its name.
    if (ChoiceCode != choice::LastSaved) CurrentWorkbook.FileName.clear();
    UpdateCaption(CurrentWorkbook);
    CurrentWorkbook.Saved = false;
}

void TfrmMain::BtnNewFileClick() {
    if (!CurrentWorkbook.Saved && !SavePrompt()) return;
    Panel2->hide();
    LetMessagesRun();
    // Reset before the dialog so that a dialog closed without a choice leaves Cancelled and
    // nothing changes.
    ChoiceCode = choice::Cancelled;
    frmNewSpread().exec();
    if (ChoiceCode == choice::Cancelled) return;
    OpenChosenTemplate();
    spread->SetEnableProtection(false);
    ProtectionEnabled1Click();
    LetMessagesRun();
    // A blank workbook ends with protection off and its menu check cleared, whatever the toggle
    // above left.
    if (ChoiceCode == choice::Blank) {
        spread->SetEnableProtection(false);
        Enabled1->setChecked(false);
    }
    if (LaunchWizardFlag == 1) FillinWiz1Click();
}

void TfrmMain::btnOpenfileClick() {
    if (!CurrentWorkbook.Saved && !SavePrompt()) return;
    Panel2->hide();
    LetMessagesRun();
    OpenWorkbook(CurrentWorkbook, true);
}

void TfrmMain::btnSaveClick() {
    SaveWorkbook(CurrentWorkbook, false);
}

void TfrmMain::SaveAs1Click() {
    SaveWorkbook(CurrentWorkbook, true);
}

bool TfrmMain::FormCloseQuery() {
    // Closing is allowed when the workbook is saved or the save prompt lets the command go on.
    return CurrentWorkbook.Saved || SavePrompt();
}

}  // namespace sheet
