#include "render/rtf_par_format.h"

#include <algorithm>
#include <new>

#include "engine/border.h"
#include "engine/document.h"
#include "engine/error_box.h"
#include "engine/par_format.h"
#include "engine/paragraph.h"
#include "engine/table_record.h"
#include "engine/tabs.h"
#include "engine/units.h"
#include "render/rtf_writer.h"
#include "render/ryx_stream.h"

namespace {

constexpr std::int32_t kMinTabStep = 16;

std::int32_t EffectiveTabStep(std::int32_t step) {
    return std::max(step, kMinTabStep);
}

bool SameTabs(const ParFormat& a, const ParFormat& b) {
    return a.tabs == b.tabs;
}

void WriteTabStops(RYXSTREAM* stream, const ParFormat& format) {
    for (const std::int32_t word : format.tabs) {
        const std::int32_t kind = (word >> kTabKindShift) & kTabKindMask;
        if (kind == kTabCentered) stream->Put("\\tqc", -1);
        if (kind == kTabRight) stream->Put("\\tqr", -1);
        stream->Printf("\\tx%d", PxToTwipsX((word & kTabPosMask) - kMinLeftIndent));
    }
}

const char* AlignmentWord(std::int32_t alignment) {
    static const char* const words[] = {"\\ql", "\\qr", "\\qc", "\\qj"};
    return alignment >= 0 && alignment < 4 ? words[alignment] : "";
}

const char* BorderStyleWords(std::int32_t border) {
    switch ((border >> kBorderStyleShift) & kBorderStyleMask) {
        case kBorderSingle:
            return "\\brdrs\\brdrw15";
        case kBorderThick:
            return "\\brdrth\\brdrw25";
        case kBorderDouble:
            return "\\brdrdb\\brdrw15";
        default:
            return "";
    }
}

// The standard border words that other RTF readers understand.
void WriteStandardBorder(RYXSTREAM* stream, std::int32_t border) {
    const std::int32_t sides = border & kBorderSides;
    if (sides == 0) return;
    const char* style = BorderStyleWords(border);
    if (sides == kBorderSides) {
        stream->Printf("\\box%s", style);
    } else {
        const struct {
            std::int32_t side;
            const char* word;
        } words[] = {{kBorderLeft, "\\brdrl"},
                     {kBorderRight, "\\brdrr"},
                     {kBorderTop, "\\brdrt"},
                     {kBorderBottom, "\\brdrb"}};
        for (const auto& side : words) {
            if (sides & side.side) stream->Printf("%s%s", side.word, style);
        }
    }
    if (border & kBorderShadow) stream->Put("\\brdrsh", -1);
    stream->Put("\\brsp20", -1);
}

// Writes the word when the value changed, or after \pard when it is not 0; answers whether it did.
bool WriteValue(RYXSTREAM* stream, const char* format, std::int32_t before, std::int32_t now, bool reset,
                std::int32_t shown) {
    if (before == now && !(reset && now != 0)) return false;
    stream->Printf(format, static_cast<long>(shown));
    return true;
}

}  // namespace

bool TakeParFormat(const RYXTEXT* document, const ParRecord* par, std::int32_t index, ParFormat* format) {
    format->alignment = par->alignment & kAlignMask;
    format->lineSpacing = par->lineSpacing;
    format->leftIndent = ParLeftIndent(par) - kMinLeftIndent;
    format->rightIndent = ParRightIndent(document, par);
    std::int32_t cellLeft = 0;
    if (index >= 0 && par->table != nullptr) {
        format->rightIndent = TableCellIndent(document, index, &format->leftIndent);
        // What the cell indent takes from x = 0 is the cell's left edge and its inset.
        TableCellIndent(document, index, &cellLeft);
        cellLeft = -cellLeft - kCellInset;
    }
    format->firstIndent = par->firstIndent;
    format->topIndent = par->spaceBefore - 1;
    format->bottomIndent = par->spaceAfter;
    format->PTag = par->pTag;
    format->tabStep = par->tabStep;
    // Without the marks that layout keeps in the word: they say what was drawn, not the format.
    format->border = par->border & kBorderPropMask;
    format->tabs.clear();
    try {
        const int count = TabsCount(par);
        format->tabs.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const std::int32_t word = TabsGetRaw(par, i);
            format->tabs.push_back(
                MakeTabWord((word & kTabPosMask) - cellLeft, (word >> kTabKindShift) & kTabKindMask));
        }
    } catch (const std::bad_alloc&) {
        format->tabs.clear();
        ErrorBox("Memory allocation error in RYX2RTF", nullptr, nullptr);
        return false;
    }
    return true;
}

int WriteRtfParFormat(RYXSTREAM* stream, const ParFormat& previous, const ParFormat& next, int mask) {
    bool written = false;
    const bool reset = !SameTabs(previous, next) || (previous.border != 0 && next.border == 0);
    if (reset) {
        stream->Put("\\pard", -1);
        WriteTabStops(stream, next);
        written = true;
    }
    const std::int32_t step = EffectiveTabStep(next.tabStep);
    if (reset || step != EffectiveTabStep(previous.tabStep)) {
        stream->Printf("\\RYXts%d", PxToTwipsX(step));
        written = true;
    }
    if (previous.alignment != next.alignment || (reset && next.alignment != 0)) {
        stream->Put(AlignmentWord(next.alignment), -1);
        written = true;
    }
    written |= WriteValue(stream, "\\sb%ld", previous.lineSpacing, next.lineSpacing, reset,
                          PxToTwipsY(next.lineSpacing));
    written |= WriteValue(stream, "\\sa%ld", previous.bottomIndent, next.bottomIndent, reset,
                          PxToTwipsY(next.bottomIndent));
    written |= WriteValue(stream, "\\RYXpt%ld", previous.PTag, next.PTag, reset, next.PTag);
    written |= WriteValue(stream, "\\li%ld", previous.leftIndent, next.leftIndent, reset,
                          PxToTwipsX(next.leftIndent));
    written |= WriteValue(stream, "\\ri%ld", previous.rightIndent, next.rightIndent, reset,
                          PxToTwipsX(next.rightIndent));
    written |= WriteValue(stream, "\\fi%ld", previous.firstIndent, next.firstIndent, reset,
                          PxToTwipsX(next.firstIndent));
    written |=
        WriteValue(stream, "\\sl%ld", previous.topIndent, next.topIndent, reset, PxToTwipsY(next.topIndent));
    if (reset || previous.border != next.border) {
        if (mask == RTFW_DOCUMENT) WriteStandardBorder(stream, next.border);
        stream->Printf("\\RYXbrdr%ld", static_cast<long>(next.border));
        written = true;
    }
    if (written) stream->Put(" ", 1);
    return stream->error != kStreamOk ? 1 : 0;
}
