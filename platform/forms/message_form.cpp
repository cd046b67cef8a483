/*
 * Builds and runs the message form. The constructor makes every icon and button once, and callers
 * hide and show them for each dialog. The laying-out helpers convert between the form's framed
 * size and Qt's client size, and they spread the chosen buttons across the width. Execute centres
 * the form and hands it to ExecAbove. The result comes from the button pressed, or becomes None
 * when the form closes any other way. Keys are caught on the form and, through an event filter, on
 * each button, so Escape, Enter and accelerator letters act wherever the focus is.
 */
#include "platform/forms/message_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "platform/forms/application_help.h"
#include "platform/forms/dialog_stacking.h"
#include "platform/win/codepage.h"

namespace forms {
namespace {

// One row per button: the bit it stands for, its caption in each variant (an & marks the
// accelerator letter), the style picture the spreadsheet's buttons show, and the result a press
// gives.
struct ButtonSpec {
    DialogButtons button;
    const char* writerCaption;
    const char* sheetCaption;
    QStyle::StandardPixmap pixmap;
    DialogResult result;
};

// HideButtonsAndIcons walks this table, so every row needs a push button in Button(). Help's
// result is None, and MakeButton connects no close for it.
constexpr std::array<ButtonSpec, 8> kButtons = {{
    {DialogButtons::Yes, "&Yes", "&Yes", QStyle::SP_DialogYesButton, DialogResult::Yes},
    {DialogButtons::No, "&No", "&No", QStyle::SP_DialogNoButton, DialogResult::No},
    {DialogButtons::OK, "OK", "&OK", QStyle::SP_DialogOkButton, DialogResult::OK},
    {DialogButtons::Cancel, "Cancel", "&Cancel", QStyle::SP_DialogCancelButton, DialogResult::Cancel},
    {DialogButtons::Abort, "&Abort", "&Abort", QStyle::SP_DialogAbortButton, DialogResult::Abort},
    {DialogButtons::Retry, "&Retry", "&Retry", QStyle::SP_DialogRetryButton, DialogResult::Retry},
    {DialogButtons::All, "A&ll", "A&ll", QStyle::SP_DialogYesToAllButton, DialogResult::All},
    {DialogButtons::Help, "&Help", "&Help", QStyle::SP_DialogHelpButton, DialogResult::None},
}};

// Linear search. A value that is not one of the eight single bits, such as a combination, falls
// back to the last row (Help), whose result is None.
const ButtonSpec& SpecOf(DialogButtons button) {
    for (const ButtonSpec& spec : kButtons)
        if (spec.button == button) return spec;
    return kButtons.back();
}

// Pixel sizes of the design layout. 275 is the framed form width for fewer than three buttons, and
// it equals kDesignClientWidth 267 + 2 × kFrameWidth 4.
constexpr int kNarrowFormWidth = 275;
// The height of one line of the dialog font; the label test checks that it is 13.
constexpr int kOneLineHeight = 13;
constexpr int kLabelLeft = 52;
constexpr int kLabelTop = 8;
// The icon occupies 41 x 37 pixels from (4, 4), which keeps it left of the label at x = 52.
constexpr QSize kIconSize(41, 37);
constexpr QSize kWriterButtonSize(70, 22);
constexpr QSize kSheetButtonSize(73, 22);

}  // namespace

TfrmDialog::TfrmDialog(DialogVariant variant) : QDialog(nullptr), variant_(variant) {
    // A fixed-size dialog with only a title and a close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The dialogs' font: 8 points at 96 pixels an inch, whose lines are 13 pixels high.
    QFont formFont(QStringLiteral("MS Sans Serif"));
    formFont.setPixelSize(11);
    formFont.setKerning(false);
    setFont(formFont);
    // The design size is the client area; with the frame it is 275 x 98 (71 + 19 + 2 × 4).
    setFixedSize(kDesignClientWidth, kDesignClientHeight);

    dlgLabel = new DialogLabel(this);
    dlgLabel->move(kLabelLeft, kLabelTop);
    dlgLabel->SetCentred(variant == DialogVariant::Writer);
    dlgLabel->SetShowAccelChar(variant == DialogVariant::Writer);

    // All four icons are made here; ShowKind shows one of them.
    expInfo = MakeIcon(QStyle::SP_MessageBoxInformation);
    expConf = MakeIcon(QStyle::SP_MessageBoxQuestion);
    expError = MakeIcon(QStyle::SP_MessageBoxCritical);
    expWarn = MakeIcon(QStyle::SP_MessageBoxWarning);

    cmdYes = MakeButton(DialogButtons::Yes, "cmdYes");
    cmdNo = MakeButton(DialogButtons::No, "cmdNo");
    cmdOk = MakeButton(DialogButtons::OK, "cmdOk");
    cmdCancel = MakeButton(DialogButtons::Cancel, "cmdCancel");
    cmdAbort = MakeButton(DialogButtons::Abort, "cmdAbort");
    cmdRetry = MakeButton(DialogButtons::Retry, "cmdRetry");
    cmdAll = MakeButton(DialogButtons::All, "cmdAll");
    cmdHelp = MakeButton(DialogButtons::Help, "cmdHelp");
    // Help gets its own handler in place of the closing connection that MakeButton skips for it.
    connect(cmdHelp, &QPushButton::clicked, this, &TfrmDialog::cmdHelpClick);
}

// One form per variant: slot 0 for the writer, slot 1 for the spreadsheet.
TfrmDialog& TfrmDialog::Shared(DialogVariant variant) {
    static std::array<TfrmDialog*, 2> forms = {};
    TfrmDialog*& form = forms[variant == DialogVariant::Writer ? 0 : 1];
    if (!form) {
        form = new TfrmDialog(variant);
        // Widgets must go before the application does; a static would outlive it.
        qAddPostRoutine([] {
            for (TfrmDialog*& f : forms) {
                delete f;
                f = nullptr;
            }
        });
    }
    return *form;
}

int TfrmDialog::FormWidthFor(int buttonCount) {
    // For example, 2 buttons give 275, and 3 buttons give 100 × 3 + 8 = 308.
    return buttonCount < 3 ? kNarrowFormWidth : 100 * buttonCount + 8;
}

int TfrmDialog::ClientHeightFor(int labelHeight) {
    return labelHeight <= kOneLineHeight ? kDesignClientHeight : labelHeight + 58;
}

QPushButton* TfrmDialog::MakeButton(DialogButtons button, const char* name) {
    const ButtonSpec& spec = SpecOf(button);
    const bool sheet = variant_ == DialogVariant::Spreadsheet;
    // The caption is chosen by variant; the writer's OK and Cancel carry no & and so have no
    // accelerator letter.
    auto* push = new QPushButton(QString::fromLatin1(sheet ? spec.sheetCaption : spec.writerCaption), this);
    push->setObjectName(QString::fromLatin1(name));
    push->setFixedSize(sheet ? kSheetButtonSize : kWriterButtonSize);
    if (sheet) {
        // Picture buttons: a bitmap left of the caption, and no default or cancel role of their own.
        push->setIcon(style()->standardIcon(spec.pixmap));
        push->setIconSize(QSize(16, 16));
        push->setAutoDefault(false);
    }
    // Filtered here so that a key pressed while this button has focus reaches FormKeyPress and
    // PressAccelerator before the button does.
    push->installEventFilter(this);
    if (button != DialogButtons::Help)
        connect(push, &QPushButton::clicked, this, [this, result = spec.result] { CloseWith(result); });
    return push;
}

QToolButton* TfrmDialog::MakeIcon(int standardPixmap) {
    // A disabled picture button that shows its picture undimmed.
    const QPixmap picture =
        style()->standardIcon(static_cast<QStyle::StandardPixmap>(standardPixmap)).pixmap(32, 32);
    QIcon icon;
    icon.addPixmap(picture, QIcon::Normal);
    icon.addPixmap(picture, QIcon::Disabled);
    auto* button = new QToolButton(this);
    button->setIcon(icon);
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    // A disabled button takes no clicks or focus.
    button->setEnabled(false);
    button->setGeometry(QRect(QPoint(4, 4), kIconSize));
    return button;
}

void TfrmDialog::SetFormWidth(int formWidth) {
    // The argument counts the frame. For example, 308 gives a client width of 300.
    setFixedSize(formWidth - 2 * kFrameWidth, height());
}

void TfrmDialog::SetClientHeight(int clientHeight) {
    setFixedSize(width(), clientHeight);
}

QPushButton* TfrmDialog::Button(DialogButtons button) const {
    // Only a single bit matches a case; zero or a combination of bits reaches the null return.
    switch (button) {
        case DialogButtons::Yes:
            return cmdYes;
        case DialogButtons::No:
            return cmdNo;
        case DialogButtons::OK:
            return cmdOk;
        case DialogButtons::Cancel:
            return cmdCancel;
        case DialogButtons::Abort:
            return cmdAbort;
        case DialogButtons::Retry:
            return cmdRetry;
        case DialogButtons::All:
            return cmdAll;
        case DialogButtons::Help:
            return cmdHelp;
    }
    return nullptr;
}

const std::array<DialogButtons, 8>& TfrmDialog::PlacingOrder() {
    static constexpr std::array<DialogButtons, 8> order = {
        DialogButtons::OK,    DialogButtons::Yes, DialogButtons::No,     DialogButtons::Retry,
        DialogButtons::Abort, DialogButtons::All, DialogButtons::Cancel, DialogButtons::Help};
    return order;
}

const std::array<DialogButtons, 7>& TfrmDialog::DefaultOrder() {
    static constexpr std::array<DialogButtons, 7> order = {
        DialogButtons::OK,    DialogButtons::Yes,   DialogButtons::Cancel, DialogButtons::No,
        DialogButtons::Abort, DialogButtons::Retry, DialogButtons::All};
    return order;
}

// Only the eight button bits are counted; any other bits in the set are ignored.
int TfrmDialog::CountButtons(DialogButtons buttons) {
    int n = 0;
    for (DialogButtons button : PlacingOrder())
        if (Has(buttons, button)) ++n;
    return n;
}

void TfrmDialog::PlaceButtons(DialogButtons buttons, int top) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const int n = CountButtons(buttons);
    // Step is computed from the framed width. For example, width 308 with n = 3 gives 308 / 4 =
    // 77, so the lefts are 32, 109 and 186. Width 275 with n = 1 gives 137.5, which rounds to 138,
    // so the left is 93.
    const int step = static_cast<int>(std::nearbyint(static_cast<double>(FormWidth()) / (n + 1)));
    int k = 0;
    for (DialogButtons button : PlacingOrder()) {
        if (!Has(buttons, button)) continue;
        // Each value in PlacingOrder is a single bit, so Button never returns null here.
        Button(button)->move(++k * step - 45, top);
        Button(button)->show();
    }
}

