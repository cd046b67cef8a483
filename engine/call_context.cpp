/*
 * Fills the per-call context from a control and window, or from a document, and manages the device
 * context that the call draws with. Each builder clears the whole context first. A call then
 * either takes the window DC with ContextGetDC or adopts a caller's paint DC, and it ends with
 * ContextRelease. The release selects the saved GDI objects back and gives the DC back only if
 * ContextGetDC took it.
 */
#include "engine/call_context.h"

#include "engine/control_link.h"
#include "engine/doc_setup.h"
#include "engine/document.h"
#include "engine/engine_block.h"
#include "engine/engine_errors.h"
#include "engine/gdi_safe.h"
#include "platform/win/gdi.h"
#include "platform/win/paint.h"

bool ContextFromWindow(CallContext* context, CRyx32Ctrl* control, win::HWND window) {
    ContextClear(context);
    context->control = control;
    context->window = window;
    context->block = CtrlEngineBlock(control);
    // The document is made once and kept in the engine block, so later calls reuse it. If
    // DocCreate gives null, the function answers false.
    if (context->block->document == nullptr) {
        context->block->document = DocCreate();
        // Table support is on from the start, as a window's creation sets it: a control that never
        // gets a window keeps its tables through save and load too.
        if (context->block->document != nullptr) context->block->document->tableStatus = 1;
    }
    context->document = context->block->document;
    return context->document != nullptr;
}

bool ContextFromCtrl(CallContext* context, CRyx32Ctrl* control) {
    return ContextFromWindow(context, control, CtrlWindow(control));
}

void ContextFromDoc(CallContext* context, RYXTEXT* document) {
    ContextClear(context);
    // A null document leaves every field empty.
    if (document == nullptr) return;
    context->document = document;
    context->control = document->control;
    context->window = document->window;
    // There is a block only when the document belongs to a control.
    if (document->control != nullptr) context->block = CtrlEngineBlock(document->control);
}

void ContextWithDC(CallContext* context, win::HDC dc, RYXTEXT* document) {
    ContextFromDoc(context, document);
    // The DC kind stays none from the clear, so the release restores objects but never calls
    // ReleaseDC on this DC.
    context->dc = dc;
}

void ContextClear(CallContext* context) {
    *context = CallContext{};
}

bool ContextGetDC(CallContext* context) {
    // A DC already held is reused, so there is no second GetDC and no reset of origins or saved
    // objects.
    if (context->dc != nullptr) return true;
    win::HDC dc = win::GetDC(context->window);
    if (dc == nullptr) {
        EngineErrorIndex = kErrNoDC;
        return false;
    }
    RYXTEXT* document = context->document;
    // The palette is selected and realized only while the document has no stored window DC.
    if (document->windowDC == nullptr && document->palette != nullptr) {
        win::SelectPalette(dc, document->palette, win::FALSE);
        win::RealizePalette(dc);
    }
    // A window's own DC lasts as long as the window; the screen's is only lent for the call.
    if (context->window != nullptr) document->windowDC = dc;
    context->dc = dc;
    const std::int32_t scrollHorz = context->block != nullptr ? context->block->ScrollHorz : 0;
    // The horizontal scroll becomes the DC's window origin, while the vertical scroll is kept in
    // originY.
    win::SetWindowOrgEx(dc, scrollHorz, 0, nullptr);
    context->originY = document->scrollVert;
    context->originX = 0;
    context->bandTop = 0;
    context->bandLeft = 0;
    // A fresh DC has nothing selected by this context, so the saved slots start empty.
    for (win::HGDIOBJ& saved : context->savedObjects) saved = nullptr;
    context->dcKind = kDCGetDC;
    return true;
}

void ContextSetPaintDC(CallContext* context, win::HDC dc) {
    context->dc = dc;
    // The kind none keeps ContextRelease from calling ReleaseDC on the caller's DC.
    context->dcKind = kDCNone;
    for (win::HGDIOBJ& saved : context->savedObjects) saved = nullptr;
}

void ContextRestoreObjects(CallContext* context) {
    // Slots 2 and 3 are selected back before 0 and 1.
    constexpr int kRestoreOrder[] = {2, 3, 0, 1};
    for (int i : kRestoreOrder) {
        SelectObjectSafe(context->dc, context->savedObjects[i]);
        // Each slot is emptied, so a repeated restore selects nothing that was already given back.
        context->savedObjects[i] = nullptr;
    }
}

void ContextRelease(CallContext* context) {
    // A destroyed control's window took its own DC with it.
    if (context->dc == nullptr || context->controlGone) return;
    ContextRestoreObjects(context);
    // Only a DC taken by ContextGetDC goes back to the system; a paint DC stays with its owner.
    if (context->dcKind == kDCGetDC) win::ReleaseDC(context->window, context->dc);
    // The DC is forgotten, so a second release does nothing.
    context->dc = nullptr;
    context->dcKind = kDCNone;
}
