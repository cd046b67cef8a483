// The editing commands of the editor: clipboard and undo, the font styles and alignment of the
// tool bar and their keys, the font boxes and dialog, the colour palette, dates, keytexts, and the
// About, Help, Web and Example items.
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/forms/application_help.h"
#include "platform/forms/dialog_stacking.h"
#include "platform/ole/control_site.h"
#include "platform/win/choose_font.h"
#include "platform/win/face_name.h"
#include "platform/win/qt_text.h"
#include "writer/calfrm.h"
#include "writer/colourfrm.h"
#include "writer/custfrm.h"
#include "writer/editfrm.h"
#include "writer/globals.h"

namespace writer {
namespace {

constexpr long kStyleOn = -1;  // what a font style reads when the text at the caret has it
constexpr long kSingleUnderline = 1024;
constexpr int kHelpTopicsContext = 1;

// The help context of the example of navigator item k (0 for an item that has none).
int ExampleContext(int item) {
    static constexpr std::pair<int, int> kExamples[] = {
        {3, 98},  {4, 99},  {5, 2},   {6, 3},    {7, 5},   {8, 7},   {9, 9},   {10, 10}, {11, 11},  {12, 13},
        {13, 15}, {14, 17}, {15, 18}, {16, 20},  {17, 22}, {18, 23}, {19, 25}, {20, 27}, {21, 29},  {22, 30},
        {23, 31}, {24, 33}, {25, 34}, {26, 36},  {27, 38}, {28, 40}, {29, 41}, {30, 43}, {31, 100}, {32, 44},
        {33, 46}, {34, 48}, {35, 50}, {36, 52},  {37, 54}, {38, 56}, {39, 58}, {40, 60}, {41, 61},  {42, 63},
        {43, 65}, {44, 66}, {45, 68}, {46, 70},  {47, 71}, {48, 73}, {49, 74}, {50, 75}, {51, 77},  {52, 79},
        {53, 81}, {54, 82}, {55, 83}, {56, 84},  {57, 86}, {58, 86}, {59, 87}, {60, 88}, {61, 89},  {62, 90},
        {63, 91}, {64, 92}, {65, 94}, {66, 102}, {67, 103}};
    for (auto [key, context] : kExamples)
        if (key == item) return context;
    return 0;
}

// The font box shows the face the text carries, as the font list spells it. A face that the list
// lacks, such as a Windows face that fontconfig stands in for, joins the list in its place; mixed
// faces (no name) show none.
void ShowFontName(QComboBox& box, const QString& face) {
    if (face.isEmpty()) return box.setCurrentIndex(-1);
    int index = box.findText(face, Qt::MatchFixedString);
    if (index < 0) {
        const QString name = win::ListedFaceName(face, {});
        index = 0;
        while (index < box.count() && box.itemText(index).compare(name, Qt::CaseInsensitive) < 0) ++index;
        box.insertItem(index, name);
    }
    box.setCurrentIndex(index);
}

}  // namespace

void TfrmEdit::BuildEditCommands() {
    const auto bind = [this](QAction* action, void (TfrmEdit::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    bind(mnuUndo, &TfrmEdit::cmdUndoClick);
    bind(cmdUndo, &TfrmEdit::cmdUndoClick);
    bind(mnuCut, &TfrmEdit::cmdCutClick);
    bind(cmdCut, &TfrmEdit::cmdCutClick);
    bind(mnuCopy, &TfrmEdit::cmdCopyClick);
    bind(cmdCopy, &TfrmEdit::cmdCopyClick);
    bind(mnuPaste, &TfrmEdit::cmdPasteClick);
    bind(cmdPaste, &TfrmEdit::cmdPasteClick);
    bind(mnuSelectAll, &TfrmEdit::mnuSelectAllClick);
    bind(cmdSave, &TfrmEdit::mnuSaveClickAction);
    bind(cmdBold, &TfrmEdit::cmdBoldClick);
    bind(cmdItalic, &TfrmEdit::cmdItalicClick);
    bind(cmdUnder, &TfrmEdit::cmdUnderClick);
    bind(cmdLeft, &TfrmEdit::cmdLeftClick);
    bind(cmdCenter, &TfrmEdit::cmdCenterClick);
    bind(cmdRight, &TfrmEdit::cmdRightClick);
    bind(cmdJustify, &TfrmEdit::cmdJustifyClick);
    bind(mnuFont, &TfrmEdit::mnuFontClick);
    bind(cmdColour, &TfrmEdit::cmdColourClick);
    bind(cmdCal, &TfrmEdit::cmdCalClick);
    bind(InsertDate2, &TfrmEdit::cmdCalClick);
    connect(cmbFont, &QComboBox::activated, this, [this] { cmbFontClick(); });
    connect(cmbFontSize, &QComboBox::activated, this, [this] { cmbFontSizeClick(); });
    for (int index = 0; index < static_cast<int>(mnuKeytext.size()); ++index)
        connect(mnuKeytext[static_cast<std::size_t>(index)], &QAction::triggered, this,
                [this, index] { mnuKeytextClick(index); });

    // The style and alignment keys: invisible items of the window. A style flips by what the text
    // at the caret has; an alignment puts its button down and runs its command.
    const auto key = [this](const char* name, const char* caption, const char* keys, auto command) {
        auto* item = new QAction(QString::fromLatin1(caption), this);
        item->setObjectName(QString::fromLatin1(name));
        item->setShortcut(QKeySequence(QString::fromLatin1(keys)));
        addAction(item);
        connect(item, &QAction::triggered, this, command);
        planMenus_.push_back(item);
    };
    key("Bold1", "Bold", "Ctrl+B", [this] { FlipFontStyle("FontBold", kStyleOn, cmdBold); });
    key("Italic1", "Italic", "Ctrl+I", [this] { FlipFontStyle("FontItalic", kStyleOn, cmdItalic); });
    key("Underline1", "Underline", "Ctrl+U",
        [this] { FlipFontStyle("FontUnder", kSingleUnderline, cmdUnder); });
    const auto align = [this](QAction* button, void (TfrmEdit::*handler)()) {
        return [this, button, handler] {
            button->setChecked(true);
            (this->*handler)();
        };
    };
    key("AlignLeft1", "Align Left", "Ctrl+L", align(cmdLeft, &TfrmEdit::cmdLeftClick));
    key("AlignCenter1", "Align Center", "Ctrl+E", align(cmdCenter, &TfrmEdit::cmdCenterClick));
    key("AlignRight1", "Align Right", "Ctrl+R", align(cmdRight, &TfrmEdit::cmdRightClick));
    key("AlignJustify1", "Align Justify", "Ctrl+J", align(cmdJustify, &TfrmEdit::cmdJustifyClick));
    for (QAction* item : planMenus_) item->setEnabled(false);

    txtDate = new QLineEdit(this);
    txtDate->setObjectName("txtDate");
    txtDate->hide();
    txtdate2 = new QLineEdit(this);
    txtdate2->setObjectName("txtdate2");
    txtdate2->hide();
    connect(txtDate, &QLineEdit::textChanged, this, [this] { txtDateChange(*txtDate); });
    connect(txtdate2, &QLineEdit::textChanged, this, [this] { txtDateChange(*txtdate2); });

    mnupopup = new QMenu(this);
    mnupopup->setObjectName("mnupopup");
    const auto popup = [this](const char* name, const char* caption, void (TfrmEdit::*handler)()) {
        QAction* item = mnupopup->addAction(QString::fromLatin1(caption));
        item->setObjectName(QString::fromLatin1(name));
        if (handler != nullptr)
            connect(item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    popup("Undo1", "&Undo", &TfrmEdit::cmdUndoClick);
    mnupopup->addSeparator();
    popup("Cut1", "Cu&t", &TfrmEdit::cmdCutClick);
    popup("Copy1", "&Copy", &TfrmEdit::cmdCopyClick);
    popup("Paste1", "&Paste", &TfrmEdit::cmdPasteClick);
    mnupopup->addSeparator();
    popup("InsertDate1", "&Insert Date", &TfrmEdit::InsertDate1Click);
    popup("DeleteRow1", "Delete &Row", nullptr);
}

void TfrmEdit::mnuSaveClickAction() {
    mnuSaveClick();
}

void TfrmEdit::SetFormat(const char* property, long value) {
    plan_->Set(property, value);
    PlanModified = true;
}

void TfrmEdit::FlipFontStyle(const char* property, long on, QAction* button) {
    const bool set = plan_->Get(property) != on;
    SetFormat(property, set ? on : 0);
    button->setChecked(set);
}

void TfrmEdit::cmdUndoClick() {
    SetFormat("UnDoAction", 1);
}
void TfrmEdit::cmdCutClick() {
    SetFormat("ClipboardAction", 1);
}
void TfrmEdit::cmdCopyClick() {
    plan_->Set("ClipboardAction", 2);
}
void TfrmEdit::cmdPasteClick() {
    SetFormat("ClipboardAction", 3);
}

void TfrmEdit::mnuSelectAllClick() {
    const long scroll = plan_->Get("ScrollVert");
    plan_->Set("SelStart", 0);
    plan_->Set("SelLength", plan_->Get("TextLength"));
    plan_->Set("ScrollVert", scroll);
}

void TfrmEdit::cmdBoldClick() {
    SetFormat("FontBold", cmdBold->isChecked() ? 1 : 0);
}
void TfrmEdit::cmdItalicClick() {
    SetFormat("FontItalic", cmdItalic->isChecked() ? 1 : 0);
}
void TfrmEdit::cmdUnderClick() {
    SetFormat("FontUnder", cmdUnder->isChecked() ? 1 : 0);
}
void TfrmEdit::cmdLeftClick() {
    SetFormat("Alignment", 0);
}
void TfrmEdit::cmdCenterClick() {
    SetFormat("Alignment", 2);
}
void TfrmEdit::cmdRightClick() {
    SetFormat("Alignment", 1);
}
void TfrmEdit::cmdJustifyClick() {
    SetFormat("Alignment", 3);
}

void TfrmEdit::cmbFontClick() {
    plan_->SetText("FontName", win::ToAnsi(cmbFont->currentText()));
    PlanModified = true;
    Ryx321->setFocus();
}

void TfrmEdit::cmbFontSizeClick() {
    bool number = false;
    const int size = cmbFontSize->currentText().trimmed().toInt(&number);
    // A size that is not a number leaves the size as it is.
    if (number) SetFormat("FontSize", size);
    Ryx321->setFocus();
}

// The common font dialog over the format at the caret. It names the face that the plan names,
// whatever font draws it on this machine, and keeps it unless the user picks another.
void TfrmEdit::mnuFontClick() {
    win::LOGFONT font{};
    const std::string face = plan_->GetText("FontName");
    std::strncpy(font.lfFaceName, face.c_str(), sizeof font.lfFaceName - 1);
    const long size = plan_->Get("FontSize");
    if (size > 0) font.lfHeight = -static_cast<win::LONG>(std::lround(size * ScreenDpi() / 72.0));
    font.lfWeight = plan_->Get("FontBold") == kStyleOn ? win::FW_BOLD : win::FW_NORMAL;
    font.lfItalic = plan_->Get("FontItalic") == kStyleOn ? 1 : 0;
    font.lfStrikeOut = plan_->Get("FontStrike") == kStyleOn ? 1 : 0;
    font.lfUnderline = plan_->Get("FontUnder") == kSingleUnderline ? 1 : 0;
    win::CHOOSEFONT dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.lpLogFont = &font;
    dialog.Flags = win::CF_SCREENFONTS | win::CF_INITTOLOGFONTSTRUCT | win::CF_EFFECTS;
    dialog.rgbColors = static_cast<win::COLORREF>(plan_->Get("FontColor"));
    if (!win::ChooseFont(&dialog)) return;
    plan_->SetText("FontName", font.lfFaceName);
    if ((dialog.Flags & win::CF_NOSIZESEL) == 0 && dialog.iPointSize > 0)
        plan_->Set("FontSize", dialog.iPointSize / 10);
    plan_->Set("FontColor", static_cast<long>(dialog.rgbColors));
    plan_->Set("FontBold", font.lfWeight > win::FW_MEDIUM ? 1 : 0);
    plan_->Set("FontItalic", font.lfItalic != 0 ? 1 : 0);
    plan_->Set("FontUnder", font.lfUnderline != 0 ? 1 : 0);
    plan_->Set("FontStrike", font.lfStrikeOut != 0 ? 1 : 0);
    PlanModified = true;
    ShowCaretFormat();
}

void TfrmEdit::cmdColourClick() {
    Tfrmtextcolour& palette = frmtextcolour();
    palette.colourPicked = [this](long colour) {
        SetFormat("FontColor", colour);
        Ryx321->setFocus();
    };
    // Under the "Colour" button of the tool bar.
    QWidget* button = docFormatting->widgetForAction(cmdColour);
    const QPoint place =
        button != nullptr ? button->mapToGlobal(QPoint(0, button->height())) : mapToGlobal(QPoint(0, 0));
    palette.ShowAt(place);
}

void TfrmEdit::cmdCalClick() {
    ShowDatePicker(*txtDate);
}

void TfrmEdit::InsertDate1Click() {
    ShowDatePicker(*txtdate2);
}

// A picked date goes into the plan through a hidden edit. The edit is laid over the selection (the
// caret when none), as high as a line of its font, so that the picker opens beside the text that the
// date replaces.
void TfrmEdit::ShowDatePicker(QLineEdit& edit) {
    edit.clear();
    const auto paragraph = static_cast<std::int32_t>(plan_->Get("CurPar"));
    const long first = plan_->Get("CurChar");
    constexpr long kLongestParagraph = 30000;
    const long last = std::min(first + std::max(plan_->Get("SelLength"), 0L), kLongestParagraph);
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    if (plan_->PositionXY(paragraph, static_cast<std::int16_t>(first), left, top) &&
        plan_->PositionXY(paragraph, static_cast<std::int16_t>(last), right, bottom)) {
        const double pixelsPerTwip = ScreenDpi() / 1440.0;
        const long scrollX = plan_->Get("ScrollHorz");
        const long scrollY = plan_->Get("ScrollVert");
        const QPoint from(Nearest((std::min(left, right) - scrollX) * pixelsPerTwip),
                          Nearest((top - scrollY) * pixelsPerTwip));
        const long size = plan_->Get("FontSize");
        const int height = size > 0 ? Nearest(size * ScreenDpi() / 72.0) : edit.height();
        const int width = Nearest(std::abs(right - left) * pixelsPerTwip);
        edit.setGeometry(QRect(Ryx321->mapTo(this, from), QSize(width, height)));
    }
    frmCal().ShowCalendarFor(edit);
}

// A picked date replaces the selection as ordinary black text. Emptying the edit before a pick
// leaves the plan alone, so that a cancelled pick loses nothing.
void TfrmEdit::txtDateChange(QLineEdit& edit) {
    if (edit.text().isEmpty() || PanelAll->isHidden()) return;
    plan_->Set("HTag", 0);
    plan_->Set("FontColor", 0);
    plan_->SetText("SelText", win::ToAnsi(edit.text()));
    plan_->Set("FontColor", 0);
    PlanModified = true;
    Ryx321->setFocus();
}

void TfrmEdit::mnuKeytextClick(int index) {
    QAction* item = mnuKeytext[static_cast<std::size_t>(index)];
    plan_->Set("HTag", 0);
    plan_->Set("FontColor", 0);
    plan_->SetText("SelText", win::ToAnsi(item->text()));
    PlanModified = true;
}

void TfrmEdit::ShowCaretFormat() {
    cmdBold->setChecked(plan_->Get("FontBold") == kStyleOn);
    cmdItalic->setChecked(plan_->Get("FontItalic") == kStyleOn);
    cmdUnder->setChecked(plan_->Get("FontUnder") == kSingleUnderline);
    ShowFontName(*cmbFont, win::FromAnsi(plan_->GetText("FontName")));
    const long size = plan_->Get("FontSize");
    if (size > 0) {
        const int entry = cmbFontSize->findText(QString::number(size));
        if (entry >= 0) cmbFontSize->setCurrentIndex(entry);
    }
    switch (plan_->Get("Alignment")) {
        case 0:
            cmdLeft->setChecked(true);
            break;
        case 1:
            cmdRight->setChecked(true);
            break;
        case 2:
            cmdCenter->setChecked(true);
            break;
        case 3:
            cmdJustify->setChecked(true);
            break;
        default:
            break;
    }
}

void TfrmEdit::AboutStartupBusinessPlan1Click() {
    QDialog about(this);
    about.setObjectName("frmabout");
    about.setWindowTitle("About Business Plan");
    auto* layout = new QVBoxLayout(&about);
    layout->addWidget(new QLabel("Kelvor Business Plan", &about));
    layout->addWidget(new QLabel("V4.0 - 32", &about));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &about);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &about, &QDialog::accept);
    forms::ExecAbove(about);
}

void TfrmEdit::PersonalDetails1Click() {
    TfrmCust& options = frmCust();
    options.showKeytextItem = [this](int index, const QString& caption, bool shown) {
        QAction* item = mnuKeytext[static_cast<std::size_t>(index)];
        if (shown) item->setText(caption);
        item->setVisible(shown);
    };
    options.closed = [this] { rulMain->update(); };
    options.ShowModal();
}

void TfrmEdit::HelpTopics2Click() {
    forms::ApplicationHelpContext(nullptr, kHelpTopicsContext);
}

// The home page is opened by the desktop's own opener, and only as a web address: a setting never
// becomes a command line.
void TfrmEdit::KelvoronthWeb1Click() {
    const QUrl address(win::FromAnsi(WebHome), QUrl::StrictMode);
    if (address.isValid() && (address.scheme() == "http" || address.scheme() == "https"))
        QDesktopServices::openUrl(address);
}

void TfrmEdit::ExplorerButton7Click() {
    const std::string helpFile = forms::ApplicationHelpFile();
    forms::SetApplicationHelpFile(DataDir + "exmplhlp.hlp");
    forms::ApplicationHelpContext(nullptr, ExampleContext(SelectedSection()));
    forms::SetApplicationHelpFile(helpFile);
}

}  // namespace writer
