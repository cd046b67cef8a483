/*
 * Finds HTag and NTag runs and PTag paragraph blocks, and selects what it finds. NextRun and
 * PrevRun scan the run lists paragraph by paragraph for a run the mode accepts. Primitive exposes
 * them with in-out parameters for callers such as tag protection, while Forward and Backward step
 * a given number of runs from the selection and select the last run found. FindPTagParsIn does the
 * same over blocks of neighbouring paragraphs with equal PTags, built by BlockOf. The entry points
 * that take a control and a window build a CallContext through WithContext and release it after
 * the search.
 */
#include "engine/tag_search.h"

#include <algorithm>

#include "engine/call_context.h"
#include "engine/cursor.h"
#include "engine/document.h"
#include "engine/paragraph.h"
#include "engine/tags.h"
#include "engine/text_pos.h"

namespace {

using RunsOf = RunList ParRecord::*;

// One run found: where it lies and its value.
struct FoundRun {
    std::int32_t par;
    std::int32_t start;
    std::int32_t end;
    std::int32_t value;
};

// Any mode other than the two comparisons, such as kRunAny, accepts every run.
bool Accepts(int mode, std::int32_t runValue, std::int32_t value) {
    if (mode == kRunEquals) return runValue == value;
    if (mode == kRunDiffers) return runValue != value;
    return true;
}

std::int32_t RunStart(const RunList& runs, std::uint32_t i) {
    return i == 0 ? 0 : DAAt<Run>(&runs, i - 1)->end;
}

FoundRun Describe(std::int32_t p, const RunList& runs, std::uint32_t i) {
    const Run* run = DAAt<Run>(&runs, i);
    return FoundRun{p, RunStart(runs, i), run->end, run->value};
}

// Starts at the run holding found->start in found->par, and goes on from offset 0 in each later
// paragraph. A paragraph with no runs in the list ends the search with false instead of being
// passed over.
bool NextRun(const RYXTEXT* document, RunsOf list, int mode, std::int32_t value, FoundRun* found) {
    std::int32_t offset = found->start;
    for (std::int32_t p = found->par; p >= 0 && p < document->parCount; ++p, offset = 0) {
        const RunList& runs = DocPar(document, p)->*list;
        if (runs.count == 0) return false;
        std::uint32_t i = 0;
        while (i < runs.count && DAAt<Run>(&runs, i)->end <= offset) ++i;
        for (; i < runs.count; ++i) {
            if (!Accepts(mode, DAAt<Run>(&runs, i)->value, value)) continue;
            *found = Describe(p, runs, i);
            return true;
        }
    }
    return false;
}

// In the first paragraph, the search starts from the first run ending at or after found->start, so
// a run ending exactly there is a candidate. For example, with runs ending at 5 and 10 and a start
// of 5, the run [0, 5) is tried first. A start paragraph past the last one is clamped to it, and
// its runs are then tried from the last. Earlier paragraphs are searched from their last run, and
// one with no runs ends the search.
bool PrevRun(const RYXTEXT* document, RunsOf list, int mode, std::int32_t value, FoundRun* found) {
    const std::int32_t first = found->par;
    if (first < 0) return false;
    for (std::int32_t p = std::min(first, document->parCount - 1); p >= 0; --p) {
        const RunList& runs = DocPar(document, p)->*list;
        if (runs.count == 0) return false;
        auto i = static_cast<std::int64_t>(runs.count) - 1;
        if (p == first) {
            std::uint32_t holding = 0;
            while (holding + 1 < runs.count && DAAt<Run>(&runs, holding)->end < found->start) ++holding;
            i = holding;
        }
        for (; i >= 0; --i) {
            const auto index = static_cast<std::uint32_t>(i);
            if (!Accepts(mode, DAAt<Run>(&runs, index)->value, value)) continue;
            *found = Describe(p, runs, index);
            return true;
        }
    }
    return false;
}

// Leaves the in-out values untouched when the paragraph is out of range or nothing is found. value
// is both what the mode compares with and, on success, the value of the run found.
int Primitive(bool (*search)(const RYXTEXT*, RunsOf, int, std::int32_t, FoundRun*), RunsOf list,
              const RYXTEXT* document, int mode, std::int32_t* value, std::int32_t* paragraph,
              std::int32_t* start, std::int32_t* end) {
    FoundRun found{*paragraph, *start, 0, 0};
    if (*paragraph < 0 || *paragraph >= document->parCount) return 0;
    if (!search(document, list, mode, *value, &found)) return 0;
    *paragraph = found.par;
    *start = found.start;
    *end = found.end;
    *value = found.value;
    return 1;
}

// The selection becomes the span, anchored at its start, with the cursor at its end.
void SelectSpan(CallContext* context, const TextPos& from, const TextPos& to) {
    CursorMoveTo(context, from.par, from.offset, 0, 1, 0);
    CursorMoveTo(context, to.par, to.offset, 1, 1, 1);
}

void CollapseAt(CallContext* context, const TextPos& at) {
    CursorMoveTo(context, at.par, at.offset, 0, 1, 0);
}

void SelectRun(CallContext* context, const FoundRun& run) {
    SelectSpan(context, TextPos{run.par, run.start, 0}, TextPos{run.par, run.end, 0});
}

// A value of 0 asks for any tagged run, found as a run that differs from 0.
int ModeFor(std::int32_t value) {
    return value != 0 ? kRunEquals : kRunDiffers;
}

std::int32_t Forward(CallContext* context, RunsOf list, std::int32_t value, std::int32_t count,
                     int noSelect) {
    RYXTEXT* document = context->document;
    if (document == nullptr || document->parCount <= 0) return TAG_MIXED;
    TextPos caret = document->selStart;
    PosClamp(document, &caret);
    const int mode = ModeFor(value);
    FoundRun found{caret.par, caret.offset, 0, 0};
    if (!NextRun(document, list, mode, value, &found)) return TAG_MIXED;
    std::int32_t steps = 0;
    if (PosLess(caret, TextPos{found.par, found.start, 0})) {
        // No run at the caret: the first one found is already a step away.
        if (count == 0) return TAG_MIXED;
        steps = 1;
    }
    // Each further step searches from the end of the run found, or from the next paragraph when
    // that run ends at POS_END. When the runs give out first, the last run found is selected and
    // the smaller step count is answered. Example: with count 2 and the caret outside any matching
    // run, the first run found is step 1 and the next one is step 2.
    while (steps < count) {
        FoundRun next =
            found.end >= POS_END ? FoundRun{found.par + 1, 0, 0, 0} : FoundRun{found.par, found.end, 0, 0};
        if (!NextRun(document, list, mode, value, &next)) break;
        found = next;
        ++steps;
    }
    if (noSelect == 0) SelectRun(context, found);
    return steps;
}

std::int32_t Backward(CallContext* context, RunsOf list, std::int32_t value, std::int32_t count) {
    RYXTEXT* document = context->document;
    if (document == nullptr || document->parCount <= 0) return TAG_MIXED;
    TextPos caret = document->selEnd;
    PosClamp(document, &caret);
    // Collapses the selection to the caret first, so it stays collapsed when TAG_MIXED is
    // answered.
    CollapseAt(context, caret);
    const int mode = ModeFor(value);
    FoundRun found{caret.par, caret.offset, 0, 0};
    if (!PrevRun(document, list, mode, value, &found)) return TAG_MIXED;
    // A run that ends before the caret is already one step back. A run that ends at or past the
    // caret is the caret's own run, step 0.
    std::int32_t steps = PosLess(TextPos{found.par, found.end, 0}, caret) ? -1 : 0;
    while (steps > count) {
        // Each step searches from the start of the run found, which PrevRun matches to the run
        // ending there. When that run started at 0, the step searches from the end of the previous
        // paragraph instead. Before paragraph 0, PrevRun finds nothing and the loop stops.
        FoundRun previous = found.start == 0 ? FoundRun{found.par - 1, POS_END, 0, 0}
                                             : FoundRun{found.par, found.start, 0, 0};
        if (!PrevRun(document, list, mode, value, &previous)) break;
        found = previous;
        --steps;
    }
    SelectRun(context, found);
    return steps;
}

template <typename Search>
std::int32_t WithContext(CRyx32Ctrl* control, win::HWND window, Search search) {
    CallContext context;
    // A context that cannot be built answers TAG_MIXED without running the search.
    if (!ContextFromWindow(&context, control, window)) return TAG_MIXED;
    const std::int32_t result = search(&context);
    ContextRelease(&context);
    return result;
}

// Paragraphs [first, last] around p that share its PTag.
struct Block {
    std::int32_t first;
    std::int32_t last;
};

// Blocks are maximal, so the paragraph just past a block has a different PTag. Paragraphs with
// PTag 0 form blocks too.
Block BlockOf(const RYXTEXT* document, std::int32_t p) {
    const std::int32_t tag = DocPar(document, p)->pTag;
    Block block{p, p};
    while (block.first > 0 && DocPar(document, block.first - 1)->pTag == tag) --block.first;
    while (block.last + 1 < document->parCount && DocPar(document, block.last + 1)->pTag == tag) ++block.last;
    return block;
}

bool Matches(const RYXTEXT* document, std::int32_t p, std::int32_t value) {
    const std::int32_t tag = DocPar(document, p)->pTag;
    // Value 0 matches any nonzero PTag, so neighbouring blocks with PTags 3 and 4 both match, one
    // after the other.
    return value != 0 ? tag == value : tag != 0;
}

// The next matching paragraph from p in the direction (+1 or -1), or -1.
std::int32_t NextMatch(const RYXTEXT* document, std::int32_t p, int direction, std::int32_t value) {
    for (; p >= 0 && p < document->parCount; p += direction) {
        if (Matches(document, p, value)) return p;
    }
    return -1;
}

}  // namespace

