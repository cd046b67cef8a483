/*
 * Sets a value over an offset range of one paragraph's HTag, NTag or colour runs. Each run holds a
 * value and its end offset, and starts where the run before it ends (the first at 0); the last run
 * ends at POS_END. SetRange rebuilds the list in a vector with Overlaid and Normalize, writes it
 * back with Store, then invalidates the paragraph's lines. SetSelRunRanges applies a setter to
 * each paragraph of the selection.
 */
#include <algorithm>
#include <vector>

#include "engine/document.h"
#include "engine/notify.h"
#include "engine/paragraph.h"
#include "engine/sel_format.h"
#include "engine/tags.h"

namespace {

std::int32_t RunStart(const RunList* runs, std::uint32_t i) {
    return i == 0 ? 0 : DAAt<Run>(runs, i - 1)->end;
}

// The runs of the list with [from, to) replaced by one run of the value.
std::vector<Run> Overlaid(const RunList* runs, std::int32_t from, std::int32_t to, std::int32_t value) {
    std::vector<Run> result;
    for (std::uint32_t i = 0; i < runs->count; ++i) {
        const Run* run = DAAt<Run>(runs, i);
        // Runs that start before from are kept, cut off at from. Runs that end after to are kept
        // whole and begin at to, behind the new run. Example: values 3, 7, 0 ending at 5, 10,
        // POS_END, with [4, 8) set to 9, give values 3, 9, 7, 0 ending at 4, 8, 10, POS_END.
        if (RunStart(runs, i) < from) result.push_back(Run{run->value, std::min(run->end, from)});
    }
    if (to > from) result.push_back(Run{value, to});
    for (std::uint32_t i = 0; i < runs->count; ++i) {
        const Run* run = DAAt<Run>(runs, i);
        if (run->end > to) result.push_back(*run);
    }
    return result;
}

// Merges equal neighbours and drops runs that start at or beyond the text, always keeping the
// first run; the last one ends at POS_END.
void Normalize(std::vector<Run>* runs, std::int32_t length) {
    std::vector<Run> kept;
    std::int32_t start = 0;
    for (const Run& run : *runs) {
        // start is where the current run begins. Continuing the example with a length of 8: the
        // runs starting at 8 and 10 are dropped, and the run of 9 ends at POS_END.
        if (kept.empty() || start < length) {
            if (!kept.empty() && kept.back().value == run.value) {
                kept.back().end = run.end;
            } else {
                kept.push_back(run);
            }
        }
        start = run.end;
    }
    kept.back().end = POS_END;
    runs->swap(kept);
}

bool Store(RunList* list, const std::vector<Run>& runs) {
    const auto count = static_cast<std::uint32_t>(runs.size());
    if (list->data == nullptr && DAInit(sizeof(Run), list, 2, 0) == nullptr) return false;
    if (DAReplace(list, 0, list->count, runs.data(), count) == nullptr) return false;
    DAResize(list, count, true);
    return true;
}

enum class RunKind { HTag, NTag, Color };

RunList* ListOf(ParRecord* par, RunKind kind) {
    switch (kind) {
        case RunKind::HTag:
            return &par->hTagRuns;
        case RunKind::NTag:
            return &par->nTagRuns;
        default:
            return &par->colorRuns;
    }
}

int SetRange(RYXTEXT* document, std::int32_t p, std::int32_t from, std::int32_t to, std::int32_t value,
             RunKind kind) {
    if (kind != RunKind::Color && value == TAG_MIXED) return -1;
    if (p < 0 || p >= document->parCount) return -1;
    from = std::max(from, 0);
    // A to below from, such as the -1 from SetSelRunRanges, runs to the end of the paragraph.
    if (to < from) to = POS_END;
    ParRecord* par = DocPar(document, p);
    RunList* list = ListOf(par, kind);
    std::vector<Run> runs;
    // Reached only for the range [0, 0). A non-empty paragraph is left as it is; an empty one gets
    // a single run of the value, with no change notice.
    if (to == 0) {
        if (par->length != 0) return 0;
        runs.push_back(Run{value, POS_END});
    } else {
        NotifyChange(document->control, kChangeData, -1);
        runs = Overlaid(list, from, to, value);
    }
    Normalize(&runs, par->length);
    if (!Store(list, runs)) return -1;
    // The new runs need new line breaks (HTag and colour split the items) or at least new per-line
    // run indexes, which line breaking computes.
    ParInvalidateLines(document, par, p);
    return 0;
}

}  // namespace

int SetHTagRange(RYXTEXT* document, std::int32_t paragraph, std::int32_t from, std::int32_t to,
                 std::int32_t value) {
    return SetRange(document, paragraph, from, to, value, RunKind::HTag);
}

int SetNTagRange(RYXTEXT* document, std::int32_t paragraph, std::int32_t from, std::int32_t to,
                 std::int32_t value) {
    return SetRange(document, paragraph, from, to, value, RunKind::NTag);
}

int SetColorRange(RYXTEXT* document, std::int32_t paragraph, std::int32_t from, std::int32_t to,
                  std::int32_t value) {
    return SetRange(document, paragraph, from, to, value, RunKind::Color);
}

void SetSelRunRanges(RYXTEXT* document, RunRangeSetter setter, std::int32_t value) {
    TextPos start;
    TextPos end;
    if (!SelClamped(document, &start, &end) || PosEqual(start, end)) return;
    for (std::int32_t p = start.par; p <= end.par; ++p) {
        const std::int32_t from = p == start.par ? start.offset : 0;
        // A selection ending at offset 0 gives its last paragraph the range [0, 0), which changes
        // only an empty paragraph.
        const std::int32_t to = p == end.par ? end.offset : -1;
        setter(document, p, from, to, value);
    }
}

// Each line gets the run that holds its first offset, or the last run. The run index only grows,
// so lineStarts must ascend. Example: runs ending at 4 and POS_END, with lines starting at 0, 4
// and 9, give 0, 1, 1.
void LineRunIndexes(const RunList* runs, const std::int32_t* lineStarts, std::size_t lineCount,
                    std::int32_t* indexes) {
    std::uint32_t run = 0;
    for (std::size_t line = 0; line < lineCount; ++line) {
        while (run + 1 < runs->count && DAAt<Run>(runs, run)->end <= lineStarts[line]) ++run;
        indexes[line] = static_cast<std::int32_t>(run);
    }
}
