// Paragraph formats, tab stops and borders over the selection: every paragraph from the selection
// start's to the selection end's. Getters answer VALUE_MIXED where the paragraphs differ.
#pragma once

#include <cstdint>

#include "engine/par_format.h"

struct RYXTEXT;
struct TextPos;

// The selection brought inside the document; false when the document has no paragraph.
bool SelClamped(const RYXTEXT* document, TextPos* start, TextPos* end);

// Each setter marks the changed paragraphs for re-breaking and ends with change notification 16;
// all answer 0.
int SetSelParFormat(RYXTEXT* document, const ParFormatValues& values);
// Whether a left edge (in pixels from the page's left) leaves text room in every selected table cell.
bool SelLeftFitsCells(const RYXTEXT* document, std::int32_t left);
int SetSelTabLocation(RYXTEXT* document, int i, std::int32_t position);
int SetSelTabAlignment(RYXTEXT* document, int i, std::int32_t kind);
int AddSelTab(RYXTEXT* document, std::int32_t position, std::int32_t kind);
int DelSelTab(RYXTEXT* document, std::int32_t position);
int ClearSelTabs(RYXTEXT* document);
// VALUE_MIXED does nothing; otherwise the word goes into every paragraph, which is laid out again.
int SetSelBorder(RYXTEXT* document, std::int32_t word);

// 0 for a document without paragraphs.
std::int32_t GetSelAlignment(const RYXTEXT* document);
std::int32_t GetSelLeftIndent(const RYXTEXT* document);
std::int32_t GetSelRightIndent(const RYXTEXT* document);
std::int32_t GetSelTopIndent(const RYXTEXT* document);
std::int32_t GetSelLineSpacing(const RYXTEXT* document);
std::int32_t GetSelBottomIndent(const RYXTEXT* document);
std::int32_t GetSelFirstLineIndent(const RYXTEXT* document);
std::int32_t GetSelTabStep(const RYXTEXT* document);
std::int32_t GetSelBorder(const RYXTEXT* document);  // masked with 0x7FFFFF0F

// VALUE_MIXED for a document without paragraphs.
std::int32_t GetSelTabCount(const RYXTEXT* document);
// Paragraphs without a tab i are skipped; VALUE_MIXED when none has one or they differ.
std::int32_t GetSelTabLocation(const RYXTEXT* document, int i);
// From the first paragraph with a tab i on, all must have the same kind there.
std::int32_t GetSelTabAlignment(const RYXTEXT* document, int i);
