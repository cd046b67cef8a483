// The main window of plansheet: menus, tool bars, the wizard panel above the sheet and the sheet
// itself, with the program-wide state that its commands share.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/win/ini_file.h"
#include "sheet/workbook_record.h"

class QAction;
class QComboBox;
class QFileDialog;
class QMenu;
class QSplitter;
class QStatusBar;
class QToolButton;

namespace workbook {
class TF1Book;
}

namespace sheet {

class TAssumptionWizard;
class TdlgReports;

inline constexpr const char* kApplicationTitle = "Kelvor Business Plan 4.0 Spreadsheet";
inline constexpr std::array<int, 8> ZoomSteps = {400, 200, 150, 100, 75, 50, 25, 10};

// Program-wide state, living as long as the program.
extern TWorkbookRecord CurrentWorkbook;
extern int ChoiceCode;  // the new-spreadsheet wizard's answer; -100 until a choice is made
extern std::string LastSavedFile;
extern unsigned char LaunchWizardFlag;
extern bool FirstActivation;
extern std::string DataFolder;    // the program's folder and "Data", no closing separator
extern std::string SheetsFolder;  // the program's folder and "sheets\"

// Settings-file access on a given settings object.
std::unique_ptr<win::IniFile> OpenIniFile(const std::string& fileName);
std::string IniRead(const win::IniFile& ini, std::string_view section, std::string_view key);
void IniWrite(win::IniFile& ini, std::string_view section, std::string_view key, std::string_view value);

// The command-line workbook that the first activation opens; empty for none.
void SetCommandLineWorkbook(std::string path);

class TfrmMain : public QMainWindow {
    Q_OBJECT

  public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;
    TfrmMain(const TfrmMain&) = delete;
    TfrmMain& operator=(const TfrmMain&) = delete;

    // Components (owned by the widget tree).
    workbook::TF1Book* spread = nullptr;
    QWidget* pnlSpread = nullptr;
    TAssumptionWizard* Panel2 = nullptr;  // the Assumption Wizard's panel
    QSplitter* wizardSplitter = nullptr;
    TdlgReports* dlgReports = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QFileDialog* OpenDialog1 = nullptr;
    QFileDialog* SaveDialog1 = nullptr;

    QWidget* docStandard = nullptr;
    QWidget* docFormat = nullptr;
    QToolButton *btnNewFile = nullptr, *btnOpenfile = nullptr, *btnSave = nullptr, *btnCut = nullptr,
                *btnCopy = nullptr, *btnPaste = nullptr, *btnPrint = nullptr, *btnReports = nullptr,
                *btnChart = nullptr, *btnFillinWiz = nullptr;
    QComboBox* cboSheets = nullptr;
    QComboBox* cmbObjNames = nullptr;
    QComboBox* cmbFontList = nullptr;
    QToolButton *btnBold = nullptr, *btnItalic = nullptr, *btnUnderline = nullptr, *btnLeft = nullptr,
                *btnCenter = nullptr, *btnRight = nullptr, *btnNormal = nullptr, *btnCurrency = nullptr,
                *btnPercent = nullptr, *btnFixed = nullptr, *btnFraction = nullptr, *btnBorders = nullptr,
                *btnZoomIn = nullptr, *btnZoomOut = nullptr;
    QComboBox* cmbZoom = nullptr;

    // Menu items the commands tick, enable or press.
    QAction *Editbar1 = nullptr, *Standard1 = nullptr, *Formatting1 = nullptr, *Enabled1 = nullptr,
            *Automatic1 = nullptr, *FillinWiz1 = nullptr, *Reports1 = nullptr;
    std::array<QAction*, 8> ZoomItems{};  // N400 ... N10

    std::unique_ptr<win::IniFile> MainSettings;

    // Start-up and frame.
    void FormCreate();
    void FormActivate();
    void FormClose();
    void SyncMenuChecks();
    void Editbar1Click();
    void Standard1Click();
    void Formatting1Click();
    void SetZoomIndex(int index);
    void ZoomInClick();
    void ZoomOutClick();
    void ReapplyZoom();
    void FollowViewScale();
    void Contents1Click();
    void ChartHelp1Click();
    void About1Click();
    void Exit1Click();

    // Workbook files.
    bool SavePrompt();  // false: the user cancelled
    void NewBlankWorkbook(TWorkbookRecord& record);
    int OpenWorkbook(TWorkbookRecord& record, bool showDialog);
    int SaveWorkbook(TWorkbookRecord& record, bool forceDialog);
    bool RunSaveDialog(std::string& fileName);  // false: cancelled
    bool MayDropCharts(short fileType);         // false: the user keeps the charts
    void OpenChosenTemplate();
    void UpdateCaption(const TWorkbookRecord& record);
    void BtnNewFileClick();
    void btnOpenfileClick();
    void btnSaveClick();
    void SaveAs1Click();
    bool FormCloseQuery();

    // Sheet, edit and format commands.
    void RefreshFormatBar();
    void RefreshSheetList();
    void SelectSheetByName(const std::string& name);
    void RefreshNameList();
    void ShowSelectionRef();
    void DeleteAllNames();
    void SpreadSelChange();
    void SpreadModified();
    void SpreadKeyUp();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void Clear1Click();
    void Insert1Click();
    void Delete1Click();
    void AddDeleteSheets1Click();
    void InsertSheet1Click();
    void DeleteCurrent1Click();
    void RenameCurrent1Click();
    void cboSheetsChange();
    void FontToggleClick(int which);  // 0 bold, 1 italic, 2 underline
    void cmbFontListChange();
    void AlignmentClick(QToolButton* button, int horizontal);
    void NumberFormatClick(int dispid);
    void btnBordersClick();
    void ApplyBorderPreset(int tag);
    void btnChartClick();
    void DefineName1Click();
    void cmbObjNamesChange();
    void ProtectionEnabled1Click();
    void Automatic1Click();
    void Recalculate1Click();
    void Print1Click();
    void ControlDialog(int dispid);

    // The Assumption Wizard and the reports.
    void LoadWizardTableNames();
    void FillinWiz1Click();
    void Reports1Click();

    // Runs a command as the application runs an event handler: an error of the control that the
    // command lets pass ends in the application's error box.
    void RunCommand(const std::function<void()>& command);

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildMenus();
    void BuildStandardBar();
    void BuildFormatBar();
    void BuildFileDialogs();
    void ConnectSpread();
    void SetBusy(bool busy);
    void FillFontList();
    void SetProgramFolders();
};

extern TfrmMain* frmMain;  // the main window while it exists

}  // namespace sheet
