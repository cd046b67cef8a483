// Number formats against what other spreadsheets show for the same value and format.
#include <gtest/gtest.h>

#include <limits>

#include "platform/workbook/format/number_format.h"

namespace workbook {
namespace {

// One expectation: the format text, the number given to it, and the exact text FormatValue must
// return for that pair.
struct Case {
    const char* format;
    double value;
    const char* shown;
};

// Compares only the text of each result, never its colour, so colour expectations are written out
// by hand in the tests that need them; the message names the format and value so one failing row
// among many can be found.
void ExpectShown(const std::vector<Case>& cases) {
    for (const Case& c : cases)
        EXPECT_EQ(FormatValue(c.value, c.format).text, c.shown) << c.format << " with " << c.value;
}

// The cases trace the eleven-character limit: 12345678901 has eleven digits and stays whole,
// 123456789012 has twelve and turns to "1.23457E+11", and 99999999999.7 rounds to a twelve-digit
// integer, so it is shown as 1E+11. Rounding to the digits that fit also hides the binary error of
// 0.1 + 0.2. An empty format acts as General.
TEST(NumberFormat, GeneralShowsAtMostElevenCharacters) {
    ExpectShown({{"General", 0, "0"},
                 {"General", 1, "1"},
                 {"General", -1.5, "-1.5"},
                 {"General", 1.0 / 3, "0.333333333"},
                 {"General", 2.0 / 3, "0.666666667"},
                 {"General", 0.1 + 0.2, "0.3"},
                 {"General", 12345678901, "12345678901"},
                 {"General", 123456789012, "1.23457E+11"},
                 {"General", 99999999999.7, "1E+11"},
                 {"General", 1234.5678901234, "1234.56789"},
                 {"General", 0.0001234, "0.0001234"},
                 {"General", 1.23456789e-5, "1.23457E-05"},
                 {"General", 1e-10, "1E-10"},
                 {"General", 1e100, "1E+100"},
                 {"General", -1e-100, "-1E-100"},
                 {"", 42, "42"}});
}

TEST(NumberFormat, DigitPlaceholdersSeparatorsAndScaling) {
    ExpectShown({{"0.00", 3.14159, "3.14"},
                 {"0.00", 2.675, "2.68"},
                 {"0.00", 1.005, "1.01"},
                 {"0", 2.5, "3"},
                 {"0", -2.5, "-3"},
                 {"#,##0", 1234567, "1,234,567"},
                 {"#,##0", 0.4, "0"},
                 {"#,##0.00", -1234.5, "-1,234.50"},
                 {"#,##0,", 1234567, "1,235"},
                 {"0.0,,", 1234567, "1.2"},
                 {"000", 7, "007"},
                 {"#.##", 0.5, ".5"},
                 {"#", 0, ""},
                 {"0.0#", 1.5, "1.5"},
                 {"0.0#", 1.25, "1.25"},
                 {"???.??", 1.5, "  1.5 "},
                 {"0%", 0.125, "13%"},
                 {"0.0%", 0.1234, "12.3%"},
                 {"0.00E+00", 12345, "1.23E+04"},
                 {"0.00E+00", 0.00012, "1.20E-04"},
                 {"0.00E-00", 12345, "1.23E04"},
                 {"0.0E+0", 9.96, "1.0E+1"},
                 {"##0.0E+0", 12345, "12.3E+3"},
                 {"0.00E+00", 0, "0.00E+00"},
                 {"#,##0", 1e20, "100,000,000,000,000,000,000"}});
}

// Quoted and backslash-escaped characters print as written, each "_" followed by a character gives
// one space here, a "*" fill adds nothing at this width, and a bracketed locale with no symbol
// prints nothing.
TEST(NumberFormat, LiteralsEscapesAndSpaces) {
    ExpectShown({{"\"$\"#,##0", 1234, "$1,234"},
                 {"0\" units\"", 5, "5 units"},
                 {"_(0_)", 5, " 5 "},
                 {"\\A0", 5, "A5"},
                 {"(###) ###-####", 5551234567, "(555) 123-4567"},
                 {"0*-", 5, "5"},
                 {"[$-809]0.0", 5, "5.0"}});
}

// kCurrencyFormat puts its colour only on the negative section. Colours keep red in the low byte
// and blue in the high byte, so that colour is 0x0000FF and [Blue] is 0xFF0000; colour names match
// in any case, and [Color3] gives the same value as the red.
TEST(NumberFormat, SectionsChooseByValueAndGiveTheirColour) {
    FormattedValue negative = FormatValue(-1234.5, kCurrencyFormat);
    EXPECT_EQ(negative.text,
              "-\xC2\xA3"
              "1,234.50");
    EXPECT_EQ(negative.colour, Colour{0x0000FF});
    FormattedValue positive = FormatValue(1234.5, kCurrencyFormat);
    EXPECT_EQ(positive.text,
              "\xC2\xA3"
              "1,234.50");
    EXPECT_FALSE(positive.colour);
    EXPECT_EQ(FormatValue(-3.0, "0;[Blue](0)").colour, Colour{0xFF0000});
    EXPECT_EQ(FormatValue(-3.0, "0;[blue](0)").text, "(3)");
    EXPECT_EQ(FormatValue(3.0, "[Color3]0").colour, Colour{0x0000FF});
    // An empty section gives empty text, a third section takes zero, and a semicolon inside quotes
    // does not split sections.
    ExpectShown({{"0;-0;\"zero\"", 0, "zero"},
                 {"0.00;;", -5, ""},
                 {"0;(0);-", 0, "-"},
                 {"0.00;\"a;b\"", -1, "a;b"},
                 {kFixedFormat, 1234.567, "1,234.57"},
                 {kPercentFormat, 0.5, "50%"},
                 {"General;[Red]-General", -0.25, "-0.25"}});
}

TEST(NumberFormat, Fractions) {
    ExpectShown({{kFractionFormat, 1.5, "1 1/2"},
                 {kFractionFormat, 0.5, "1/2"},
                 {kFractionFormat, 2, "2    "},
                 {kFractionFormat, 0, "0    "},
                 {kFractionFormat, 1.0 / 3, "1/3"},
                 {kFractionFormat, 3.14159, "3 1/7"},
                 {kFractionFormat, -1.25, "-1 1/4"},
                 {kFractionFormat, 0.97, "1    "},
                 {"# ?"
                  "?/?"
                  "?",
                  3.14159, "3 14/99"},
                 {"# ?"
                  "?/?"
                  "?",
                  1.5, "1  1/2 "},
                 {"?/?", 1.5, "3/2"},
                 {"# ?/8", 0.3, "2/8"}});
}

// 45000.75 is 18:00, so "6:00 PM", and am/pm keeps the case it is written in. 1.9999999 days falls
// within rounding of a whole second of midnight, so it rolls over to 2 January. 2958465 is 31
// December 9999. Bracketed [h] counts hours past 24: 2.25 days plus 61 seconds is 54:01:01.
TEST(NumberFormat, DatesAndTimes) {
    // 45000 is Wednesday 15 March 2023; 60 the 29 February 1900 that other spreadsheets count.
    ExpectShown({{"dd/mm/yyyy", 45000, "15/03/2023"},
                 {"d/m/yy", 45000, "15/3/23"},
                 {"d mmm yy", 45000, "15 Mar 23"},
                 {"dddd d mmmm yyyy", 45000, "Wednesday 15 March 2023"},
                 {"ddd", 45000, "Wed"},
                 {"mmmmm", 45000, "M"},
                 {"DD-MMM-YYYY", 45000, "15-Mar-2023"},
                 {"dd/mm/yyyy", 60, "29/02/1900"},
                 {"ddd", 61, "Thu"},
                 {"h:mm AM/PM", 45000.75, "6:00 PM"},
                 {"h:mm am/pm", 45000.25, "6:00 am"},
                 {"hh:mm A/P", 0.5, "12:00 P"},
                 {"hh:mm:ss", 0.5 + 5.0 / 86400, "12:00:05"},
                 {"h:mm", 0, "0:00"},
                 {"mm:ss", 60.0 / 86400, "01:00"},
                 {"dd/mm/yyyy hh:mm", 1.9999999, "02/01/1900 00:00"},
                 {"yyyy-mm-dd", 2958465, "9999-12-31"},
                 {"[h]:mm", 1.5, "36:00"},
                 {"[h]:mm:ss", 2 + 0.25 + 61.0 / 86400, "54:01:01"},
                 {"[mm]:ss", 0.5 / 24, "30:00"}});
    // A negative date has no form that can be shown, so the text is made only of '#'; given a
    // width, there are exactly that many.
    FormattedValue outside = FormatValue(-1.0, "dd/mm/yyyy");
    EXPECT_EQ(outside.text.find_first_not_of('#'), std::string::npos);
    EXPECT_EQ(FormatValueForWidth(-1.0, "dd/mm/yyyy", 15).text, std::string(15, '#'));
}

// Text goes to the fourth section, or shows unchanged when a format has none for text. A number
// under "@" shows as General, a boolean shows as TRUE, an error shows its code, and an empty value
// shows as empty text.
TEST(NumberFormat, TextBooleansAndErrors) {
    struct TextCase {
        const char* format;
        Value value;
        const char* shown;
    };
    std::vector<TextCase> cases{{"@", std::string("abc"), "abc"},
                                {"0;-0;0;\"Item: \"@", std::string("abc"), "Item: abc"},
                                {"\"<\"@\">\"", std::string("x"), "<x>"},
                                {"0.00", std::string("abc"), "abc"},
                                {"@", 12.5, "12.5"},
                                {"0.00", true, "TRUE"},
                                {"0.00", ErrorCode::Div0, "#DIV/0!"},
                                {"0.00", Empty{}, ""}};
    for (const auto& c : cases) EXPECT_EQ(FormatValue(c.value, c.format).text, c.shown) << c.format;
}

// Here a width is counted in characters. General gives up decimals before it overflows: 1/3 in six
// characters is 0.3333, and -1/3 loses one more digit to the sign. 123456789 turns to 1E+08 in
// five characters and to "###" in three. Text and errors overflow instead of turning into hashes.
TEST(NumberFormat, NumbersThatDoNotFitShowHashes) {
    struct WidthCase {
        Value value;
        const char* format;
        int width;
        const char* shown;
    };
    std::vector<WidthCase> cases{
        {1234567.0, "#,##0.00", 8, "########"},  {1234567.0, "#,##0.00", 12, "1,234,567.00"},
        {1.0 / 3, "General", 6, "0.3333"},       {-1.0 / 3, "General", 6, "-0.333"},
        {123456789.0, "General", 5, "1E+08"},    {123456789.0, "General", 3, "###"},
        {45000.0, "dd/mm/yyyy", 9, "#########"}, {std::string("a long text"), "General", 3, "a long text"},
        {ErrorCode::Value, "0.00", 2, "#VALUE!"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatValueForWidth(c.value, c.format, c.width).text, c.shown)
            << c.format << " in " << c.width;

    // Measured in pixels: 7 a character.
    auto pixels = [](std::string_view text) { return 7.0 * static_cast<double>(text.size()); };
    // With 7 pixels a character, 30 pixels hold four characters (28 pixels), so the result is
    // "####" while the negative section's colour is kept.
    FormattedValue red = FormatValueForWidth(-1234.5, kCurrencyFormat, 30, pixels);
    EXPECT_EQ(red.text, "####");
    EXPECT_EQ(red.colour, Colour{0x0000FF});
    // Three pixels hold no whole character, yet one '#' is still shown.
    EXPECT_EQ(FormatValueForWidth(12.0, "0", 3, pixels).text, "#");
}

// Conditions choose the section; a section that only negatives reach shows them without a sign.
// Currency codes show their symbol and drop the locale.
TEST(NumberFormat, ConditionsAndCurrencyCodes) {
    // The [<0] section shows -1234 without a sign, and 0 falls to the second section. -5 meets
    // [<=100], a section that positives also reach, so it keeps its minus. 2500 meets [>=1000] and
    // one comma makes it 2.5K. 0 fails [<>0] and shows "nil". A bracketed symbol with a locale
    // shows only the symbol, while [$USD] shows the code itself.
    ExpectShown({{"[<0]\\(#,##0\\);#,##0", -1234, "(1,234)"},
                 {"[<0]\\(#,##0\\);#,##0", 1234, "1,234"},
                 {"[<0]\\(#,##0\\);#,##0", 0, "0"},
                 {"[Red][<=100]0;[Blue][>100]0", 50, "50"},
                 {"[Red][<=100]0;[Blue][>100]0", -5, "-5"},
                 {"[Red][<=100]0;[Blue][>100]0", 150, "150"},
                 {"[>=1000000]0.0,,\"M\";[>=1000]0.0,\"K\";0", 2500000, "2.5M"},
                 {"[>=1000000]0.0,,\"M\";[>=1000]0.0,\"K\";0", 2500, "2.5K"},
                 {"[>=1000000]0.0,,\"M\";[>=1000]0.0,\"K\";0", 25, "25"},
                 {"[=1]\"one\";0", 1, "one"},
                 {"[<>0]0.0;\"nil\"", 0, "nil"},
                 {"[$\xC2\xA3-809]#,##0.00", 1234.5,
                  "\xC2\xA3"
                  "1,234.50"},
                 {"[$\xE2\x82\xAC-1809] #,##0", -7, "-\xE2\x82\xAC 7"},
                 {"[$-809]#,##0", 12, "12"},
                 {"[$USD] 0", 3, "USD 3"}});
    // The colour of a section that comes after its condition still applies.
    EXPECT_EQ(FormatValue(-3.0, "[<0][Red]0;0").colour, 0x0000FFu);
}

// The largest numbers: shown where a format can show them, else a row of "#" that fits the cell,
// never a text made of an infinity.
TEST(NumberFormat, NumbersAtTheEdgeOfDoublesShowOrOverflow) {
    // Where c.shown is null, the case only checks that no infinity text appears, because the exact
    // text is not fixed. A fixed format for the largest double needs 309 digits, so it overflows
    // to hashes, while General and scientific formats still fit in eleven characters.
    const double largest = std::numeric_limits<double>::max();
    struct EdgeCase {
        double value;
        const char* format;
        int width;
        const char* shown;
    };
    const EdgeCase cases[] = {
        {largest, "General", 11, "1.7977E+308"},
        {-largest, "General", 11, "-1.798E+308"},
        {largest, "0.00E+00", 11, "1.80E+308"},
        {largest, "0.00", 11, "###########"},
        {largest, kCurrencyFormat, 12, "############"},
        {largest, kFixedFormat, 6, "######"},
        {largest, kPercentFormat, 11, "###########"},
        {1e307, "0%", 8, "########"},
        {largest / 2, "0.0%", 4, "####"},
        {-largest, kCurrencyFormat, 5, "#####"},
        {1e300, "0.00", 400, nullptr},
        {largest, "# ?/?", 9, nullptr},
        {std::numeric_limits<double>::denorm_min(), "General", 11, "4.9407E-324"},
    };
    for (const EdgeCase& c : cases) {
        const std::string shown = FormatValueForWidth(c.value, c.format, c.width).text;
        EXPECT_EQ(shown.find("inf"), std::string::npos) << c.format;
        EXPECT_EQ(shown.find("INF"), std::string::npos) << c.format;
        if (c.shown) {
            EXPECT_EQ(shown, c.shown) << c.format << " " << c.value;
        }
    }
}

// Infinity and NaN give #NUM! under every format listed, including the date and fraction formats.
TEST(NumberFormat, NonFiniteNumbersShowTheNumError) {
    for (double bad : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        for (const char* format : {"General", "0.00E+00", "0%", "# ?/?", "dd/mm/yyyy"})
            EXPECT_EQ(FormatValue(bad, format).text, "#NUM!") << format;
}

}  // namespace
}  // namespace workbook
