/*
 * A widget pairs a label with the active cell's reference and a line edit with that cell's entry,
 * and passes the line's keys to the owning TF1Book. Refresh reloads both from the workbook, while
 * ShowEditing only mirrors the in-cell editor's text. An event filter on the line reports key
 * releases through OnKeyUp, refuses typing when the book does not allow editing, commits on Enter
 * through UserEnter and cancels on Escape.
 */
#include "platform/workbook/view/edit_bar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "platform/win/keyboard.h"
#include "platform/workbook/view/cell_text.h"
#include "platform/workbook/view/grid_view.h"
#include "platform/workbook/view/tf1book.h"

namespace workbook {

// The book is the Qt parent, and the label and line are children of the bar, so Qt deletes them
// with it.
EditBar::EditBar(TF1Book& book) : QWidget(&book), book_(book) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    reference_ = new QLabel(this);
    reference_->setObjectName("editBarReference");
    reference_->setMinimumWidth(60);
    line_ = new QLineEdit(this);
    line_->setObjectName("editBarLine");
    layout->addWidget(reference_);
    layout->addWidget(line_, 1);
    // The filter lets eventFilter see the line's keys before the line handles them.
    line_->installEventFilter(this);
}

void EditBar::Refresh() {
    const Workbook& book = book_.Book();
    const CellAddress at = book.ActiveSheet().activeCell;
    reference_->setText(QString::fromStdString(CellText(at.row, at.col)));
    line_->setText(QString::fromStdString(EditableEntry(book, at.row, at.col)));
}

void EditBar::ShowEditing(const QString& text) {
    line_->setText(text);
}

bool EditBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != line_) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        short code = static_cast<short>(win::VirtualKeyOfQtKey(*key));
        // Shift sets bit 1 and Control bit 2.
        short shift =
            (key->modifiers() & Qt::ShiftModifier ? 1 : 0) | (key->modifiers() & Qt::ControlModifier ? 2 : 0);
        emit book_.OnKeyUp(code, shift);
        // False lets the line still get the release.
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Only keys that change text count as typing; arrows and other keys pass even while editing is
    // refused.
    const bool typing = (!key->text().isEmpty() && key->text().at(0).isPrint()) ||
                        key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
                        key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut);
    // True swallows the key so the line's text stays unchanged.
    if (typing && !book_.UserMayEdit()) return true;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // A refused entry stays in the bar to be mended.
        if (book_.UserEnter(line_->text().toStdString())) book_.Grid().setFocus();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        // Escape reloads the stored entry, discarding what was typed in the bar.
        Refresh();
        book_.Grid().setFocus();
        return true;
    }
    return false;
}

}  // namespace workbook
