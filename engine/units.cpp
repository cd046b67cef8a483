/*
 * Converts between screen pixels and twips with one factor per axis, 1440 divided by the pixels
 * per inch. The factors start at 15, for 96 pixels per inch, until InitScreenUnits sets them.
 * Every conversion goes through Truncate, so results drop their fraction and stay within 32 bits.
 */
#include "engine/units.h"

#include <cmath>
#include <limits>

namespace {

// The screen is 96 pixels per inch until the module start says otherwise.
float twipsPerPixelX = 1440.0f / 96.0f;
float twipsPerPixelY = 1440.0f / 96.0f;

// Truncates toward zero; a result beyond 32 bits saturates instead of wrapping.
std::int32_t Truncate(double value) {
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    constexpr double kMin = std::numeric_limits<std::int32_t>::min();
    // The limits are checked before the cast because casting a double outside the int32 range is
    // undefined.
    if (value >= kMax) return std::numeric_limits<std::int32_t>::max();
    if (value <= kMin) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(std::trunc(value));
}

}  // namespace

void InitScreenUnits(int logPixelsX, int logPixelsY) {
    if (logPixelsX > 0) twipsPerPixelX = 1440.0f / static_cast<float>(logPixelsX);
    if (logPixelsY > 0) twipsPerPixelY = 1440.0f / static_cast<float>(logPixelsY);
}

std::int32_t PxToTwipsX(std::int32_t pixels) {
    return Truncate(static_cast<double>(pixels) * twipsPerPixelX);
}
std::int32_t PxToTwipsY(std::int32_t pixels) {
    return Truncate(static_cast<double>(pixels) * twipsPerPixelY);
}
// At 120 pixels per inch the factor is 12, so 7 twips gives 0.58 pixels, which truncates to 0.
std::int32_t TwipsToPxX(std::int32_t twips) {
    return Truncate(static_cast<double>(twips) / twipsPerPixelX);
}
std::int32_t TwipsToPxY(std::int32_t twips) {
    return Truncate(static_cast<double>(twips) / twipsPerPixelY);
}
