// Scrolling a window's content: the backing image's pixels move, the uncovered strip joins the
// update region, and child windows and the caret move along.
#include <QPainter>

#include "platform/win/gdi_object.h"
#include "platform/win/gdi_surface.h"
#include "platform/win/paint.h"
#include "platform/win/window_object.h"

namespace win {

namespace {

void MovePixels(QImage& image, const QRect& destination, int dx, int dy) {
    if (destination.isEmpty()) return;
    const QImage source = image.copy(destination.translated(-dx, -dy));
    EndSharedPainter(&image);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(destination.topLeft(), source);
}

void MoveChildren(WindowObject* w, const QRect* area, int dx, int dy) {
    const std::vector<HWND> children = w->children;
    for (HWND child : children) {
        WindowObject* c = LiveWindow(child);
        if (!c || (area && !area->intersects(QRect(c->position, WindowSize(c))))) continue;
        SetWindowPos(child, nullptr, c->position.x() + dx, c->position.y() + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

}  // namespace

int ScrollWindowEx(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN updateRegion,
                   RECT* update, UINT flags) {
    WindowObject* w = LiveWindow(window);
    if (!w) return ERROR;
    const QRect client = ClientRect(w);
    const QRect area = scroll ? ToQRect(*scroll) & client : client;
    const QRect affected = area & (clip ? ToQRect(*clip) & client : client);
    // Only pixels from inside the scrolled rectangle move, and only into the affected part.
    const QRect destination = area.translated(dx, dy) & affected;
    // A window not yet on the screen has no pixels to move: its first showing paints it whole.
    if (w->imageShown) MovePixels(*w->surface, destination, dx, dy);
    NoteWindowDrawn(window, destination);
    const QRegion uncovered = QRegion(affected) - QRegion(destination);

    // What was waiting to be painted moves with the pixels.
    const QRegion pending = w->update & affected;
    w->update = (w->update - pending) + (pending.translated(dx, dy) & affected);
    if (flags & SW_INVALIDATE) {
        w->update += uncovered;
        if ((flags & SW_ERASE) && !uncovered.isEmpty()) w->eraseNeeded = true;
    }
    if (RegionObject* r = AsRegion(updateRegion)) r->region = uncovered;
    if (update) *update = ToRECT(uncovered.boundingRect());
    CaretScrolled(window, affected, dx, dy);
    if (flags & SW_SCROLLCHILDREN) MoveChildren(w, scroll ? &area : nullptr, dx, dy);
    if (LiveWindow(window)) ShowWidgetImage(w);
    if (uncovered.isEmpty()) return NULLREGION;
    return uncovered.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace win
