// Tab stops of one paragraph: insertion with the minimum gap, moving, deleting, and the next tab
// position during layout.
#include <gtest/gtest.h>

#include <vector>

#include "engine/paragraph.h"
#include "engine/tabs.h"

namespace {

// A paragraph record that owns only its tab list.
class TabPar {
  public:
    // Only the tab list is set up, and it is freed on destruction. Copying is deleted so two
    // objects never free the same list.
    TabPar() { TabsInit(&par); }
    ~TabPar() { DADestruct(&par.tabs); }
    TabPar(const TabPar&) = delete;
    TabPar& operator=(const TabPar&) = delete;

    // Appends raw words in the given order with no sorting or gap check, so a case can start from
    // any list.
    explicit TabPar(std::vector<std::int32_t> words) : TabPar() {
        for (std::int32_t word : words) DAReplace(&par.tabs, par.tabs.count, 0, &word, 1);
    }
    // Reads back the raw words, so position and kind are compared together.
    std::vector<std::int32_t> Words() const {
        std::vector<std::int32_t> words;
        for (int i = 0; i < TabsCount(&par); ++i) words.push_back(TabsGetRaw(&par, i));
        return words;
    }
    ParRecord par;
};

std::int32_t W(std::int32_t position, std::int32_t kind = kTabLeft) {
    return MakeTabWord(position, kind);
}

struct InsertCase {
    const char* name;
    std::vector<std::int32_t> before;
    std::int32_t position;
    int noReplace;
    std::int32_t kind;
    int answer;
    std::vector<std::int32_t> after;
};

// The usual gap is 16. So 66 is allowed next to 50, while 160 lies 10 from 150 and replaces it
// with its own kind. 65 would move the stop at 50 but land 15 from 80, so nothing changes and 1 is
// answered. 16384 needs a 15th bit, and kind 7 is masked to 3.
TEST(Tabs, InsertKeepsTheListSortedAndStopsApart) {
    const InsertCase cases[] = {
        {"into an empty list", {}, 100, 0, kTabRight, 0, {W(100, kTabRight)}},
        {"between two stops", {W(50), W(150)}, 100, 0, kTabLeft, 0, {W(50), W(100), W(150)}},
        {"before the first", {W(50)}, 20, 0, kTabCentered, 0, {W(20, kTabCentered), W(50)}},
        {"10 pixels from a stop moves it", {W(50), W(150)}, 160, 0, kTabRight, 0, {W(50), W(160, kTabRight)}},
        {"exactly the gap is no clash", {W(50)}, 66, 0, kTabLeft, 0, {W(50), W(66)}},
        {"a clash refused with no-replace", {W(50)}, 60, 1, kTabLeft, 1, {W(50)}},
        {"a clash whose move would clash again", {W(50), W(80)}, 65, 0, kTabLeft, 1, {W(50), W(80)}},
        {"a negative position", {W(50)}, -1, 0, kTabLeft, 1, {W(50)}},
        {"a position past 14 bits", {W(50)}, 16384, 0, kTabLeft, 1, {W(50)}},
        {"a kind past 2 bits stays in its field", {}, 100, 0, 7, 0, {W(100, 3)}},
    };
    for (const InsertCase& c : cases) {
        TabPar tabs(c.before);
        EXPECT_EQ(TabsInsert(&tabs.par, c.position, c.noReplace, c.kind), c.answer) << c.name;
        EXPECT_EQ(tabs.Words(), c.after) << c.name;
    }
}

// MinTabGap is global: 1 lets 55 stand 5 from 50. It is set back to 16 before any check, so later
// tests see the usual gap.
TEST(Tabs, ImportGapKeepsCloseStops) {
    TabPar tabs({W(50)});
    MinTabGap = 1;
    EXPECT_EQ(TabsAdd(&tabs.par, 55, kTabLeft), 0);
    MinTabGap = 16;
    EXPECT_EQ(tabs.Words(), (std::vector<std::int32_t>{W(50), W(55)}));
}

// -1 keeps the position or the kind. 190 lies 10 from 200, so the move is refused. The stop moved
// to 300 ends up at index 2 after sorting. The getters answer -kTabOutOfRange for an index out of
// range.
TEST(Tabs, SetMovesOrRecolours) {
    TabPar tabs({W(50), W(100, kTabRight), W(200)});
    EXPECT_EQ(TabsSet(&tabs.par, 1, 190, -1), 1);  // within 16 pixels of 200: stays where it was
    EXPECT_EQ(tabs.Words(), (std::vector<std::int32_t>{W(50), W(100, kTabRight), W(200)}));
    EXPECT_EQ(TabsSet(&tabs.par, 1, 300, -1), 0);  // keeps its kind, re-sorted
    EXPECT_EQ(tabs.Words(), (std::vector<std::int32_t>{W(50), W(200), W(300, kTabRight)}));
    EXPECT_EQ(TabsSet(&tabs.par, 0, -1, kTabCentered), 0);  // kind only
    EXPECT_EQ(TabsGetAlign(&tabs.par, 0), kTabCentered);
    EXPECT_EQ(TabsGetPos(&tabs.par, 0), 50);
    EXPECT_EQ(TabsSet(&tabs.par, 3, 10, -1), kTabOutOfRange);
    EXPECT_EQ(TabsSet(&tabs.par, 0, 20000, -1), 1);
    EXPECT_EQ(TabsGetPos(&tabs.par, 3), -kTabOutOfRange);
    EXPECT_EQ(TabsGetAlign(&tabs.par, -1), -kTabOutOfRange);
    EXPECT_EQ(TabsGetRaw(&tabs.par, 3), -kTabOutOfRange);
}

// 217 lies 17 from 200 and -5 is near no stop, so both answer 1. 216 is exactly 16 away and
// removes 200, and 84 removes 100. The repeated call finds the list empty.
TEST(Tabs, DeleteNearTakesTheNearestWithinTheGap) {
    TabPar tabs({W(100), W(200)});
    EXPECT_EQ(TabsDeleteNear(&tabs.par, 217), 1);
    EXPECT_EQ(TabsDeleteNear(&tabs.par, -5), 1);
    EXPECT_EQ(TabsDeleteNear(&tabs.par, 216), 0);
    EXPECT_EQ(tabs.Words(), (std::vector<std::int32_t>{W(100)}));
    EXPECT_EQ(TabsDeleteNear(&tabs.par, 84), 0);
    EXPECT_EQ(TabsDeleteNear(&tabs.par, 84), 1);  // no tabs left
}

// 150 is equally far from both stops and picks index 1. Positions outside the list go to the
// nearer end, and an empty list answers 1.
TEST(Tabs, NearestStopTieGoesToTheLaterOne) {
    TabPar tabs({W(100), W(200)});
    int index = -1;
    EXPECT_EQ(TabsFindNearest(&tabs.par, 150, &index), 0);
    EXPECT_EQ(index, 1);
    TabsFindNearest(&tabs.par, 149, &index);
    EXPECT_EQ(index, 0);
    TabsFindNearest(&tabs.par, 20, &index);
    EXPECT_EQ(index, 0);
    TabsFindNearest(&tabs.par, 900, &index);
    EXPECT_EQ(index, 1);
    TabPar empty;
    EXPECT_EQ(TabsFindNearest(&empty.par, 5, &index), 1);
}

// 10 - 2000 clamps to 0 and 16000 + 1000 clamps to kTabMaxPos; the kinds are kept.
TEST(Tabs, ShiftClampsInsteadOfWrapping) {
    TabPar tabs({W(10, kTabRight), W(16000, kTabCentered)});
    TabsShift(&tabs.par, 1000);
    EXPECT_EQ(tabs.Words(), (std::vector<std::int32_t>{W(1010, kTabRight), W(kTabMaxPos, kTabCentered)}));
    TabsShift(&tabs.par, -2000);
    EXPECT_EQ(tabs.Words(), (std::vector<std::int32_t>{W(0, kTabRight), W(kTabMaxPos - 2000, kTabCentered)}));
    // Stops moved past an end meet there, or come closer than stops stand: the first of them stays.
    TabPar far({W(100), W(200, kTabRight), W(220), W(300)});
    TabsShift(&far.par, 16170);
    EXPECT_EQ(far.Words(), (std::vector<std::int32_t>{W(16270), W(16370, kTabRight)}));
    TabPar near({W(100), W(200, kTabRight), W(300)});
    // 100, 200 and 300 become -95→0, 5 and 105. Since 5 is within the gap of 0, the right stop is
    // dropped and the left stop at 0 stays.
    TabsShift(&near.par, -195);
    EXPECT_EQ(near.Words(), (std::vector<std::int32_t>{W(0), W(105)}));
}

// A copy replaces the whole destination list. Copying a list onto itself leaves it as it was, and
// copying an empty list empties the destination.
TEST(Tabs, CopyAndClear) {
    TabPar source({W(40), W(80, kTabRight)});
    TabPar destination({W(10)});
    TabsCopy(&destination.par, &source.par);
    EXPECT_EQ(destination.Words(), source.Words());
    TabsCopy(&destination.par, &destination.par);
    EXPECT_EQ(destination.Words(), source.Words());
    TabPar empty;
    TabsCopy(&destination.par, &empty.par);
    EXPECT_EQ(TabsCount(&destination.par), 0);
    TabsClear(&source.par);
    EXPECT_EQ(TabsCount(&source.par), 0);
}

struct TabXCase {
    const char* name;
    std::vector<std::int32_t> stops;
    std::int32_t tabStep;
    std::int32_t firstIndent;
    std::int32_t left;
    std::int32_t x;
    std::int32_t answer;
    std::int32_t kind;
};

// In these cases a default step 8 or fewer pixels past x is passed over: from 12 the step at 20
// gives way to 36, and from 60 the step at 68 gives way to 84. The hanging edge is at 44 (left 4
// minus firstIndent -40). A tabStep of 10 acts as 16, so from 4 the next stop is 20.
TEST(Tabs, NextTabPositionDuringLayout) {
    const TabXCase cases[] = {
        {"default step from the gutter", {}, 0, 0, 4, 4, 20, kTabLeft},
        {"default step further on", {}, 0, 0, 4, 12, 36, kTabLeft},
        {"a step of 16 or less is 16", {}, 10, 0, 4, 4, 20, kTabLeft},
        {"a wider step", {}, 50, 0, 4, 30, 54, kTabLeft},
        {"a right stop", {W(100, kTabRight)}, 0, 0, 4, 10, 100, kTabRight},
        {"a centred stop", {W(60), W(100, kTabCentered)}, 0, 0, 4, 60, 100, kTabCentered},
        {"past the last stop the default steps go on", {W(60, kTabRight)}, 0, 0, 4, 60, 84, kTabLeft},
        {"a stop beyond the right edge is passed over", {W(500, kTabRight)}, 0, 0, 4, 10, 36, kTabLeft},
        {"the hanging edge comes before a later stop", {W(200)}, 0, -40, 4, 10, 44, kTabLeft},
        {"a hanging edge within 8 pixels gives way to the stop", {W(200)}, 0, -40, 4, 40, 200, kTabLeft},
        {"the hanging edge without stops", {}, 0, -40, 4, 30, 44, kTabLeft},
    };
    for (const TabXCase& c : cases) {
        TabPar tabs(c.stops);
        tabs.par.tabStep = c.tabStep;
        tabs.par.firstIndent = c.firstIndent;
        tabs.par.left = c.left;
        tabs.par.width = 300;
        // TabKindFound is global and only set by get_tab_x, so it is reset before each call to
        // show which kind was found.
        TabKindFound = -1;
        EXPECT_EQ(get_tab_x(&tabs.par, c.x), c.answer) << c.name;
        EXPECT_EQ(TabKindFound, c.kind) << c.name;
    }
}

}  // namespace
