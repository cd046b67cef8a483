// Attribute runs: each paragraph keeps its font, colour and tag values as lists of runs, every run
// holding its value up to (not including) its end offset; the last run ends at POS_END.
#pragma once

#include <cstdint>

#include "engine/dyn_array.h"

constexpr std::int32_t POS_END = 32000;

struct Run {
    std::int32_t value;
    std::int32_t end;
};

using RunList = DynArray;

// A run given by its length rather than its end, as the editing code produces them.
struct RunSpan {
    std::int32_t value;
    std::int32_t length;
};

// An empty list with one run of the value over the whole paragraph; false when memory ran out.
bool RunsInit(RunList* list, std::int32_t value);
// The value at an offset.
std::int32_t RunsValueAt(const RunList* list, std::int32_t offset);

// Whether a run stands behind the text of `length` characters (starting at or past its end, as an empty
// paragraph keeps its own values behind a fold's character), and its value.
bool RunsBehind(const RunList* list, std::int32_t length, std::int32_t* value);
// Makes `value` the value behind a text of `length` characters: the last run ends at the text's end and
// a run of the value follows to POS_END, apart even when it equals the last character's value.
void RunsKeepBehind(RunList* list, std::int32_t length, std::int32_t value);
// Drops the run behind a text of `length` characters, if there is one: the last run goes to POS_END.
void RunsDropBehind(RunList* list, std::int32_t length);

// A new list (step 4) with the runs of `source` from `from` to `to`, shifted back by `from`, its last run
// ending at POS_END and its storage cut to size. 1, or 0 when memory ran out (destination freed).
int RunsSlice(const RunList* source, RunList* destination, std::int32_t from, std::int32_t to);
// Replaces `remove` runs of `list` from `startRun` with the given spans (merged where neighbours agree,
// placed from `base`), moves the ends of the runs behind them by `shift` and cuts the list after the
// first run that reaches `limit`, which then ends at POS_END. Answers the number of runs inserted,
// -1 when memory ran out (list unchanged).
int RunsSplice(const RunSpan* spans, int spanCount, std::int32_t base, RunList* list, std::uint32_t startRun,
               std::uint32_t remove, std::int32_t shift, std::int32_t limit);