int NextHTagRun(const RYXTEXT* document, int mode, std::int32_t* value, std::int32_t* paragraph,
                std::int32_t* start, std::int32_t* end) {
    return Primitive(NextRun, &ParRecord::hTagRuns, document, mode, value, paragraph, start, end);
}

int NextNTagRun(const RYXTEXT* document, int mode, std::int32_t* value, std::int32_t* paragraph,
                std::int32_t* start, std::int32_t* end) {
    return Primitive(NextRun, &ParRecord::nTagRuns, document, mode, value, paragraph, start, end);
}

int PrevHTagRun(const RYXTEXT* document, int mode, std::int32_t* value, std::int32_t* paragraph,
                std::int32_t* start, std::int32_t* end) {
    return Primitive(PrevRun, &ParRecord::hTagRuns, document, mode, value, paragraph, start, end);
}

int PrevNTagRun(const RYXTEXT* document, int mode, std::int32_t* value, std::int32_t* paragraph,
                std::int32_t* start, std::int32_t* end) {
    return Primitive(PrevRun, &ParRecord::nTagRuns, document, mode, value, paragraph, start, end);
}

std::int32_t FindHTagForward(CallContext* context, std::int32_t value, std::int32_t count, int noSelect) {
    return Forward(context, &ParRecord::hTagRuns, value, count, noSelect);
}

