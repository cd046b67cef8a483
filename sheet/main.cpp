/*
 * Builds the main window and holds the program-wide state its commands share. The constructor
 * builds the tool bars, the splitter with the wizard panel above the sheet, the status bar, the
 * menus and the file dialogs, and then runs FormCreate. FormCreate reads the settings, sets the
 * folders and makes a blank workbook. The first showing or activation then queues FormActivate,
 * which opens the command-line workbook or starts a new file. Commands pass through RunCommand,
 * which turns a thrown std::exception into an error box. Zoom is kept as an index into ZoomSteps,
 * so the view scale, the zoom box and the ticked zoom item move together.
 */
#include "sheet/main.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/forms/application_help.h"
#include "platform/forms/file_types.h"
#include "platform/win/message_box.h"
#include "platform/win/paths.h"
#include "platform/workbook/view/tf1book.h"
#include "sheet/aboutfrm.h"
#include "sheet/assumption_wizard.h"
#include "sheet/help_key.h"
#include "sheet/reports_dialog.h"
#include "sheet/settings_text.h"
#include "sheet/tool_pictures.h"

namespace sheet {

TWorkbookRecord CurrentWorkbook;
int ChoiceCode = choice::Cancelled;
std::string LastSavedFile;
unsigned char LaunchWizardFlag = 0;
bool FirstActivation = false;
std::string DataFolder;
std::string SheetsFolder;
// Set by the constructor and cleared by the destructor.
TfrmMain* frmMain = nullptr;

namespace {

// Read only by the first activation.
std::string commandLineWorkbook;
constexpr int kToolBarHeight = 26;

}  // namespace

void SetCommandLineWorkbook(std::string path) {
    commandLineWorkbook = std::move(path);
}

std::unique_ptr<win::IniFile> OpenIniFile(const std::string& fileName) {
    return std::make_unique<win::IniFile>(fileName);
}

std::string IniRead(const win::IniFile& ini, std::string_view section, std::string_view key) {
    return SettingsText(ini.ReadString(section, key, ""));
}

void IniWrite(win::IniFile& ini, std::string_view section, std::string_view key, std::string_view value) {
    ini.WriteString(section, key, value);
}

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
    // Set before anything else is built, so frmMain names this window for the rest of
    // construction.
    frmMain = this;
    ChooseIconTheme();
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BuildStandardBar();
    BuildFormatBar();
    // The bars were built with the window as parent. Adding them to the column moves them into the
    // central widget, with the standard bar above the format bar.
    column->addWidget(docStandard);
    column->addWidget(docFormat);
    wizardSplitter = new QSplitter(Qt::Vertical, central);
    pnlSpread = new QWidget(wizardSplitter);
    spread = new workbook::TF1Book(pnlSpread);
    // The spreadsheet fills its panel whatever the panel's size.
    auto* spreadFill = new QVBoxLayout(pnlSpread);
    spreadFill->setContentsMargins(0, 0, 0, 0);
    spreadFill->addWidget(spread);
    // Must come before the wizard panel is made, because the panel is given DataFolder.
    SetProgramFolders();
    Panel2 = new TAssumptionWizard(*spread, {CurrentWorkbook.FillInTable, CurrentWorkbook.NavTable},
                                   DataFolder, wizardSplitter);
    Panel2->setMinimumHeight(40);
    Panel2->hide();
    // The panel goes in first, so it sits above the sheet.
    wizardSplitter->addWidget(Panel2);
    wizardSplitter->addWidget(pnlSpread);
    // Index 1 is pnlSpread, so any extra height goes to the sheet rather than to the wizard panel.
    wizardSplitter->setStretchFactor(1, 1);
    column->addWidget(wizardSplitter, 1);
    setCentralWidget(central);
    StatusBar1 = new QStatusBar(this);
    setStatusBar(StatusBar1);
    BuildMenus();
    BuildFileDialogs();
    // These reach FillinWiz1 and Reports1, which exist only once BuildMenus has run, and
    // btnFillinWiz from the standard bar.
    Panel2->OnAvailabilityChange = [this](bool available) {
        FillinWiz1->setEnabled(available);
        btnFillinWiz->setEnabled(available);
        // Losing availability leaves Reports1 as it was; only gaining it enables the item.
        if (available) Reports1->setEnabled(true);
    };
    Panel2->OnStatusText = [this](const std::string& text) {
        StatusBar1->showMessage(QString::fromStdString(text));
    };
    Panel2->OnSelectionMoved = [this] {
        RefreshFormatBar();
        ShowSelectionRef();
    };
    dlgReports = new TdlgReports(*spread, CurrentWorkbook.FillInTable, this);
    // Needs PopupMenu1, which BuildMenus made above.
    ConnectSpread();
    // The keys go to the sheet from the start, not to the first box of the tool bars.
    spread->setFocus();
    // F1 on the main window opens context 1, the same topic as Help/Contents.
    BindHelpKey(*this, [] { return 1; });
    // The screen's working area as the normal size too, for desktops that cannot maximise.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) resize(screen->availableGeometry().size());
    // The resize above sets the normal size first, so leaving the maximised state goes back to the
    // full working area.
    setWindowState(Qt::WindowMaximized);
    // Runs last, because it fills the font box, the dialogs and the menu ticks, all made above.
    FormCreate();
}

