// Where a line that an edit re-broke in place can first look different: typing within a line that
// keeps its breaks, its height and its baseline repaints it from there rightwards, not whole.
#pragma once

#include <climits>
#include <cstdint>

struct CallContext;
struct ParRecord;

constexpr std::int32_t kWholeLine = INT32_MIN;

// The document x left of which line `line` of the paragraph shows what it showed before an edit that
// built its items again from item `firstItem` on: the start of that item less the farthest a glyph
// from there on can reach to the left. kWholeLine where what stands before the item can move or be
// drawn over (alignment other than left, tabs, breaks and objects on the line, shadows, a table
// cell, an exact line height) or where the painter does not place the items by their stored widths.
std::int32_t ChangedLineLeft(CallContext* context, const ParRecord* par, std::int32_t line,
                             std::int32_t firstItem);
