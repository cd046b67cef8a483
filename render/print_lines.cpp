// Printing paragraphs into one region of the paper without page breaks; the lines themselves are
// drawn by the painter's routine in its paper mode.
#include <algorithm>

#include "engine/call_context.h"
#include "engine/document.h"
#include "engine/paragraph.h"
#include "platform/win/gdi.h"
#include "render/back_picture.h"
#include "render/doc_layout.h"
#include "render/page_formatter.h"
#include "render/print_state.h"

int PrintRegion(win::HDC dc, RYXTEXT* document, std::int32_t paperY, std::int32_t xOffset,
                std::int32_t height, std::int32_t top, std::int32_t limit, std::int32_t* yReached,
                int printFlags) {
    const std::int32_t bottom = std::min(top + height, limit);
    CallContext context;
    ContextWithDC(&context, dc, document);
    context.bandTop = top;
    context.bandHeight = bottom - top;
    context.paintBand = {0, top, document->docWidth, bottom};
    context.originX = -xOffset;
    context.originY = top - paperY;
    if ((printFlags & kPrintBackPicture) != 0 && document->backPictureY >= top &&
        document->backPictureY < bottom)
        DrawBackPictureOnDC(dc, document, xOffset, paperY, top);
    const std::int32_t first = ParAtY(document, top, 0);
    std::int32_t y = top;
    bool restack = false;
    bool all = true;
    for (std::int32_t p = first; p < document->parCount; ++p) {
        if (DocPar(document, p)->top >= bottom) {
            all = false;
            break;
        }
        const bool valid = (DocPar(document, p)->flags & kParLinesValid) != 0;
        const int full = PrintParLines(&context, p, &y);
        if (!valid) {
            DocLayoutFrom(document, p, 2);
            restack = true;
        }
        if (full != 0) {
            all = false;
            break;
        }
    }
    if (restack) DocLayoutFrom(document, first, 0);
    ContextRelease(&context);
    *yReached = y;
    return top + height >= limit || all ? 1 : 0;
}
