#include "render/paginate.h"

#include <algorithm>
#include <climits>

#include "engine/document.h"
#include "engine/paragraph.h"
#include "engine/table_record.h"
#include "render/layout.h"
#include "render/line_record.h"
#include "render/print_state.h"

namespace {

constexpr std::int32_t kMinPageHeight = 16;

std::int32_t AddSaturated(std::int64_t a, std::int64_t b) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(a + b, INT_MIN, INT_MAX));
}

const LineRecord* LineAt(const ParRecord* par, std::int32_t i) {
    return DAAt<LineRecord>(&par->lines, static_cast<std::uint32_t>(i));
}

bool HoldsBreak(const ParRecord* par) {
    return (par->flags & kParBreakMark) != 0;
}

bool LineHoldsBreak(const ParRecord* par, std::int32_t i) {
    return i >= 0 && i < static_cast<std::int32_t>(par->lines.count) && LineAt(par, i)->pageBreak != 0;
}

bool OpensRow(const ParRecord* par) {
    return par->tableId >= 0 && par->table != nullptr && par->cell == 0 && par->parInCell == 0;
}

std::int32_t RowFrameAbove(std::int32_t row) {
    return row == 0 ? 4 : 3;
}

// The walk over the paragraphs that closes pages as their lines pass the break.
class PageWalk {
  public:
    PageWalk(RYXTEXT* document, DynArray* pages, const PageWalkRule& rule, bool breaksCount)
        : document_(document), pages_(pages), rule_(rule), breaksCount_(breaksCount) {}

    std::int32_t y = 0;
    std::int32_t next = 0;  // the y at which the page being filled breaks
    std::int32_t slot = 0;
    std::int32_t firstLine = 0;
    std::int32_t firstPar = 0;
    std::int32_t pageLine = 0;
    std::int32_t docLine = 0;
    std::int32_t outlineRow = -1;

    // Walks paragraphs from..last; answers the number of entries.
    std::int32_t Run(std::int32_t from, std::int32_t last) {
        for (std::int32_t p = from; p <= last;)
            p = OpensRow(DocPar(document_, p)) ? Row(p, from) : Paragraph(p, last);
        Put(y);
        DAResize(pages_, static_cast<std::uint32_t>(slot + 1), false);
        return slot + 1;
    }

  private:
    std::int32_t Lines(const ParRecord* par) const {
        return rule_.print ? static_cast<std::int32_t>(par->lines.count) : ParLineCount(par);
    }

    void Put(std::int32_t end) {
        auto* entry = static_cast<PageEntry*>(DAEnsure(pages_, static_cast<std::uint32_t>(slot)));
        if (entry != nullptr) *entry = {end, firstLine, firstPar};
    }

    void Close(std::int32_t end, std::int32_t line, std::int32_t par) {
        Put(end);
        // On the screen a page that would begin where the closed one began replaces it, so that no
        // empty page is recorded; on paper every closed page is kept.
        if (rule_.print || line != firstLine || par != firstPar) ++slot;
        firstLine = line;
        firstPar = par;
        next = AddSaturated(end, rule_.height);
        pageLine = 0;
    }

