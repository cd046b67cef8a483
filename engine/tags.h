// Tags: numbers the host attaches to text (HTag and NTag runs per character) and to paragraphs (the
// PTag), and the colour runs, which are set the same way.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/run_list.h"

struct RYXTEXT;

// Differing tags, no tag found, or a value unknown; never stored.
constexpr std::int32_t TAG_MIXED = static_cast<std::int32_t>(0x80000000u);

// Give the characters [from, to) of one paragraph the value; `to` below `from` means to the end.
// An empty range at the start of an empty paragraph sets its single run. -1 for TAG_MIXED (tags
// only) or a paragraph outside the document, else 0.
int SetHTagRange(RYXTEXT* document, std::int32_t paragraph, std::int32_t from, std::int32_t to,
                 std::int32_t value);
int SetNTagRange(RYXTEXT* document, std::int32_t paragraph, std::int32_t from, std::int32_t to,
                 std::int32_t value);
int SetColorRange(RYXTEXT* document, std::int32_t paragraph, std::int32_t from, std::int32_t to,
                  std::int32_t value);

using RunRangeSetter = int (*)(RYXTEXT*, std::int32_t, std::int32_t, std::int32_t, std::int32_t);
// Runs a setter over the selected ranges: the first paragraph from the start offset, the last up to
// the end offset, the others whole. Nothing without a selection.
void SetSelRunRanges(RYXTEXT* document, RunRangeSetter setter, std::int32_t value);

// For lines starting at the given offsets (in order), the index of the run each one starts in.
void LineRunIndexes(const RunList* runs, const std::int32_t* lineStarts, std::size_t lineCount,
                    std::int32_t* indexes);

// The smallest tag above 0 that no run of that kind uses; -1 when no working memory could be had.
std::int32_t FindFreeHTag(const RYXTEXT* document);
std::int32_t FindFreeNTag(const RYXTEXT* document);
