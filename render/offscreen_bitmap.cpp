#include "render/offscreen_bitmap.h"

#include <algorithm>

#include "engine/control_link.h"
#include "engine/gdi_safe.h"
#include "platform/win/gdi.h"

namespace {

constexpr std::int32_t kSpare = 100;

std::int32_t RoundUp(std::int32_t value, std::int32_t step) {
    return (value + step - 1) / step * step;
}

struct SharedBitmap {
    win::HBITMAP bitmap = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Lives for the module: freed on demand, never at exit (GDI may be gone by then).
SharedBitmap& Shared() {
    static SharedBitmap shared;
    return shared;
}

}  // namespace

win::HBITMAP GetSharedOffscreenBitmap(win::HDC dc, std::int32_t width, std::int32_t height) {
    SharedBitmap& shared = Shared();
    if (shared.bitmap != nullptr && shared.width >= width && shared.height >= height) return shared.bitmap;
    // Made anew for the largest listed window as it is now (and the band asked for), whatever the old
    // one measured, so that it is rarely remade.
    const win::SIZE largest = LargestControlWindow();
    const std::int32_t newWidth = RoundUp(std::max(width, largest.cx) + kSpare, 16);
    const std::int32_t newHeight = RoundUp(std::max(height, largest.cy) + kSpare, 8);
    FreeSharedOffscreenBitmap();
    shared.bitmap = win::CreateCompatibleBitmap(dc, newWidth, newHeight);
    if (shared.bitmap == nullptr) return nullptr;
    shared.width = newWidth;
    shared.height = newHeight;
    return shared.bitmap;
}

void FreeSharedOffscreenBitmap() {
    SharedBitmap& shared = Shared();
    DeleteObjectSafe(shared.bitmap);
    shared = SharedBitmap{};
}
