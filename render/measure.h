// Measuring text for layout: on the screen and, when the document has a printer DC, on the printer,
// keeping the larger width so that a line that fits on the screen also fits on the page.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

struct CallContext;
struct FontRecord;
struct ParRecord;
struct RYXTEXT;

constexpr std::int32_t kMaxTextWidth = 32000;  // wider text is measured as this
constexpr std::int32_t kMeasureSlice = 40;     // characters measured at a time

// The sum of the extents of the characters, in slices; kMaxTextWidth once the sum exceeds it.
std::int32_t TextWidth(win::HDC dc, const char* text, std::int32_t count);
// The width of the leading characters that stay within the limit, found by halving; `count` becomes
// their number, at least one. A limit of 0 measures the whole count.
std::int32_t FitChars(win::HDC dc, const char* text, std::int32_t* count, std::int32_t limit);

// The screen width of the text in the format, from its advance table: what TextWidth answers on the
// screen DC with the format's screen font selected, without asking the DC.
std::int32_t AdvanceWidth(const RYXTEXT* document, const FontRecord& font, const char* text,
                          std::int32_t count);

// The width of the paragraph's text [start, *end) across its font runs; `fontRun` starts at the run
// holding `start` and ends at the run holding the end. When the width passes the limit, *end moves
// back to the last character that fits (always past `start`). `widthDiff` (or none) receives printer
// minus screen width.
std::int32_t MeasureSpan(CallContext* context, const ParRecord* par, std::int32_t start, std::int32_t* end,
                         std::uint32_t* fontRun, std::int32_t* widthDiff, std::int32_t limit);

// The horizontal correction where font run `run` of the paragraph meets the run after it.
std::int32_t OverhangBetweenRuns(const RYXTEXT* document, const ParRecord* par, std::uint32_t run);
std::int32_t OverhangBetweenRunsPrinter(const RYXTEXT* document, const ParRecord* par, std::uint32_t run);

// The font run of the paragraph that holds the offset.
std::uint32_t FontRunAt(const ParRecord* par, std::int32_t offset);
