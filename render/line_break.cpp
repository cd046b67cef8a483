/*
 * Breaks a paragraph's built items into lines. A Breaker walks the items from a line's start and
 * adds their widths until the next item would pass the text width; it cuts words wider than a line
 * and settles right and centre tabs once the text after them is known. ParBreakLines rebuilds
 * lines from the one before a change up to the first old line that starts at the same shifted
 * offset past the change. It keeps the remaining lines with shifted offsets and sums all line
 * heights into the paragraph's height.
 */
#include "render/line_break.h"

#include <algorithm>
#include <vector>

#include "engine/call_context.h"
#include "engine/document.h"
#include "engine/dyn_array.h"
#include "engine/ext_object.h"
#include "engine/font_table.h"
#include "engine/paragraph.h"
#include "engine/run_list.h"
#include "engine/tabs.h"
#include "engine/tags.h"
#include "platform/win/gdi.h"
#include "render/item_record.h"
#include "render/items.h"
#include "render/line_record.h"
#include "render/measure.h"

namespace {

// The start of a line: an item and a character offset. The offset lies inside the item when a cut
// word continues on the next line.
struct LineStart {
    std::int32_t item = 0;
    std::int32_t offset = 0;
};

// A right or centre tab waiting for the text after it.
struct PendingTab {
    // item is -1 when no tab is waiting. room is the distance from the tab to its stop, doubled
    // for a centre tab so that half of whatever the text leaves goes before it.
    std::int32_t item = -1;
    std::int32_t room = 0;
    std::int32_t after = 0;    // width of the text after the tab
    std::int32_t afterNb = 0;  // the same without the last item's trailing blanks
    std::int32_t align = 0;
};

struct RunCursors {
    std::uint32_t index[4] = {};
};

const RunList* RunListOf(const ParRecord* par, int which) {
    const RunList* lists[4] = {&par->fontRuns, &par->colorRuns, &par->hTagRuns, &par->nTagRuns};
    return lists[which];
}

std::int32_t RunEnd(const RunList* list, std::uint32_t index) {
    return DAAt<Run>(list, index)->end;
}

// Moves each cursor forward to the first run that ends past the offset, or to the last run. It
// never moves back, so offsets must come in increasing order or follow SeekRuns.
void AdvanceRuns(const ParRecord* par, RunCursors* cursors, std::int32_t offset) {
    for (int which = 0; which < 4; ++which) {
        const RunList* list = RunListOf(par, which);
        std::uint32_t& i = cursors->index[which];
        while (i + 1 < list->count && RunEnd(list, i) <= offset) ++i;
    }
}

class Breaker {
  public:
    Breaker(CallContext* context, ParRecord* par, std::int32_t caretOffset)
        : context_(context), par_(par), caretOffset_(caretOffset) {
        count_ = static_cast<std::int32_t>(par->items.count);
        items_ = count_ > 0 ? DAAt<ItemRecord>(&par->items, 0) : nullptr;
        // starts_ holds each item's first character offset, and its last entry holds the total.
        // Item lengths 4, 1 and 3 give 0, 4, 5, 8.
        starts_.resize(static_cast<std::size_t>(count_) + 1);
        std::int32_t offset = 0;
        for (std::int32_t i = 0; i < count_; ++i) {
            starts_[static_cast<std::size_t>(i)] = offset;
            offset += ItemLength(items_[i]);
        }
        starts_[static_cast<std::size_t>(count_)] = offset;
    }

    std::int32_t Count() const { return count_; }
    std::int32_t Start(std::int32_t item) const { return starts_[static_cast<std::size_t>(item)]; }
    std::int32_t End() const { return starts_[static_cast<std::size_t>(count_)]; }

    // The item that holds the offset (a split word's later pieces included).
    LineStart At(std::int32_t offset) const {
        // upper_bound finds the first item that starts past the offset, and the item before it
        // holds the offset. With starts 0, 4 and 5, offset 4 gives item 1 and offset 6 gives item
        // 2.
        const auto it = std::upper_bound(starts_.begin(), starts_.begin() + count_, offset);
        return {static_cast<std::int32_t>(it - starts_.begin()) - 1, offset};
    }

