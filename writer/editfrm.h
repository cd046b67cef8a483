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
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace forms {
class StatusPanel;
}

namespace ole {
class ControlSite;
}

namespace writer {

class IndentMarker;

class TfrmEdit : public QMainWindow {
  public:
    // appDir is the programs' folder; the plan control is created here, and a control that cannot
    // be created is an error.
    explicit TfrmEdit(const std::string& appDir);
    ~TfrmEdit() override;
    TfrmEdit(const TfrmEdit&) = delete;
    TfrmEdit& operator=(const TfrmEdit&) = delete;

    void FormCreate(const std::string& appDir);
    // The first showing; the start documents follow once the window is painted (ShowAtStart).
    void FormShow();
    // The start screen into the plan control and the start-up advice into the advice pane, with the
    // widths that follow: the last steps of the first showing.
    void LoadStartDocuments();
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
    void mnuSaveClickAction();
    void mnuSaveAsClick();
    // Writes the whole text to fileName in the format its ending names; false when that failed.
    bool ExportPlan(const std::string& fileName);
    void FillPlanDetails();

    // The section navigator and the advice pane.
    enum class NavCase { First, Previous, Next, Last, Outline, Caret, JumpBack, JumpForward };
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

    // The quick new plan (Ctrl+N): a plan from the quick-plan file, without the catalogue.
    void New1Click();
    void NewPlanFromDialog();

    // Editing commands of the menus, tool bars and pop-up menu.
    void cmdUndoClick();
    void cmdCutClick();
    void cmdCopyClick();
    void cmdPasteClick();
    void mnuSelectAllClick();
    void cmdBoldClick();
    void cmdItalicClick();
    void cmdUnderClick();
    void cmdLeftClick();
    void cmdCenterClick();
    void cmdRightClick();
    void cmdJustifyClick();
    void cmbFontClick();
    void cmbFontSizeClick();
    void mnuFontClick();
    void cmdColourClick();
    void cmdCalClick();
    void InsertDate1Click();
    // Shows the date picker for one of the hidden date edits, beside the selection in the plan.
    void ShowDatePicker(QLineEdit& edit);
    void txtDateChange(QLineEdit& edit);
    // Keytext index 0 ... 9 stands for mnuKeytext1 ... mnuKeytext0.
    void mnuKeytextClick(int index);
    // The tool-bar buttons follow the format at the caret.
    void ShowCaretFormat();

    // Events of the plan control.
    void Ryx321KeyDown(short& keyCode, short shift);
    void Ryx321KeyPress(short& keyAscii);
    void Ryx321KeyUp();
    void Ryx321DblClick();
    void SelectWordAtCaret();
    long SelectedTextTag();
    void Ryx321Click();
    void Ryx321MouseDown(short button, int x, int y);
    void Ryx321MouseUp();
    void Ryx321RYXChange(long kind, long newValue);
    void RulerFollowsScroll();
    // A drag step of an indent marker at x pixels over the ruler.
    void Image1DragOver(IndentMarker* marker, int x);
    // The section pointer beside the first line of the caret's section, and again after scrolling.
    void UpdateSectionPointer();
    void MoveSectionPointer();
    // The markers stand at the indents of the paragraph at the caret.
    void PlaceIndentMarkers();

    // The About, Help and Web items.
    void AboutStartupBusinessPlan1Click();
    void HelpTopics2Click();
    void KelvoronthWeb1Click();
    void ExplorerButton7Click();
    void PersonalDetails1Click();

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

