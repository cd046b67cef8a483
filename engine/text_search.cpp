/*
 * Searches paragraph text for a phrase with Boyer-Moore-Horspool and checks matches against the
 * font, colour and HTag run lists of the paragraph. FindPhraseEx normalises the filter and
 * searches from the cursor through FindInRange. FindInRange visits one paragraph at a time with
 * FindInPar, which clamps the offsets, finds each occurrence with FindText and keeps it only if
 * MatchFormat confirms the format over all of it. MatchFormat works through the three run
 * matchers, all built on WalkRuns. Only const document access is used.
 */
#include "engine/text_search.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "engine/colors.h"
#include "engine/document.h"
#include "engine/font_record.h"
#include "engine/font_table.h"
#include "engine/linear_offsets.h"
#include "engine/paragraph.h"
#include "engine/prop_request.h"
#include "engine/run_list.h"
#include "engine/text_pos.h"

namespace {

// FindInRange clamps this to the last paragraph, so it only has to be larger than any paragraph
// index.
constexpr std::int32_t kFarParagraph = 1000000;
// A colour whose high byte is all ones is a table index held in its low four bits.
constexpr std::uint32_t kColorIndexForm = 0xFF000000u;

unsigned char Fold(unsigned char c, int matchCase) {
    return matchCase != 0 ? c : static_cast<unsigned char>(std::tolower(c));
}

bool SameByte(char a, char b, int matchCase) {
    return Fold(static_cast<unsigned char>(a), matchCase) == Fold(static_cast<unsigned char>(b), matchCase);
}

using ShiftTable = std::array<int, 256>;

// Both case forms of a phrase character get the shift when case is ignored.
void SetShift(ShiftTable& table, char c, int shift, int matchCase) {
    const auto byte = static_cast<unsigned char>(c);
    if (matchCase != 0) {
        table[byte] = shift;
        return;
    }
    // Text bytes are not folded before the shift lookup, so both case forms must carry the shift.
    table[static_cast<unsigned char>(std::tolower(byte))] = shift;
    table[static_cast<unsigned char>(std::toupper(byte))] = shift;
}

bool Matches(const char* at, const char* phrase, int length, int matchCase) {
    for (int j = 0; j < length; ++j) {
        if (!SameByte(at[j], phrase[j], matchCase)) return false;
    }
    return true;
}

// True only when the face is empty and every value is VALUE_MIXED. In that case MatchFormat
// accepts the range without walking any runs.
bool AnyFilter(const FormatFilter& f) {
    const std::int32_t values[] = {f.height, f.width, f.bold,  f.italic, f.underline, f.strike,
                                   f.shadow, f.raise, f.color, f.hidden, f.hTag};
    return f.face[0] == '\0' &&
           std::all_of(std::begin(values), std::end(values), [](std::int32_t v) { return v == VALUE_MIXED; });
}

bool Wanted(std::int32_t wanted, std::int32_t value) {
    return wanted == VALUE_MIXED || wanted == value;
}

// Compares without regard to case up to the wanted name's NUL, which must meet the face's NUL.
// "Arial" therefore does not match "Arial Black".
bool SameFace(const char* wanted, const char* face) {
    for (std::size_t i = 0;; ++i) {
        if (!SameByte(wanted[i], face[i], 0)) return false;
        if (wanted[i] == '\0') return true;
    }
}

// Colour and HTag are not checked here; they have their own run lists and matchers.
bool FontMatches(const FormatFilter& f, const FontRecord& r) {
    return (f.face[0] == '\0' || SameFace(f.face, r.face)) && Wanted(f.height, r.height) &&
           Wanted(f.width, r.width) && Wanted(f.bold, r.bold) && Wanted(f.italic, r.italic) &&
           Wanted(f.underline, r.underline) && Wanted(f.strike, r.strike) && Wanted(f.shadow, r.shadow) &&
           Wanted(f.raise, r.raise) && Wanted(f.hidden, r.hidden);
}

// Index forms and 0 stand for an entry of the document's colours.
std::int32_t ResolveColor(const RYXTEXT* document, std::int32_t color) {
    // Example: 0xFF000003 resolves to colors[3]. Colour 0 and index 0 both resolve to colors[0],
    // so they compare equal. Without a colour table, values compare as they are.
    const auto bits = static_cast<std::uint32_t>(color);
    if (document->colors == nullptr) return color;
    if ((bits & kColorIndexForm) == kColorIndexForm)
        return static_cast<std::int32_t>(document->colors[bits & 15]);
    if (color == 0) return static_cast<std::int32_t>(document->colors[0]);
    return color;
}

// Walks the runs of a list in the search direction; see MatchFontRuns for the modes.
template <typename Match>
int WalkRuns(const RunList* runs, std::int32_t* position, int mode, bool forward, Match match) {
    // Runs store only their end offset; a run's start is the previous run's end. Forward, runs
    // ending at or before the position are skipped; backward, runs starting at or after it are
    // skipped. The position moves to the run's near edge but never back past where it was: forward
    // from 5, a matching run [3, 8) leaves 5, while a run [7, 10) gives 7.
    const auto count = static_cast<std::int32_t>(runs->count);
    for (std::int32_t k = 0; k < count; ++k) {
        const std::int32_t i = forward ? k : count - 1 - k;
        const Run* run = DAAt<Run>(runs, static_cast<std::uint32_t>(i));
        const std::int32_t start = i == 0 ? 0 : DAAt<Run>(runs, static_cast<std::uint32_t>(i - 1))->end;
        if (forward ? run->end <= *position : start >= *position) continue;
        const bool matched = match(run->value);
        if (mode == kSeekMode && matched) {
            *position = forward ? std::max(start, *position) : std::min(run->end, *position);
            return 1;
        }
        if (mode == kExtendMode && !matched) {
            *position = forward ? std::max(start, *position) : std::min(run->end, *position);
            return 1;
        }
    }
    // Seek mode with no matching run answers 0 and leaves the position alone. Extend mode with no
    // failing run moves to the paragraph's far end.
    if (mode == kSeekMode) return 0;
    *position = forward ? POS_END : 0;
    return 1;
}

// The position each of the three matchers reached.
struct Seek {
    std::int32_t font;
    std::int32_t color;
    std::int32_t tag;
};

// All three matchers from u; false when any finds nothing.
bool SeekAll(const RYXTEXT* document, const FormatFilter& filter, std::int32_t paragraph, std::int32_t u,
             bool forward, Seek* at) {
    *at = Seek{u, u, u};
    // The && stops at the first matcher that finds nothing, so the later fields keep u.
    return MatchFontRuns(document, filter, paragraph, &at->font, kSeekMode, forward) != 0 &&
           MatchColorRuns(document, filter.color, paragraph, &at->color, kSeekMode, forward) != 0 &&
           MatchTagRuns(document, filter.hTag, paragraph, &at->tag, kSeekMode, forward) != 0;
}

// The three formats can only all hold at or beyond the furthest of their nearest matches, so that
// position is the next candidate.
std::int32_t Furthest(const Seek& at, bool forward) {
    return forward ? std::max({at.font, at.color, at.tag}) : std::min({at.font, at.color, at.tag});
}

std::int32_t StretchEnd(const RYXTEXT* document, const FormatFilter& filter, std::int32_t paragraph,
                        std::int32_t v, bool forward) {
    Seek end{v, v, v};
    MatchFontRuns(document, filter, paragraph, &end.font, kExtendMode, forward);
    MatchColorRuns(document, filter.color, paragraph, &end.color, kExtendMode, forward);
    MatchTagRuns(document, filter.hTag, paragraph, &end.tag, kExtendMode, forward);
    // The format holds only while all three do, so the nearest stop wins. Example, forward: font
    // stops at 12 and colour at 20, giving 12.
    return forward ? std::min({end.font, end.color, end.tag}) : std::max({end.font, end.color, end.tag});
}

bool Passed(std::int32_t v, std::int32_t far, bool forward) {
    // The far end itself lies outside the range: a stretch that starts there is empty.
    return forward ? v >= far : v <= far;
}

}  // namespace

