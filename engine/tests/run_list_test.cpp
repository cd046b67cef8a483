/*
 * Checks run lists, arrays of runs whose end is the offset where the next run begins, the last
 * ending at POS_END: slicing a range out, splicing spans over runs, and reading the value at an
 * offset.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/run_list.h"

namespace {

// Flattens a list into (value, end) pairs so that whole lists compare in one expectation.
std::vector<std::pair<int, int>> Runs(const RunList& list) {
    std::vector<std::pair<int, int>> runs;
    for (std::uint32_t i = 0; i < list.count; ++i) {
        const Run* run = DAAt<Run>(&list, i);
        runs.emplace_back(run->value, run->end);
    }
    return runs;
}

RunList MakeRuns(const std::vector<Run>& runs) {
    RunList list;
    DAInit(sizeof(Run), &list, 2, 0);
    DAReplace(&list, 0, 0, runs.data(), static_cast<std::uint32_t>(runs.size()));
    return list;
}

TEST(RunList, SliceShiftsBackAndEndsAtParagraphEnd) {
    RunList source = MakeRuns({{7, 10}, {8, 20}, {9, POS_END}});
    struct Case {
        int from, to;
        std::vector<std::pair<int, int>> expected;
    };
    // Ends shift back by from and the last run becomes POS_END; a run ending at from, like 7 at
    // 10, is left out, as is one starting at to.
    const Case cases[] = {
        {5, 15, {{7, 5}, {8, POS_END}}},
        {0, 10, {{7, POS_END}}},
        {10, 20, {{8, POS_END}}},
        {12, POS_END, {{8, 8}, {9, POS_END}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        RunList slice;
        ASSERT_EQ(RunsSlice(&source, &slice, c.from, c.to), 1);
        EXPECT_EQ(Runs(slice), c.expected);
        EXPECT_EQ(DACapacity(&slice), slice.count + 2);  // cut to size
        DADestruct(&slice);
    }
    DADestruct(&source);
}

TEST(RunList, SpliceMergesEqualNeighboursAndShiftsTheRest) {
    RunList list = MakeRuns({{1, 5}, {2, 20}, {4, POS_END}});
    const RunSpan spans[] = {{3, 4}, {3, 6}};
    // Ten characters of value 3 replace run 1 from offset 5; what follows moves by 10.
    EXPECT_EQ(RunsSplice(spans, 2, 5, &list, 1, 1, 10, POS_END), 1);
    // The two spans of value 3, 4 and 6 long, become one run ending at 5 + 4 + 6 = 15.
    EXPECT_EQ(Runs(list), (std::vector<std::pair<int, int>>{{1, 5}, {3, 15}, {4, POS_END}}));
    DADestruct(&list);
}

TEST(RunList, SpliceCutsAfterTheRunThatReachesTheLimit) {
    RunList list = MakeRuns({{1, 5}, {2, 8}, {4, POS_END}});
    const RunSpan spans[] = {{6, 3}};
    EXPECT_EQ(RunsSplice(spans, 1, 0, &list, 0, 1, 0, 7), 1);
    // Run 2 ends at 8, past the limit 7, so it becomes the last run and the run of 4 goes.
    EXPECT_EQ(Runs(list), (std::vector<std::pair<int, int>>{{6, 3}, {2, POS_END}}));
    DADestruct(&list);
}

TEST(RunList, ValueAtFollowsTheEnds) {
    RunList list = MakeRuns({{1, 5}, {2, POS_END}});
    EXPECT_EQ(RunsValueAt(&list, 0), 1);
    // A run covers the offsets below its end: offset 4 still has value 1, offset 5 has 2.
    EXPECT_EQ(RunsValueAt(&list, 4), 1);
    EXPECT_EQ(RunsValueAt(&list, 5), 2);
    EXPECT_EQ(RunsValueAt(&list, POS_END + 5), 2);
    DADestruct(&list);
}

}  // namespace
