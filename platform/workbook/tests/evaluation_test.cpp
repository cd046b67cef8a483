// Formulas evaluated against a small sheet: operators, coercion, every function and its errors.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/workbook/formula/rounding.h"
#include "platform/workbook/model/workbook.h"
#include "platform/workbook/tests/plan_model.h"

namespace workbook {
namespace {

class Evaluation : public ::testing::Test {
  protected:
    Evaluation() {
        // A1:A4 numbers, B1 text, B2 numeric text, B3 TRUE, B4 an error, C1:C2 empty,
        // D1:E4 a lookup table, Data!A1 on a second sheet.
        const char* entries[][2] = {{"A1", "1"},      {"A2", "2"},       {"A3", "3"},       {"A4", "4"},
                                    {"B1", "'apple"}, {"B2", "'10"},     {"B3", "TRUE"},    {"B4", "=1/0"},
                                    {"D1", "10"},     {"D2", "20"},      {"D3", "30"},      {"D4", "40"},
                                    {"E1", "'ten"},   {"E2", "'twenty"}, {"E3", "'thirty"}, {"E4", "'forty"},
                                    {"F1", "'Beta"},  {"F2", "'alpha"},  {"G1", "2"},       {"G2", "1"}};
        for (const auto& [cell, text] : entries) Put(cell, text);
        book.InsertSheets(1, 1);
        book.RenameSheet(1, "Data");
        book.SetEntry(1, 0, 0, "5");
        // Data!A1 holds 5, so the case Data!A1*2 gives 10. Put, Get and Eval all work on sheet 0.
        book.SetActiveSheet(0);
    }

    void Put(const std::string& cell, const std::string& text) {
        RangeAddress at = book.ParseReference(cell);
        book.SetEntry(0, at.row1, at.col1, text);
    }

    Value Get(const std::string& cell) {
        RangeAddress at = book.ParseReference(cell);
        return book.CellValue(0, at.row1, at.col1);
    }

    // Each call overwrites Z100, a cell outside every range the cases read, and returns that
    // cell's value.
    Value Eval(const std::string& formula) {
        book.SetEntry(0, 99, 25, "=" + formula);
        return book.CellValue(0, 99, 25);
    }

