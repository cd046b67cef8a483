/*
 * The control's widget: an edit bar, the grid and a sheet tab bar stacked over one owned Workbook,
 * with the property and method calls the host makes. Setters take 1-based rows, columns and
 * sheets, send out-of-range values to the Check helpers, convert to 0-based and change the model.
 * They then repaint through Refresh or the grid alone. Edits to cells and styles run CheckUnlocked
 * before any write and end in Changed, which repaints and emits OnModified. Property puts such as
 * SetText only repaint. The User methods add OnSelChange and show errors in a message box. Copy
 * keeps a snapshot under a random token that a later paste compares.
 */
#include "platform/workbook/view/tf1book.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QMimeData>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <random>

#include "platform/workbook/model/workbook_error.h"
#include "platform/workbook/view/cell_text.h"
#include "platform/workbook/view/edit_bar.h"
#include "platform/workbook/view/grid_view.h"
#include "platform/workbook/view/range_edit.h"

namespace workbook {
namespace {

// Our own clipboard data: the copied block as a .VTS fragment, and the token of the copy, by which
// a paste in the same book finds the cells as they were when copied.
constexpr char kClipMime[] = "application/x-kelvor-workbook";
constexpr char kClipTokenMime[] = "application/x-kelvor-workbook-copy";

// The generator is seeded once per process and kept between calls. Zero is drawn again because
// EditPaste treats a clip_.token of 0 as "nothing copied here".
uint64_t NewClipToken() {
    static std::mt19937_64 random{std::random_device{}()};
    uint64_t token = 0;
    while (token == 0) token = random();
    return token;
}

}  // namespace

// book_ is built in the member initializer before the edit bar and grid are made, so they can
// reach the workbook through *this as soon as they exist. The grid gets stretch 1, so it takes all
// spare height between the bar and the tabs.
TF1Book::TF1Book(QWidget* parent) : QWidget(parent), book_(std::make_unique<Workbook>()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    editBar_ = new EditBar(*this);
    grid_ = new GridView(*this);
    tabs_ = new QTabBar(this);
    tabs_->setShape(QTabBar::RoundedSouth);
    tabs_->setExpanding(false);
    layout->addWidget(editBar_);
    layout->addWidget(grid_, 1);
    layout->addWidget(tabs_);
    // This runs only for a tab the user picks. It is ignored while SyncTabs moves the index, for
    // index -1 (no tabs) and for the sheet already active. An edit in progress is cancelled first
    // so its text does not land on the newly shown sheet.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (syncingTabs_ || index < 0 || index == book_->ActiveSheetIndex()) return;
        if (grid_->IsEditing()) grid_->CancelEditing();
        book_->SetActiveSheet(index);
        Refresh();
        emit OnSelChange();
    });
    // Focus given to the control passes to the grid, so keys reach the cells.
    setFocusProxy(grid_);
    Refresh();
}

TF1Book::~TF1Book() = default;

void TF1Book::SyncTabs() {
    // removeTab and setCurrentIndex emit currentChanged; the flag keeps the handler above from
    // calling SetActiveSheet again while the tabs are rebuilt.
    syncingTabs_ = true;
    while (tabs_->count() > book_->SheetCount()) tabs_->removeTab(tabs_->count() - 1);
    while (tabs_->count() < book_->SheetCount()) tabs_->addTab(QString());
    for (int i = 0; i < book_->SheetCount(); ++i)
        // A tab takes "&" for a mnemonic; a sheet name shows it as it stands.
        tabs_->setTabText(i, QString::fromStdString(book_->SheetAt(i).name).replace('&', "&&"));
    tabs_->setCurrentIndex(book_->ActiveSheetIndex());
    syncingTabs_ = false;
}

void TF1Book::Refresh() {
    // An edit under way belongs to the cell it started in, which may have gone.
    if (grid_->IsEditing() && tabs_->currentIndex() != book_->ActiveSheetIndex()) grid_->CancelEditing();
    SyncTabs();
    editBar_->setVisible(showEditBar_);
    editBar_->Refresh();
    grid_->Refresh();
}

// Every user-visible change that should count as a modification ends here: repaint first, then the
// signal.
void TF1Book::Changed() {
    Refresh();
    emit OnModified();
}

