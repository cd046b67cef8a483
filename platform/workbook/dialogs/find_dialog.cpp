// Find and replace over the active sheet.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "platform/workbook/dialogs/dialog_form.h"
#include "platform/workbook/dialogs/dialogs.h"
#include "platform/workbook/model/workbook_error.h"
#include "platform/workbook/view/find_cells.h"
#include "platform/workbook/view/range_edit.h"
#include "platform/workbook/view/tf1book.h"

namespace workbook {

// Find Next, Replace and Replace All act while the dialog stays open, and only OK or Cancel end
// exec. The answer says only whether OK was pressed, not whether anything was found or changed.
bool RunFindDialog(TF1Book& book, bool replace) {
    DialogForm form(&book, replace ? "Replace" : "Find", replace ? "replaceDialog" : "findDialog");
    auto* find = form.Add("Fi&nd what:", new QLineEdit, "findText");
    QLineEdit* replacement = replace ? form.Add("Re&place with:", new QLineEdit, "replaceText") : nullptr;
    auto* matchCase = form.Add(QString(), new QCheckBox("Match &case"), "matchCase");
    auto* wholeCell = form.Add(QString(), new QCheckBox("Find entire cells &only"), "wholeCell");
    // The options are read afresh at each press, so changes to the text or the check boxes between
    // presses take effect.
    auto options = [&] {
        return FindOptions{find->text().toStdString(), matchCase->isChecked(), wholeCell->isChecked()};
    };
    auto findNext = [&] {
        const Workbook& wb = book.Book();
        // The search starts from the active cell, and a hit makes the found cell active, so each
        // press starts where the last one stopped.
        const auto found = FindNextCell(wb, wb.ActiveSheetIndex(), wb.ActiveSheet().activeCell, options());
        // When nothing matches, kNotFound is reported through the book and the active cell stays
        // where it was.
        if (!found) return book.ReportUserError(kNotFound);
        book.UserMoveTo(*found);
    };
    QPushButton* next = form.AddButton("&Find Next", "findNext");
    QObject::connect(next, &QPushButton::clicked, &form, findNext);
    // Enter looks for the typed text, as in every find dialog, rather than closing it.
    next->setDefault(true);
    if (replace) {
        QObject::connect(form.AddButton("&Replace", "replace"), &QPushButton::clicked, &form, [&] {
            // Replace works on the active cell only. It enters the new text only when the
            // replacement changed the entry, then moves on to the next match.
            const CellAddress at = book.Book().ActiveSheet().activeCell;
            const std::string entry =
                book.Book().CellEntryText(book.Book().ActiveSheetIndex(), at.row, at.col);
            const std::string replaced = ReplaceInEntry(entry, options(), replacement->text().toStdString());
            if (replaced != entry) book.UserEnter(replaced);
            findNext();
        });
        QObject::connect(form.AddButton("Replace &All", "replaceAll"), &QPushButton::clicked, &form, [&] {
            // All cells are changed within one UserEdit call, rather than entered one by one
            // through UserEnter.
            book.UserEdit([&] {
                ReplaceAllCells(book.Book(), book.Book().ActiveSheetIndex(), options(),
                                replacement->text().toStdString());
            });
        });
    }
    return form.exec() == QDialog::Accepted;
}

}  // namespace workbook
