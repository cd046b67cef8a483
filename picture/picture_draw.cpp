// Drawing a picture with its frame, on the screen and on a printer.
#include <algorithm>
#include <climits>

#include "picture/dib.h"
#include "picture/exports.h"
#include "picture/global_lock.h"
#include "picture/memory_guard.h"
#include "picture/module.h"
#include "picture/picture_object.h"
#include "platform/win/icon.h"
#include "platform/win/metafile.h"
#include "platform/win/metrics.h"
#include "platform/win/paint.h"

using namespace win;
using ole::SHORT;

namespace {

constexpr COLORREF kDarkGrey = 0x808080;
constexpr COLORREF kLightGrey = 0xC0C0C0;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0;

// The picture sits 3 pixels inside the frame's rectangle.
constexpr int kInset = 3;
constexpr int kFrameExtra = 5;

int ScreenPixelsPerInch(int index) {
    HDC screen = GetDC(nullptr);
    const int value = GetDeviceCaps(screen, index);
    ReleaseDC(nullptr, screen);
    return value;
}

void Line(HDC dc, std::initializer_list<POINT> points) {
    auto at = points.begin();
    MoveToEx(dc, at->x, at->y, nullptr);
    for (++at; at != points.end(); ++at) LineTo(dc, at->x, at->y);
}

// How far from the origin drawing goes: twice this still fits an int, so whatever the platform
// adds to a coordinate for a frame or an icon cannot wrap round.
constexpr long long kFar = INT_MAX / 2;

LONG WithinReach(double value) {
    return static_cast<LONG>(std::clamp<double>(value, -kFar, kFar));
}

void OpaqueBox(HDC dc, const RECT& box) {
    ExtTextOut(dc, 0, 0, ETO_OPAQUE, &box, "", 0, nullptr);
}

void DrawMetafileOnScreen(HDC dc, HMETAFILE metafile, const RECT& rect) {
    const int saved = SaveDC(dc);
    POINT windowOrigin{0, 0};
    GetWindowOrgEx(dc, &windowOrigin);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetViewportOrgEx(dc, rect.left - windowOrigin.x, rect.top - windowOrigin.y, nullptr);
    SetViewportExtEx(dc, rect.right - rect.left, rect.bottom - rect.top, nullptr);
    PlayMetaFile(dc, metafile);
    RestoreDC(dc, saved);
}

void DrawIconOnScreen(HDC dc, HICON icon, const RECT& rect) {
    const int iconWidth = GetSystemMetrics(SM_CXICON), iconHeight = GetSystemMetrics(SM_CYICON);
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    const int saved = SaveDC(dc);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, iconWidth, iconHeight, nullptr);
    SetViewportExtEx(dc, w, h, nullptr);
    DrawIcon(dc, WithinReach(static_cast<double>(rect.left) * iconWidth / w),
             WithinReach(static_cast<double>(rect.top) * iconHeight / h), icon);
    RestoreDC(dc, saved);
}

// Whether any of a rectangle can show through the DC's clipping. A bitmap is converted whole before
// it is drawn, so one wholly outside (a picture scrolled far out of view) is not converted at all.
// A DC that cannot say draws everything.
bool MayShow(HDC dc, const RECT& rect) {
    RECT box{};
    const int kind = GetClipBox(dc, &box);
    if (kind != SIMPLEREGION && kind != COMPLEXREGION) return true;
    return std::max(std::min(rect.left, rect.right), box.left) <
               std::min(std::max(rect.left, rect.right), box.right) &&
           std::max(std::min(rect.top, rect.bottom), box.top) <
               std::min(std::max(rect.top, rect.bottom), box.bottom);
}

