#include <gtest/gtest.h>

#include "picture/picture_limits.h"

// What the readers decode: sizes up to the pixel count and the side limit, nothing beyond either (a
// strip one pixel wide and millions tall passes the count alone).
TEST(PictureLimits, SizesWithinTheCountAndTheSideAreDecodedAndNoOthers) {
    struct Case {
        long long width, height;
        bool allowed;
    };
    const Case cases[] = {
        {4096, 4096, true},  {32767, 512, true}, {512, 32767, true},
        {4097, 4096, false}, {32768, 1, false},  {1, 14748347, false},
        {0, 100, false},     {100, -1, false},   {1LL << 40, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureSizeAllowed(c.width, c.height), c.allowed) << c.width << " x " << c.height;
}
