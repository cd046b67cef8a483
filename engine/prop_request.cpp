/*
 * Writes GET results through the LPARAM as a pointer to a 16-bit value, a 32-bit value or a new
 * OLE string. It also converts booleans, point sizes and lengths that carry the gutter.
 */
#include "engine/prop_request.h"

#include <cmath>
#include <cstring>

#include "engine/call_context.h"
#include "engine/font_record.h"
#include "engine/paragraph.h"
#include "engine/units.h"
#include "platform/ole/bstr.h"

int AnswerShort(win::LPARAM result, std::int32_t value) {
    *reinterpret_cast<std::int16_t*>(result) = static_cast<std::int16_t>(value);
    return 0;
}

int AnswerLong(win::LPARAM result, std::int32_t value) {
    *reinterpret_cast<std::int32_t*>(result) = value;
    return 0;
}

int AnswerText(win::LPARAM result, const char* text) {
    // A null text is answered as an empty string, so a string allocation is always requested.
    if (text == nullptr) text = "";
    *reinterpret_cast<ole::BSTR*>(result) =
        ole::SysAllocStringByteLen(text, static_cast<win::UINT>(std::strlen(text)));
    return 0;
}

std::int32_t PropBool(std::int32_t value) {
    return value != 0 ? -1 : 0;
}

std::int32_t PropPointsToHeight(std::int32_t points) {
    // fabs makes the result negative whatever the sign of the input.
    return -static_cast<std::int32_t>(std::fabs(points / FontPointsPerPixel() + 0.5));
}

std::int32_t GutterToPx(std::int32_t twips) {
    // The two functions are inverses: this one adds the minimum left indent after converting, and
    // GutterToTwips removes it before converting back.
    return TwipsToPxX(twips) + kMinLeftIndent;
}

std::int32_t GutterToTwips(std::int32_t pixels) {
    return PxToTwipsX(pixels - kMinLeftIndent);
}
