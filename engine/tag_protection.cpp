/*
 * Decides whether an edit may go ahead under the document's write-protect level, and keeps a
 * selection being extended from splitting protected tagged text. CheckTagProtection takes the
 * edit's tags from the current or at-caret values and re-reads a mixed value over the selection
 * through CollectSelTags, CollectRunTags and CollectKind. It then applies RuleAllows and, on a
 * refusal, fires TagProtectionFault through the control. SnapSelToTags moves the moving end out of
 * protected text with ExtendToTag, which finds the nearest untagged run through the tag search
 * primitives.
 */
#include "engine/tag_protection.h"

#include <algorithm>

#include "engine/call_context.h"
#include "engine/control_link.h"
#include "engine/document.h"
#include "engine/paragraph.h"
#include "engine/sel_format.h"
#include "engine/tag_search.h"
#include "engine/tags.h"
#include "engine/text_pos.h"

namespace {

// The query key's answer when a rule refuses. Levels -1 and 1 and above answer 0 even for the
// query key, because they return before the key is looked at.
constexpr int kQueryRefused = -10;

// TagProtectionFault's operation: what the refused key would have done.
constexpr std::int16_t kOpDelete = 0;
constexpr std::int16_t kOpInsert = 1;
constexpr std::int16_t kOpF2 = 2;

bool RuleAllows(std::int32_t level, std::int32_t hTag, std::int32_t nTag) {
    switch (level) {
        case kProtectUntaggedOnly:
            return hTag == 0 && nTag == 0;
        case kProtectNoNTag:
            return nTag == 0;
        case kProtectNoHTag:
            return hTag == 0;
        case kProtectTaggedOnly:
            return hTag != 0 || nTag != 0;
        case kProtectNTagOnly:
            return nTag != 0;
        case kProtectHTagOnly:
            return hTag != 0;
        default:
            return true;  // below -7 no rule matches
    }
}

// Any key other than the four named is typing. It is reported as an insert at an empty caret and
// as a delete when it would replace a selection.
std::int16_t Operation(const RYXTEXT* document, int key) {
    if (key == kKeyBackspace || key == kKeyDelete) return kOpDelete;
    if (key == kKeyF2) return kOpF2;
    if (key == kKeyInsert) return kOpInsert;
    // A typed key replaces the selection.
    return PosEqual(document->selStart, document->selEnd) ? kOpInsert : kOpDelete;
}

// Begins at the run holding from (the first run ending past it, or the last run) and stops after
// the run that reaches to. A run that differs from the value so far turns the value into 0 when
// the run is untagged and into TAG_MIXED otherwise. So the order of runs counts: values 5 then 7
// give TAG_MIXED, 5 then 0 give 0, and 0 then 5 give TAG_MIXED.
void CollectKind(const RunList& runs, std::int32_t from, std::int32_t to, int first, std::int32_t* value) {
    std::uint32_t i = 0;
    while (i + 1 < runs.count && DAAt<Run>(&runs, i)->end <= from) ++i;
    if (first != 0) *value = DAAt<Run>(&runs, i)->value;
    for (; i < runs.count; ++i) {
        const Run* run = DAAt<Run>(&runs, i);
        if (run->value != *value) *value = run->value == 0 ? 0 : TAG_MIXED;
        if (run->end >= to) break;
    }
}

using RunSearch = int (*)(const RYXTEXT*, int, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*);

// When the clamped end lies in tagged text, searches away from the anchor for the nearest run
// whose value equals 0 and moves the end to the near border of that run. The answer compares
// clamped positions.
bool ExtendToTag(const RYXTEXT* document, const RunList ParRecord::*list, RunSearch next, RunSearch prev,
                 const TextPos& anchor, TextPos* moving) {
    if (document->parCount <= 0) return false;
    TextPos at = *moving;
    PosClamp(document, &at);
    if (RunsValueAt(&(DocPar(document, at.par)->*list), at.offset) == 0) return false;
    std::int32_t value = 0;
    std::int32_t par = at.par;
    std::int32_t start = at.offset;
    std::int32_t end = 0;
    TextPos to;
    if (PosLess(*moving, anchor)) {
        // Back to the end of the nearest untagged run before it.
        to = prev(document, kRunEquals, &value, &par, &start, &end) != 0 ? TextPos{par, end, 0} : TextPos{};
    } else {
        // On to the start of the nearest untagged run after it, or the end of the text.
        to = next(document, kRunEquals, &value, &par, &start, &end) != 0
                 ? TextPos{par, start, 0}
                 : TextPos{document->parCount - 1, POS_END, 0};
    }
    PosClamp(document, &to);
    const bool moved = !PosEqual(to, at);
    *moving = to;
    return moved;
}

}  // namespace

