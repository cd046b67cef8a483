// Finding a phrase in the document, optionally only where it carries a given character format,
// colour and HTag, or the next stretch of text that carries a format when no phrase is given. A
// match lies inside one paragraph; the search changes nothing in the document.
#pragma once

#include <cstdint>

struct RYXTEXT;
struct TextPos;

constexpr int kFilterFaceSize = 81;  // 80 characters and a NUL

// Each value is VALUE_MIXED for "any". Height and width are pixels in the form of the format table.
struct FormatFilter {
    char face[kFilterFaceSize] = {};  // empty: any face; compared without regard to case
    std::int32_t height;
    std::int32_t width;
    std::int32_t bold;
    std::int32_t italic;
    std::int32_t underline;
    std::int32_t strike;
    std::int32_t shadow;
    std::int32_t raise;
    std::int32_t color;
    std::int32_t hidden;  // 0 or 32000
    std::int32_t hTag;
};

// A filter that accepts every character.
FormatFilter AnyFormat();

// What a search reports when it finds nothing.
constexpr std::int32_t kNotFound = -4096;

// The leftmost or rightmost match of the phrase within text[0, length), or -1; bytes compare as
// unsigned, without regard to case unless matchCase is set.
int BmhForward(const char* text, int length, const char* phrase, int matchCase);
int BmhBackward(const char* text, int length, const char* phrase, int matchCase);
// Forward in [from, to) when from < to, else backward in [to, from); the match's offset or -1.
int FindText(const char* text, int from, int to, const char* phrase, int matchCase);

// Run matchers: seek mode finds the nearest matching run at or beyond the position in the search
// direction (1, the position at its near edge; 0, unchanged); extend mode moves the position to
// where matching stops (the paragraph's far end when every run matches) and answers 1.
constexpr int kSeekMode = 0;
constexpr int kExtendMode = 1;
int MatchFontRuns(const RYXTEXT* document, const FormatFilter& filter, std::int32_t paragraph,
                  std::int32_t* position, int mode, bool forward);
int MatchColorRuns(const RYXTEXT* document, std::int32_t color, std::int32_t paragraph,
                   std::int32_t* position, int mode, bool forward);
int MatchTagRuns(const RYXTEXT* document, std::int32_t hTag, std::int32_t paragraph, std::int32_t* position,
                 int mode, bool forward);

// Narrows [*start, *end) to the first stretch, from the start (forward) or from the end (backward),
// that carries the format: 1, or -1 when there is none in the range.
int MatchFormat(const RYXTEXT* document, const FormatFilter& filter, std::int32_t paragraph,
                std::int32_t* start, std::int32_t* end, bool forward);

// One paragraph from *start towards *end (backward when *end lies before *start). 1 with the match
// as [*start, *end), or -1.
int FindInPar(const RYXTEXT* document, std::int32_t paragraph, std::int32_t* start, std::int32_t* end,
              const char* phrase, int matchCase, const FormatFilter& filter);
// From one position to another, paragraph by paragraph: 1 with the match, or 0.
int FindInRange(const RYXTEXT* document, const char* phrase, int matchCase, const FormatFilter& filter,
                TextPos from, TextPos to, TextPos* matchStart, TextPos* matchEnd);

// The search from the cursor: direction -1 forward to the document's end, any other value backward
// to its start. The filter's height and width are points here. 1 with the match as a linear start
// offset and length, or kNotFound (the outputs are then not written).
std::int32_t FindPhraseEx(const RYXTEXT* document, const char* phrase, int direction, int matchCase,
                          FormatFilter filter, std::int32_t* matchStart, std::int32_t* matchLength);
// The phrase alone: the match's linear start offset, or kNotFound.
std::int32_t FindPhrase(const RYXTEXT* document, const char* phrase, int direction, int matchCase);