    std::int32_t Paragraph(std::int32_t p, std::int32_t last) {
        ParRecord* par = DocPar(document_, p);
        y = par->top;
        par->docLine = docLine;
        docLine += Lines(par);
        if (par->top + par->height <= next && !HoldsBreak(par)) {
            par->pageLine = pageLine;
            pageLine += Lines(par);
            y += par->height;
            return p + 1;
        }
        if (!rule_.print && (par->flags & kParLinesValid) == 0) LayoutParRecord(document_, par);
        par->pageLine = y + ParLineHeight(par, 0) > next ? 0 : pageLine;
        const std::int32_t count = std::max<std::int32_t>(par->lines.count, 1);
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int32_t h = ParLineHeight(par, i);
            const bool breakHere =
                breaksCount_ && (rule_.print ? LineHoldsBreak(par, i - 1) : LineHoldsBreak(par, i));
            if (y + h > next || breakHere) {
                Close(y, i, p);
                // A paragraph whose first line opens a page stands at the page's line 0.
                if (i == 0) par->pageLine = 0;
            }
            y += h;
            ++pageLine;
        }
        // On paper the line that holds a break ends its page.
        if (rule_.print && LineHoldsBreak(par, count - 1) && p < last) Close(y, 0, p + 1);
        return p + 1;
    }

    std::int32_t Row(std::int32_t p, std::int32_t walkStart) {
        ParRecord* par = DocPar(document_, p);
        TableRecord* table = par->table;
        const std::int32_t r = par->row;
        TableCell box;
        std::int32_t first = 0;
        std::int32_t end = -1;
        if (TableGetRowBox(table, r, &box) != 0 || !RowPars(table, r, &first, &end) || end <= p)
            return Paragraph(p, p);
        end = std::min(end, document_->parCount);
        y = box.top - RowFrameAbove(r);
        const std::int32_t extent = box.height + (r == table->rows - 1 ? 4 : 3);
        bool rowBreak = false;
        for (std::int32_t q = p; q < end; ++q) {
            ParRecord* cellPar = DocPar(document_, q);
            cellPar->docLine = docLine;
            docLine += Lines(cellPar);
            rowBreak = rowBreak || HoldsBreak(cellPar);
        }
        if (r == 0 || p == walkStart) outlineRow = r;
        const bool fits = box.top + extent <= next && !(rowBreak && breaksCount_);
        if (!fits) {
            Close(y, 0, p);
            if (r > 0 && p > 0) DocPar(document_, p - 1)->outlineStartRow = outlineRow;
            outlineRow = r;
        }
        if (table != lastTable_) {
            lastTable_ = table;
            tableLast_ = TableFirstPar(table) + TableParCount(table) - 1;
        }
        const std::int32_t tableLast = tableLast_;
        for (std::int32_t q = p; q < end; ++q) {
            ParRecord* cellPar = DocPar(document_, q);
            cellPar->pageLine = pageLine;
            pageLine += rule_.print && !fits ? std::max(Lines(cellPar), 1) : Lines(cellPar);
            cellPar->outlineStartRow = q == tableLast ? outlineRow : -1;
        }
        y += extent;
        return end;
    }

    // The paragraphs of a row: the row after the one walked last starts where that one ended, so a
    // long table is walked in time to its rows, not to their square.
    bool RowPars(TableRecord* table, std::int32_t r, std::int32_t* first, std::int32_t* end) {
        if (table == rowTable_ && r == rowIndex_ + 1 && r < table->rows) {
            *first = rowEnd_;
            *end = rowEnd_;
            for (std::int32_t c = 0; c < table->cellsPerRow[r]; ++c) *end += table->cells[r][c].parCount;
        } else if (TableGetRowPars(table, r, first, end) != 0) {
            rowTable_ = nullptr;
            return false;
        }
        rowTable_ = table;
        rowIndex_ = r;
        rowEnd_ = *end;
        return true;
    }

    RYXTEXT* document_;
    DynArray* pages_;
    TableRecord* rowTable_ = nullptr;  // the table and row walked last, and where that row ended
    std::int32_t rowIndex_ = -1;
    std::int32_t rowEnd_ = 0;
    TableRecord* lastTable_ = nullptr;  // the table walked last and its last paragraph
    std::int32_t tableLast_ = 0;
    PageWalkRule rule_;
    bool breaksCount_;
};

// The page height of the screen's pages: the open print job's, else the document's.
std::int32_t ScreenPageHeight(const RYXTEXT* document) {
    if (document->printerDC == nullptr) return INT_MAX;
    const PrintJob* job = CurrentPrintJob();
    const std::int32_t h = job != nullptr ? job->pageHeight : document->pageHeight;
    return std::max(h, kMinPageHeight);
}

}  // namespace

std::int32_t PageAtY(const RYXTEXT* document, std::int32_t y) {
    const DynArray* pages = &document->pageTable;
    if (y == 0 || pages->count == 0) return 0;
    std::int32_t lo = 0;
    std::int32_t hi = static_cast<std::int32_t>(pages->count) - 1;
    while (hi - lo > 1) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        if (y >= PageAt(pages, mid)->end) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return y < PageAt(pages, lo)->end ? lo : hi;
}

