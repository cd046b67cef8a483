#include "engine/par_replace.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/call_context.h"
#include "engine/document.h"
#include "engine/ext_object.h"
#include "engine/font_table.h"
#include "engine/notify.h"
#include "engine/paragraph.h"
#include "engine/run_list.h"

namespace {

// The run holding an offset: the first whose end lies beyond it (the last run for offsets past all).
std::uint32_t RunAt(const RunList* list, std::int32_t offset) {
    for (std::uint32_t i = 0; i < list->count; ++i) {
        if (DAAt<Run>(list, i)->end > offset) return i;
    }
    return list->count > 0 ? list->count - 1 : 0;
}

std::int32_t RunStart(const RunList* list, std::uint32_t index) {
    return index == 0 ? 0 : DAAt<Run>(list, index - 1)->end;
}

// The span of one replacement in a run list: where it starts and ends, and the values around it.
struct RunEdges {
    std::uint32_t first;
    std::uint32_t last;
    std::int32_t base;
    RunSpan before;
    RunSpan after;
};

RunEdges EdgesOf(const RunList* list, std::int32_t start, std::int32_t end) {
    RunEdges e{};
    e.first = RunAt(list, start);
    e.last = RunAt(list, end);
    e.base = RunStart(list, e.first);
    e.before = {DAAt<Run>(list, e.first)->value, start - e.base};
    e.after = {DAAt<Run>(list, e.last)->value, DAAt<Run>(list, e.last)->end - end};
    return e;
}

// Splices the spans (empty ones left out, but never all) between the edges' outer parts.
bool SplicePatch(RunList* list, const RunEdges& e, const std::vector<RunSpan>& middle, std::int32_t shift,
                 std::int32_t limit) {
    std::vector<RunSpan> spans;
    spans.push_back(e.before);
    spans.insert(spans.end(), middle.begin(), middle.end());
    spans.push_back(e.after);
    std::vector<RunSpan> kept;
    for (const RunSpan& s : spans) {
        if (s.length > 0) kept.push_back(s);
    }
    if (kept.empty()) kept.push_back(e.after);
    return RunsSplice(kept.data(), static_cast<int>(kept.size()), e.base, list, e.first, e.last - e.first + 1,
                      shift, limit) >= 0;
}

// The runs of a prepared source between its empty first and last entries.
std::vector<RunSpan> SourceSpans(const RunList* list) {
    std::vector<RunSpan> spans;
    for (std::uint32_t i = 1; i + 1 < list->count; ++i) {
        const Run* r = DAAt<Run>(list, i);
        spans.push_back({r->value, r->end});
    }
    return spans;
}

// The offset of the n-th object mark, -1 when the text holds fewer.
std::int32_t MarkOffset(const ParRecord* par, int n) {
    for (std::int32_t i = 0; i < par->length; ++i) {
        if (par->text[i] == '\n' && n-- == 0) return i;
    }
    return -1;
}

int ObjectIndexAt(const ParRecord* par, std::int32_t offset) {
    return static_cast<int>(std::count(par->text, par->text + offset, '\n'));
}

// The objects whose marks lie in [start, start + count) leave the paragraph's list.
void DropObjects(ParRecord* par, std::int32_t start, std::int32_t count) {
    const int first = ObjectIndexAt(par, start);
    const int n = static_cast<int>(std::count(par->text + start, par->text + start + count, '\n'));
    if (n == 0) return;
    const auto available = static_cast<int>(par->objects.count) - first;
    if (available > 0) DAReplace(&par->objects, first, std::min(n, available), nullptr, 0);
}

// Binds each "\r" of the inserted span to the next object, in order, and enters it in the list. The
// objects whose marks lay in the part cut off at the paragraph limit go nowhere and are destroyed.
void BindObjects(ParRecord* par, std::int32_t start, std::int32_t count, const char* cut,
                 ExtObject* const* objects, int objectCount) {
    int next = 0;
    for (std::int32_t i = start; i < start + count; ++i) {
        const char c = par->text[i];
        if (c != '\r' && c != '\n') continue;
        // A mark that came in as "\n" holds the place of an object that is not there: an empty entry
        // keeps the list in step with the marks.
        ExtObject* object = nullptr;
        if (c == '\r') {
            if (next >= objectCount) {
                par->text[i] = '?';
                continue;
            }
            object = objects[next++];
        }
        const int at = std::min(ObjectIndexAt(par, i), static_cast<int>(par->objects.count));
        if (par->objects.elemSizeLess1 == 0) DAInit(sizeof(ExtObject*), &par->objects, 2, 0);
        if (DAReplace(&par->objects, at, 0, &object, 1) == nullptr) {
            par->text[i] = '?';
            ExtObjectDispose(object);
            continue;
        }
        par->text[i] = '\n';
    }
    for (; *cut && next < objectCount; ++cut) {
        if (*cut == '\r') ExtObjectDispose(objects[next++]);
    }
}

std::int32_t CapacityFor(std::int32_t length) {
    return (length + 1 + 31) / 32 * 32 + 2;
}

bool ResizeText(ParRecord* par, std::int32_t newLength) {
    const std::int32_t capacity = CapacityFor(newLength);
    if (capacity == par->capacity && par->text) return true;
    // The buffer holds at least the current text while the tail is moved.
    const std::int32_t keep = std::max(capacity, par->length + 1);
    auto* text = static_cast<char*>(std::realloc(par->text, static_cast<std::size_t>(keep)));
    if (!text) return false;
    par->text = text;
    par->capacity = keep;
    return true;
}

bool SpliceText(ParRecord* par, std::int32_t start, std::int32_t removal, const char* inserted,
                std::int32_t count) {
    const std::int32_t newLength = par->length - removal + count;
    if (newLength > par->length && !ResizeText(par, newLength)) return false;
    std::memmove(par->text + start + count, par->text + start + removal,
                 static_cast<std::size_t>(par->length - start - removal + 1));
    if (count > 0) std::memcpy(par->text + start, inserted, static_cast<std::size_t>(count));
    par->length = newLength;
    if (CapacityFor(newLength) != par->capacity) ResizeText(par, newLength);
    par->length = static_cast<std::int32_t>(std::strlen(par->text));
    return true;
}

struct ListPatch {
    RunList* list;
    bool given;
    std::int32_t value;
    const RunList* sourceList;
};

}  // namespace