TfrmMain::~TfrmMain() {
    // Clears the global only if it still names this window.
    if (frmMain == this) frmMain = nullptr;
}

void TfrmMain::BuildFileDialogs() {
    OpenDialog1 = new QFileDialog(this, "Open File ...");
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    // A name typed without an extension gets ".VTS".
    OpenDialog1->setDefaultSuffix("VTS");
    OpenDialog1->setNameFilters(
        {"Kelvor Files (*.VTS)", "Excel Files (*.XLS)", "Text            (*.TXT)", "All Files (*.*)"});
    SaveDialog1 = new QFileDialog(this, "Save File ...");
    SaveDialog1->setOption(QFileDialog::DontUseNativeDialog);
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    SaveDialog1->setNameFilters(
        {"Kelvor Files (*.VTS)", "Excel Files (*.XLS)", "Text (*.TXT)", "All Files (*.*)"});
    // Both dialogs share the options, the icons and the clean-up below.
    for (QFileDialog* dialog : {OpenDialog1, SaveDialog1}) {
        dialog->setOption(QFileDialog::DontResolveSymlinks);
        dialog->setIconProvider(forms::FileTypesByName());
        // The name field's completion list outlives a dialog that Enter accepts while the list
        // shows, and would take the keys and clicks meant for the sheet.
        connect(dialog, &QDialog::finished, dialog, [dialog] {
            // The field is looked up by its object name in Qt's own dialog, which
            // DontUseNativeDialog selects above. A missing field, completer or popup is skipped.
            const auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            if (name && name->completer() && name->completer()->popup()) name->completer()->popup()->hide();
        });
    }
}

void TfrmMain::ConnectSpread() {
    // Wrapped in RunCommand, so an error during a selection change shows in the error box.
    connect(spread, &workbook::TF1Book::OnSelChange, this,
            [this] { RunCommand([this] { SpreadSelChange(); }); });
    connect(spread, &workbook::TF1Book::OnModified, this, [this] { SpreadModified(); });
    connect(spread, &workbook::TF1Book::ModeChanged, this,
            [this](int mode) { btnChart->setChecked(mode == workbook::kChartMode); });
    // A direct connection, so SpreadKeyUp runs inside the control's key-up signal rather than
    // later from the event queue.
    connect(
        spread, &workbook::TF1Book::OnKeyUp, this, [this](short&, short) { SpreadKeyUp(); },
        Qt::DirectConnection);
    // Right clicks on the sheet open PopupMenu1 at the global position of the click.
    spread->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(spread, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(spread->mapToGlobal(at)); });
}

