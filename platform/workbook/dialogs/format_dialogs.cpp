// Alignment, border, number format, pattern and cell protection of the selection.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <array>

#include "platform/workbook/dialogs/dialog_form.h"
#include "platform/workbook/dialogs/dialogs.h"
#include "platform/workbook/format/number_format.h"
#include "platform/workbook/view/range_edit.h"
#include "platform/workbook/view/tf1book.h"

namespace workbook {
namespace {

// Returns the style the active cell actually shows, found through EffectiveStyle. The number,
// pattern and protection dialogs start from it even when the selection covers more cells.
const Style& ActiveStyle(TF1Book& book) {
    const Sheet& sheet = book.Book().ActiveSheet();
    return EffectiveStyle(book.Book(), sheet, sheet.activeCell.row, sheet.activeCell.col);
}

}  // namespace

bool RunAlignmentDialog(TF1Book& book) {
    const AlignmentState now = book.ReadAlignment();
    DialogForm form(&book, "Alignment", "alignmentDialog");
    auto* horizontal = form.Add("&Horizontal:", new QComboBox, "horizontal");
    horizontal->addItems({"General", "Left", "Centre", "Right", "Fill", "Justify"});
    // The stored codes start at 1 and the combo indexes at 0. For example, code 3 selects index 2,
    // "Centre", and OK writes index + 1 back.
    horizontal->setCurrentIndex(now.horizontal - 1);
    auto* vertical = form.Add("&Vertical:", new QComboBox, "vertical");
    vertical->addItems({"Top", "Centre", "Bottom"});
    vertical->setCurrentIndex(now.vertical - 1);
    auto* wrap = form.Add(QString(), new QCheckBox("&Wrap text"), "wrap");
    wrap->setChecked(now.wrap);
    if (form.exec() != QDialog::Accepted) return false;
    book.RunReportingErrors([&] {
        // Indexes map back by adding 1, the reverse of the subtraction above. The fourth value is
        // always passed as 0.
        book.WriteAlignment(
            {horizontal->currentIndex() + 1, wrap->isChecked(), vertical->currentIndex() + 1, 0});
    });
    return true;
}

bool RunBorderDialog(TF1Book& book) {
    // The five rows share one colour box. kPositions and kNames must keep the same length and
    // order, because both are indexed by i.
    static const char* const kPositions[] = {"&Outline:", "&Left:", "&Right:", "&Top:", "&Bottom:"};
    static const char* const kNames[] = {"outline", "left", "right", "top", "bottom"};
    DialogForm form(&book, "Border", "borderDialog");
    std::array<QComboBox*, 5> styles{};
    for (int i = 0; i < 5; ++i) {
        styles[i] = form.Add(kPositions[i], new QComboBox, kNames[i]);
        // Item k stands for style k - 1: the first leaves the position as it is.
        styles[i]->addItems(
            {"(Unchanged)", "None", "Thin", "Medium", "Dashed", "Dotted", "Thick", "Double", "Hair"});
    }
    // The colour box starts at colour 0 rather than at the cells' current border colour.
    auto* colour = form.Add("&Colour:", NewColourBox(0), "colour");
    if (form.exec() != QDialog::Accepted) return false;
    int chosen[5];
    Colour colours[5];
    for (int i = 0; i < 5; ++i) {
        // Index 0, "(Unchanged)", becomes -1, and "Thin" at index 2 becomes 1. SetBorder gets one
        // style per position, all with the same colour.
        chosen[i] = styles[i]->currentIndex() - 1;
        colours[i] = ChosenColour(*colour);
    }
    book.RunReportingErrors([&] { book.SetBorder(chosen, colours); });
    return true;
}

bool RunNumberDialog(TF1Book& book) {
    static const char* const kFormats[] = {"General",       "0",  "0.00",  "#,##0",    "#,##0.00",
                                           kCurrencyFormat, "0%", "0.00%", "0.00E+00", kFractionFormat,
                                           "dd/mm/yyyy",    "@"};
    DialogForm form(&book, "Number", "numberDialog");
    const QString now = QString::fromStdString(ActiveStyle(book).numberFormat);
    auto* list = form.Add("&Formats:", new QListWidget, "formats");
    for (const char* format : kFormats) list->addItem(QString::fromUtf8(format));
    // The cell's own format is the list's current line (added when it is not a listed one): the list
    // would otherwise make its first line current when it takes the focus, and OK would apply that.
    QList<QListWidgetItem*> listed = list->findItems(now, Qt::MatchExactly);
    if (listed.isEmpty()) {
        list->addItem(now);
        listed = {list->item(list->count() - 1)};
    }
    // The branch above ensures that listed holds at least one item.
    list->setCurrentItem(listed.front());
    auto* code = form.Add("&Code:", new QLineEdit(now), "code");
    // Picking a line copies its text into Code, but editing Code leaves the list alone. OK applies
    // whatever Code holds.
    QObject::connect(list, &QListWidget::currentTextChanged, code, &QLineEdit::setText);
    // An empty code counts as a cancel: nothing is applied and the dialog answers false.
    if (form.exec() != QDialog::Accepted || code->text().isEmpty()) return false;
    book.RunReportingErrors([&] { book.FormatSelection(code->text().toStdString()); });
    return true;
}

bool RunPatternDialog(TF1Book& book) {
    // The style is read only to fill the fields before exec, and nothing uses it after exec.
    const Style& now = ActiveStyle(book);
    DialogForm form(&book, "Pattern", "patternDialog");
    auto* pattern = form.Add("&Pattern (0 none, 1 solid):", new QSpinBox, "pattern");
    // setValue clamps a stored pattern outside 0..18 to the nearest bound.
    pattern->setRange(0, 18);
    pattern->setValue(now.pattern);
    auto* foreground = form.Add("&Foreground:", NewColourBox(now.patternForeground), "foreground");
    auto* background = form.Add("&Background:", NewColourBox(now.patternBackground), "background");
    if (form.exec() != QDialog::Accepted) return false;
    book.RunReportingErrors([&] {
        // The lambda sets all three pattern values on each style that ChangeSelectionStyles hands
        // it. Other fields of the style are left as they were.
        book.ChangeSelectionStyles([&](Style& style) {
            style.pattern = pattern->value();
            style.patternForeground = ChosenColour(*foreground);
            style.patternBackground = ChosenColour(*background);
        });
    });
    return true;
}

bool RunProtectionDialog(TF1Book& book) {
    const Style& now = ActiveStyle(book);
    DialogForm form(&book, "Cell Protection", "protectionDialog");
    auto* locked = form.Add(QString(), new QCheckBox("&Locked"), "locked");
    // Both boxes start from the active cell alone, and OK writes both values to the whole
    // selection. Cells whose state differs from the active cell's therefore all take the active
    // cell's state unless a box is changed.
    locked->setChecked(now.locked);
    auto* hidden = form.Add(QString(), new QCheckBox("&Hidden"), "hidden");
    hidden->setChecked(now.hidden);
    if (form.exec() != QDialog::Accepted) return false;
    book.RunReportingErrors([&] {
        book.ChangeSelectionStyles([&](Style& style) {
            style.locked = locked->isChecked();
            style.hidden = hidden->isChecked();
        });
    });
    return true;
}

}  // namespace workbook
