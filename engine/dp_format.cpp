#include "engine/dp_format.h"

#include <cstdint>

#include "engine/document.h"
#include "engine/engine_block.h"
#include "engine/paragraph.h"

void ApplyDPFormat(const EngineBlock* block, const RYXTEXT* document, ParRecord* par) {
    par->alignment = (par->alignment & ~7) | (block->dpAlignment & 7);
    par->width = document->docWidth - block->dpRightIndent - block->dpLeftIndent;
    par->left = block->dpLeftIndent;
    par->firstIndent = block->dpFirstIndent;
    if (block->dpFirstIndent < 0) {
        // The first line's edge is the paragraph's left edge.
        par->left += block->dpFirstIndent;
        par->width -= block->dpFirstIndent;
    }
    // Outside a table the offset is the left edge itself: layout puts every paragraph at its offset
    // while the document has tables, and 0 would move text made from these values onto the gutter.
    par->cellLeftIndent = par->tableId >= 0 ? 0 : par->left;
    par->spaceBefore = block->dpSpaceBefore + 1;
    par->tabStep = block->dpTabStep;
    // Applied to the scratch paragraph itself, its own tab list and border stay as they are.
    if (block->DPPar != nullptr && block->DPPar != par) {
        DACopy(&par->tabs, &block->DPPar->tabs);
        par->border = block->DPPar->border;
    }
}

void LoadDPFormat(EngineBlock* block, const RYXTEXT* document, const ParRecord* par) {
    // The three alignment bits, sign-extended.
    block->dpAlignment = static_cast<std::int32_t>(static_cast<std::uint32_t>(par->alignment) << 29) >> 29;
    block->dpLeftIndent = par->left;
    block->dpRightIndent = document->docWidth - par->width - par->left;
    block->dpFirstIndent = par->firstIndent;
    if (par->firstIndent < 0) block->dpLeftIndent = par->left - par->firstIndent;
    block->dpSpaceBefore = par->spaceBefore - 1;
    block->dpTabStep = par->tabStep;
    if (block->DPPar != nullptr) DACopy(&block->DPPar->tabs, &par->tabs);
}