    void SeekRuns(std::int32_t offset) {
        cursors_ = RunCursors{};
        AdvanceRuns(par_, &cursors_, offset);
    }

    // Builds the line that starts at `at`; answers where the next one starts.
    LineStart BuildLine(LineStart at, std::int32_t lineIndex, LineRecord* line, bool* holdsCaret);

  private:
    // The font run is looked up from `from` on each call, apart from the run cursors. `to` may
    // come back shortened to where the width reaches the limit.
    std::int32_t MeasureRange(std::int32_t from, std::int32_t* to, std::int32_t limit) {
        std::uint32_t run = FontRunAt(par_, from);
        return MeasureSpan(context_, par_, from, to, &run, nullptr, limit);
    }
    std::int32_t BareWidth(std::int32_t item);
    void Resolve(PendingTab* pending, std::int32_t* x);
    void Finish(const LineStart& at, std::int32_t end, std::int32_t x, LineRecord* line);
    void MergeFontMetrics(std::int32_t from, std::int32_t to, std::int32_t* ascent,
                          std::int32_t* descent) const;
    std::int32_t BlankWidth(const FontRecord& font, bool printer) const;

    CallContext* context_;
    ParRecord* par_;
    std::int32_t caretOffset_;
    ItemRecord* items_ = nullptr;
    std::int32_t count_ = 0;
    std::vector<std::int32_t> starts_;
    RunCursors cursors_;
    std::int32_t objectAscent_ = 0;
    std::int32_t objectDescent_ = 0;
};

// Gives a word's width without its trailing blanks, measured from the word's start. Other items
// keep their usual width.
std::int32_t Breaker::BareWidth(std::int32_t item) {
    if (ItemKind(items_[item]) != kItemWord) return ItemWidth(par_, items_[item]);
    const std::int32_t from = Start(item);
    std::int32_t to = from + ScanWord(par_->text, par_->length, from, kScanBareWord).length;
    return MeasureRange(from, &to, kMaxTextWidth);
}

// The waiting tab takes whatever room the text after it leaves. With room 120 and text 50 wide, a
// right tab gets 70; a centre tab with room 120 (a stop 60 away) gets 35, which centres the text
// on the stop. Only now is that width added to x.
void Breaker::Resolve(PendingTab* pending, std::int32_t* x) {
    if (pending->item < 0) return;
    std::int32_t width = pending->room - pending->afterNb;
    if (pending->align == kTabCentered) width /= 2;
    width = std::clamp(width, 0, kMaxTextWidth);
    items_[pending->item].width = static_cast<std::int16_t>(width);
    *x += width;
    pending->item = -1;
}

// Takes the largest ascent and descent, screen and printer alike, over each font run from the one
// holding `from` to the first one that ends at or past `to`.
void Breaker::MergeFontMetrics(std::int32_t from, std::int32_t to, std::int32_t* ascent,
                               std::int32_t* descent) const {
    const FontTable& fonts = context_->document->fonts;
    std::uint32_t run = FontRunAt(par_, from);
    for (;;) {
        const Run& r = *DAAt<Run>(&par_->fontRuns, run);
        const FontRecord& font = FontAt(fonts, r.value);
        *ascent = std::max({*ascent, font.screen.ascent, font.printer.ascent});
        *descent = std::max({*descent, font.screen.descent, font.printer.descent});
        if (r.end >= to || run + 1 >= par_->fontRuns.count) break;
        ++run;
    }
}

std::int32_t Breaker::BlankWidth(const FontRecord& font, bool printer) const {
    if (!printer) return AdvanceOf(context_->document, font, ' ');
    const win::HDC dc = context_->document->printerDC;
    const win::HGDIOBJ old = win::SelectObject(dc, font.printerFont);
    const std::int32_t width = TextExtent(dc, " ", 1);
    win::SelectObject(dc, old);
    return width;
}

void Breaker::Finish(const LineStart& at, std::int32_t end, std::int32_t x, LineRecord* line) {
    line->start = static_cast<std::int16_t>(at.offset);
    // The run cursors still point at the line's start here, because BuildLine advances them only
    // after Finish.
    line->fontRun = static_cast<std::uint16_t>(cursors_.index[0]);
    line->colorRun = static_cast<std::uint16_t>(cursors_.index[1]);
    line->hTagRun = static_cast<std::uint16_t>(cursors_.index[2]);
    line->nTagRun = static_cast<std::uint16_t>(cursors_.index[3]);

    std::int32_t blanks = 0;
    while (end - blanks > at.offset && par_->text[end - blanks - 1] == ' ') ++blanks;
    const FontRecord& last =
        FontAt(context_->document->fonts, RunsValueAt(&par_->fontRuns, std::max(end - 1, 0)));
    const std::int32_t screenBlank = blanks > 0 ? BlankWidth(last, false) : 0;
    const std::int32_t printerBlank =
        blanks > 0 && context_->document->printerDC != nullptr ? BlankWidth(last, true) : screenBlank;
    line->printerWidth = x - blanks * printerBlank + last.screen.overhang;
    line->screenWidth = x - blanks * screenBlank + last.screen.overhang;

    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    MergeFontMetrics(at.offset, std::max(end, at.offset + 1), &ascent, &descent);
    if (line->pageBreak != 0) ascent = std::max(ascent, kBreakItemWidth);
    line->ascent = std::max(ascent, objectAscent_);
    line->height = line->ascent + std::max(descent, objectDescent_);
    const std::int32_t rule = par_->lineSpacing;
    // A negative spacing is an exact height, so -300 gives 300. A positive spacing above the
    // natural height lowers the baseline: ascent 14 and height 18 with spacing 24 become ascent 20
    // and height 24.
    if (rule < 0) {
        line->height = -rule;
    } else if (rule > line->height) {
        line->ascent += rule - line->height;
        line->height = rule;
    }
}

LineStart Breaker::BuildLine(LineStart at, std::int32_t lineIndex, LineRecord* line, bool* holdsCaret) {
    *line = LineRecord{};
    *holdsCaret = false;
    objectAscent_ = objectDescent_ = 0;
    // The indent is relative to the text width. base is the line's left edge in window pixels, and
    // tab stops are found from it.
    const std::int32_t indent = LineIndentOffset(par_, lineIndex);
    const std::int32_t available = par_->width - indent;
    const std::int32_t base = par_->left + indent;
    std::int32_t x = 0;
    std::int32_t taken = 0;
    std::int32_t gaps = 0;
    bool lastHadBlanks = false;
    PendingTab pending;
    LineStart next{count_, End()};
    std::int32_t i = at.item;
    std::int32_t pos = at.offset;
    while (i < count_) {
        ItemRecord& item = items_[i];
        const std::uint16_t kind = ItemKind(item);
        const std::int32_t itemEnd = Start(i) + ItemLength(item);
        // A tab or line break ends the text that a waiting tab aligns, so the waiting tab is
        // settled before it.
        if (kind == kItemTab || kind == kItemLineBreak) Resolve(&pending, &x);
        std::int32_t end = itemEnd;
        // An item entered partway, such as the rest of a cut word, is measured from pos. A whole
        // item takes its stored width, and a tab takes the distance from its x to the next stop.
        std::int32_t w =
            pos > Start(i) ? MeasureRange(pos, &end, kMaxTextWidth) : ItemWidthAt(par_, item, base + x);
        // The first item always goes on the line, so every line takes at least one item or piece.
        if (x + w > available && taken > 0) {
            next = {i, pos};
            break;
        }
        if (kind == kItemWord && taken == 0 && w > available) {
            // A word wider than the line is cut; each piece takes at least one character.
            end = itemEnd;
            w = MeasureRange(pos, &end, std::max(available, 1));
            end = std::max(end, pos + 1);
            // Any cut piece that starts at or before a positive caret offset sets the flag.
            // ParBreakLines keeps the index of the last line that set it.
            if (caretOffset_ > 0 && caretOffset_ >= pos) *holdsCaret = true;
            // If the rest of the word fits, it is taken as a normal item with the measured width.
            // Otherwise the line holds only this piece, and the next line begins inside the same
            // item.
            if (end < itemEnd) {
                x += w;
                taken = 1;
                next = {i, end};
                lastHadBlanks = false;
                break;
            }
        }
        if (kind == kItemTab) {
            // Stops of kinds other than right and centre behave as left ones.
            const std::int32_t found = TabKindFound & kTabKindMask;
            const std::int32_t align = found == kTabRight || found == kTabCentered ? found : kTabLeft;
            item.flags =
                static_cast<std::uint16_t>((item.flags & ~kItemTabAlignMask) | (found << kItemTabAlignShift));
            // Only blanks after the last tab count as gaps. lastTab keeps the tab's place among
            // the line's items.
            gaps = 0;
            line->lastTab = static_cast<std::int16_t>(taken);
            // Its item keeps the width in 16 bits: no tab reaches further than the widest text.
            w = std::min(w, kMaxTextWidth);
            // A tab with a non-zero alignment counts as 0 for now and waits; Resolve sets its
            // width later.
            if (align != 0) {
                pending = PendingTab{i, align == kTabCentered ? 2 * w : w, 0, 0, align};
                w = 0;
            }
            item.width = static_cast<std::int16_t>(w);
        } else if (pending.item >= 0 &&
                   (kind == kItemWord || kind == kItemObject || kind == kItemObjectOut)) {
            pending.after += w;
            pending.afterNb = pending.after;
            const bool lastItem = i + 1 == count_;
            const std::uint16_t nextKind = lastItem ? kItemWord : ItemKind(items_[i + 1]);
            if (pending.after >= pending.room || lastItem || nextKind == kItemTab ||
                nextKind == kItemLineBreak) {
                // Once the text fills the room, or the next item ends the aligned text, the last
                // item's trailing blanks are taken out. If the bare text still fills the room, the
                // tab keeps width 0 and the text simply follows it.
                pending.afterNb = pending.after - w + BareWidth(i);
                if (pending.afterNb >= pending.room) pending.item = -1;  // the text fills the room
            }
        }
        if ((item.flags & kItemTrailingBlank) != 0 && kind == kItemWord) ++gaps;
        lastHadBlanks = kind == kItemWord && (item.flags & kItemTrailingBlank) != 0;
        x += w;
        if (kind == kItemPageBreak) line->pageBreak = 1;
        if (kind == kItemObject) {
            const FontRecord& font =
                FontAt(context_->document->fonts, RunsValueAt(&par_->fontRuns, Start(i)));
            // The font's raise lifts the object. Height 40, descent 8 and raise 5 give an object
            // ascent of 37 and a descent of 3.
            const std::int32_t raise = RaisePixels(font);
            const ExtObject* object = ItemObject(par_, item);
            const std::int32_t descent = object != nullptr ? object->descent : 0;
            objectAscent_ = std::max(objectAscent_, ItemObjectHeight(par_, item) - descent + raise);
            objectDescent_ = std::max(objectDescent_, descent - raise);
        }
        ++taken;
        ++i;
        pos = itemEnd;
        if (kind == kItemLineBreak) {
            next = {i, pos};
            break;
        }
    }
    // Only at the paragraph's end is a still-waiting tab settled here, with the text it has.
    if (i >= count_) Resolve(&pending, &x);
    line->itemCount = static_cast<std::uint16_t>(taken);
    // The last word's blanks separate no two words, so they are left out when there are other
    // gaps. Three words that each end in a blank give 2. The count never drops below 1.
    line->gaps = static_cast<std::int16_t>(std::max(gaps > 1 && lastHadBlanks ? gaps - 1 : gaps, 1));
    Finish(at, next.offset, x, line);
    // Advancing after Finish leaves the cursors at the next line's start, which is where the next
    // Finish reads them.
    AdvanceRuns(par_, &cursors_, next.offset);
    return next;
}

LineRecord* LineAt(const ParRecord* par, std::uint32_t index) {
    return DAAt<LineRecord>(&par->lines, index);
}

void EnsureLineList(ParRecord* par) {
    if (par->lines.count == 0 && DAElemSize(&par->lines) != sizeof(LineRecord)) {
        DADestruct(&par->lines);
        DAInit(sizeof(LineRecord), &par->lines, 2, 0);
    }
}

std::int32_t EmptyParHeight(const CallContext* context, const ParRecord* par) {
    const FontRecord& font = FontAt(context->document->fonts, RunsValueAt(&par->fontRuns, 0));
    return std::max({font.screen.ascent, font.printer.ascent, 0}) +
           std::max({font.screen.descent, font.printer.descent, 0});
}

// Any allocation failure drops every line and marks the lines invalid, so the next EnsureLaidOut
// breaks the paragraph from scratch.
LineRecord* Fail(CallContext* context, ParRecord* par, DynArray* built) {
    DADestruct(built);
    DADestruct(&par->lines);
    par->flags &= ~kParLinesValid;
    context->failed = 1;
    return nullptr;
}

// The kept lines after a re-break: offsets shifted, run indexes found again from their new starts.
void ShiftKeptLines(ParRecord* par, std::uint32_t from, std::int32_t charDelta) {
    const std::uint32_t count = par->lines.count;
    if (from >= count) return;
    std::vector<std::int32_t> starts(count - from);
    std::vector<std::int32_t> indexes(count - from);
    for (std::uint32_t i = from; i < count; ++i) {
        LineRecord* line = LineAt(par, i);
        // For example, 5 characters inserted before a kept line at 120 move it to 125. The run
        // indexes of all kept lines are then found again, one run list at a time.
        line->start = static_cast<std::int16_t>(line->start + charDelta);
        starts[i - from] = line->start;
    }
    for (int which = 0; which < 4; ++which) {
        LineRunIndexes(RunListOf(par, which), starts.data(), starts.size(), indexes.data());
        for (std::uint32_t i = from; i < count; ++i) {
            LineRecord* line = LineAt(par, i);
            std::uint16_t* fields[4] = {&line->fontRun, &line->colorRun, &line->hTagRun, &line->nTagRun};
            *fields[which] = static_cast<std::uint16_t>(indexes[i - from]);
        }
    }
}

}  // namespace