void DrawBitmapOnDevice(HDC dc, const ole::PICTDESC& desc, const RECT& rect) {
    if (!MayShow(dc, rect)) return;
    if (GetDeviceCaps(dc, TECHNOLOGY) != DT_RASPRINTER) {
        // A device with pixels of its own takes them as the screen does, the same pixels as the
        // stretched DIB without a copy of the whole bitmap; its state is left as it was.
        BITMAP size{};
        GetObject(desc.bmp.hbitmap, sizeof size, &size);
        const int saved = SaveDC(dc);
        DrawBitmapWithPalette(dc, rect, desc.bmp.hbitmap, RECT{0, 0, size.bmWidth, size.bmHeight},
                              desc.bmp.hpal);
        RestoreDC(dc, saved);
        return;
    }
    GlobalBlockLock dib(DibFromBitmap(desc.bmp.hbitmap, desc.bmp.hpal));
    if (!dib.data()) return;
    const auto* info = static_cast<const BITMAPINFO*>(dib.data());
    StretchDIBits(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0, 0,
                  info->bmiHeader.biWidth, info->bmiHeader.biHeight, FindDibBits(info), info, DIB_RGB_COLORS,
                  SRCCOPY);
}

void DrawMetafileOnDevice(HDC dc, const ole::PICTDESC& desc, const RECT& rect) {
    const float scaleX = static_cast<float>(GetDeviceCaps(dc, LOGPIXELSX)) /
                         static_cast<float>(ScreenPixelsPerInch(LOGPIXELSX));
    const float scaleY = static_cast<float>(GetDeviceCaps(dc, LOGPIXELSY)) /
                         static_cast<float>(ScreenPixelsPerInch(LOGPIXELSY));
    const auto scaled = [](int value, float scale) {
        return SaturatedInt(static_cast<float>(value) * scale);
    };
    const int saved = SaveDC(dc);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, desc.wmf.xExt, desc.wmf.yExt, nullptr);
    SetViewportOrgEx(dc, scaled(rect.left, scaleX), scaled(rect.top, scaleY), nullptr);
    SetViewportExtEx(dc, scaled(rect.right - rect.left, scaleX), scaled(rect.bottom - rect.top, scaleY),
                     nullptr);
    EnumMetaFile(dc, desc.wmf.hmeta, EnumMetaFileProc, 0);
    SetMapMode(dc, MM_TEXT);
    RestoreDC(dc, saved);
}

void DrawIconOnDevice(HDC dc, HICON icon, const RECT& rect) {
    HBITMAP bitmap = IconToBitmap(icon);
    if (!bitmap) return;
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    StretchBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, memory, 0, 0,
               GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

}  // namespace

HBITMAP IconToBitmap(HICON icon) {
    const int iconWidth = GetSystemMetrics(SM_CXICON), iconHeight = GetSystemMetrics(SM_CYICON);
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(memory, iconWidth, iconHeight);
    HGDIOBJ old = SelectObject(memory, bitmap);
    PatBlt(memory, 0, 0, iconWidth, iconHeight, WHITENESS);
    DrawIcon(memory, 0, 0, icon);
    SelectObject(memory, old);
    DeleteDC(memory);
    return bitmap;
}

void DrawPictureOnScreen(HDC dc, const ole::PICTDESC& desc, const RECT& rect) {
    switch (static_cast<SHORT>(desc.picType)) {
        case ole::PICTYPE_BITMAP: {
            if (!MayShow(dc, rect)) break;
            BITMAP info{};
            GetObject(desc.bmp.hbitmap, sizeof info, &info);
            // Exactly the picture's rectangle, as a printer, a metafile and the picture read back from
            // its stored form have it: one column more would stretch the bitmap into the frame's.
            DrawBitmapWithPalette(dc, rect, desc.bmp.hbitmap, RECT{0, 0, info.bmWidth, info.bmHeight},
                                  desc.bmp.hpal);
            break;
        }
        case ole::PICTYPE_METAFILE:
            DrawMetafileOnScreen(dc, desc.wmf.hmeta, rect);
            break;
        case ole::PICTYPE_ICON:
            DrawIconOnScreen(dc, desc.icon.hicon, rect);
            break;
        default:
            break;
    }
}

void DrawPictureOnDevice(HDC dc, const ole::PICTDESC& desc, const RECT& rect) {
    switch (static_cast<SHORT>(desc.picType)) {
        case ole::PICTYPE_BITMAP:
            DrawBitmapOnDevice(dc, desc, rect);
            break;
        case ole::PICTYPE_METAFILE:
            DrawMetafileOnDevice(dc, desc, rect);
            break;
        case ole::PICTYPE_ICON:
            DrawIconOnDevice(dc, desc.icon.hicon, rect);
            break;
        default:
            break;
    }
}

