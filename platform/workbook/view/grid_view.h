#pragma once
// The grid of a TF1Book: headers, cells, selection and charts of the active sheet, painted only
// where they are visible, with the keys and the mouse of a spreadsheet. The scroll bars move by
// whole rows and columns: their values are the sheet's top row and left column.
#include <QAbstractScrollArea>
#include <QPoint>
#include <QRect>
#include <optional>

#include "platform/workbook/model/workbook.h"

class QLineEdit;
class QRubberBand;

namespace workbook {

class TF1Book;

inline constexpr int kRowHeaderWidth = 40;
inline constexpr int kColumnHeaderHeight = 18;

class GridView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    explicit GridView(TF1Book& book);
    GridView(const GridView&) = delete;
    GridView& operator=(const GridView&) = delete;

    void Refresh();
    // Scrolls so that the cell is in view.
    void EnsureVisible(CellAddress cell);

    // Sizes in pixels at the view scale; hidden columns are 0 wide.
    int ColumnWidth(int col) const;
    int RowHeight(int row) const;
    // Column or row under a viewport position: -1 over the header, kMaxColumns/kMaxRows past the end.
    int ColumnAt(int x) const;
    int RowAt(int y) const;
    // Left edge of a column and top edge of a row in viewport pixels, measured from the top-left
    // cell; columns and rows before it lie at negative positions.
    int ColumnX(int col) const;
    int RowY(int row) const;
    QRect CellRect(int row, int col) const;
    // The cell whose right edge (column) or bottom edge (row) is within a few pixels of the point.
    std::optional<int> ColumnEdgeAt(int x) const;
    std::optional<int> RowEdgeAt(int y) const;

    // In-cell editing: F2 and double click keep the text, typing replaces it.
    void StartEditing(const QString& text);
    bool IsEditing() const;
    // False when the entry was refused: the editor then stays open with the text, for the user to
    // mend or cancel.
    bool CommitEditing();
    void CancelEditing();

    double Scale() const;
    int LastVisibleRow() const;
    int LastVisibleColumn() const;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    enum class Drag { None, Cells, Columns, Rows, ColumnWidth, RowHeight, Chart, ChartMove, ChartSize };

    void SyncScrollBars();
    void SyncVerticalRange();
    void PaintCells(class QPainter& painter, const QRect& area);
    void PaintCellText(QPainter& painter, int row, int col, const Cell& cell, int lastCol);
    void PaintBorders(QPainter& painter, int row, int col, const Style& style);
    void PaintSelection(QPainter& painter);
    void PaintHeaders(QPainter& painter);
    void PaintCharts(QPainter& painter);
    // Charts: their place in the viewport, the topmost under a point, the selected one's handles.
    QRect ChartRect(const Chart& chart) const;
    int ChartAt(QPoint pos) const;  // -1 when no chart is there
    Chart* SelectedChart();
    void SelectChart(int index);
    std::optional<int> ChartHandleAt(
        QPoint pos);  // corner 0 top left, 1 top right, 2 bottom left, 3 bottom right
    bool PressOnChart(QPoint pos);
    void DragChartTo(QPoint pos);
    void DropChart(bool resize);
    void DrawNewChart(const QRect& frame, bool line);
    bool HandleMoveKey(QKeyEvent* event);
    void MoveActive(int dRow, int dCol, bool extend, bool toEdge);
    CellAddress DataEdge(CellAddress from, int dRow, int dCol) const;
    int NextVisibleColumn(int col, int step) const;
    void PlaceEditor();
    void DragTo(QPoint pos);
    void EmitKeyUp(QKeyEvent* event);
    QPoint SheetPixel(QPoint viewportPos) const;  // viewport point in sheet pixels at 100 per cent

    TF1Book& book_;
    QLineEdit* editor_ = nullptr;
    QRubberBand* chartFrame_ = nullptr;  // shows the chart being drawn; owned by the viewport
    Drag drag_ = Drag::None;
    CellAddress anchor_;
    int dragIndex_ = 0;  // column or row being resized
    QPoint dragStart_;
    bool dragMoved_ = false;
    // The chart that a click selected: Delete removes it, a drag moves it or, by a corner, sizes it.
    SheetId chartSheet_ = 0;
    int chartIndex_ = -1;
    int chartCorner_ = 0;
    QRect chartStart_;  // the selected chart's rectangle when the drag began
};

}  // namespace workbook
