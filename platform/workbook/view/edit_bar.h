#pragma once
// The edit bar above the grid: the active cell's reference and its entry ("=formula" or the
// constant), which the user may edit there as well as in the cell.
#include <QWidget>

class QLabel;
class QLineEdit;

namespace workbook {

class TF1Book;

class EditBar : public QWidget {
    Q_OBJECT

  public:
    explicit EditBar(TF1Book& book);
    EditBar(const EditBar&) = delete;
    EditBar& operator=(const EditBar&) = delete;

    void Refresh();
    // Follows the in-cell editor while the user types there.
    void ShowEditing(const QString& text);
    QLineEdit* Line() { return line_; }         // owned by the bar
    QLabel* Reference() { return reference_; }  // owned by the bar

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    TF1Book& book_;
    QLabel* reference_ = nullptr;
    QLineEdit* line_ = nullptr;
};

}  // namespace workbook