// The face is left empty by its initialiser; every other value is set to VALUE_MIXED.
FormatFilter AnyFormat() {
    FormatFilter filter;
    for (std::int32_t* v :
         {&filter.height, &filter.width, &filter.bold, &filter.italic, &filter.underline, &filter.strike,
          &filter.shadow, &filter.raise, &filter.color, &filter.hidden, &filter.hTag}) {
        *v = VALUE_MIXED;
    }
    return filter;
}

// p is one past the current window's end. Each phrase byte except the last gets its distance from
// its last occurrence to the phrase end; every other byte shifts by the whole length. Example: for
// "abc", a gets 2, b gets 1, anything else 3.
int BmhForward(const char* text, int length, const char* phrase, int matchCase) {
    const int l = static_cast<int>(std::strlen(phrase));
    if (l == 0 || length < l) return -1;
    ShiftTable shift;
    shift.fill(l);
    for (int j = 0; j <= l - 2; ++j) SetShift(shift, phrase[j], l - j - 1, matchCase);
    for (int p = l; p <= length;) {
        if (Matches(text + p - l, phrase, l, matchCase)) return p - l;
        // Horspool's rule: the shift depends on the text byte under the window's last position,
        // whether or not the window matched.
        p += shift[static_cast<unsigned char>(text[p - 1])];
    }
    return -1;
}

