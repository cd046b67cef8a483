/*
 * Runs the Assumption Wizard panel: a tree outline of input areas, four step buttons and a
 * read-only advice pane. LoadWizardTableNames reads the fill-in and navigator table names from the
 * control sheet, and FillinWiz1Click must run after it to open the tables and show the panel. The
 * navigator table is read once into the tree; after that, each step moves the fill-in table's
 * current record and the selected outline line in parallel, then selects that record's defined
 * name in the sheet. adviceSource_ ties the current fill-in record to the advice pane. Status
 * text, availability and selection moves go out through the optional callbacks.
 */
#include "sheet/assumption_wizard.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/db/data_source.h"
#include "platform/db/database_error.h"
#include "platform/db/table.h"
#include "platform/forms/window_lock.h"
#include "platform/win/qt_text.h"
#include "platform/workbook/view/tf1book.h"
#include "sheet/advice_pane.h"
#include "sheet/control_sheet.h"
#include "sheet/kelvordl.h"

namespace sheet {
namespace {

// The panel's fixed height is used both by the first resize and by sizeHint. The other constant is
// the width of the step-button column.
constexpr int kPanelHeight = 104;
constexpr int kButtonColumnWidth = 28;

// The hour-glass while the wizard prepares; it goes back however the preparing ends.
class BusyCursor {
  public:
    // The wait cursor is restored in the destructor, so it is removed even when preparation
    // throws.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// This recurses through every level, so all descendants of the item end up expanded, not only its
// direct children.
void ExpandFully(QTreeWidgetItem* item) {
    item->setExpanded(true);
    for (int i = 0; i < item->childCount(); ++i) ExpandFully(item->child(i));
}

QToolButton* StepButton(const char* arrow, const char* hint, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(QString::fromLatin1(arrow));
    button->setToolTip(QString::fromLatin1(hint));
    button->setAutoRaise(true);
    return button;
}

}  // namespace

// Empty names are rejected, as is any name containing a slash, backslash or colon. "Plan.DB"
// passes, while "..\Plan.DB" and "C:Plan.DB" fail.
bool IsPlainTableName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\:") == std::string::npos;
}

TAssumptionWizard::TAssumptionWizard(workbook::TF1Book& spread, WizardTables tables, std::string dataFolder,
                                     QWidget* parent)
    : QWidget(parent),
      spread_(spread),
      tables_(tables),
      dataFolder_(std::move(dataFolder)),
      fillIn_(std::make_unique<db::TTable>()),
      navigator_(std::make_unique<db::TTable>()),
      adviceSource_(std::make_unique<db::TDataSource>()) {
    setObjectName(QStringLiteral("Panel2"));
    BuildLayout();
    // Both a field change and a dataset state change repaint the advice, so moving to a record or
    // closing the table updates the pane.
    adviceSource_->OnDataChange = [this](db::TDataSource&, db::TField*) { ShowAdvice(); };
    adviceSource_->OnStateChange = [this](db::TDataSource&) { ShowAdvice(); };
    // The panel stays hidden until the wizard command opens it.
    hide();
}

TAssumptionWizard::~TAssumptionWizard() {
    // The data source is detached from the fill-in table before the members are destroyed.
    adviceSource_->SetDataSet(nullptr);
}

QSize TAssumptionWizard::sizeHint() const {
    // Only the height is fixed. The width comes from the base class's size hint.
    return {QWidget::sizeHint().width(), kPanelHeight};
}

void TAssumptionWizard::BuildLayout() {
    resize(width(), kPanelHeight);
    lstNav = new QTreeWidget(this);
    lstNav->setHeaderHidden(true);
    lstNav->setColumnCount(1);
    auto* buttons = new QWidget(this);
    buttons->setFixedWidth(kButtonColumnWidth);
    auto* column = new QVBoxLayout(buttons);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    btnFirst = StepButton("|<", "First", buttons);
    btnPrior = StepButton("<", "Previous", buttons);
    btnNext = StepButton(">", "Next", buttons);
    btnLast = StepButton(">|", "Last", buttons);
    for (QToolButton* button : {btnFirst, btnPrior, btnNext, btnLast}) column->addWidget(button);
    txtadvice = new QTextEdit(this);
    txtadvice->setReadOnly(true);
    txtadvice->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtadvice->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont adviceFont(QStringLiteral("Arial"));
    adviceFont.setPixelSize(13);
    txtadvice->setFont(adviceFont);
    txtadvice->setTextColor(Qt::black);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(lstNav);
    row->addWidget(buttons);
    row->addWidget(txtadvice, 1);
    // A table closed behind the panel's back makes a step do nothing rather than fail.
    auto connectStep = [this](QToolButton* button, void (TAssumptionWizard::*step)()) {
        connect(button, &QToolButton::clicked, this, [this, step] {
            try {
                (this->*step)();
            } catch (const db::EDatabaseError&) {
            }
        });
    };
    connectStep(btnFirst, &TAssumptionWizard::btnFirstClick);
    connectStep(btnPrior, &TAssumptionWizard::btnPriorClick);
    connectStep(btnNext, &TAssumptionWizard::btnNextClick);
    connectStep(btnLast, &TAssumptionWizard::btnLastClick);
    // Clicking an outline line jumps straight to that line's record, bypassing the step buttons.
    connect(lstNav, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { lstNavClick(item); });
}

void TAssumptionWizard::SetStatus(const std::string& text) {
    if (OnStatusText) OnStatusText(text);
}

void TAssumptionWizard::DisableWizard() {
    if (OnAvailabilityChange) OnAvailabilityChange(false);
    hide();
}

void TAssumptionWizard::LoadWizardTableNames() {
    if (OnAvailabilityChange) OnAvailabilityChange(true);
    // The current sheet is recorded first and set back on both the normal and the error path, so
    // reading the control sheet never leaves a different sheet showing.
    const int remembered = spread_.SheetNumber();
    try {
        // A negative result means the workbook has no control sheet. In that case only fillInTable
        // is set to "none".
        const int controlSheet = FindUserDefinedSheet(spread_);
        if (controlSheet < 0) {
            tables_.fillInTable = kNoWizard;
            DisableWizard();
        } else {
            spread_.SetSheetNumber(controlSheet);
            // Cell 1,2 names the fill-in table and cell 2,2 names the navigator. ".DB" is appended
            // to each, and an empty name or "none" in any letter case switches the wizard off.
            const std::string fillIn = spread_.CellText(1, 2);
            if (!fillIn.empty() && win::CompareNoCase(fillIn, kNoWizard) != 0) {
                tables_.fillInTable = fillIn + ".DB";
                tables_.navTable = spread_.CellText(2, 2) + ".DB";
            } else {
                tables_.fillInTable = kNoWizard;
                tables_.navTable = kNoWizard;
                DisableWizard();
            }
        }
        spread_.SetSheetNumber(remembered);
    } catch (const workbook::WorkbookError&) {
        tables_.fillInTable = kNoWizard;
        DisableWizard();
        spread_.SetSheetNumber(remembered);
        // The names and the sheet are already settled, so the caller gets the workbook error with
        // the wizard off.
        throw;
    }
}

void TAssumptionWizard::FillinWiz1Click() {
    // The command toggles the panel: while it is shown, the command only hides it.
    if (!isHidden()) {
        hide();
        return;
    }
    try {
        {
            BusyCursor busy;
            SetStatus("Please wait preparing the Assumption Wizard");
            OpenFillInTable();
            ResetNavButtons();
            BuildNavigator();
            lstNav->scrollToTop();
            SetStatus("");
        }
        // The panel is shown only after both tables opened and the outline was built, and it goes
        // to the first record as soon as it appears.
        show();
        FirstAdviceRecord();
    } catch (const std::exception&) {
        // Missing or unreadable tables: the wizard simply does not open.
        hide();
        SetStatus("");
    }
}

void TAssumptionWizard::OpenFillInTable() {
    // The data source is detached before the table closes. It is attached again only once the
    // reopen has succeeded.
    adviceSource_->SetDataSet(nullptr);
    fillIn_->Close();
    // The names come from the workbook, so they may only name files inside the data folder.
    if (!IsPlainTableName(tables_.fillInTable)) throw db::EDatabaseError("Invalid table name");
    fillIn_->SetDatabaseName(dataFolder_);
    fillIn_->SetTableName(tables_.fillInTable);
    fillIn_->Open();
    adviceSource_->SetDataSet(fillIn_.get());
    // The advice is shown once explicitly right after the data source is attached again.
    ShowAdvice();
}

void TAssumptionWizard::BuildNavigator() {
    navigator_->Close();
    if (!IsPlainTableName(tables_.navTable)) throw db::EDatabaseError("Invalid table name");
    navigator_->SetDatabaseName(dataFolder_);
    navigator_->SetTableName(tables_.navTable);
    navigator_->Open();
    navigator_->First();
    lstNav->clear();
    lines_.clear();
    int previousShift = 0;
    int rememberedChild = 0;
    // Each navigator record becomes one line: Section is the line's text and RecordNumber is
    // stored under Qt::UserRole for lstNavClick. The record's Shift places the line in the tree.
    for (; !navigator_->Eof(); navigator_->Next()) {
        auto* line = new QTreeWidgetItem(
            QStringList{QString::fromStdString(navigator_->FieldByName("Section").AsString())});
        line->setData(0, Qt::UserRole, navigator_->FieldByName("RecordNumber").AsInteger());
        AddNavigatorLine(navigator_->FieldByName("Shift").AsInteger(), previousShift, rememberedChild, line);
    }
    // The navigator table is closed again once its rows are read. From then on the tree and lines_
    // hold the whole outline.
    navigator_->Close();
    // The outline starts on its first line, as the first advice record is current.
    SelectLine(1);
}

// Places a line by its Shift against the previous one. A drop in Shift goes up one level only,
// whatever its size: the line joins the parent of the most recent group of children.
void TAssumptionWizard::AddNavigatorLine(int shift, int& previousShift, int& rememberedChild,
                                         QTreeWidgetItem* line) {
    // lastAdded counts the lines placed so far, so the new line will be line lastAdded + 1.
    const int lastAdded = LineCount();
    auto addBeside = [this, line](int k) {
        // A line number below 1 has no line, so the new line becomes top-level.
        QTreeWidgetItem* parent = k >= 1 ? Line(k)->parent() : nullptr;
        if (parent)
            parent->addChild(line);
        else
            lstNav->addTopLevelItem(line);
    };
    if (shift == 0) {
        lstNav->addTopLevelItem(line);
    } else if (shift > previousShift) {
        if (lastAdded >= 1)
            Line(lastAdded)->addChild(line);
        else
            lstNav->addTopLevelItem(line);
        rememberedChild = lastAdded + 1;
    } else if (shift == previousShift) {
        addBeside(lastAdded);
    } else {
        addBeside(rememberedChild - 1);
    }
    lines_.push_back(line);
    previousShift = shift;
}

void TAssumptionWizard::ResetNavButtons() {
    // At the first record only the forward buttons are usable.
    SetStepButtons(false, true);
}

void TAssumptionWizard::SetStepButtons(bool back, bool forward) {
    btnFirst->setEnabled(back);
    btnPrior->setEnabled(back);
    btnNext->setEnabled(forward);
    btnLast->setEnabled(forward);
}

void TAssumptionWizard::FirstAdviceRecord() {
    fillIn_->First();
}

void TAssumptionWizard::ShowAdvice() {
    // If the table is inactive, has no Text field or has no records, the pane is given an empty
    // string and so shows nothing.
    const db::TField* text = fillIn_->Active() ? fillIn_->FindField("Text") : nullptr;
    ShowAdviceText(*txtadvice, text && fillIn_->RecordCount() > 0 ? text->AsString() : std::string());
}

int TAssumptionWizard::SelectedLine() const {
    QTreeWidgetItem* current = lstNav->currentItem();
    // This is a linear search through lines_, so it costs time in proportion to the length of the
    // outline.
    for (int k = 1; k <= LineCount(); ++k)
        if (Line(k) == current) return k;
    return 0;
}

void TAssumptionWizard::SelectLine(int k) {
    // Line numbers outside 1 to LineCount() are ignored, so callers may pass one past either end.
    if (k < 1 || k > LineCount()) return;
    lstNav->setCurrentItem(Line(k));
}

void TAssumptionWizard::GotoAdviceName() {
    try {
        // The sheet selection follows the current fill-in record's DefinedName. A name that no
        // longer resolves brings up the error dialog instead, and focus returns to the sheet in
        // either case.
        spread_.SetSelection(fillIn_->FieldByName("DefinedName").AsString());
        ScrollSelectionHome(spread_);
        if (OnSelectionMoved) OnSelectionMoved();
    } catch (const workbook::WorkbookError&) {
        ShowDialog(
            "If you have deleted a Row,Col,Range,or Sheet any associated name will no longer be vaild.\n"
            "The Wizard cannot move to items/defined names that have been deleted.",
            DialogKind::Error, DialogButtons::OK, 0, DialogButtons::OK);
    }
    spread_.setFocus();
}

void TAssumptionWizard::btnFirstClick() {
    SelectLine(1);
    // Only top-level items are collapsed. Lines nested deeper keep whatever expansion they had.
    for (int i = 0; i < lstNav->topLevelItemCount(); ++i) lstNav->topLevelItem(i)->setExpanded(false);
    ResetNavButtons();
    FirstAdviceRecord();
    GotoAdviceName();
}

void TAssumptionWizard::btnNextClick() {
    btnPrior->setEnabled(true);
    btnFirst->setEnabled(true);
    // The record and the outline line move independently: each advances by one, and they stay
    // aligned only as long as the table's order matches the outline's.
    fillIn_->Next();
    const int next = SelectedLine() + 1;
    if (next <= LineCount()) {
        SelectLine(next);
        ExpandFully(Line(next));
        // A heading stands for no record: the line under it does.
        if (Line(next)->childCount() > 0) SelectLine(next + 1);
    }
    // Reaching the last record disables both forward buttons.
    if (fillIn_->RecNo() == fillIn_->RecordCount()) {
        btnNext->setEnabled(false);
        btnLast->setEnabled(false);
    }
    GotoAdviceName();
}

void TAssumptionWizard::btnPriorClick() {
    btnPrior->setEnabled(false);
    btnNext->setEnabled(true);
    btnLast->setEnabled(true);
    fillIn_->Prior();
    auto stepBack = [this] {
        const int before = SelectedLine() - 1;
        if (before < 1) return false;
        SelectLine(before);
        ExpandFully(Line(before));
        SelectLine(before);
        return Line(before)->childCount() > 0;
    };
    // If the step lands on a heading, it steps once more, to the line above the heading.
    if (stepBack()) stepBack();
    btnPrior->setEnabled(true);
    // Prior is re-enabled after the move and is disabled again only when the first record was
    // reached.
    if (fillIn_->RecNo() == 1) {
        btnPrior->setEnabled(false);
        btnFirst->setEnabled(false);
    }
    GotoAdviceName();
}

void TAssumptionWizard::btnLastClick() {
    SetStepButtons(true, false);
    fillIn_->Last();
    // This guard keeps Line from being called on an empty outline.
    if (LineCount() > 0) {
        SelectLine(LineCount());
        ExpandFully(Line(LineCount()));
    }
    GotoAdviceName();
}

void TAssumptionWizard::lstNavClick(QTreeWidgetItem* item) {
    if (!item) return;
    const int recordNumber = item->data(0, Qt::UserRole).toInt();
    // A line whose RecordNumber is 0 leaves the record and the sheet where they were.
    if (recordNumber == 0) return;
    // Window repainting is held off while the record moves and resumes when the lock goes out of
    // scope.
    forms::WindowUpdatesLock lock(*window());
    try {
        fillIn_->First();
        // Starting at the first record and moving by RecordNumber minus 1 lands on that record
        // number: RecordNumber 5 means MoveBy(4).
        fillIn_->MoveBy(recordNumber - 1);
        GotoAdviceName();
        const int current = fillIn_->RecNo();
        // The buttons are set from the position actually reached. Back is enabled unless the first
        // record was reached, and forward unless the last was.
        SetStepButtons(current != 1, current != fillIn_->RecordCount());
    } catch (const std::exception&) {
        // A line whose record cannot be reached ends the click quietly.
    }
}

}  // namespace sheet
