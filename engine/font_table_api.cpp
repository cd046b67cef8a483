/*
 * Writes and reads the document's format-table records by index for the C interface.
 * FontTablePutRecord builds a key from its arguments and either finds or adds it, or replaces the
 * record in place and then re-lays every paragraph and repaints. FontTableGetRecord copies a
 * record out, with a newly allocated face string.
 */
#include "engine/font_table_api.h"

#include <cstring>

#include "engine/call_context.h"
#include "engine/document.h"
#include "engine/font_table.h"
#include "engine/gdi_safe.h"
#include "engine/paragraph.h"
#include "platform/ole/bstr.h"

std::int32_t FontTablePutRecord(CallContext* context, std::int32_t index, std::int32_t family,
                                std::int32_t charSet, const char* face, std::int32_t faceLength,
                                std::int32_t height, std::int32_t width, std::int32_t bold,
                                std::int32_t italic, std::int32_t underline, std::int32_t shadow,
                                std::int32_t raise, std::int32_t strike) {
    RYXTEXT* document = context->document;
    FontRecord key;
    SetFontFace(key, face, faceLength);
    // Stored shifted left by four, so family 2 becomes 32; a negative family becomes 0.
    key.family = family < 0 ? 0 : family << 4;
    key.charSet = charSet;
    key.height = height;
    key.width = width;
    key.bold = bold ? 1 : 0;
    key.italic = italic ? 1 : 0;
    key.strike = strike ? 1 : 0;
    key.underline = NormalizeUnderline(underline);
    key.shadow = shadow;
    key.raise = raise;
    key.hidden = 0;
    // Outside the table, an equal record's existing index may come back, and nothing is redrawn.
    if (index < 0 || index >= document->fonts.count) return FindOrAddFont(document, key, -1, -1);
    ReplaceFontRecord(document, key, index);
    // Runs keep their indexes, so text already in this format changes and every paragraph's lines
    // go stale.
    for (std::int32_t p = 0; p < document->parCount; ++p)
        ParInvalidateLines(document, DocPar(document, p), p);
    InvalidateRectSafe(context->window, nullptr, 1);
    return index;
}

std::int32_t FontTableGetRecord(CallContext* context, std::int32_t index, FontTableValues* out) {
    const FontTable& t = context->document->fonts;
    if (index < 0 || index >= t.count) return 0;
    const FontRecord& r = t.records[index];
    // The face may fill all kFaceSize bytes without a NUL, so its length is capped there.
    out->face = ole::SysAllocStringByteLen(r.face, static_cast<win::UINT>(strnlen(r.face, kFaceSize)));
    out->family = r.family >> 4;
    out->charSet = r.charSet;
    out->height = r.height;
    out->width = r.width;
    out->bold = r.bold ? -1 : 0;
    out->italic = r.italic ? -1 : 0;
    out->strike = r.strike ? -1 : 0;
    out->underline = r.underline;
    out->shadow = r.shadow;
    out->raise = r.raise;
    return -1;
}
