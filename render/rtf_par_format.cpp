/*
 * Takes a paragraph record into a ParFormat snapshot and writes the RTF words by which one
 * snapshot differs from the one before. TakeParFormat copies spacing, indents, tags and border,
 * and moves tab stops into the coordinates of a table cell when the paragraph sits in one.
 * WriteRtfParFormat builds a single string: \pard and every tab stop when a reset is needed, then
 * each value word that changed, or that is not 0 after a reset. The string goes to the stream in
 * one Put, followed by a space.
 */
#include "render/rtf_par_format.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <new>
#include <string>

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

// A step under 16 pixels counts as 16: steps 0 and 10 compare equal, so a change between them
// writes no \RYXts word.
std::int32_t EffectiveTabStep(std::int32_t step) {
    return std::max(step, kMinTabStep);
}

bool SameTabs(const ParFormat& a, const ParFormat& b) {
    // Vector equality compares the words one by one, so the same stops in another order still
    // count as a change.
    return a.tabs == b.tabs;
}

void Append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

void Append(std::string& out, const char* format, ...) {
    char piece[64];
    va_list args;
    va_start(args, format);
    // vsnprintf returns the length it wanted to write. A longer result keeps only the first 63
    // characters, and an error or an empty result appends nothing.
    const int written = std::vsnprintf(piece, sizeof piece, format, args);
    va_end(args);
    if (written > 0) out.append(piece, std::min(static_cast<std::size_t>(written), sizeof piece - 1));
}

void WriteTabStops(std::string& out, const ParFormat& format) {
    for (const std::int32_t word : format.tabs) {
        const std::int32_t kind = (word >> kTabKindShift) & kTabKindMask;
        if (kind == kTabCentered) out += "\\tqc";
        if (kind == kTabRight) out += "\\tqr";
        // Any kind other than centred or right writes only \tx. The position loses the gutter kept
        // in the tab word.
        Append(out, "\\tx%d", PxToTwipsX((word & kTabPosMask) - kMinLeftIndent));
    }
}

const char* AlignmentWord(std::int32_t alignment) {
    static const char* const words[] = {"\\ql", "\\qr", "\\qc", "\\qj"};
    // An alignment outside 0 to 3 writes no word.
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
void WriteStandardBorder(std::string& out, std::int32_t border) {
    const std::int32_t sides = border & kBorderSides;
    if (sides == 0) return;
    const char* style = BorderStyleWords(border);
    // When all four sides are set, a single \box replaces the four side words.
    if (sides == kBorderSides) {
        Append(out, "\\box%s", style);
    } else {
        const struct {
            std::int32_t side;
            const char* word;
        } words[] = {{kBorderLeft, "\\brdrl"},
                     {kBorderRight, "\\brdrr"},
                     {kBorderTop, "\\brdrt"},
                     {kBorderBottom, "\\brdrb"}};
        for (const auto& side : words) {
            if (sides & side.side) Append(out, "%s%s", side.word, style);
        }
    }
    if (border & kBorderShadow) out += "\\brdrsh";
    out += "\\brsp20";
}

// Adds the word when the value changed, or after \pard when it is not 0.
void WriteValue(std::string& out, const char* format, std::int32_t before, std::int32_t now, bool reset,
                std::int32_t shown) {
    // After a reset only values that are not 0 are written: with before 5, now 0 and reset set,
    // \li0 is still written because the value changed, while before 0, now 0 writes nothing.
    if (before == now && !(reset && now != 0)) return;
    Append(out, format, static_cast<long>(shown));
}

}  // namespace

bool TakeParFormat(const RYXTEXT* document, const ParRecord* par, std::int32_t index, ParFormat* format) {
    format->alignment = par->alignment & kAlignMask;
    format->lineSpacing = par->lineSpacing;
    format->leftIndent = ParLeftIndent(par) - kMinLeftIndent;
    format->rightIndent = ParRightIndent(document, par);
    std::int32_t cellLeft = 0;
    // An index of -1 skips the table, so cellLeft stays 0 and tab positions are only
    // range-checked.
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
            const std::int32_t position = (word & kTabPosMask) - cellLeft;
            // A stop left of the cell's edge never acts in the cell and has no place in the row's
            // words: it would come back as a stop at the far right.
            if (position < 0 || position > kTabMaxPos) continue;
            // The rebuilt word keeps only the shifted position and the kind.
            format->tabs.push_back(MakeTabWord(position, (word >> kTabKindShift) & kTabKindMask));
        }
    } catch (const std::bad_alloc&) {
        // The snapshot is left with an empty tab list rather than a partial one.
        format->tabs.clear();
        ErrorBox("Memory allocation error in RYX2RTF", nullptr, nullptr);
        return false;
    }
    return true;
}

int WriteRtfParFormat(RYXSTREAM* stream, const ParFormat& previous, const ParFormat& next, int mask) {
    // One piece for the stream: a line break it inserted before the closing space would make that
    // space text.
    std::string out;
    // A removed border or a changed tab list cannot be written word by word, so \pard clears the
    // paragraph state and everything not 0 is written again.
    const bool reset = !SameTabs(previous, next) || (previous.border != 0 && next.border == 0);
    if (reset) {
        out += "\\pard";
        WriteTabStops(out, next);
    }
    const std::int32_t step = EffectiveTabStep(next.tabStep);
    // After a reset the step is written even when it has not changed.
    if (reset || step != EffectiveTabStep(previous.tabStep)) {
        Append(out, "\\RYXts%d", PxToTwipsX(step));
    }
    if (previous.alignment != next.alignment || (reset && next.alignment != 0)) {
        out += AlignmentWord(next.alignment);
    }
    WriteValue(out, "\\sb%ld", previous.lineSpacing, next.lineSpacing, reset, PxToTwipsY(next.lineSpacing));
    WriteValue(out, "\\sa%ld", previous.bottomIndent, next.bottomIndent, reset,
               PxToTwipsY(next.bottomIndent));
    WriteValue(out, "\\RYXpt%ld", previous.PTag, next.PTag, reset, next.PTag);
    WriteValue(out, "\\li%ld", previous.leftIndent, next.leftIndent, reset, PxToTwipsX(next.leftIndent));
    WriteValue(out, "\\ri%ld", previous.rightIndent, next.rightIndent, reset, PxToTwipsX(next.rightIndent));
    WriteValue(out, "\\fi%ld", previous.firstIndent, next.firstIndent, reset, PxToTwipsX(next.firstIndent));
    WriteValue(out, "\\sl%ld", previous.topIndent, next.topIndent, reset, PxToTwipsY(next.topIndent));
    if (reset || previous.border != next.border) {
        // The standard border words are added only for RTFW_DOCUMENT. \RYXbrdr is always written
        // with the full value, so a removed border writes \pard and then \RYXbrdr0.
        if (mask == RTFW_DOCUMENT) WriteStandardBorder(out, next.border);
        Append(out, "\\RYXbrdr%ld", static_cast<long>(next.border));
    }
    // When nothing changed nothing is written, but an earlier stream error is still reported.
    if (!out.empty()) {
        out += ' ';
        stream->Put(out.data(), static_cast<long>(out.size()));
    }
    return stream->error != kStreamOk ? 1 : 0;
}