    QWidget* PanelAll;
    QWidget* Panel1;
    QWidget* Panel2;
    QWidget* Panel3;
    QWidget* Panel4;
    QWidget* Panel6;
    QWidget* JPSplitter1;
    QWidget* JPSplitter2;
    QWidget* rulMain;
    QWidget* Panel5;
    QWidget* pnlPointer;
    QWidget* Pointer;
    IndentMarker* imgFirstLineIndent;
    IndentMarker* imgLeftIndent;
    ole::ControlSite* Ryx321;
    ole::ControlSite* Ryx322;
    ole::ControlSite* ryxpagenumber;  // hidden: renders the page-number footer
    QToolBar* docStandard;
    QToolBar* docFormatting;
    forms::StatusPanel* Statusbar1;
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
    QAction* HelpTopics2;
    QAction* PersonalDetails1;
    QAction* KelvoronthWeb1;
    QAction* New1;
    QAction* mnuUndo;
    QAction* mnuCut;
    QAction* mnuCopy;
    QAction* mnuPaste;
    QAction* mnuSelectAll;
    QAction* mnuFont;
    QAction* InsertDate2;
    QAction* cmdSave;
    QAction* cmdCal;
    QAction* cmdCut;
    QAction* cmdCopy;
    QAction* cmdPaste;
    QAction* cmdUndo;
    QAction* cmdBold;
    QAction* cmdItalic;
    QAction* cmdUnder;
    QAction* cmdColour;
    QAction* cmdLeft;
    QAction* cmdCenter;
    QAction* cmdRight;
    QAction* cmdJustify;
    QMenu* mnupopup;
    QLineEdit* txtDate;   // hidden: a picked date goes into the plan through it
    QLineEdit* txtdate2;  // likewise, for the pop-up menu and the date field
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
    void BuildEditCommands();
    void ConnectPlanEvents();
    void SetFormat(const char* property, long value);
    // Ctrl+B, Ctrl+I, Ctrl+U pressed in the plan: the style flips by what the caret reads.
    void FlipFontStyle(const char* property, long on, QAction* button);
    void BuildMenus();
    void BuildToolbars();
    void BuildPanels();
    void ConnectPrintAndSearch();
    void ApplyLayout();
    void ShowNavigatorPanel(bool shown);
    // Reads and removes the margin header; answers the number of sections it names (0: none).
    int ReadPlanHeader();
    // The navigator's sections whose first paragraph the plan holds.
    int CountPlanSections();
    // A plan that read with errors is kept beside itself before the first save puts it over its file;
    // false when no copy could be made (the plan must not be saved over its file then).
    bool KeepDamagedPlan(const std::string& readFrom);
    void ReportFirstSaveFailed(const std::string& error);
    bool SavePlan(std::string& error);
    bool WritePlanFile(std::string& error);
    // Reads fileName into the control; false when it could not be read (the control is then empty).
    bool LoadFile(PlanControl& control, const std::string& fileName);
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
    void FollowCaretSection(bool withTagCheck);
    void LoadAdvice(int section);
    void SetSectionCommands(int section);

    bool shown_ = false;
    std::vector<QTreeWidgetItem*> sections_;  // the navigator's items in file order
    bool navigating_ = false;
    QTreeWidgetItem* lastNode_ = nullptr;
    long lastNTag_ = 0;
    long sectionParagraph_ = 0;
    int planReadErrors_ = 0;   // the plan control's error events so far
    long caretOffset_ = 0;     // SelStart at the last navigation, for the double click
    bool ctrlKey_ = false;     // the last key went down with Ctrl held
    bool jumpKey_ = false;     // the last key was F11 or F12
    bool rightClick_ = false;  // the last button pressed in the plan was the right one
    bool noSelection_ = true;
    int lastFirstMarker_ = -1;  // the snapped pixel positions of the last drag steps
    int lastLeftMarker_ = -1;   // at the last release, less than two characters were selected
};

// The editor's first showing at start-up. Both start documents go into panels that stay hidden
// until a plan is open, and reading them realises their fonts: they are loaded once the window is
// painted (or has waited a while for it), before anything but painting has run.
void ShowAtStart(TfrmEdit& editor);

// The screen's logical pixels per inch.
int ScreenDpi();

// The plan's caption when a plan is open.
std::string PlanCaption(const std::string& planName);

}  // namespace writer
