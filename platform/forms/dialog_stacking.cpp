#include "platform/forms/dialog_stacking.h"

#include <QApplication>
#include <QDialog>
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

}  // namespace

QWidget* OpenerWindow(const QWidget* dialog) {
    const auto usable = [dialog](QWidget* window) {
        return window != nullptr && window != dialog && window->isVisible() ? window->window() : nullptr;
    };
    if (QWidget* modal = usable(QApplication::activeModalWidget())) return modal;
    if (QWidget* active = usable(QApplication::activeWindow())) return active;
    return usable(QApplication::focusWidget());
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
    dialog.winId();
    if (QWindow* window = dialog.windowHandle()) {
        if (opener != nullptr) opener->winId();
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

}  // namespace forms
