// Keys and mouse of the grid.
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRubberBand>
#include <algorithm>

#include "platform/win/keyboard.h"
#include "platform/workbook/view/cell_text.h"
#include "platform/workbook/view/grid_view.h"
#include "platform/workbook/view/range_edit.h"
#include "platform/workbook/view/tf1book.h"

namespace workbook {
namespace {

// A stored cell whose value is empty counts as empty.
bool HasValue(const Sheet& sheet, int row, int col) {
    const Cell* cell = sheet.cells.Find(row, col);
    return cell && !IsEmpty(cell->value);
}

}  // namespace

// Hidden columns are stepped over; with column 2, step 1 and columns 3 and 4 hidden the answer is
// 5, and with no visible column that way col comes back unchanged.
int GridView::NextVisibleColumn(int col, int step) const {
    const Sheet& sheet = book_.Book().ActiveSheet();
    int next = col + step;
    while (next >= 0 && next < kMaxColumns && sheet.columns[next].hidden) next += step;
    return next < 0 || next >= kMaxColumns ? col : next;
}

// Ctrl with an arrow: to the far end of the run of filled cells, or to the next filled cell, or to
// the sheet's edge.
CellAddress GridView::DataEdge(CellAddress from, int dRow, int dCol) const {
    const Sheet& sheet = book_.Book().ActiveSheet();
    auto inside = [](CellAddress at) {
        return at.row >= 0 && at.row < kMaxRows && at.col >= 0 && at.col < kMaxColumns;
    };
    auto step = [&](CellAddress at) {
        // Rows move by one per step; columns skip hidden ones through NextVisibleColumn.
        return CellAddress{at.row + dRow, dCol ? NextVisibleColumn(at.col, dCol) : at.col};
    };
    CellAddress at = from, next = step(from);
    // At the sheet's edge, or with no visible column further on, the cell stays put.
    if (!inside(next) || next == at) return at;
    // From a filled cell with a filled neighbour the move runs to the end of that run; in a column
    // filled in rows 1..4, starting at row 1 going down ends at row 4.
    if (HasValue(sheet, at.row, at.col) && HasValue(sheet, next.row, next.col)) {
        while (inside(next) && next != at && HasValue(sheet, next.row, next.col)) {
            at = next;
            next = step(at);
        }
        return at;
    }
    // Otherwise it steps at least once and then goes on to the first filled cell, or stops at the
    // sheet's edge; from row 4 with rows 5..8 empty and row 9 filled, it lands on row 9.
    at = next;
    while (!HasValue(sheet, at.row, at.col)) {
        next = step(at);
        if (!inside(next) || next == at) break;
        at = next;
    }
    return at;
}

void GridView::MoveActive(int dRow, int dCol, bool extend, bool toEdge) {
    const Sheet& sheet = book_.Book().ActiveSheet();
    // Shift moves the far corner of the block; the active cell stays as anchor.
    CellAddress from = sheet.activeCell;
    if (extend) {
        const RangeAddress& b = sheet.selection;
        // The far corner is the one opposite the active cell; with rows 2..6 selected and the
        // active cell in row 2, the move starts from row 6.
        from = {b.row1 == sheet.activeCell.row ? b.row2 : b.row1,
                b.col1 == sheet.activeCell.col ? b.col2 : b.col1};
    }
    CellAddress to;
    if (toEdge) {
        to = DataEdge(from, dRow, dCol);
    } else {
        // Rows clamp to the sheet, so Page Down near the bottom stops on the last row.
        to = {std::clamp(from.row + dRow, 0, kMaxRows - 1),
              dCol ? NextVisibleColumn(from.col, dCol) : from.col};
    }
    // Passing the active cell keeps it as anchor, so the selection grows or shrinks from it.
    if (extend)
        book_.UserMoveTo(to, sheet.activeCell);
    else
        book_.UserMoveTo(to);
    EnsureVisible(to);
}

bool GridView::HandleMoveKey(QKeyEvent* event) {
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const Sheet& sheet = book_.Book().ActiveSheet();
    // A page is the number of rows from the top visible row to the last visible one, at least 1.
    const int page = std::max(1, LastVisibleRow() - sheet.topLeft.row);
    switch (event->key()) {
        case Qt::Key_Up:
            MoveActive(-1, 0, shift, ctrl);
            return true;
        case Qt::Key_Down:
            MoveActive(1, 0, shift, ctrl);
            return true;
        case Qt::Key_Left:
            MoveActive(0, -1, shift, ctrl);
            return true;
        case Qt::Key_Right:
            MoveActive(0, 1, shift, ctrl);
            return true;
        case Qt::Key_PageUp:
            MoveActive(-page, 0, shift, false);
            return true;
        case Qt::Key_PageDown:
            MoveActive(page, 0, shift, false);
            return true;
        case Qt::Key_Tab:
            // Tab never extends the selection; Shift only turns the move left.
            MoveActive(0, shift ? -1 : 1, false, false);
            return true;
        case Qt::Key_Backtab:
            MoveActive(0, -1, false, false);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            MoveActive(shift ? -1 : 1, 0, false, false);
            return true;
        case Qt::Key_Home: {
            CellAddress to{ctrl ? 0 : sheet.activeCell.row, 0};
            // When column 0 is hidden Home goes to the first visible column.
            if (sheet.columns[0].hidden) to.col = NextVisibleColumn(0, 1);
            book_.UserMoveTo(to, shift ? std::optional(sheet.activeCell) : std::nullopt);
            EnsureVisible(to);
            return true;
        }
        case Qt::Key_End: {
            // End without Ctrl is left to the default handling.
            if (!ctrl) return false;
            const auto used = sheet.cells.UsedRange();
            // On an empty sheet Ctrl+End goes to the default CellAddress.
            const CellAddress to = used ? CellAddress{used->row2, used->col2} : CellAddress{};
            book_.UserMoveTo(to, shift ? std::optional(sheet.activeCell) : std::nullopt);
            EnsureVisible(to);
            return true;
        }
        default:
            return false;
    }
}

// Tab moves the active cell here, not the focus to the next widget.
bool GridView::event(QEvent* event) {
    // Qt's own event handling uses Tab to move focus before keyPressEvent sees it, so Tab and
    // Backtab are sent here first.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void GridView::keyPressEvent(QKeyEvent* event) {
    if (HandleMoveKey(event)) {
        // Moving the active cell drops any chart selection.
        SelectChart(-1);
        return event->accept();
    }
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (ctrl && (event->key() == Qt::Key_C || event->key() == Qt::Key_X || event->key() == Qt::Key_V)) {
        const int key = event->key();
        // Cut copies first and then clears through EditClear, so the snapshot holds the cells
        // before they are cleared; errors are reported by RunReportingErrors.
        book_.RunReportingErrors([&] {
            if (key != Qt::Key_V) book_.EditCopy();
            if (key == Qt::Key_X) book_.EditClear(3);
            if (key == Qt::Key_V) book_.EditPaste();
        });
        return;
    }
    if (SelectedChart() && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Escape)) {
        // The selected chart takes these keys; the cells under it stay as they are.
        if (event->key() == Qt::Key_Delete) {
            std::vector<Chart>& charts = book_.Charts(book_.Book().ActiveSheet().Id());
            // chartIndex_ is valid here, since SelectedChart has just checked it against the
            // active sheet's charts.
            charts.erase(charts.begin() + chartIndex_);
            SelectChart(-1);
            book_.Changed();
        } else {
            SelectChart(-1);
        }
        return;
    }
    switch (event->key()) {
        case Qt::Key_Delete:
            // Without a selected chart Delete clears the selection through EditClear.
            book_.RunReportingErrors([&] { book_.EditClear(0); });
            return;
        case Qt::Key_F2: {
            const CellAddress at = book_.Book().ActiveSheet().activeCell;
            StartEditing(QString::fromStdString(EditableEntry(book_.Book(), at.row, at.col)));
            return;
        }
        case Qt::Key_Escape:
            // Escape with nothing to cancel is swallowed, not passed to the base class.
            return;
        default:
            break;
    }
    const QString text = event->text();
    // A printable key without Ctrl starts editing with that character as the new text, replacing
    // the entry.
    if (!ctrl && !text.isEmpty() && text.at(0).isPrint()) {
        StartEditing(text);
        return;
    }
    // Any other key goes to the base class.
    QAbstractScrollArea::keyPressEvent(event);
}

