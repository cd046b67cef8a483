// Tag protection: the document's write-protect level decides whether tagged or untagged text may be
// edited, and keeps a selection that is being extended from cutting protected text in two.
#pragma once

#include <cstdint>

struct CallContext;
struct RYXTEXT;
struct TextPos;

// Write-protect levels. 0 allows everything, -1 and 1 and above nothing; from -2 to -7 a rule on the
// tags of the edit decides; below -7 everything is allowed.
constexpr std::int32_t kProtectNone = 0;
constexpr std::int32_t kProtectReadOnly = -1;
constexpr std::int32_t kProtectUntaggedOnly = -2;  // text with neither an HTag nor an NTag
constexpr std::int32_t kProtectNoNTag = -3;        // text without an NTag
constexpr std::int32_t kProtectNoHTag = -4;        // text without an HTag
constexpr std::int32_t kProtectTaggedOnly = -5;    // text with an HTag or an NTag
constexpr std::int32_t kProtectNTagOnly = -6;      // text with an NTag
constexpr std::int32_t kProtectHTagOnly = -7;      // text with an HTag

// Keys the check tells apart.
constexpr int kKeyBackspace = 8;
constexpr int kKeyInsert = 45;
constexpr int kKeyDelete = 46;
constexpr int kKeyF2 = 113;
constexpr int kKeyQuery = 4095;  // asks without firing the event

// Whether an edit by the key may go ahead: 1 (level 0) or -1 allowed, 0 refused. A refusal under a
// rule fires TagProtectionFault, whose handler may allow the edit after all (its allow flag is then
// the answer). The query key answers 1 or -10 and writes out the tags of the edit.
int CheckTagProtection(RYXTEXT* document, int key, std::int32_t* nTag, std::int32_t* hTag);

// The tags over a span of one paragraph, starting from the run at `from` when `first` is set and
// from the values passed in otherwise: a change to untagged text reads 0, to tagged text TAG_MIXED.
void CollectRunTags(const RYXTEXT* document, std::int32_t paragraph, std::int32_t from, std::int32_t to,
                    int first, std::int32_t* nTag, std::int32_t* hTag);
// The same over the selection; an empty selection changes nothing.
void CollectSelTags(const RYXTEXT* document, std::int32_t* nTag, std::int32_t* hTag);

// Moves a selection end that lies in HTag- (or NTag-) tagged text out of it, away from the anchor:
// true when it moved.
bool ExtendToHTag(const RYXTEXT* document, const TextPos& anchor, TextPos* moving);
bool ExtendToNTag(const RYXTEXT* document, const TextPos& anchor, TextPos* moving);
// At levels -2 to -4, widens a selection being extended so that it covers protected tagged text
// whole; the result goes to `position`. True when the end moved.
bool SnapSelToTags(const CallContext* context, const TextPos& anchor, const TextPos& moving,
                   TextPos* position);
