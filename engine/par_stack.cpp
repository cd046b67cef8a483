#include "engine/par_stack.h"

#include <algorithm>

#include "engine/border.h"
#include "engine/document.h"
#include "engine/paragraph.h"
#include "engine/table_record.h"

namespace {

constexpr std::int32_t kTableGap = 4;

bool InBuiltTable(const ParRecord* par) {
    return par->table != nullptr && TableCellOf(par) != nullptr;
}

std::int64_t BottomOf(const ParRecord* par) {
    return std::int64_t{par->top} + par->height + par->spaceAfter;
}

}  // namespace

std::int32_t ClampDocY(std::int64_t y) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(y, -kMaxDocY, kMaxDocY));
}

std::int32_t TableYAfter(const RYXTEXT* document, std::int32_t index) {
    const ParRecord* par = DocPar(document, index);
    const TableCell* cell = TableCellOf(par);
    std::int64_t y = std::int64_t{cell->top} + cell->height;
    if (TableFirstPar(par->table) + par->table->parCount - 1 == index) y += kTableGap;
    return ClampDocY(y);
}

ParStack ParStackBefore(RYXTEXT* document, std::int32_t index) {
    ParStack stack;
    ParRecord* previous = index > 0 ? DocPar(document, index - 1) : nullptr;
    if (index < document->parCount) {
        ParRecord* par = DocPar(document, index);
        // Below a table a paragraph's borders join nothing.
        if (previous != nullptr && InBuiltTable(previous) && !InBuiltTable(par)) previous = nullptr;
        stack.pending = BorderJoinSpacing(previous, par);
    }
    // Paragraphs pulled up by a negative space before may end above the ones before them: the running
    // bottom reaches back to the last paragraph that was placed below everything before it.
    for (std::int32_t k = index - 1; k >= 0; --k) {
        const ParRecord* par = DocPar(document, k);
        if (InBuiltTable(par)) {
            stack.bottom = std::max<std::int64_t>(stack.bottom, TableYAfter(document, k));
            break;
        }
        stack.bottom = std::max(stack.bottom, BottomOf(par));
        if (par->spaceBefore >= 0) break;
    }
    return stack;
}

void ParStackPlace(RYXTEXT* document, ParStack* stack, std::int32_t index) {
    ParRecord* par = DocPar(document, index);
    // A stored space before of 0 counts as no space, as 1 does, so that the top never keeps a value
    // from an earlier layout.
    const std::int32_t stored = par->spaceBefore;
    std::int64_t top = par->top;
    if (stored >= 0) top = stack->bottom + std::max(stored, 1) - 1;
    top += stack->pending;
    // The table layout moves the paragraphs of tables to their cells.
    if (document->tablesPresent) par->left = par->cellLeftIndent;
    if (stored < 0) top = std::int64_t{index > 0 ? DocPar(document, index - 1)->top : 0} + stored + 1;
    par->top = ClampDocY(top);
    stack->bottom = std::max(stack->bottom, BottomOf(par));
    const std::int32_t next = index + 1;
    stack->pending = BorderJoinSpacing(par, next < document->parCount ? DocPar(document, next) : nullptr);
}
