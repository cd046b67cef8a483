// The editor window: the frame around the plan control, its start-up showing, the plan menus and
// tool bars, opening and saving plans, and the window state kept in "Kelvor.INI". Qt-side header.
#pragma once

#include <QComboBox>
#include <QMainWindow>
#include <QToolBar>
#include <memory>
#include <string>
#include <vector>

#include "writer/find_replace.h"
#include "writer/plan_control.h"
#include "writer/plan_printing.h"
#include "writer/plan_spelling.h"

class QAction;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace ole {
class ControlSite;
}

namespace writer {

class TfrmEdit : public QMainWindow {
  public:
    // appDir is the programs' folder; the plan control is created here, and a control that cannot
    // be created is an error.
    explicit TfrmEdit(const std::string& appDir);
    ~TfrmEdit() override;
    TfrmEdit(const TfrmEdit&) = delete;
    TfrmEdit& operator=(const TfrmEdit&) = delete;

    void FormCreate(const std::string& appDir);
    void FormShow();
    // True when the window may close; asks to save a changed plan.
    bool FormCloseQuery();
    void FormClose();

    void LayoutPage();
    void Panel4Resize();
    void Panel6Resize();
    void DisablePlanMenus();
    void EnablePlanMenus();
    void DisablePlanToolbar();
    void EnablePlanToolbar();

    void Open2Click();
    void OpenPlan();
    // Writes the plan with its margin header to the control's file; false when the control could
    // not write it (the error has been reported and the document is as it was).
    bool mnuSaveClick();
    void mnuSaveAsClick();
    // Writes the whole text to fileName in the format its ending names; false when that failed.
    bool ExportPlan(const std::string& fileName);
    void FillPlanDetails();

    // The section navigator and the advice pane.
    enum class NavCase { First, Previous, Next, Last, Outline, Caret };
    void BuildNav();
    void NavigateSection(NavCase navCase);
    void btnFirstClick() { NavigateSection(NavCase::First); }
    void btnPriorClick() { NavigateSection(NavCase::Previous); }
    void btnNextClick() { NavigateSection(NavCase::Next); }
    void btnLastClick() { NavigateSection(NavCase::Last); }
    void Outline1Click();
    void AtFirstSection();
    // The number of the selected navigator item (from 1), 0 with none.
    int SelectedSection() const;

    void mnuStandardClick();
    void mnuFormattingClick();
    void mnuStatusbarClick();
    void cmdHideNavClick();

    // Find and replace, spelling, printing, preview, printer and page set-up (editprint.cpp).
    void cmdFindClick();
    void mnuReplaceClick();
    void cmdSpellClick();
    void cmdPrintClick();
    void Preview1Click();
    void PrinterSetup1Click();
    void mnuPageSetupClick();
    PlanSearch& Search() { return *search_; }
    PlanSpelling& Spelling() { return *spelling_; }

    PlanControl& Plan() { return *plan_; }
    PlanControl& Advice() { return *advice_; }

    QWidget* PanelAll;
    QWidget* Panel1;
    QWidget* Panel2;
    QWidget* Panel3;
    QWidget* Panel4;
    QWidget* Panel6;
    QWidget* JPSplitter2;
    QWidget* rulMain;
    QWidget* Panel5;
    ole::ControlSite* Ryx321;
    ole::ControlSite* Ryx322;
    ole::ControlSite* ryxpagenumber;  // hidden: renders the page-number footer
    QToolBar* docStandard;
    QToolBar* docFormatting;
    QStatusBar* Statusbar1;
    QComboBox* cmbFont;
    QComboBox* cmbFontSize;
    QAction* Open2;
    QAction* mnuSave;
    QAction* mnuSaveAs;
    QAction* Exit1;
    QAction* mnuStandard;
    QAction* mnuFormatting;
    QAction* mnuStatusbar;
    QAction* Navigator1;
    QAction* cmdHideNav;
    QAction* cmdeg;
    QAction* AboutItem;
    QTreeWidget* Outline1;
    QAction* First1;
    QAction* Previous1;
    QAction* Next1;
    QAction* Last1;
    QPushButton* btnFirst;
    QPushButton* btnPrior;
    QPushButton* btnNext;
    QPushButton* btnLast;
    std::vector<QAction*> mnuKeytext;  // mnuKeytext1 ... mnuKeytext9, mnuKeytext0

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildMenus();
    void BuildToolbars();
    void BuildPanels();
    void ConnectPrintAndSearch();
    void ApplyLayout();
    void ShowNavigatorPanel(bool shown);
    void ReadPlanHeader();
    bool SavePlan(std::string& error);
    bool WritePlanFile(std::string& error);
    void LoadFile(PlanControl& control, const std::string& fileName);
    int AdviceWidth() const;
    QAction* Item(QMenu* menu, const char* name, const char* caption);

    std::unique_ptr<PlanControl> plan_;
    std::unique_ptr<PlanControl> advice_;
    std::unique_ptr<PlanControl> pageNumber_;
    std::unique_ptr<PlanSearch> search_;
    std::unique_ptr<PlanSpelling> spelling_;
    std::unique_ptr<PlanPrinting> printing_;
    std::vector<QAction*> planMenus_;
    std::vector<QObject*> planToolbar_;
    std::vector<QAction*> printerItems_;
    void SelectSection(int section);
    void MoveToSection(int section);
    void FollowCaretSection();
    void LoadAdvice(int section);
    void SetSectionCommands(int section);

    bool shown_ = false;
    std::vector<QTreeWidgetItem*> sections_;  // the navigator's items in file order
    bool navigating_ = false;
    QTreeWidgetItem* lastNode_ = nullptr;
    long lastNTag_ = 0;
    long sectionParagraph_ = 0;
};

// The plan's caption when a plan is open.
std::string PlanCaption(const std::string& planName);

}  // namespace writer