int CheckTagProtection(RYXTEXT* document, int key, std::int32_t* nTag, std::int32_t* hTag) {
    const std::int32_t level = document->writeProtect;
    if (level == kProtectNone) return 1;
    if (level == kProtectReadOnly || level >= 1) return 0;
    const bool atCaret = key == kKeyDelete;
    std::int32_t h = atCaret ? document->hTagAtCaret : document->curHTag;
    std::int32_t n = atCaret ? document->nTagAtCaret : document->curNTag;
    // Only the levels that require a tag re-read a mixed value over the selection. There, untagged
    // text met after a change turns the value into 0, which these levels refuse; an empty
    // selection leaves TAG_MIXED.
    if (level >= kProtectHTagOnly && level <= kProtectTaggedOnly && (h == TAG_MIXED || n == TAG_MIXED)) {
        std::int32_t selN = n;
        std::int32_t selH = h;
        CollectSelTags(document, &selN, &selH);
        if (h == TAG_MIXED) h = selH;
        if (n == TAG_MIXED) n = selN;
    }
    if (nTag != nullptr) *nTag = n;
    if (hTag != nullptr) *hTag = h;
    const bool allowed = RuleAllows(level, h, n);
    if (key == kKeyQuery) return allowed ? 1 : kQueryRefused;
    // An edit allowed under a rule answers -1; only level 0 answers 1.
    if (allowed) return -1;
    if (document->control == nullptr) return 0;
    std::int16_t operation = Operation(document, key);
    std::int16_t allow = 0;
    // A nonzero result from firing the event refuses the edit. Otherwise the answer is the
    // handler's allow flag, which starts at 0.
    if (FireTagProtectionFault(document->control, &operation, &h, &n, &allow) != 0) return 0;
    return allow;
}

void CollectRunTags(const RYXTEXT* document, std::int32_t paragraph, std::int32_t from, std::int32_t to,
                    int first, std::int32_t* nTag, std::int32_t* hTag) {
    // Leaves the values as passed in for an empty or reversed span, a paragraph out of range, or a
    // list with no runs.
    if (from >= to || paragraph < 0 || paragraph >= document->parCount) return;
    const ParRecord* par = DocPar(document, paragraph);
    if (par->nTagRuns.count > 0) CollectKind(par->nTagRuns, from, to, first, nTag);
    if (par->hTagRuns.count > 0) CollectKind(par->hTagRuns, from, to, first, hTag);
}

void CollectSelTags(const RYXTEXT* document, std::int32_t* nTag, std::int32_t* hTag) {
    TextPos start;
    TextPos end;
    if (!SelClamped(document, &start, &end) || PosEqual(start, end)) return;
    if (start.par == end.par) {
        CollectRunTags(document, start.par, start.offset, end.offset, 1, nTag, hTag);
        return;
    }
    // Only the first span resets the values from its runs, and later spans accumulate into them.
    // An end at offset 0 adds nothing, since its span is empty.
    CollectRunTags(document, start.par, start.offset, DocPar(document, start.par)->length, 1, nTag, hTag);
    for (std::int32_t p = start.par + 1; p < end.par; ++p) {
        CollectRunTags(document, p, 0, DocPar(document, p)->length, 0, nTag, hTag);
    }
    CollectRunTags(document, end.par, 0, end.offset, 0, nTag, hTag);
}

bool ExtendToHTag(const RYXTEXT* document, const TextPos& anchor, TextPos* moving) {
    return ExtendToTag(document, &ParRecord::hTagRuns, NextHTagRun, PrevHTagRun, anchor, moving);
}

bool ExtendToNTag(const RYXTEXT* document, const TextPos& anchor, TextPos* moving) {
    return ExtendToTag(document, &ParRecord::nTagRuns, NextNTagRun, PrevNTagRun, anchor, moving);
}

bool SnapSelToTags(const CallContext* context, const TextPos& anchor, const TextPos& moving,
                   TextPos* position) {
    *position = moving;
    const RYXTEXT* document = context->document;
    const std::int32_t level = document->writeProtect;
    if (PosEqual(anchor, moving)) return false;
    if (level == kProtectNoHTag) return ExtendToHTag(document, anchor, position);
    if (level == kProtectNoNTag) return ExtendToNTag(document, anchor, position);
    // Level -2 protects both kinds, so the end is pushed out again and again, as leaving HTag text
    // can land in NTag text. The loop stops when neither search moves it.
    if (level != kProtectUntaggedOnly) return false;
    const bool backward = PosLess(moving, anchor);
    for (;;) {
        TextPos byHTag = *position;
        TextPos byNTag = *position;
        const bool movedH = ExtendToHTag(document, anchor, &byHTag);
        const bool movedN = ExtendToNTag(document, anchor, &byNTag);
        if (!movedH && !movedN) break;
        // Whichever lies farther in the direction of the movement.
        const bool hFarther = backward ? PosLess(byHTag, byNTag) : PosLess(byNTag, byHTag);
        *position = hFarther ? byHTag : byNTag;
    }
    return !PosEqual(*position, moving);
}
