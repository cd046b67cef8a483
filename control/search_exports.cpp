// The phrase searches of the C interface. They report the match as linear offsets and leave the
// selection as it was; the host selects the match itself.
#include <cstdint>
#include <cstring>

#include "control/ctrl_from_dispatch.h"
#include "engine/export.h"
#include "engine/font_record.h"
#include "engine/text_search.h"

namespace {

using i32 = std::int32_t;

// Every nonzero hidden value other than VALUE_MIXED is replaced by this value before the search.
constexpr i32 kHiddenFlag = 32000;

}  // namespace

RYX_EXPORT i32 find_phraseEX(CtrlRef ref, const char* phrase, i32 direction, i32 matchCase, const char* face,
                             i32 height, i32 width, i32 bold, i32 italic, i32 underline, i32 strike,
                             i32 shadow, i32 raise, i32 color, i32 hidden, i32 hTag, i32* matchStart,
                             i32* matchLength) {
    // Value-initialising the filter zeroes face, so the strncpy below always leaves a terminating
    // zero, and a null face stays empty.
    FormatFilter filter{};
    // A face longer than kFilterFaceSize - 1 bytes is cut short silently.
    if (face != nullptr) std::strncpy(filter.face, face, kFilterFaceSize - 1);
    filter.height = height;
    filter.width = width;
    filter.bold = bold;
    filter.italic = italic;
    filter.underline = underline;
    filter.strike = strike;
    filter.shadow = shadow;
    filter.raise = raise;
    filter.color = color;
    // For example, hidden 1 becomes 32000, hidden 0 stays 0, and VALUE_MIXED passes through
    // unchanged.
    filter.hidden = hidden != 0 && hidden != VALUE_MIXED ? kHiddenFlag : hidden;
    filter.hTag = hTag;
    // kNotFound is the answer when no call context can be made for ref.
    return WithCtrlContext<i32>(ref, kNotFound, [&](CallContext* context) {
        i32 start = 0, length = 0;
        const i32 found = FindPhraseEx(context->document, phrase != nullptr ? phrase : "", direction,
                                       matchCase, filter, &start, &length);
        // The outputs are written only on a result of 1, so on other results the caller's values
        // stay as they were. Either output may be null.
        if (found == 1) {
            if (matchStart != nullptr) *matchStart = start;
            if (matchLength != nullptr) *matchLength = length;
        }
        return found;
    });
}

// Same search as find_phraseEX but without a format filter, and without reporting where the match
// is; a null phrase is searched as an empty one.
RYX_EXPORT i32 find_phrase(CtrlRef ref, const char* phrase, i32 direction, i32 matchCase) {
    return WithCtrlContext<i32>(ref, kNotFound, [&](CallContext* context) {
        return FindPhrase(context->document, phrase != nullptr ? phrase : "", direction, matchCase);
    });
}
