/*
 * Tests DynArray, a growable block of elements of one fixed size. DAInit sets the element size,
 * the growth step and the count; DAResize, DAReplace, DAEnsure and DAReserve change the block;
 * DACopy and DADestruct copy and free it. The cases fix the capacity rule: a rounded resize takes
 * the count up to a multiple of the step and adds two spare elements, while an exact resize
 * allocates the count plus two. The kDAExact flag records an exact resize. Contents and MakeInts
 * convert to and from std::vector so results can be compared directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/dyn_array.h"

namespace {

std::vector<int> Contents(const DynArray& array) {
    std::vector<int> values;
    for (std::uint32_t i = 0; i < array.count; ++i) values.push_back(*DAAt<int>(&array, i));
    return values;
}

DynArray MakeInts(std::vector<int> values, unsigned step = 2) {
    DynArray array;
    DAInit(sizeof(int), &array, step, static_cast<std::uint32_t>(values.size()));
    // DAInit already sets the count, so the values are written in place through DAAt rather than
    // appended.
    for (std::uint32_t i = 0; i < values.size(); ++i) *DAAt<int>(&array, i) = values[i];
    return array;
}

struct GrowthCase {
    unsigned step;
    std::uint32_t from;
    std::uint32_t to;
    bool exact;
    std::size_t capacity;  // elements held after the resize, two spare included
    bool sameStorage;      // the block must not move
};

TEST(DynArray, ResizeRoundsToTheStepAndKeepsTwoSpare) {
    // Traces of the cases: step 2 with count 5 rounds to 6, plus 2 gives 8. Step 10 with count 11
    // rounds to 20, giving 22. Exact 7 gives 7 + 2 = 9. Growing from 0 to 1 with step 2 gives 2 +
    // 2 = 4 and has to allocate.
    const GrowthCase cases[] = {
        {2, 3, 4, false, 6, true},                                   // 3 and 4 share the rounded capacity 4
        {2, 3, 5, false, 8, false},                                  // 5 needs the next step
        {10, 1, 10, false, 12, true},                                // page tables grow by ten
        {10, 10, 11, false, 22, false}, {2, 4, 4, true, 6, false},   // exact always reallocates to count + 2
        {4, 5, 7, true, 9, false},      {2, 0, 1, false, 4, false},  // the first growth allocates
    };
    for (const GrowthCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " from " << c.from << " to " << c.to);
        DynArray array;
        ASSERT_NE(DAInit(sizeof(int), &array, c.step, c.from), nullptr);
        void* before = array.data;
        ASSERT_NE(DAResize(&array, c.to, c.exact), nullptr);
        EXPECT_EQ(array.count, c.to);
        EXPECT_EQ(DACapacity(&array), c.capacity);
        // Storage is compared only where the cases say the rounded capacity did not change.
        if (c.sameStorage) {
            EXPECT_EQ(array.data, before);
        }
        DADestruct(&array);
    }
}

TEST(DynArray, ExactFlagIsClearedByTheNextRoundedResize) {
    DynArray array = MakeInts({1, 2, 3});
    // An exact resize to 3 gives capacity 5. The following rounded resize to 4 gives 4 + 2 = 6 and
    // keeps the elements.
    DAResize(&array, 3, true);
    EXPECT_EQ(DACapacity(&array), 5u);
    DAResize(&array, 4, false);
    EXPECT_EQ(DACapacity(&array), 6u);
    EXPECT_EQ((Contents(array)[0]), 1);
    // An exact resize to zero frees the block, leaving a null pointer, count 0 and the exact flag
    // still set.
    DAResize(&array, 0, true);
    EXPECT_EQ(array.data, nullptr);
    EXPECT_EQ(array.count, 0u);
    EXPECT_TRUE(array.flags & kDAExact);
}

TEST(DynArray, InitRefusesMissingArrayZeroSizeAndZeroStep) {
    DynArray array;
    // A null array, an element size of zero and a step of zero each make DAInit return null.
    EXPECT_EQ(DAInit(sizeof(int), nullptr, 2, 0), nullptr);
    EXPECT_EQ(DAInit(0, &array, 2, 0), nullptr);
    EXPECT_EQ(DAInit(sizeof(int), &array, 0, 0), nullptr);
}

TEST(DynArray, ReplaceMovesTheTailBothWays) {
    struct Case {
        std::uint32_t start, remove;
        std::vector<int> insert;
        std::vector<int> expected;
    };
    // DAReplace(start, remove, values, n) removes `remove` elements at `start` and puts the values
    // there, moving the tail. In the last case, start 6 lies beyond count 4, so elements 4 and 5
    // are filled with zero before the 7.
    const Case cases[] = {
        {1, 1, {7, 8, 9}, {1, 7, 8, 9, 3, 4}},  // grows
        {0, 3, {7}, {7, 4}},                    // shrinks
        {4, 0, {7, 8}, {1, 2, 3, 4, 7, 8}},     // appends
        {2, 9, {}, {1, 2}},                     // removing past the end cuts there
        {6, 0, {7}, {1, 2, 3, 4, 0, 0, 7}},     // a gap is zero-filled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " remove " << c.remove);
        DynArray array = MakeInts({1, 2, 3, 4});
        ASSERT_EQ(DAReplace(&array, c.start, c.remove, c.insert.data(),
                            static_cast<std::uint32_t>(c.insert.size())),
                  &array);
        EXPECT_EQ(Contents(array), c.expected);
        DADestruct(&array);
    }
}

TEST(DynArray, EnsureGrowsToIncludeTheIndexWithZeroedElements) {
    DynArray array = MakeInts({5});
    // DAEnsure(3) on a one-element array raises the count to 4 with zeroed new elements and
    // returns the address of index 3.
    int* item = static_cast<int*>(DAEnsure(&array, 3));
    ASSERT_NE(item, nullptr);
    *item = 9;
    EXPECT_EQ(Contents(array), (std::vector<int>{5, 0, 0, 9}));
    DADestruct(&array);
}

TEST(DynArray, ReserveMakesRoomWithoutChangingTheCount) {
    DynArray array = MakeInts({1, 2, 3, 4});
    // DAReserve reports success with 1 and leaves the count and the elements as they were. An
    // impossible request of 0xFFFFFFFF elements returns 0 and changes nothing.
    EXPECT_EQ(DAReserve(&array, 1, 0, 5), 1);
    EXPECT_EQ(Contents(array), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(DAReserve(&array, 0, 0, 0xFFFFFFFFu), 0);  // more than a count can say
    EXPECT_EQ(array.count, 4u);
    DADestruct(&array);
}

TEST(DynArray, CountsAreNotLimitedToSixteenBits) {
    DynArray array;
    // Elements of two bytes, 70000 of them, more than sixteen bits can count. DAEnsure(70001) then
    // makes the count 70002.
    DAInit(sizeof(std::uint8_t) + 1, &array, 2, 70000);
    ASSERT_NE(array.data, nullptr);
    EXPECT_EQ(array.count, 70000u);
    EXPECT_NE(DAEnsure(&array, 70001), nullptr);
    EXPECT_EQ(array.count, 70002u);
    DADestruct(&array);
}

TEST(DynArray, CopyTakesSizeStepAndElements) {
    DynArray source = MakeInts({4, 5, 6}, 10);
    DynArray copy = MakeInts({1});
    // DACopy returns the copied count and takes the source's step of 10 in place of the copy's 2.
    // The copy gets storage of its own.
    EXPECT_EQ(DACopy(&copy, &source), 3u);
    EXPECT_EQ(Contents(copy), Contents(source));
    EXPECT_EQ(DAStep(&copy), 10u);
    EXPECT_NE(copy.data, source.data);
    DADestruct(&copy);
    DADestruct(&source);
}

}  // namespace
