// Screen pixels and twips. The factors are taken once from the screen's logical resolution; both
// directions truncate toward zero.
#pragma once

#include <cstdint>

// Takes the factors 1440 / pixels per inch; a resolution below 1 leaves that axis as it was.
void InitScreenUnits(int logPixelsX, int logPixelsY);

std::int32_t PxToTwipsX(std::int32_t pixels);
std::int32_t PxToTwipsY(std::int32_t pixels);
std::int32_t TwipsToPxX(std::int32_t twips);
std::int32_t TwipsToPxY(std::int32_t twips);