void GridView::EmitKeyUp(QKeyEvent* event) {
    short key = static_cast<short>(win::VirtualKeyOfQtKey(*event));
    short shift = 0;
    // Shift sets bit 1, Control bit 2 and Alt bit 4.
    if (event->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (event->modifiers() & Qt::ControlModifier) shift |= 2;
    if (event->modifiers() & Qt::AltModifier) shift |= 4;
    emit book_.OnKeyUp(key, shift);
}

void GridView::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeat releases are skipped, so each key held down gives one OnKeyUp.
    if (!event->isAutoRepeat()) EmitKeyUp(event);
    QAbstractScrollArea::keyReleaseEvent(event);
}

// Mouse.

void GridView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // A pending edit must commit first; when the entry is refused the press is ignored and editing
    // goes on.
    if (IsEditing() && !CommitEditing()) return;
    setFocus();
    const QPoint pos = event->position().toPoint();
    // Every press resets the drag start and the moved flag that the move and release handlers
    // read.
    dragStart_ = pos;
    dragMoved_ = false;
    const Sheet& sheet = book_.Book().ActiveSheet();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // In chart mode the press starts the frame of a new chart, whatever lies under it.
    if (book_.Mode() == kChartMode) {
        drag_ = Drag::Chart;
        chartFrame_->setGeometry(QRect(pos, QSize()));
        chartFrame_->show();
        return;
    }
    // Charts take the press before the cells beneath them.
    if (PressOnChart(pos)) return;
    const int col = ColumnAt(pos.x()), row = RowAt(pos.y());
    // A negative row means the column header; a press on a column edge starts sizing that column.
    if (row < 0 && col >= 0) {
        if (auto edge = ColumnEdgeAt(pos.x())) {
            drag_ = Drag::ColumnWidth;
            dragIndex_ = *edge;
            return;
        }
        drag_ = Drag::Columns;
        // With Shift the anchor is the active cell's column, so the selection spans from it; the
        // min keeps the column on the sheet.
        anchor_ = {0, shift ? sheet.activeCell.col : std::min(col, kMaxColumns - 1)};
    } else if (col < 0 && row >= 0) {
        if (auto edge = RowEdgeAt(pos.y())) {
            drag_ = Drag::RowHeight;
            dragIndex_ = *edge;
            return;
        }
        drag_ = Drag::Rows;
        anchor_ = {shift ? sheet.activeCell.row : std::min(row, kMaxRows - 1), 0};
    } else if (row < 0 && col < 0) {
        // The corner header selects the whole sheet with the active cell at the top-left visible
        // cell.
        book_.UserSelect({0, 0, 0, kMaxRows - 1, kMaxColumns - 1}, {sheet.topLeft.row, sheet.topLeft.col});
        drag_ = Drag::None;
        return;
    } else {
        drag_ = Drag::Cells;
        anchor_ = shift ? sheet.activeCell
                        : CellAddress{std::min(row, kMaxRows - 1), std::min(col, kMaxColumns - 1)};
    }
    // DragTo runs at once so the press itself selects the pressed cell, column or row.
    DragTo(pos);
}