void DrawPictureFrame(HDC dc, const RECT& rect, int frameType) {
    if (frameType == static_cast<int>(FrameType::None)) return;
    const LONG l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    HPEN darkGrey = CreatePen(PS_SOLID, 0, kDarkGrey);
    HPEN lightGrey = CreatePen(PS_SOLID, 0, kLightGrey);
    HPEN white = CreatePen(PS_SOLID, 0, kWhite);
    HPEN black = CreatePen(PS_SOLID, 0, kBlack);
    HGDIOBJ old = SelectObject(dc, lightGrey);
    const std::initializer_list<POINT> inner = {
        {l + 2, t + 2}, {l + 2, b - 2}, {r - 2, b - 2}, {r - 2, t + 2}, {l + 2, t + 2}};
    Line(dc, inner);
    switch (static_cast<FrameType>(frameType)) {
        case FrameType::Single:
            SelectObject(dc, black);
            Line(dc, inner);
            break;
        case FrameType::Shadow: {
            const COLORREF background = SetBkColor(dc, kBlack);
            OpaqueBox(dc, RECT{r - 2, t + 5, r + 1, b + 1});
            OpaqueBox(dc, RECT{l + 5, b - 2, r - 2, b + 1});
            SetBkColor(dc, background);
            break;
        }
        case FrameType::Raised:
            SelectObject(dc, white);
            Line(dc, {{r, t}, {l, t}, {l, b}});
            Line(dc, {{r - 1, t + 1}, {l + 1, t + 1}, {l + 1, b - 1}});
            SelectObject(dc, darkGrey);
            Line(dc, {{l + 2, b - 2}, {r - 2, b - 2}, {r - 2, t + 2}});
            Line(dc, {{r - 1, t + 2}, {r - 1, b - 1}, {l + 1, b - 1}});
            Line(dc, {{r, t + 1}, {r, b}, {l, b}});
            break;
        case FrameType::Sunken:
            SelectObject(dc, darkGrey);
            Line(dc, {{r, t}, {l, t}, {l, b}});
            Line(dc, {{r - 1, t + 1}, {l + 1, t + 1}, {l + 1, b - 1}});
            SelectObject(dc, lightGrey);
            Line(dc, {{l + 2, b - 2}, {r - 2, b - 2}, {r - 2, t + 2}});
            Line(dc, {{r - 1, t + 2}, {r - 1, b - 1}, {l + 2, b - 1}});
            SelectObject(dc, white);
            Line(dc, {{r, t + 1}, {r, b}, {l + 1, b}});
            break;
        default:
            break;
    }
    SelectObject(dc, old);
    for (HPEN pen : {darkGrey, lightGrey, white, black}) DeleteObject(pen);
}

namespace {

// The rectangle of a size at an offset from a point. A point near the end of the coordinates keeps
// the rectangle far out at that end rather than wrapping round.
RECT Placed(int atX, int atY, int offset, int width, int height) {
    const auto at = [](int from, long long by) { return WithinReach(static_cast<double>(from + by)); };
    return RECT{at(atX, offset), at(atY, offset), at(atX, offset + static_cast<long long>(width)),
                at(atY, offset + static_cast<long long>(height))};
}

}  // namespace

void PictureObject::Draw(HDC dc, int atX, int atY) {
    const int w = DrawWidth(), h = DrawHeight();
    if (desc) RunWithinMemory([&] { DrawPictureOnScreen(dc, *desc, Placed(atX, atY, kInset, w, h)); });
    DrawPictureFrame(dc, Placed(atX, atY, 0, w + kFrameExtra, h + kFrameExtra), FrameKind());
}

void PictureObject::DrawToDevice(HDC dc, int atX, int atY) {
    const int w = DrawWidth(), h = DrawHeight();
    if (desc) RunWithinMemory([&] { DrawPictureOnDevice(dc, *desc, Placed(atX, atY, kInset, w, h)); });
    // Printers get the plain frame for the raised and sunken looks.
    int frame = FrameKind();
    if (frame == static_cast<int>(FrameType::Raised) || frame == static_cast<int>(FrameType::Sunken))
        frame = static_cast<int>(FrameType::Single);
    DrawPictureFrame(dc, Placed(atX, atY, 0, w + kFrameExtra, h + kFrameExtra), frame);
}
