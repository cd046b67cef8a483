// Codes of the tags: HTag and NTag runs of the selected text, the PTag of the selected paragraphs.
#include "engine/call_context.h"
#include "engine/char_format.h"
#include "engine/document.h"
#include "engine/edit_text.h"
#include "engine/engine_props.h"
#include "engine/paragraph.h"
#include "engine/prop_request.h"
#include "engine/tag_search.h"
#include "engine/tags.h"

namespace {

// Selects which pair of document fields and which run setter a tag kind uses, so SetTag and
// ReadTag serve both HTag and NTag.
struct TagKind {
    std::int32_t RYXTEXT::*current;  // given to typed text
    // What the getter reports and what ReadTag searches for.
    std::int32_t RYXTEXT::*atCaret;
    // Passed to SetSelRunRanges to write the tag over the selected runs.
    RunRangeSetter setter;
};

constexpr TagKind kHTags{&RYXTEXT::curHTag, &RYXTEXT::hTagAtCaret, SetHTagRange};
constexpr TagKind kNTags{&RYXTEXT::curNTag, &RYXTEXT::nTagAtCaret, SetNTagRange};

// TAG_MIXED is refused because it is the marker for a mixed selection; otherwise the value becomes
// both the typing tag and the caret tag before the selected runs take it.
int SetTag(CallContext* context, const TagKind& kind, std::int32_t value) {
    if (value == TAG_MIXED) return kPropRefused;
    RYXTEXT* document = context->document;
    document->*kind.current = value;
    document->*kind.atCaret = value;
    SetSelRunRanges(document, kind.setter, value);
    return 0;
}

int SetPTag(CallContext* context, std::int32_t value) {
    if (value == TAG_MIXED) return kPropRefused;
    RYXTEXT* document = context->document;
    // Ordered, so start.par is not after end.par when the range is given to SetParRangeValue.
    const SelRange sel = OrderedSelection(document);
    SetParRangeValue(document, value, sel.start.par, sel.end.par);
    return 0;
}

// The run of the caret's tag is looked up from the selection start; it is selected while
// TagReadSelect is on.
std::int32_t ReadTag(CallContext* context, const TagKind& kind) {
    RYXTEXT* document = context->document;
    const std::int32_t tag = document->*kind.atCaret;
    // Zero and the mixed marker skip the search; the tag is returned whatever the search finds.
    if (tag != TAG_MIXED && tag != 0) {
        const int noSelect = document->TagReadSelect == 0 ? 1 : 0;
        // The kind is told apart by address, so only the kHTags constant itself leads to the HTag
        // search.
        if (&kind == &kHTags) {
            FindHTagForward(context, tag, 0, noSelect);
        } else {
            FindNTagForward(context, tag, 0, noSelect);
        }
    }
    return tag;
}

std::int32_t ReadPTag(RYXTEXT* document) {
    // An empty document reports mixed.
    if (document->parCount == 0) return TAG_MIXED;
    const SelRange sel = OrderedSelection(document);
    // A collapsed selection reads its paragraph's tag directly; otherwise GetSelFormat must run
    // first, since it refreshes pTagAtCaret.
    if (PosEqual(sel.start, sel.end)) return DocPar(document, sel.start.par)->pTag;
    GetSelFormat(document);
    return document->pTagAtCaret;
}

}  // namespace

bool SetTagProp(CallContext* context, PropCode code, win::LPARAM value, int* outcome) {
    const std::int32_t v = PropValue(value);
    switch (code) {
        // The L variants set exactly as the plain codes do.
        case PropCode::HTag:
        case PropCode::HTagL:
            *outcome = SetTag(context, kHTags, v);
            return true;
        case PropCode::NTag:
        case PropCode::NTagL:
            *outcome = SetTag(context, kNTags, v);
            return true;
        case PropCode::PTag:
            *outcome = SetPTag(context, v);
            return true;
        default:
            return false;
    }
}

bool GetTagProp(CallContext* context, PropCode code, win::LPARAM result, int* outcome) {
    RYXTEXT* document = context->document;
    switch (code) {
        // Reading HTag or NTag may move the selection to the tag's run, while HTagL and NTagL read
        // the typing tag without searching.
        case PropCode::HTag:
            *outcome = AnswerLong(result, ReadTag(context, kHTags));
            return true;
        case PropCode::NTag:
            *outcome = AnswerLong(result, ReadTag(context, kNTags));
            return true;
        case PropCode::HTagL:
            *outcome = AnswerLong(result, document->curHTag);
            return true;
        case PropCode::NTagL:
            *outcome = AnswerLong(result, document->curNTag);
            return true;
        // Answers a tag number found free by the search, for a new run.
        case PropCode::NewHTag:
            *outcome = AnswerLong(result, FindFreeHTag(document));
            return true;
        case PropCode::NewNTag:
            *outcome = AnswerLong(result, FindFreeNTag(document));
            return true;
        case PropCode::PTag:
            *outcome = AnswerLong(result, ReadPTag(document));
            return true;
        default:
            return false;
    }
}
