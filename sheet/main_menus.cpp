// The main window's menus, pop-up menu and tool bars, wired to their handlers.
#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <functional>
#include <map>
#include <string>

#include "platform/workbook/view/tf1book.h"
#include "sheet/main.h"
#include "sheet/tool_pictures.h"

namespace sheet {

namespace {

namespace id = workbook::dispid;

// A flat button that shows only its picture; the hint names it.
QToolButton* ImageButton(QWidget* bar, const char* hint, const char* picture) {
    // Created in the bar and added to the bar's layout, so the bar must already have one, as
    // ToolBarPanel gives it.
    auto* button = new QToolButton(bar);
    button->setAutoRaise(true);
    button->setToolTip(hint);
    // The picture is looked up by its icon name.
    button->setIcon(ToolPicture(picture));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The bar is 26 high with margins of 1 above and below, which leaves 24 for the button.
    button->setFixedHeight(24);
    bar->layout()->addWidget(button);
    return button;
}

QComboBox* DropDownList(QWidget* bar, const char* hint, int rows, bool sorted) {
    auto* box = new QComboBox(bar);
    box->setToolTip(hint);
    // rows sets how many entries the opened list shows before it scrolls.
    box->setMaxVisibleItems(rows);
    box->setEditable(false);
    // Stored as a dynamic property only; QComboBox does not sort its items on its own account.
    box->setProperty("sorted", sorted);
    box->setMinimumWidth(120);
    bar->layout()->addWidget(box);
    return box;
}

QWidget* ToolBarPanel(QWidget* parent) {
    auto* bar = new QWidget(parent);
    // The same height as kToolBarHeight in the main window.
    bar->setFixedHeight(26);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(1);
    return bar;
}

}  // namespace

void TfrmMain::BuildStandardBar() {
    // Parented to the window here; the constructor then moves it into the central column.
    docStandard = ToolBarPanel(this);
    btnNewFile = ImageButton(docStandard, "New", "document-new");
    btnOpenfile = ImageButton(docStandard, "Open", "document-open");
    btnSave = ImageButton(docStandard, "Save", "document-save");
    btnCut = ImageButton(docStandard, "Cut", "edit-cut");
    btnCopy = ImageButton(docStandard, "Copy", "edit-copy");
    btnPaste = ImageButton(docStandard, "Paste", "edit-paste");
    btnPrint = ImageButton(docStandard, "Print", "document-print");
    btnReports = ImageButton(docStandard, "Reports", "x-office-document");
    btnChart = ImageButton(docStandard, "Charting", "x-office-spreadsheet-chart");
    // Checkable, so the chart-mode signal wired in ConnectSpread can show the mode on the button;
    // a click still runs btnChartClick.
    btnChart->setCheckable(true);
    btnFillinWiz = ImageButton(docStandard, "Assumption Wizard", "assumption-wizard");
    cboSheets = DropDownList(docStandard, "Worksheets", 15, true);
    cmbObjNames = DropDownList(docStandard, "Range/Defined  Name", 20, true);
    // The stretch after the last box keeps the buttons packed to the left.
    static_cast<QHBoxLayout*>(docStandard->layout())->addStretch(1);

    // Each button maps to a member handler, and each is run through RunCommand so errors reach the
    // error box.
    const std::pair<QToolButton*, void (TfrmMain::*)()> handlers[] = {
        {btnNewFile, &TfrmMain::BtnNewFileClick}, {btnOpenfile, &TfrmMain::btnOpenfileClick},
        {btnSave, &TfrmMain::btnSaveClick},       {btnCut, &TfrmMain::Cut1Click},
        {btnCopy, &TfrmMain::Copy1Click},         {btnPaste, &TfrmMain::Paste1Click},
        {btnPrint, &TfrmMain::Print1Click},       {btnReports, &TfrmMain::Reports1Click},
        {btnChart, &TfrmMain::btnChartClick},     {btnFillinWiz, &TfrmMain::FillinWiz1Click}};
    for (auto [button, handler] : handlers)
        connect(button, &QToolButton::clicked, this,
                [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
    const std::pair<QComboBox*, void (TfrmMain::*)()> boxes[] = {{cboSheets, &TfrmMain::cboSheetsChange},
                                                                 {cmbObjNames, &TfrmMain::cmbObjNamesChange}};
    // activated fires only on the user's choice, not when code sets the index.
    for (auto [box, handler] : boxes)
        connect(box, &QComboBox::activated, this,
                [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
}

void TfrmMain::BuildFormatBar() {
    docFormat = ToolBarPanel(this);
    // Filled later by FillFontList.
    cmbFontList = DropDownList(docFormat, "Fonts", 8, true);
    btnBold = ImageButton(docFormat, "Bold", "format-text-bold");
    btnItalic = ImageButton(docFormat, "Italics", "format-text-italic");
    btnUnderline = ImageButton(docFormat, "Underline", "format-text-underline");
    btnLeft = ImageButton(docFormat, "Left Align", "format-justify-left");
    btnCenter = ImageButton(docFormat, "Center Align", "format-justify-center");
    btnRight = ImageButton(docFormat, "Right Align", "format-justify-right");
    btnNormal = ImageButton(docFormat, "Normal", "format-justify-fill");
    // Checkable so they can show a state; a click flips that state before the handler runs.
    for (QToolButton* button : {btnBold, btnItalic, btnUnderline, btnLeft, btnCenter, btnRight, btnNormal})
        button->setCheckable(true);
    btnCurrency = ImageButton(docFormat, "Currency", "format-currency");
    btnPercent = ImageButton(docFormat, "Percent", "format-percent");
    btnFixed = ImageButton(docFormat, "Fixed", "format-fixed");
    btnFraction = ImageButton(docFormat, "Fraction", "format-fraction");
    btnBorders = ImageButton(docFormat, "Borders", "format-borders");
    btnZoomIn = ImageButton(docFormat, "Zoom In", "zoom-in");
    btnZoomOut = ImageButton(docFormat, "Zoom Out", "zoom-out");
    cmbZoom = DropDownList(docFormat, "Zoom", 8, false);
    // The items follow the order of ZoomSteps, so a box index is also a step index for
    // SetZoomIndex.
    for (int step : ZoomSteps) cmbZoom->addItem(QString("%1%").arg(step));
    static_cast<QHBoxLayout*>(docFormat->layout())->addStretch(1);

    connect(cmbFontList, &QComboBox::activated, this,
            [this] { RunCommand([this] { cmbFontListChange(); }); });
    // The numbers match FontToggleClick: 0 bold, 1 italic, 2 underline.
    const std::pair<QToolButton*, int> toggles[] = {{btnBold, 0}, {btnItalic, 1}, {btnUnderline, 2}};
    for (auto [button, which] : toggles)
        connect(button, &QToolButton::clicked, this,
                [this, which] { RunCommand([this, which] { FontToggleClick(which); }); });
    // The values go to AlignmentClick as they stand, together with the button that was pressed.
    const std::pair<QToolButton*, int> aligns[] = {
        {btnLeft, 2}, {btnCenter, 3}, {btnRight, 4}, {btnNormal, 6}};
    for (auto [button, value] : aligns)
        connect(button, &QToolButton::clicked, this, [this, button, value] {
            RunCommand([this, button, value] { AlignmentClick(button, value); });
        });
    // Each number button passes its control id to NumberFormatClick.
    const std::pair<QToolButton*, int> formats[] = {{btnCurrency, id::FormatCurrency},
                                                    {btnPercent, id::FormatPercent},
                                                    {btnFixed, id::FormatFixed},
                                                    {btnFraction, id::FormatFraction}};
    for (auto [button, dispid] : formats)
        connect(button, &QToolButton::clicked, this,
                [this, dispid] { RunCommand([this, dispid] { NumberFormatClick(dispid); }); });
    // These four run their handlers directly, outside RunCommand.
    connect(btnBorders, &QToolButton::clicked, this, [this] { btnBordersClick(); });
    connect(btnZoomIn, &QToolButton::clicked, this, [this] { ZoomInClick(); });
    connect(btnZoomOut, &QToolButton::clicked, this, [this] { ZoomOutClick(); });
    // The box index maps straight onto ZoomSteps and ZoomItems.
    connect(cmbZoom, &QComboBox::activated, this, [this](int index) { SetZoomIndex(index); });
}

void TfrmMain::BuildMenus() {
    // A tick that the item starts with; the handlers set it afterwards.
    enum class Tick { None, Off, On };
    // One item: the menu it goes into (sub-menus by path, made where they first appear; none for the
    // pop-up menu), its caption, its shortcut, what it runs, and the member that keeps it.
    struct Item {
        // A menu path such as "&Data/&Protection", or nullptr for the pop-up menu.
        const char* menu;
        const char* caption;
        // An empty string gives the item no shortcut.
        const char* keys;
        std::function<void()> run;
        // Points at the member that should keep the new action; left null when none does.
        QAction* TfrmMain::*kept = nullptr;
        Tick tick = Tick::None;
    };
    // Turns a member handler into a closure for the table.
    auto call = [this](void (TfrmMain::*handler)()) { return [this, handler] { (this->*handler)(); }; };
    auto dialog = [this](int dispid) { return [this, dispid] { ControlDialog(dispid); }; };
    // After the format dialogs the format bar is read again, so it shows what the dialog changed.
    // Row height and column width skip this step.
    auto dialogThenFormatBar = [this](int dispid) {
        return [this, dispid] {
            ControlDialog(dispid);
            RefreshFormatBar();
        };
    };
    // Menus appear on the bar and in their parents in the order their paths are first named. For
    // example, "&View/&Toolbars" is made by the Standard item, after "&Edit bar".
    const Item items[] = {
        {"&File", "&New", "", call(&TfrmMain::BtnNewFileClick)},
        {"&File", "&Open", "", call(&TfrmMain::btnOpenfileClick)},
        {"&File", "&Save", "Ctrl+S", call(&TfrmMain::btnSaveClick)},
        {"&File", "Save &As ...", "", call(&TfrmMain::SaveAs1Click)},
        {"&File", "E&xit", "", call(&TfrmMain::Exit1Click)},
        {"&Edit", "&Cut", "Ctrl+X", call(&TfrmMain::Cut1Click)},
        {"&Edit", "C&opy", "Ctrl+C", call(&TfrmMain::Copy1Click)},
        {"&Edit", "&Paste", "Ctrl+V", call(&TfrmMain::Paste1Click)},
        {"&Edit", "C&lear", "", call(&TfrmMain::Clear1Click)},
        {"&Edit", "&Find", "", dialog(id::FindDlg)},
        {"&Edit", "&Replace", "", dialog(id::ReplaceDlg)},
        {"&Edit", "&Insert", "", call(&TfrmMain::Insert1Click)},
        {"&Edit", "&Delete", "", call(&TfrmMain::Delete1Click)},
        {"&Edit", "&Goto", "F5", dialog(id::GotoDlg)},
        {"&View", "&Edit bar", "", call(&TfrmMain::Editbar1Click), &TfrmMain::Editbar1, Tick::Off},
        {"&View/&Toolbars", "&Standard", "", call(&TfrmMain::Standard1Click), &TfrmMain::Standard1, Tick::On},
        {"&View/&Toolbars", "&Formatting", "", call(&TfrmMain::Formatting1Click), &TfrmMain::Formatting1,
         Tick::On},
        {"&Sheet", "&Add/Delete Sheets", "", call(&TfrmMain::AddDeleteSheets1Click)},
        {"&Sheet", "&Insert Sheet", "", call(&TfrmMain::InsertSheet1Click)},
        {"&Sheet", "&Delete Current", "", call(&TfrmMain::DeleteCurrent1Click)},
        {"&Sheet", "&Rename Current", "", call(&TfrmMain::RenameCurrent1Click)},
        {"F&ormat", "&Alignment...", "", dialogThenFormatBar(id::AlignmentDlg)},
        {"F&ormat", "&Border...", "", dialogThenFormatBar(id::BorderDlg)},
        {"F&ormat", "&Default Font...", "", dialogThenFormatBar(id::DefaultFontDlg)},
        {"F&ormat", "&Font...", "", dialogThenFormatBar(id::FontDlg)},
        {"F&ormat", "&Number...", "", dialogThenFormatBar(id::NumberDlg)},
        {"F&ormat", "&Pattern...", "", dialogThenFormatBar(id::PatternDlg)},
        {"F&ormat", "&Row Height...", "", dialog(id::RowHeightDlg)},
        {"F&ormat", "&Column Width...", "", dialog(id::ColWidthDlg)},
        {"&Chart", "&New", "", call(&TfrmMain::btnChartClick)},
        {"&Data", "&Assumption Wizard", "F8", call(&TfrmMain::FillinWiz1Click), &TfrmMain::FillinWiz1},
        {"&Data", "&Define Name", "F11", call(&TfrmMain::DefineName1Click)},
        {"&Data/&Protection", "&Enabled", "", call(&TfrmMain::ProtectionEnabled1Click), &TfrmMain::Enabled1,
         Tick::On},
        {"&Data/&Protection", "&Cell...", "", dialog(id::ProtectionDlg)},
        {"&Data/&Recalculation", "&Automatic", "", call(&TfrmMain::Automatic1Click), &TfrmMain::Automatic1,
         Tick::Off},
        {"&Data/&Recalculation", "&Recalculate Now", "F9", call(&TfrmMain::Recalculate1Click)},
        {"&Printing", "Set Print &Area", "", [this] { spread->SetPrintAreaFromSelection(); }},
        {"&Printing", "&Print", "Ctrl+P", call(&TfrmMain::Print1Click)},
        {"&Printing", "Pri&nt Setup", "", dialog(id::PrintSetupDlg)},
        {"&Printing", "Page &Setup", "", dialog(id::PageSetupDlg)},
        {"&Printing", "&Reports", "F7", call(&TfrmMain::Reports1Click), &TfrmMain::Reports1},
        {"&Help", "&Contents", "", call(&TfrmMain::Contents1Click)},
        {"&Help", "C&hart Help", "", call(&TfrmMain::ChartHelp1Click)},
        {"&Help", "&About", "", call(&TfrmMain::About1Click)},
        {nullptr, "Cut", "", call(&TfrmMain::Cut1Click)},
        {nullptr, "Copy", "", call(&TfrmMain::Copy1Click)},
        {nullptr, "Paste", "", call(&TfrmMain::Paste1Click)},
        {nullptr, "Clear", "", call(&TfrmMain::Clear1Click)},
        {nullptr, "Recalculate Workbook", "", call(&TfrmMain::Recalculate1Click)},
        {nullptr, "Rename Sheet", "", call(&TfrmMain::RenameCurrent1Click)},
    };

    PopupMenu1 = new QMenu(this);
    std::map<std::string, QMenu*> menus;
    // The menu of a path, made on the bar or in its parent menu the first time it is named.
    std::function<QMenu*(const std::string&)> menuAt = [&](const std::string& path) -> QMenu* {
        // operator[] inserts a null entry the first time a path is seen, which marks the menu as
        // not made yet.
        QMenu*& menu = menus[path];
        if (menu == nullptr) {
            // With no slash, rfind gives npos, and npos + 1 wraps to 0, so the whole path becomes
            // the caption. For "&Data/&Protection" the slash is at 5, so the caption is
            // "&Protection" and the parent path is "&Data".
            const std::size_t slash = path.rfind('/');
            const QString caption = QString::fromStdString(path.substr(slash + 1));
            // The recursion makes every parent menu before its child.
            menu = slash == std::string::npos ? menuBar()->addMenu(caption)
                                              : menuAt(path.substr(0, slash))->addMenu(caption);
        }
        return menu;
    };
    auto add = [this](QMenu* menu, const QString& caption, const char* keys, std::function<void()> run) {
        QAction* action = menu->addAction(caption);
        // An empty keys string yields an empty sequence, so the item has no shortcut.
        action->setShortcut(QKeySequence(keys));
        // Ticks belong to the handlers: Qt's own toggling of a ticked item is undone first.
        connect(action, &QAction::triggered, this, [this, action, run](bool checked) {
            // checked is the state after Qt's toggle, so setting !checked puts the old tick back.
            // For example, with Edit bar unticked, a click leaves it unticked until Editbar1Click
            // reads the control and SyncMenuChecks ticks it.
            if (action->isCheckable()) action->setChecked(!checked);
            RunCommand(run);
        });
        return action;
    };
    for (const Item& item : items) {
        // Items with no menu path go into the pop-up menu.
        QAction* action =
            add(item.menu != nullptr ? menuAt(item.menu) : PopupMenu1, item.caption, item.keys, item.run);
        // Stores the action in the member named by the table, such as Editbar1.
        if (item.kept != nullptr) this->*item.kept = action;
        if (item.tick == Tick::None) continue;
        action->setCheckable(true);
        // Sets the starting tick; later ticks are set by the handlers.
        action->setChecked(item.tick == Tick::On);
    }
    // Made after the table, so Zoom comes last in the View menu.
    QMenu* zoom = menuAt("&View/&Zoom");
    for (size_t k = 0; k < ZoomSteps.size(); ++k) {
        const int index = static_cast<int>(k);
        // Each item sets its own step through SetZoomIndex, which also ticks the item.
        ZoomItems[k] =
            add(zoom, QString("%1%").arg(ZoomSteps[k]), "", [this, index] { SetZoomIndex(index); });
        // Named N400 down to N10, after the steps.
        ZoomItems[k]->setObjectName(QString("N%1").arg(ZoomSteps[k]));
        ZoomItems[k]->setCheckable(true);
    }
}

}  // namespace sheet
