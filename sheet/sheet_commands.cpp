// Commands on the workbook's content and view, and the routines that keep the tool bars, the sheet
// box and the name box in step with the control.
#include <QAction>
#include <QComboBox>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QToolButton>

#include "platform/forms/dialog_stacking.h"
#include "platform/win/codepage.h"
#include "platform/workbook/format/number_format.h"
#include "platform/workbook/view/tf1book.h"
#include "sheet/borders.h"
#include "sheet/control_sheet.h"
#include "sheet/kelvordl.h"
#include "sheet/main.h"

namespace sheet {

namespace {

// The program and the control keep their texts in UTF-8.
QString ToQt(const std::string& text) {
    return QString::fromStdString(text);
}

std::string FromQt(const QString& text) {
    return text.toStdString();
}

// Both message helpers show only an OK button, which is also the default.
void ShowError(const std::string& text) {
    ShowDialog(text, DialogKind::Error, DialogButtons::OK, 0, DialogButtons::OK);
}

void ShowInformation(const std::string& text) {
    ShowDialog(text, DialogKind::Information, DialogButtons::OK, 0, DialogButtons::OK);
}

// The platform's input box: true with the text when the user pressed OK.
bool InputQuery(QWidget* owner, const char* caption, const char* prompt, std::string& value) {
    QInputDialog box(owner);
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setTextValue(ToQt(value));
    // A dialog frame, as wide as its whole caption needs: the box keeps the size of its contents,
    // so the window manager gives it no resizing edge under its buttons.
    box.sizeHint();  // builds the box's layout, which it otherwise makes only when shown
    // The edit gets at least the caption's full width less the layout's left and right margins, so
    // edit plus margins is as wide as the whole title once the size is fixed.
    if (auto* edit = box.findChild<QLineEdit*>()) {
        const QMargins margins = box.layout() ? box.layout()->contentsMargins() : QMargins();
        edit->setMinimumWidth(forms::WholeTitleWidth(box.windowTitle()) - margins.left() - margins.right());
    }
    if (box.layout()) box.layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Cancel or closing the box leaves value as it was.
    if (box.exec() != QDialog::Accepted) return false;
    value = FromQt(box.textValue());
    return true;
}

// A whole-number text as Delphi's conversion with a fallback reads it.
int StrToIntDef(const std::string& text, int fallback) {
    // Surrounding white space is dropped, and anything that is not a base-10 int gives fallback: "
    // 12 " is 12, while "1.5", "" or a value past the int range give fallback.
    bool ok = false;
    const int value = QString::fromStdString(text).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

void SelectEntry(QComboBox* box, const std::string& text) {
    // The whole text is matched ignoring case; a text not in the list gives -1, which leaves the
    // box with no current entry.
    const int index = static_cast<int>(box->findText(ToQt(text), Qt::MatchFixedString));
    box->setCurrentIndex(index);
}

}  // namespace

void TfrmMain::RefreshFormatBar() {
    // The toggle buttons, font box and alignment buttons are set from the control's font and
    // alignment at the current selection.
    const workbook::FontState font = spread->ReadFont();
    btnBold->setChecked(font.bold);
    btnItalic->setChecked(font.italic);
    btnUnderline->setChecked(font.underline);
    SelectEntry(cmbFontList, font.name);
    const workbook::AlignmentState alignment = spread->ReadAlignment();
    // Horizontal values 2, 3, 4 and 6 check the left, centre, right and normal buttons; any other
    // value leaves all four unchecked.
    btnLeft->setChecked(alignment.horizontal == 2);
    btnCenter->setChecked(alignment.horizontal == 3);
    btnRight->setChecked(alignment.horizontal == 4);
    btnNormal->setChecked(alignment.horizontal == 6);
    const std::string active = spread->SheetName(spread->SheetNumber());
    // The sheet box is reselected only when its text differs, ignoring case, from the active
    // sheet's name.
    if (win::CompareNoCase(FromQt(cboSheets->currentText()), active) != 0) SelectEntry(cboSheets, active);
}

void TfrmMain::RefreshSheetList() {
    cboSheets->clear();
    QStringList names;
    for (int sheet = 1; sheet <= spread->NumSheets(); ++sheet) names << ToQt(spread->SheetName(sheet));
    // The names are sorted ignoring case, not in tab order, so a box index is no sheet number and
    // every lookup goes by name.
    names.sort(Qt::CaseInsensitive);
    cboSheets->addItems(names);
    SelectEntry(cboSheets, spread->SheetName(spread->SheetNumber()));
}

void TfrmMain::SelectSheetByName(const std::string& name) {
    // The loop does not stop at a match: with several names equal ignoring case, the last one
    // stays active, and with none the active sheet is kept.
    for (int sheet = 1; sheet <= spread->NumSheets(); ++sheet)
        if (win::CompareNoCase(spread->SheetName(sheet), name) == 0) spread->SetSheetNumber(sheet);
    // A sheet made active from here reports no selection change, as a click on its tab does: the
    // format bar follows the cell that the sheet now shows.
    RefreshFormatBar();
}

void TfrmMain::RefreshNameList() {
    cmbObjNames->clear();
    QStringList names;
    for (int n = 1; n <= spread->NameCount(); ++n) names << ToQt(spread->NameAt(n));
    names.sort(Qt::CaseInsensitive);
    // Entry 0 of the name box is the slot that ShowSelectionRef overwrites with the selection's
    // reference.
    cmbObjNames->addItem("A1");
    cmbObjNames->addItems(names);
    // With names defined, entry 0 keeps the text A1 until ShowSelectionRef next runs.
    if (spread->NameCount() == 0) ShowSelectionRef();
}

void TfrmMain::ShowSelectionRef() {
    // An empty box gets a blank entry first so that entry 0 exists to be overwritten.
    if (cmbObjNames->count() == 0) cmbObjNames->addItem({});
    cmbObjNames->setItemText(0, ToQt(spread->Selection()));
    cmbObjNames->setCurrentIndex(0);
}

void TfrmMain::DeleteAllNames() {
    while (spread->NameCount() >= 1) spread->DeleteName(spread->NameAt(1));
}

void TfrmMain::SpreadSelChange() {
    RefreshFormatBar();
    // Any selection change marks the workbook as unsaved.
    CurrentWorkbook.Saved = false;
    FollowViewScale();
    Enabled1->setChecked(spread->EnableProtection());
}

void TfrmMain::SpreadModified() {
    CurrentWorkbook.Saved = false;
}

void TfrmMain::SpreadKeyUp() {
    ShowSelectionRef();
}

void TfrmMain::Cut1Click() {
    // Cut is a copy followed by a clear of the selection.
    spread->EditCopy();
    spread->EditClear(3);
}

void TfrmMain::Copy1Click() {
    spread->EditCopy();
}

void TfrmMain::Paste1Click() {
    if (spread->CanEditPaste())
        spread->EditPaste();
    else
        ShowInformation("The data on the clipboard cannot be pasted into the worksheet");
}

void TfrmMain::Clear1Click() {
    try {
        spread->EditClear(0);
    } catch (const std::exception&) {
        // Clearing what cannot be cleared is not worth a message.
    }
}

namespace {

int InsertDeleteKind(const workbook::TF1Book& book) {
    // A selection from row 1 to MaxRow gives 4, one from column 1 to MaxCol gives 3, anything else
    // 1; the row test comes first, so the whole sheet gives 4.
    if (book.SelEndRow() == book.MaxRow() && book.SelStartRow() == 1) return 4;
    if (book.SelEndCol() == book.MaxCol() && book.SelStartCol() == 1) return 3;
    return 1;
}

}  // namespace

void TfrmMain::Insert1Click() {
    spread->EditInsert(InsertDeleteKind(*spread));
}

void TfrmMain::Delete1Click() {
    spread->EditDelete(InsertDeleteKind(*spread));
}

void TfrmMain::AddDeleteSheets1Click() {
    std::string text = "1";
    if (!InputQuery(this, "Add Sheets", "Number of sheets to add/-(delete).", text)) return;
    try {
        // -10000 doubles as the failure marker, so typing -10000 itself is reported as not a valid
        // number.
        const int n = StrToIntDef(text, -10000);
        if (n == -10000) {
            ShowInformation(text + " is not a valid number");
        } else if (n >= 0 || -n < spread->NumSheets()) {
            spread->SetNumSheets(spread->NumSheets() + n);
            RefreshSheetList();
            // The wizard's table names are read again because the sheets they come from may have
            // moved or gone.
            LoadWizardTableNames();
        } else {
            ShowInformation(
                " You cannot delete all the sheets you have.\rChoose New from the file menu for a new "
                "spreadsheet.");
        }
    } catch (const workbook::WorkbookError& error) {
        ShowError(error.what());
    }
}

void TfrmMain::InsertSheet1Click() {
    spread->InsertSheets(spread->SheetNumber(), 1);
    RefreshSheetList();
}

void TfrmMain::DeleteCurrent1Click() {
    // The only sheet cannot be deleted itself: a new sheet is inserted at the current position,
    // sheet 2 is deleted and the active sheet is named Sheet1.
    if (spread->NumSheets() == 1) {
        spread->InsertSheets(spread->SheetNumber(), 1);
        spread->DeleteSheets(2, 1);
        spread->SetSheetName(spread->SheetNumber(), "Sheet1");
    } else {
        spread->DeleteSheets(spread->SheetNumber(), 1);
    }
    RefreshSheetList();
    LoadWizardTableNames();
}

void TfrmMain::RenameCurrent1Click() {
    std::string name = spread->SheetName(spread->SheetNumber());
    // Cancel or an empty name leaves the name unchanged; the lists are refreshed either way.
    if (InputQuery(this, kApplicationTitle, "Please enter the new sheet name", name) && !name.empty())
        spread->SetSheetName(spread->SheetNumber(), name);
    RefreshSheetList();
    LoadWizardTableNames();
}

void TfrmMain::cboSheetsChange() {
    SelectSheetByName(FromQt(cboSheets->currentText()));
}

void TfrmMain::FontToggleClick(int which) {
    workbook::FontState font = spread->ReadFont();
    // which picks the flag to flip: 0 bold, 1 italic, 2 underline.
    bool* flags[] = {&font.bold, &font.italic, &font.underline};
    *flags[which] = !*flags[which];
    font.size = -font.size;
    spread->WriteFont(font);
    RefreshFormatBar();
}

void TfrmMain::cmbFontListChange() {
    workbook::FontState font = spread->ReadFont();
    font.name = FromQt(cmbFontList->currentText());
    font.size = -font.size;
    spread->WriteFont(font);
    RefreshFormatBar();
}

void TfrmMain::AlignmentClick(QToolButton* button, int horizontal) {
    workbook::AlignmentState alignment = spread->ReadAlignment();
    // Clicking the alignment already in force sets it back to 1; clicking centre (3) twice goes 3,
    // then 1.
    alignment.horizontal = alignment.horizontal == horizontal ? 1 : horizontal;
    spread->WriteAlignment(alignment);
    RefreshFormatBar();
    // The clicked button is set again from the new alignment after the bar has been refreshed.
    button->setChecked(alignment.horizontal == horizontal);
}

void TfrmMain::NumberFormatClick(int dispid) {
    namespace id = workbook::dispid;
    // Any dispid other than the three named ones falls through to the fraction format.
    const char* format = dispid == id::FormatCurrency  ? workbook::kCurrencyFormat
                         : dispid == id::FormatPercent ? workbook::kPercentFormat
                         : dispid == id::FormatFixed   ? workbook::kFixedFormat
                                                       : workbook::kFractionFormat;
    try {
        spread->FormatSelection(format);
    } catch (const workbook::WorkbookError& error) {
        ShowError(error.what());
    }
}

void TfrmMain::btnBordersClick() {
    const QPoint at = btnBorders->mapToGlobal(QPoint(0, 0));
    const QPoint bar = docFormat->mapToGlobal(QPoint(0, 0));
    // The borders form is placed level with the Borders button's left edge and 12 pixels below the
    // bottom of the format bar.
    frmBorders().move(at.x(), bar.y() + docFormat->height() + 12);
    frmBorders().show();
    frmBorders().activateWindow();
}

void TfrmMain::ApplyBorderPreset(int tag) {
    // tag is used directly as an index into BorderPresets, and all five colours passed are 0.
    const BorderPreset& preset = BorderPresets()[static_cast<size_t>(tag)];
    const workbook::Colour colours[5] = {0, 0, 0, 0, 0};
    spread->SetBorder(preset.data(), colours);
}

void TfrmMain::btnChartClick() {
    spread->SetMode(workbook::kChartMode);
    btnChart->setChecked(true);
}

void TfrmMain::DefineName1Click() {
    ControlDialog(workbook::dispid::DefineNameDlg);
    RefreshNameList();
}

void TfrmMain::cmbObjNamesChange() {
    const std::string entry = FromQt(cmbObjNames->currentText());
    // An empty name box entry does nothing.
    if (entry.empty()) return;
    try {
        spread->SetSelection(entry);
        ScrollSelectionHome(*spread);
        // A name on another sheet activates it without a selection change of the control: the
        // sheet box and the format bar follow here.
        RefreshFormatBar();
    } catch (const workbook::WorkbookError&) {
        ShowError(
            "If you have deleted a Row,Col,Range,Sheet etc the associated name will no longer be "
            "vaild.\nRemove the "
            "name by using the defined name dialog box.");
        // After the message the error still goes on to the caller.
        throw;
    }
}

void TfrmMain::ProtectionEnabled1Click() {
    spread->SetEnableProtection(!spread->EnableProtection());
    // The menu check is read back from the control, so it shows the state the control now holds.
    Enabled1->setChecked(spread->EnableProtection());
}

void TfrmMain::Automatic1Click() {
    spread->SetAutoRecalc(!spread->AutoRecalc());
    Automatic1->setChecked(spread->AutoRecalc());
}

void TfrmMain::Recalculate1Click() {
    spread->Recalc();
}

void TfrmMain::Print1Click() {
    try {
        // Page setup comes before printing; an "Operation canceled" error from either call,
        // compared ignoring case, ends the command quietly, and any other is rethrown.
        spread->ShowDialog(workbook::dispid::PageSetupDlg);
        spread->FilePrint(true);
    } catch (const workbook::WorkbookError& error) {
        if (win::CompareNoCase(error.what(), "Operation canceled") != 0) throw;
    }
}

void TfrmMain::ControlDialog(int dispid) {
    spread->ShowDialog(dispid);
}

}  // namespace sheet
