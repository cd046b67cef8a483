// Defined names and goto.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "platform/workbook/dialogs/dialog_form.h"
#include "platform/workbook/dialogs/dialogs.h"
#include "platform/workbook/view/range_edit.h"
#include "platform/workbook/view/tf1book.h"

namespace workbook {
namespace {

// Refills the list from the book's names, which are numbered 1 to NameCount. Clearing first keeps
// repeated calls from duplicating lines.
void ListNames(TF1Book& book, QListWidget& list) {
    list.clear();
    for (int i = 1; i <= book.NameCount(); ++i) list.addItem(QString::fromStdString(book.NameAt(i)));
}

}  // namespace

bool RunDefineNameDialog(TF1Book& book) {
    DialogForm form(&book, "Define Name", "defineNameDialog");
    auto* names = form.Add("&Names:", new QListWidget, "names");
    auto* name = form.Add("&Name:", new QLineEdit, "name");
    // The Refers-to field starts as "=" followed by an absolute reference to the current
    // selection, clamped to the sheet.
    const std::string selection = book.Book().AbsoluteReferenceText(ClampToSheet(book.SelectionBlock()));
    auto* definition =
        form.Add("&Refers to:", new QLineEdit(QString::fromStdString("=" + selection)), "definition");
    ListNames(book, *names);
    // An empty name gives true, so OK with nothing typed still ends as accepted. Otherwise the
    // result of RunReportingErrors is returned, so Add refreshes the list only when the definition
    // took.
    auto define = [&] {
        if (name->text().isEmpty()) return true;
        return book.RunReportingErrors(
            [&] { book.SetNameDefinition(name->text().toStdString(), definition->text().toStdString()); });
    };
    // Picking a listed name loads it and its definition for editing. An empty text, as sent when
    // ListNames clears the list, is ignored.
    QObject::connect(names, &QListWidget::currentTextChanged, &form, [&](const QString& chosen) {
        if (chosen.isEmpty()) return;
        name->setText(chosen);
        book.RunReportingErrors([&] {
            definition->setText(QString::fromStdString("=" + book.NameDefinition(chosen.toStdString())));
        });
    });
    QObject::connect(form.AddButton("&Add", "add"), &QPushButton::clicked, &form, [&] {
        if (define()) ListNames(book, *names);
    });
    QObject::connect(form.AddButton("&Delete", "delete"), &QPushButton::clicked, &form, [&] {
        // The name box is cleared and the list refreshed only when the deletion reported no error.
        if (book.RunReportingErrors([&] { book.DeleteName(name->text().toStdString()); })) {
            name->clear();
            ListNames(book, *names);
        }
    });
    name->setFocus();  // the name is typed; the list only picks one to change
    // OK also defines whatever is typed, so the dialog answers false when that definition fails
    // even though the user pressed OK.
    if (form.exec() != QDialog::Accepted) return false;
    return define();
}

bool RunGotoDialog(TF1Book& book) {
    DialogForm form(&book, "Goto", "gotoDialog");
    auto* names = form.Add("&Names:", new QListWidget, "names");
    ListNames(book, *names);
    auto* reference = form.Add("&Reference:", new QLineEdit, "reference");
    // Picking a name only fills the Reference box. The move happens on OK, where the text goes to
    // SetSelection whether it holds a name or a reference, and an empty text ends the dialog as a
    // cancel.
    QObject::connect(names, &QListWidget::currentTextChanged, reference, &QLineEdit::setText);
    // A reference is typed far more often than a name is picked.
    reference->setFocus();
    if (form.exec() != QDialog::Accepted || reference->text().isEmpty()) return false;
    return book.RunReportingErrors([&] {
        book.SetSelection(reference->text().toStdString());
        emit book.OnSelChange();
    });
}

}  // namespace workbook