// This is the mirror of BmhForward, with s as the window start. Each byte except the first gets
// its distance from the phrase start to its first occurrence after position 0; j counts down, so
// the smallest distance is stored last. For "abc", c gets 2, b gets 1, anything else 3.
int BmhBackward(const char* text, int length, const char* phrase, int matchCase) {
    const int l = static_cast<int>(std::strlen(phrase));
    if (l == 0 || length < l) return -1;
    ShiftTable shift;
    shift.fill(l);
    for (int j = l - 1; j >= 1; --j) SetShift(shift, phrase[j], j, matchCase);
    for (int s = length - l; s >= 0;) {
        if (Matches(text + s, phrase, l, matchCase)) return s;
        s -= shift[static_cast<unsigned char>(text[s])];
    }
    return -1;
}

// Example: from 10 and to 4 give lo 4; the backward search covers text[4, 10), and a hit at 2
// there is reported as 6. A match always lies wholly within the range.
int FindText(const char* text, int from, int to, const char* phrase, int matchCase) {
    const int lo = std::min(from, to);
    const int found = from < to ? BmhForward(text + lo, to - lo, phrase, matchCase)
                                : BmhBackward(text + lo, from - lo, phrase, matchCase);
    return found < 0 ? -1 : found + lo;
}

int MatchFontRuns(const RYXTEXT* document, const FormatFilter& filter, std::int32_t paragraph,
                  std::int32_t* position, int mode, bool forward) {
    return WalkRuns(&DocPar(document, paragraph)->fontRuns, position, mode, forward,
                    [&](std::int32_t index) { return FontMatches(filter, FontAt(document->fonts, index)); });
}

int MatchColorRuns(const RYXTEXT* document, std::int32_t color, std::int32_t paragraph,
                   std::int32_t* position, int mode, bool forward) {
    // VALUE_MIXED accepts every run: seek succeeds without moving, and extend goes to the far end.
    if (color == VALUE_MIXED) {
        if (mode == kExtendMode) *position = forward ? POS_END : 0;
        return 1;
    }
    // With LimitFontColors, the wanted colour is quantised to its default-table index form, so it
    // resolves to a table entry just as indexed runs do.
    if (document->LimitFontColors != 0) {
        color = static_cast<std::int32_t>(kColorIndexForm | static_cast<std::uint32_t>(ColorToIndex(color)));
    }
    const std::int32_t wanted = ResolveColor(document, color);
    return WalkRuns(&DocPar(document, paragraph)->colorRuns, position, mode, forward,
                    [&](std::int32_t value) { return ResolveColor(document, value) == wanted; });
}

int MatchTagRuns(const RYXTEXT* document, std::int32_t hTag, std::int32_t paragraph, std::int32_t* position,
                 int mode, bool forward) {
    return WalkRuns(&DocPar(document, paragraph)->hTagRuns, position, mode, forward,
                    [&](std::int32_t value) { return Wanted(hTag, value); });
}

// Candidates are tried repeatedly: seek all three from v and, if every matcher stays at v, all
// three formats hold there. The stretch then runs from v to where the first one stops, clipped to
// the far end. Otherwise v moves to the furthest of the new positions. The search fails once a
// matcher finds nothing or v passes the far end.
int MatchFormat(const RYXTEXT* document, const FormatFilter& filter, std::int32_t paragraph,
                std::int32_t* start, std::int32_t* end, bool forward) {
    if (AnyFilter(filter)) return 1;
    const std::int32_t far = forward ? *end : *start;
    Seek at{};
    if (!SeekAll(document, filter, paragraph, forward ? *start : *end, forward, &at)) return -1;
    std::int32_t v = Furthest(at, forward);
    while (!Passed(v, far, forward)) {
        if (!SeekAll(document, filter, paragraph, v, forward, &at)) return -1;
        const std::int32_t next = Furthest(at, forward);
        if (at.font == v && at.color == v && at.tag == v) {
            const std::int32_t stretchEnd = StretchEnd(document, filter, paragraph, v, forward);
            const std::int32_t limited = forward ? std::min(stretchEnd, far) : std::max(stretchEnd, far);
            *start = forward ? v : limited;
            *end = forward ? limited : v;
            return 1;
        }
        v = next;
    }
    return -1;
}