void TfrmDialog::SetLabelText(std::string_view text) {
    // The narrow text is widened to UTF-16 by win::AnsiToWide before the label gets it.
    dlgLabel->SetText(QString::fromStdU16String(win::AnsiToWide(text)));
}

DialogResult TfrmDialog::ResultOf(DialogButtons button) {
    return SpecOf(button).result;
}

// The form is shared and keeps whatever the previous dialog showed, so everything is hidden before
// a new layout.
void TfrmDialog::HideButtonsAndIcons() {
    for (const ButtonSpec& spec : kButtons) Button(spec.button)->hide();
    for (QToolButton* icon : {expInfo, expConf, expError, expWarn}) icon->hide();
}

// Shows one icon without hiding the others, so HideButtonsAndIcons is meant to come first.
void TfrmDialog::ShowKind(DialogKind kind) {
    switch (kind) {
        case DialogKind::Warning:
            expWarn->show();
            setWindowTitle(QStringLiteral("Warning"));
            break;
        case DialogKind::Error:
            expError->show();
            setWindowTitle(QStringLiteral("Error"));
            break;
        case DialogKind::Information:
            expInfo->show();
            setWindowTitle(QStringLiteral("Information"));
            break;
        case DialogKind::Confirmation:
            expConf->show();
            setWindowTitle(QStringLiteral("Confirmation"));
            break;
    }
}

