#include "platform/forms/dialog_stacking.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace forms {
namespace {

bool StaysOnTop(const QWidget& window) {
    return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// A window manager may keep the dialog behind until it is raised and activated once it is mapped.
void BringToFront(QWidget& dialog) {
    dialog.raise();
    dialog.activateWindow();
}

// A window asked for its native window makes every other child of its parent native as well, unless
// told not to; the parent's toolbars and control windows would each take the activation in turn.
void CreateNativeWindow(QWidget& window) {
    const bool siblingsWere = QCoreApplication::testAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, true);
    window.winId();
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, siblingsWere);
}

}  // namespace

QWidget* OpenerWindow(const QWidget* dialog) {
    const auto usable = [dialog](QWidget* window) {
        return window != nullptr && window != dialog && window->isVisible() ? window->window() : nullptr;
    };
    if (QWidget* modal = usable(QApplication::activeModalWidget())) return modal;
    if (QWidget* active = usable(QApplication::activeWindow())) return active;
    if (QWidget* focused = usable(QApplication::focusWidget())) return focused;
    // Qt may not yet have moved the activation off a window that has just closed.
    return usable(dialog->parentWidget());
}

void StackAbove(QWidget& dialog, QWidget* opener) {
    // A window made to stay on top keeps that; one that stays on top only for an opener that did
    // loses it again when opened from an ordinary window.
    const char* ownOnTop = "stacking.ownOnTop";
    if (!dialog.property(ownOnTop).isValid()) dialog.setProperty(ownOnTop, StaysOnTop(dialog));
    const bool onTop = dialog.property(ownOnTop).toBool() || (opener != nullptr && StaysOnTop(*opener));
    // Changing a hidden window's flags makes its native window anew, so the flags come first.
    if (StaysOnTop(dialog) != onTop) dialog.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (dialog.parentWidget() != nullptr && dialog.parentWidget()->window() == opener) return;
    CreateNativeWindow(dialog);
    if (QWindow* window = dialog.windowHandle()) {
        if (opener != nullptr) CreateNativeWindow(*opener);
        window->setTransientParent(opener != nullptr ? opener->windowHandle() : nullptr);
    }
}

void ShowAbove(QWidget& dialog) {
    StackAbove(dialog, OpenerWindow(&dialog));
    dialog.show();
    BringToFront(dialog);
    // Once more when it is up: a window that closed just before may still hold the activation.
    QTimer::singleShot(0, &dialog, [&dialog] { BringToFront(dialog); });
}

int ExecAbove(QDialog& dialog) {
    StackAbove(dialog, OpenerWindow(&dialog));
    QTimer::singleShot(0, &dialog, [&dialog] { BringToFront(dialog); });
    return dialog.exec();
}

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    const QSize size = window.testAttribute(Qt::WA_Resized) ? window.size() : window.sizeHint();
    window.move(area.left() + (area.width() - size.width()) / 2,
                area.top() + (area.height() - size.height()) / 2);
}

int WholeTitleWidth(const QString& title) {
    // Frames draw their captions in a bold face of about the application's size.
    constexpr int kFrameControls = 150;
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) * 11 / 10 + kFrameControls;
}

}  // namespace forms
