// The font of the selection and the workbook's default font.
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QSpinBox>

#include "platform/workbook/dialogs/dialog_form.h"
#include "platform/workbook/dialogs/dialogs.h"
#include "platform/workbook/view/tf1book.h"

namespace workbook {
namespace {

// Holds the two rows both font dialogs share. The form owns the widgets, and this struct only
// points at them.
struct FontFields {
    QFontComboBox* name;
    QSpinBox* size;
};

// The name and size rows are added in that order, so the font box becomes the form's first field
// and takes the focus when the dialog is shown.
FontFields AddFontFields(DialogForm& form, const std::string& name, int size) {
    auto* nameBox = form.Add("&Font:", new QFontComboBox, "name");
    nameBox->setCurrentFont(QFont(QString::fromStdString(name)));
    // The face as stored, even where the machine's font list knows it under another name.
    nameBox->setEditText(QString::fromStdString(name));
    auto* sizeBox = form.Add("&Size:", new QSpinBox, "size");
    // QSpinBox::setValue clamps to this range, so a stored size outside it shows as the nearest
    // bound.
    sizeBox->setRange(1, 409);
    sizeBox->setValue(size);
    return {nameBox, sizeBox};
}

}  // namespace

bool RunFontDialog(TF1Book& book) {
    const FontState now = book.ReadFont();
    DialogForm form(&book, "Font", "fontDialog");
    const FontFields fields = AddFontFields(form, now.name, now.size);
    auto* bold = form.Add(QString(), new QCheckBox("&Bold"), "bold");
    bold->setChecked(now.bold);
    auto* italic = form.Add(QString(), new QCheckBox("&Italic"), "italic");
    italic->setChecked(now.italic);
    auto* underline = form.Add(QString(), new QCheckBox("&Underline"), "underline");
    underline->setChecked(now.underline);
    auto* strike = form.Add(QString(), new QCheckBox("S&trikeout"), "strike");
    strike->setChecked(now.strike);
    auto* colour = form.Add("&Colour:", NewColourBox(now.colour), "colour");
    if (form.exec() != QDialog::Accepted) return false;
    // currentText is the combo box's edit text, so a face name that was typed, or kept from the
    // stored font, survives even when the font list does not contain it.
    FontState font{fields.name->currentText().toStdString(),
                   fields.size->value(),
                   bold->isChecked(),
                   italic->isChecked(),
                   underline->isChecked(),
                   strike->isChecked(),
                   ChosenColour(*colour)};
    // Errors from WriteFont go through RunReportingErrors. The dialog still answers true, because
    // the user pressed OK.
    book.RunReportingErrors([&] { book.WriteFont(font); });
    return true;
}

bool RunDefaultFontDialog(TF1Book& book) {
    // This is a reference: accepted values are stored straight into the book's default font and
    // then Changed is called. A cancelled dialog leaves the font untouched.
    FontSpec& font = book.Book().defaultFont;
    DialogForm form(&book, "Default Font", "defaultFontDialog");
    const FontFields fields = AddFontFields(form, font.name, static_cast<int>(font.size));
    if (form.exec() != QDialog::Accepted) return false;
    font.name = fields.name->currentText().toStdString();
    font.size = fields.size->value();
    book.Changed();
    return true;
}

}  // namespace workbook
