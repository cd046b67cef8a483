// Values a host puts outside a property's range are refused with the user error and change nothing,
// in plain text and inside a table cell alike.
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine_entry.h"
#include "engine/engine_errors.h"
#include "engine/private_messages.h"
#include "engine/prop_code.h"
#include "engine/table_ops.h"
#include "engine/tests/edit_fixture.h"

namespace {

// Every paragraph's geometry and format, to see that a refusal changed nothing.
std::string Formats(RYXTEXT* document) {
    // Writes each paragraph's left, width, first indent, line spacing, spacing before and after,
    // alignment and tab step, with '|' after each. Two snapshots therefore match only when none of
    // these values changed.
    std::ostringstream out;
    for (std::int32_t i = 0; i < document->parCount; ++i) {
        const ParRecord* par = DocPar(document, i);
        out << par->left << ' ' << par->width << ' ' << par->firstIndent << ' ' << par->lineSpacing << ' '
            << par->spaceBefore << ' ' << par->spaceAfter << ' ' << par->alignment << ' ' << par->tabStep
            << '|';
    }
    return out.str();
}

class HostRanges : public EditTest {
  protected:
    // Sends MSG_SET_PROP straight to the control procedure, with the code as wParam and the value
    // as lParam, and returns the control's result code.
    win::LONG Set(PropCode code, std::int32_t value) {
        return MCTRCtlProc(control.get(), control->GetHwnd(), MSG_SET_PROP, static_cast<win::WPARAM>(code),
                           value);
    }
};

TEST_F(HostRanges, OutOfRangeValuesAreRefusedAndChangeNothing) {
    struct Case {
        PropCode code;
        std::int32_t value;
    };
    const std::int32_t pageTwips = 15 * 4000;  // beyond any document width
    const Case cases[] = {
        {PropCode::Alignment, 4},
        {PropCode::Alignment, -1},
        {PropCode::LeftIndent, -15},
        {PropCode::LeftIndent, pageTwips},
        {PropCode::RightIndent, pageTwips},
        {PropCode::TopIndent, -15},
        {PropCode::TopIndent, 15 * 32001},
        {PropCode::BottomIndent, -15},
        {PropCode::BottomIndent, 15 * 32001},
        {PropCode::LineSpacing, 15 * 32001},
        {PropCode::LineSpacing, -15 * 32001},
        {PropCode::FirstLineIndent, -15 * 32001},
        {PropCode::FirstLineIndent, pageTwips},
        {PropCode::dpAlignment, 4},
        {PropCode::DPLeftIndent, -15},
        {PropCode::DPRightIndent, pageTwips},
        {PropCode::dpTopIndent, 15 * 32001},
        {PropCode::DPLineSpacing, 15 * 32001},
    };
    // The same cases run twice on a rebuilt document, the second time after a 2x2 table has been
    // inserted at paragraph 1, and each pass compares against its own snapshot.
    for (const bool inTable : {false, true}) {
        Reset();
        Load({"text", "more"});
        if (inTable) {
            Caret(1, 0);
            ASSERT_EQ(TableInsert(&ctx, 2, 2), kTableOpDone);
        }
        Caret(1, 0);
        const std::string before = Formats(Doc());
        std::vector<Case> all(std::begin(cases), std::end(cases));
        // Within the page, but past the right edge of the cell's text.
        if (inTable) all.push_back({PropCode::LeftIndent, (Doc()->docWidth - 10) * 15});
        for (const Case& c : all) {
            SCOPED_TRACE(std::string(inTable ? "in a cell: " : "") + "code " +
                         std::to_string(static_cast<int>(c.code)) + " value " + std::to_string(c.value));
            // Cleared before each case, so every case starts from the same error index.
            EngineErrorIndex = 0;
            // Every case, whatever the property, expects the scode built from error 15000 and an
            // unchanged snapshot.
            EXPECT_EQ(Set(c.code, c.value), EngineErrorScode(15000));
            EXPECT_EQ(Formats(Doc()), before);
        }
    }
}

}  // namespace
