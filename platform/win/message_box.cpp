/*
 * Shows a Windows-style message box through QMessageBox, or hands it to a test hook instead.
 * MessageBox packs its arguments into MSGBOXPARAMS, and MessageBoxIndirect checks them, fills in a
 * missing caption or text, and then calls either the hook or ShowBox. ShowBox turns the style
 * flags into Qt's icon, buttons, default button and escape button. It converts the Windows-1252
 * strings, runs the box modally and maps the clicked Qt button back to the Windows answer number.
 */
#include "platform/win/message_box.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QObject>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QString>
#include <QTimer>
#include <utility>
#include <vector>

#include "platform/forms/dialog_stacking.h"
#include "platform/win/codepage.h"
#include "platform/win/icon_image.h"
#include "platform/win/window_widget.h"

namespace win {
namespace {

// Empty until SetMessageBoxHook sets it; shared by every box of the program.
MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}

struct BoxButton {
    QMessageBox::StandardButton button;
    int answer;
};

// The buttons of each set in the order Windows shows them, which MB_DEFBUTTONn counts in.
std::vector<BoxButton> ButtonsOf(UINT type) {
    // An unknown set gives no buttons, which MessageBoxIndirect answers with 0.
    switch (type & MB_TYPEMASK) {
        case MB_OK:
            return {{QMessageBox::Ok, IDOK}};
        case MB_OKCANCEL:
            return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
        case MB_ABORTRETRYIGNORE:
            return {{QMessageBox::Abort, IDABORT},
                    {QMessageBox::Retry, IDRETRY},
                    {QMessageBox::Ignore, IDIGNORE}};
        case MB_YESNOCANCEL:
            return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        case MB_YESNO:
            return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
        case MB_RETRYCANCEL:
            return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
        default:
            return {};
    }
}

// MB_USERICON and unknown values give no icon; the caller's icon is set later as a pixmap.
QMessageBox::Icon IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONASTERISK:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// Windows lets Esc and the close box end a box only when it has a Cancel button or is a plain OK
// box. QMessageBox would let them answer No as well, so a box without such a button swallows both.
class NoEscapeFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    // Ignoring and consuming the Close event keeps the box open, and Esc presses are consumed;
    // every other event goes on as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

QString FromAnsi(const char* text) {
    return text ? QString::fromStdU16String(AnsiToWide(text)) : QString();
}

int ShowBox(HWND owner, const QString& text, const QString& caption, UINT type, HICON userIcon,
            const std::vector<BoxButton>& buttons) {
    // A box with an owner sits over the owner's top-level window.
    QWidget* parent = owner ? WidgetFromWindow(owner) : nullptr;
    QMessageBox box(IconOf(type), caption, text, QMessageBox::NoButton, parent ? parent->window() : nullptr);
    // Plain text, so markup characters in the message show as written.
    box.setTextFormat(Qt::PlainText);
    // The box sizes itself to its text and buttons; a spacer across its grid keeps the caption whole.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(
            new QSpacerItem(forms::WholeTitleWidth(caption), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
            grid->rowCount(), 0, 1, grid->columnCount());
    if ((type & MB_USERICON) && userIcon) box.setIconPixmap(QPixmap::fromImage(IconImage(userIcon)));
    box.setWindowModality(Qt::ApplicationModal);
    forms::StackAbove(box, parent ? parent->window() : forms::OpenerWindow(&box));
    if (type & MB_SYSTEMMODAL) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    std::vector<std::pair<QAbstractButton*, int>> answers;
    QAbstractButton* escape = nullptr;
    int escapeAnswer = 0;
    for (const BoxButton& b : buttons) {
        QPushButton* button = box.addButton(b.button);
        answers.emplace_back(button, b.answer);
        // Cancel becomes the escape answer, as does the only button of a one-button set; Yes/No
        // and Abort/Retry/Ignore get none.
        if (b.answer == IDCANCEL || buttons.size() == 1) {
            escape = button;
            escapeAnswer = b.answer;
        }
    }
    // MB_YESNOCANCEL | MB_DEFBUTTON3 gives (0x0200 >> 8) = 2, which is Cancel. A position past the
    // set, such as MB_DEFBUTTON3 on Yes/No, falls back to the first button.
    const std::size_t defIndex = (type & MB_DEFMASK) >> 8;
    box.setDefaultButton(static_cast<QPushButton*>(answers[defIndex < answers.size() ? defIndex : 0].first));
    // Lives on the stack until exec returns, for as long as the box uses it.
    NoEscapeFilter noEscape;
    if (escape)
        box.setEscapeButton(escape);
    else
        box.installEventFilter(&noEscape);
    // Fires once exec's event loop runs, after the box is shown.
    QTimer::singleShot(0, &box, [&box] {
        box.raise();
        box.activateWindow();
    });
    box.exec();
    // The answer is found by comparing button pointers. With no match, the escape answer stands,
    // which is 0 for a set without one.
    for (const auto& [button, answer] : answers)
        if (button == box.clickedButton()) return answer;
    return escapeAnswer;
}

}  // namespace

// Null params and unknown button sets answer 0 before the hook is asked. The hook gets the raw
// Windows-1252 caption and text, but neither the owner nor the icon.
int MessageBoxIndirect(const MSGBOXPARAMS* params) {
    if (!params) return 0;
    const UINT type = params->dwStyle;
    const std::vector<BoxButton> buttons = ButtonsOf(type);
    if (buttons.empty()) return 0;
    const char* title = params->lpszCaption ? params->lpszCaption : "Error";
    const char* text = params->lpszText ? params->lpszText : "";
    if (Hook()) return Hook()(title, text, type);
    return ShowBox(params->hwndOwner, FromAnsi(text), FromAnsi(title), type, params->hIcon, buttons);
}

// No icon is passed, so MB_USERICON here shows no icon.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    const MSGBOXPARAMS params{sizeof(MSGBOXPARAMS), owner, text, caption, type, nullptr};
    return MessageBoxIndirect(&params);
}

// Returns the old hook so a caller can put it back.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    return std::exchange(Hook(), std::move(hook));
}

}  // namespace win
