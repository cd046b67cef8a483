/*
 * Maps the active sheet's rows and columns to viewport pixels, keeps the scroll bars in step with
 * the sheet's top-left cell and runs the in-cell editor. Positions are walked outward from
 * topLeft, so they shift whenever it does, and the zoom enters through Scale. scrollContentsBy
 * writes the bar values into topLeft, while SyncScrollBars pushes topLeft back into the bars with
 * signals blocked, so neither one triggers the other. The editor is a line edit over the active
 * cell, and its keys are filtered here to commit, move or cancel.
 */
#include "platform/workbook/view/grid_view.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRubberBand>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "platform/workbook/view/edit_bar.h"
#include "platform/workbook/view/tf1book.h"

namespace workbook {
namespace {

constexpr int kEdgeGrip = 3;  // pixels either side of a header edge that grab it for resizing

}  // namespace

// The viewport tracks the mouse, so move events arrive with no button held.
GridView::GridView(TF1Book& book) : QAbstractScrollArea(&book), book_(book) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    horizontalScrollBar()->setRange(0, kMaxColumns - 1);
    // The vertical range is set as rows come into use; dragging the thumb past it would do nothing.
    connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, [this] { SyncVerticalRange(); });
    // Parented to the viewport, the editor shares CellRect's coordinates, and the event filter
    // sees its keys before the editor does.
    editor_ = new QLineEdit(viewport());
    editor_->setObjectName("cellEditor");
    editor_->setFrame(false);
    editor_->hide();
    editor_->installEventFilter(this);
    chartFrame_ = new QRubberBand(QRubberBand::Rectangle, viewport());
    // textEdited fires only for user edits, not for setText.
    connect(editor_, &QLineEdit::textEdited, this,
            [this](const QString& text) { book_.Bar().ShowEditing(text); });
}

double GridView::Scale() const {
    return book_.ViewScale() / 100.0;
}

int GridView::ColumnWidth(int col) const {
    return static_cast<int>(std::lround(book_.Book().ActiveSheet().ColumnPixels(col) * Scale()));
}

int GridView::RowHeight(int row) const {
    // Heights are in twips, 15 to a pixel at 100 per cent: 300 twips gives 20 pixels, or 30 at
    // 150.
    return static_cast<int>(std::lround(book_.Book().ActiveSheet().RowHeight(row) / 15.0 * Scale()));
}

int GridView::ColumnX(int col) const {
    const int left = book_.Book().ActiveSheet().topLeft.col;
    int x = kRowHeaderWidth;
    // Only one loop runs: with left column 3 and widths of 64, column 5 starts at 40 + 128 = 168.
    for (int c = left; c < col; ++c) x += ColumnWidth(c);
    for (int c = col; c < left; ++c) x -= ColumnWidth(c);
    return x;
}

int GridView::RowY(int row) const {
    const int top = book_.Book().ActiveSheet().topLeft.row;
    int y = kColumnHeaderHeight;
    // Only rows near the view are ever asked for, so walking them is cheap.
    for (int r = top; r < row; ++r) y += RowHeight(r);
    for (int r = row; r < top; ++r) y -= RowHeight(r);
    return y;
}

int GridView::ColumnAt(int x) const {
    if (x < kRowHeaderWidth) return -1;
    int right = kRowHeaderWidth;
    for (int col = book_.Book().ActiveSheet().topLeft.col; col < kMaxColumns; ++col) {
        right += ColumnWidth(col);
        if (x < right) return col;
    }
    return kMaxColumns;
}

int GridView::RowAt(int y) const {
    if (y < kColumnHeaderHeight) return -1;
    int bottom = kColumnHeaderHeight;
    for (int row = book_.Book().ActiveSheet().topLeft.row; row < kMaxRows; ++row) {
        bottom += RowHeight(row);
        if (y < bottom) return row;
        // More than 10000 pixels below the viewport the walk gives up and reports kMaxRows.
        if (bottom > viewport()->height() + 10000) break;
    }
    return kMaxRows;
}

