// The Reports dialog: default reports listed in the settings file and user-defined reports kept in
// the workbook's control sheet, printed one after another with the print options of its second page.
// The options live in Kelvor.INI [PrintOptions].
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace win {
class IniFile;
}
namespace workbook {
class TF1Book;
}

namespace sheet {

inline constexpr const char* kDefaultReportsSection = "KV SpreadSheet";
inline constexpr const char* kPrintOptionsSection = "PrintOptions";

// The installation's part of the settings file: when it has no default reports yet, those of the
// templates are copied in from shippedFile (the same section in a file beside the templates).
void InstallDefaultReports(win::IniFile& settings, const std::string& shippedFile);

class TdlgReports : public QDialog {
    Q_OBJECT

  public:
    // spread and fillInTable (the workbook record's field) belong to the main window and outlive
    // the dialog.
    TdlgReports(workbook::TF1Book& spread, const std::string& fillInTable, QWidget* parent = nullptr);
    ~TdlgReports() override;
    TdlgReports(const TdlgReports&) = delete;
    TdlgReports& operator=(const TdlgReports&) = delete;

    // Page "Reports".
    QTabWidget* pages = nullptr;  // the widgets are owned by the dialog's widget tree
    QRadioButton* rdoDefault = nullptr;
    QRadioButton* rdoUserDefined = nullptr;
    QLineEdit* txtName = nullptr;
    QComboBox* cboRange = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDel = nullptr;
    QListWidget* lstReports = nullptr;
    // Page "Options".
    QRadioButton* rdoPortrait = nullptr;
    QRadioButton* rdoLandscape = nullptr;
    QRadioButton* rdoFitToPage = nullptr;
    QRadioButton* rdoScaleToFit = nullptr;
    QComboBox* cboScale = nullptr;
    QSpinBox* spnPagesHigh = nullptr;
    QSpinBox* spnPagesWide = nullptr;
    QCheckBox* chkGridLines = nullptr;
    QCheckBox* chkShowPageDialog = nullptr;   // "Show P&rint Setup Dialog Before Printing"
    QCheckBox* chkShowPrintDialog = nullptr;  // "Show P&age Setup Dialog Before Printing"
    QPushButton* btnPrinterSetup = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnAddClick();
    void btnDelClick();
    void btnPrintClick();
    void lstReportsClick();

    void reject() override;
    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QWidget* BuildReportsPage();
    QWidget* BuildOptionsPage();
    void BuildButtons();
    void FormShow();
    void DefaultClick();
    void UserDefinedClick();
    void EntryChanged();

    void LoadDefaultReports();
    void LoadUserReports();
    void FillRangeList();
    void ClearReportEntry();
    void RestoreReportSheet();
    std::vector<int> SelectedLines() const;

    void LoadPrintOptions();
    void SavePrintOptions();
    void ApplyPrintOptions();
    bool PrintReportRange(const std::string& report, const std::string& range);
    void PrintDefaultReports();
    void PrintUserReports();

    workbook::TF1Book& spread_;
    const std::string& fillInTable_;
    std::unique_ptr<win::IniFile> settings_;
    std::vector<std::string> ranges_;  // column B of the user-defined report on each list line
    std::vector<std::string> keys_;    // the settings key of the default report on each list line
    int reportSheet_ = 1;              // the sheet that was active when the dialog was shown
};

// "&Reports": opens the dialog, or first offers to add the control sheet that the reports need.
// refreshSheetList brings the main window's sheet box up to date after a sheet was added.
void Reports1Click(workbook::TF1Book& spread, TdlgReports& dialog,
                   const std::function<void()>& refreshSheetList);

// The scale box's text as a percentage: "75%" is 75. A typed text whose rest is no decimal
// integer prints at 100 per cent.
int ScaleTextToPercent(const std::string& text);

}  // namespace sheet