ReplaceResult ParReplaceText(CallContext* context, ParRecord* par, std::int32_t start, const char* text,
                             std::int32_t removal, int flags, std::int32_t font, std::int32_t color,
                             std::int32_t hTag, std::int32_t nTag, ExtObject* object, int mode,
                             ParRecord* source, ExtObject* const* sourceObjects, int sourceCount) {
    (void)mode;
    context->failed = 0;
    hTag = std::max(hTag, 0);
    nTag = std::max(nTag, 0);
    const char* inserted = source ? source->text : (text ? text : "");
    const bool overlay = (flags & kReplaceOverlay) && !source;
    std::int32_t count = source ? source->length : static_cast<std::int32_t>(std::strlen(inserted));
    if (overlay) count = removal;
    if (count == 0 && removal == 0) return {};

    const std::int32_t length = par->length;
    start = std::clamp(start, 0, length);
    removal = std::clamp(removal, 0, length - start);
    if (overlay) count = removal;
    if (!overlay && length + count - removal > kMaxParLength - 1)
        count = std::max(0, kMaxParLength - length + removal);
    if (count == 0 && removal == 0) {
        if (!overlay) return {};
        ParFixEmptyFont(context->document, par);
        return {0, 1, 0, 0};
    }
    NotifyChange(context->document->control, kChangeData, -1);

    // An object already in this paragraph is not inserted twice; with a removal its character goes.
    if (object && !source) {
        for (std::uint32_t i = 0; i < par->objects.count; ++i) {
            ExtObject* present = *DAAt<ExtObject*>(&par->objects, i);
            if (!present || !present->IsSame(object)) continue;
            if (removal == 0) return {static_cast<int>(i), 1, 0, 0};
            const std::int32_t mark = MarkOffset(par, static_cast<int>(i));
            if (mark < 0) break;
            start = mark;
            removal = 1;
            count = 0;
            inserted = "";
            object = nullptr;
            break;
        }
    }

    const std::int32_t end = start + removal;
    if (overlay) {
        // Each character keeps its own format with the pending fields laid over it.
        const RunEdges e = EdgesOf(&par->fontRuns, start, end);
        std::vector<RunSpan> middle;
        std::int32_t from = start;
        for (std::uint32_t i = e.first; i <= e.last && from < end; ++i) {
            const Run* r = DAAt<Run>(&par->fontRuns, i);
            const std::int32_t to = std::min(r->end, end);
            middle.push_back({r->value, to - from});
            from = to;
        }
        for (RunSpan& s : middle) s.value = ApplyPendingFormat(context->document, s.value);
        if (!SplicePatch(&par->fontRuns, e, middle, 0, par->length)) context->failed = 1;
        return {0, 0, 0, 0};
    }

    const bool all = source != nullptr;
    ListPatch patches[] = {
        {&par->fontRuns, all || (flags & kReplaceFont), font, source ? &source->fontRuns : nullptr},
        {&par->colorRuns, all || (flags & kReplaceColor), color, source ? &source->colorRuns : nullptr},
        {&par->hTagRuns, all || (flags & kReplaceTags), hTag, source ? &source->hTagRuns : nullptr},
        {&par->nTagRuns, all || (flags & kReplaceTags), nTag, source ? &source->nTagRuns : nullptr}};
    const std::int32_t change = count - removal;
    const std::int32_t newLength = length + change;
    RunEdges edges[4];
    std::vector<RunSpan> middles[4];
    for (int i = 0; i < 4; ++i) {
        edges[i] = EdgesOf(patches[i].list, start, end);
        if (patches[i].sourceList) {
            middles[i] = SourceSpans(patches[i].sourceList);
        } else {
            middles[i].push_back({patches[i].given ? patches[i].value : edges[i].before.value, count});
        }
        // A source's runs cover its whole text; keep what fits.
        std::int32_t room = count;
        for (RunSpan& span : middles[i]) {
            span.length = std::min(span.length, room);
            room -= span.length;
        }
        const auto insert = static_cast<std::uint32_t>(middles[i].size() + 2);
        if (!DAReserve(patches[i].list, edges[i].first, edges[i].last - edges[i].first + 1, insert)) {
            context->failed = 1;
            return {};
        }
    }
    if (!(flags & kReplaceText) && !source) return {};
    DropObjects(par, start, removal);
    if (!SpliceText(par, start, removal, inserted, count)) {
        context->failed = 1;
        par->flags &= ~kParItemsBuilt;
        return {};
    }
    for (int i = 0; i < 4; ++i) {
        // The values an empty paragraph keeps behind a fold's character stay behind the text through
        // typing and deleting at its end, so that undoing those and unfolding leave it as it was.
        std::int32_t behind = 0;
        const bool keepBehind = RunsBehind(patches[i].list, length, &behind);
        if (!SplicePatch(patches[i].list, edges[i], middles[i], change, newLength)) context->failed = 1;
        if (keepBehind && newLength > 0) RunsKeepBehind(patches[i].list, newLength, behind);
    }
    const char* cut = inserted + count;
    if (source) {
        BindObjects(par, start, count, cut, sourceObjects, sourceCount);
    } else {
        BindObjects(par, start, count, cut, &object, object ? 1 : 0);
    }
    par->flags &= ~kParLinesValid;
    return {0, 0, 0, change};
}