void TfrmMain::FillFontList() {
    cmbFontList->clear();
    // Starts from the families the font database reports.
    QStringList families = QFontDatabase::families();
    // The workbooks are written in the usual Windows faces; where the screen answers one of them with
    // a face of its own (a metric-compatible one), rather than with the face any unknown name gets,
    // the name counts among the screen's fonts, so the box can show it.
    const QString fallback = QFontInfo(QFont(QStringLiteral("Kelvor No Such Face"))).family();
    for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
        const QString alias = QString::fromLatin1(face);
        if (!families.contains(alias, Qt::CaseInsensitive) && QFontInfo(QFont(alias)).family() != fallback)
            families.append(alias);
    }
    // Sorted after the aliases are added, so they fall into place alphabetically, case ignored.
    families.sort(Qt::CaseInsensitive);
    cmbFontList->addItems(families);
}

void TfrmMain::SetProgramFolders() {
    const std::string appDir = win::NativeAppDir();
    // appDir is joined as it stands, with no separator added between it and "Data".
    DataFolder = appDir + "Data";
    SheetsFolder = appDir + "sheets\\";
    // The help file's name is the Windows-1252 text of the help platform.
    forms::SetApplicationHelpFile(win::AppDir() + "Spread.hlp");
}

void TfrmMain::FormCreate() {
    // The Userdata folder becomes the starting folder of both file dialogs.
    const QString userData = QString::fromStdString(win::ResolveUtf8Path(win::NativeAppDir() + "Userdata"));
    OpenDialog1->setDirectory(userData);
    SaveDialog1->setDirectory(userData);
    FillFontList();
    // Opened before the reads below and kept until FormClose releases it.
    MainSettings = OpenIniFile("kelvor.ini");
    // Section "LastSavedFile", key "File1".
    LastSavedFile = IniRead(*MainSettings, "LastSavedFile", "File1");
    setWindowTitle(kApplicationTitle);
    SetProgramFolders();
    InstallDefaultReports(*MainSettings, SheetsFolder + "Reports.ini");
    ChoiceCode = choice::Cancelled;
    NewBlankWorkbook(CurrentWorkbook);
    RefreshSheetList();
    SyncMenuChecks();
    // Arms showEvent and changeEvent to queue FormActivate once.
    FirstActivation = true;
    // FormActivate sets this to true before it opens or starts the first file.
    CurrentWorkbook.Saved = false;
    QCoreApplication::processEvents();
}

void TfrmMain::FormActivate() {
    QCoreApplication::processEvents();
    // Every activation after the first returns here, after pending events have run.
    if (!FirstActivation) return;
    // Cleared before the work, so that a dialog of the first activation re-activating the window
    // does not start it again.
    FirstActivation = false;
    CurrentWorkbook.Saved = true;
    // A command-line path opens without the file dialog; otherwise the new-file command runs.
    if (!commandLineWorkbook.empty()) {
        CurrentWorkbook.FileName = commandLineWorkbook;
        OpenWorkbook(CurrentWorkbook, false);
    } else {
        BtnNewFileClick();
    }
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Offscreen windows are never activated by a window manager: the first showing counts as the
    // first activation.
    if (FirstActivation)
        QMetaObject::invokeMethod(
            this, [this] { RunCommand([this] { FormActivate(); }); }, Qt::QueuedConnection);
}

void TfrmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Same queueing as showEvent, for the first time the window becomes active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && FirstActivation)
        QMetaObject::invokeMethod(
            this, [this] { RunCommand([this] { FormActivate(); }); }, Qt::QueuedConnection);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    bool allow = true;
    // If FormCloseQuery throws, the error box shows and allow keeps its true, so the window
    // closes.
    RunCommand([&] { allow = FormCloseQuery(); });
    if (!allow) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TfrmMain::FormClose() {
    // The settings object ends when the window closes.
    MainSettings.reset();
}

void TfrmMain::SyncMenuChecks() {
    // Each tick is read back from the control, so it always matches the control's own state.
    Editbar1->setChecked(spread->ShowEditBar());
    Enabled1->setChecked(spread->EnableProtection());
    Automatic1->setChecked(spread->AutoRecalc());
}

void TfrmMain::Editbar1Click() {
    spread->SetShowEditBar(!spread->ShowEditBar());
    SyncMenuChecks();
}

