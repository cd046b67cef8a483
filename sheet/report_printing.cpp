// The Reports dialog's second page and the printing of the chosen reports.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <charconv>
#include <optional>

#include "platform/win/codepage.h"
#include "platform/win/ini_file.h"
#include "platform/workbook/view/tf1book.h"
#include "sheet/control_sheet.h"
#include "sheet/kelvordl.h"
#include "sheet/reports_dialog.h"
#include "sheet/settings_text.h"

namespace sheet {
namespace {

// Scale choices for the combo box. The setting stores an index into this list, and index 4 is
// "100%".
constexpr const char* kScaleItems[] = {"10%", "25%", "50%", "75%", "100%", "150%", "200%", "400%"};
constexpr int kDesignScaleIndex = 4;
// Used when the scale text is empty or its digits do not parse.
constexpr int kDefaultPercent = 100;

// An option's control and its design value, read and written under one key of [PrintOptions].
struct ToggleOption {
    const char* key;
    QAbstractButton* on;   // set by "true"
    QAbstractButton* off;  // set by "false": the partner radio button, or the check box itself
    // Used when the stored text is neither "true" nor "false" in any letter case, including when
    // the key is missing.
    bool design;
};

// A check box has on == off and takes the value directly. A radio pair checks one partner, and the
// auto-exclusive group clears the other.
void SetToggle(const ToggleOption& option, bool value) {
    if (option.on == option.off)
        option.on->setChecked(value);
    else
        (value ? option.on : option.off)->setChecked(true);
}

// The whole text must be a base-10 int. "12" gives 12, while "12x", " 12", "" or a number beyond
// int range give nullopt.
std::optional<int> ParseInteger(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Gives the end of a sentence that follows the quoted range in PrintReportRange's message.
std::string WhyNotPrintable(const workbook::WorkbookError& error) {
    if (IsControlError(error, workbook::kInvalidFormulaSyntax))
        return "is neither a cell reference nor a defined name";
    if (IsControlError(error, workbook::kNotFound)) return "names no defined name of this workbook";
    return std::string("was refused: ") + error.what();
}

}  // namespace

// Drops the last character, the percent sign, and parses the rest. "150%" gives 150, while "x%" or
// "" give 100.
int ScaleTextToPercent(const std::string& text) {
    if (text.empty()) return kDefaultPercent;
    return ParseInteger(std::string_view(text).substr(0, text.size() - 1)).value_or(kDefaultPercent);
}

// Builds the Options tab and stores each control in its member; LoadPrintOptions later overwrites
// these design states from the settings file.
QWidget* TdlgReports::BuildOptionsPage() {
    auto* page = new QWidget;
    auto* printing = new QGroupBox(QStringLiteral("Printing"), page);
    auto* orientation = new QGroupBox(QStringLiteral("Orientation"), printing);
    rdoPortrait = new QRadioButton(QStringLiteral("P&ortrait"), orientation);
    rdoLandscape = new QRadioButton(QStringLiteral("&Landscape"), orientation);
    rdoLandscape->setChecked(true);
    auto* orientationLayout = new QVBoxLayout(orientation);
    orientationLayout->addWidget(rdoPortrait);
    orientationLayout->addWidget(rdoLandscape);

    auto* scale = new QGroupBox(QStringLiteral("Scale"), printing);
    rdoFitToPage = new QRadioButton(QStringLiteral("&Fit to Page(s)"), scale);
    rdoScaleToFit = new QRadioButton(QStringLiteral("Scale &to Fit "), scale);
    rdoFitToPage->setChecked(true);
    cboScale = new QComboBox(scale);
    // The combo is editable so a percentage can be typed, but NoInsert keeps typed text out of the
    // list. Printing uses the shown text, while the saved setting is the current list index.
    cboScale->setEditable(true);
    cboScale->setInsertPolicy(QComboBox::NoInsert);
    for (const char* item : kScaleItems) cboScale->addItem(QString::fromLatin1(item));
    cboScale->setCurrentIndex(kDesignScaleIndex);
    spnPagesHigh = new QSpinBox(scale);
    spnPagesWide = new QSpinBox(scale);
    for (QSpinBox* spin : {spnPagesHigh, spnPagesWide}) {
        // Range 1 to 10, the same bounds LoadPrintOptions accepts for PagesHigh and PagesWide.
        spin->setRange(1, 10);
        spin->setValue(1);
    }
    auto* high = new QLabel(QStringLiteral("Pages &High"), scale);
    high->setBuddy(spnPagesHigh);
    auto* wide = new QLabel(QStringLiteral("Pages &Wide"), scale);
    wide->setBuddy(spnPagesWide);
    auto* scaleLayout = new QGridLayout(scale);
    scaleLayout->addWidget(rdoFitToPage, 0, 0);
    scaleLayout->addWidget(high, 1, 0);
    scaleLayout->addWidget(spnPagesHigh, 1, 1);
    scaleLayout->addWidget(wide, 2, 0);
    scaleLayout->addWidget(spnPagesWide, 2, 1);
    scaleLayout->addWidget(rdoScaleToFit, 3, 0);
    scaleLayout->addWidget(cboScale, 3, 1);

    auto* other = new QGroupBox(QStringLiteral("Other"), printing);
    chkGridLines = new QCheckBox(QStringLiteral("Print &GridLines"), other);
    btnPrinterSetup = new QPushButton(QStringLiteral("Printer &Setup"), other);
    btnPrinterSetup->setAutoDefault(false);
    auto* otherLayout = new QVBoxLayout(other);
    otherLayout->addWidget(chkGridLines);
    otherLayout->addWidget(btnPrinterSetup);

    // These two are changed only in the settings file: their group is never shown.
    auto* general = new QGroupBox(QStringLiteral("General"), page);
    // Each caption names the dialog its box opens in ApplyPrintOptions, whatever the member name:
    // chkShowPageDialog opens print setup and chkShowPrintDialog opens page setup.
    chkShowPageDialog = new QCheckBox(QStringLiteral("Show P&rint Setup Dialog Before Printing"), general);
    chkShowPrintDialog = new QCheckBox(QStringLiteral("Show P&age Setup Dialog Before Printing"), general);
    general->hide();

    auto* printingLayout = new QGridLayout(printing);
    printingLayout->addWidget(orientation, 0, 0);
    printingLayout->addWidget(scale, 0, 1, 2, 1);
    printingLayout->addWidget(other, 1, 0);
    (new QVBoxLayout(page))->addWidget(printing);

    // The setup dialog opens at once, and any WorkbookError from it is dropped so the Reports
    // dialog stays open.
    connect(btnPrinterSetup, &QPushButton::clicked, this, [this] {
        try {
            spread_.ShowDialog(workbook::dispid::PrintSetupDlg);
        } catch (const workbook::WorkbookError&) {
            // Cancelled: the printer stays as it was.
        }
    });
    return page;
}

// Reads each toggle key from [PrintOptions]. For example, FitToPage=yes is neither "true" nor
// "false", so it takes the design value true and checks rdoFitToPage.
void TdlgReports::LoadPrintOptions() {
    const ToggleOption toggles[] = {
        {"ShowPageDialog", chkShowPageDialog, chkShowPageDialog, false},
        {"ShowPrintDialog", chkShowPrintDialog, chkShowPrintDialog, false},
        {"FitToPage", rdoFitToPage, rdoScaleToFit, true},
        {"GridLines", chkGridLines, chkGridLines, false},
        {"Portrait", rdoPortrait, rdoLandscape, false},
    };
    for (const ToggleOption& option : toggles) {
        const std::string text = settings_->ReadString(kPrintOptionsSection, option.key, "");
        if (win::CompareNoCase(text, "true") == 0)
            SetToggle(option, true);
        else if (win::CompareNoCase(text, "false") == 0)
            SetToggle(option, false);
        else
            SetToggle(option, option.design);
    }
    // A value that is not a whole integer or lies outside [low, high] falls back to design.
    // PagesHigh=0 or 12 gives 1, and Scale=9 with eight items (high 7) gives index 4.
    auto readNumber = [this](const char* key, int low, int high, int design) {
        const std::optional<int> value = ParseInteger(settings_->ReadString(kPrintOptionsSection, key, ""));
        return value && *value >= low && *value <= high ? *value : design;
    };
    spnPagesHigh->setValue(readNumber("PagesHigh", 1, 10, 1));
    spnPagesWide->setValue(readNumber("PagesWide", 1, 10, 1));
    // Scale is stored as a list index, not as a percent.
    cboScale->setCurrentIndex(readNumber("Scale", 0, cboScale->count() - 1, kDesignScaleIndex));
}

// Writes the same keys LoadPrintOptions reads. Each radio pair is saved as the state of its "on"
// button alone, which LoadPrintOptions maps back to the pair.
void TdlgReports::SavePrintOptions() {
    auto write = [this](const char* key, const std::string& value) {
        settings_->WriteString(kPrintOptionsSection, key, value);
    };
    auto flag = [](const QAbstractButton* button) {
        return std::string(button->isChecked() ? "true" : "false");
    };
    write("ShowPageDialog", flag(chkShowPageDialog));
    write("ShowPrintDialog", flag(chkShowPrintDialog));
    write("FitToPage", flag(rdoFitToPage));
    write("Portrait", flag(rdoPortrait));
    write("GridLines", flag(chkGridLines));
    write("PagesHigh", std::to_string(spnPagesHigh->value()));
    write("PagesWide", std::to_string(spnPagesWide->value()));
    write("Scale", std::to_string(cboScale->currentIndex()));
}

// Called once for each report printed, so with either box ticked its setup dialog opens for every
// report. A WorkbookError from a dialog leaves that report unprinted through PrintReportRange's
// handler.
void TdlgReports::ApplyPrintOptions() {
    spread_.SetPrintGridLines(chkGridLines->isChecked());
    spread_.SetPrintLandscape(!rdoPortrait->isChecked());
    spread_.SetPrintScale(ScaleTextToPercent(cboScale->currentText().toStdString()),
                          rdoFitToPage->isChecked(), spnPagesHigh->value(), spnPagesWide->value());
    if (chkShowPrintDialog->isChecked()) spread_.ShowDialog(workbook::dispid::PageSetupDlg);
    if (chkShowPageDialog->isChecked()) spread_.ShowDialog(workbook::dispid::PrintSetupDlg);
}

// Prints one report: a defined name prints the range it stands for, anything else is taken as a
// reference. Answers whether the report printed.
bool TdlgReports::PrintReportRange(const std::string& report, const std::string& range) {
    try {
        // Cleared first, so a report whose area cannot be set leaves no area from an earlier
        // report behind.
        spread_.SetPrintArea("");
        try {
            // A defined name becomes its reference. Only kNotFound falls back to using the text as
            // a reference; any other error goes to the outer handler.
            spread_.SetPrintArea(spread_.NameDefinition(range));
        } catch (const workbook::WorkbookError& error) {
            if (!IsControlError(error, workbook::kNotFound)) throw;
            spread_.SetPrintArea(range);
        }
        spread_.SetSelection(spread_.PrintArea());
        ApplyPrintOptions();
        spread_.FilePrint(false);
        return true;
    } catch (const workbook::WorkbookError& error) {
        if (IsControlError(error, workbook::kInvalidCellReference))
            // With several reports chosen, the user is told which one it was.
            ShowDialog(
                "The Defined Name/Range you have selected is no longer valid.The name, sheet or range of "
                "cells the formula refers to may have been deleted.\n\nThe report \"" +
                    report + "\" was not printed.",
                DialogKind::Error, DialogButtons::OK, 0, DialogButtons::OK);
        else if (!IsControlError(error, workbook::kOperationCanceled))
            // Anything else would leave the user with no page and no word of why.
            ShowDialog("The report \"" + report + "\" cannot be printed: \"" + range + "\" " +
                           WhyNotPrintable(error) + ".\n" +
                           (rdoUserDefined->isChecked()
                                ? "Delete the report and add it again with a valid range or defined name."
                                : "The report's range is set in the settings file kelvor.ini."),
                       DialogKind::Error, DialogButtons::OK, 0, DialogButtons::OK);
        // Every failure returns false after at most one message, and kOperationCanceled shows
        // none.
        return false;
    }
}

// Lines beyond ranges_ are skipped without a message. The result of PrintReportRange is ignored,
// so one failed report does not stop the next.
void TdlgReports::PrintUserReports() {
    for (int line : SelectedLines())
        if (static_cast<size_t>(line) < ranges_.size())
            PrintReportRange(lstReports->item(line)->text().toStdString(),
                             ranges_[static_cast<size_t>(line)]);
}

// Each line's key is looked up again in [DefaultReports], and a missing key gives "ERROR" as its
// range.
void TdlgReports::PrintDefaultReports() {
    for (int line : SelectedLines()) {
        // Read for each report because PrintReportRange moves the selection to the print area.
        const std::string remembered = spread_.Selection();
        if (static_cast<size_t>(line) >= keys_.size()) continue;
        PrintReportRange(lstReports->item(line)->text().toStdString(),
                         SettingsText(settings_->ReadString(kDefaultReportsSection,
                                                            keys_[static_cast<size_t>(line)], "ERROR")));
        // Puts back the selection that was active before this report printed.
        try {
            spread_.SetSelection(remembered);
        } catch (const workbook::WorkbookError&) {
            // The selection read a moment ago always sets again; nothing else to restore.
        }
    }
}

}  // namespace sheet
