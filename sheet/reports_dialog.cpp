/*
 * Runs the Reports dialog, which has one tab listing reports to print and one tab of print
 * options. Default reports come from the [DefaultReports] section of kelvor.ini and cannot be
 * edited here. User-defined reports are name and range text pairs in rows of a control sheet in
 * the workbook, and Add and Del edit those rows directly. Steps that switch to the control sheet
 * end with RestoreReportSheet, which reactivates the sheet that was active when the dialog showed.
 * Print options are loaded on each show and saved on every close through done().
 */
#include "sheet/reports_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/win/codepage.h"
#include "platform/win/ini_file.h"
#include "platform/workbook/view/tf1book.h"
#include "sheet/control_sheet.h"
#include "sheet/help_key.h"
#include "sheet/kelvordl.h"
#include "sheet/settings_text.h"

namespace sheet {
namespace {

QString Caption(const char* text) {
    return QString::fromLatin1(text);
}

void ShowError(const std::string& text) {
    ShowDialog(text, DialogKind::Error, DialogButtons::OK, 0, DialogButtons::OK);
}

// The control sheet's row of the list line at index (0-based).
int ReportRow(int index) {
    return index + kFirstReportRow;
}

}  // namespace

// Copies the shipped section only when the settings file has no [DefaultReports] section at all.
// An existing section is never merged with the shipped one, so edits to it survive.
void InstallDefaultReports(win::IniFile& settings, const std::string& shippedFile) {
    if (settings.SectionExists(kDefaultReportsSection)) return;
    const win::IniFile shipped(shippedFile);
    for (const std::string& key : shipped.ReadSection(kDefaultReportsSection))
        settings.WriteString(kDefaultReportsSection, key,
                             shipped.ReadString(kDefaultReportsSection, key, ""));
}

// settings_ always opens kelvor.ini. fillInTable_ decides in FormShow whether default reports are
// offered.
TdlgReports::TdlgReports(workbook::TF1Book& spread, const std::string& fillInTable, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      spread_(spread),
      fillInTable_(fillInTable),
      settings_(std::make_unique<win::IniFile>("kelvor.ini")) {
    setWindowTitle(Caption("Reports"));
    // This dialog's help key returns context 0.
    BindHelpKey(*this, [] { return 0; });
    pages = new QTabWidget(this);
    pages->addTab(BuildReportsPage(), Caption("Reports"));
    pages->addTab(BuildOptionsPage(), Caption("Options"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    // Must run after BuildReportsPage, because it also sets autoDefault on btnAdd and btnDel,
    // which that page creates.
    BuildButtons();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
}

TdlgReports::~TdlgReports() = default;

QWidget* TdlgReports::BuildReportsPage() {
    auto* page = new QWidget;
    auto* type = new QGroupBox(Caption("Report Type"), page);
    rdoDefault = new QRadioButton(Caption("&Default"), type);
    rdoUserDefined = new QRadioButton(Caption("&User Defined"), type);
    // Checked before the toggled connection below is made, so DefaultClick does not run while
    // btnPrint is still unbuilt.
    rdoDefault->setChecked(true);
    auto* typeLayout = new QVBoxLayout(type);
    typeLayout->addWidget(rdoDefault);
    typeLayout->addWidget(rdoUserDefined);

    auto* action = new QGroupBox(Caption("Action"), page);
    txtName = new QLineEdit(action);
    cboRange = new QComboBox(action);
    cboRange->setEditable(true);
    cboRange->setInsertPolicy(QComboBox::NoInsert);
    btnAdd = new QPushButton(Caption("&Add"), action);
    btnDel = new QPushButton(Caption("D&el"), action);
    auto* nameLabel = new QLabel(Caption("&Report Name"), action);
    nameLabel->setBuddy(txtName);
    auto* rangeLabel = new QLabel(Caption("Availa&ble Ranges- Defined Names"), action);
    rangeLabel->setBuddy(cboRange);
    auto* actionLayout = new QGridLayout(action);
    actionLayout->addWidget(nameLabel, 0, 0);
    actionLayout->addWidget(txtName, 1, 0);
    actionLayout->addWidget(rangeLabel, 2, 0);
    actionLayout->addWidget(cboRange, 3, 0);
    actionLayout->addWidget(btnAdd, 1, 1);
    actionLayout->addWidget(btnDel, 3, 1);

    auto* available = new QGroupBox(Caption("Available Reports"), page);
    lstReports = new QListWidget(available);
    // Several reports can be selected and printed together, but Del acts on one line only.
    lstReports->setSelectionMode(QAbstractItemView::ExtendedSelection);
    (new QVBoxLayout(available))->addWidget(lstReports);

    auto* layout = new QGridLayout(page);
    layout->addWidget(type, 0, 0);
    layout->addWidget(action, 1, 0);
    layout->addWidget(available, 0, 1, 2, 1);

    // Choosing a radio button that was not chosen runs its click; choosing it again runs nothing.
    connect(rdoDefault, &QRadioButton::toggled, this, [this](bool on) {
        if (on) DefaultClick();
    });
    connect(rdoUserDefined, &QRadioButton::toggled, this, [this](bool on) {
        if (on) UserDefinedClick();
    });
    connect(txtName, &QLineEdit::textChanged, this, [this] { EntryChanged(); });
    connect(cboRange, &QComboBox::editTextChanged, this, [this] { EntryChanged(); });
    connect(lstReports, &QListWidget::itemSelectionChanged, this, [this] { lstReportsClick(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    return page;
}

void TdlgReports::BuildButtons() {
    btnPrint = new QPushButton(Caption("&Print"), this);
    QFont bold = btnPrint->font();
    bold.setBold(true);
    btnPrint->setFont(bold);
    btnCancel = new QPushButton(Caption("&Cancel"), this);
    // Enter and Esc are the form's own keys, so no button takes them.
    for (QPushButton* button : {btnPrint, btnCancel, btnAdd, btnDel}) button->setAutoDefault(false);
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    // Cancel goes through the overridden reject, so the report sheet is restored.
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TdlgReports::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only shows the program makes reset the dialog. Spontaneous shows from the window system,
    // such as a restore after minimising, keep its state.
    if (!event->spontaneous()) FormShow();
}

void TdlgReports::FormShow() {
    // Every later RestoreReportSheet returns to this sheet.
    reportSheet_ = spread_.SheetNumber();
    LoadPrintOptions();
    // Default reports are offered only when fillInTable_ is non-empty and is not "none" in any
    // letter case.
    const bool fromTemplate = !fillInTable_.empty() && win::CompareNoCase(fillInTable_, "none") != 0;
    rdoDefault->setEnabled(fromTemplate);
    QRadioButton* chosen = fromTemplate ? rdoDefault : rdoUserDefined;
    // The list belongs to the workbook now open, so it is read again even when the type stays.
    if (chosen->isChecked()) {
        if (fromTemplate)
            DefaultClick();
        else
            UserDefinedClick();
    } else {
        // Checking the other button emits toggled(true), which runs its click handler.
        chosen->setChecked(true);
    }
    if (!fromTemplate) btnPrint->setEnabled(false);
    // Overrides the Scale index just loaded, so each show starts at 100%.
    cboScale->setCurrentIndex(cboScale->findText(Caption("100%")));
}

// Default reports cannot be added or removed, so the entry controls stay disabled. Print waits for
// a selection through lstReportsClick.
void TdlgReports::DefaultClick() {
    ClearReportEntry();
    for (QWidget* w : std::initializer_list<QWidget*>{btnPrint, btnAdd, btnDel, txtName, cboRange})
        w->setEnabled(false);
    LoadDefaultReports();
}

// Add stays disabled until EntryChanged sees both a name and a range.
void TdlgReports::UserDefinedClick() {
    ClearReportEntry();
    btnPrint->setEnabled(false);
    btnAdd->setEnabled(false);
    txtName->setEnabled(true);
    cboRange->setEnabled(true);
    LoadUserReports();
    FillRangeList();
}

void TdlgReports::LoadDefaultReports() {
    // Signals are blocked so that clearing and refilling the list does not run lstReportsClick.
    const QSignalBlocker blocker(lstReports);
    lstReports->clear();
    // Emptied because default ranges are read from the settings file at print time.
    ranges_.clear();
    // Keys are looked up again as they are spelled in the file, whatever its encoding.
    keys_ = settings_->ReadSection(kDefaultReportsSection);
    for (const std::string& key : keys_) lstReports->addItem(QString::fromStdString(SettingsText(key)));
}

// Walks column 1 down from kFirstReportRow until an empty cell and stores column 2 in ranges_, so
// list line i and ranges_[i] come from row ReportRow(i).
void TdlgReports::LoadUserReports() {
    const QSignalBlocker blocker(lstReports);
    lstReports->clear();
    ranges_.clear();
    try {
        const int controlSheet = FindUserDefinedSheet(spread_);
        if (controlSheet >= 0) {
            spread_.SetSheetNumber(controlSheet);
            spread_.SetActiveCell(kFirstReportRow, 1);
            while (!spread_.Text().empty()) {
                lstReports->addItem(QString::fromStdString(spread_.Text()));
                ranges_.push_back(spread_.CellText(spread_.Row(), 2));
                spread_.SetActiveCell(spread_.Row() + 1, 1);
            }
        }
    } catch (const workbook::WorkbookError&) {
        // The walk ends at the first cell the control refuses.
    }
    RestoreReportSheet();
}

// Refills the drop-down with the workbook's defined names (1 to NameCount), sorted
// case-insensitively, and puts back the text already typed. Blocking signals keeps clear() from
// running EntryChanged.
void TdlgReports::FillRangeList() {
    cboRange->setEnabled(true);
    const QSignalBlocker blocker(cboRange);
    const QString typed = cboRange->currentText();
    cboRange->clear();
    QStringList names;
    for (int n = 1; n <= spread_.NameCount(); ++n) names.append(QString::fromStdString(spread_.NameAt(n)));
    names.sort(Qt::CaseInsensitive);
    cboRange->addItems(names);
    cboRange->setEditText(typed);
}

void TdlgReports::ClearReportEntry() {
    // Both are blocked, so EntryChanged runs once at the end instead of on each clear.
    const QSignalBlocker nameBlocker(txtName);
    const QSignalBlocker rangeBlocker(cboRange);
    txtName->clear();
    cboRange->clear();
    cboRange->setEditText(QString());
    EntryChanged();  // an emptied entry cannot be added
}

void TdlgReports::RestoreReportSheet() {
    try {
        spread_.SetSheetNumber(reportSheet_);
    } catch (const workbook::WorkbookError&) {
        // The sheet went away while the dialog showed; whichever is active stays.
    }
}

// Returns indices in ascending list order.
std::vector<int> TdlgReports::SelectedLines() const {
    std::vector<int> lines;
    for (int i = 0; i < lstReports->count(); ++i)
        if (lstReports->item(i)->isSelected()) lines.push_back(i);
    return lines;
}

// Print needs at least one selected line. Del and the range preview need exactly one user-defined
// line. With several lines, clearing txtName also runs EntryChanged, which disables Add.
void TdlgReports::lstReportsClick() {
    btnPrint->setEnabled(false);
    btnDel->setEnabled(false);
    const std::vector<int> selected = SelectedLines();
    if (!selected.empty()) btnPrint->setEnabled(true);
    if (rdoUserDefined->isChecked() && selected.size() == 1) {
        btnDel->setEnabled(true);
        if (static_cast<size_t>(selected.front()) < ranges_.size())
            cboRange->setEditText(QString::fromStdString(ranges_[static_cast<size_t>(selected.front())]));
    } else if (selected.size() > 1) {
        txtName->clear();
        cboRange->setEditText(QString());
    }
}

void TdlgReports::EntryChanged() {
    btnAdd->setEnabled(!txtName->text().isEmpty() && !cboRange->currentText().isEmpty());
}

// The new pair goes in the row just below the listed reports. With 3 reports listed, it is written
// to ReportRow(3).
void TdlgReports::btnAddClick() {
    // Saved because selecting the range below moves the selection.
    const std::string remembered = spread_.Selection();
    const int listed = lstReports->count();
    try {
        const int controlSheet = FindUserDefinedSheet(spread_);
        if (controlSheet < 0) {
            RestoreReportSheet();
            return;
        }
        // The range is selected on the sheet that was active when the dialog showed, so a plain
        // reference is checked against that sheet.
        RestoreReportSheet();
        // Selecting the range first proves that it is a reference or a defined name.
        const std::string range = cboRange->currentText().toStdString();
        spread_.SetSelection(range);
        // Switches to the control sheet only after the range has been accepted.
        spread_.SetSheetNumber(controlSheet);
        // Both are stored as text as typed: a leading quote (a quoted sheet name), "=" or digits
        // would otherwise be read as the cell's text marker, a formula or a number.
        spread_.SetCellText(ReportRow(listed), 1, "'" + txtName->text().toStdString());
        spread_.SetCellText(ReportRow(listed), 2, "'" + range);
    } catch (const workbook::WorkbookError& error) {
        RestoreReportSheet();
        if (IsControlError(error, workbook::kInvalidFormulaSyntax))
            ShowError(
                "The range you have specified as the print area is not valid, please re-enter the required "
                "formula or defined name");
        else
            ShowError(error.what());
    }
    // Runs after success and failure alike, so the entry is always emptied and the list is reread
    // from the sheet.
    ClearReportEntry();
    LoadUserReports();
    try {
        spread_.SetSelection(remembered);
    } catch (const workbook::WorkbookError&) {
        // The selection was read from the control a moment ago; nothing to put back otherwise.
    }
    RestoreReportSheet();
}

// Only the first selected line's row is removed: it is made the active cell and the selection,
// then EditDelete runs on it. The list is then reread from the sheet.
void TdlgReports::btnDelClick() {
    const std::vector<int> selected = SelectedLines();
    if (selected.empty()) return;
    try {
        const int controlSheet = FindUserDefinedSheet(spread_);
        if (controlSheet >= 0) {
            spread_.SetSheetNumber(controlSheet);
            const int row = ReportRow(selected.front());
            spread_.SetActiveCell(row, 1);
            spread_.SetSelStartRow(row);
            spread_.SetSelEndRow(row);
            spread_.EditDelete(3);
        }
    } catch (const workbook::WorkbookError& error) {
        ShowError(error.what());
    }
    LoadUserReports();
    // With no reports left, nothing can be deleted or printed.
    if (lstReports->count() == 0) {
        btnDel->setEnabled(false);
        btnPrint->setEnabled(false);
    }
    RestoreReportSheet();
}

// Prints the selected lines by report type, puts the report sheet back, then accepts, and done()
// saves the print options.
void TdlgReports::btnPrintClick() {
    if (SelectedLines().empty()) return;
    if (rdoUserDefined->isChecked())
        PrintUserReports();
    else
        PrintDefaultReports();
    RestoreReportSheet();
    accept();
}

void TdlgReports::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            reject();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter prints only when Print is enabled and is otherwise swallowed.
            if (btnPrint->isEnabled()) btnPrintClick();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

// Restores the sheet on every cancel path. QDialog::reject then reaches done(), so the options are
// saved on cancel too.
void TdlgReports::reject() {
    RestoreReportSheet();
    QDialog::reject();
}

// Every close, by accept or by reject, saves the print options first.
void TdlgReports::done(int result) {
    SavePrintOptions();
    QDialog::done(result);
}

void Reports1Click(workbook::TF1Book& spread, TdlgReports& dialog,
                   const std::function<void()>& refreshSheetList) {
    // The search for the control sheet may change the active sheet, so the sheet is put back right
    // after it.
    const int remembered = spread.SheetNumber();
    const int controlSheet = FindUserDefinedSheet(spread);
    spread.SetSheetNumber(remembered);
    if (controlSheet >= 0) {
        dialog.exec();
        return;
    }
    // Without a control sheet the dialog is not shown this time, even when the user answers Yes.
    // An empty refreshSheetList is skipped.
    if (ShowDialog("To use the reporting option, you need a new worksheet.\nDo you wish to add this now?",
                   DialogKind::Confirmation, DialogButtons::Yes | DialogButtons::No, 0,
                   DialogButtons::Yes) == DialogResult::Yes) {
        AddUserDefinedSheet(spread);
        if (refreshSheetList) refreshSheetList();
    }
}

}  // namespace sheet
