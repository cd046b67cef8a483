/*
 * Keeps a copy of what lies under a transparent window in the document's offscreen bitmap. During
 * a paint, TransparentRepaint decides whether the copy must be refreshed. If it must, it
 * invalidates the parent, sends the parent WM_PAINT, sets parentPainted and sends this window
 * WM_PAINT; the nested call then takes the capture path and BitBlts the screen into the bitmap.
 * pendingRegion accumulates device area already captured, so a paint whose area is wholly inside
 * it skips the round-trip.
 */
#include "engine/transparent_repaint.h"

#include "engine/call_context.h"
#include "engine/document.h"
#include "engine/engine_block.h"
#include "engine/engine_errors.h"
#include "engine/gdi_safe.h"
#include "platform/win/gdi.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

namespace {

// The region of the clip that has not been captured yet; none when all of it has.
win::HRGN Uncaptured(win::HRGN clip, win::HRGN captured) {
    // The caller owns the region returned. A region with nothing left is deleted here, and null is
    // returned instead.
    win::HRGN rest = win::CreateRectRgn(0, 0, 0, 0);
    const int kind = captured != nullptr ? win::CombineRgn(rest, clip, captured, win::RGN_DIFF)
                                         : win::CombineRgn(rest, clip, nullptr, win::RGN_COPY);
    if (kind != win::NULLREGION) return rest;
    win::DeleteObject(rest);
    return nullptr;
}

// The captured region after this paint: grown by a simple clip, else what remains of it outside the clip.
win::HRGN NextCaptured(win::HRGN clip, win::HRGN captured, bool simple) {
    // A complex clip with nothing captured yet leaves nothing captured.
    if (!simple && captured == nullptr) return nullptr;
    win::HRGN next = win::CreateRectRgn(0, 0, 0, 0);
    if (simple) {
        // A simple clip adds to the captured area; a complex one removes its area from it.
        win::CombineRgn(next, clip, captured, captured != nullptr ? win::RGN_OR : win::RGN_COPY);
    } else {
        win::CombineRgn(next, captured, clip, win::RGN_DIFF);
    }
    return next;
}

// The parent paints the area first, so that what this window shows under its text is current; then
// this window paints itself again and takes the copy in that nested paint.
void PaintParentFirst(CallContext* context, const win::RECT& device) {
    win::HWND window = context->window;
    win::HWND parent = win::GetParent(window);
    win::RECT inParent = device;
    // The RECT is mapped as its two corner points into the parent's client coordinates.
    win::MapWindowPoints(window, parent, reinterpret_cast<win::POINT*>(&inParent), 2);
    // The parent is invalidated with erase so its background is drawn again; this window is
    // invalidated without erase.
    if (parent != nullptr) win::InvalidateRect(parent, &inParent, win::TRUE);
    win::InvalidateRect(window, &device, win::FALSE);
    if (parent != nullptr) win::SendMessage(parent, win::WM_PAINT, 0, 0);
    // This is set before the nested paint, so the TransparentRepaint call inside that paint skips
    // the parent step and captures.
    context->document->parentPainted = 1;
    win::SendMessage(window, win::WM_PAINT, 0, 0);
}

bool Capture(CallContext* context, win::HDC dc, const win::RECT& clip, std::int32_t shift) {
    RYXTEXT* document = context->document;
    win::HDC memory = win::CreateCompatibleDC(dc);
    if (memory == nullptr) return false;
    const win::HGDIOBJ old = win::SelectObject(memory, document->offscreenBitmap);
    win::SetWindowOrgEx(memory, 0, 0, nullptr);
    // The destination x is moved left by the horizontal scroll, so the bitmap holds unscrolled
    // coordinates. The old object is selected back before the memory DC is deleted.
    win::BitBlt(memory, clip.left - shift, clip.top, clip.right - clip.left, clip.bottom - clip.top, dc,
                clip.left, clip.top, win::SRCCOPY);
    win::SelectObject(memory, old);
    win::DeleteDC(memory);
    return true;
}

}  // namespace

TransparentStep TransparentRepaint(CallContext* context, win::HDC dc, const win::RECT& clip, int clipKind) {
    RYXTEXT* document = context->document;
    win::HWND window = context->window;
    const bool erased = document->offscreenBitmap != nullptr && document->eraseCount != 0;
    // With no window, or with neither a recorded erase nor a pending parent paint, the caller
    // simply paints.
    if (window == nullptr || (!erased && document->parentPainted == 0)) return TransparentStep::Paint;
    const std::int32_t shift = context->block->ScrollHorz;
    if (document->parentPainted == 0) {
        // The clip is moved by the horizontal scroll into device coordinates. Example: left 300
        // with a scroll of 40 gives 260.
        const win::RECT device{clip.left - shift, clip.top, clip.right - shift, clip.bottom};
        const bool simple = clipKind == win::SIMPLEREGION;
        // A first simple clip with nothing recorded skips the parent round-trip: it records the
        // clip and falls through to capture directly.
        if (!simple || document->pendingRegion != nullptr) {
            win::HRGN clipRegion = win::CreateRectRgn(device.left, device.top, device.right, device.bottom);
            win::HRGN rest = Uncaptured(clipRegion, document->pendingRegion);
            if (rest == nullptr) {
                // All of it was captured before: the copy serves as it is.
                win::DeleteObject(clipRegion);
                win::RedrawWindow(window, nullptr, nullptr, win::RDW_UPDATENOW | win::RDW_FRAME);
                return TransparentStep::Paint;
            }
            // rest is needed only to test for emptiness.
            win::DeleteObject(rest);
            // next is computed from the old pendingRegion before that region is deleted and
            // replaced.
            win::HRGN next = NextCaptured(clipRegion, document->pendingRegion, simple);
            DeleteObjectSafe(document->pendingRegion);
            document->pendingRegion = next;
            win::DeleteObject(clipRegion);
            PaintParentFirst(context, device);
            document->eraseCount = 0;
            // The nested WM_PAINT has already painted and captured, so this paint stops.
            return TransparentStep::End;
        }
        document->pendingRegion = win::CreateRectRgn(device.left, device.top, device.right, device.bottom);
    }
    // First pending updates are painted now, then the whole window is invalidated with erase,
    // which queues a further paint.
    win::RedrawWindow(window, nullptr, nullptr, win::RDW_UPDATENOW | win::RDW_FRAME);
    win::RedrawWindow(window, nullptr, nullptr, win::RDW_INVALIDATE | win::RDW_ERASE | win::RDW_FRAME);
    document->parentPainted = 0;
    document->eraseCount = 0;
    // This is set before the copy is tried, so it stays set even when Capture fails.
    document->offscreenCopied = 1;
    if (!Capture(context, dc, clip, shift)) {
        // Without a memory DC nothing is copied; the error is recorded and painting stops.
        EngineErrorIndex = kErrNoDC;
        return TransparentStep::End;
    }
    return TransparentStep::Paint;
}
