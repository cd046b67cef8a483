// The C exports that pack and unpack the engine's format words: borders, shadows, underlines and the
// index of a colour among the default colours. They touch no control.
#include <cstdint>

#include "engine/border.h"
#include "engine/colors.h"
#include "engine/export.h"
#include "engine/font_record.h"

namespace {

// Shared by every getter: a null out is skipped, and the value is cut to 16 bits.
void Put(std::int16_t* out, int value) {
    if (out != nullptr) *out = static_cast<std::int16_t>(value);
}

}  // namespace

RYX_EXPORT std::int32_t MAKE_BORDER(std::int32_t sides, std::int32_t style, std::int32_t shadow) {
    return MakeBorderWord(sides, style, shadow);
}

// Each out may be null, so a caller can ask for only some parts.
RYX_EXPORT void GET_BORDER(std::int32_t word, std::int16_t* sides, std::int16_t* style,
                           std::int16_t* shadow) {
    const BorderParts parts = SplitBorderWord(word);
    Put(sides, parts.sides);
    Put(style, parts.style);
    Put(shadow, parts.shadow);
}

// The parts go to the four nibbles, a on top. A is refused above 14, so the top nibble never
// reaches 15. A refusal and four zero parts both answer 0.
RYX_EXPORT std::int16_t MAKE_SHADOW(std::int16_t a, std::int16_t b, std::int16_t c, std::int16_t d) {
    const auto nibble = [](std::int16_t value) { return value >= 0 && value <= 15; };
    if (a < 0 || a > 14 || !nibble(b) || !nibble(c) || !nibble(d)) return 0;
    return static_cast<std::int16_t>(a << 12 | b << 8 | c << 4 | d);
}

RYX_EXPORT void GET_SHADOW(std::int32_t word, std::int16_t* a, std::int16_t* b, std::int16_t* c,
                           std::int16_t* d) {
    const ShadowParts parts = UnpackShadow(word);
    Put(a, parts.a);
    Put(b, parts.b);
    Put(c, parts.c);
    Put(d, parts.d);
}

// The style's low 4 bits go to bits 10 to 13, a nonzero flag sets 0x100, and low is ORed in
// unmasked. A style with zero low bits answers 0 whatever the other arguments.
RYX_EXPORT std::int16_t MAKE_UNDERLINE(std::int32_t style, std::int16_t flag, std::int32_t low) {
    if ((style & 15) == 0) return 0;
    return static_cast<std::int16_t>(low | (style & 15) << 10 | (flag != 0 ? 0x100 : 0));
}

// Low is written for every word. For the mixed value the function returns before style and flag,
// which keep the caller's values.
RYX_EXPORT void GET_UNDERLINE(std::int32_t word, std::int16_t* style, std::int16_t* flag, std::int16_t* low) {
    const UnderlineParts parts = UnpackUnderline(word);
    Put(low, parts.low);
    if (word == VALUE_MIXED) return;
    Put(style, parts.style);
    Put(flag, parts.heavy ? 1 : 0);
}

// A 0 from the lookup means black only when the colour itself is 0; for any other colour it is
// turned into 16.
RYX_EXPORT std::int16_t COLOR_INDEX(win::COLORREF color) {
    const int index = ColorToIndex(color);
    return static_cast<std::int16_t>(index == 0 && color != 0 ? 16 : index);
}
