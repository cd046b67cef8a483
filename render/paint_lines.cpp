// Drawing the lines of one paragraph, on the window and on paper: each item in segments of one font
// and one colour, with shadows, underlines, objects and page-break marks, and the interruption for a
// waiting message. Paper takes the same routine with the printer's fonts, so the two cannot drift.
#include <algorithm>
#include <climits>

#include "engine/call_context.h"
#include "engine/char_format.h"
#include "engine/cursor.h"
#include "engine/document.h"
#include "engine/engine_block.h"
#include "engine/ext_object.h"
#include "engine/font_record.h"
#include "engine/font_table.h"
#include "engine/idle_work.h"
#include "engine/par_cursor.h"
#include "engine/paragraph.h"
#include "engine/run_list.h"
#include "engine/table_record.h"
#include "platform/win/gdi.h"
#include "platform/win/message_loop.h"
#include "platform/win/tick_count.h"
#include "render/border_draw.h"
#include "render/item_record.h"
#include "render/items.h"
#include "render/layout.h"
#include "render/line_break.h"
#include "render/line_record.h"
#include "render/measure.h"
#include "render/page_formatter.h"
#include "render/paint.h"
#include "render/print_state.h"

namespace {

constexpr int kAlignRight = 1;
constexpr int kAlignCentre = 2;
constexpr int kAlignJustify = 3;
constexpr std::int32_t kFarRight = 32000;

win::COLORREF RunColor(const RYXTEXT* document, std::int32_t value) {
    const auto top = static_cast<std::uint32_t>(value) >> 24;
    if (top == 0xFF || value == 0) return document->colors != nullptr ? document->colors[value & 0xF] : 0;
    if (top == 0) return static_cast<win::COLORREF>(value) | 0x02000000;
    return static_cast<win::COLORREF>(value);
}

win::COLORREF DefaultColor(const RYXTEXT* document, int index) {
    return document->colors != nullptr ? document->colors[index & 0xF] : 0;
}

struct RunCursor {
    const RunList* list;
    std::uint32_t index;
    Run at() const { return *DAAt<Run>(list, index); }
    // Moves past the runs that end at or before the offset.
    void seek(std::int32_t offset) {
        while (index + 1 < list->count && at().end <= offset) ++index;
    }
};

// Everything one paragraph's paint needs while it walks its lines.
class LinePainter {
  public:
    LinePainter(CallContext* context, std::int32_t index, int flags, bool printing)
        : context_(context),
          document_(context->document),
          par_(DocPar(context->document, index)),
          index_(index),
          flags_(flags),
          printing_(printing),
          dc_(context->dc) {}

    int Paint(std::int32_t first, std::int32_t end);
    int Print(std::int32_t* y);

  private:
    bool InTable() const { return par_->table != nullptr; }
    bool FillBackgrounds() const { return !printing_ && (flags_ & kPaintNoBackground) == 0; }
    std::int32_t DX(std::int32_t x) const { return x - context_->originX; }
    std::int32_t DY(std::int32_t y) const { return y - context_->originY; }
    void FillBox(std::int32_t top, std::int32_t height);
    std::int32_t LineX(const LineRecord& line, std::int32_t lineIndex) const;
    void PaintLine(const LineRecord& line, std::int32_t lineIndex, std::int32_t lineEnd, std::int32_t top);
    void DrawItem(const ItemRecord& item, std::int32_t from, std::int32_t to, bool wholeItem);
    bool JoinWords(std::int32_t from, std::int32_t to, std::int32_t width);
    void DrawWords();
    void DrawSegment(std::int32_t from, std::int32_t to, std::int32_t width);
    void DrawText(const FontRecord& font, std::int32_t from, std::int32_t to);
    void DrawUnderline(const FontRecord& font, std::int32_t from, std::int32_t to);
    void DrawObject(const ItemRecord& item);
    void DrawPageBreak();
    void CompensateFixedPitch(const FontRecord& font, std::int32_t from, std::int32_t to, std::int32_t drawn);
    void EndFixedPitchWord();
    bool Interrupted(std::int32_t reached);
    void DrawTableFrames();

