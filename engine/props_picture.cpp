// Codes of the background picture and the palette: the pictures stay the control's; the document keeps
// their handles, the picture's size and place, and draws it under the text.
#include <algorithm>

#include "engine/call_context.h"
#include "engine/control_link.h"
#include "engine/document.h"
#include "engine/engine_block.h"
#include "engine/engine_props.h"
#include "engine/prop_request.h"
#include "engine/repaint.h"
#include "engine/units.h"
#include "platform/ole/picture.h"
#include "platform/win/gdi.h"
#include "platform/win/paint.h"
#include "platform/win/tick_count.h"
#include "platform/win/window.h"

namespace {

constexpr int kDesignMode = 1;
constexpr int kHimetricPerInch = 2540;

win::RECT PictureRect(const RYXTEXT* document, const EngineBlock* block) {
    const std::int32_t left = document->backPictureX - block->ScrollHorz;
    const std::int32_t top = document->backPictureY - document->scrollVert;
    return win::RECT{left, top, left + document->backPictureSize.cx, top + document->backPictureSize.cy};
}

void InvalidatePicture(CallContext* context) {
    if (context->window == nullptr || context->document->backPicture == nullptr) return;
    const win::RECT box = PictureRect(context->document, context->block);
    win::InvalidateRect(context->window, &box, win::TRUE);
}

// HIMETRIC to pixels on the desktop's device context.
std::int32_t HimetricToPixels(std::int32_t himetric, int axis) {
    win::HDC screen = win::GetDC(nullptr);
    const int dpi = win::GetDeviceCaps(screen, axis);
    win::ReleaseDC(nullptr, screen);
    return static_cast<std::int32_t>((static_cast<std::int64_t>(himetric) * dpi + kHimetricPerInch / 2) /
                                     kHimetricPerInch);
}

// The bitmap of the control's background picture, or none for any other kind of picture.
win::HBITMAP PictureBitmap(ole::IPicture* picture, win::SIZE* size) {
    ole::SHORT type = ole::PICTYPE_NONE;
    ole::OLE_HANDLE handle = 0;
    if (picture == nullptr || picture->get_Type(&type) != ole::S_OK || type != ole::PICTYPE_BITMAP ||
        picture->get_Handle(&handle) != ole::S_OK || handle == 0)
        return nullptr;
    ole::OLE_XSIZE_HIMETRIC width = 0;
    ole::OLE_YSIZE_HIMETRIC height = 0;
    picture->get_Width(&width);
    picture->get_Height(&height);
    *size = win::SIZE{HimetricToPixels(width, win::LOGPIXELSX), HimetricToPixels(height, win::LOGPIXELSY)};
    return reinterpret_cast<win::HBITMAP>(static_cast<std::uintptr_t>(handle));
}

// The picture the control has just taken: its old place and its new one are painted again.
int SetBackPicture(CallContext* context) {
    RYXTEXT* document = context->document;
    InvalidatePicture(context);
    const ole::PictureHolder* holder =
        context->control != nullptr ? CtrlBackPicture(context->control) : nullptr;
    win::SIZE size{};
    document->backPicture = PictureBitmap(holder != nullptr ? holder->m_pPict : nullptr, &size);
    document->backPictureSize = document->backPicture != nullptr ? size : win::SIZE{};
    InvalidatePicture(context);
    if (context->window != nullptr) win::UpdateWindow(context->window);
    return 0;
}

// The picture moves to the offsets kept in the engine block.
int RefreshBackPicture(CallContext* context) {
    RYXTEXT* document = context->document;
    if (document->backPicture == nullptr) return 0;
    InvalidatePicture(context);
    TakeBackPictureOffsets(context);
    InvalidatePicture(context);
    return 0;
}

// -1 when the picture at its place overlaps the visible part of the window.
std::int32_t BackPictureInView(CallContext* context) {
    const RYXTEXT* document = context->document;
    if (document->backPicture == nullptr) return 0;
    const win::RECT box = PictureRect(document, context->block);
    const EngineBlock* block = context->block;
    const bool overlaps =
        box.right > 0 && box.bottom > 0 && box.left < block->clientWidth && box.top < block->clientHeight;
    return overlaps ? -1 : 0;
}

// Offsets kept as given, in twips; in design mode the picture moves at once.
int SetBackPictureOffset(CallContext* context, PropCode code, std::int32_t twips) {
    EngineBlock* block = context->block;
    if (code == PropCode::BackPictureX)
        block->BackPictureX = twips;
    else
        block->BackPictureY = twips;
    if (CtrlGetRunMode(context->control) != kDesignMode) return 0;
    InvalidatePicture(context);
    TakeBackPictureOffsets(context);
    RepaintAll(context);
    if (context->window != nullptr) win::UpdateWindow(context->window);
    return 0;
}

// The palette of the control's picture becomes the document's, for this window, from now.
int SetPalette(CallContext* context, const ole::PictureHolder* holder) {
    ole::OLE_HANDLE palette = 0;
    if (holder == nullptr || holder->m_pPict == nullptr || holder->m_pPict->get_hPal(&palette) != ole::S_OK ||
        palette == 0)
        return 0;
    RYXTEXT* document = context->document;
    document->palette = reinterpret_cast<win::HPALETTE>(static_cast<std::uintptr_t>(palette));
    document->paletteWindow = context->window;
    document->paletteValue = win::GetTickCount();
    return 0;
}

}  // namespace

void TakeBackPictureOffsets(CallContext* context) {
    context->document->backPictureX = TwipsToPxX(context->block->BackPictureX);
    context->document->backPictureY = TwipsToPxY(context->block->BackPictureY);
}

bool SetPictureProp(CallContext* context, PropCode code, win::LPARAM value, int* outcome) {
    switch (code) {
        case PropCode::BackPicture:
            *outcome = SetBackPicture(context);
            return true;
        case PropCode::BackPictureRefresh:
            *outcome = RefreshBackPicture(context);
            return true;
        case PropCode::BackPictureX:
        case PropCode::BackPictureY:
            *outcome = SetBackPictureOffset(context, code, PropValue(value));
            return true;
        case PropCode::Palette:
            *outcome = SetPalette(context, reinterpret_cast<const ole::PictureHolder*>(value));
            return true;
        default:
            return false;
    }
}

bool GetPictureProp(CallContext* context, PropCode code, win::LPARAM result, int* outcome) {
    switch (code) {
        case PropCode::BackPictureRefresh:
            *outcome = AnswerShort(result, BackPictureInView(context));
            return true;
        case PropCode::BackPictureX:
            *outcome = AnswerLong(result, context->block->BackPictureX);
            return true;
        case PropCode::BackPictureY:
            *outcome = AnswerLong(result, context->block->BackPictureY);
            return true;
        default:
            return false;
    }
}