void GridView::DragTo(QPoint pos) {
    // Clamping makes a drag past the grid or over a header select up to the sheet's edge.
    const int col = std::clamp(ColumnAt(pos.x()), 0, kMaxColumns - 1);
    const int row = std::clamp(RowAt(pos.y()), 0, kMaxRows - 1);
    switch (drag_) {
        case Drag::Cells:
            book_.UserSelect({0, std::min(anchor_.row, row), std::min(anchor_.col, col),
                              std::max(anchor_.row, row), std::max(anchor_.col, col)},
                             anchor_);
            break;
        case Drag::Columns:
            book_.UserSelect({0, 0, std::min(anchor_.col, col), kMaxRows - 1, std::max(anchor_.col, col)},
                             {book_.Book().ActiveSheet().topLeft.row, anchor_.col});
            break;
        case Drag::Rows:
            book_.UserSelect({0, std::min(anchor_.row, row), 0, std::max(anchor_.row, row), kMaxColumns - 1},
                             {anchor_.row, book_.Book().ActiveSheet().topLeft.col});
            break;
        default:
            break;
    }
}

void GridView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Without the left button the move only chooses the cursor.
    if (!(event->buttons() & Qt::LeftButton)) {
        const bool overColumnEdge = pos.y() < kColumnHeaderHeight && ColumnEdgeAt(pos.x());
        const bool overRowEdge = pos.x() < kRowHeaderWidth && RowEdgeAt(pos.y());
        const std::optional<int> handle = ChartHandleAt(pos);
        viewport()->setCursor(overColumnEdge ? Qt::SplitHCursor
                              : overRowEdge  ? Qt::SplitVCursor
                              : handle
                                  ? (*handle == 0 || *handle == 3 ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor)
                              : book_.Mode() == kChartMode ? Qt::CrossCursor
                              : ChartAt(pos) >= 0          ? Qt::SizeAllCursor
                                                           : Qt::ArrowCursor);
        return;
    }
    // More than 2 pixels of movement counts as a drag, and it stays counted until the next press.
    dragMoved_ = dragMoved_ || (pos - dragStart_).manhattanLength() > 2;
    Sheet& sheet = book_.Book().ActiveSheet();
    switch (drag_) {
        case Drag::ColumnWidth: {
            // The width is measured from the column's left edge in unscaled pixels, less 5; 75
            // screen pixels at scale 1 give 70 and a stored width of 70 * 256 / 7 = 2560.
            const int px = std::max(0, static_cast<int>((pos.x() - ColumnX(dragIndex_)) / Scale()) - 5);
            sheet.columns[dragIndex_].width = px * 256 / 7;
            // Refresh shows the new size while dragging; Changed is sent on release.
            Refresh();
            break;
        }
        case Drag::RowHeight: {
            const int px = std::max(1, static_cast<int>((pos.y() - RowY(dragIndex_)) / Scale()));
            // A height of at least 1 pixel is stored times 15; 20 pixels give 300.
            sheet.rowHeights[dragIndex_] = px * 15;
            Refresh();
            break;
        }
        case Drag::Chart:
            chartFrame_->setGeometry(QRect(dragStart_, pos).normalized());
            break;
        case Drag::ChartMove:
        case Drag::ChartSize:
            DragChartTo(pos);
            break;
        default:
            DragTo(pos);
            break;
    }
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const Drag drag = drag_;
    // drag_ is reset first so no later move continues the finished drag.
    drag_ = Drag::None;
    // Sizes were already written while moving, so release only reports the change, and only when
    // the mouse moved.
    if ((drag == Drag::ColumnWidth || drag == Drag::RowHeight) && dragMoved_) {
        book_.Changed();
        return;
    }
    if (drag == Drag::ChartMove || drag == Drag::ChartSize) return DropChart(drag == Drag::ChartSize);
    // Shift at release makes a line chart, otherwise a column chart.
    if (drag == Drag::Chart)
        DrawNewChart(QRect(dragStart_, event->position().toPoint()).normalized(),
                     event->modifiers() & Qt::ShiftModifier);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Double-clicks on charts or headers are ignored; otherwise the active cell, set by the
    // preceding press, starts editing with its entry.
    if (ChartAt(pos) >= 0) return;
    if (ColumnAt(pos.x()) < 0 || RowAt(pos.y()) < 0) return;
    const CellAddress at = book_.Book().ActiveSheet().activeCell;
    StartEditing(QString::fromStdString(EditableEntry(book_.Book(), at.row, at.col)));
}

void GridView::contextMenuEvent(QContextMenuEvent* event) {
    // The position is mapped into the book's coordinates for its context menu signal.
    emit book_.customContextMenuRequested(book_.mapFromGlobal(event->globalPos()));
}

}  // namespace workbook
