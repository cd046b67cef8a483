/*
 * The editor's main window builds its layout, menus and toolbars, creates three rich-text controls
 * and wraps each in a PlanControl, then opens, saves and exports plans through them. The
 * constructor must run its steps in order: the panels make the control sites, the menus start the
 * printer list that the toolbars extend, and FormCreate makes plan_ before ConnectPlanEvents uses
 * it. The first showing runs FormShow once; it reads the saved layout and the keytexts and keeps
 * every plan command disabled while PanelAll is hidden. OpenPlan loads a file, takes out and reads
 * the margin header, checks the read for damage and saves once. Each save puts the header back in
 * front of the text only for the write, and PlanModified, cleared by a good save, decides whether
 * closing or opening asks first.
 */
#include "writer/editfrm.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "control/ryx32_ids.h"
#include "platform/forms/dialog_stacking.h"
#include "platform/forms/file_types.h"
#include "platform/forms/status_panel.h"
#include "platform/forms/window_lock.h"
#include "platform/ole/control_site.h"
#include "platform/win/paths.h"
#include "platform/win/qt_text.h"
#include "writer/held_view.h"
#include "writer/help_key.h"
#include "writer/kelvordl.h"
#include "writer/margin_header.h"
#include "writer/newfrm.h"
#include "writer/plan_files.h"
#include "writer/planfrm.h"
#include "writer/ruler.h"
#include "writer/save_failure.h"
#include "writer/splitter_bar.h"
#include "writer/startup_settings.h"
#include "writer/tipsfrm.h"
#include "writer/tool_pictures.h"

