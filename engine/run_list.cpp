/*
 * Holds a paragraph attribute as runs of values, each reaching up to its end offset, with the last
 * run ending at POS_END so every offset finds a value. A run lying past the paragraph's length is
 * a value behind the text, which RunsBehind, RunsKeepBehind and RunsDropBehind read, set and
 * remove. RunsSlice copies a range's runs with offsets relative to its start; RunsSplice swaps
 * runs for merged spans and shifts the runs after them.
 */
#include "engine/run_list.h"

#include <vector>

bool RunsInit(RunList* list, std::int32_t value) {
    if (DAInit(sizeof(Run), list, 2, 1) == nullptr) return false;
    *DAAt<Run>(list, 0) = Run{value, POS_END};
    return true;
}

// The first run whose end lies past the offset gives the value; an empty list answers 0.
std::int32_t RunsValueAt(const RunList* list, std::int32_t offset) {
    for (std::uint32_t i = 0; i < list->count; ++i) {
        const Run* run = DAAt<Run>(list, i);
        if (offset < run->end) return run->value;
    }
    return list->count > 0 ? DAAt<Run>(list, list->count - 1)->value : 0;
}

bool RunsBehind(const RunList* list, std::int32_t length, std::int32_t* value) {
    // Example: runs (A,10),(B,POS_END) with length 10 give B as the value behind; with length 12
    // there is none.
    if (list->count < 2 || DAAt<Run>(list, list->count - 2)->end < length) return false;
    *value = DAAt<Run>(list, list->count - 1)->value;
    return true;
}

// Example: (A,POS_END) with length 10 and value B becomes (A,10),(B,POS_END); an existing value
// behind only has its value replaced.
void RunsKeepBehind(RunList* list, std::int32_t length, std::int32_t value) {
    if (list->count == 0) return;
    Run* last = DAAt<Run>(list, list->count - 1);
    std::int32_t current = 0;
    if (RunsBehind(list, length, &current)) {
        last->value = value;
        return;
    }
    // A value equal to the last character's is kept apart all the same: deleting that text later
    // must leave the paragraph with the value behind, not with the characters' in front of it.
    last->end = length;
    Run* behind = static_cast<Run*>(DAEnsure(list, list->count));
    if (behind == nullptr) {
        // If the new run cannot be allocated, the last run gets POS_END back.
        DAAt<Run>(list, list->count - 1)->end = POS_END;
        return;
    }
    *behind = Run{value, POS_END};
}

void RunsDropBehind(RunList* list, std::int32_t length) {
    std::int32_t value = 0;
    if (!RunsBehind(list, length, &value)) return;
    DAResize(list, list->count - 1, false);
    DAAt<Run>(list, list->count - 1)->end = POS_END;
}

int RunsSlice(const RunList* source, RunList* destination, std::int32_t from, std::int32_t to) {
    // Example: runs (A,5),(B,12),(C,POS_END) sliced from 3 to 8 give (A,2),(B,POS_END). Returns 1,
    // or 0 when the array cannot grow.
    if (DAInit(sizeof(Run), destination, 4, 0) == nullptr) return 0;
    for (std::uint32_t i = 0; i < source->count; ++i) {
        const Run* run = DAAt<Run>(source, i);
        if (run->end <= from) continue;
        Run* slot = static_cast<Run*>(DAEnsure(destination, destination->count));
        if (slot == nullptr) {
            DADestruct(destination);
            return 0;
        }
        *slot = Run{run->value, run->end - from};
        if (run->end >= to) break;
    }
    // When no run was copied, the slice takes the source's last value, or 0 for an empty source.
    if (destination->count == 0) {
        Run* slot = static_cast<Run*>(DAEnsure(destination, 0));
        if (slot == nullptr) return 0;
        *slot = Run{source->count > 0 ? DAAt<Run>(source, source->count - 1)->value : 0, POS_END};
    }
    DAAt<Run>(destination, destination->count - 1)->end = POS_END;
    DAResize(destination, destination->count, true);
    return 1;
}

namespace {

// Adjacent spans with one value become one run; lengths become end offsets counted from the base.
std::vector<Run> MergeSpans(const RunSpan* spans, int spanCount, std::int32_t base) {
    std::vector<Run> runs;
    std::int32_t end = base;
    for (int i = 0; i < spanCount; ++i) {
        end += spans[i].length;
        if (!runs.empty() && runs.back().value == spans[i].value) {
            runs.back().end = end;
        } else {
            runs.push_back(Run{spans[i].value, end});
        }
    }
    return runs;
}

}  // namespace

int RunsSplice(const RunSpan* spans, int spanCount, std::int32_t base, RunList* list, std::uint32_t startRun,
               std::uint32_t remove, std::int32_t shift, std::int32_t limit) {
    // Example: spans (X,3),(X,2),(Y,4) at base 10 become (X,15),(Y,19); merged runs are not joined
    // to the neighbours they land beside.
    const std::vector<Run> runs = MergeSpans(spans, spanCount, base);
    const auto inserted = static_cast<std::uint32_t>(runs.size());
    if (DAReplace(list, startRun, remove, runs.data(), inserted) == nullptr) return -1;
    for (std::uint32_t i = startRun + inserted; i < list->count; ++i) DAAt<Run>(list, i)->end += shift;
    // The first run reaching limit, or else the last run, takes POS_END and the runs after it are
    // dropped. Returns the count inserted, or -1 if DAReplace fails.
    for (std::uint32_t i = 0; i < list->count; ++i) {
        Run* run = DAAt<Run>(list, i);
        if (run->end >= limit || i + 1 == list->count) {
            run->end = POS_END;
            DAResize(list, i + 1, false);
            break;
        }
    }
    return static_cast<int>(inserted);
}
