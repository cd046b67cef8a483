// The thread's one caret. It is never drawn into a window's backing image: the widget inverts the
// pixels under it when it paints, so whatever the program draws stays intact.
#include "platform/win/caret.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <optional>

#include "platform/win/metrics.h"
#include "platform/win/window_object.h"

namespace win {

namespace {

// hideCount counts HideCaret calls not yet matched by ShowCaret, and the caret is painted only
// while it is 0 and blinkOn is true.
struct Caret {
    HWND window = nullptr;
    QSize size;
    QPoint pos;
    int hideCount = 1;  // a new caret is hidden
    bool blinkOn = true;
    bool grey = false;
};

std::optional<Caret> caret;
// Kept while no caret exists, so a SetCaretPos before CreateCaret places the next caret, and
// GetCaretPos still answers it.
QPoint lastPos;
UINT blinkTime = 530;

void RepaintCaret() {
    if (!caret || !LiveWindow(caret->window) || !caret->window->widget) return;
    caret->window->widget->update(QRect(caret->pos, caret->size));
}

QTimer* BlinkTimer() {
    // A QPointer turns null when the application deletes its child timer, so a later call makes a
    // new timer rather than using a deleted one.
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        QObject::connect(timer, &QTimer::timeout, [] {
            if (!caret) return;
            caret->blinkOn = !caret->blinkOn;
            RepaintCaret();
        });
    }
    return timer;
}

// The timer runs only while a caret exists and is shown. Without an application no timer can be
// made, so nothing blinks.
void UpdateBlinking() {
    if (!QCoreApplication::instance()) return;
    if (caret && caret->hideCount == 0) {
        BlinkTimer()->start(static_cast<int>(blinkTime));
    } else {
        BlinkTimer()->stop();
    }
}

// A null window counts as the owner, so ShowCaret(nullptr) and HideCaret(nullptr) act on whatever
// caret exists.
bool Owns(HWND window) {
    return caret && (!window || window == caret->window);
}

}  // namespace

BOOL CreateCaret(HWND window, HBITMAP bitmap, int width, int height) {
    if (!LiveWindow(window)) return FALSE;
    DestroyCaret();
    caret = Caret{};
    caret->window = window;
    caret->size = QSize(width > 0 ? width : GetSystemMetrics(SM_CXBORDER),
                        height > 0 ? height : GetSystemMetrics(SM_CYBORDER));
    caret->grey = bitmap == reinterpret_cast<HBITMAP>(1);
    caret->pos = lastPos;
    return TRUE;
}

BOOL DestroyCaret() {
    if (!caret) return FALSE;
    // The old area is repainted after the caret is reset, so its widget paints it without the
    // caret.
    RepaintCaret();
    caret.reset();
    UpdateBlinking();
    return TRUE;
}

BOOL ShowCaret(HWND window) {
    // Showing an already shown caret fails rather than driving hideCount below zero. After two
    // HideCaret calls, two ShowCaret calls are needed before it appears.
    if (!Owns(window) || caret->hideCount == 0) return FALSE;
    if (--caret->hideCount == 0) {
        caret->blinkOn = true;
        RepaintCaret();
        UpdateBlinking();
    }
    return TRUE;
}

BOOL HideCaret(HWND window) {
    if (!Owns(window)) return FALSE;
    if (caret->hideCount++ == 0) {
        RepaintCaret();
        UpdateBlinking();
    }
    return TRUE;
}

BOOL SetCaretPos(int x, int y) {
    lastPos = QPoint(x, y);
    if (!caret) return FALSE;
    // Both the old and the new rectangle are repainted: the first erases the caret where it was,
    // the second draws it where it is.
    RepaintCaret();
    caret->pos = lastPos;
    caret->blinkOn = true;  // a moved caret shows at once, as when typing
    RepaintCaret();
    UpdateBlinking();
    return TRUE;
}

BOOL GetCaretPos(POINT* point) {
    if (!point) return FALSE;
    const QPoint pos = caret ? caret->pos : lastPos;
    *point = POINT{pos.x(), pos.y()};
    return TRUE;
}

BOOL SetCaretBlinkTime(UINT milliseconds) {
    if (milliseconds == 0) return FALSE;
    blinkTime = milliseconds;
    UpdateBlinking();
    return TRUE;
}

void PaintCaret(HWND window, QPainter& painter) {
    if (!caret || caret->window != window || caret->hideCount != 0 || !caret->blinkOn) return;
    painter.save();
    // XOR with white inverts each pixel under the caret. Grey (128) flips only the top bit of each
    // channel. Painting the same area again restores the pixels.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(QRect(caret->pos, caret->size), caret->grey ? QColor(128, 128, 128) : QColor(Qt::white));
    painter.restore();
}

void CaretScrolled(HWND window, const QRect& scrolled, int dx, int dy) {
    // Only a caret inside the scrolled rectangle moves with the content. lastPos follows it, so
    // GetCaretPos stays in step.
    if (!caret || caret->window != window || !scrolled.contains(caret->pos)) return;
    caret->pos += QPoint(dx, dy);
    lastPos = caret->pos;
}

void ForgetCaret(HWND window) {
    if (caret && caret->window == window) {
        caret.reset();
        UpdateBlinking();
    }
}

}  // namespace win
