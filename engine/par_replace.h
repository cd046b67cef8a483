// Replacing a span of one paragraph's text together with its attribute runs and embedded objects:
// the primitive under every change of the document's text.
#pragma once

#include <cstdint>

struct CallContext;
struct ExtObject;
struct ParRecord;
struct RYXTEXT;

constexpr std::int32_t kMaxParLength = 30000;

// Flags of ParReplaceText.
constexpr int kReplaceText = 1;
constexpr int kReplaceFont = 2;
constexpr int kReplaceColor = 4;
constexpr int kReplaceTags = 8;  // HTag and NTag together
constexpr int kReplaceOverlay = 16;
constexpr int kReplaceAll = kReplaceText | kReplaceFont | kReplaceColor | kReplaceTags;

// Modes of ParReplaceText.
constexpr int kModeQuiet = 0;
constexpr int kModeInteractive = 1;
constexpr int kModeOverlay = 2;

// Where a replacement changed the paragraph.
struct ReplaceResult {
    int firstItem = 0;
    int oldItems = 0;
    int newItems = 0;
    int lengthChange = 0;
};

// Replaces `removal` characters at `start` by the text (or by the source paragraph's content, prepared
// with ParRunsNormalize). Each "\r" of the inserted text is bound to the next of the given objects
// (the one object, or the source's objects) and becomes "\n"; one left without an object becomes "?".
// The paragraph never grows past kMaxParLength: what would pass it is not inserted. With
// kReplaceOverlay the text stays and the pending format is laid over the span's fonts.
ReplaceResult ParReplaceText(CallContext* context, ParRecord* par, std::int32_t start, const char* text,
                             std::int32_t removal, int flags, std::int32_t font, std::int32_t color,
                             std::int32_t hTag, std::int32_t nTag, ExtObject* object, int mode,
                             ParRecord* source, ExtObject* const* sourceObjects, int sourceCount);

// Removes the text from the offset to the end, or the first `count` characters.
void ParCutTail(CallContext* context, ParRecord* par, std::int32_t offset);
void ParCutHead(CallContext* context, ParRecord* par, std::int32_t count);

// An empty paragraph's only font run takes the pending format.
void ParFixEmptyFont(RYXTEXT* document, ParRecord* par);
// Prepares a paragraph whose content is to be inserted into another: its run lists become lengths
// with an empty run at each end, and its object marks "\n" become "\r" so they are bound again.
void ParRunsNormalize(ParRecord* source);
// The current font, colour and tags become the values at the character at the offset.
void PickAttributesAt(RYXTEXT* document, const ParRecord* par, std::int32_t offset);