std::optional<int> GridView::ColumnEdgeAt(int x) const {
    int right = kRowHeaderWidth;
    for (int col = book_.Book().ActiveSheet().topLeft.col; col < kMaxColumns && right < x + kEdgeGrip;
         ++col) {
        right += ColumnWidth(col);
        // Zero-width columns are passed over, so an edge shared with hidden columns goes to the
        // visible column left of them.
        if (std::abs(x - right) <= kEdgeGrip && ColumnWidth(col) > 0) return col;
    }
    return std::nullopt;
}

std::optional<int> GridView::RowEdgeAt(int y) const {
    int bottom = kColumnHeaderHeight;
    for (int row = book_.Book().ActiveSheet().topLeft.row; row < kMaxRows && bottom < y + kEdgeGrip; ++row) {
        bottom += RowHeight(row);
        if (std::abs(y - bottom) <= kEdgeGrip) return row;
    }
    return std::nullopt;
}

QRect GridView::CellRect(int row, int col) const {
    return {ColumnX(col), RowY(row), ColumnWidth(col), RowHeight(row)};
}

int GridView::LastVisibleRow() const {
    // The clamp turns the past-the-end kMaxRows into a real row.
    return std::min(RowAt(viewport()->height() - 1), kMaxRows - 1);
}

int GridView::LastVisibleColumn() const {
    return std::min(ColumnAt(viewport()->width() - 1), kMaxColumns - 1);
}

QPoint GridView::SheetPixel(QPoint pos) const {
    const Sheet& sheet = book_.Book().ActiveSheet();
    int x = 0, y = 0;
    for (int c = 0; c < sheet.topLeft.col; ++c) x += sheet.ColumnPixels(c);
    // Rows above the top are first counted at the default height, then stored heights correct
    // that: with a 300-twip default, a 450-twip row adds 10 pixels.
    y = sheet.topLeft.row * (kDefaultRowHeight / 15);
    for (const auto& [row, twips] : sheet.rowHeights)
        if (row < sheet.topLeft.row) y += twips / 15 - kDefaultRowHeight / 15;
    return {x + static_cast<int>((pos.x() - kRowHeaderWidth) / Scale()),
            y + static_cast<int>((pos.y() - kColumnHeaderHeight) / Scale())};
}

// The rows in use and a screen below them, as far as the user has gone: the active cell and the
// top row count as in use, so the range grows as the user moves or scrolls past its end.
void GridView::SyncVerticalRange() {
    const Sheet& sheet = book_.Book().ActiveSheet();
    const int page = std::max(1, LastVisibleRow() - sheet.topLeft.row);
    // Counting the top row keeps the range from dropping below the bar's value, which would clamp
    // the thumb away from the top row.
    const int last = std::max({sheet.cells.LastRow(), sheet.activeCell.row, sheet.topLeft.row});
    // Blocked so that a range change cannot reach scrollContentsBy and rewrite topLeft.
    QSignalBlocker block(verticalScrollBar());
    verticalScrollBar()->setRange(0, std::min(kMaxRows - 1, last + page));
}

void GridView::SyncScrollBars() {
    const Sheet& sheet = book_.Book().ActiveSheet();
    SyncVerticalRange();
    QSignalBlocker blockV(verticalScrollBar()), blockH(horizontalScrollBar());
    verticalScrollBar()->setValue(sheet.topLeft.row);
    horizontalScrollBar()->setValue(sheet.topLeft.col);
    // With row 0 on top and row 20 last, partly, in view, the page is 20, so paging down puts row
    // 20 on top.
    verticalScrollBar()->setPageStep(std::max(1, LastVisibleRow() - sheet.topLeft.row));
    horizontalScrollBar()->setPageStep(std::max(1, LastVisibleColumn() - sheet.topLeft.col));
}

void GridView::Refresh() {
    SyncScrollBars();
    if (IsEditing()) PlaceEditor();
    viewport()->update();
}

