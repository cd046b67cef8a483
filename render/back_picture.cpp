/*
 * Draws the document's background bitmap, either into the context's paint band on the screen or
 * onto a printed page. Both entry points go through CopyPicture, which selects the bitmap into a
 * temporary memory DC and copies it at full size with BitBlt. DrawBackPicture turns document
 * coordinates into band coordinates by subtracting the band origin. DrawBackPictureOnDC adds a
 * page offset instead.
 */
#include "render/back_picture.h"

#include "engine/call_context.h"
#include "engine/document.h"
#include "platform/win/gdi.h"

namespace {

// Copies the picture through a memory DC to (x, y) of the DC, at its full size.
bool CopyPicture(win::HDC dc, const RYXTEXT* document, std::int32_t x, std::int32_t y, bool withPalette) {
    win::HDC memory = win::CreateCompatibleDC(nullptr);
    if (memory == nullptr) return false;
    win::HPALETTE oldPalette = nullptr;
    // Only the screen path asks for the document palette; printing passes false and copies without
    // it.
    if (withPalette && document->palette != nullptr) {
        oldPalette = win::SelectPalette(memory, document->palette, win::FALSE);
        win::RealizePalette(memory);
    }
    win::HGDIOBJ old = win::SelectObject(memory, document->backPicture);
    win::BitBlt(dc, x, y, document->backPictureSize.cx, document->backPictureSize.cy, memory, 0, 0,
                win::SRCCOPY);
    // The old bitmap and palette go back into the memory DC before it is deleted, so the
    // document's objects are not left selected in it.
    win::SelectObject(memory, old);
    if (oldPalette != nullptr) win::SelectPalette(memory, oldPalette, win::FALSE);
    win::DeleteDC(memory);
    return true;
}

}  // namespace

bool DrawBackPicture(CallContext* context) {
    const RYXTEXT* document = context->document;
    // A document without a picture counts as drawn, so painting of the band goes on.
    if (document->backPicture == nullptr) return true;
    // The caller's background mode is saved here and put back after the copy.
    const int mode = win::SetBkMode(context->dc, win::TRANSPARENT);
    const bool drawn = CopyPicture(context->dc, document, document->backPictureX - context->originX,
                                   document->backPictureY - context->originY, true);
    win::SetBkMode(context->dc, mode);
    return drawn;
}

void DrawBackPictureOnDC(win::HDC dc, const RYXTEXT* document, std::int32_t xOffset, std::int32_t paperY,
                         std::int32_t pageTop) {
    // A device whose raster caps lack RC_BITBLT gets no picture, and the result of the copy is not
    // reported.
    if (document->backPicture == nullptr || (win::GetDeviceCaps(dc, win::RASTERCAPS) & win::RC_BITBLT) == 0)
        return;
    // Example: a picture at document y 500 on a page whose top is 400, drawn at paperY 100, lands
    // at y 200.
    CopyPicture(dc, document, xOffset + document->backPictureX, document->backPictureY + paperY - pageTop,
                false);
}
