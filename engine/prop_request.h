// What the families of property codes share: reading a request's value, writing a result in its
// width, the repaint that many codes end with, and the handlers of each family.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "engine/prop_code.h"
#include "engine/repaint.h"
#include "platform/win/types.h"

struct CallContext;
struct IndexedPropArg;

template <std::size_t N>
bool Listed(const std::int32_t (&codes)[N], std::int32_t code) {
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

inline std::int32_t PropValue(win::LPARAM value) {
    return static_cast<std::int32_t>(value);
}
inline const char* PropText(win::LPARAM value) {
    return reinterpret_cast<const char*>(value);
}
inline IndexedPropArg* PropIndexed(win::LPARAM value) {
    return reinterpret_cast<IndexedPropArg*>(value);
}

// Results of a GET: 16 bits, 32 bits, or a new OLE string of the text's bytes (empty for none).
// Each answers 0.
int AnswerShort(win::LPARAM result, std::int32_t value);
int AnswerLong(win::LPARAM result, std::int32_t value);
int AnswerText(win::LPARAM result, const char* text);
// -1 for any nonzero value, else 0.
std::int32_t PropBool(std::int32_t value);

// A font size or width in points as a format's height in pixels: -|points / factor + 0.5|, truncated.
std::int32_t PropPointsToHeight(std::int32_t points);

// Lengths at the boundary are twips; inside they are pixels, indents and tab positions with the
// gutter of the document's left edge.
std::int32_t GutterToPx(std::int32_t twips);
std::int32_t GutterToTwips(std::int32_t pixels);

// Each family answers false for a code it does not know; otherwise it carried the request out and
// left its result in *outcome.
using PropHandler = bool (*)(CallContext* context, PropCode code, win::LPARAM value, int* outcome);

bool SetViewProp(CallContext* context, PropCode code, win::LPARAM value, int* outcome);
bool GetViewProp(CallContext* context, PropCode code, win::LPARAM result, int* outcome);
bool SetSelectionProp(CallContext* context, PropCode code, win::LPARAM value, int* outcome);
bool GetSelectionProp(CallContext* context, PropCode code, win::LPARAM result, int* outcome);
bool SetCharProp(CallContext* context, PropCode code, win::LPARAM value, int* outcome);
bool GetCharProp(CallContext* context, PropCode code, win::LPARAM result, int* outcome);
bool SetParProp(CallContext* context, PropCode code, win::LPARAM value, int* outcome);
bool GetParProp(CallContext* context, PropCode code, win::LPARAM result, int* outcome);
bool SetTagProp(CallContext* context, PropCode code, win::LPARAM value, int* outcome);
bool GetTagProp(CallContext* context, PropCode code, win::LPARAM result, int* outcome);
bool SetDocProp(CallContext* context, PropCode code, win::LPARAM value, int* outcome);
bool GetDocProp(CallContext* context, PropCode code, win::LPARAM result, int* outcome);
bool SetTransferProp(CallContext* context, PropCode code, win::LPARAM value, int* outcome);
bool GetTransferProp(CallContext* context, PropCode code, win::LPARAM result, int* outcome);
bool SetDPProp(CallContext* context, PropCode code, win::LPARAM value, int* outcome);
bool GetDPProp(CallContext* context, PropCode code, win::LPARAM result, int* outcome);
bool SetPageProp(CallContext* context, PropCode code, win::LPARAM value, int* outcome);
bool GetPageProp(CallContext* context, PropCode code, win::LPARAM result, int* outcome);
bool SetObjectProp(CallContext* context, PropCode code, win::LPARAM value, int* outcome);
bool GetObjectProp(CallContext* context, PropCode code, win::LPARAM result, int* outcome);
// The picture's place, kept in twips by the properties, becomes the document's, in pixels.
void TakeBackPictureOffsets(CallContext* context);
bool SetPictureProp(CallContext* context, PropCode code, win::LPARAM value, int* outcome);
bool GetPictureProp(CallContext* context, PropCode code, win::LPARAM result, int* outcome);
