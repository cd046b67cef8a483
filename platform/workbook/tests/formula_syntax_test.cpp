// The formula language: text to tree and back, malformed text and the limits on nesting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/workbook/formula/parser.h"
#include "platform/workbook/formula/printer.h"
#include "platform/workbook/model/workbook.h"
#include "platform/workbook/model/workbook_error.h"

namespace workbook {
namespace {

class FormulaSyntax : public ::testing::Test {
  protected:
    // A sheet name with a space and one with an apostrophe force the quoted forms 'Cash Flow' and
    // 'It''s' in references.
    FormulaSyntax() {
        book.InsertSheets(1, 2);
        book.RenameSheet(1, "Cash Flow");
        book.RenameSheet(2, "It's");
    }

    // Parses, then prints through the workbook so that sheet references come back by name.
    // ParseFormula throws on bad text.
    std::string RoundTrip(const std::string& text) { return book.FormulaText(*ParseFormula(text, book)); }

    // Returns the error message, or "parsed" when the text was accepted, so each case can check
    // which message it got.
    std::string ErrorOf(const std::string& text) {
        try {
            ParseFormula(text, book);
        } catch (const WorkbookError& e) {
            return e.what();
        }
        return "parsed";
    }

    Workbook book;
};

TEST_F(FormulaSyntax, PrintsCanonicalTextBack) {
    // Printing normalises the text. The leading = and spaces go, and numbers take a short form
    // with a two-digit exponent (1.5e-7 becomes 1.5E-07). Range corners reorder together with
    // their $ signs, so $C$5:A1 becomes A1:$C$5, and sheet names take their stored case. IW1 and
    // AAA1 lie past the last column, IV, so they read as names, while IV65536 is a cell.
    const std::pair<const char*, const char*> cases[] = {
        {"=1+2*3", "1+2*3"},
        {"(1+2)*3", "(1+2)*3"},
        {"-2^2", "-2^2"},
        {"2^-2", "2^-2"},
        {"--1", "--1"},
        {"+A1", "+A1"},
        {"5%%", "5%%"},
        {"-5%", "-5%"},
        {" 1 +  2 ", "1+2"},
        {"1.50", "1.5"},
        {".5", "0.5"},
        {"1E3", "1000"},
        {"1.5e-7", "1.5E-07"},
        {"0.1", "0.1"},
        {"\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\""},
        {"\"\"", "\"\""},
        {"a1+$b$2+c$3+$d4", "A1+$B$2+C$3+$D4"},
        {"sum(a1:c5)", "SUM(A1:C5)"},
        {"C5:A1", "A1:C5"},
        {"$C$5:A1", "A1:$C$5"},
        {"SUM(A:C)", "SUM(A:C)"},
        {"SUM($a:$a)", "SUM($A:$A)"},
        {"SUM(3:5)", "SUM(3:5)"},
        {"SUM($5:3)", "SUM(3:$5)"},
        {"sheet1!a1", "Sheet1!A1"},
        {"'Cash Flow'!$A$1:$N$40", "'Cash Flow'!$A$1:$N$40"},
        {"'cash flow'!B:B", "'Cash Flow'!B:B"},
        {"'It''s'!A1", "'It''s'!A1"},
        {"Sheet1!3:3", "Sheet1!3:3"},
        {"true<>false", "TRUE<>FALSE"},
        {"#n/a", "#N/A"},
        {"#DIV/0!+#REF!", "#DIV/0!+#REF!"},
        {"a1&\"x\"", "A1&\"x\""},
        {"A1<=B1", "A1<=B1"},
        {"A1>=B1", "A1>=B1"},
        {"A1<>B1", "A1<>B1"},
        {"IF(A1,,2)", "IF(A1,,2)"},
        {"NOW()", "NOW()"},
        {"Growth*12", "Growth*12"},
        {"IW1+AAA1+Rate_2.x", "IW1+AAA1+Rate_2.x"},
        {"LOG10(100)", "LOG10(100)"},
        {"IV65536", "IV65536"},
        {"PMT(Rate/12,36,-Loan)", "PMT(Rate/12,36,-Loan)"},
    };
    for (const auto& [input, printed] : cases) {
        SCOPED_TRACE(input);
        EXPECT_EQ(RoundTrip(input), printed);
        // Printed text must reparse to itself.
        EXPECT_EQ(RoundTrip(printed), printed);
    }
}

TEST_F(FormulaSyntax, PrecedenceShapesTheTree) {
    // The printed tree of a parse shows grouping only through the operator nesting, so check it
    // through the tree itself.
    auto root = ParseFormula("1+2*3^-4%&\"x\"=5", book);
    ASSERT_EQ(root->kind, ExprKind::Binary);
    EXPECT_EQ(root->op, BinaryOp::Equal);
    const Expr& concat = *root->args[0];
    EXPECT_EQ(concat.op, BinaryOp::Concat);
    const Expr& sum = *concat.args[0];
    EXPECT_EQ(sum.op, BinaryOp::Add);
    const Expr& product = *sum.args[1];
    EXPECT_EQ(product.op, BinaryOp::Multiply);
    const Expr& power = *product.args[1];
    EXPECT_EQ(power.op, BinaryOp::Power);
    EXPECT_EQ(power.args[1]->kind, ExprKind::Percent);
    EXPECT_EQ(power.args[1]->args[0]->kind, ExprKind::Negate);

    // The 2 is negated first, then raised to the power.
    auto negated = ParseFormula("-2^2", book);
    EXPECT_EQ(negated->op, BinaryOp::Power);
    EXPECT_EQ(negated->args[0]->kind, ExprKind::Negate);

    auto chain = ParseFormula("8-4-2", book);
    EXPECT_EQ(chain->args[0]->kind, ExprKind::Binary);  // (8-4)-2
}

TEST_F(FormulaSyntax, MalformedTextIsInvalidSyntax) {
    // Every case fails with kInvalidFormulaSyntax. These include a bare quoted sheet name, array
    // braces, ';' as a separator and a sheet prefix with no cell.
    const char* cases[] = {
        "",      "=",    "1+",  "*2",    "(1",   "1)",       "SUM(1,2", "\"open",  "#WHAT",         "1 2",
        "A1 B1", "1..2", "1e",  "3A",    "A1:",  "'Sheet1'", "'x!A1",   "Sheet1!", "Sheet1!X",      "$",
        "$A",    "@",    "1;2", "SUM(,", "((1)", "A1:B",     "{1}",     "1=<2",    "'Cash Flow'A1", "=1+(",
        "A1!B2:"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ErrorOf(text), kInvalidFormulaSyntax);
    }
}

TEST_F(FormulaSyntax, ReferencesToMissingSheetsOrOutsideTheSheetPointNowhere) {
    // Text that is well formed but names no sheet, column IW, row 65537 or row 0 gives
    // kInvalidCellReference instead.
    for (const char* text : {"Nowhere!A1", "'No Sheet'!A1:B2", "Sheet1!IW1", "Sheet1!A65537", "Sheet1!A0"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ErrorOf(text), kInvalidCellReference);
    }
}

TEST_F(FormulaSyntax, DeepNestingIsRefused) {
    auto nested = [](int depth) { return std::string(depth, '(') + "1" + std::string(depth, ')'); };
    // Exactly kMaxFormulaNesting brackets still parse and print back. One more is refused, and so
    // are 100000, which must end in the same error.
    EXPECT_EQ(RoundTrip(nested(kMaxFormulaNesting)), nested(kMaxFormulaNesting));
    EXPECT_EQ(ErrorOf(nested(kMaxFormulaNesting + 1)), kInvalidFormulaSyntax);
    EXPECT_EQ(ErrorOf(nested(100000)), kInvalidFormulaSyntax);

    std::string calls;
    // Two hundred nested calls are refused just as nested brackets are.
    for (int i = 0; i < 200; ++i) calls += "ABS(";
    EXPECT_EQ(ErrorOf(calls + "1" + std::string(200, ')')), kInvalidFormulaSyntax);

    // Long flat chains build deep trees too.
    std::string chain = "1";
    // 5000 additions parse left-deep, one node under the next, so the chain is too deep even
    // without brackets. 20000 negations are refused the same way.
    for (int i = 0; i < 5000; ++i) chain += "+1";
    EXPECT_EQ(ErrorOf(chain), kInvalidFormulaSyntax);
    EXPECT_EQ(ErrorOf(std::string(20000, '-') + "1"), kInvalidFormulaSyntax);

    // A 300-term sum is within the limit and round-trips.
    std::string sum = "A1";
    for (int i = 2; i <= 300; ++i) sum += "+A" + std::to_string(i);
    EXPECT_EQ(RoundTrip(sum), sum);
}

TEST_F(FormulaSyntax, TooLongTextIsRefused) {
    // The whole formula is kMaxCellText + 2 characters, which is over the limit.
    EXPECT_EQ(ErrorOf("\"" + std::string(kMaxCellText, 'x') + "\""), kInvalidFormulaSyntax);
}

// The fuzz target's seed corpus: every file must parse or fail with one of the two errors, and a
// parsed formula must print to text that parses to the same text again and evaluate in a cell.
TEST_F(FormulaSyntax, CorpusNeverCrashes) {
    int files = 0;
    // WORKBOOK_TEST_DATA comes from the build, and each file's bytes are parsed as one formula.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(WORKBOOK_TEST_DATA) / "formula_corpus")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        try {
            std::string printed = RoundTrip(content.str());
            EXPECT_EQ(RoundTrip(printed), printed);
            // The same cell takes each parsed formula, so the workbook must also accept it and
            // evaluate it.
            book.SetCellFormula(0, 5, 5, printed);
        } catch (const WorkbookError& e) {
            EXPECT_TRUE(std::string(e.what()) == kInvalidFormulaSyntax ||
                        std::string(e.what()) == kInvalidCellReference)
                << e.what();
        }
    }
    // An empty corpus would otherwise pass with no file checked.
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace workbook