void GridView::scrollContentsBy(int, int) {
    Sheet& sheet = book_.Book().ActiveSheet();
    // The pixel deltas are ignored; the bar values are the top row and the left column.
    sheet.topLeft = {verticalScrollBar()->value(), horizontalScrollBar()->value()};
    // While the thumb is held the range stays, or the thumb would run from under the mouse.
    if (!verticalScrollBar()->isSliderDown()) SyncVerticalRange();
    if (IsEditing()) PlaceEditor();
    viewport()->update();
}

void GridView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    SyncScrollBars();
}

void GridView::EnsureVisible(CellAddress cell) {
    Sheet& sheet = book_.Book().ActiveSheet();
    if (cell.row < sheet.topLeft.row) sheet.topLeft.row = cell.row;
    if (cell.col < sheet.topLeft.col) sheet.topLeft.col = cell.col;
    // The smallest top row (left column) that still shows the cell whole: walked back from the cell,
    // so a jump far down costs only a screenful of steps.
    int first = cell.row, used = RowHeight(cell.row);
    const int height = viewport()->height() - kColumnHeaderHeight;
    while (first > 0 && used + RowHeight(first - 1) <= height) used += RowHeight(--first);
    sheet.topLeft.row = std::max(sheet.topLeft.row, first);
    first = cell.col;
    used = ColumnWidth(cell.col);
    const int width = viewport()->width() - kRowHeaderWidth;
    while (first > 0 && used + ColumnWidth(first - 1) <= width) used += ColumnWidth(--first);
    sheet.topLeft.col = std::max(sheet.topLeft.col, first);
    SyncScrollBars();
}

// In-cell editing.

bool GridView::IsEditing() const {
    return editor_->isVisible();
}

void GridView::PlaceEditor() {
    const CellAddress at = book_.Book().ActiveSheet().activeCell;
    QRect rect = CellRect(at.row, at.col);
    // At least 80 pixels wide, so a narrow or hidden column still leaves room to type.
    rect.setWidth(std::max(rect.width(), 80));
    editor_->setGeometry(rect.adjusted(1, 1, 0, 0));
}

void GridView::StartEditing(const QString& text) {
    if (!book_.UserMayEdit()) return;
    editor_->setText(text);
    PlaceEditor();
    editor_->show();
    editor_->setFocus();
    // setText fires no textEdited, so the bar is told directly.
    book_.Bar().ShowEditing(text);
}

bool GridView::CommitEditing() {
    // Not editing counts as success, so callers may commit before any move.
    if (!IsEditing()) return true;
    const QString text = editor_->text();
    // The editor is hidden before UserEnter, so during that call the view reports that it is not
    // editing.
    editor_->hide();
    setFocus();
    if (book_.UserEnter(text.toStdString())) return true;
    editor_->setText(text);
    PlaceEditor();
    editor_->show();
    editor_->setFocus();
    book_.Bar().ShowEditing(text);
    return false;
}

void GridView::CancelEditing() {
    editor_->hide();
    setFocus();
    // Refreshes the edit bar, which textEdited had been mirroring from the editor.
    book_.Bar().Refresh();
}

bool GridView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != editor_) return QAbstractScrollArea::eventFilter(watched, event);
    if (event->type() == QEvent::KeyRelease) {
        EmitKeyUp(static_cast<QKeyEvent*>(event));
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The move happens only after a successful commit, and the key is consumed either way,
            // so the line edit never sees it.
            if (CommitEditing()) MoveActive(shift ? -1 : 1, 0, false, false);
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // This groups as (Backtab || shift), so Shift+Tab moves left however it arrives.
            if (CommitEditing()) MoveActive(0, key->key() == Qt::Key_Backtab || shift ? -1 : 1, false, false);
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (CommitEditing()) MoveActive(key->key() == Qt::Key_Up ? -1 : 1, 0, false, false);
            return true;
        case Qt::Key_Escape:
            CancelEditing();
            return true;
        // Left, Right and other keys stay with the line edit.
        default:
            return false;
    }
}

}  // namespace workbook
