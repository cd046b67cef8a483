// Painting: the backing image of each window, the DCs handed out on it, the update region and the
// WM_PAINT / WM_ERASEBKGND protocol, and showing the image (with the caret) in the widget.
#include "platform/win/paint.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cstdint>

#include "platform/win/gdi_object.h"
#include "platform/win/gdi_surface.h"
#include "platform/win/metrics.h"
#include "platform/win/window_object.h"

namespace win {

namespace {

// The screen stands in as an image of the screen's size that nothing shows.
QImage* ScreenImage() {
    static auto* image = [] {
        QScreen* screen = QGuiApplication::primaryScreen();
        const QSize size = screen ? screen->geometry().size() : QSize(1024, 768);
        auto* img = new QImage(size, QImage::Format_RGB32);
        img->fill(Qt::white);
        return img;
    }();
    return image;
}

std::vector<HDC>& ScreenDCs() {
    static auto* dcs = new std::vector<HDC>;
    return *dcs;
}

bool Erase(std::vector<HDC>& list, HDC dc) {
    auto it = std::find(list.begin(), list.end(), dc);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

HDC WindowDC(WindowObject* w) {
    if (w->foreign) {
        SyncClientSize(w);
        ShowWindowImage(w);
    }
    if (w->cls && (w->cls->style & CS_OWNDC)) {
        if (!w->ownDC) w->ownDC = CreateSurfaceDC(w->surface.get(), w);
        return w->ownDC;
    }
    HDC dc = CreateSurfaceDC(w->surface.get(), w);
    if (dc) w->dcs.push_back(dc);
    return dc;
}

void LetGoOfDC(WindowObject* w, HDC dc) {
    EndSharedPainter(dc);
    if (dc != w->ownDC && Erase(w->dcs, dc)) DeleteSurfaceDC(dc);
}

// A transparent window shows what lies under it: the parent's pixels come in before erasing. A
// host's widget paints itself, so it is rendered (without its children, this window among them).
void CopyFromParent(WindowObject* w, const QRect& area) {
    WindowObject* parent = LiveWindow(w->parent);
    if (!w->imageShown || !(w->exStyle & WS_EX_TRANSPARENT) || !(w->style & WS_CHILD) || !parent ||
        area.isEmpty())
        return;
    if (parent->foreign && parent->widget) {
        EndSharedPainter(w->surface.get());
        parent->widget->render(w->surface.get(), area.topLeft(), QRegion(area.translated(w->position)),
                               QWidget::DrawWindowBackground);
        return;
    }
    const QRect source = area.translated(w->position) & parent->surface->rect();
    EndSharedPainter(w->surface.get());
    QPainter painter(w->surface.get());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(source.topLeft() - w->position, *parent->surface, source);
}

void EraseNow(WindowObject* w) {
    HWND window = w;
    const RECT bounds = ToRECT(w->update.boundingRect());
    w->eraseNeeded = false;
    CopyFromParent(w, ToQRect(bounds));
    NoteWindowDrawn(window, ToQRect(bounds));
    HDC dc = WindowDC(w);
    SetSurfaceDCClip(dc, &bounds);
    SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    SetSurfaceDCClip(dc, nullptr);
    if (LiveWindow(window)) LetGoOfDC(w, dc);
}

void ApplyRedraw(WindowObject* w, const QRegion& area, UINT flags) {
    if (flags & RDW_INVALIDATE) {
        w->update += area;
        if (flags & RDW_ERASE) w->eraseNeeded = true;
    }
    if (flags & RDW_VALIDATE) {
        w->update -= area;
        if ((flags & RDW_NOERASE) || w->update.isEmpty()) w->eraseNeeded = false;
    }
    if (flags & RDW_ALLCHILDREN) {
        const std::vector<HWND> children = w->children;
        for (HWND child : children) {
            if (WindowObject* c = LiveWindow(child))
                ApplyRedraw(c, area.translated(-c->position) & ClientRect(c), flags);
        }
    }
}

void PaintNow(HWND window, UINT flags) {
    WindowObject* w = LiveWindow(window);
    if (!w) return;
    if ((flags & (RDW_ERASENOW | RDW_UPDATENOW)) && w->eraseNeeded && !w->update.isEmpty()) EraseNow(w);
    if ((flags & RDW_UPDATENOW) && LiveWindow(window)) UpdateWindow(window);
    if (!(flags & RDW_ALLCHILDREN) || !LiveWindow(window)) return;
    const std::vector<HWND> children = w->children;
    for (HWND child : children) PaintNow(child, flags);
}

// A window that has not been on the screen draws into a single pixel: a control under a hidden
// panel, or one never shown, costs no image of its size. Showing it paints it whole.
void FitImage(WindowObject* w, const QSize& client) {
    const QSize size = w->imageShown ? client.expandedTo(QSize(1, 1)) : QSize(1, 1);
    if (w->surface && w->surface->size() == size) return;
    auto image = std::make_unique<QImage>(size, QImage::Format_RGB32);
    image->fill(Qt::white);
    if (w->surface && w->surface->size() != QSize(1, 1)) {
        QPainter painter(image.get());
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, *w->surface);
    }
    EndSharedPainter(w->surface.get());
    if (w->ownDC) SetSurfaceDCTarget(w->ownDC, image.get());
    for (HDC dc : w->dcs) SetSurfaceDCTarget(dc, image.get());
    w->surface = std::move(image);
}

}  // namespace

QRect ClientRect(const WindowObject* w) {
    return QRect(QPoint(0, 0), ClientSize(w));
}

QRect ToQRect(const RECT& rect) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return QRect();
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

RECT ToRECT(const QRect& rect) {
    if (rect.isEmpty()) return RECT{0, 0, 0, 0};
    return RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

void SyncClientSize(WindowObject* w) {
    const QSize client = ClientSize(w);
    const bool first = !w->surface;
    FitImage(w, client);
    if (!first && w->clientSize == client) return;
    const QSize old = w->clientSize;
    w->clientSize = client;
    if (first) return;
    if (w->cls && (w->cls->style & (CS_HREDRAW | CS_VREDRAW))) {
        InvalidateAll(w, true);
    } else {
        const QRegion exposed = QRegion(ClientRect(w)) - QRegion(QRect(QPoint(0, 0), old));
        if (!exposed.isEmpty()) {
            w->update += exposed;
            w->eraseNeeded = true;
        }
    }
    SendMessage(w, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(static_cast<WORD>(client.width()), static_cast<WORD>(client.height())));
    if (LiveWindow(w)) NoteWindowDrawn(w, ClientRect(w));
}

void ShowWindowImage(WindowObject* w) {
    if (w->imageShown) return;
    w->imageShown = true;
    FitImage(w, ClientSize(w));
    // A host's widget paints itself: its image only takes what is drawn on it.
    if (w->foreign) return;
    w->update = QRegion(ClientRect(w));
    w->eraseNeeded = true;
}

namespace {

std::int64_t Pixels(const QRegion& region) {
    std::int64_t pixels = 0;
    for (const QRect& part : region) pixels += static_cast<std::int64_t>(part.width()) * part.height();
    return pixels;
}

// Asks the widget to show an area on its next paint. The screen takes each rectangle of what the
// widget shows as a write of its own: pieces that lie close together (a line's band, the strip that
// its glyphs reach below it, the caret in it) go as their bounding rectangle. Separate areas stay
// apart: their bounding rectangle would repaint all that lies between.
void AskWidget(WindowObject* w, const QRegion& area) {
    if (area.isEmpty()) return;
    if (!w->widget->isVisible()) {
        w->widget->update(area);
        return;
    }
    const QRegion all = w->asked + area;
    const QRect bounds = all.boundingRect();
    const std::int64_t boundsPixels = static_cast<std::int64_t>(bounds.width()) * bounds.height();
    if (all.rectCount() > 1 && boundsPixels - Pixels(all) <= boundsPixels / 4) {
        w->asked = bounds;
        w->widget->update(bounds);
        return;
    }
    w->asked = all;
    w->widget->update(area);
}

}  // namespace

void ShowDrawnNow() {
    // A paint may make or end windows: the walk goes over the windows as they were.
    const std::vector<HWND> windows = LiveWindows();
    for (HWND window : windows) {
        WindowObject* w = LiveWindow(window);
        if (!w || !w->widget || w->asked.isEmpty() || !w->widget->isVisible()) continue;
        const QRegion area = w->asked;
        w->widget->repaint(area);
    }
}

void ShowWidgetImage(WindowObject* w) {
    if (!w->widget || w->foreign || w->update.isEmpty()) return;
    AskWidget(w, w->update - w->showing);
}

void NoteWindowDrawn(HWND window, const QRegion& area) {
    WindowObject* w = LiveWindow(window);
    if (!w || !w->widget || w->foreign) return;
    AskWidget(w, area - w->showing);
}

void InvalidateAll(WindowObject* w, bool erase) {
    w->update = QRegion(ClientRect(w));
    if (erase) w->eraseNeeded = true;
    ShowWidgetImage(w);
}

void SendPendingPaint(HWND window) {
    // A loop of ours that pulls messages gets WM_PAINT itself.
    WindowObject* w = LiveWindow(window);
    if (w && !IsPumping() && !w->update.isEmpty()) SendMessage(window, WM_PAINT, 0, 0);
}

void PaintWindowWidget(WindowObject* w, QPainter& painter) {
    HWND window = w;
    const QRect client = ClientRect(w);
    const QColor face(GetRValue(GetSysColor(COLOR_BTNFACE)), GetGValue(GetSysColor(COLOR_BTNFACE)),
                      GetBValue(GetSysColor(COLOR_BTNFACE)));
    // The corner between two scroll bars.
    const QRegion frame = QRegion(QRect(QPoint(0, 0), WindowSize(w))) - QRegion(client);
    for (const QRect& part : frame) painter.fillRect(part, face);
    painter.drawImage(QPoint(0, 0), *w->surface, client);
    PaintCaret(window, painter);
}

void ReleaseWindowDCs(WindowObject* w) {
    if (w->ownDC) DeleteSurfaceDC(w->ownDC);
    for (HDC dc : w->dcs) DeleteSurfaceDC(dc);
    w->ownDC = nullptr;
    w->dcs.clear();
}

HDC GetDC(HWND window) {
    if (!window) {
        HDC dc = CreateSurfaceDC(ScreenImage(), nullptr);
        if (dc) ScreenDCs().push_back(dc);
        return dc;
    }
    WindowObject* w = LiveWindow(window);
    if (!w) return nullptr;
    // Drawing through the DC may happen at any time: each drawing call notes its area for the widget.
    return WindowDC(w);
}

int ReleaseDC(HWND window, HDC dc) {
    if (!dc) return 0;
    if (Erase(ScreenDCs(), dc)) {
        DeleteSurfaceDC(dc);
        return 1;
    }
    WindowObject* w = LiveWindow(window);
    if (!w || (dc != w->ownDC && std::find(w->dcs.begin(), w->dcs.end(), dc) == w->dcs.end())) return 0;
    LetGoOfDC(w, dc);
    ShowWidgetImage(w);
    return 1;
}

HWND WindowFromDC(HDC dc) {
    return LiveWindow(SurfaceDCWindow(dc));
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    WindowObject* w = LiveWindow(window);
    if (!w || !paint) return nullptr;
    if (w->foreign) SyncClientSize(w);
    const QRegion region = w->update & ClientRect(w);
    const bool erase = w->eraseNeeded;
    w->update = QRegion();
    w->eraseNeeded = false;
    const RECT bounds = ToRECT(region.boundingRect());
    HDC dc = WindowDC(w);
    if (!dc) return nullptr;
    SetSurfaceDCClip(dc, &bounds);
    *paint = PAINTSTRUCT{dc, FALSE, bounds, FALSE, FALSE, {}};
    ++w->paintDepth;
    // The drawing calls note what they draw; the parent's pixels, copied in under a transparent
    // window before the erase, cover the whole clip.
    NoteWindowDrawn(window, erase ? QRegion(region.boundingRect()) : region);
    if (erase) {
        CopyFromParent(w, region.boundingRect());
        if (!SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0)) paint->fErase = TRUE;
    }
    return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    WindowObject* w = LiveWindow(window);
    if (!w || !paint) return FALSE;
    SetSurfaceDCClip(paint->hdc, nullptr);
    LetGoOfDC(w, paint->hdc);
    if (w->paintDepth > 0) --w->paintDepth;
    ShowWidgetImage(w);
    return TRUE;
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    if (!window) {
        const std::vector<HWND> all = LiveWindows();
        for (HWND each : all) InvalidateRect(each, nullptr, erase);
        return TRUE;
    }
    return RedrawWindow(window, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND window, const RECT* rect) {
    if (!window) return InvalidateRect(nullptr, nullptr, TRUE);
    return RedrawWindow(window, rect, nullptr, RDW_VALIDATE);
}

BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase) {
    WindowObject* w = LiveWindow(window);
    if (!w) return FALSE;
    const bool pending = !w->update.isEmpty();
    if (rect) *rect = ToRECT(w->update.boundingRect());
    if (erase && pending && w->eraseNeeded) EraseNow(w);
    return pending ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND window) {
    WindowObject* w = LiveWindow(window);
    if (!w) return FALSE;
    if (!w->update.isEmpty()) SendMessage(window, WM_PAINT, 0, 0);
    if (LiveWindow(window)) ShowWidgetImage(w);
    return TRUE;
}

BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags) {
    WindowObject* w = LiveWindow(window);
    if (!w) return FALSE;
    QRegion area = QRegion(ClientRect(w));
    if (RegionObject* r = AsRegion(region)) {
        area &= r->region;
    } else if (rect) {
        area &= QRegion(ToQRect(*rect));
    }
    ApplyRedraw(w, area, flags);
    PaintNow(window, flags);
    if (LiveWindow(window)) ShowWidgetImage(w);
    return TRUE;
}

}  // namespace win
