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

// The frame that the window manager puts around window: measured on window once it is shown, else
// taken from over's window (a window manager frames the program's windows alike).
QMargins FrameOf(const QWidget& window, const QWidget* over) {
    const QWidget* framed = window.isVisible() || over == nullptr ? &window : over->window();
    const QRect outer = framed->frameGeometry();
    const QRect inner = framed->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

const QScreen* ScreenAt(QPoint point) {
    const QScreen* screen = QGuiApplication::screenAt(point);
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

// outer moved by the least that brings it inside area; an outer larger than area keeps its top left
// corner inside.
QRect MovedInside(QRect outer, const QRect& area) {
    if (outer.right() > area.right()) outer.moveRight(area.right());
    if (outer.bottom() > area.bottom()) outer.moveBottom(area.bottom());
    if (outer.left() < area.left()) outer.moveLeft(area.left());
    if (outer.top() < area.top()) outer.moveTop(area.top());
    return outer;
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

void CentreInsideScreen(QWidget& window, const QWidget* over) {
    const QRect around = over != nullptr ? over->window()->frameGeometry() : QRect();
    const QScreen* screen = over != nullptr ? ScreenAt(around.center()) : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = FrameOf(window, over);
    const QSize room = area.size().shrunkBy(frame);
    const QSize wanted = window.testAttribute(Qt::WA_Resized) ? window.size() : window.sizeHint();
    const QSize size = wanted.boundedTo(room).expandedTo(window.minimumSize());
    if (size != window.size()) window.resize(size);
    QRect outer(QPoint(), size.grownBy(frame));
    outer.moveCenter(over != nullptr ? around.center() : area.center());
    window.move(MovedInside(outer, area).topLeft());
}

void KeepInsideScreen(QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QScreen* screen = ScreenAt(outer.center());
    if (screen == nullptr) return;
    const QRect inside = MovedInside(outer, screen->availableGeometry());
    if (inside != outer) window.move(inside.topLeft());
}

int WholeTitleWidth(const QString& title) {
    // Frames draw their captions in a bold face of about the application's size.
    constexpr int kFrameControls = 150;
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) * 11 / 10 + kFrameControls;
}

}  // namespace forms
