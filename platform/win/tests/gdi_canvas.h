// A memory DC over a white bitmap, and its pixels read back, for the drawing tests.
#pragma once

#include <vector>

#include "platform/win/gdi.h"

namespace win::testing {

class Canvas {
  public:
    Canvas(int width, int height) : width_(width), height_(height) {
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateCompatibleBitmap(dc_, width, height);
        old_ = SelectObject(dc_, bitmap_);
        RECT all{0, 0, width, height};
        FillRect(dc_, &all, GetStockObject(WHITE_BRUSH));
    }
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }

    // Every pixel as 0xRRGGBB, top row first.
    std::vector<DWORD> Pixels() const {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width_, -height_, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        std::vector<DWORD> pixels(static_cast<size_t>(width_ * height_));
        GetDIBits(dc_, bitmap_, 0, static_cast<UINT>(height_), pixels.data(), &info, DIB_RGB_COLORS);
        for (DWORD& p : pixels) p &= 0xFFFFFF;
        return pixels;
    }
    int Inked() const {
        int count = 0;
        for (DWORD p : Pixels()) count += p != 0xFFFFFF;
        return count;
    }

  private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

// Paints one pixel in a colour through a solid brush, as the product paints.
inline void Dot(HDC dc, int x, int y, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    const RECT pixel{x, y, x + 1, y + 1};
    FillRect(dc, &pixel, brush);
    DeleteObject(brush);
}

}  // namespace win::testing
