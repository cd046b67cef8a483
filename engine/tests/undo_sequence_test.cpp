// Random editing sessions (typing, deleting across paragraphs, joins and breaks) undone step by
// step come back to the document they started from.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_entry.h"
#include "engine/private_messages.h"
#include "engine/prop_code.h"
#include "engine/tests/fold_fixture.h"
#include "engine/undo.h"

namespace {

class UndoSequence : public FoldTest {
  protected:
    std::mt19937 random{1};

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    TextPos AnyPlace() {
        const int par = Pick(0, Doc()->parCount - 1);
        return TextPos{par, Pick(0, Par(par)->length), 0};
    }

    // The text of each paragraph and whether it stands in a table.
    std::vector<std::string> Shape() {
        std::vector<std::string> shape;
        for (std::int32_t i = 0; i < Doc()->parCount; ++i)
            shape.push_back(std::string(Par(i)->text, Par(i)->length) + (Par(i)->tableId >= 0 ? " |t" : ""));
        return shape;
    }

    void ShowHidden(int show) {
        MCTRCtlProc(control.get(), control->GetHwnd(), MSG_SET_PROP,
                    static_cast<win::WPARAM>(PropCode::ShowHidden), show);
    }

    void RandomStep() {
        TextPos a = AnyPlace();
        switch (Pick(0, 4)) {
            case 0:
            case 1:
                Caret(a.par, a.offset);
                Type(std::string(static_cast<std::size_t>(Pick(1, 6)), static_cast<char>('k' + Pick(0, 9)))
                         .c_str());
                break;
            case 2: {
                TextPos b = AnyPlace();
                if (PosLess(b, a)) std::swap(a, b);
                Select(a.par, a.offset, b.par, b.offset);
                InsertText(&ctx, "", kReplaceAll, kInsert, nullptr);
                break;
            }
            case 3:
                Caret(a.par, a.offset);
                InsertText(&ctx, "", kReplaceAll, Pick(0, 1) ? kDeleteBackward : kDeleteForward, nullptr);
                break;
            default:
                // Enter, as the key reaches the control.
                Caret(a.par, a.offset);
                MCTRCtlProc(control.get(), control->GetHwnd(), win::WM_CHAR, 13, 0x1C0001);
                break;
        }
    }
};

TEST_F(UndoSequence, UndoingEveryStepGivesTheOriginalDocument) {
    for (int seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        random.seed(seed);
        Reset();
        ShowHidden(1);
        Load({"first paragraph", "second", "", "fourth and last"});
        UndoClear(Doc());
        const std::vector<std::string> original = Shape();
        const int steps = Pick(1, 25);
        for (int i = 0; i < steps; ++i) RandomStep();
        while (UndoPerformJoined(&ctx) != 0) {
        }
        ShowHidden(1);
        EXPECT_EQ(Shape(), original) << steps << " steps";
    }
}

}  // namespace
