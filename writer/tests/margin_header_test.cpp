/*
 * Tests for the margin header, which packs four margins and two spare values into a fixed-length
 * string, and for reading that header back. They also cover the margin line edit that
 * SetUpMarginEdit wires up, including how it rewrites typed text and what it passes to its
 * callback.
 */
#include "writer/margin_header.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QValidator>

#include "writer/margin_edit.h"

namespace writer {
namespace {

TEST(MarginHeader, FormsFifteenDigitFieldsOfThousandthsAndTheSpareFields) {
    // Each margin becomes a 15-digit count of thousandths: 1.25 becomes ...001250. After the four
    // fields come two 4-digit spare fields, 3412 and 0000.
    const std::string header = FormMarginHeader({1.25F, 1, 0.5F, 0.75F}, 3412, 0);
    EXPECT_EQ(header,
              "000000000001250000000000001000000000000000500000000000000750"
              "34120000");
    EXPECT_EQ(header.size(), std::size_t{kMarginHeaderLength});
    EXPECT_EQ(FormMarginHeader({1, 1, 1, 1}), kDefaultMarginHeader);
    // Halves of a thousandth go to the even neighbour; a spare value too long keeps its last digits.
    EXPECT_EQ(FormMarginHeader({0.0625F, 0, 0, 0}, 123456, 7).substr(0, 15), "000000000000062");
    EXPECT_EQ(FormMarginHeader({0, 0, 0, 0}, 123456, 7).substr(60), "34560007");
}

TEST(MarginHeader, ReadsTheMarginsBackOrNothingWhenAFieldIsNotANumber) {
    const std::optional<Margins> margins = ParseMarginHeader(FormMarginHeader({1.25F, 1, 0.5F, 0.75F}));
    ASSERT_TRUE(margins);
    EXPECT_FLOAT_EQ(margins->left, 1.25F);
    EXPECT_FLOAT_EQ(margins->right, 1);
    EXPECT_FLOAT_EQ(margins->top, 0.5F);
    EXPECT_FLOAT_EQ(margins->bottom, 0.75F);
    // Each of these should give nullopt rather than a partial set of margins.
    const char* const refused[] = {
        "00000000000100000000000000100000000000000100000000000000x00034120000",  // letter in a field
        "000000000001000",                                                       // cut short
        "",
        "99999999999999900000000000100000000000000100000000000000100034120000",  // past 32 bits
    };
    for (const char* header : refused) EXPECT_FALSE(ParseMarginHeader(header)) << header;
}

TEST(MarginEdit, LeavingAnEditNormalisesItsText) {
    // An unreadable text becomes 1. A value above 20 is cut to 20. A value is rounded to four
    // decimal places, so 0.123456 becomes 0.1235.
    const std::pair<const char*, const char*> cases[] = {
        {"1.2.3", "1"},         {"", "1"},      {".", "1"},   {"25", "20"},
        {"0.123456", "0.1235"}, {"1.5", "1.5"}, {"20", "20"},
    };
    QLineEdit edit;
    float left = 0;
    SetUpMarginEdit(edit, [&left](float value) { left = value; });
    for (const auto& [typed, shown] : cases) {
        edit.setText(typed);
        // Emitted by hand, because setText does not finish editing.
        emit edit.editingFinished();
        EXPECT_EQ(edit.text(), shown) << typed;
        // The callback gets the same value that MarginFromText reads from the raw typed text.
        EXPECT_FLOAT_EQ(left, MarginFromText(typed)) << typed;
    }
    // Only digits and "." can be typed.
    QString text = "1a";
    int position = 2;
    // The cursor position is passed by reference, as QValidator::validate requires.
    EXPECT_EQ(edit.validator()->validate(text, position), QValidator::Invalid);
    text = "1.25";
    EXPECT_EQ(edit.validator()->validate(text, position), QValidator::Acceptable);
}

}  // namespace
}  // namespace writer
