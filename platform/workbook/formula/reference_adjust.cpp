#include "platform/workbook/formula/reference_adjust.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace workbook {
namespace {

struct Span {
    int first, last;
};

int AxisLimit(Axis axis) {
    return axis == Axis::Rows ? kMaxRows : kMaxColumns;
}

std::optional<Span> ShiftSpan(Span s, int at, int count, int limit) {
    if (count > 0) {
        Span moved{s.first >= at ? s.first + count : s.first, s.last >= at ? s.last + count : s.last};
        if (moved.first >= limit) return std::nullopt;
        moved.last = std::min(moved.last, limit - 1);
        return moved;
    }
    int end = at - count;
    if (s.first >= at && s.last < end) return std::nullopt;
    auto move = [&](int x, int insideTo) { return x < at ? x : (x < end ? insideTo : x + count); };
    return Span{move(s.first, at), move(s.last, at - 1)};
}

// The part of the range along the shift's axis, and across it.
Span Along(const RangeAddress& r, Axis axis) {
    return axis == Axis::Rows ? Span{r.row1, r.row2} : Span{r.col1, r.col2};
}
Span Across(const RangeAddress& r, Axis axis) {
    return axis == Axis::Rows ? Span{r.col1, r.col2} : Span{r.row1, r.row2};
}

bool Affected(const RangeAddress& r, const Shift& shift) {
    Span across = Across(r, shift.axis);
    return r.sheet == shift.sheet && across.first >= shift.bandFirst && across.last <= shift.bandLast;
}

// Cells move inside the range while the range itself stays put or moves only in part: whole
// columns under inserted rows, or a block that the band of moving cells cuts through.
bool ContentMoves(const RangeAddress& r, const Shift& shift) {
    const Span across = Across(r, shift.axis), along = Along(r, shift.axis);
    if (r.sheet != shift.sheet || across.last < shift.bandFirst || across.first > shift.bandLast ||
        along.last < shift.at)
        return false;
    return !Affected(r, shift) || along.first < shift.at || along.last == AxisLimit(shift.axis) - 1;
}

// The band of moving cells cuts through the range: some of its cells move and others stay, so
// cells may enter or leave it.
bool BandCuts(const RangeAddress& r, const Shift& shift) {
    const Span across = Across(r, shift.axis);
    return r.sheet == shift.sheet && across.last >= shift.bandFirst && across.first <= shift.bandLast &&
           !Affected(r, shift) && Along(r, shift.axis).last >= shift.at;
}

// Whether the function reads a range given as its argument arg as the non-empty cells in it, in
// order, wherever they stand: then empty lines that come into or go out of the range change
// nothing. A lookup counts its offset across its table, so only lines along its own direction
// are free.
bool SkipsEmptyLines(const Expr& call, size_t arg, Axis axis) {
    static constexpr std::string_view kAggregates[] = {"SUM",   "AVERAGE", "MIN",    "MAX",
                                                       "COUNT", "COUNTA",  "PRODUCT"};
    if (std::find(std::begin(kAggregates), std::end(kAggregates), call.text) != std::end(kAggregates))
        return true;
    return arg == 1 && ((call.text == "VLOOKUP" && axis == Axis::Rows) ||
                        (call.text == "HLOOKUP" && axis == Axis::Columns));
}

void ToRefError(Expr& e) {
    e.kind = ExprKind::Error;
    e.error = ErrorCode::Ref;
}

template <typename Visit>
void ForEachNode(Expr& e, Visit& visit) {
    visit(e);
    for (auto& arg : e.args) ForEachNode(*arg, visit);
}

template <typename Visit>
void ForEachReference(Expr& e, Visit visit) {
    auto reference = [&](Expr& node) {
        if (node.kind == ExprKind::Reference) visit(node);
    };
    ForEachNode(e, reference);
}

// Whole columns do not move with rows, nor whole rows with columns.
bool SpansWholeAxis(const Ref& ref, Axis axis) {
    return (axis == Axis::Rows && ref.kind == RefKind::Columns) ||
           (axis == Axis::Columns && ref.kind == RefKind::Rows);
}

void Normalise(Ref& r) {
    if (r.row1 > r.row2) std::swap(r.row1, r.row2), std::swap(r.absRow1, r.absRow2);
    if (r.col1 > r.col2) std::swap(r.col1, r.col2), std::swap(r.absCol1, r.absCol2);
}

}  // namespace