    CallContext* context_;
    RYXTEXT* document_;
    ParRecord* par_;
    std::int32_t index_;
    int flags_;
    bool printing_;  // on paper: the printer's fonts, no backgrounds, marks or selection
    win::HDC dc_;
    // The line being painted.
    std::int32_t x_ = 0;
    std::int32_t lineTop_ = 0;
    const LineRecord* line_ = nullptr;
    RunCursor fonts_{};
    RunCursor colors_{};
    std::int32_t underlineEnd_ = -1;  // x where the last underline piece ended, -1 none
    double pitchError_ = 0;           // fixed-pitch words: drawn width beyond the characters' own
    bool fixedPitchWord_ = false;     // the word being drawn is corrected to its font's pitch
    // Whole words of one font and colour that follow each other on the screen, drawn in one text
    // output once something else comes: each character lands where the word-by-word drawing puts
    // it, for a fraction of the calls.
    struct Words {
        std::int32_t from = 0, to = 0;  // the characters; none while from == to
        std::int32_t x = 0, width = 0;
        std::int32_t font = 0, color = 0;
    } words_;
};

void LinePainter::FillBox(std::int32_t top, std::int32_t height) {
    if (!FillBackgrounds()) return;
    std::int32_t left = context_->bandLeft;
    std::int32_t right = context_->bandLeft + context_->bandWidth;
    if (InTable()) {
        left = par_->left;
        right = par_->left + par_->width;
        // Glyphs reach past the column into the cell's margins (an italic's overhang at the end of
        // a right-aligned line); the row's fill clears those margins when the row is painted whole,
        // so a line painted alone clears them too, up to the frame lines, or its glyphs are drawn
        // over their own earlier pixels.
        if (const TableCell* cell = TableCellOf(par_); cell != nullptr) {
            left = std::min(left, cell->x + 7);
            right = std::max(right, cell->x + 6 + cell->width);
        }
    }
    const win::RECT box{DX(left), DY(top), DX(right), DY(top + height)};
    FillRectColor(dc_, &box, document_->backColor);
}

std::int32_t LinePainter::LineX(const LineRecord& line, std::int32_t lineIndex) const {
    switch (par_->alignment & 7) {
        case kAlignRight:
            return par_->left + par_->width - line.screenWidth;
        case kAlignCentre:
            return par_->left + (par_->width - line.screenWidth) / 2;
        default:
            return par_->left + LineIndentOffset(par_, lineIndex);
    }
}

void LinePainter::DrawText(const FontRecord& font, std::int32_t from, std::int32_t to) {
    win::TEXTMETRIC metrics{};
    win::GetTextMetrics(dc_, &metrics);
    const char* text = par_->text + from;
    const int count = to - from;
    const std::int32_t raise = RaisePixels(font);
    // Paper keeps the screen font's baseline, so that lines stand where they stand on the screen; the
    // record's ascent carries the raise and the shadow, which are placed apart.
    const std::int32_t ascent =
        printing_ ? font.screen.ascent - raise - UnpackShadow(font.shadow).a : metrics.tmAscent;
    std::int32_t y = lineTop_ + line_->ascent - ascent - raise;
    const bool exact = par_->lineSpacing < 0;
    int saved = 0;
    if (exact) {
        // An exact line height cuts what does not fit into the line's box.
        y = lineTop_ - raise + line_->height - metrics.tmAscent - 1;
        saved = win::SaveDC(dc_);
        win::POINT box[2] = {{DX(0), DY(lineTop_)}, {DX(kFarRight), DY(lineTop_ + line_->height)}};
        win::LPtoDP(dc_, box, 2);  // a clip region is in device units, the printer's mapping included
        win::HRGN clip = win::CreateRectRgn(box[0].x, box[0].y, box[1].x, box[1].y);
        win::SelectClipRgn(dc_, clip);
        win::DeleteObject(clip);
    }
    const int oldMode = win::GetBkMode(dc_);
    if (font.shadow != 0 && font.shadow != VALUE_MIXED) {
        const ShadowParts shadow = UnpackShadow(font.shadow);
        const win::COLORREF color = win::SetTextColor(dc_, DefaultColor(document_, shadow.d));
        if (shadow.b != 0) win::TextOut(dc_, DX(x_ + shadow.b), DY(y + shadow.b), text, count);
        win::SetTextColor(dc_, DefaultColor(document_, shadow.c));
        if (shadow.a != 0) win::TextOut(dc_, DX(x_ - shadow.a), DY(y - shadow.a), text, count);
        win::SetBkMode(dc_, win::TRANSPARENT);
        win::SetTextColor(dc_, color);
    }
    win::TextOut(dc_, DX(x_), DY(y), text, count);
    win::SetBkMode(dc_, oldMode);
    if (exact) win::RestoreDC(dc_, saved);
}

void LinePainter::DrawUnderline(const FontRecord& font, std::int32_t from, std::int32_t to) {
    if (((font.underline >> 8) & 0xFF) == 0 || font.underline == VALUE_MIXED) {
        underlineEnd_ = -1;
        return;
    }
    const UnderlineParts parts = UnpackUnderline(font.underline);
    const std::int32_t offset = parts.heavy ? 1 : 0;
    const win::COLORREF color = DefaultColor(document_, parts.low);
    const std::int32_t start = underlineEnd_ >= 0 ? underlineEnd_ : from;
    const std::int32_t stop = std::min(to, par_->left + par_->width);
    const std::int32_t y = offset + line_->ascent + lineTop_ + 2;
    const int style = parts.style == 7 ? 0 : parts.style - 1;
    DrawHLine(dc_, DX(start), DX(stop), DY(y), 1, style, color);
    if (offset != 0) DrawHLine(dc_, DX(start), DX(stop), DY(y - 2), 1, parts.style == 7 ? 1 : style, color);
    underlineEnd_ = stop;
}

// One piece of a word in one font and one colour.
void LinePainter::DrawSegment(std::int32_t from, std::int32_t to, std::int32_t width) {
    const FontRecord& font = FontAt(document_->fonts, fonts_.at().value);
    win::SetTextColor(dc_, RunColor(document_, colors_.at().value));
    DrawText(font, from, to);
    DrawUnderline(font, x_, x_ + width);
    x_ += width;
}

// Takes a whole word into the words waiting to be drawn when it goes on where they end, in their
// font and colour, and its characters' own widths add up to its width; otherwise draws the waiting
// words and answers false, the word's font selected. Paper, shadows, underlines (whose dashes start
// again with each piece) and fixed-pitch corrections keep the word-by-word drawing, where the
// calls' order or pieces can show. On an opaque text background each piece clears its cells first,
// taking off what the glyph before it reaches over: words join there only after a blank, and not in
// italics, which reach over further.
bool LinePainter::JoinWords(std::int32_t from, std::int32_t to, std::int32_t width) {
    const std::int32_t font = fonts_.at().value;
    const std::int32_t color = colors_.at().value;
    const FontRecord& record = FontAt(document_->fonts, font);
    const bool opaque = win::GetBkMode(dc_) != win::TRANSPARENT;
    const bool plain = (record.shadow == 0 || record.shadow == VALUE_MIXED) &&
                       (((record.underline >> 8) & 0xFF) == 0 || record.underline == VALUE_MIXED);
    const bool joinable = !fixedPitchWord_ && plain && !(opaque && record.italic != 0);
    const bool follows = words_.from < words_.to && words_.to == from && words_.x + words_.width == x_ &&
                         words_.font == font && words_.color == color &&
                         (!opaque || par_->text[words_.to - 1] == ' ');
    if (!follows) {
        DrawWords();
        SelectScreenFont(context_, font);
    }
    win::SIZE extent{};
    if (!joinable || !win::GetTextExtentPoint32(dc_, par_->text + from, to - from, &extent) ||
        extent.cx != width) {
        DrawWords();
        return false;
    }
    if (!follows) words_ = {from, from, x_, 0, font, color};
    words_.to = to;
    words_.width += width;
    x_ += width;
    return true;
}

void LinePainter::DrawWords() {
    if (words_.from >= words_.to) return;
    const std::int32_t x = x_;
    x_ = words_.x;
    const FontRecord& font = FontAt(document_->fonts, words_.font);
    win::SetTextColor(dc_, RunColor(document_, words_.color));
    DrawText(font, words_.from, words_.to);
    DrawUnderline(font, words_.x, words_.x + words_.width);
    x_ = x;
    words_.from = words_.to = 0;
}

void LinePainter::DrawItem(const ItemRecord& item, std::int32_t from, std::int32_t to, bool wholeItem) {
    for (std::int32_t at = from; at < to;) {
        fonts_.seek(at);
        colors_.seek(at);
        if (!printing_ && wholeItem && at == from &&
            std::min({to, fonts_.at().end, colors_.at().end}) == to && JoinWords(from, to, item.width))
            return;
        DrawWords();
        if (printing_) {
            SelectPrinterFont(context_, fonts_.at().value);
        } else {
            SelectScreenFont(context_, fonts_.at().value);
        }
        const std::int32_t stop = std::min({to, fonts_.at().end, colors_.at().end});
        const FontRecord& font = FontAt(document_->fonts, fonts_.at().value);
        std::int32_t width = 0;
        if (wholeItem && at == from && stop == to) {
            width = item.width;
        } else {
            win::SIZE extent{};
            win::GetTextExtentPoint32(dc_, par_->text + at, stop - at, &extent);
            width = extent.cx - font.screen.overhang;
            if (stop == to) {
                width += font.screen.overhang;
            } else if (stop == fonts_.at().end) {
                width += printing_ ? OverhangBetweenRunsPrinter(document_, par_, fonts_.index)
                                   : OverhangBetweenRuns(document_, par_, fonts_.index);
            }
        }
        DrawSegment(at, stop, width);
        CompensateFixedPitch(font, at, stop, width);
        at = stop;
    }
}

void LinePainter::DrawPageBreak() {
    win::HPEN pen = win::CreatePen(win::PS_SOLID, 3, win::RGB(255, 0, 0));
    win::HGDIOBJ old = win::SelectObject(dc_, pen);
    win::MoveToEx(dc_, DX(0), DY(lineTop_ + 3), nullptr);
    win::LineTo(dc_, DX(kFarRight), DY(lineTop_ + 3));
    win::SelectObject(dc_, old);
    win::DeleteObject(pen);
}

void LinePainter::DrawObject(const ItemRecord& item) {
    ExtObject* object = ItemObject(par_, item);
    if (object == nullptr) return;
    const FontRecord& font = FontAt(document_->fonts, fonts_.at().value);
    const std::int32_t height = ItemObjectHeight(par_, item);
    const std::int32_t top = lineTop_ + line_->ascent + object->descent - RaisePixels(font) - height;
    if (printing_) {
        object->DrawToDevice(dc_, DX(x_), DY(top));
        // The object may have changed the device's mapping.
        if (PrintJob* job = ModulePrintState().job) job->ApplyPrintMap();
        return;
    }
    object->x = x_ - par_->left;
    object->y = top - par_->top;
    if (object->BeforeDraw(dc_, DX(x_), DY(top)) != 0) return;
    if (document_->ObjectRefreshMethod != 0) {
        // The idle tick draws it once the document has been quiet for a while.
        MarkChangeTime(document_);
        return;
    }
    const std::int32_t scrollX = context_->block != nullptr ? context_->block->ScrollHorz : 0;
    object->PlaceInWindow(context_->window, x_ - scrollX, top - document_->scrollVert);
    object->Draw(dc_, DX(x_), DY(top));
}

void LinePainter::CompensateFixedPitch(const FontRecord& font, std::int32_t from, std::int32_t to,
                                       std::int32_t drawn) {
    if (!fixedPitchWord_ || font.fixedCharWidth <= 0) return;
    pitchError_ += drawn - font.fixedCharWidth * (to - from);
}

void LinePainter::EndFixedPitchWord() {
    const auto error = static_cast<std::int32_t>(pitchError_ + (pitchError_ < 0 ? -0.01 : 0.01));
    if (error == 0) return;
    x_ -= error;
    pitchError_ = 0;
}

void LinePainter::PaintLine(const LineRecord& line, std::int32_t lineIndex, std::int32_t lineEnd,
                            std::int32_t top) {
    line_ = &line;
    lineTop_ = top;
    x_ = LineX(line, lineIndex);
    underlineEnd_ = -1;
    FillBox(top, line.height);
    fonts_ = {&par_->fontRuns, static_cast<std::uint32_t>(line.fontRun)};
    colors_ = {&par_->colorRuns, static_cast<std::uint32_t>(line.colorRun)};
    const std::int32_t align = par_->alignment & 7;
    const bool lastLine = lineEnd >= par_->length;
    std::int32_t perGap = 0;
    std::int32_t remainder = 0;
    if (align == kAlignJustify && !lastLine) {
        const std::int32_t extra = par_->width - LineIndentOffset(par_, lineIndex) - line.screenWidth;
        perGap = extra / line.gaps;
        remainder = extra - perGap * line.gaps;
    }
    // On paper, right-aligned, centred and justified lines keep the placement computed from the screen
    // widths: every item advances by its stored width, and the item before a last word that is
    // narrower on paper advances further by the shortfall, so that the word ends where it does there.
    const bool keepsScreenPlacement =
        align == kAlignRight || align == kAlignCentre || (align == kAlignJustify && !lastLine);
    const ItemRecord* lastItem = nullptr;
    for (std::uint32_t i = 0, start = 0; i < par_->items.count && static_cast<std::int32_t>(start) < lineEnd;
         ++i) {
        lastItem = DAAt<ItemRecord>(&par_->items, i);
        start += ItemLength(*lastItem);
    }
    const std::int32_t shortfall = printing_ && keepsScreenPlacement && lastItem != nullptr &&
                                           ItemKind(*lastItem) == kItemWord && lastItem->printerDiff < 0
                                       ? -lastItem->printerDiff
                                       : 0;
    // Walk the items by their character spans; a split word shows only its piece on this line.
    std::int32_t itemStart = 0;
    std::int32_t onLine = 0;
    std::int32_t itemIndex = 0;
    for (std::uint32_t i = 0; i < par_->items.count && itemStart < lineEnd; ++i) {
        const ItemRecord& item = *DAAt<ItemRecord>(&par_->items, i);
        const std::int32_t itemEnd = itemStart + ItemLength(item);
        if (itemEnd > line.start) {
            const std::int32_t from = std::max<std::int32_t>(itemStart, line.start);
            const std::int32_t to = std::min(itemEnd, lineEnd);
            const bool lastOnLine = itemEnd >= lineEnd;
            ++onLine;
            // The printer lays out wider: on the screen the last word keeps the printer's right edge.
            if (!printing_ && lastOnLine && ItemKind(item) == kItemWord && item.printerDiff > 0) {
                const bool several = onLine > 1 || line.itemCount > 1;
                if (align == kAlignRight || (align == kAlignJustify && !lastLine && several)) {
                    x_ += item.printerDiff;
                } else if (align == kAlignCentre) {
                    x_ += several ? item.printerDiff : item.printerDiff / 2;
                }
            }
            const bool whole = from == itemStart && to == itemEnd;
            const std::int32_t itemX = x_;
            switch (ItemKind(item)) {
                case kItemWord:
                    // Fixed-pitch words measured wider for the printer keep the font's own pitch.
                    pitchError_ = 0;
                    fixedPitchWord_ = item.printerDiff > 0;
                    DrawItem(item, from, to, whole);
                    EndFixedPitchWord();
                    // On paper a whole word advances by its stored width, or on a left-aligned line by
                    // its printer width when that is narrower.
                    if (printing_ && whole) {
                        x_ = itemX + item.width;
                        if (!keepsScreenPlacement && item.printerDiff < 0) x_ += item.printerDiff;
                    }
                    break;
                case kItemPageBreak:
                    DrawWords();
                    if (!printing_) DrawPageBreak();
                    x_ += ItemWidthAt(par_, item, x_);
                    break;
                case kItemObject:
                    DrawWords();
                    DrawObject(item);
                    x_ += ItemWidth(par_, item);
                    break;
                case kItemTab:
                    DrawWords();
                    x_ += item.width;
                    underlineEnd_ = -1;
                    break;
                default:
                    DrawWords();
                    x_ += ItemWidth(par_, item);
                    break;
            }
            if (!lastOnLine && i + 1 < par_->items.count && DAAt<ItemRecord>(&par_->items, i + 1) == lastItem)
                x_ += shortfall;
            const bool afterLastTab = itemIndex > line.lastTab;
            if (!lastOnLine && (item.flags & kItemTrailingBlank) != 0 && afterLastTab &&
                perGap + remainder > 0) {
                x_ += perGap + (remainder > 0 ? 1 : 0);
                if (remainder > 0) --remainder;
            }
            ++itemIndex;
        }
        itemStart = itemEnd;
    }
    DrawWords();
}

bool LinePainter::Interrupted(std::int32_t reached) {
    if ((flags_ & kPaintInterruptible) == 0 || context_->window == nullptr) return false;
    win::MSG message{};
    if (!win::PeekMessage(&message, context_->window, 0, 0, win::PM_NOREMOVE | win::PM_NOYIELD)) return false;
    context_->bandHeight = reached - context_->bandTop;
    document_->interruptedBand.top = reached;
    document_->interruptedPaint = index_;
    if (reached >= document_->interruptedBand.bottom - 1) {
        document_->interruptedPaint = -1;
        document_->interruptedBand.top = 0;
        document_->interruptedBand.bottom = 0;
    }
    return true;
}

int LinePainter::Paint(std::int32_t first, std::int32_t end) {
    const std::int32_t bandTop = context_->bandTop;
    const std::int32_t bandBottom = context_->bandTop + context_->bandHeight;
    if (par_->top + par_->height < bandTop || par_->top >= bandBottom) return 0;
    ParCursor cursor;
    ParCursorInit(&cursor, document_, index_);
    if (ParEnsureLaidOut(context_, &cursor) == 0) {
        DrawParBorder(document_, dc_, par_, -context_->originX, -context_->originY, 0);
        return 1;
    }
    if (par_->lines.count == 0) {
        FillBox(par_->top, par_->height);
    }
    std::int32_t y = par_->top;
    // The rows painted, where the selection is shown again.
    std::int32_t paintedTop = par_->lines.count == 0 ? par_->top : INT_MAX;
    std::int32_t paintedBottom = par_->lines.count == 0 ? par_->top + par_->height : INT_MIN;
    for (std::uint32_t i = 0; i < par_->lines.count; ++i) {
        const LineRecord& line = *DAAt<LineRecord>(&par_->lines, i);
        const std::int32_t lineEnd =
            i + 1 < par_->lines.count ? DAAt<LineRecord>(&par_->lines, i + 1)->start : par_->length;
        if (y + line.height <= bandTop || lineEnd <= first) {
            y += line.height;
            continue;
        }
        if (line.start >= end || y >= bandBottom) break;
        PaintLine(line, static_cast<std::int32_t>(i), lineEnd, y);
        paintedTop = std::min(paintedTop, y);
        y += line.height;
        paintedBottom = y;
        if (Interrupted(y)) break;
    }
    if ((flags_ & kPaintNoSelection) == 0 && paintedTop < paintedBottom)
        PaintSelPart(context_, index_, std::max(paintedTop, bandTop), std::min(paintedBottom, bandBottom));
    DrawParBorder(document_, dc_, par_, -context_->originX, -context_->originY, 0);
    return 1;
}

void LinePainter::DrawTableFrames() {
    TableRecord* table = par_->table;
    if (par_->tableId < 0 || table == nullptr) return;
    const TableCell* cell = TableCellOf(par_);
    const bool lastInCell = cell != nullptr && par_->parInCell == cell->parCount - 1;
    if (lastInCell && (table->borderFlags & kTableInnerBorder) != 0)
        DrawCellFrame(dc_, table, par_->row, par_->cell, context_->originX, context_->originY, win::PS_SOLID);
    if (par_->outlineStartRow >= 0 && (table->borderFlags & kTableOuterBorder) != 0)
        DrawTableFrame(dc_, table, par_->outlineStartRow, par_->row, context_->originX, context_->originY,
                       win::PS_SOLID);
}

int LinePainter::Print(std::int32_t* y) {
    document_->interruptedPaint = -1;
    ParCursor cursor;
    ParCursorInit(&cursor, document_, index_);
    ParEnsureLaidOut(context_, &cursor);
    const std::int32_t bandBottom = context_->bandTop + context_->bandHeight;
    if (par_->top >= bandBottom) return 1;
    constexpr std::int32_t extension = 0;
    win::SetBkMode(dc_, win::TRANSPARENT);
    std::int32_t lineTop = par_->top;
    for (std::uint32_t i = 0; i < par_->lines.count; ++i) {
        const LineRecord& line = *DAAt<LineRecord>(&par_->lines, i);
        const std::int32_t lineEnd =
            i + 1 < par_->lines.count ? DAAt<LineRecord>(&par_->lines, i + 1)->start : par_->length;
        if (lineTop + line.height <= context_->bandTop) {
            lineTop += line.height;
            continue;
        }
        if (lineTop + line.height > bandBottom) {
            // The line belongs to the next page or region.
            DrawParBorder(document_, dc_, par_, -context_->originX, -context_->originY, extension);
            *y = lineTop;
            return 1;
        }
        PaintLine(line, static_cast<std::int32_t>(i), lineEnd, lineTop);
        lineTop += line.height;
    }
    *y = lineTop;
    DrawTableFrames();
    *y += par_->spaceAfter;
    DrawParBorder(document_, dc_, par_, -context_->originX, -context_->originY, extension);
    return 0;
}

}  // namespace

int PrintParLines(CallContext* context, std::int32_t index, std::int32_t* y) {
    LinePainter painter(context, index, kPaintNoBackground | kPaintNoSelection, true);
    return painter.Print(y);
}

int PaintParLines(CallContext* context, std::int32_t index, std::int32_t first, std::int32_t end, int flags) {
    RYXTEXT* document = context->document;
    if (document->writeProtect == 2) return 1;
    if (index < 0 || index >= document->parCount) return 0;
    // What lies under a transparent window must be captured before anything is drawn over it.
    if (document->offscreenBitmap != nullptr && document->offscreenCopied == 0) return 1;
    // The copy or the background picture that the pass put under the band shows between the words.
    if (document->offscreenBitmap != nullptr || document->backPicture != nullptr) flags |= kPaintShowThrough;
    LinePainter painter(context, index, flags, false);
    return painter.Paint(first, end);
}
