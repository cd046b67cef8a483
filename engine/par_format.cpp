#include "engine/par_format.h"

#include <algorithm>

#include "engine/document.h"
#include "engine/paragraph.h"

namespace {

constexpr std::int32_t kCellLeftPadding = 12;   // text in a cell starts this far right of the cell's x
constexpr std::int32_t kCellMinFirstLine = 24;  // a first line keeps at least this width in a cell
constexpr std::int32_t kMinTabStep = 16;

bool Given(std::int32_t value) {
    return value != VALUE_MIXED;
}

// A new first-line indent moves the left edge so that the other lines stay put, never taking the
// first line left of `floor`; the width follows the edge.
void ApplyFirstIndent(ParRecord* par, std::int32_t indent, std::int32_t floor) {
    const std::int32_t old = par->firstIndent;
    std::int32_t newLeft = par->left;
    if (old >= 0 && indent < 0) {
        newLeft = std::max(par->left + indent, std::min(floor, par->left));
    } else if (old < 0 && indent >= 0) {
        newLeft = par->left - old;
    } else if (old < 0 && indent < 0) {
        newLeft = std::max(par->left - old + indent, floor);
    }
    par->width += par->left - newLeft;
    par->left = newLeft;
    par->firstIndent = indent;
}

// Alignment, spacing and tab step: the same in and outside tables.
void ApplySpacing(ParRecord* par, const ParFormatValues& values) {
    if (Given(values.alignment))
        par->alignment = (par->alignment & ~kAlignMask) | (values.alignment & kAlignMask);
    if (Given(values.spaceBefore)) par->spaceBefore = values.spaceBefore + 1;
    if (Given(values.tabStep)) par->tabStep = values.tabStep < kMinTabStep ? 0 : values.tabStep;
    if (Given(values.spaceAfter)) par->spaceAfter = values.spaceAfter;
    if (Given(values.lineSpacing)) par->lineSpacing = values.lineSpacing;
}

}  // namespace

std::int32_t ParLeftIndent(const ParRecord* par) {
    return par->left - std::min(par->firstIndent, 0);
}

std::int32_t ParRightIndent(const RYXTEXT* document, const ParRecord* par) {
    return document->docWidth - par->width - par->left;
}

void ParSetFormat(const RYXTEXT* document, ParRecord* par, const ParFormatValues& values) {
    const std::int32_t docWidth = document->docWidth;
    std::int32_t left = par->left;
    if (Given(values.left)) {
        // The stored edge is the first line's, which a hanging indent puts left of the others.
        left = values.left + std::min(par->firstIndent, 0);
    }
    const std::int32_t right = Given(values.right) ? values.right : ParRightIndent(document, par);
    if (docWidth - kMinTextWidth > left + right) {
        par->left = left;
        par->cellLeftIndent = left;
        par->width = docWidth - right - left;
    }
    if (Given(values.firstIndent)) {
        ApplyFirstIndent(par, values.firstIndent, kMinLeftIndent);
        par->cellLeftIndent = par->left;
    }
    if (docWidth - par->left - par->width < 0) par->width = docWidth - par->left;
    ApplySpacing(par, values);
}

void ParSetFormatInCell(const RYXTEXT* document, ParRecord* par, std::int32_t cellX, std::int32_t cellWidth,
                        const ParFormatValues& values) {
    const std::int32_t minLeft = cellX + kCellLeftPadding;
    const std::int32_t cellRight = cellX + cellWidth;
    const std::int32_t right = Given(values.right) ? values.right : ParRightIndent(document, par);
    const std::int32_t rightEdge = std::min(document->docWidth - right, cellRight);
    const std::int32_t left = std::max(Given(values.left) ? values.left : par->left, minLeft);
    par->left = left;
    par->width = rightEdge - left;
    par->rightPadding = cellRight - rightEdge;
    if (Given(values.firstIndent)) {
        std::int32_t indent = std::min(values.firstIndent, par->width - kCellMinFirstLine);
        // The first line's edge stays at or right of the cell's minimum left.
        const std::int32_t otherLines = par->firstIndent < 0 ? par->left - par->firstIndent : par->left;
        if (indent < 0) indent = std::max(indent, minLeft - otherLines);
        ApplyFirstIndent(par, indent, minLeft);
    }
    par->cellLeftIndent = par->left - cellX;
    ApplySpacing(par, values);
}
