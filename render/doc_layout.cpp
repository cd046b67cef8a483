#include "render/doc_layout.h"

#include <algorithm>

#include "engine/call_context.h"
#include "engine/document.h"
#include "engine/fragment_object.h"
#include "engine/notify.h"
#include "engine/par_stack.h"
#include "engine/paragraph.h"
#include "engine/table_record.h"
#include "render/paginate.h"

namespace {

constexpr std::int32_t kMinDocWidth = 40;

bool InTable(const ParRecord* par) {
    return par->tableId >= 0;
}

}  // namespace

void DocLayoutFrom(RYXTEXT* document, std::int32_t first, std::int32_t count) {
    const std::int32_t n = document->parCount;
    if (n == 0) return;
    // A mark left past the end by deleted paragraphs is none, unless a page walk is still owed.
    if (document->deferredRelayout >= n)
        document->deferredRelayout =
            document->pageWalkFrom != kNoParagraph ? std::min(document->pageWalkFrom, n - 1) : kNoParagraph;
    if (first == n) first = n - 1;
    if (first > n || first < 0) return;

    ParStack stack = ParStackBefore(document, first);
    const std::int32_t last = count > 0 ? std::min(first + count, n) : n;
    if (document->deferredRelayout <= first) {
        // A page walk still owed keeps the mark, so that whoever reads the layout next runs it.
        const bool walkOwed = count > 0 && document->pageWalkFrom != kNoParagraph;
        document->deferredRelayout = walkOwed ? std::min(last, n - 1) : kNoParagraph;
    }

    for (std::int32_t p = first; p < last; ++p) ParStackPlace(document, &stack, p);
    document->docHeight = ClampDocY(stack.bottom + stack.pending);
    if (document->tablesPresent)
        document->docHeight = TableLayoutRows(document, first, count > 0 ? count : -1);
    if (count != 0) return;
    // A layout to the end moves every page after the changed paragraph, and after any paragraph
    // stacked earlier without its pages.
    const std::int32_t walkFrom = std::min(first, document->pageWalkFrom);
    document->pageWalkFrom = kNoParagraph;
    Paginate(document, walkFrom);
}

void DocStackThrough(RYXTEXT* document, std::int32_t last) {
    const std::int32_t n = document->parCount;
    const std::int32_t first = document->deferredRelayout;
    if (first >= n || first < 0 || first > last) return;
    // Table rows are laid out across the whole table: those documents are laid out to the end.
    if (document->tablesPresent || last >= n - 1) {
        DocLayoutFrom(document, first, 0);
        return;
    }
    ParStack stack = ParStackBefore(document, first);
    for (std::int32_t p = first; p <= last; ++p) ParStackPlace(document, &stack, p);
    document->pageWalkFrom = std::min(document->pageWalkFrom, first);
    document->linesOwedFrom = std::min(document->linesOwedFrom, last + 1);
    document->deferredRelayout = last + 1;
}

void DocLayoutLater(RYXTEXT* document, std::int32_t first) {
    if (document->parCount == 0) return;
    first = std::clamp(first, 0, document->parCount - 1);
    document->deferredRelayout = std::min(document->deferredRelayout, first);
    document->pageWalkFrom = std::min(document->pageWalkFrom, first);
}

std::int32_t ParAtY(const RYXTEXT* document, std::int32_t y, std::int32_t x) {
    if (document->tablesPresent)
        return ParAtPoint(x, y, const_cast<RYXTEXT*>(document), 0, document->parCount);
    std::int32_t lo = 0;
    std::int32_t hi = document->parCount - 1;
    if (hi < 0) return 0;
    while (lo < hi) {
        const std::int32_t mid = lo + (hi - lo + 1) / 2;
        if (DocPar(document, mid)->top <= y) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return lo;
}

void DocSetWidth(CallContext* context, std::int32_t width) {
    RYXTEXT* document = context->document;
    if (width == document->docWidth) return;
    // Paragraphs folded away or kept by undo come back with the width they hold, so they follow the
    // change as those in the text do, and their indents limit it alike.
    std::int32_t smallest = kMinDocWidth;
    const auto fits = [&](ParRecord* par) {
        if (!InTable(par)) smallest = std::max(smallest, document->docWidth - par->width);
    };
    for (std::int32_t p = 0; p < document->parCount; ++p) fits(DocPar(document, p));
    ForEachHeldPar(document, fits);
    if (width < smallest) return;
    const std::int32_t change = width - document->docWidth;
    // The items keep their widths; only the lines need breaking again.
    const auto widen = [change](ParRecord* par) {
        if (InTable(par)) return false;
        par->width += change;
        DADestruct(&par->lines);
        par->flags &= ~kParLinesValid;
        return true;
    };
    for (std::int32_t p = 0; p < document->parCount; ++p) {
        if (widen(DocPar(document, p))) document->deferredRelayout = std::min(document->deferredRelayout, p);
    }
    ForEachHeldPar(document, widen);
    document->docWidth = width;
    NotifyChange(document->control, kChangeData, -1);
}