    Workbook book;
};

// Negation binds tighter than ^, so -2^2 is 4, and ^ groups from the left, so 2^3^2 is (2^3)^2 =
// 64. Numeric text and TRUE become numbers in arithmetic, and an empty cell reads as 0 or as empty
// text. Comparisons ignore case and order numbers below text and text below booleans. When both
// operands are errors the left one wins, so #N/A+1/0 gives #N/A. DATE rolls overflowing months and
// days into the neighbouring year or month.
TEST_F(Evaluation, FormulasGiveTheirValues) {
    // Text and booleans inside a reference are skipped while literal ones count, so
    // SUM(A1:A4,B2,TRUE) is 10+1 = 11 and SUM(A1:A4,"10",TRUE) is 21. An error in a range, like B4
    // in SUM(A1:B4), becomes the result. A false before the 1/0 decides AND, and a true decides
    // OR. IF and CHOOSE leave untaken branches unevaluated. HLOOKUP(3,A1:A4,2) matches the 1 in
    // A1, the table's only first-row value, and returns A2.
    const std::pair<const char*, Value> cases[] = {
        {"1+2*3", 7.0},
        {"(1+2)*3", 9.0},
        {"-2^2", 4.0},
        {"2^3^2", 64.0},
        {"10%", 0.1},
        {"7/2", 3.5},
        {"A1+B2", 11.0},
        {"C1+1", 1.0},
        {"C1&\"x\"", std::string("x")},
        {"A1&B1", std::string("1apple")},
        {"0.1+0.2&\"\"", std::string("0.3")},
        {"B3+1", 2.0},
        {"\"abc\"=\"ABC\"", true},
        {"\"a\"<\"B\"", true},
        {"1<\"a\"", true},
        {"\"z\"<TRUE", true},
        {"C1=0", true},
        {"C1=\"\"", true},
        {"A1<>A2", true},
        {"A1:A4", ErrorCode::Value},
        {"Data!A1*2", 10.0},
        {"B1+1", ErrorCode::Value},
        {"1/0", ErrorCode::Div0},
        {"B4+1/0", ErrorCode::Div0},
        {"#N/A+1/0", ErrorCode::NA},
        {"10^400", ErrorCode::Num},
        {"0^0", ErrorCode::Num},
        {"(-8)^(1/3)", ErrorCode::Num},
        {"Undefined+1", ErrorCode::Name},
        {"NOSUCH(1)", ErrorCode::Name},
        {"C1", 0.0},
        {"SUM(A1:A4)", 10.0},
        {"SUM(A1:B4)", ErrorCode::Div0},
        {"SUM(A1:A4,B2,TRUE)", 11.0},  // text in a reference is skipped
        {"SUM(A1:A4,\"10\",TRUE)", 21.0},
        {"SUM(B1)", 0.0},
        {"SUM(\"x\")", ErrorCode::Value},
        {"SUM(A:A)", 10.0},
        {"SUM(1,)", 1.0},
        {"AVERAGE(A1:A4)", 2.5},
        {"AVERAGE(C1:C2)", ErrorCode::Div0},
        {"MIN(A1:A4,-1)", -1.0},
        {"MAX(A1:A4)", 4.0},
        {"MAX(C1:C2)", 0.0},
        {"COUNT(A1:B4)", 4.0},
        {"COUNT(1,\"2\",\"x\",TRUE)", 3.0},
        {"COUNTA(A1:C4)", 8.0},
        {"PRODUCT(A1:A4)", 24.0},
        {"SUMPRODUCT(A1:A2,D1:D2)", 50.0},
        {"SUMPRODUCT(A1:A2,D1:D3)", ErrorCode::Value},
        {"ROUND(2.5,0)", 3.0},
        {"ROUND(-2.5,0)", -3.0},
        {"ROUND(1.005,2)", 1.01},
        {"ROUND(2.675,2)", 2.68},
        {"ROUND(1234.5678,-2)", 1200.0},
        {"ROUND(0.1+0.2,15)", 0.3},
        {"ROUND(123456789012345.6,0)", 123456789012346.0},
        {"ROUND(5,-1)", 10.0},
        {"ROUND(4,-1)", 0.0},
        {"ROUNDUP(1.001,2)", 1.01},
        {"ROUNDUP(-1.001,2)", -1.01},
        {"ROUNDUP(0.0001,0)", 1.0},
        {"ROUNDDOWN(1.999,2)", 1.99},
        {"ROUNDDOWN(-1.999,0)", -1.0},
        {"INT(-1.5)", -2.0},
        {"ABS(-3)", 3.0},
        {"MOD(-7,3)", 2.0},
        {"MOD(7,-3)", -2.0},
        {"MOD(1,0)", ErrorCode::Div0},
        {"SQRT(16)", 4.0},
        {"SQRT(-1)", ErrorCode::Num},
        {"IF(A1>0,\"yes\",\"no\")", std::string("yes")},
        {"IF(0,1)", false},
        {"IF(1,1/0,2)", ErrorCode::Div0},
        {"IF(0,1/0,2)", 2.0},
        {"IF(\"x\",1,2)", ErrorCode::Value},
        {"IF(1,,2)", 0.0},
        {"AND(1,TRUE)", true},
        {"AND(0,1/0)", false},
        {"AND(1,1/0)", ErrorCode::Div0},
        {"AND(A1:A4)", true},
        {"AND(B1)", ErrorCode::Value},
        {"OR(0,FALSE)", false},
        {"OR(1,1/0)", true},
        {"NOT(0)", true},
        {"ISERROR(B4)", true},
        {"ISERROR(A1)", false},
        {"ISBLANK(C1)", true},
        {"ISBLANK(A1)", false},
        {"ISBLANK(\"\")", false},
        {"CHOOSE(2,\"a\",\"b\",1/0)", std::string("b")},
        {"CHOOSE(4,1,2,3)", ErrorCode::Value},
        {"SUM(CHOOSE(2,A1:A2,A3:A4))", 7.0},
        {"VLOOKUP(25,D1:E4,2)", std::string("twenty")},
        {"VLOOKUP(40,D1:E4,2,FALSE)", std::string("forty")},
        {"VLOOKUP(25,D1:E4,2,FALSE)", ErrorCode::NA},
        {"VLOOKUP(5,D1:E4,2)", ErrorCode::NA},
        {"VLOOKUP(10,D1:E4,3)", ErrorCode::Ref},
        {"VLOOKUP(10,D1:E4,0)", ErrorCode::Value},
        {"VLOOKUP(\"ALPHA\",F1:G2,2,FALSE)", 1.0},
        {"HLOOKUP(0,A1:A4,2)", ErrorCode::NA},
        {"HLOOKUP(3,A1:A4,2)", 2.0},
        {"HLOOKUP(1,A1:B2,2,FALSE)", 2.0},
        {"SLN(10000,1000,5)", 1800.0},
        {"SLN(1,1,0)", ErrorCode::Div0},
        {"DATE(2024,1,31)", 45322.0},
        {"DATE(2024,13,1)", 45658.0},
        {"DATE(2024,2,30)", 45352.0},
        {"DATE(2024,0,1)", 45261.0},
        {"DATE(2024,1,0)", 45291.0},
        {"DATE(99,1,1)", 36161.0},
        {"DATE(-1,1,1)", ErrorCode::Num},
        {"DATE(10000,1,1)", ErrorCode::Num},
        {"YEAR(45322)", 2024.0},
        {"MONTH(45322)", 1.0},
        {"DAY(45322)", 31.0},
        {"DAY(60)", 29.0},
        {"MONTH(61)", 3.0},
        {"YEAR(-1)", ErrorCode::Num},
        {"SUM()", ErrorCode::Value},
        {"ABS(1,2)", ErrorCode::Value},
    };
    for (const auto& [formula, value] : cases) {
        Value got = Eval(formula);
        // A double must lie within 1e-9 of the expected value's magnitude, and at least 1e-9
        // absolute, so 1800 allows 1.8e-6. Any other kind, or a double where an error was
        // expected, must match exactly.
        if (auto* want = std::get_if<double>(&value); want && std::holds_alternative<double>(got))
            EXPECT_NEAR(std::get<double>(got), *want, 1e-9 * std::max(1.0, std::fabs(*want))) << formula;
        else
            EXPECT_EQ(got, value) << formula;
    }
}

// Numbers compare at 15 significant digits, so sums that miss by a binary hair still match; a
// difference in the fifteenth digit still counts.
TEST_F(Evaluation, ComparisonsUseFifteenSignificantDigits) {
    // 0.1+0.2 and 0.3 differ as doubles but agree at 15 digits. 1.00000000000001 differs from 1 in
    // its fifteenth digit and stays unequal.
    const std::pair<const char*, bool> cases[] = {
        {"0.1+0.2=0.3", true},         {"0.3<>0.1+0.2", false},
        {"0.1+0.2>0.3", false},        {"0.1+0.2<=0.3", true},
        {"1-0.9=0.1", true},           {"1/3*3=1", true},
        {"1.00000000000001=1", false}, {"123456789012345=123456789012346", false},
        {"-0.1-0.2=-0.3", true},       {"1E-20<2E-20", true}};
    for (const auto& [formula, expected] : cases) EXPECT_EQ(Eval(formula), Value(expected)) << formula;
    Put("H1", "=0.1+0.2");
    // An exact VLOOKUP matches H1 by the same 15-digit rule and returns H1's own double, not the
    // key's.
    EXPECT_EQ(Eval("VLOOKUP(0.3,H1:H1,1,FALSE)"), Get("H1"));
}

// The quick decision (equal, or too far apart for rounding to matter) answers as rounding both
// numbers would, over pairs that are far apart, a few ulps apart, across a power of ten, of
// opposite signs, tiny and huge.
TEST(FifteenDigits, QuickComparisonAgreesWithRoundingBoth) {
    // A fixed seed makes any failing pair repeat, and the hexfloat output below prints that pair
    // exactly.
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    // Exponents from -310 to 308 reach subnormal and near-largest magnitudes. `kind` picks one of
    // five ways to build the second number.
    std::uniform_int_distribution<int> exponent(-310, 308), ulps(-40, 40), kind(0, 4);
    // This is the reference answer: round both numbers to 15 significant digits and compare the
    // results.
    auto rounded = [](double a, double b) {
        const double left = ToFifteenDigits(a), right = ToFifteenDigits(b);
        return left < right ? -1 : (left > right ? 1 : 0);
    };
    int equalAtFifteen = 0;
    for (int i = 0; i < 300'000; ++i) {
        const double a = mantissa(random) * std::pow(10.0, exponent(random));
        double b = a;
        switch (kind(random)) {
            case 0:
                b = mantissa(random) * std::pow(10.0, exponent(random));
                break;
            case 1:  // a few ulps away
                // Steps one ulp at a time, |n| times, toward +infinity for a positive n and toward
                // -infinity for a negative one.
                for (int n = ulps(random); n != 0; n += n > 0 ? -1 : 1)
                    b = std::nextafter(b, n > 0 ? INFINITY : -INFINITY);
                break;
            case 2:  // near the 15th digit
                // This is a relative change of up to 40e-16, which falls around the fifteenth
                // significant digit.
                b = a * (1 + ulps(random) * 1e-16);
                break;
            case 3:  // across a power of ten
                // Taking the exponent % 20 keeps the power between 1e-19 and 1e19, and the factor
                // puts b just above or just below that power.
                b = std::pow(10.0, exponent(random) % 20) * (1 + ulps(random) * 1e-16);
                break;
            default:
                b = -a;
                break;
        }
        const int expected = rounded(a, b);
        // Counts pairs that differ as doubles yet round equal, so the final check proves this case
        // was exercised.
        equalAtFifteen += expected == 0 && a != b;
        // Swapping the arguments must negate the answer.
        ASSERT_EQ(CompareFifteenDigits(a, b), expected) << std::hexfloat << a << " " << b;
        ASSERT_EQ(CompareFifteenDigits(b, a), -expected) << std::hexfloat << a << " " << b;
    }
    EXPECT_GT(equalAtFifteen, 100);  // the near neighbours did reach the rounding
}

TEST_F(Evaluation, RoundingIsDecimalAtHalves) {
    // Exactly what the decimal text says, not merely close to it.
    EXPECT_EQ(Eval("ROUND(1.005,2)"), Value(1.01));
    // Equality here is exact, with no tolerance. The double read for 0.285 need not sit on the
    // half, yet the result must be the double of 0.29.
    EXPECT_EQ(Eval("ROUND(0.285,2)"), Value(0.29));
    EXPECT_EQ(Eval("ROUND(-0.285,2)"), Value(-0.29));
    EXPECT_EQ(Eval("ROUND(1.45,1)"), Value(1.5));
    EXPECT_EQ(Eval("ROUND(0.1+0.2,16)"), Value(0.3));  // 15 significant digits first
    // Rounding at a place above the number's leading digit gives 0.
    EXPECT_EQ(Eval("ROUND(1E+300,-301)"), Value(0.0));
}

TEST_F(Evaluation, FinanceFunctionsMatchIndependentSchedules) {
    // Reference values from an amortisation schedule simulated period by period.
    const std::pair<const char*, double> cases[] = {
        {"PMT(0.08/12,36,10000)", -313.3636546143084},
        {"PMT(0.08/12,36,10000,0,1)", -311.28839862348514},
        {"PMT(0,4,1000)", -250.0},
        {"IPMT(0.08/12,5,36,10000)", -60.022001589025486},
        {"PPMT(0.08/12,5,36,10000)", -253.34165302528294},
        {"IPMT(0.08/12,1,36,10000,0,1)", 0.0},
        {"IPMT(0.08/12,3,36,10000,0,1)", -62.94676408952583},
        {"PV(0.05,10,-1000)", 7721.734929184811},
        {"FV(0.05/12,24,-100,-1000)", 3623.5333889581802},
        {"FV(0,10,-100)", 1000.0},
        {"NPV(0.1,-1000,300,400,500)", -19.124376750222098},
        {"NPV(0.1,G1:G2)", 2 / 1.1 + 1 / 1.21},
        {"IRR(H1:H4)", 0.08896339469335002},
        {"IRR(H1:H4,0.5)", 0.08896339469335002},
    };
    // H1:H4 hold the cash flows for the IRR cases. They are entered before any case is evaluated.
    Put("H1", "-1000");
    Put("H2", "300");
    Put("H3", "400");
    Put("H4", "500");
    // Money received is positive and money paid is negative, so a 10000 loan gives a payment near
    // -313.36. Type 1 pays at the start of each period, so IPMT for period 1 is 0.
    for (const auto& [formula, want] : cases) {
        Value got = Eval(formula);
        ASSERT_TRUE(std::holds_alternative<double>(got)) << formula;
        EXPECT_NEAR(std::get<double>(got), want, 1e-9 * std::max(1.0, std::fabs(want))) << formula;
    }
    // A period outside 1 to 36 gives #NUM!, and so does a zero period count. A rate of -1 makes
    // NPV's divisor 1+rate zero.
    EXPECT_EQ(Eval("IPMT(0.01,0,36,1000)"), Value(ErrorCode::Num));
    EXPECT_EQ(Eval("IPMT(0.01,37,36,1000)"), Value(ErrorCode::Num));
    EXPECT_EQ(Eval("PMT(0.01,0,1000)"), Value(ErrorCode::Num));
    EXPECT_EQ(Eval("NPV(-1,100)"), Value(ErrorCode::Div0));
}

TEST_F(Evaluation, IrrGivesNumWhenNewtonDoesNotConverge) {
    Put("H1", "100");
    Put("H2", "200");  // no sign change: no rate makes the value 0
    EXPECT_EQ(Eval("IRR(H1:H2)"), Value(ErrorCode::Num));
    // An empty range also gives #NUM!.
    EXPECT_EQ(Eval("IRR(C1:C2)"), Value(ErrorCode::Num));
    // Signs change, but no rate brings the value to 0.
    Put("H1", "100");
    Put("H2", "-50");
    Put("H3", "100");
    // With x = 1/(1+r) the value is 100 - 50x + 100x². Its discriminant, 2500 - 40000, is
    // negative, so no starting guess, 5 included, can converge.
    EXPECT_EQ(Eval("IRR(H1:H3)"), Value(ErrorCode::Num));
    EXPECT_EQ(Eval("IRR(H1:H3,5)"), Value(ErrorCode::Num));
}

TEST_F(Evaluation, RunawayFormulasStopWithAnError) {
    // Text doubling from cell to cell stops at a cell's length.
    Put("J1", "'" + std::string(5000, 'x'));
    // Each row of column J joins the row above with itself. The lengths run 5000, 10000 and 20000,
    // then 40000 in J4, which is too long and becomes #VALUE!. J12 inherits that error down the
    // chain.
    for (int i = 2; i <= 12; ++i)
        Put(testing::Cell(i - 1, 9), "=J" + std::to_string(i - 1) + "&J" + std::to_string(i - 1));
    EXPECT_TRUE(std::holds_alternative<std::string>(Get("J3")));
    EXPECT_EQ(Get("J4"), Value(ErrorCode::Value));
    EXPECT_EQ(Get("J12"), Value(ErrorCode::Value));

    // Names inside names, each as deep as a formula may be, stack far deeper than any one formula.
    std::string ones;
    for (int i = 0; i < 900; ++i) ones += "+1";
    // Each name adds 900 terms of +1 to the next name, so Deep29 is 1+900 = 901.
    for (int n = 0; n < 30; ++n)
        book.DefineName("Deep" + std::to_string(n), "Deep" + std::to_string(n + 1) + ones);
    book.DefineName("Deep30", "1");
    EXPECT_EQ(Eval("Deep29"), Value(901.0));
    // Deep28 nests two 900-term bodies, which together go deeper than one evaluation allows. So
    // Deep28, and every name that reaches it, gives #VALUE! instead of a number.
    EXPECT_EQ(Eval("Deep28"), Value(ErrorCode::Value));
    EXPECT_EQ(Eval("Deep0"), Value(ErrorCode::Value));
}

}  // namespace
}  // namespace workbook