std::int32_t FindNTagForward(CallContext* context, std::int32_t value, std::int32_t count, int noSelect) {
    return Forward(context, &ParRecord::nTagRuns, value, count, noSelect);
}

std::int32_t FindHTagBackward(CallContext* context, std::int32_t value, std::int32_t count) {
    return Backward(context, &ParRecord::hTagRuns, value, count);
}

std::int32_t FindNTagBackward(CallContext* context, std::int32_t value, std::int32_t count) {
    return Backward(context, &ParRecord::nTagRuns, value, count);
}

std::int32_t FindHTag(CRyx32Ctrl* control, win::HWND window, std::int32_t value, std::int32_t count,
                      int noSelect) {
    // A count of 0 or more goes forward, where noSelect applies; the backward search always
    // selects.
    return WithContext(control, window, [&](CallContext* context) {
        return count >= 0 ? FindHTagForward(context, value, count, noSelect)
                          : FindHTagBackward(context, value, count);
    });
}

std::int32_t FindNTag(CRyx32Ctrl* control, win::HWND window, std::int32_t value, std::int32_t count,
                      int noSelect) {
    return WithContext(control, window, [&](CallContext* context) {
        return count >= 0 ? FindNTagForward(context, value, count, noSelect)
                          : FindNTagBackward(context, value, count);
    });
}

std::int32_t FindPTagPars(CRyx32Ctrl* control, win::HWND window, std::int32_t value, std::int32_t count) {
    return WithContext(control, window,
                       [&](CallContext* context) { return FindPTagParsIn(context, value, count); });
}

std::int32_t FindPTagParsIn(CallContext* context, std::int32_t value, std::int32_t count) {
    RYXTEXT* document = context->document;
    if (document == nullptr || document->parCount <= 0) return TAG_MIXED;
    TextPos caret = document->selStart;
    PosClamp(document, &caret);
    CollapseAt(context, caret);
    const Block own = BlockOf(document, caret.par);
    // The caret's own block counts only when it matches. With count 0 there is no search: the
    // block is selected, or TAG_MIXED is answered.
    bool haveBlock = Matches(document, caret.par, value);
    Block current = own;
    const int direction = count < 0 ? -1 : 1;
    std::int32_t found = 0;
    // Each search starts just beyond the current block, so no block is counted twice.
    std::int32_t from = direction > 0 ? own.last + 1 : own.first - 1;
    // The count is signed, and backward steps lower found toward a negative count. When matches
    // run out, the last block found is selected and the shorter count is answered. When no block
    // was found at all, the caret's own block is selected if it matches, answering 0.
    while (found != count) {
        const std::int32_t p = NextMatch(document, from, direction, value);
        if (p < 0) break;
        current = BlockOf(document, p);
        haveBlock = true;
        found += direction;
        from = direction > 0 ? current.last + 1 : current.first - 1;
    }
    if (!haveBlock) return TAG_MIXED;
    SelectSpan(context, TextPos{current.first, 0, 0}, TextPos{current.last, POS_END, 0});
    return found;
}