void ParCutTail(CallContext* context, ParRecord* par, std::int32_t offset) {
    ParReplaceText(context, par, offset, nullptr, par->length - offset, kReplaceText, 0, 0, 0, 0, nullptr,
                   kModeQuiet, nullptr, nullptr, 0);
}

void ParCutHead(CallContext* context, ParRecord* par, std::int32_t count) {
    ParReplaceText(context, par, 0, nullptr, count, kReplaceText, 0, 0, 0, 0, nullptr, kModeQuiet, nullptr,
                   nullptr, 0);
}

void ParFixEmptyFont(RYXTEXT* document, ParRecord* par) {
    if (par->length != 0 || par->fontRuns.count == 0) return;
    Run* run = DAAt<Run>(&par->fontRuns, 0);
    run->value = ApplyPendingFormat(document, run->value);
}

void ParRunsNormalize(ParRecord* source) {
    for (RunList* list : ParRunLists(source)) {
        std::vector<Run> runs{{0, 0}};
        std::int32_t from = 0;
        for (std::uint32_t i = 0; i < list->count && from < source->length; ++i) {
            const Run* r = DAAt<Run>(list, i);
            const std::int32_t to = std::min(r->end, source->length);
            if (to > from || i + 1 == list->count) runs.push_back({r->value, std::max(0, to - from)});
            from = to;
        }
        if (runs.size() == 1) runs.push_back({list->count ? DAAt<Run>(list, 0)->value : 0, 0});
        runs.push_back({0, 0});
        DAReplace(list, 0, list->count, runs.data(), static_cast<std::uint32_t>(runs.size()));
    }
    for (std::int32_t i = 0; i < source->length; ++i) {
        if (source->text[i] == '\n') source->text[i] = '\r';
    }
}

void PickAttributesAt(RYXTEXT* document, const ParRecord* par, std::int32_t offset) {
    document->fonts.current = RunsValueAt(&par->fontRuns, offset);
    document->hiddenAsked = 0;
    document->curColor = RunsValueAt(&par->colorRuns, offset);
    document->curHTag = RunsValueAt(&par->hTagRuns, offset);
    document->curNTag = RunsValueAt(&par->nTagRuns, offset);
}
