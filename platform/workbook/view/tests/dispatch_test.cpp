// The host's view of TF1Book: properties by name, methods by number, errors by text.
#include <gtest/gtest.h>

#include "platform/workbook/view/tests/book_calls.h"

namespace workbook {
namespace {

using namespace testing;
namespace d = dispid;

// Writes a number and then a formula through CellTextPut by dispatch number, with arguments in the
// order row, column, text. A1 holds 2, so =A1*21 recalculates to 42, and reading A2 back shows the
// computed value, not the entry. Call returns the error text, which is empty on success.
TEST(Dispatch, CellTextPutAndGetByNumberFollowFormulas) {
    TF1Book book;
    EXPECT_EQ(Call(book, d::CellTextPut, {Int(1), Int(1), Text("2")}), "");
    EXPECT_EQ(Call(book, d::CellTextPut, {Int(2), Int(1), Text("=A1*21")}), "");
    Outcome out;
    // Invoke, unlike Call, fills an Outcome, so the returned value can be read through AsText.
    Invoke(book, d::CellTextGet, ole::DISPATCH_METHOD, {Int(2), Int(1)}, out);
    EXPECT_EQ(out.AsText(), "42");
}

// The host compares these exact strings. Each refusal must come back as DISP_E_EXCEPTION with the
// text unchanged, so rewording a message breaks the host.
TEST(Dispatch, ErrorsCarryTheTextsTheHostCompares) {
    TF1Book book;
    Outcome out;
    // Reading NameDefinition for an undefined name fails in two places at once: in the HRESULT and
    // in the error text.
    Invoke(book, d::NameDefinition, ole::DISPATCH_PROPERTYGET, {Text("Nowhere")}, out);
    EXPECT_EQ(out.hr, ole::DISP_E_EXCEPTION);
    EXPECT_EQ(out.error, "Not Found");
    // "Nowhere" is not a reference at all, while "A1:" starts as one and is cut short, so the two
    // give different messages.
    EXPECT_EQ(Put(book, "Selection", Text("Nowhere")), "Invalid Cell Reference");
    EXPECT_EQ(Put(book, "Selection", Text("A1:")), "Invalid Formula Syntax");
    // The book starts with a single sheet, and deleting it is refused.
    EXPECT_EQ(Call(book, d::DeleteSheets, {Int(1), Int(1)}), "Invalid Argument");
    // "=1+" lacks its right operand, so a cell write reports the same syntax text as a malformed
    // selection range.
    EXPECT_EQ(Call(book, d::CellTextPut, {Int(1), Int(1), Text("=1+")}), "Invalid Formula Syntax");
}

// InsertSheets(2, 1) adds one sheet, then Sheet is set back to 1. That way only the "Sheet2!"
// prefix in the selection can switch to sheet 2. The selection reads back without the prefix or
// dollar signs. From B3:D10, SelStartRow is 3 and SelEndCol is 4 (column D).
TEST(Dispatch, SelectionReadsBackAndSheetPrefixActivatesTheSheet) {
    TF1Book book;
    EXPECT_EQ(Call(book, d::InsertSheets, {Int(2), Int(1)}), "");
    EXPECT_EQ(Put(book, "Sheet", Int(1)), "");
    EXPECT_EQ(Put(book, "Selection", Text("Sheet2!$B$3:D10")), "");
    EXPECT_EQ(GetInt(book, "Sheet"), 2);
    EXPECT_EQ(GetText(book, "Selection"), "B3:D10");
    EXPECT_EQ(GetInt(book, "SelStartRow"), 3);
    EXPECT_EQ(GetInt(book, "SelEndCol"), 4);
    // A column-only range such as C:D runs down to the last row, so SelEndRow equals MaxRow.
    EXPECT_EQ(Put(book, "Selection", Text("C:D")), "");
    EXPECT_EQ(GetInt(book, "SelEndRow"), GetInt(book, "MaxRow"));
}

// Every bad call goes through Invoke, and at the end A1 must still read "kept" and ViewScale must
// still be 100.
TEST(Dispatch, BadArgumentsFromTheHostAreRefusedAndChangeNothing) {
    TF1Book book;
    book.SetCellText(1, 1, "kept");
    // Each case is one refused call. id and flags choose the member and how it is invoked, and hr
    // and error are what the host should see. Only the DISP_E_EXCEPTION cases carry text.
    struct Case {
        const char* what;
        ole::DISPID id;
        ole::WORD flags;
        std::vector<ole::VARIANT> args;
        ole::HRESULT hr;
        const char* error;
    };
    std::vector<Case> cases;
    // A missing argument and a wrong type come back as standard HRESULTs with empty error text,
    // unlike out-of-range values.
    cases.push_back(
        {"missing column", d::CellTextPut, ole::DISPATCH_METHOD, {Int(1)}, ole::DISP_E_PARAMNOTFOUND, ""});
    cases.push_back({"text for a row",
                     d::CellTextGet,
                     ole::DISPATCH_METHOD,
                     {Text("x"), Int(1)},
                     ole::DISP_E_TYPEMISMATCH,
                     ""});
    // Rows count from 1, so row 0 is refused. Column 257 is refused as out of range in the same
    // way.
    cases.push_back({"row 0",
                     d::CellTextPut,
                     ole::DISPATCH_METHOD,
                     {Int(0), Int(1), Text("1")},
                     ole::DISP_E_EXCEPTION,
                     "Invalid Argument"});
    cases.push_back({"column 257",
                     d::SetActiveCell,
                     ole::DISPATCH_METHOD,
                     {Int(1), Int(257)},
                     ole::DISP_E_EXCEPTION,
                     "Invalid Argument"});
    cases.push_back({"clear kind 2",
                     d::EditClear,
                     ole::DISPATCH_METHOD,
                     {Int(2)},
                     ole::DISP_E_EXCEPTION,
                     "Invalid Argument"});
    // The book has one sheet, so sheet 9 does not exist. Called as a method with a second
    // argument, SheetName renames the sheet, and the error text lists the characters a name may
    // not hold.
    cases.push_back({"sheet 9",
                     d::SheetName,
                     ole::DISPATCH_PROPERTYGET,
                     {Int(9)},
                     ole::DISP_E_EXCEPTION,
                     "Invalid Argument"});
    cases.push_back({"bad sheet name",
                     d::SheetName,
                     ole::DISPATCH_METHOD,
                     {Int(1), Text("a/b")},
                     ole::DISP_E_EXCEPTION,
                     "Invalid Sheet Name: a sheet name cannot hold any of : \\ / ? * [ ]."});
    cases.push_back(
        {"name 0", d::NameAt, ole::DISPATCH_METHOD, {Int(0)}, ole::DISP_E_EXCEPTION, "Invalid Argument"});
    // 9999 matches no member, which gives DISP_E_MEMBERNOTFOUND rather than an exception with
    // text.
    cases.push_back({"no such member", 9999, ole::DISPATCH_METHOD, {}, ole::DISP_E_MEMBERNOTFOUND, ""});
    cases.push_back({"write type 7",
                     d::WriteFile,
                     ole::DISPATCH_METHOD,
                     {Text("/tmp/x"), Int(7)},
                     ole::DISP_E_EXCEPTION,
                     "Invalid Argument"});
    // c.args is moved into Invoke, so it must not be read again after the call.
    for (Case& c : cases) {
        Outcome out;
        Invoke(book, c.id, c.flags, std::move(c.args), out);
        EXPECT_EQ(out.hr, c.hr) << c.what;
        EXPECT_EQ(out.error, c.error) << c.what;
    }
    // These calls go to Invoke directly, without the helpers. Zero arguments where EditClear needs
    // one gives PARAMNOTFOUND, a null DISPPARAMS gives E_INVALIDARG, and a count of 9 with a null
    // array must be refused rather than read.
    ole::DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(book.Invoke(d::EditClear, ole::DISPATCH_METHOD, &none, nullptr, nullptr),
              ole::DISP_E_PARAMNOTFOUND);
    EXPECT_EQ(book.Invoke(d::EditClear, ole::DISPATCH_METHOD, nullptr, nullptr, nullptr), ole::E_INVALIDARG);
    ole::DISPPARAMS noArray{nullptr, nullptr, 9, 0};
    EXPECT_EQ(book.Invoke(d::ReadFont, ole::DISPATCH_METHOD, &noArray, nullptr, nullptr), ole::E_INVALIDARG);
    // Out arguments must point somewhere.
    {
        ole::VARIANT nowhere;
        ole::VariantInit(&nowhere);
        nowhere.vt = ole::VT_I2 | ole::VT_BYREF;
        ole::VARIANT path = Text("x.vts");
        std::vector<ole::VARIANT> args = {path, nowhere};  // last to first: the out argument is the first
        ole::DISPPARAMS params{args.data(), nullptr, 2, 0};
        EXPECT_EQ(book.Invoke(d::ReadAlignment, ole::DISPATCH_METHOD, &params, nullptr, nullptr),
                  ole::E_INVALIDARG);
        // args holds plain struct copies of the VARIANTs, so only path itself is cleared, once.
        // nowhere owns nothing that needs freeing.
        ole::VariantClear(&path);
    }
    // The MaxRow put reports no error, yet the value stays kMaxRows.
    EXPECT_EQ(Put(book, "MaxRow", Int(5)), "");
    EXPECT_EQ(GetInt(book, "MaxRow"), kMaxRows);
    // 500 is refused, and the scale keeps its starting 100.
    EXPECT_EQ(Put(book, "ViewScale", Int(500)), "Invalid Argument");
    EXPECT_EQ(book.ViewScale(), 100);
    EXPECT_EQ(book.CellText(1, 1), "kept");
    // Name lookup ignores case, and an unknown name maps to DISPID_UNKNOWN.
    EXPECT_EQ(TF1Book::DispIdOfName("viewscale"), TF1Book::DispIdOfName("ViewScale"));
    EXPECT_EQ(TF1Book::DispIdOfName("Nonsense"), ole::DISPID_UNKNOWN);
}

}  // namespace
}  // namespace workbook