std::optional<RangeAddress> ShiftRange(const RangeAddress& range, const Shift& shift) {
    if (!Affected(range, shift)) return range;
    auto moved = ShiftSpan(Along(range, shift.axis), shift.at, shift.count, AxisLimit(shift.axis));
    if (!moved) return std::nullopt;
    RangeAddress r = range;
    if (shift.axis == Axis::Rows)
        r.row1 = moved->first, r.row2 = moved->last;
    else
        r.col1 = moved->first, r.col2 = moved->last;
    return r;
}

bool ShiftReferences(Expr& formula, const Shift& shift, SheetId host, int ownMove) {
    bool changed = false, usesName = false;
    // One walk over the formula: a long sheet moves tens of thousands of them. freeOfLines: the
    // node is a range argument that empty lines coming or going leave alone.
    auto visit = [&](auto& self, Expr& e, bool freeOfLines) -> void {
        usesName = usesName || e.kind == ExprKind::Name;
        for (size_t i = 0; i < e.args.size(); ++i)
            self(self, *e.args[i], e.kind == ExprKind::Call && SkipsEmptyLines(e, i, shift.axis));
        if (e.kind != ExprKind::Reference) return;
        Ref& ref = e.ref;
        const RangeAddress before = RefRange(ref, host);
        std::optional<RangeAddress> moved = before;
        if (!SpansWholeAxis(ref, shift.axis)) moved = ShiftRange(before, shift);
        if (!moved) {
            changed = true;
            return ToRefError(e);
        }
        ref.row1 = moved->row1, ref.col1 = moved->col1;
        if (ref.kind != RefKind::Cell) ref.row2 = moved->row2, ref.col2 = moved->col2;
        if (before.IsSingleCell()) return;
        if (freeOfLines && shift.emptyLines && !BandCuts(before, shift)) return;
        const Span was = Along(before, shift.axis), is = Along(*moved, shift.axis);
        const bool resized = is.last - is.first != was.last - was.first;
        const bool sameMove = is.first - was.first == ownMove;
        changed = changed || resized || !sameMove || ContentMoves(before, shift);
    };
    visit(visit, formula, false);
    // A name may stand for a range that the formula's new row or column meets elsewhere.
    return changed || (ownMove != 0 && usesName);
}

void DropSheetReferences(Expr& formula, SheetId deleted, SheetId host) {
    ForEachReference(formula, [&](Expr& e) {
        if ((e.ref.sheet ? e.ref.sheet : host) == deleted) ToRefError(e);
    });
}

ExprPtr MoveRelative(const Expr& formula, int dRow, int dCol) {
    ExprPtr copy = formula.Clone();
    ForEachReference(*copy, [&](Expr& e) {
        Ref& r = e.ref;
        if (r.kind != RefKind::Columns) {
            if (!r.absRow1) r.row1 += dRow;
            if (!r.absRow2) r.row2 += dRow;
        }
        if (r.kind != RefKind::Rows) {
            if (!r.absCol1) r.col1 += dCol;
            if (!r.absCol2) r.col2 += dCol;
        }
        if (r.kind == RefKind::Cell) r.row2 = r.row1, r.col2 = r.col1;
        auto inside = [](int x, int limit) { return x >= 0 && x < limit; };
        if (!inside(r.row1, kMaxRows) || !inside(r.row2, kMaxRows) || !inside(r.col1, kMaxColumns) ||
            !inside(r.col2, kMaxColumns))
            return ToRefError(e);
        Normalise(r);
    });
    return copy;
}

}  // namespace workbook
