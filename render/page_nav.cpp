// Moving a position to a line of the document, to a line of its page and to a page, keeping the
// caret's x.
#include "render/page_nav.h"

#include <algorithm>

#include "engine/call_context.h"
#include "engine/caret_state.h"
#include "engine/cursor.h"
#include "engine/cursor_lines.h"
#include "engine/document.h"
#include "engine/paragraph.h"
#include "render/page_entry.h"
#include "render/paginate.h"

namespace {

std::int32_t PageCount(const RYXTEXT* document) {
    return static_cast<std::int32_t>(document->pageTable.count);
}

// The position at the caret's x on line n of page `page`.
void PageLinePosition(CallContext* context, std::int32_t page, std::int32_t n, TextPos* position) {
    RYXTEXT* document = context->document;
    const PageEntry* entry = PageAt(&document->pageTable, page);
    // The next page's first paragraph limits the search to paragraphs that begin on this page; the
    // last page uses parCount.
    const std::int32_t nextFirst = page + 1 < PageCount(document)
                                       ? PageAt(&document->pageTable, page + 1)->firstPar
                                       : document->parCount;
    // Stops on the last of them whose page line is at or below n.
    std::int32_t p = entry->firstPar;
    while (p + 1 < nextFirst && DocPar(document, p + 1)->pageLine <= n) ++p;
    EnsureLines(context, p);
    const ParRecord* par = DocPar(document, p);
    std::int32_t line = 0;
    std::int32_t y = par->top;
    std::int32_t count = par->pageLine;
    if (p == entry->firstPar) {
        line = entry->firstLine;
        y = page > 0 ? PageAt(&document->pageTable, page - 1)->end : par->top;
        count = 0;
    }
    for (; count < n && line + 1 < ParLineCount(par); ++count, ++line) y += ParLineHeight(par, line);
    // One pixel in lands inside the line; a y past the page end is pulled back to end - 1, so end
    // 2000 and y 2010 give 1999.
    const std::int32_t target = y < entry->end ? y + 1 : entry->end - 1;
    XYToCursor(context, document->caret.x, target, position);
}

}  // namespace

int GotoLine(CallContext* context, TextPos* position, std::int32_t n) {
    RYXTEXT* document = context->document;
    n = std::max(n, 0);
    CursorToXY(context, position->par, position->offset);
    if (document->parCount == 0) return 1;
    const std::int32_t p = ParAtLineNumber(document, n);
    EnsureLines(context, p);
    const ParRecord* par = DocPar(document, p);
    std::int32_t y = par->top;
    for (std::int32_t i = 0; i < n - par->docLine && i < ParLineCount(par); ++i) y += ParLineHeight(par, i);
    XYToCursor(context, document->caret.x, y + 1, position);
    return 1;
}

int GotoPageLine(CallContext* context, TextPos* position, std::int32_t n) {
    RYXTEXT* document = context->document;
    // The owed layout runs first so the page table and page lines read below are current.
    LayoutOwed(context);
    // With fewer than two pages a page line is a document line.
    if (PageCount(document) < 2) return GotoLine(context, position, n);
    CursorToXY(context, position->par, position->offset);
    PageLinePosition(context, document->caret.page, std::max(n, 0), position);
    return 1;
}

int GotoPage(CallContext* context, TextPos* position, std::int32_t page) {
    RYXTEXT* document = context->document;
    LayoutOwed(context);
    CursorToXY(context, position->par, position->offset);
    if (PageCount(document) == 0 || document->parCount == 0) return 1;
    // With 3 pages, page 7 becomes 2 and -1 becomes 0; the caret's page line is kept.
    page = std::clamp(page, 0, PageCount(document) - 1);
    PageLinePosition(context, page, document->caret.pageLine, position);
    return 1;
}