std::int32_t RaisePixels(const FontRecord& font) {
    return static_cast<std::int32_t>(font.raise / (2 * FontPointsPerPixel()));
}

// A positive first indent moves only the first line in. A negative one hangs: -20 leaves the first
// line at 0 and indents each later line by 20.
std::int32_t LineIndentOffset(const ParRecord* par, std::int32_t line) {
    if (par->firstIndent > 0) return line == 0 ? par->firstIndent : 0;
    return line == 0 ? 0 : -par->firstIndent;
}

LineRecord* ParBreakLines(CallContext* context, ParRecord* par, std::int32_t first, std::int32_t removed,
                          std::int32_t itemDelta, std::int32_t charDelta, BreakResult* result,
                          std::int32_t caretOffset) {
    // The early returns leave the paint band at 0 to the paragraph's height.
    context->failed = 0;
    context->paintBand.top = 0;
    context->paintBand.bottom = par->height;
    *result = BreakResult{};
    if ((par->flags & kParItemsBuilt) == 0) {
        par->flags &= ~kParLinesValid;
        DADestruct(&par->lines);
        return nullptr;
    }
    // With nothing changed and lines present, there is nothing to break. ParRelayout empties the
    // lines first, so this return never stops a full break.
    if (removed == 0 && itemDelta == 0 && charDelta == 0 && par->lines.count > 0) return nullptr;
    par->flags |= kParLinesValid;
    EnsureLineList(par);

    Breaker breaker(context, par, caretOffset);
    const std::int32_t oldHeight = par->height;
    if (breaker.Count() == 0) {
        DADestruct(&par->lines);
        DAInit(sizeof(LineRecord), &par->lines, 2, 0);
        par->flags &= ~kParBreakMark;
        par->height = EmptyParHeight(context, par);
        result->oldBottom = oldHeight;
        context->paintBand.top = par->top;
        context->paintBand.bottom = par->top + par->height;
        return nullptr;
    }

    // The first line to rebuild: the one holding the changed item, or the one before when the item
    // starts a line, so that what follows may move up onto it.
    const auto oldCount = static_cast<std::int32_t>(par->lines.count);
    std::int32_t firstLine = 0;
    std::int32_t oldChangeEnd = 0;
    bool boundary = false;
    if (oldCount > 0) {
        // changeStart is where the first changed item now begins. Old line starts before it are
        // unchanged offsets, because the text ahead of the change did not move.
        const std::int32_t changeStart = breaker.Start(std::clamp(first, 0, breaker.Count()));
        while (firstLine + 1 < oldCount &&
               LineAt(par, static_cast<std::uint32_t>(firstLine + 1))->start <= changeStart)
            ++firstLine;
        if (firstLine > 0 && LineAt(par, static_cast<std::uint32_t>(firstLine))->start == changeStart) {
            --firstLine;
            boundary = true;
        }
        // This is the end of the change in old offsets. If the changed items end at new offset 60
        // after 6 characters were inserted, this is 54.
        oldChangeEnd = breaker.Start(std::clamp(first + removed + itemDelta, 0, breaker.Count())) - charDelta;
    }

    DynArray built;
    DAInit(sizeof(LineRecord), &built, 4, 0);
    const std::int32_t startOffset =
        oldCount > 0 ? LineAt(par, static_cast<std::uint32_t>(firstLine))->start : 0;
    LineStart at = breaker.At(startOffset);
    breaker.SeekRuns(startOffset);
    std::int32_t keepFrom = oldCount;
    std::int32_t oldLine = firstLine + 1;
    std::int32_t caretLine = 0;
    for (std::int32_t index = firstLine;; ++index) {
        auto* line = static_cast<LineRecord*>(DAEnsure(&built, built.count));
        if (line == nullptr) return Fail(context, par, &built);
        bool holdsCaret = false;
        at = breaker.BuildLine(at, index, line, &holdsCaret);
        if (holdsCaret) caretLine = index - firstLine;
        if (at.item >= breaker.Count()) break;
        // Where a new line ends on the start of an old line past the change, the rest stays.
        while (oldLine < oldCount &&
               LineAt(par, static_cast<std::uint32_t>(oldLine))->start + charDelta < at.offset)
            ++oldLine;
        if (oldLine < oldCount) {
            const std::int32_t oldStart = LineAt(par, static_cast<std::uint32_t>(oldLine))->start;
            // Matching an offset inside the change is not enough, since the line there holds
            // changed text. With charDelta 6, a new line at 106 and an old line at 100, at or past
            // the change end, keep the old lines from there.
            if (oldStart + charDelta == at.offset && oldStart >= oldChangeEnd) {
                keepFrom = oldLine;
                break;
            }
        }
    }

    // The pieces of a split word before the one holding the change stay as they were, unless the
    // word moved as a whole: text inserted at once may push it off the line it started on, which
    // changes that line and every piece after it.
    for (std::int32_t k = 0; k < caretLine; ++k) {
        const auto* now = DAAt<LineRecord>(&built, static_cast<std::uint32_t>(k));
        const std::int32_t was = firstLine + k;
        // A piece whose old successor lies in the kept lines is not compared further; it becomes
        // the caret line.
        if (was + 1 >= std::min(keepFrom, oldCount)) {
            caretLine = k;
            break;
        }
        const LineRecord* old = LineAt(par, static_cast<std::uint32_t>(was));
        if (now->start != old->start || now->height != old->height || now->ascent != old->ascent ||
            DAAt<LineRecord>(&built, static_cast<std::uint32_t>(k + 1))->start !=
                LineAt(par, static_cast<std::uint32_t>(was + 1))->start) {
            caretLine = k;
            break;
        }
    }
    // oldBottom is where the replaced old lines ended, measured from the paragraph's top. With no
    // old lines it is the old paragraph height.
    for (std::int32_t i = 0; i < keepFrom; ++i)
        result->oldBottom += LineAt(par, static_cast<std::uint32_t>(i))->height;
    if (oldCount == 0) result->oldBottom = oldHeight;
    const std::uint32_t builtCount = built.count;
    // A first line that came out as it was stays: the re-broken text starts after it.
    const bool firstUnchanged =
        boundary && builtCount > 1 &&
        DAAt<LineRecord>(&built, 1)->start == LineAt(par, static_cast<std::uint32_t>(firstLine + 1))->start;
    // The firstUnchanged comparison must come before this call, because the call overwrites the
    // old lines it reads.
    if (DAReplace(&par->lines, static_cast<std::uint32_t>(firstLine),
                  static_cast<std::uint32_t>(keepFrom - firstLine), built.data, builtCount) == nullptr)
        return Fail(context, par, &built);
    DADestruct(&built);
    ShiftKeptLines(par, static_cast<std::uint32_t>(firstLine) + builtCount, charDelta);

    std::int32_t height = 0;
    std::int32_t lineTop = 0;
    std::int32_t caretTop = 0;
    std::int32_t builtBottom = 0;
    bool pageBreak = false;
    // With an unchanged first line and no later caret line, the caret line is the first line that
    // was really re-broken.
    const std::int32_t caretIndex = firstLine + (firstUnchanged && caretLine == 0 ? 1 : caretLine);
    for (std::uint32_t i = 0; i < par->lines.count; ++i) {
        const LineRecord* line = LineAt(par, i);
        if (static_cast<std::int32_t>(i) == caretIndex) caretTop = lineTop;
        lineTop += line->height;
        if (i + 1 == static_cast<std::uint32_t>(firstLine) + builtCount) builtBottom = lineTop;
        height += line->height;
        pageBreak = pageBreak || line->pageBreak != 0;
    }
    if (pageBreak) {
        par->flags |= kParBreakMark;
    } else {
        par->flags &= ~kParBreakMark;
    }
    // Objects below the re-broken lines move with the height change.
    const std::int32_t moved = height - oldHeight;
    // Objects of items from at.item on, past the rebuilt lines, move by the height change: a
    // paragraph that grows by 12 moves them down 12. Unplaced objects are left alone.
    if (moved != 0 && oldCount > 0) {
        for (std::int32_t i = at.item; i < breaker.Count(); ++i) {
            ExtObject* object =
                ItemObject(par, *DAAt<ItemRecord>(&par->items, static_cast<std::uint32_t>(i)));
            if (object != nullptr && object->y != kExtObjectUnplaced) object->y += moved;
        }
    }
    par->height = height;

    const std::uint32_t firstOut = static_cast<std::uint32_t>(firstLine) + (firstUnchanged ? 1 : 0);
    result->startOffset = LineAt(par, firstOut)->start;
    // The changed text ends at the first kept line, or at the paragraph's end when the break ran
    // to it.
    result->endOffset = at.item >= breaker.Count() ? par->length : at.offset;
    result->caretLine = caretIndex;
    // The repaint band is offset by the paragraph's top. It runs from the caret line's top to the
    // bottom of the last rebuilt line.
    context->paintBand.top = par->top + caretTop;
    context->paintBand.bottom = par->top + builtBottom;
    return LineAt(par, static_cast<std::uint32_t>(firstLine));
}

// Starting from an empty line list makes ParBreakLines rebuild every line. Caret offset -1 keeps
// any cut piece from claiming the caret.
void ParRelayout(CallContext* context, ParRecord* par) {
    DADestruct(&par->lines);
    DAInit(sizeof(LineRecord), &par->lines, 2, 0);
    BreakResult result;
    ParBreakLines(context, par, 0, 0, 0, 0, &result, -1);
}