namespace writer {
namespace {

// Run tag of the margin header; WritePlanFile puts the header in front of the text under this tag,
// and ReadPlanHeader finds it by the tag and deletes it.
constexpr int kHeaderTag = 1000;
// Run tag of the company name; FillPlanDetails replaces every run with this tag, while each detail
// tag in kDetailRuns is replaced only once.
constexpr int kCompanyTag = 1001;
constexpr long kWhite = 0xFFFFFF;
// Colour given to the header run while it stands in the text during a write.
constexpr long kRed = 255;
// Least height in pixels that the splitter lets the upper panel take; the splitter's clamp uses it
// as both the floor and the least ceiling.
constexpr int kMinimumUpperPanel = 110;

// The plan detail runs of a new plan and the edit boxes of the plan dialog that fill them.
constexpr std::pair<int, const char*> kDetailRuns[] = {
    {2001, "coaddr1"}, {2002, "coaddr2"}, {2003, "coaddr3"},  {2004, "coaddr4"}, {2005, "coaddr5"},
    {2006, "cotel"},   {2007, "cofax"},   {2008, "coauthor"}, {2009, "codate"},  {2010, "comd"}};

// Selects the whole text, from 0 for TextLength characters, so that SaveSelection and ExportPlan
// write all of it.
void SelectAll(PlanControl& plan) {
    plan.Set("SelStart", 0);
    plan.Set("SelLength", plan.Get("TextLength"));
}

// Puts the caret at the start with nothing selected, so that the next FindHTag searches from the
// top of the text.
void Collapse(PlanControl& plan) {
    plan.Set("SelStart", 0);
    plan.Set("SelLength", 0);
}

// Replaces the selection with text in ordinary black, visible type.
void ReplaceWithPlain(PlanControl& plan, const std::string& text) {
    // The tag is cleared after the text is set; without that the replaced run would keep its tag,
    // and FillPlanDetails' loop over FindHTag(kCompanyTag) would keep finding the same run.
    plan.SetText("SelText", text);
    plan.Set("HTag", 0);
    plan.Set("FontColor", 0);
    plan.Set("FontHidden", 0);
}

// The control's own words on a failed write, when it gave any, as a last line in brackets.
std::string DetailOf(const std::string& error) {
    // For example, "disk full" gives "\n(disk full)", and an empty error gives an empty string, so
    // the message then ends without brackets.
    return error.empty() ? std::string() : "\n(" + error + ")";
}

// The text of the plan dialog's edit box with that key, in ANSI; a key without a box gives an
// empty string, which empties the run it fills.
std::string BoxText(const char* key) {
    QLineEdit* box = frmPlan().DetailBox(key);
    return box != nullptr ? win::ToAnsi(box->text()) : std::string();
}

}  // namespace

// Logical dots per inch of the primary screen, or 96 when there is no screen; every twip
// conversion here uses 1440 twips to the inch, so at 96 dpi 1440 twips are 96 pixels.
int ScreenDpi() {
    return QApplication::primaryScreen() != nullptr ? QApplication::primaryScreen()->logicalDotsPerInch()
                                                    : 96;
}

// For example, the plan name "Acme" gives the program title followed by " [Acme]".
std::string PlanCaption(const std::string& planName) {
    return std::string(kProgramTitle) + " [" + planName + "]";
}

// The order matters: BuildMenus assigns printerItems_ before BuildToolbars appends two buttons to
// it, and FormCreate creates the controls and plan_ before ConnectPlanEvents sets their handlers
// and the change mask.
TfrmEdit::TfrmEdit(const std::string& appDir) {
    BuildPanels();
    BuildMenus();
    BuildToolbars();
    setMinimumSize(320, 240);
    // The window's designed normal size, which a maximised window goes back to; the layout read at
    // the first showing may replace it.
    const EditorLayout designed;
    resize(designed.width, designed.height);
    InstallHelpKey();
    FormCreate(appDir);
    BuildEditCommands();
    ConnectPlanEvents();
    ConnectPrintAndSearch();
}

TfrmEdit::~TfrmEdit() = default;

// A menu action with its caption; the object name lets the action be found by name, as the keytext
// items are.
QAction* TfrmEdit::Item(QMenu* menu, const char* name, const char* caption) {
    QAction* item = menu->addAction(QString::fromLatin1(caption));
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

// PanelAll stacks three parts: Panel1 on top (the navigator tree in Panel3, the splitter bar with
// the section buttons, and the advice control in Panel4), the second splitter, and Panel2 (the
// ruler and the plan control in Panel6, with the pointer strip beside them).
void TfrmEdit::BuildPanels() {
    PanelAll = new QWidget(this);
    PanelAll->setObjectName("PanelAll");
    setCentralWidget(PanelAll);
    auto* all = new QVBoxLayout(PanelAll);
    all->setContentsMargins(0, 0, 0, 0);
    all->setSpacing(0);

    Panel1 = new QWidget(PanelAll);
    auto* upper = new QHBoxLayout(Panel1);
    upper->setContentsMargins(0, 0, 0, 0);
    Panel3 = new QWidget(Panel1);
    Panel4 = new QWidget(Panel1);
    auto* outline = new QVBoxLayout(Panel3);
    outline->setContentsMargins(0, 0, 0, 0);
    Outline1 = new QTreeWidget(Panel3);
    Outline1->setHeaderHidden(true);
    outline->addWidget(Outline1);
    connect(Outline1, &QTreeWidget::itemClicked, this, [this] { Outline1Click(); });
    // The first splitter bar doubles as a column for the four section buttons.
    auto* splitter1 = new SplitterBar(Panel1, false);
    JPSplitter1 = splitter1;
    JPSplitter1->setFixedWidth(23);
    auto* sectionButtons = new QVBoxLayout(JPSplitter1);
    sectionButtons->setContentsMargins(0, 0, 0, 0);
    btnFirst = new QPushButton("First", JPSplitter1);
    btnPrior = new QPushButton("Previous", JPSplitter1);
    btnNext = new QPushButton("Next", JPSplitter1);
    btnLast = new QPushButton("Last", JPSplitter1);
    // The bar is narrow: each button shows an arrow, with its caption as hint.
    for (auto [button, icon] :
         {std::pair{btnFirst, "go-top"}, {btnPrior, "go-up"}, {btnNext, "go-down"}, {btnLast, "go-bottom"}}) {
        button->setFixedWidth(23);
        button->setToolTip(button->text());
        button->setIcon(ToolPicture(icon));
        button->setText(QString());
        sectionButtons->addWidget(button);
    }
    sectionButtons->addStretch();
    // The navigator keeps a width and the upper panel a height in which they stay usable.
    splitter1->moved = [this](int delta) {
        // std::max keeps the upper bound at or above 20, because std::clamp needs the low bound
        // not above the high one. For example, a Panel1 500 wide with a Panel3 of 200 dragged by
        // +400 gives clamp(600, 20, 440) = 440.
        Panel3->setFixedWidth(std::clamp(Panel3->width() + delta, 20, std::max(20, Panel1->width() - 60)));
    };
    connect(btnFirst, &QPushButton::clicked, this, [this] { btnFirstClick(); });
    connect(btnPrior, &QPushButton::clicked, this, [this] { btnPriorClick(); });
    connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    connect(btnLast, &QPushButton::clicked, this, [this] { btnLastClick(); });
    upper->addWidget(Panel3);
    upper->addWidget(JPSplitter1);
    // The stretch of 1 gives all spare width to the advice panel, while Panel3 keeps the fixed
    // width set by the splitter or the layout.
    upper->addWidget(Panel4, 1);
    // The advice control; it has no layout, and eventFilter sizes it to Panel4 on each resize.
    Ryx322 = new ole::ControlSite(Panel4);
    Ryx322->setObjectName("Ryx322");

    auto* splitter2 = new SplitterBar(PanelAll, true);
    JPSplitter2 = splitter2;
    JPSplitter2->setFixedHeight(7);
    splitter2->moved = [this](int delta) {
        // For example, with PanelAll 400 high the upper panel may take between 110 and 340 pixels;
        // a very short window still allows 110.
        Panel1->setFixedHeight(std::clamp(Panel1->height() + delta, kMinimumUpperPanel,
                                          std::max(kMinimumUpperPanel, PanelAll->height() - 60)));
    };

    Panel2 = new QWidget(PanelAll);
    auto* lower = new QHBoxLayout(Panel2);
    // The left margin of 11 keeps Panel6 clear of pnlPointer, an 11-pixel strip placed by geometry
    // rather than by the layout.
    lower->setContentsMargins(11, 0, 0, 0);
    Panel6 = new QWidget(Panel2);
    lower->addWidget(Panel6);
    pnlPointer = new QWidget(Panel2);
    pnlPointer->setObjectName("pnlPointer");
    pnlPointer->setGeometry(0, 0, 11, 4000);
    Pointer = new QLabel(QString::fromUtf8("\u25b6"), pnlPointer);
    Pointer->setObjectName("Pointer");
    Pointer->setGeometry(0, 0, 11, 13);
    Pointer->hide();
    rulMain = new Ruler(Panel6);
    rulMain->setObjectName("rulMain");
    rulMain->setFixedHeight(17);
    // A grey cover over the part of the ruler beyond the page's right edge; LayoutPage places it
    // from DocWidth.
    Panel5 = new QWidget(rulMain);
    Panel5->setAutoFillBackground(true);
    Panel5->setPalette(QPalette(QColor(192, 192, 192)));
    imgFirstLineIndent = new IndentMarker(rulMain, true);
    imgFirstLineIndent->setObjectName("imgFirstLineIndent");
    imgLeftIndent = new IndentMarker(rulMain, false);
    imgLeftIndent->setObjectName("imgLeftIndent");
    // Both markers share Image1DragOver, and each passes itself so that the handler knows which
    // indent and which last position to use.
    imgFirstLineIndent->dragOver = [this](int x) { Image1DragOver(imgFirstLineIndent, x); };
    imgLeftIndent->dragOver = [this](int x) { Image1DragOver(imgLeftIndent, x); };
    Ryx321 = new ole::ControlSite(Panel6);
    Ryx321->setObjectName("Ryx321");
    // A third control that is never shown; it is handed to PlanPrinting with the plan control.
    ryxpagenumber = new ole::ControlSite(Panel6);
    ryxpagenumber->setObjectName("ryxpagenumber");
    ryxpagenumber->hide();

    all->addWidget(Panel1);
    all->addWidget(JPSplitter2);
    all->addWidget(Panel2, 1);
    // Panel4 and Panel6 place their controls without layouts, so their resizes are caught here and
    // passed on to Panel4Resize and Panel6Resize.
    Panel4->installEventFilter(this);
    Panel6->installEventFilter(this);
    // Hidden until a plan is open: the controls on it are not drawn before that.
    PanelAll->hide();
    Statusbar1 = new forms::StatusPanel(this);
    setStatusBar(Statusbar1);
}

// Builds the menu bar; every action in planMenus_ stays disabled until a plan opens.
void TfrmEdit::BuildMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    Open2 = Item(file, "Open2", "&Open...");
    Open2->setShortcut(QKeySequence("Ctrl+O"));
    mnuSave = Item(file, "mnuSave", "&Save");
    mnuSave->setShortcut(QKeySequence("Ctrl+S"));
    mnuSaveAs = Item(file, "mnuSaveAs", "&Export");
    QAction* pageSetup = Item(file, "mnuPageSetup", "Page Set&up...");
    // Assigned here and extended by BuildToolbars; FormCreate enables the whole list only when
    // PrinterPresent is set.
    printerItems_ = {Item(file, "PrintPlan1", "&Print Plan"), Item(file, "Preview1", "Previe&w..."),
                     Item(file, "PrinterSetup1", "P&rinter Setup...")};
    Exit1 = Item(file, "Exit1", "E&xit");
    // The quick new plan has no menu entry of its own, only its key.
    New1 = new QAction("&New...", this);
    New1->setObjectName("New1");
    New1->setShortcut(QKeySequence("Ctrl+N"));
    // Held by the window rather than by a menu, so its Ctrl+N still fires.
    addAction(New1);

    QMenu* edit = menuBar()->addMenu("&Edit");
    mnuUndo = Item(edit, "mnuUndo", "&Undo");
    mnuUndo->setShortcut(QKeySequence("Ctrl+Z"));
    mnuCut = Item(edit, "mnuCut", "Cu&t");
    mnuCut->setShortcut(QKeySequence("Ctrl+X"));
    mnuCopy = Item(edit, "mnuCopy", "&Copy");
    mnuCopy->setShortcut(QKeySequence("Ctrl+C"));
    mnuPaste = Item(edit, "mnuPaste", "&Paste");
    mnuPaste->setShortcut(QKeySequence("Ctrl+V"));
    mnuSelectAll = Item(edit, "mnuSelectAll", "Select A&ll");
    mnuSelectAll->setShortcut(QKeySequence("Ctrl+A"));
    QAction* find = Item(edit, "mnuFind", "&Find...");
    QAction* replace = Item(edit, "mnuReplace", "R&eplace...");
    InsertDate2 = Item(edit, "InsertDate2", "Insert &Date");
    QMenu* keytexts = edit->addMenu("&Keytext");
    QAction* keytextMenu = keytexts->menuAction();
    keytextMenu->setObjectName("mnuKeytext");
    // Index 0 to 8 gives mnuKeytext1 to mnuKeytext9 with Ctrl+1 to Ctrl+9; index 9 gives (9 + 1) %
    // 10 = 0, so mnuKeytext0 with Ctrl+0 comes last, and FormShow fills the list in this order.
    for (int index = 0; index < 10; ++index) {
        const std::string name = "mnuKeytext" + std::to_string((index + 1) % 10);
        QAction* item = Item(keytexts, name.c_str(), "");
        item->setShortcut(QKeySequence(QString("Ctrl+%1").arg((index + 1) % 10)));
        // A hidden item keeps its key: the window holds it too.
        addAction(item);
        mnuKeytext.push_back(item);
    }
    QAction* spell = Item(edit, "SpellCheck1", "&Spelling...");

    QMenu* view = menuBar()->addMenu("&View");
    QMenu* toolbars = view->addMenu("&Toolbars");
    toolbars->menuAction()->setObjectName("mnuToolbars");
    mnuStandard = Item(toolbars, "mnuStandard", "&Standard");
    mnuFormatting = Item(toolbars, "mnuFormatting", "&Formatting");
    mnuStatusbar = Item(view, "mnuStatusbar", "&Status Bar");
    Navigator1 = Item(view, "Navigator1", "Na&vigator");
    // Their checks mirror what they show; ApplyLayout and the click handlers keep the two in step.
    for (QAction* item : {mnuStandard, mnuFormatting, mnuStatusbar, Navigator1}) item->setCheckable(true);
    view->addSeparator();
    PersonalDetails1 = Item(view, "PersonalDetails1", "&Options...");

    QMenu* format = menuBar()->addMenu("F&ormat");
    mnuFont = Item(format, "mnuFont", "Fo&nt...");
    mnuFont->setShortcut(Qt::Key_F3);

    QMenu* go = menuBar()->addMenu("&Go");
    First1 = Item(go, "First1", "&First");
    First1->setShortcut(Qt::Key_F7);
    Previous1 = Item(go, "Previous1", "&Previous");
    // F5 and F6 step between sections; Ryx321KeyDown leaves PlanModified unset for these two keys.
    Previous1->setShortcut(Qt::Key_F5);
    Next1 = Item(go, "Next1", "&Next");
    Next1->setShortcut(Qt::Key_F6);
    Last1 = Item(go, "Last1", "&Last");
    Last1->setShortcut(Qt::Key_F8);
    connect(First1, &QAction::triggered, this, [this] { btnFirstClick(); });
    connect(Previous1, &QAction::triggered, this, [this] { btnPriorClick(); });
    connect(Next1, &QAction::triggered, this, [this] { btnNextClick(); });
    connect(Last1, &QAction::triggered, this, [this] { btnLastClick(); });

    QMenu* help = menuBar()->addMenu("&Help");
    HelpTopics2 = Item(help, "HelpTopics2", "&Help Topics");
    KelvoronthWeb1 = Item(help, "KelvoronthWeb1", "&Kelvor on the Web");
    AboutItem = Item(help, "AboutStartupBusinessPlan1", "&About");

    // The Toolbars and Keytext submenus are listed by their menu actions, so disabling them
    // disables the whole submenu.
    planMenus_ = {pageSetup,    First1,      Previous1,   Next1,
                  Last1,        keytextMenu, InsertDate2, replace,
                  mnuCut,       mnuCopy,     mnuPaste,    mnuSelectAll,
                  mnuUndo,      find,        mnuFont,     toolbars->menuAction(),
                  mnuStatusbar, mnuSave,     mnuSaveAs,   Navigator1,
                  spell};
    connect(Open2, &QAction::triggered, this, [this] { Open2Click(); });
    connect(New1, &QAction::triggered, this, [this] { New1Click(); });
    connect(mnuSave, &QAction::triggered, this, [this] { mnuSaveClick(); });
    connect(mnuSaveAs, &QAction::triggered, this, [this] { mnuSaveAsClick(); });
    // Exit goes through close(), so closeEvent asks about an unsaved plan just as closing the
    // window does.
    connect(Exit1, &QAction::triggered, this, [this] { close(); });
    connect(mnuStandard, &QAction::triggered, this, [this] { mnuStandardClick(); });
    connect(mnuFormatting, &QAction::triggered, this, [this] { mnuFormattingClick(); });
    connect(mnuStatusbar, &QAction::triggered, this, [this] { mnuStatusbarClick(); });
    connect(Navigator1, &QAction::triggered, this, [this] { cmdHideNavClick(); });
    connect(HelpTopics2, &QAction::triggered, this, [this] { HelpTopics2Click(); });
    connect(KelvoronthWeb1, &QAction::triggered, this, [this] { KelvoronthWeb1Click(); });
    connect(AboutItem, &QAction::triggered, this, [this] { AboutStartupBusinessPlan1Click(); });
    connect(PersonalDetails1, &QAction::triggered, this, [this] { PersonalDetails1Click(); });
}

// Two toolbars, with the formatting bar on a second row below the standard bar because of the
// break.
void TfrmEdit::BuildToolbars() {
    docStandard = new QToolBar("Standard", this);
    docStandard->setObjectName("docStandard");
    docFormatting = new QToolBar("Formatting", this);
    docFormatting->setObjectName("docFormatting");
    for (QToolBar* bar : {docStandard, docFormatting}) {
        // Text beside the icon is the default; the button lambda switches only the pictured
        // buttons to icon only, so a button without a picture keeps its caption.
        bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bar->setIconSize(QSize(16, 16));
    }
    addToolBar(Qt::TopToolBarArea, docStandard);
    addToolBarBreak();
    addToolBar(Qt::TopToolBarArea, docFormatting);

    // A button shows its picture; one without a picture shows its caption.
    const auto button = [](QToolBar* bar, const char* name, const char* hint, const char* icon) {
        QAction* action = bar->addAction(QString::fromLatin1(hint));
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(QString::fromLatin1(hint));
        const QIcon picture = ToolPicture(icon);
        if (!picture.isNull()) {
            action->setIcon(picture);
            if (auto* tool = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
                tool->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
        return action;
    };
    QAction* open = button(docStandard, "cmdOpen", "Open", "document-open");
    connect(open, &QAction::triggered, this, [this] { Open2Click(); });
    cmdSave = button(docStandard, "cmdSave", "Save", "document-save");
    // Appended to the list that BuildMenus began, so FormCreate enables or disables these buttons
    // with the printer menu items.
    printerItems_.push_back(button(docStandard, "cmdPrintAll", "Print", "document-print"));
    printerItems_.push_back(button(docStandard, "cmdprev", "Preview", "document-print-preview"));
    cmdCal = button(docStandard, "cmdCal", "Date", "x-office-calendar");
    QAction* print = button(docStandard, "cmdPrint", "Print", "document-print");
    QAction* spell = button(docStandard, "cmdSpell", "Spelling", "");
    cmdCut = button(docStandard, "cmdCut", "Cut", "edit-cut");
    cmdCopy = button(docStandard, "cmdCopy", "Copy", "edit-copy");
    cmdPaste = button(docStandard, "cmdPaste", "Paste", "edit-paste");
    QAction* findButton = button(docStandard, "cmdFind", "Find", "edit-find");
    cmdUndo = button(docStandard, "cmdUndo", "Undo", "edit-undo");
    cmdHideNav = button(docStandard, "cmdHideNav", "Show/Hide Navigator", "");
    cmdHideNav->setCheckable(true);
    connect(cmdHideNav, &QAction::triggered, this, [this] { cmdHideNavClick(); });
    // Not in planToolbar_: DisablePlanToolbar disables it on its own, EnablePlanToolbar leaves it
    // alone, and Open2Click disables it again after an open.
    cmdeg = button(docStandard, "cmdeg", "Example", "");
    connect(cmdeg, &QAction::triggered, this, [this] { ExplorerButton7Click(); });

    cmbFont = new QComboBox(docFormatting);
    cmbFont->setObjectName("cmbFont");
    cmbFont->setMinimumContentsLength(18);
    docFormatting->addWidget(cmbFont);
    cmbFontSize = new QComboBox(docFormatting);
    cmbFontSize->setObjectName("cmbFontSize");
    cmbFontSize->setMinimumContentsLength(3);
    for (const char* size :
         {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"})
        cmbFontSize->addItem(size);
    docFormatting->addWidget(cmbFontSize);
    cmdBold = button(docFormatting, "cmdBold", "Bold", "format-text-bold");
    cmdItalic = button(docFormatting, "cmdItalic", "Italic", "format-text-italic");
    cmdUnder = button(docFormatting, "cmdUnder", "Underline", "format-text-underline");
    cmdColour = button(docFormatting, "cmdColour", "Colour", "");
    cmdLeft = button(docFormatting, "cmdLeft", "Align Left", "format-justify-left");
    cmdCenter = button(docFormatting, "cmdCenter", "Centre", "format-justify-center");
    cmdRight = button(docFormatting, "cmdRight", "Align Right", "format-justify-right");
    cmdJustify = button(docFormatting, "cmdJustify", "Justify", "format-justify-fill");
    for (QAction* toggle : {cmdBold, cmdItalic, cmdUnder, cmdLeft, cmdCenter, cmdRight, cmdJustify})
        toggle->setCheckable(true);
    // A QActionGroup is exclusive by default, so only one of the four alignments can be checked.
    auto* alignment = new QActionGroup(this);
    for (QAction* align : {cmdLeft, cmdCenter, cmdRight, cmdJustify}) alignment->addAction(align);
    // Actions and combo boxes are mixed in this list, so it holds QObjects and sets their
    // "enabled" property by name, which both kinds have.
    planToolbar_ = {cmdCal,    print,    spell,      cmdCut,     cmdCopy,  cmdPaste,   findButton,
                    cmdUndo,   cmdSave,  cmdBold,    cmdItalic,  cmdUnder, cmdColour,  cmdLeft,
                    cmdCenter, cmdRight, cmdJustify, cmdHideNav, cmbFont,  cmbFontSize};
}

// Throws when a control cannot be created, and the exception leaves the constructor. plan_ is made
// before search_ and printing_ because both take it by reference.
void TfrmEdit::FormCreate(const std::string& appDir) {
    SetFolders(appDir);
    for (QAction* item : printerItems_) item->setEnabled(PrinterPresent);
    setWindowTitle(kProgramTitle);
    AboutItem->setText("&About Business Plan");
    setProperty("helpContext", 9);
    if (Ryx321->CreateControl(kRyx32ProgId) != ole::S_OK ||
        Ryx322->CreateControl(kRyx32ProgId) != ole::S_OK ||
        ryxpagenumber->CreateControl(kRyx32ProgId) != ole::S_OK)
        throw std::runtime_error("The rich-text control could not be created.");
    plan_ = std::make_unique<PlanControl>(*Ryx321);
    advice_ = std::make_unique<PlanControl>(*Ryx322);
    pageNumber_ = std::make_unique<PlanControl>(*ryxpagenumber);
    search_ = std::make_unique<PlanSearch>(this, *plan_, Ryx321);
    spelling_ = std::make_unique<PlanSpelling>();
    printing_ = std::make_unique<PlanPrinting>(*Ryx321, *plan_, *pageNumber_);
    if (Ryx321->Control() == nullptr)
        throw std::runtime_error("The plan control holds no automation interface.");
}

// FormShow runs only at the first showing; a later show, such as a restore from minimised, does
// not read the layout or the keytexts again.
void TfrmEdit::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void TfrmEdit::FormShow() {
    // One sixteenth of an inch in pixels, the grid step of the indent markers; at 96 dpi it is 6
    // pixels.
    RulerStep = static_cast<float>(ScreenDpi() * 0.0625);
    plan_->Set("BackColor", kWhite);
    MakeUserDataFolder();
    // Plan commands start disabled; OpenPlan enables them once a plan is loaded.
    DisablePlanToolbar();
    DisablePlanMenus();
    // OpenPlan reads this flag together with ShowTips to decide whether to show the tips dialog.
    StartFlag = true;
    BuildNav();
    ReadStartupSettings();
    ComputeTextArea();
    ApplyLayout();
    spelling_->SetDictionaries();
    // A keytext that is empty or only blanks hides its menu item; for example "  " trims to empty.
    // The item's key stays on the window through addAction.
    const std::array<std::string, 10> keytexts = ReadKeytexts();
    for (std::size_t index = 0; index < keytexts.size(); ++index) {
        const bool used = !QString::fromLatin1(keytexts[index].c_str()).trimmed().isEmpty();
        if (used) mnuKeytext[index]->setText(win::FromAnsi(keytexts[index]));
        mnuKeytext[index]->setVisible(used);
    }
    // Only the plan and advice controls; the hidden page-number control keeps its settings.
    for (PlanControl* control : {plan_.get(), advice_.get()}) {
        control->Set("BorderStyle", 0);
        control->Set("F3ON", 0);
        control->Set("F2ON", 0);
    }
    cmbFont->addItems(QFontDatabase::families());
    // Until a plan shows the format at its caret, the boxes name no font and no size.
    cmbFont->setCurrentIndex(-1);
    cmbFontSize->setCurrentIndex(-1);
    // Narrower and back again so that every panel lays itself out; a maximised window would lose
    // its state by it, and its panels are laid out below.
    if (!isMaximized()) {
        resize(width() - 10, height());
        resize(width() + 10, height());
    }
}

// Loads the start screen into the plan control and the advice into the advice control, each
// followed by its panel's resize so that the control's width matches the panel.
void TfrmEdit::LoadStartDocuments() {
    LoadFile(*plan_, StartScreenPath());
    plan_->Set("TagReadSelect", 0);
    Panel4Resize();
    advice_->Call("ClearAll");
    LoadFile(*advice_, StartAdvicePath());
    Panel6Resize();
}

// The normal rectangle is set before maximising, so a later restore returns the window to the
// saved size and place.
void TfrmEdit::ApplyLayout() {
    const EditorLayout layout = ReadEditorLayout();
    if (layout.normalRect) {
        showNormal();
        setGeometry(layout.left, layout.top, layout.width, layout.height);
    }
    if (layout.maximised) showMaximized();
    // Fixed sizes from the saved dividers; the splitters change them later in the same fixed way.
    Panel3->setFixedWidth(layout.divider1);
    Panel1->setFixedHeight(layout.divider2);
    docStandard->setVisible(layout.toolbar1);
    docFormatting->setVisible(layout.toolbar2);
    Statusbar1->setVisible(layout.status);
    mnuStandard->setChecked(layout.toolbar1);
    mnuFormatting->setChecked(layout.toolbar2);
    mnuStatusbar->setChecked(layout.status);
    ShowNavigatorPanel(layout.navigator);
}

// Setting FileLoad to 1 starts the read from FileName; the load counts as a success only when
// FileLoad then reads 0.
bool TfrmEdit::LoadFile(PlanControl& control, const std::string& fileName) {
    control.SetText("FileName", fileName);
    control.Set("DataType", kDataTypePlan);
    control.Set("FileLoad", 1);
    return control.Get("FileLoad") == 0;
}

// Width of the advice view in twips, 20 pixels short of the control. For example, 980 pixels at 96
// dpi give (980 - 20) / 96 * 1440 = 14400 twips.
int TfrmEdit::AdviceWidth() const {
    return static_cast<int>(std::lround((Ryx322->width() - 20) / static_cast<double>(ScreenDpi()) * 1440));
}

void TfrmEdit::Panel4Resize() {
    Ryx322->resize(Panel4->size());
    advice_->Set("PrinterDC", 0);
    advice_->Set("DocWidth", AdviceWidth());
}

// The ruler spans the top; the plan control sits 2 pixels below it and 4 pixels short of the right
// edge. For example, a Panel6 of 600 by 400 with a 17-pixel ruler puts the control at (0, 19) with
// a size of 596 by 381.
void TfrmEdit::Panel6Resize() {
    const int rulerHeight = rulMain->height();
    rulMain->setGeometry(0, 0, Panel6->width(), rulerHeight);
    Ryx321->setGeometry(0, rulerHeight + 2, Panel6->width() - 4, Panel6->height() - rulerHeight - 2);
    LayoutPage();
}

// Sizes the page and greys the ruler beyond it. For example, a DocWidth of 11520 twips at 96 dpi
// gives 768 + 5 = 773, so the grey cover starts at pixel 773. Scrolling is reset and the ruler
// moved back to 0 together, which keeps the ruler's scale over the text.
void TfrmEdit::LayoutPage() {
    ComputeTextArea();
    plan_->Set("DocWidth", DocWidthTwips());
    plan_->Set("PageHeight", PageHeightTwips());
    const long left = std::lround(ScreenDpi() * plan_->Get("DocWidth") / 1440.0 + 5);
    Panel5->setGeometry(static_cast<int>(left), 0, rulMain->width() - static_cast<int>(left),
                        rulMain->height());
    advice_->Set("PrinterDC", 0);
    advice_->Set("DocWidth", AdviceWidth());
    plan_->Set("ScrollHorz", 0);
    rulMain->move(0, rulMain->y());
}

bool TfrmEdit::eventFilter(QObject* watched, QEvent* event) {
    // Resizes can arrive while the panels are being built, before FormCreate has made plan_; the
    // null check skips those.
    if (event->type() == QEvent::Resize && plan_ != nullptr) {
        if (watched == Panel4) Panel4Resize();
        if (watched == Panel6) Panel6Resize();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmEdit::DisablePlanMenus() {
    for (QAction* item : planMenus_) item->setEnabled(false);
}

void TfrmEdit::EnablePlanMenus() {
    for (QAction* item : planMenus_) item->setEnabled(true);
}

// cmdeg is not in planToolbar_, so it is disabled here on its own.
void TfrmEdit::DisablePlanToolbar() {
    for (QObject* item : planToolbar_) item->setProperty("enabled", false);
    cmdeg->setEnabled(false);
}

void TfrmEdit::EnablePlanToolbar() {
    for (QObject* item : planToolbar_) item->setProperty("enabled", true);
}

void TfrmEdit::mnuStandardClick() {
    docStandard->setVisible(!docStandard->isVisible());
    mnuStandard->setChecked(docStandard->isVisible());
}

void TfrmEdit::mnuFormattingClick() {
    docFormatting->setVisible(!docFormatting->isVisible());
    mnuFormatting->setChecked(docFormatting->isVisible());
}

void TfrmEdit::mnuStatusbarClick() {
    Statusbar1->setVisible(!Statusbar1->isVisible());
    mnuStatusbar->setChecked(Statusbar1->isVisible());
}

// Shows the navigator when it is hidden and hides it when it is shown.
void TfrmEdit::cmdHideNavClick() {
    ShowNavigatorPanel(Panel1->isHidden());
}

void TfrmEdit::ShowNavigatorPanel(bool shown) {
    Panel1->setVisible(shown);
    Navigator1->setChecked(shown);
    cmdHideNav->setChecked(shown);
    // The lower splitter shrinks to no height while the navigator is hidden, so no empty bar is
    // left.
    JPSplitter2->setFixedHeight(shown ? 7 : 0);
}

// With no plan shown the window closes without asking. Yes closes only when the save succeeds, No
// closes, and Cancel keeps the window open.
bool TfrmEdit::FormCloseQuery() {
    if (!PlanModified || PanelAll->isHidden()) return true;
    const DialogResult answer =
        ShowDialog("This plan has not been saved.\n\nDo you want to save it?", DialogKind::Confirmation,
                   DialogButtons::Yes | DialogButtons::No | DialogButtons::Cancel, 0, DialogButtons::Yes);
    if (answer == DialogResult::Yes) return mnuSaveClick();
    return answer == DialogResult::No;
}

void TfrmEdit::FormClose() {
    EditorLayout layout;
    // A maximised window stores its normal geometry, so the saved rectangle is the size it
    // restores to.
    const QRect rect = isMaximized() ? normalGeometry() : geometry();
    layout.left = rect.x();
    layout.top = rect.y();
    layout.width = rect.width();
    layout.height = rect.height();
    layout.divider1 = Panel3->width();
    layout.divider2 = Panel1->height();
    layout.toolbar1 = !docStandard->isHidden();
    layout.toolbar2 = !docFormatting->isHidden();
    layout.status = !Statusbar1->isHidden();
    layout.navigator = !Panel1->isHidden();
    layout.maximised = isMaximized();
    WriteEditorLayout(layout);
}

void TfrmEdit::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) return event->ignore();
    FormClose();
    event->accept();
}

// With no plan open this goes straight to OpenPlan. Otherwise the user is asked first, and Cancel
// leaves the open plan as it is.
void TfrmEdit::Open2Click() {
    if (PanelAll->isHidden()) {
        OpenPlan();
        plan_->Set("ShowHidden", 1);
        plan_->Set("UnDoAction", 0);
        cmdeg->setEnabled(false);
        return;
    }
    const DialogResult answer =
        ShowDialog("You already have a plan open.\n\nDo you want to save changes before continuing?",
                   DialogKind::Confirmation, DialogButtons::Yes | DialogButtons::No | DialogButtons::Cancel,
                   0, DialogButtons::Yes);
    if (answer == DialogResult::Yes || answer == DialogResult::No) {
        // A plan whose save failed stays open rather than being replaced unsaved.
        if (answer == DialogResult::Yes && !mnuSaveClick()) return;
        // The open plan is dropped before the plan dialog opens; if that dialog is then cancelled,
        // the window shows no plan and its commands stay disabled.
        PlanModified = false;
        PanelAll->hide();
        DisablePlanToolbar();
        DisablePlanMenus();
        OpenPlan();
        plan_->Set("UnDoAction", 0);
    }
    plan_->Set("ShowHidden", 1);
}

// Loads the plan chosen in the plan dialog, reads and removes its margin header, checks the read
// for damage, fills a new plan's details, saves once and then shows the plan at section 1.
void TfrmEdit::OpenPlan() {
    setWindowTitle(kProgramTitle);
    if (frmPlan().ShowModal() != kResultOK) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SelectAll(*plan_);
    for (int top = 0; top < Outline1->topLevelItemCount(); ++top)
        Outline1->topLevelItem(top)->setExpanded(false);
    plan_->Set("WriteProtect", 0);
    plan_->Call("ClearAll");
    const QStringList arguments = QApplication::arguments();
    // A path given as the first program argument replaces PlanPath at every open.
    if (arguments.size() > 1) PlanPath = win::ToAnsi(arguments[1]);
    PlanModified = false;
    // A new plan is read from its source file but gets PlanPath as its FileName below, so it is
    // written to the plan's own file.
    const std::string readFrom = NewPlanFlag ? NewPlanSource : PlanPath;
    // planReadErrors_ is raised by the control's error event; the difference after the load gives
    // the number of errors of this read.
    const int errorsBefore = planReadErrors_;
    if (!LoadFile(*plan_, readFrom)) {
        // Saving now would put an empty plan over a file that may only be out of reach for a while.
        plan_->Call("ClearAll");
        QApplication::restoreOverrideCursor();
        return ShowErrorDialog("The plan \"" + PlanName +
                               "\" could not be read from its file. The file has been left as it is.");
    }
    plan_->SetText("FileName", PlanPath);
    plan_->Set("DataType", kDataTypePlan);
    Collapse(*plan_);
    plan_->Set("ShowHidden", 1);
    const int sectionsNamed = ReadPlanHeader();
    // The read counts as damaged when it raised more errors than HarmlessReadErrors allows for
    // this file, or when the text holds fewer sections than the header names; for example 12 named
    // and 11 found.
    const bool damaged =
        planReadErrors_ - errorsBefore > HarmlessReadErrors(readFrom) || CountPlanSections() < sectionsNamed;
    if (NewPlanFlag && frmNew().rdoOriginal->isChecked()) FillPlanDetails();
    EnablePlanToolbar();
    EnablePlanMenus();
    plan_->Set("UnDoAction", 0);
    Panel6Resize();
    QApplication::restoreOverrideCursor();
    LayoutPage();
    std::string error;
    // A damaged plan is saved only after KeepDamagedPlan allows it; when it refuses, the plan
    // still opens but is not written.
    const bool kept = !damaged || KeepDamagedPlan(readFrom);
    const bool saved = kept && SavePlan(error);
    // The plan's view has its height only once its panel is shown, and section 1 is placed at the
    // top of that view: before the first showing it would be placed in a view of no height.
    PanelAll->show();
    btnFirstClick();
    setWindowTitle(QString::fromLatin1(PlanCaption(PlanName).c_str()));
    if (kept && !saved) ReportFirstSaveFailed(error);
    if (ShowTips && StartFlag) {
        TfrmTips tips;
        forms::ExecAbove(tips);
    }
    Ryx321->setFocus();
}

// The plan is open; only writing it to its file failed, and the user must know that their work
// cannot be kept until that is put right.
void TfrmEdit::ReportFirstSaveFailed(const std::string& error) {
    ShowErrorDialog("The plan has been opened, but it could not be saved to its file\n" +
                    win::PathForMessage(PlanPath) + ".\n\n" + SaveFailureAdvice(PlanPath) + DetailOf(error));
}

// As in Ryx321DblClick, TagReadSelect set to 1 lets the search select the found run whole; it is
// set back to 0 straight after.
int TfrmEdit::ReadPlanHeader() {
    plan_->Set("SelStart", 0);
    plan_->Set("TagReadSelect", 1);
    plan_->FindHTag(kHeaderTag);
    plan_->Set("TagReadSelect", 0);
    // Without a header the selection stays empty, and so does this.
    const std::string header = plan_->GetText("SelText");
    // The header is deleted from the text, so the user never sees it; WritePlanFile puts it back
    // at each save.
    plan_->SetText("SelText", "");
    SetPlanMargins(MarginsFromFoundHeader(header));
    return SectionsNamedInHeader(header);
}

// Tells the user about a damaged read and returns whether the first save may go ahead.
bool TfrmEdit::KeepDamagedPlan(const std::string& readFrom) {
    const std::string text =
        "The plan \"" + PlanName + "\" could not be read whole: part of it may be missing.";
    // A plan read from elsewhere (a new plan's source) is not saved over: its file stays as it is.
    if (readFrom != PlanPath) {
        ShowDialog(text, DialogKind::Warning, DialogButtons::OK, 0, DialogButtons::OK);
        return true;
    }
    const std::string copy = KeepDamagedCopy(PlanPath);
    // An empty path means that no copy was kept; the file is then left unwritten.
    if (copy.empty()) {
        ShowDialog(
            text +
                "\n\nNo copy of its file could be kept, so the file has been left as it is and the plan "
                "has not been saved.",
            DialogKind::Error, DialogButtons::OK, 0, DialogButtons::OK);
        return false;
    }
    ShowDialog(text + "\n\nThe file as it was has been kept as \"" + win::PathForMessage(copy) + "\".",
               DialogKind::Warning, DialogButtons::OK, 0, DialogButtons::OK);
    return true;
}

// Every company run gets the company name, while each detail tag is searched once from the top and
// only its first run is filled.
void TfrmEdit::FillPlanDetails() {
    Collapse(*plan_);
    const std::string company = BoxText("coname");
    while (plan_->FindHTag(kCompanyTag)) ReplaceWithPlain(*plan_, company);
    for (auto [tag, box] : kDetailRuns) {
        Collapse(*plan_);
        if (plan_->FindHTag(tag)) ReplaceWithPlain(*plan_, BoxText(box));
    }
}

// Returns whether the save succeeded, so that FormCloseQuery and Open2Click can stop when it
// failed.
bool TfrmEdit::mnuSaveClick() {
    std::string error;
    if (SavePlan(error)) return true;
    // The changes are only in the window now: the user must learn what stops the save and how to
    // clear it while the plan is still open.
    ShowErrorDialog("The plan could not be saved to its file\n" + win::PathForMessage(PlanPath) + ".\n\n" +
                    SaveFailureAdvice(PlanPath) + "\n\nYour changes are kept in the open plan until then." +
                    DetailOf(error));
    return false;
}

bool TfrmEdit::SavePlan(std::string& error) {
    forms::WindowUpdatesLock lock(*this);  // while the plan is rewritten around its header
    bool written = false;
    {
        const HeldView held(*plan_);
        written = WritePlanFile(error);
        plan_->Set("UnDoAction", 0);
    }
    plan_->Set("ShowHidden", 1);
    if (!written) return false;
    // Writing the header in and out is a change of the control's own; it is no edit of the user's.
    plan_->Set("DataChanged", 0);
    PlanModified = false;
    return true;
}

// Puts the margin header in front of the text, writes the whole text and takes the header out
// again, also when the write failed.
bool TfrmEdit::WritePlanFile(std::string& error) {
    plan_->Set("ShowHidden", 1);
    Collapse(*plan_);
    // The sections are counted before the header goes in, so the header is never counted among
    // them.
    const int sections = CountPlanSections();
    // The caret goes back to the start, so the header is inserted in front of all the text.
    Collapse(*plan_);
    plan_->SetText("SelFText", FormMarginHeader(PlanMargins(), kSpareField1, sections));
    plan_->Set("HTag", kHeaderTag);
    plan_->Set("FontColor", kRed);
    // The inserted header's length; after the write exactly that many characters from the start
    // are deleted. For example, a 40-character header removes characters 0 to 39.
    const long headerLength = plan_->Get("SelLength");
    SelectAll(*plan_);
    plan_->Set("DataType", kDataTypePlan);
    const bool written = plan_->SaveSelection();
    // The control's last error is taken whether or not the write succeeded; DetailOf drops it when
    // it is empty.
    error = plan_->LastError();
    plan_->Set("SelStart", 0);
    plan_->Set("SelLength", headerLength);
    plan_->SetText("SelText", "");
    return written;
}

void TfrmEdit::mnuSaveAsClick() {
    // An export is for the user's own use elsewhere: it starts in their documents folder (or their
    // home when they have none; none is made for them), named after the plan with the chosen type's
    // ending, and a name typed without an ending gets that type's.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    QFileDialog dlgExport(this, "Export", folder, "Rich Text Format (*.rtf);;Text (*.txt)");
    dlgExport.setObjectName("dlgExport");
    dlgExport.setIconProvider(forms::FileTypesByName());
    dlgExport.setAcceptMode(QFileDialog::AcceptSave);
    dlgExport.setDefaultSuffix("rtf");
    // A slash in the plan's name would read as a folder, so "Sales/Marketing" is offered as
    // "Sales-Marketing.rtf".
    const QString name = win::FromAnsi(PlanName).replace(QLatin1Char('/'), QLatin1Char('-'));
    dlgExport.selectFile(name + ".rtf");
    // For example, a typed "Plan.rtf" becomes "Plan.txt" when the Text type is picked, and an
    // empty name box falls back to the plan's name.
    connect(&dlgExport, &QFileDialog::filterSelected, &dlgExport, [&dlgExport, name](const QString& filter) {
        const QString suffix = filter.contains("*.txt") ? "txt" : "rtf";
        dlgExport.setDefaultSuffix(suffix);
        // The name typed so far keeps its stem and takes the new type's ending.
        const auto* typed = dlgExport.findChild<QLineEdit*>("fileNameEdit");
        QString stem = typed != nullptr && !typed->text().isEmpty() ? typed->text() : name;
        stem.remove(QRegularExpression("\\.(rtf|txt)$", QRegularExpression::CaseInsensitiveOption));
        dlgExport.selectFile(stem + "." + suffix);
    });
    if (forms::ExecAbove(dlgExport) != QDialog::Accepted || dlgExport.selectedFiles().isEmpty()) return;
    if (!ExportPlan(win::ToAnsi(dlgExport.selectedFiles().first())))
        ShowErrorDialog("An error occurred when saving this file");
}

// The file name is swapped for the export and put back, so the next save still goes to the plan's
// file. DataType is not put back, but WritePlanFile sets it again before each write.
bool TfrmEdit::ExportPlan(const std::string& fileName) {
    // The whole text is selected for the write and the user's selection put back, all unseen.
    const HeldView held(*plan_);
    SelectAll(*plan_);
    plan_->Set("DataType", ExportDataType(fileName, static_cast<int>(plan_->Get("DataType"))));
    const std::string planFile = plan_->GetText("FileName");
    plan_->SetText("FileName", fileName);
    const bool written = plan_->SaveSelection();
    plan_->SetText("FileName", planFile);
    return written;
}

}  // namespace writer