void TF1Book::ReportUserError(const std::string& text) {
    // The box is opened window-modal with open(), so this returns at once. WA_DeleteOnClose frees
    // it when the user dismisses it.
    auto* box =
        new QMessageBox(QMessageBox::Warning, QString(), QString::fromStdString(text), QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// Properties.

void TF1Book::CheckRow(int row) const {
    // The bounds run from 1 to kMaxRows inclusive; row 0 is refused.
    if (row < 1 || row > kMaxRows) ThrowInvalidArgument();
}

void TF1Book::CheckCol(int col) const {
    if (col < 1 || col > kMaxColumns) ThrowInvalidArgument();
}

int TF1Book::CheckedSheetIndex(int sheet) const {
    // For example, with 3 sheets, sheet 3 gives index 2 and sheet 4 is refused.
    if (sheet < 1 || sheet > book_->SheetCount()) ThrowInvalidArgument();
    return sheet - 1;
}

RangeAddress TF1Book::SelectionBlock() const {
    // The stored selection is stamped with the active sheet's id, so helpers given this block know
    // which sheet it names.
    RangeAddress block = book_->ActiveSheet().selection;
    block.sheet = book_->ActiveSheet().Id();
    return block;
}

void TF1Book::SetSelectionBlock(const RangeAddress& block, CellAddress active) {
    Sheet& sheet = book_->ActiveSheet();
    // This writes the selection and active cell, scrolls the active cell into view and repaints,
    // but emits no signal. UserSelect adds OnSelChange for the user's moves.
    sheet.selection = ClampToSheet(block);
    sheet.selection.sheet = sheet.Id();
    sheet.activeCell = active;
    grid_->EnsureVisible(active);
    editBar_->Refresh();
    grid_->Refresh();
}

int TF1Book::Col() const {
    return book_->ActiveSheet().activeCell.col + 1;
}

void TF1Book::SetCol(int col) {
    CheckCol(col);
    // The row stays; the selection collapses to the single new active cell.
    SetActiveCell(Row(), col);
}

int TF1Book::Row() const {
    return book_->ActiveSheet().activeCell.row + 1;
}

void TF1Book::SetRow(int row) {
    CheckRow(row);
    SetActiveCell(row, Col());
}

std::string TF1Book::Text() const {
    return CellText(Row(), Col());
}

// A property put: the cell changes, but the host hears no OnModified for it.
void TF1Book::SetText(std::string_view text) {
    // Row() and Col() are 1-based, so 1 is subtracted for the model's 0-based entry.
    book_->SetEntry(book_->ActiveSheetIndex(), Row() - 1, Col() - 1, text);
    Refresh();
}

int TF1Book::TopRow() const {
    return book_->ActiveSheet().topLeft.row + 1;
}

void TF1Book::SetTopRow(int row) {
    CheckRow(row);
    book_->ActiveSheet().topLeft.row = row - 1;
    grid_->Refresh();
}

int TF1Book::LeftCol() const {
    return book_->ActiveSheet().topLeft.col + 1;
}

void TF1Book::SetLeftCol(int col) {
    CheckCol(col);
    book_->ActiveSheet().topLeft.col = col - 1;
    grid_->Refresh();
}

int TF1Book::SelStartRow() const {
    // The model keeps the selection 0-based; these four getters add 1.
    return book_->ActiveSheet().selection.row1 + 1;
}
int TF1Book::SelStartCol() const {
    return book_->ActiveSheet().selection.col1 + 1;
}
int TF1Book::SelEndRow() const {
    return book_->ActiveSheet().selection.row2 + 1;
}
int TF1Book::SelEndCol() const {
    return book_->ActiveSheet().selection.col2 + 1;
}

// Setting one corner keeps the other; a corner moved past the other takes it along, so the block
// stays whole. Moving the start corner makes it the active cell.
void TF1Book::SetSelCorner(int value, int RangeAddress::*corner, int RangeAddress::*other, bool start) {
    // Worked example: selected rows 3 to 5 are stored as row1=2 and row2=4. SetSelStartRow(8) sets
    // row1=7; row2 4 is below 7, so it moves to 7, giving row 8 alone with the active cell at row
    // 8. SetSelEndRow(2) instead sets row2=1; row1 2 is above it, so row1 becomes 1 and the active
    // cell is kept.
    RangeAddress block = SelectionBlock();
    block.*corner = value - 1;
    if (start ? block.*other < block.*corner : block.*other > block.*corner) block.*other = block.*corner;
    SetSelectionBlock(block, start ? CellAddress{block.row1, block.col1} : book_->ActiveSheet().activeCell);
}

void TF1Book::SetSelStartRow(int row) {
    CheckRow(row);
    SetSelCorner(row, &RangeAddress::row1, &RangeAddress::row2, true);
}

void TF1Book::SetSelStartCol(int col) {
    CheckCol(col);
    SetSelCorner(col, &RangeAddress::col1, &RangeAddress::col2, true);
}

void TF1Book::SetSelEndRow(int row) {
    CheckRow(row);
    SetSelCorner(row, &RangeAddress::row2, &RangeAddress::row1, false);
}

void TF1Book::SetSelEndCol(int col) {
    CheckCol(col);
    SetSelCorner(col, &RangeAddress::col2, &RangeAddress::col1, false);
}

std::string TF1Book::Selection() const {
    RangeAddress block = book_->ActiveSheet().selection;
    return RangeText(block, false);
}

void TF1Book::SetSelection(std::string_view reference) {
    // A reference may name another sheet. Its index is found first, and an unknown sheet answers
    // kInvalidCellReference.
    RangeAddress block = book_->ParseReference(reference);
    const int sheet = book_->SheetIndex(block.sheet);
    if (sheet < 0) throw WorkbookError(kInvalidCellReference);
    // The sheet is switched before the selection is written, because SetSelectionBlock writes to
    // the active sheet's selection.
    if (sheet != book_->ActiveSheetIndex()) {
        book_->SetActiveSheet(sheet);
        SyncTabs();
    }
    block = ClampToSheet(block);
    SetSelectionBlock(block, {block.row1, block.col1});
}

std::string TF1Book::PrintArea() const {
    const auto& area = book_->print.printArea;
    // An area whose sheet has since been deleted reads as empty, like no area at all.
    if (!area || book_->SheetIndex(area->sheet) < 0) return {};
    return book_->AbsoluteReferenceText(*area);
}

void TF1Book::SetPrintArea(std::string_view reference) {
    // An empty reference clears the print area rather than being parsed.
    if (reference.empty()) {
        book_->print.printArea.reset();
        return;
    }
    RangeAddress block = book_->ParseReference(reference);
    if (book_->SheetIndex(block.sheet) < 0) throw WorkbookError(kInvalidCellReference);
    // The area keeps the sheet its reference named, which need not be the active one.
    book_->print.printArea = ClampToSheet(block);
}

void TF1Book::SetSheetNumber(int sheet) {
    book_->SetActiveSheet(CheckedSheetIndex(sheet));
    Refresh();
}

void TF1Book::SetNumSheets(int count) {
    if (count < 1 || count > kMaxSheets) ThrowInvalidArgument();
    book_->SetSheetCount(count);
    Refresh();
}

void TF1Book::SetViewScale(int percent) {
    // Allowed values run from 10 to 400 percent, the same bounds SetPrintScale uses.
    if (percent < 10 || percent > 400) ThrowInvalidArgument();
    viewScale_ = percent;
    grid_->Refresh();
}

void TF1Book::SetShowEditBar(bool show) {
    showEditBar_ = show;
    // Only visibility changes here; Refresh reapplies showEditBar_ on every later repaint.
    editBar_->setVisible(show);
}

void TF1Book::SetAutoRecalc(bool on) {
    book_->SetAutoRecalc(on);
    grid_->Refresh();
}

bool TF1Book::CanEditPaste() const {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // Paste is offered for this control's own format or any plain text.
    return data && (data->hasFormat(kClipMime) || data->hasText());
}

void TF1Book::SetMode(int mode) {
    mode_ = mode;
    // Only the grid's viewport changes cursor, so the bar and tabs keep the arrow in chart mode.
    grid_->viewport()->setCursor(mode == kChartMode ? Qt::CrossCursor : Qt::ArrowCursor);
    emit ModeChanged(mode);
}

void TF1Book::SetMousePointer(int pointer) {
    mousePointer_ = pointer;
    // Only pointer 11 sets the wait cursor; every other value unsets the widget's cursor.
    if (pointer == 11)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

// Methods.

void TF1Book::EditClear(int kind) {
    // Only kinds 0 and 3 are accepted and cast to ClearKind; any other kind reaches
    // ThrowInvalidArgument.
    if (kind != 0 && kind != 3) ThrowInvalidArgument();
    const RangeAddress block = SelectionBlock();
    // The lock check runs before ClearBlock, so a refused clear leaves every cell as it was.
    CheckUnlocked(*book_, book_->ActiveSheetIndex(), block);
    ClearBlock(*book_, book_->ActiveSheetIndex(), block, static_cast<ClearKind>(kind));
    Changed();
}

void TF1Book::EditInsert(int kind) {
    const RangeAddress block = SelectionBlock();
    CheckUnlocked(*book_, book_->ActiveSheetIndex(), block);
    // kind goes to InsertByKind unchecked here.
    InsertByKind(*book_, book_->ActiveSheetIndex(), block, kind);
    Changed();
}

void TF1Book::EditDelete(int kind) {
    const RangeAddress block = SelectionBlock();
    CheckUnlocked(*book_, book_->ActiveSheetIndex(), block);
    DeleteByKind(*book_, book_->ActiveSheetIndex(), block, kind);
    Changed();
}

void TF1Book::InsertSheets(int first, int count) {
    if (count < 1) ThrowInvalidArgument();
    // first may be one past the last sheet, to append: with 3 sheets, first=4 adds the new sheets
    // at the end.
    if (first < 1 || first > book_->SheetCount() + 1) ThrowInvalidArgument();
    book_->InsertSheets(first - 1, count);
    Refresh();
}

void TF1Book::DeleteSheets(int first, int count) {
    // The last sheet removed, first+count-1, must exist: with 3 sheets, (2, 2) deletes sheets 2
    // and 3, while (3, 2) is refused.
    if (count < 1 || first < 1 || first + count - 1 > book_->SheetCount()) ThrowInvalidArgument();
    book_->DeleteSheets(first - 1, count);
    Refresh();
}

std::string TF1Book::SheetName(int sheet) const {
    return book_->SheetAt(CheckedSheetIndex(sheet)).name;
}

void TF1Book::SetSheetName(int sheet, std::string_view name) {
    book_->RenameSheet(CheckedSheetIndex(sheet), name);
    // Only the tab texts need redrawing for a rename.
    SyncTabs();
}

std::string TF1Book::NameAt(int n) const {
    if (n < 1 || n > book_->NameCount()) ThrowInvalidArgument();
    return book_->NameAt(n - 1);
}

std::string TF1Book::NameDefinition(std::string_view name) const {
    return book_->NameDefinition(name);
}

void TF1Book::SetNameDefinition(std::string_view name, std::string_view definition) {
    // One leading "=" is dropped, so a definition given with or without it is stored the same way.
    if (!definition.empty() && definition.front() == '=') definition.remove_prefix(1);
    book_->DefineName(name, definition);
    grid_->Refresh();
}

void TF1Book::DeleteName(std::string_view name) {
    book_->DeleteName(name);
    grid_->Refresh();
}

std::string TF1Book::CellText(int row, int col) const {
    CheckRow(row);
    CheckCol(col);
    // This reads the active sheet only. A cell never written answers an empty string, and one that
    // exists answers its formatted shown text.
    const Cell* cell = book_->ActiveSheet().cells.Find(row - 1, col - 1);
    return cell ? ShownText(*book_, *cell) : std::string();
}

void TF1Book::SetCellText(int row, int col, std::string_view text) {
    CheckRow(row);
    CheckCol(col);
    book_->SetEntry(book_->ActiveSheetIndex(), row - 1, col - 1, text);
    // Unlike the Text property put, this emits OnModified through Changed.
    Changed();
}

void TF1Book::SetActiveCell(int row, int col) {
    CheckRow(row);
    CheckCol(col);
    const CellAddress at{row - 1, col - 1};
    // The selection becomes the single cell, and that cell is active.
    SetSelectionBlock({0, at.row, at.col, at.row, at.col}, at);
}

void TF1Book::HideColumns(int first, int last, bool hide) {
    CheckCol(first);
    CheckCol(last);
    if (last < first) ThrowInvalidArgument();
    // The loop covers 0-based columns first-1 through last-1. It only repaints the grid and emits
    // no OnModified.
    for (int col = first - 1; col < last; ++col) book_->ActiveSheet().columns[col].hidden = hide;
    grid_->Refresh();
}

FontState TF1Book::ReadFont() const {
    const Sheet& sheet = book_->ActiveSheet();
    // Only the active cell's effective style is read, not the whole selection's.
    const FontSpec& f = EffectiveStyle(*book_, sheet, sheet.activeCell.row, sheet.activeCell.col).font;
    // The size is rounded to the nearest point by adding 0.5 and truncating: 10.5 gives 11, and
    // 10.4 gives 10.
    return {f.name, static_cast<int>(f.size + 0.5), f.bold, f.italic, f.underline, f.strike, f.colour};
}

void TF1Book::ChangeSelectionStyles(const std::function<void(Style&)>& change) {
    const RangeAddress block = SelectionBlock();
    CheckUnlocked(*book_, book_->ActiveSheetIndex(), block);
    ChangeStyles(*book_, book_->ActiveSheetIndex(), block, change);
    Changed();
}

void TF1Book::WriteFont(const FontState& font) {
    ChangeSelectionStyles([&](Style& style) {
        // An empty name or a size of 0 or less keeps each cell's own value; the flags and colour
        // are always overwritten.
        if (!font.name.empty()) style.font.name = font.name;
        if (font.size > 0) style.font.size = font.size;
        style.font.bold = font.bold;
        style.font.italic = font.italic;
        style.font.underline = font.underline;
        style.font.strike = font.strike;
        style.font.colour = font.colour;
    });
}

AlignmentState TF1Book::ReadAlignment() const {
    const Sheet& sheet = book_->ActiveSheet();
    const Style& style = EffectiveStyle(*book_, sheet, sheet.activeCell.row, sheet.activeCell.col);
    return {static_cast<int>(style.horizontal), style.wrap, static_cast<int>(style.vertical), 0};
}

void TF1Book::WriteAlignment(const AlignmentState& alignment) {
    // Both ranges are checked before any cell changes, so a bad value leaves the selection
    // untouched.
    if (alignment.horizontal < 1 || alignment.horizontal > 6 || alignment.vertical < 1 ||
        alignment.vertical > 3)
        ThrowInvalidArgument();
    ChangeSelectionStyles([&](Style& style) {
        style.horizontal = static_cast<HorizontalAlignment>(alignment.horizontal);
        style.vertical = static_cast<VerticalAlignment>(alignment.vertical);
        style.wrap = alignment.wrap;
    });
}

void TF1Book::SetBorder(const int styles[5], const Colour colours[5]) {
    for (int i = 0; i < 5; ++i)
        if (styles[i] < -1 || styles[i] > 7) ThrowInvalidArgument();
    const RangeAddress block = ClampToSheet(SelectionBlock());
    CheckUnlocked(*book_, book_->ActiveSheetIndex(), block);
    const int sheet = book_->ActiveSheetIndex();
    // A negative style skips its position. Otherwise every cell in the given block gets that side
    // set to the position's style and colour.
    auto side = [&](int position, auto member, const RangeAddress& cells) {
        if (styles[position] < 0) return;
        ChangeStyles(*book_, sheet, cells, [&](Style& style) {
            style.*member = {styles[position], colours[position]};
        });
    };
    // Worked example: for B2:D4 the left edge is B2:B4, the right edge D2:D4, the top edge B2:D2
    // and the bottom edge B4:D4.
    RangeAddress leftEdge = block, rightEdge = block, topEdge = block, bottomEdge = block;
    leftEdge.col2 = block.col1;
    rightEdge.col1 = block.col2;
    topEdge.row2 = block.row1;
    bottomEdge.row1 = block.row2;
    // The outline draws the block's frame; the single sides apply to every cell of the block.
    side(0, &Style::left, leftEdge);
    side(0, &Style::right, rightEdge);
    side(0, &Style::top, topEdge);
    side(0, &Style::bottom, bottomEdge);
    // The single sides run after the outline, so where both are given, the single side's value
    // wins on the edge cells.
    side(1, &Style::left, block);
    side(2, &Style::right, block);
    side(3, &Style::top, block);
    side(4, &Style::bottom, block);
    Changed();
}

void TF1Book::SetPrintScale(int percent, bool fit, int pagesHigh, int pagesWide) {
    // This validates and stores the settings only; they take effect at the next print.
    if (percent < 10 || percent > 400 || pagesHigh < 1 || pagesWide < 1) ThrowInvalidArgument();
    book_->print.scalePercent = percent;
    book_->print.fitToPages = fit;
    book_->print.pagesHigh = pagesHigh;
    book_->print.pagesWide = pagesWide;
}

void TF1Book::EditCopy() {
    const RangeAddress block = SelectionBlock();
    // clip_ keeps the cells as they are now. A paste into this book that still carries the same
    // token uses this snapshot, even if the cells change later.
    clip_ = TakeSnapshot(*book_, book_->ActiveSheetIndex(), block, NewClipToken());
    auto* data = new QMimeData;
    // The token is written as decimal digits, which EditPaste reads back with toULongLong.
    data->setData(kClipTokenMime, QByteArray::number(static_cast<qulonglong>(clip_.token)));
    data->setData(kClipMime,
                  QByteArray::fromStdString(SnapshotFragment(*book_, book_->ActiveSheetIndex(), block)));
    // Plain text goes on the clipboard too, so other programs can paste the block.
    data->setText(QString::fromStdString(SnapshotText(*book_, book_->ActiveSheetIndex(), block)));
    // The clipboard takes ownership of the QMimeData allocated above.
    QApplication::clipboard()->setMimeData(data);
}

void TF1Book::EditPaste() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data) return;
    const RangeAddress target = SelectionBlock();
    const int sheet = book_->ActiveSheetIndex();
    // The paste counts as ours only if this book made a copy and the clipboard still holds that
    // copy's token. Another book's data is rebuilt from its fragment instead.
    const bool ours = clip_.token != 0 && data->data(kClipTokenMime).toULongLong() == clip_.token;
    if (ours || data->hasFormat(kClipMime)) {
        const ClipSnapshot fromOtherBook =
            ours ? ClipSnapshot{} : SnapshotFromFragment(*book_, data->data(kClipMime).toStdString());
        const ClipSnapshot& clip = ours ? clip_ : fromOtherBook;
        // A snapshot with no rows pastes nothing and emits no OnModified.
        if (clip.rows == 0) return;
        // The whole area the paste will cover is checked for locked cells before any write. That
        // area then becomes the selection.
        const RangeAddress block = PasteBlock(clip, target);
        CheckUnlocked(*book_, sheet, block);
        PasteSnapshot(*book_, sheet, clip, target);
        SetSelectionBlock(block, {block.row1, block.col1});
    } else if (data->hasText()) {
        const std::string text = data->text().toStdString();
        // Text is pasted at the target's top-left cell, and TextBlock gives the area it will fill
        // for the lock check.
        CheckUnlocked(*book_, sheet, TextBlock(text, {target.row1, target.col1}));
        PasteText(*book_, sheet, text, {target.row1, target.col1});
    } else {
        return;
    }
    Changed();
}

void TF1Book::Recalc() {
    // Recalculation repaints only the grid; it is not reported as a modification.
    book_->Recalculate();
    grid_->Refresh();
}

void TF1Book::FormatSelection(const std::string& numberFormat) {
    ChangeSelectionStyles([&](Style& style) { style.numberFormat = numberFormat; });
}

void TF1Book::SetPrintAreaFromSelection() {
    // No reference is parsed here: the current selection, stamped with its sheet, is stored
    // clamped.
    book_->print.printArea = ClampToSheet(SelectionBlock());
}

// What the user does.

void TF1Book::UserSelect(const RangeAddress& block, CellAddress active) {
    // This differs from SetSelectionBlock only by emitting OnSelChange after the selection is set.
    SetSelectionBlock(block, active);
    emit OnSelChange();
}

void TF1Book::UserMoveTo(CellAddress active, std::optional<CellAddress> anchor) {
    // A move past an edge stops there: row -1 becomes 0, and a row past the end becomes
    // kMaxRows-1.
    active.row = std::clamp(active.row, 0, kMaxRows - 1);
    active.col = std::clamp(active.col, 0, kMaxColumns - 1);
    if (!anchor) return UserSelect({0, active.row, active.col, active.row, active.col}, active);
    // Worked example: anchor (5, 2) and active (1, 4) give rows 1 to 5 and columns 2 to 4
    // (0-based).
    RangeAddress block{0, std::min(anchor->row, active.row), std::min(anchor->col, active.col),
                       std::max(anchor->row, active.row), std::max(anchor->col, active.col)};
    // The anchor stays the active cell while Shift extends the block.
    UserSelect(block, *anchor);
}

bool TF1Book::UserMayEdit() {
    const CellAddress at = book_->ActiveSheet().activeCell;
    // A refusal shows its message box and answers false without changing anything.
    return RunReportingErrors([&] {
        CheckUnlocked(*book_, book_->ActiveSheetIndex(), {0, at.row, at.col, at.row, at.col});
    });
}

bool TF1Book::UserEnter(std::string_view text) {
    const Sheet& sheet = book_->ActiveSheet();
    const CellAddress at = sheet.activeCell;
    return UserEdit([&] {
        // The lock check sits inside the edit, so a refusal is reported and SetEntry never runs.
        // On success, UserEdit calls Changed.
        CheckUnlocked(*book_, book_->ActiveSheetIndex(), {0, at.row, at.col, at.row, at.col});
        book_->SetEntry(book_->ActiveSheetIndex(), at.row, at.col, text);
    });
}

}  // namespace workbook