std::int32_t ParLineCount(const ParRecord* par) {
    return std::max<std::int32_t>(static_cast<std::int32_t>(par->lines.count), 1);
}

std::int32_t ParLineHeight(const ParRecord* par, std::int32_t i) {
    const auto count = static_cast<std::int32_t>(par->lines.count);
    if (count == 0) return par->height;
    return LineAt(par, std::min(i, count - 1))->height;
}

namespace {

// Where a walk through paragraph p begins: the first paragraph of its row in a table, with the y
// of the row's frame, else p at its top.
std::int32_t WalkStart(const RYXTEXT* document, std::int32_t p, std::int32_t* y) {
    const ParRecord* par = DocPar(document, p);
    if (par->tableId < 0 || par->table == nullptr) {
        *y = par->top;
        return p;
    }
    std::int32_t first = p;
    std::int32_t end = -1;
    if (TableGetRowPars(par->table, par->row, &first, &end) != 0) first = p;
    par = DocPar(document, first);
    *y = par->top - RowFrameAbove(par->row);
    return first;
}

// Whether page k was opened by paragraph s, closing the page before at y for want of room.
bool OpensPage(const RYXTEXT* document, std::int32_t k, std::int32_t s, std::int32_t y) {
    const DynArray* pages = &document->pageTable;
    if (k <= 0 || k >= static_cast<std::int32_t>(pages->count)) return false;
    const PageEntry* entry = PageAt(pages, k);
    return PageAt(pages, k - 1)->end == y && entry->firstPar == s && entry->firstLine == 0;
}

}  // namespace

void Paginate(RYXTEXT* document, std::int32_t from) {
    if (document->parCount == 0 || from >= document->parCount) return;
    const std::int32_t h = ScreenPageHeight(document);
    PageWalk walk(document, &document->pageTable, {false, h, h}, document->printerDC != nullptr);
    std::int32_t s = WalkStart(document, std::max(from - 1, 0), &walk.y);
    std::int32_t k = PageAtY(document, walk.y);
    // A page that the walk's first paragraph opened was closed before it as it stood then, perhaps
    // at heights estimated before it was laid out: it may fit on the page before now, so the walk
    // begins a paragraph further up, where that page is still being filled.
    while (s > 0 && OpensPage(document, k, s, walk.y)) {
        s = WalkStart(document, s - 1, &walk.y);
        k = PageAtY(document, walk.y);
    }
    const ParRecord* start = DocPar(document, s);
    if (s > 0) {
        walk.pageLine = start->pageLine;
        walk.docLine = start->docLine;
    }
    if (k > 0 && static_cast<std::int32_t>(document->pageTable.count) > k) {
        walk.next = AddSaturated(PageAt(&document->pageTable, k - 1)->end, h);
        walk.firstLine = PageAt(&document->pageTable, k)->firstLine;
        walk.firstPar = PageAt(&document->pageTable, k)->firstPar;
        walk.slot = k;
    } else {
        const PrintJob* job = CurrentPrintJob();
        const std::int64_t f =
            job != nullptr ? std::int64_t{h} + job->regionTop - job->startY : std::int64_t{h};
        walk.next = f < 0 ? INT_MAX : AddSaturated(f, 0);
        walk.slot = 0;
    }
    walk.Run(s, document->parCount - 1);
}

std::int32_t ParAtLineNumber(const RYXTEXT* document, std::int32_t n) {
    std::int32_t lo = 0;
    std::int32_t hi = document->parCount - 1;
    if (hi < 0) return 0;
    while (hi - lo > 1) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        if (n >= DocPar(document, mid)->docLine) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return n >= DocPar(document, hi)->docLine ? hi : lo;
}

std::int32_t PrintPaginate(RYXTEXT* document, DynArray* pages, std::int32_t first, std::int32_t last,
                           std::int32_t startY, const PageWalkRule& rule) {
    PageWalk walk(document, pages, rule, true);
    walk.y = startY;
    walk.next = AddSaturated(startY, rule.firstHeight);
    walk.firstPar = first;
    return walk.Run(first, last);
}
