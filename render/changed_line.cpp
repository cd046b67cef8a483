#include "render/changed_line.h"

#include <algorithm>

#include "engine/call_context.h"
#include "engine/char_format.h"
#include "engine/cursor_lines.h"
#include "engine/document.h"
#include "engine/font_record.h"
#include "engine/font_table.h"
#include "engine/par_format.h"
#include "engine/paragraph.h"
#include "engine/run_list.h"
#include "platform/win/gdi.h"
#include "render/item_record.h"
#include "render/line_break.h"
#include "render/line_record.h"

namespace {

bool Shadowed(const FontRecord& font) {
    return font.shadow != 0 && font.shadow != VALUE_MIXED;
}

// The run of the list in force at the offset, found from run `index` on.
std::uint32_t RunAt(const RunList* list, std::uint32_t index, std::int32_t offset) {
    while (index + 1 < list->count && DAAt<Run>(list, index)->end <= offset) ++index;
    return index;
}

}  // namespace

std::int32_t ChangedLineLeft(CallContext* context, const ParRecord* par, std::int32_t line,
                             std::int32_t firstItem) {
    // An exact line height cuts the text with a clip of its own, which takes the place of any other.
    if ((par->alignment & kAlignMask) != 0 || par->table != nullptr || par->lineSpacing < 0 || line < 0 ||
        static_cast<std::uint32_t>(line) >= par->lines.count)
        return kWholeLine;
    const RYXTEXT* document = context->document;
    const LineRecord& record = *DAAt<LineRecord>(&par->lines, static_cast<std::uint32_t>(line));
    const std::int32_t lineEnd = ParLineEnd(par, line);
    std::int32_t x = LineStartX(par, line);
    std::int32_t changedX = kWholeLine;
    std::int32_t reach = 0;
    std::uint32_t fontRun = 0;
    std::uint32_t colorRun = 0;
    std::int64_t measured = -1;  // the last font run whose reach is counted
    std::int32_t itemStart = 0;
    for (std::uint32_t i = 0; i < par->items.count && itemStart < lineEnd; ++i) {
        const ItemRecord& item = *DAAt<ItemRecord>(&par->items, i);
        const std::int32_t itemEnd = itemStart + ItemLength(item);
        if (itemEnd <= record.start) {
            itemStart = itemEnd;
            continue;
        }
        // A tab's width, a break's mark and an object's place depend on where they stand.
        if (ItemKind(item) != kItemWord) return kWholeLine;
        const std::int32_t from = std::max(itemStart, static_cast<std::int32_t>(record.start));
        const std::int32_t to = std::min(itemEnd, lineEnd);
        fontRun = RunAt(&par->fontRuns, fontRun, from);
        colorRun = RunAt(&par->colorRuns, colorRun, from);
        if (static_cast<std::int32_t>(i) < firstItem) {
            // Left of the change the painter advances by each word's stored width when the word is
            // drawn whole in one font and one colour, and not set to a fixed pitch.
            const FontRecord& font = FontAt(document->fonts, DAAt<Run>(&par->fontRuns, fontRun)->value);
            if (from != itemStart || to != itemEnd || DAAt<Run>(&par->fontRuns, fontRun)->end < itemEnd ||
                DAAt<Run>(&par->colorRuns, colorRun)->end < itemEnd ||
                (item.printerDiff > 0 && font.fixedCharWidth > 0))
                return kWholeLine;
            x += item.width;
        } else {
            if (changedX == kWholeLine) changedX = x;
            // From the change on, any glyph may reach left of its place, by at most a character's
            // width (the cells a text output claims on its device are widened by as much).
            for (std::uint32_t run = fontRun; run < par->fontRuns.count; ++run) {
                const std::int32_t value = DAAt<Run>(&par->fontRuns, run)->value;
                if (static_cast<std::int64_t>(run) > measured) {
                    measured = run;
                    if (Shadowed(FontAt(document->fonts, value))) return kWholeLine;
                    SelectScreenFont(context, value);
                    win::TEXTMETRIC metrics{};
                    if (!win::GetTextMetrics(context->dc, &metrics)) return kWholeLine;
                    reach = std::max<std::int32_t>(reach, metrics.tmMaxCharWidth + metrics.tmOverhang);
                }
                if (DAAt<Run>(&par->fontRuns, run)->end >= to) break;
            }
        }
        itemStart = itemEnd;
    }
    // An underline stops at the paragraph's right edge, and the next piece starts where it stopped.
    if (changedX == kWholeLine || changedX > par->left + par->width) return kWholeLine;
    return changedX - reach;
}
