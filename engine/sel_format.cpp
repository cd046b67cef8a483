/*
 * Applies paragraph formats, tab stops and borders to every paragraph from the selection start's
 * paragraph to the selection end's, and reads those settings back as one common value. Setters go
 * through ChangeSelPars, which runs a per-paragraph callback, re-breaks only the paragraphs it
 * reports changed and sends one notification at the end. Most getters go through CommonValue,
 * which compares each paragraph's value with the first one's. The tab getters loop on their own,
 * because a paragraph without the asked-for tab is treated differently. Everything starts from
 * SelClamped, which fails only when the document has no paragraph.
 */
#include "engine/sel_format.h"

#include <algorithm>
#include <utility>

#include "engine/border.h"
#include "engine/document.h"
#include "engine/notify.h"
#include "engine/par_format.h"
#include "engine/paragraph.h"
#include "engine/table_record.h"
#include "engine/tabs.h"

namespace {

// Calls fn(par) for every selected paragraph; fn answers whether it changed the paragraph, which is
// then marked for re-breaking. Ends with change notification 16.
template <typename Fn>
int ChangeSelPars(RYXTEXT* document, Fn fn) {
    TextPos start;
    TextPos end;
    // Without paragraphs nothing is changed and no notification is sent.
    if (!SelClamped(document, &start, &end)) return 0;
    for (std::int32_t p = start.par; p <= end.par; ++p) {
        ParRecord* par = DocPar(document, p);
        // The paragraph index goes along with the record, and lines are invalidated only when the
        // callback answered true.
        if (fn(par)) ParInvalidateLines(document, par, p);
    }
    // One notification covers the whole selection. It is sent even when no callback reported a
    // change.
    NotifyChange(document->control, kChangeData, -1);
    return 0;
}

// The value that every selected paragraph gives, VALUE_MIXED when they differ, 0 without paragraphs.
template <typename Fn>
std::int32_t CommonValue(const RYXTEXT* document, Fn value) {
    TextPos start;
    TextPos end;
    if (!SelClamped(document, &start, &end)) return 0;
    // The first paragraph's value is the reference, so a one-paragraph selection answers it
    // directly.
    const std::int32_t first = value(DocPar(document, start.par));
    for (std::int32_t p = start.par + 1; p <= end.par; ++p) {
        // Stops at the first difference, so later paragraphs are not read.
        if (value(DocPar(document, p)) != first) return VALUE_MIXED;
    }
    return first;
}

}  // namespace

bool SelClamped(const RYXTEXT* document, TextPos* start, TextPos* end) {
    if (document->parCount <= 0) return false;
    *start = document->selStart;
    *end = document->selEnd;
    // Only the copies are clamped; the document's own selection is left as it is.
    PosClamp(document, start);
    PosClamp(document, end);
    return true;
}

int SetSelParFormat(RYXTEXT* document, const ParFormatValues& values) {
    return ChangeSelPars(document, [&](ParRecord* par) {
        // A paragraph inside a table cell is formatted with its cell's x and width; every other
        // paragraph goes through ParSetFormat alone.
        if (const TableCell* cell = TableCellOf(par); cell != nullptr) {
            ParSetFormatInCell(document, par, cell->x, cell->width, values);
        } else {
            ParSetFormat(document, par, values);
        }
        // Always reports a change, so every selected paragraph is re-broken even when its values
        // already matched.
        return true;
    });
}

bool SelLeftFitsCells(const RYXTEXT* document, std::int32_t left) {
    TextPos start;
    TextPos end;
    if (!SelClamped(document, &start, &end)) return true;
    // Orders the two positions so that the loop runs upward from the lower paragraph.
    if (PosLess(end, start)) std::swap(start, end);
    for (std::int32_t p = start.par; p <= end.par; ++p) {
        const ParRecord* par = DocPar(document, p);
        const TableCell* cell = TableCellOf(par);
        if (cell == nullptr) continue;
        // The text room ends at whichever is nearer: the page width less the paragraph's right
        // indent, or the cell's right edge. For example, docWidth 600 and right indent 20 give
        // 580, and a cell at x 100 with width 200 gives 300, so the edge is 300. A left of 299
        // fits; 300 does not.
        const std::int32_t rightEdge =
            std::min(document->docWidth - ParRightIndent(document, par), cell->x + cell->width);
        // One cell without room is enough to answer false.
        if (left >= rightEdge) return false;
    }
    return true;
}

int SetSelTabLocation(RYXTEXT* document, int i, std::int32_t position) {
    // Passes the new position with -1 as the kind. A paragraph is marked for re-breaking only when
    // TabsSet answers 0.
    return ChangeSelPars(document, [&](ParRecord* par) { return TabsSet(par, i, position, -1) == 0; });
}

int SetSelTabAlignment(RYXTEXT* document, int i, std::int32_t kind) {
    return ChangeSelPars(document, [&](ParRecord* par) { return TabsSet(par, i, -1, kind) == 0; });
}