int FindInPar(const RYXTEXT* document, std::int32_t paragraph, std::int32_t* start, std::int32_t* end,
              const char* phrase, int matchCase, const FormatFilter& filter) {
    const ParRecord* par = DocPar(document, paragraph);
    // Both ends are clamped to [0, length] of this paragraph before the direction is decided.
    std::int32_t n = std::clamp(*start, 0, par->length);
    const std::int32_t e = std::clamp(*end, 0, par->length);
    if (n == e) return -1;
    const bool forward = n < e;
    // Without a phrase, the result is the first formatted stretch itself.
    if (phrase == nullptr || phrase[0] == '\0') {
        std::int32_t lo = std::min(n, e);
        std::int32_t hi = std::max(n, e);
        if (MatchFormat(document, filter, paragraph, &lo, &hi, forward) != 1) return -1;
        *start = lo;
        *end = hi;
        return 1;
    }
    const auto length = static_cast<std::int32_t>(std::strlen(phrase));
    while (forward ? n < e : n > e) {
        const std::int32_t h = FindText(par->text, n, e, phrase, matchCase);
        if (h < 0) return -1;
        std::int32_t lo = h;
        std::int32_t hi = h + length;
        // The whole match must carry the format.
        if (MatchFormat(document, filter, paragraph, &lo, &hi, forward) == 1 && lo == h && hi == h + length) {
            *start = lo;
            *end = hi;
            return 1;
        }
        // On past this match by one start, either way: backward, a match starting at h - 1 still
        // reaches to h - 1 + length.
        n = forward ? h + 1 : h - 1 + length;
    }
    return -1;
}

int FindInRange(const RYXTEXT* document, const char* phrase, int matchCase, const FormatFilter& filter,
                TextPos from, TextPos to, TextPos* matchStart, TextPos* matchEnd) {
    // An empty document has nothing to search and answers 0.
    if (document->parCount <= 0) return 0;
    // The direction is decided before clamping, so kFarParagraph still counts as forward when the
    // cursor is already on the last paragraph. Within one paragraph, FindInPar takes its direction
    // from the offsets.
    const bool forward = to.par > from.par;
    from.par = std::clamp(from.par, 0, document->parCount - 1);
    to.par = std::clamp(to.par, 0, document->parCount - 1);
    const std::int32_t step = forward ? 1 : -1;
    for (std::int32_t p = from.par;; p += step) {
        const bool first = p == from.par;
        const bool last = p == to.par;
        // Paragraphs between the first and last are searched whole, from the end the search enters
        // them by.
        std::int32_t start = first ? from.offset : (forward ? 0 : POS_END);
        std::int32_t end = last ? to.offset : (forward ? POS_END : 0);
        if (FindInPar(document, p, &start, &end, phrase, matchCase, filter) == 1) {
            *matchStart = TextPos{p, start, 0};
            *matchEnd = TextPos{p, end, 0};
            return 1;
        }
        if (last) return 0;
    }
}

std::int32_t FindPhraseEx(const RYXTEXT* document, const char* phrase, int direction, int matchCase,
                          FormatFilter filter, std::int32_t* matchStart, std::int32_t* matchLength) {
    // Any non-zero hidden value other than VALUE_MIXED is normalised to kHiddenText, the value the
    // runs carry.
    if (filter.hidden != 0 && filter.hidden != VALUE_MIXED) filter.hidden = kHiddenText;
    // Heights and widths arrive in points and are converted into the format table's form.
    if (filter.height != VALUE_MIXED) filter.height = PropPointsToHeight(filter.height);
    if (filter.width != VALUE_MIXED) filter.width = PropPointsToHeight(filter.width);
    // TextPos{} is paragraph 0, offset 0, the document's start.
    const TextPos to = direction == -1 ? TextPos{kFarParagraph, POS_END, 0} : TextPos{};
    TextPos start;
    TextPos end;
    if (FindInRange(document, phrase, matchCase, filter, document->cursor, to, &start, &end) != 1)
        return kNotFound;
    *matchStart = CharCountBetween(document, 0, 0, start.par, start.offset);
    *matchLength = CharCountBetween(document, start.par, start.offset, end.par, end.offset);
    return 1;
}

// AnyFormat makes the format filter accept everything, so only the phrase decides the match.
std::int32_t FindPhrase(const RYXTEXT* document, const char* phrase, int direction, int matchCase) {
    std::int32_t start = 0;
    std::int32_t length = 0;
    if (FindPhraseEx(document, phrase, direction, matchCase, AnyFormat(), &start, &length) != 1)
        return kNotFound;
    return start;
}
