// The Assumption Wizard: the panel above the sheet with the outline of the workbook's input areas on
// the left and the advice of the current area on the right. Stepping selects the area's defined name
// in the sheet. The outline comes from the navigator table and the advice from the fill-in table,
// both in the data folder and named by the workbook's control sheet.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace db {
class TDataSource;
class TTable;
}  // namespace db

namespace workbook {
class TF1Book;
}

namespace sheet {

inline constexpr const char* kNoWizard = "none";

// The wizard's two table names in the workbook record: "none" in fillInTable means no wizard.
struct WizardTables {
    std::string& fillInTable;
    std::string& navTable;
};

class TAssumptionWizard : public QWidget {
    Q_OBJECT

  public:
    // spread and tables belong to the main window and outlive the panel; dataFolder holds the
    // table files.
    TAssumptionWizard(workbook::TF1Book& spread, WizardTables tables, std::string dataFolder,
                      QWidget* parent = nullptr);
    ~TAssumptionWizard() override;
    TAssumptionWizard(const TAssumptionWizard&) = delete;
    TAssumptionWizard& operator=(const TAssumptionWizard&) = delete;
    // The splitter gives the panel its designed height when it first shows.
    QSize sizeHint() const override;

    // The main window enables or disables the wizard's menu item and tool-bar button with this;
    // true also enables "&Reports", which every table-name check does first.
    std::function<void(bool wizardAvailable)> OnAvailabilityChange;
    // The main window's status-bar text.
    std::function<void(const std::string& text)> OnStatusText;
    // After the wizard moved the selection, which the control reports to nobody.
    std::function<void()> OnSelectionMoved;

    // Reads the table names from the control sheet after every open, save and new workbook and
    // after sheet changes; a control error passes on after the wizard is switched off.
    void LoadWizardTableNames();
    // The "Assumption Wizard" command: shows the panel over freshly read tables, or hides it.
    void FillinWiz1Click();

    void btnFirstClick();
    void btnPriorClick();
    void btnNextClick();
    void btnLastClick();
    void lstNavClick(QTreeWidgetItem* item);

    QTreeWidget* lstNav = nullptr;  // owned by the widget tree
    QToolButton* btnFirst = nullptr;
    QToolButton* btnPrior = nullptr;
    QToolButton* btnNext = nullptr;
    QToolButton* btnLast = nullptr;
    QTextEdit* txtadvice = nullptr;

    // The outline lines in outline order; line k (1-based) is Line(k).
    int LineCount() const { return static_cast<int>(lines_.size()); }
    QTreeWidgetItem* Line(int k) const { return lines_[static_cast<size_t>(k - 1)]; }
    // The selected line's number, 0 for none.
    int SelectedLine() const;
    // The fill-in table's current record, 1-based.

  private:
    void BuildLayout();
    void DisableWizard();
    void SetStatus(const std::string& text);
    void OpenFillInTable();
    void BuildNavigator();
    void AddNavigatorLine(int shift, int& previousShift, int& rememberedChild, QTreeWidgetItem* line);
    void ResetNavButtons();
    void FirstAdviceRecord();
    void GotoAdviceName();
    void SelectLine(int k);
    void ShowAdvice();
    void SetStepButtons(bool back, bool forward);

    workbook::TF1Book& spread_;
    WizardTables tables_;
    std::string dataFolder_;
    std::unique_ptr<db::TTable> fillIn_;
    std::unique_ptr<db::TTable> navigator_;
    std::unique_ptr<db::TDataSource> adviceSource_;
    std::vector<QTreeWidgetItem*> lines_;  // owned by lstNav
};

// A table name from a workbook must name a file in the data folder itself.
bool IsPlainTableName(const std::string& name);

}  // namespace sheet
