// The main window's menus, pop-up menu and tool bars, wired to their handlers.
#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "platform/workbook/view/tf1book.h"
#include "sheet/main.h"
#include "sheet/tool_pictures.h"

namespace sheet {

namespace {

namespace id = workbook::dispid;

// A flat button that shows only its picture; the hint names it.
QToolButton* ImageButton(QWidget* bar, const char* hint, const char* picture) {
    auto* button = new QToolButton(bar);
    button->setAutoRaise(true);
    button->setToolTip(hint);
    button->setIcon(ToolPicture(picture));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setFixedHeight(24);
    bar->layout()->addWidget(button);
    return button;
}

QComboBox* DropDownList(QWidget* bar, const char* hint, int rows, bool sorted) {
    auto* box = new QComboBox(bar);
    box->setToolTip(hint);
    box->setMaxVisibleItems(rows);
    box->setEditable(false);
    box->setProperty("sorted", sorted);
    box->setMinimumWidth(120);
    bar->layout()->addWidget(box);
    return box;
}

QWidget* ToolBarPanel(QWidget* parent) {
    auto* bar = new QWidget(parent);
    bar->setFixedHeight(26);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(1);
    return bar;
}

}  // namespace

void TfrmMain::BuildStandardBar() {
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
    btnChart->setCheckable(true);
    btnFillinWiz = ImageButton(docStandard, "Assumption Wizard", "assumption-wizard");
    cboSheets = DropDownList(docStandard, "Worksheets", 15, true);
    cmbObjNames = DropDownList(docStandard, "Range/Defined  Name", 20, true);
    static_cast<QHBoxLayout*>(docStandard->layout())->addStretch(1);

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
    for (auto [box, handler] : boxes)
        connect(box, &QComboBox::activated, this,
                [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
}

void TfrmMain::BuildFormatBar() {
    docFormat = ToolBarPanel(this);
    cmbFontList = DropDownList(docFormat, "Fonts", 8, true);
    btnBold = ImageButton(docFormat, "Bold", "format-text-bold");
    btnItalic = ImageButton(docFormat, "Italics", "format-text-italic");
    btnUnderline = ImageButton(docFormat, "Underline", "format-text-underline");
    btnLeft = ImageButton(docFormat, "Left Align", "format-justify-left");
    btnCenter = ImageButton(docFormat, "Center Align", "format-justify-center");
    btnRight = ImageButton(docFormat, "Right Align", "format-justify-right");
    btnNormal = ImageButton(docFormat, "Normal", "format-justify-fill");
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
    for (int step : ZoomSteps) cmbZoom->addItem(QString("%1%").arg(step));
    static_cast<QHBoxLayout*>(docFormat->layout())->addStretch(1);

    connect(cmbFontList, &QComboBox::activated, this,
            [this] { RunCommand([this] { cmbFontListChange(); }); });
    const std::pair<QToolButton*, int> toggles[] = {{btnBold, 0}, {btnItalic, 1}, {btnUnderline, 2}};
    for (auto [button, which] : toggles)
        connect(button, &QToolButton::clicked, this,
                [this, which] { RunCommand([this, which] { FontToggleClick(which); }); });
    const std::pair<QToolButton*, int> aligns[] = {
        {btnLeft, 2}, {btnCenter, 3}, {btnRight, 4}, {btnNormal, 6}};
    for (auto [button, value] : aligns)
        connect(button, &QToolButton::clicked, this, [this, button, value] {
            RunCommand([this, button, value] { AlignmentClick(button, value); });
        });
    const std::pair<QToolButton*, int> formats[] = {{btnCurrency, id::FormatCurrency},
                                                    {btnPercent, id::FormatPercent},
                                                    {btnFixed, id::FormatFixed},
                                                    {btnFraction, id::FormatFraction}};
    for (auto [button, dispid] : formats)
        connect(button, &QToolButton::clicked, this,
                [this, dispid] { RunCommand([this, dispid] { NumberFormatClick(dispid); }); });
    connect(btnBorders, &QToolButton::clicked, this, [this] { btnBordersClick(); });
    connect(btnZoomIn, &QToolButton::clicked, this, [this] { ZoomInClick(); });
    connect(btnZoomOut, &QToolButton::clicked, this, [this] { ZoomOutClick(); });
    connect(cmbZoom, &QComboBox::activated, this, [this](int index) { SetZoomIndex(index); });
}

void TfrmMain::BuildMenus() {
    auto add = [this](QMenu* menu, const char* caption, std::function<void()> handler,
                      QKeySequence shortcut = {}) {
        QAction* action = menu->addAction(caption);
        action->setShortcut(shortcut);
        // Ticks belong to the handlers: Qt's own toggling of a ticked item is undone first.
        connect(action, &QAction::triggered, this, [this, action, handler](bool checked) {
            if (action->isCheckable()) action->setChecked(!checked);
            RunCommand(handler);
        });
        return action;
    };
    auto dialog = [this](int dispid) { return [this, dispid] { ControlDialog(dispid); }; };
    auto dialogThenFormatBar = [this](int dispid) {
        return [this, dispid] {
            ControlDialog(dispid);
            RefreshFormatBar();
        };
    };

    QMenu* file = menuBar()->addMenu("&File");
    add(file, "&New", [this] { BtnNewFileClick(); });
    add(file, "&Open", [this] { btnOpenfileClick(); });
    add(
        file, "&Save", [this] { btnSaveClick(); }, QKeySequence("Ctrl+S"));
    add(file, "Save &As ...", [this] { SaveAs1Click(); });
    add(file, "E&xit", [this] { Exit1Click(); });

    QMenu* edit = menuBar()->addMenu("&Edit");
    add(
        edit, "&Cut", [this] { Cut1Click(); }, QKeySequence("Ctrl+X"));
    add(
        edit, "C&opy", [this] { Copy1Click(); }, QKeySequence("Ctrl+C"));
    add(
        edit, "&Paste", [this] { Paste1Click(); }, QKeySequence("Ctrl+V"));
    add(edit, "C&lear", [this] { Clear1Click(); });
    add(edit, "&Find", dialog(id::FindDlg));
    add(edit, "&Replace", dialog(id::ReplaceDlg));
    add(edit, "&Insert", [this] { Insert1Click(); });
    add(edit, "&Delete", [this] { Delete1Click(); });
    add(edit, "&Goto", dialog(id::GotoDlg), QKeySequence("F5"));

    QMenu* view = menuBar()->addMenu("&View");
    Editbar1 = add(view, "&Edit bar", [this] { Editbar1Click(); });
    Editbar1->setCheckable(true);
    QMenu* toolbars = view->addMenu("&Toolbars");
    Standard1 = add(toolbars, "&Standard", [this] { Standard1Click(); });
    Formatting1 = add(toolbars, "&Formatting", [this] { Formatting1Click(); });
    QMenu* zoom = view->addMenu("&Zoom");
    for (size_t k = 0; k < ZoomSteps.size(); ++k) {
        const int index = static_cast<int>(k);
        ZoomItems[k] = add(zoom, QString("%1%").arg(ZoomSteps[k]).toLatin1().constData(),
                           [this, index] { SetZoomIndex(index); });
        ZoomItems[k]->setObjectName(QString("N%1").arg(ZoomSteps[k]));
    }
    // Ticks are set by the handlers, not by Qt's own toggling.
    for (QAction* item : {Standard1, Formatting1}) {
        item->setCheckable(true);
        item->setChecked(true);
    }
    for (QAction* item : ZoomItems) item->setCheckable(true);

    QMenu* sheetMenu = menuBar()->addMenu("&Sheet");
    add(sheetMenu, "&Add/Delete Sheets", [this] { AddDeleteSheets1Click(); });
    add(sheetMenu, "&Insert Sheet", [this] { InsertSheet1Click(); });
    add(sheetMenu, "&Delete Current", [this] { DeleteCurrent1Click(); });
    add(sheetMenu, "&Rename Current", [this] { RenameCurrent1Click(); });

    QMenu* format = menuBar()->addMenu("F&ormat");
    add(format, "&Alignment...", dialogThenFormatBar(id::AlignmentDlg));
    add(format, "&Border...", dialogThenFormatBar(id::BorderDlg));
    add(format, "&Default Font...", dialogThenFormatBar(id::DefaultFontDlg));
    add(format, "&Font...", dialogThenFormatBar(id::FontDlg));
    add(format, "&Number...", dialogThenFormatBar(id::NumberDlg));
    add(format, "&Pattern...", dialogThenFormatBar(id::PatternDlg));
    add(format, "&Row Height...", dialog(id::RowHeightDlg));
    add(format, "&Column Width...", dialog(id::ColWidthDlg));

    QMenu* chart = menuBar()->addMenu("&Chart");
    add(chart, "&New", [this] { btnChartClick(); });

    QMenu* data = menuBar()->addMenu("&Data");
    FillinWiz1 = add(
        data, "&Assumption Wizard", [this] { FillinWiz1Click(); }, QKeySequence("F8"));
    add(
        data, "&Define Name", [this] { DefineName1Click(); }, QKeySequence("F11"));
    QMenu* protection = data->addMenu("&Protection");
    Enabled1 = add(protection, "&Enabled", [this] { ProtectionEnabled1Click(); });
    Enabled1->setCheckable(true);
    Enabled1->setChecked(true);
    add(protection, "&Cell...", dialog(id::ProtectionDlg));
    QMenu* recalc = data->addMenu("&Recalculation");
    Automatic1 = add(recalc, "&Automatic", [this] { Automatic1Click(); });
    Automatic1->setCheckable(true);
    add(
        recalc, "&Recalculate Now", [this] { Recalculate1Click(); }, QKeySequence("F9"));

    QMenu* printing = menuBar()->addMenu("&Printing");
    add(printing, "Set Print &Area", [this] { spread->SetPrintAreaFromSelection(); });
    add(
        printing, "&Print", [this] { Print1Click(); }, QKeySequence("Ctrl+P"));
    add(printing, "Pri&nt Setup", dialog(id::PrintSetupDlg));
    add(printing, "Page &Setup", dialog(id::PageSetupDlg));
    Reports1 = add(
        printing, "&Reports", [this] { Reports1Click(); }, QKeySequence("F7"));

    QMenu* help = menuBar()->addMenu("&Help");
    add(help, "&Contents", [this] { Contents1Click(); });
    add(help, "C&hart Help", [this] { ChartHelp1Click(); });
    add(help, "&About", [this] { About1Click(); });

    PopupMenu1 = new QMenu(this);
    add(PopupMenu1, "Cut", [this] { Cut1Click(); });
    add(PopupMenu1, "Copy", [this] { Copy1Click(); });
    add(PopupMenu1, "Paste", [this] { Paste1Click(); });
    add(PopupMenu1, "Clear", [this] { Clear1Click(); });
    add(PopupMenu1, "Recalculate Workbook", [this] { Recalculate1Click(); });
    add(PopupMenu1, "Rename Sheet", [this] { RenameCurrent1Click(); });
}

}  // namespace sheet