int AddSelTab(RYXTEXT* document, std::int32_t position, std::int32_t kind) {
    return ChangeSelPars(document, [&](ParRecord* par) { return TabsAdd(par, position, kind) == 0; });
}

int DelSelTab(RYXTEXT* document, std::int32_t position) {
    return ChangeSelPars(document, [&](ParRecord* par) { return TabsDeleteNear(par, position) == 0; });
}

int ClearSelTabs(RYXTEXT* document) {
    return ChangeSelPars(document, [](ParRecord* par) {
        // Clearing is unconditional, so every paragraph counts as changed.
        TabsClear(par);
        return true;
    });
}

int SetSelBorder(RYXTEXT* document, std::int32_t word) {
    // GetSelBorder answers VALUE_MIXED for differing borders, so writing that value back leaves
    // each paragraph's own border alone.
    if (word == VALUE_MIXED) return 0;
    return ChangeSelPars(document, [&](ParRecord* par) {
        // The word is stored whole, while GetSelBorder masks it when reading.
        par->border = word;
        return true;
    });
}

std::int32_t GetSelAlignment(const RYXTEXT* document) {
    // Only the masked alignment bits are compared, so other bits in the field do not make the
    // answer mixed.
    return CommonValue(document, [](const ParRecord* par) { return par->alignment & kAlignMask; });
}

std::int32_t GetSelLeftIndent(const RYXTEXT* document) {
    return CommonValue(document, [](const ParRecord* par) { return ParLeftIndent(par); });
}

std::int32_t GetSelRightIndent(const RYXTEXT* document) {
    return CommonValue(document, [&](const ParRecord* par) { return ParRightIndent(document, par); });
}

std::int32_t GetSelTopIndent(const RYXTEXT* document) {
    // Reported one less than stored: a spaceBefore of 5 reads as 4.
    return CommonValue(document, [](const ParRecord* par) { return par->spaceBefore - 1; });
}

std::int32_t GetSelLineSpacing(const RYXTEXT* document) {
    return CommonValue(document, [](const ParRecord* par) { return par->lineSpacing; });
}

std::int32_t GetSelBottomIndent(const RYXTEXT* document) {
    return CommonValue(document, [](const ParRecord* par) { return par->spaceAfter; });
}

std::int32_t GetSelFirstLineIndent(const RYXTEXT* document) {
    return CommonValue(document, [](const ParRecord* par) { return par->firstIndent; });
}

std::int32_t GetSelTabStep(const RYXTEXT* document) {
    return CommonValue(document, [](const ParRecord* par) { return par->tabStep; });
}

std::int32_t GetSelBorder(const RYXTEXT* document) {
    return CommonValue(document, [](const ParRecord* par) { return par->border & kBorderPropMask; });
}

std::int32_t GetSelTabCount(const RYXTEXT* document) {
    TextPos start;
    TextPos end;
    // Unlike the CommonValue getters, an empty document answers VALUE_MIXED here.
    if (!SelClamped(document, &start, &end)) return VALUE_MIXED;
    int most = 0;
    // Answers the largest count, not a common one: counts 2, 5 and 3 give 5.
    for (std::int32_t p = start.par; p <= end.par; ++p) most = std::max(most, TabsCount(DocPar(document, p)));
    return most;
}

std::int32_t GetSelTabLocation(const RYXTEXT* document, int i) {
    TextPos start;
    TextPos end;
    if (!SelClamped(document, &start, &end)) return VALUE_MIXED;
    std::int32_t found = VALUE_MIXED;
    for (std::int32_t p = start.par; p <= end.par; ++p) {
        const ParRecord* par = DocPar(document, p);
        // An index out of range for this paragraph skips it; if every paragraph is skipped, found
        // stays VALUE_MIXED.
        if (i < 0 || i >= TabsCount(par)) continue;
        const std::int32_t position = TabsGetPos(par, i);
        // The first tab found sets the value and any later different position makes it mixed.
        // Positions 72, none, 72 give 72; positions 72 and 96 give VALUE_MIXED.
        if (found != VALUE_MIXED && position != found) return VALUE_MIXED;
        found = position;
    }
    return found;
}

std::int32_t GetSelTabAlignment(const RYXTEXT* document, int i) {
    TextPos start;
    TextPos end;
    if (!SelClamped(document, &start, &end)) return VALUE_MIXED;
    std::int32_t found = VALUE_MIXED;
    for (std::int32_t p = start.par; p <= end.par; ++p) {
        // Before the first paragraph with a tab i, paragraphs without one are passed over; after it, a
        // paragraph without one differs.
        const std::int32_t kind = TabsGetAlign(DocPar(document, p), i);
        if (found == VALUE_MIXED) {
            // A negative kind counts as no tab here. Once a kind has been found, a negative answer
            // differs like any other.
            if (kind >= 0) found = kind;
        } else if (kind != found) {
            return VALUE_MIXED;
        }
    }
    return found;
}
