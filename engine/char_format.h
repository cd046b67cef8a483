// The character format of the selection: reading it into the document's current values, the setters
// that change one field of it, the font dialog, and selecting a format's GDI font into a DC.
#pragma once

#include <climits>
#include <cstdint>

#include "engine/tags.h"
#include "platform/ole/types.h"
#include "platform/win/types.h"

struct CallContext;
struct ParRecord;
struct RYXTEXT;

// Merges the formats of the runs over [from, to) into the pending format (with `first`, starting from
// the first run's), and the colour and tags into the current values.
void MergeRunsFormat(RYXTEXT* document, const ParRecord* par, std::int32_t from, std::int32_t to, bool first);
// The common format, colour, tags and PTag of a non-empty selection become the current values.
void GetSelFormat(RYXTEXT* document);
// Sets the PTag of the paragraphs first..last and makes it the current one.
void SetParRangeValue(RYXTEXT* document, std::int32_t value, std::int32_t first, std::int32_t last);
// The current (or pending) format into the engine block's values for the getters.
void ExportCurFormat(CallContext* context);

// Each makes the current format pending, changes one field and applies it to the selection (with an
// empty selection it waits for the next typed text). VALUE_MIXED leaves the field as it is.
void CurFontSetIndex(CallContext* context, std::int32_t index);
void CurFontSetFamily(CallContext* context, std::int32_t value);
void CurFontSetCharSet(CallContext* context, std::int32_t value);
void CurFontSetName(CallContext* context, const char* face);
void CurFontSetSize(CallContext* context, std::int32_t height);
void CurFontSetWidth(CallContext* context, std::int32_t value);
void CurFontSetBold(CallContext* context, std::int32_t value);
void CurFontSetItalic(CallContext* context, std::int32_t value);
void CurFontSetStrike(CallContext* context, std::int32_t value);
void CurFontSetUnder(CallContext* context, std::int32_t value);
void CurFontSetShadow(CallContext* context, std::int32_t value);
void CurFontSetSubSup(CallContext* context, std::int32_t value);
void CurFontSetHidden(CallContext* context, std::int32_t value);
void ApplyFormatToSel(CallContext* context);

// The font dialog for the current format: 1 when the user chose (the pending format holds the choice),
// else 0.
int ChooseFontDialog(CallContext* context);

// Select a format's screen or printer font into the context's DC; an index outside the table
// selects record 0's. Answers the object it replaced.
win::HGDIOBJ SelectScreenFont(CallContext* context, std::int32_t index);
win::HGDIOBJ SelectPrinterFont(CallContext* context, std::int32_t index);
// The current (or pending) face as an OLE string of its bytes; the receiver frees it.
ole::BSTR CurFontNameBstr(CallContext* context);
