#include "engine/dp_format.h"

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
    par->cellLeftIndent = 0;
    par->spaceBefore = block->dpSpaceBefore + 1;
    par->tabStep = block->dpTabStep;
    if (block->DPPar != nullptr) {
        DACopy(&par->tabs, &block->DPPar->tabs);
        par->border = block->DPPar->border;
    }
}
