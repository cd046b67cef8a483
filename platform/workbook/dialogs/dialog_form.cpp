/*
 * Builds a dialog as a form layout stacked above an OK/Cancel button box, whose accepted and
 * rejected signals end it through accept and reject. AddRow, which the header's Add also goes
 * through, records the first row that can take focus, and showEvent later moves the focus there
 * unless a field already holds it. NewColourBox and ChosenColour work as a pair: the box stores
 * each colour as its item data, and the chosen colour is read back from the current item's data.
 */
#include "platform/workbook/dialogs/dialog_form.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace workbook {
namespace {

struct NamedColour {
    const char* name;
    unsigned int colour;  // 0x00BBGGRR
};

constexpr NamedColour kColours[] = {
    {"Black", 0x000000},    {"White", 0xFFFFFF},  {"Red", 0x0000FF},     {"Green", 0x008000},
    {"Blue", 0xFF0000},     {"Yellow", 0x00FFFF}, {"Magenta", 0xFF00FF}, {"Cyan", 0xFFFF00},
    {"Dark Red", 0x000080}, {"Lime", 0x00FF00},   {"Navy", 0x800000},    {"Olive", 0x008080},
    {"Purple", 0x800080},   {"Teal", 0x808000},   {"Grey", 0x808080},    {"Silver", 0xC0C0C0},
};

}  // namespace

DialogForm::DialogForm(QWidget* parent, const QString& title, const char* objectName) : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    form_ = new QFormLayout;
    layout->addLayout(form_);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Ok)->setObjectName("ok");
    buttons_->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
    layout->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void DialogForm::AddRow(const QString& label, QWidget* field) {
    form_->addRow(label, field);
    // Only the first focusable field is kept, and later calls never replace it. A field with
    // Qt::NoFocus is passed over, so the next field added can become the first.
    if (!firstField_ && field->focusPolicy() != Qt::NoFocus) firstField_ = field;
}

void DialogForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog that chose its field before showing keeps it.
    QWidget* chosen = focusWidget();
    // The focus moves only when it rests on nothing, on the dialog itself or on a button of the
    // box. A field that the caller focused before showing keeps the focus.
    if (!firstField_ || (chosen && chosen != this && !buttons_->isAncestorOf(chosen))) return;
    firstField_->setFocus(Qt::TabFocusReason);
    // With the old text selected, typing replaces it instead of adding to it.
    if (auto* edit = qobject_cast<QLineEdit*>(firstField_)) edit->selectAll();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(firstField_)) spin->selectAll();
}

QPushButton* DialogForm::AddButton(const QString& text, const char* objectName) {
    QPushButton* button = buttons_->addButton(text, QDialogButtonBox::ActionRole);
    button->setObjectName(objectName);
    return button;
}

QComboBox* NewColourBox(unsigned int current) {
    auto* box = new QComboBox;
    for (const NamedColour& c : kColours) box->addItem(c.name, c.colour);
    // findData matches the exact value. A colour that is not in the table is added as a last item
    // labelled with six zero-padded hex digits, so the box can still give it back unchanged.
    const int index = box->findData(current);
    if (index >= 0) {
        box->setCurrentIndex(index);
    } else {
        box->addItem(QString("#%1").arg(current, 6, 16, QChar('0')), current);
        box->setCurrentIndex(box->count() - 1);
    }
    return box;
}

unsigned int ChosenColour(const QComboBox& box) {
    return box.currentData().toUInt();
}

}  // namespace workbook