void TfrmMain::Standard1Click() {
    // The tick is flipped by hand, because the menu's handler undoes Qt's own toggle before it
    // runs the command.
    Standard1->setChecked(!Standard1->isChecked());
    docStandard->setVisible(Standard1->isChecked());
    // The ticked zoom step is applied again after the bar is shown or hidden.
    ReapplyZoom();
}

void TfrmMain::Formatting1Click() {
    Formatting1->setChecked(!Formatting1->isChecked());
    docFormat->setVisible(Formatting1->isChecked());
}

void TfrmMain::SetZoomIndex(int index) {
    // Keeps the box's own signals quiet while the index is set from code.
    const QSignalBlocker quiet(cmbZoom);
    cmbZoom->setCurrentIndex(index);
    // All items are unticked, then one is ticked, so exactly one zoom item stays ticked.
    for (QAction* item : ZoomItems) item->setChecked(false);
    // index must lie in 0..7, the range of both ZoomSteps and ZoomItems.
    spread->SetViewScale(ZoomSteps[static_cast<size_t>(index)]);
    ZoomItems[static_cast<size_t>(index)]->setChecked(true);
}

// The steps run from the largest scale to the smallest, so "in" is one index back.
// The zoom box and the ticked zoom item follow the new scale.
void TfrmMain::ZoomInClick() {
    // Starts at 1, so at 400 nothing happens. At 100 (k = 3) index 2 is chosen, which is 150. A
    // scale that is not in the list changes nothing.
    for (size_t k = 1; k < ZoomSteps.size(); ++k)
        if (spread->ViewScale() == ZoomSteps[k]) {
            SetZoomIndex(static_cast<int>(k - 1));
            return;
        }
}

void TfrmMain::ZoomOutClick() {
    // Stops one short of the end, so at 10 nothing happens. At 75 (k = 4) index 5 is chosen, which
    // is 50.
    for (size_t k = 0; k + 1 < ZoomSteps.size(); ++k)
        if (spread->ViewScale() == ZoomSteps[k]) {
            SetZoomIndex(static_cast<int>(k + 1));
            return;
        }
}

void TfrmMain::ReapplyZoom() {
    // With a single item ticked, this sets that one index again.
    for (size_t k = 0; k < ZoomItems.size(); ++k)
        if (ZoomItems[k]->isChecked()) SetZoomIndex(static_cast<int>(k));
}

void TfrmMain::FollowViewScale() {
    // Brings the box and the ticks into line with a scale set on the control. A scale outside
    // ZoomSteps leaves them as they are.
    for (size_t k = 0; k < ZoomSteps.size(); ++k)
        if (spread->ViewScale() == ZoomSteps[k]) {
            SetZoomIndex(static_cast<int>(k));
            return;
        }
}

void TfrmMain::Contents1Click() {
    forms::ApplicationHelpContext(nullptr, 1);
}

void TfrmMain::ChartHelp1Click() {
    const std::string remembered = forms::ApplicationHelpFile();
    // The chart help file is switched in for a single call, and the program's own file is put back
    // afterwards.
    forms::SetApplicationHelpFile(win::AppDir() + "vcfiu.hlp");
    forms::ApplicationHelpContext(nullptr, 1);
    forms::SetApplicationHelpFile(remembered);
}

void TfrmMain::About1Click() {
    frmAbout().exec();
}

void TfrmMain::Exit1Click() {
    // close() goes through closeEvent, so Exit also asks FormCloseQuery.
    close();
}

void TfrmMain::LoadWizardTableNames() {
    Panel2->LoadWizardTableNames();
}

void TfrmMain::FillinWiz1Click() {
    Panel2->FillinWiz1Click();
}

void TfrmMain::Reports1Click() {
    // The callback lets the reports rebuild the sheet list once they have changed the workbook.
    sheet::Reports1Click(*spread, *dlgReports, [this] { RefreshSheetList(); });
}

void TfrmMain::RunCommand(const std::function<void()>& command) {
    // Only std::exception is caught; anything else thrown passes on.
    try {
        command();
    } catch (const std::exception& error) {
        // The box has no owner window and carries the program's title.
        win::MessageBox(nullptr, error.what(), kApplicationTitle, win::MB_OK | win::MB_ICONERROR);
    }
}

}  // namespace sheet