DialogResult TfrmDialog::Execute() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centres on the primary screen's whole geometry, not its work area, using framed sizes.
        // For example, 1920 x 1080 with a 308 x 98 form gives (806, 491). With no screen, the
        // position is left as it is.
        const QRect area = screen->geometry();
        move(area.left() + (area.width() - FormWidth()) / 2, area.top() + (area.height() - FormHeight()) / 2);
    }
    ExecAbove(*this);
    // Set by CloseWith, or reset to None by closeEvent.
    return result;
}

void TfrmDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Queued with a zero delay so that Opened runs after the show, from within the loop that runs
    // the dialog.
    QTimer::singleShot(0, this, &TfrmDialog::Opened);
}

void TfrmDialog::CloseWith(DialogResult buttonResult) {
    // Set before close() so that closeEvent keeps the button's result.
    closedByButton = true;
    result = buttonResult;
    close();
}

void TfrmDialog::cmdHelpClick() {
    ApplicationHelpContext(nullptr, helpContext);
}

// Keys reach the form before the focused control.
bool TfrmDialog::FormKeyPress(int key) {
    // Escape closes without a button, so closeEvent answers None.
    if (key == Qt::Key_Escape) {
        close();
        return true;
    }
    // The writer leaves Enter to the default push button; only the spreadsheet answers it with
    // defaultResult.
    if (variant_ == DialogVariant::Spreadsheet && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        CloseWith(defaultResult);
        return true;
    }
    return false;
}

// A button's underlined letter pressed alone answers with that button, as in the system's own
// message boxes, where the focus is always on a button.
bool TfrmDialog::PressAccelerator(const QKeyEvent& event) {
    // Shift is still allowed, so Shift+Y acts like Y.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    if (event.text().size() != 1 || !event.text().front().isLetterOrNumber()) return false;
    // Captions are compared in lower case. For example, "y" gives "&y", which matches "&Yes". The
    // first visible, enabled match in placing order wins.
    const QString accelerator = QLatin1Char('&') + event.text().toLower();
    for (DialogButtons button : PlacingOrder()) {
        QPushButton* push = Button(button);
        if (push->isVisible() && push->isEnabled() && push->text().toLower().contains(accelerator)) {
            push->click();
            return true;
        }
    }
    return false;
}

bool TfrmDialog::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes the key before the watched button sees it.
    if (event->type() == QEvent::KeyPress) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (FormKeyPress(key.key()) || PressAccelerator(key)) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmDialog::keyPressEvent(QKeyEvent* event) {
    // Covers keys that reach the form itself rather than a button.
    if (!FormKeyPress(event->key()) && !PressAccelerator(*event)) QDialog::keyPressEvent(event);
}

void TfrmDialog::closeEvent(QCloseEvent* event) {
    // A close by Escape or by the title bar's close button gives None.
    if (!closedByButton) result = DialogResult::None;
    QDialog::closeEvent(event);
}

}  // namespace forms
