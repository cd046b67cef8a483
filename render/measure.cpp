#include "render/measure.h"

#include <algorithm>

#include "engine/call_context.h"
#include "engine/document.h"
#include "engine/font_table.h"
#include "engine/paragraph.h"
#include "engine/run_list.h"
#include "platform/win/gdi.h"
#include "render/set_map.h"

namespace {

const Run& RunAt(const ParRecord* par, std::uint32_t index) {
    return *DAAt<Run>(&par->fontRuns, index);
}

struct Device {
    win::HDC dc;  // the printer's; the screen measures from the advance tables
    bool printer;
};

const FontMetrics& MetricsOf(const FontRecord& font, bool printer) {
    return printer ? font.printer : font.screen;
}

// A font of height 0 has no slant to speak of.
double Slant(const FontRecord& font, bool printer) {
    const FontMetrics& m = MetricsOf(font, printer);
    if (font.italic == 0 || m.lineHeight <= 0) return 0.0;
    return static_cast<double>(m.overhang) / m.lineHeight;
}

std::int32_t Junction(const RYXTEXT* document, const ParRecord* par, std::uint32_t run, bool printer) {
    if (run + 1 >= par->fontRuns.count) return 0;
    const FontRecord& left = FontAt(document->fonts, RunAt(par, run).value);
    const FontRecord& right = FontAt(document->fonts, RunAt(par, run + 1).value);
    const FontMetrics& l = MetricsOf(left, printer);
    const FontMetrics& r = MetricsOf(right, printer);
    const double sL = Slant(left, printer);
    const double sR = Slant(right, printer);
    const int d = std::min(l.ascent, r.ascent);
    double correction = 0.0;
    if (sL >= sR) {
        correction = sL * (d + l.descent) - sR * (d + r.descent);
    } else {
        correction = (l.descent - r.descent) * (r.descent < l.descent ? sL : sR);
    }
    return static_cast<std::int32_t>(correction);
}

// Widths in one font on one device: the screen adds up the font's advances; the printer's mapping
// rounds each measured slice, so its widths come from the printer DC.
struct FontWidths {
    const RYXTEXT* document;
    const Device& device;
    const FontRecord& font;
    std::int32_t Of(const char* text, std::int32_t count) const {
        return device.printer ? TextWidth(device.dc, text, count) : AdvanceWidth(document, font, text, count);
    }
};

// The halving search of FitChars over any width.
template <typename Width>
std::int32_t FitBy(const Width& widthOf, std::int32_t* count, std::int32_t limit) {
    std::int32_t lo = 0;
    std::int32_t hi = *count;
    for (;;) {
        const std::int32_t mid = std::max(lo + (hi - lo) / 2, 1);
        const std::int32_t width = widthOf(mid);
        if (lo == mid || mid == 1 || hi - lo <= 1) {
            *count = mid;
            return width;
        }
        if (width > limit) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
}

// One pass over the span on one device. Answers the width; moves *end back when the limit is
// passed (and then reports it through `fitted`).
std::int32_t MeasurePass(CallContext* context, const ParRecord* par, const Device& device, std::int32_t start,
                         std::int32_t* end, std::uint32_t run, std::int32_t limit, bool* fitted) {
    const RYXTEXT* document = context->document;
    // Only the printer pass selects fonts; the screen reads the advance tables.
    const win::HGDIOBJ original = device.printer ? win::GetCurrentObject(device.dc, win::OBJ_FONT) : nullptr;
    const auto restore = [&] {
        if (device.printer) win::SelectObject(device.dc, original);
    };
    std::int32_t width = 0;
    std::int32_t pos = start;
    *fitted = false;
    while (pos < *end) {
        const Run& current = RunAt(par, run);
        // The last run holds everything to the end of the text.
        const bool lastRun = run + 1 >= par->fontRuns.count;
        const std::int32_t partEnd = lastRun ? *end : std::min(current.end, *end);
        const FontRecord& font = FontAt(document->fonts, current.value);
        if (device.printer) win::SelectObject(device.dc, font.printerFont);
        const FontWidths widths{document, device, font};
        const char* text = par->text + pos;
        std::int32_t part = partEnd - pos;
        const std::int32_t w = widths.Of(text, part);
        if (width + w > limit) {
            std::int32_t fit = part;
            const std::int32_t fw =
                part > 1 ? FitBy([&](std::int32_t n) { return widths.Of(text, n); }, &fit, limit - width) : w;
            // Past the span's first character, nothing that overflows is taken.
            if (pos > start && width + fw > limit) fit = 0;
            if (fit < part) {
                *end = pos + fit;
                *fitted = true;
                restore();
                return width + (fit > 0 ? fw : 0);
            }
        }
        width = std::min(width + w, kMaxTextWidth);
        pos = partEnd;
        if (!lastRun && current.end < *end) {
            width += Junction(document, par, run, device.printer) - MetricsOf(font, device.printer).overhang;
            ++run;
        }
    }
    restore();
    return width;
}

}  // namespace

std::int32_t TextWidth(win::HDC dc, const char* text, std::int32_t count) {
    std::int32_t width = 0;
    for (std::int32_t done = 0; done < count; done += kMeasureSlice) {
        width += TextExtent(dc, text + done, std::min(kMeasureSlice, count - done));
        if (width > kMaxTextWidth) return kMaxTextWidth;
    }
    return width;
}

std::int32_t FitChars(win::HDC dc, const char* text, std::int32_t* count, std::int32_t limit) {
    if (limit == 0) return TextWidth(dc, text, *count);
    return FitBy([&](std::int32_t n) { return TextWidth(dc, text, n); }, count, limit);
}

std::int32_t AdvanceWidth(const RYXTEXT* document, const FontRecord& font, const char* text,
                          std::int32_t count) {
    std::int64_t width = 0;
    for (std::int32_t i = 0; i < count; ++i)
        width += AdvanceOf(document, font, static_cast<unsigned char>(text[i]));
    return width > kMaxTextWidth ? kMaxTextWidth : static_cast<std::int32_t>(width);
}

std::uint32_t FontRunAt(const ParRecord* par, std::int32_t offset) {
    std::uint32_t run = 0;
    while (run + 1 < par->fontRuns.count && RunAt(par, run).end <= offset) ++run;
    return run;
}

std::int32_t MeasureSpan(CallContext* context, const ParRecord* par, std::int32_t start, std::int32_t* end,
                         std::uint32_t* fontRun, std::int32_t* widthDiff, std::int32_t limit) {
    const std::uint32_t firstRun = *fontRun;
    const win::HDC printer = context->document->printerDC;
    // Most words lie in one run and are measured on the screen alone: their advances, at once.
    if (printer == nullptr && (firstRun + 1 >= par->fontRuns.count || RunAt(par, firstRun).end >= *end)) {
        const FontRecord& font = FontAt(context->document->fonts, RunAt(par, firstRun).value);
        const std::int32_t width = AdvanceWidth(context->document, font, par->text + start, *end - start);
        if (width <= limit) {
            if (widthDiff != nullptr) *widthDiff = 0;
            return width;
        }
    }
    bool fitted = false;
    std::int32_t printerWidth = -1;
    std::int32_t screenWidth = -1;
    if (printer != nullptr) {
        SetMap(printer);
        printerWidth = MeasurePass(context, par, {printer, true}, start, end, firstRun, limit, &fitted);
    }
    if (!fitted) {
        screenWidth = MeasurePass(context, par, {nullptr, false}, start, end, firstRun, limit, &fitted);
    }
    if (fitted) {
        // The pass that stopped at the limit gives the width of what fits.
        printerWidth = screenWidth = screenWidth >= 0 ? screenWidth : printerWidth;
    } else if (printerWidth < 0) {
        printerWidth = screenWidth;
    }
    if (widthDiff != nullptr) *widthDiff = printerWidth - screenWidth;
    // The run holding the span's last character.
    std::uint32_t run = firstRun;
    while (run + 1 < par->fontRuns.count && RunAt(par, run).end < *end) ++run;
    *fontRun = run;
    return std::max(printerWidth, screenWidth);
}

std::int32_t OverhangBetweenRuns(const RYXTEXT* document, const ParRecord* par, std::uint32_t run) {
    return Junction(document, par, run, false);
}

std::int32_t OverhangBetweenRunsPrinter(const RYXTEXT* document, const ParRecord* par, std::uint32_t run) {
    return Junction(document, par, run, true);
}
