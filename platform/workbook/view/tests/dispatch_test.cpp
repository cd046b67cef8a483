// The host's view of TF1Book: properties by name, methods by number, errors by text.
#include <gtest/gtest.h>

#include "platform/workbook/view/tests/book_calls.h"

namespace workbook {
namespace {

using namespace testing;
namespace d = dispid;

TEST(Dispatch, CellTextPutAndGetByNumberFollowFormulas) {
    TF1Book book;
    EXPECT_EQ(Call(book, d::CellTextPut, {Int(1), Int(1), Text("2")}), "");
    EXPECT_EQ(Call(book, d::CellTextPut, {Int(2), Int(1), Text("=A1*21")}), "");
    Outcome out;
    Invoke(book, d::CellTextGet, ole::DISPATCH_METHOD, {Int(2), Int(1)}, out);
    EXPECT_EQ(out.AsText(), "42");
}

TEST(Dispatch, ErrorsCarryTheTextsTheHostCompares) {
    TF1Book book;
    Outcome out;
    Invoke(book, d::NameDefinition, ole::DISPATCH_PROPERTYGET, {Text("Nowhere")}, out);
    EXPECT_EQ(out.hr, ole::DISP_E_EXCEPTION);
    EXPECT_EQ(out.error, "Not Found");
    EXPECT_EQ(Put(book, "Selection", Text("Nowhere")), "Invalid Cell Reference");
    EXPECT_EQ(Put(book, "Selection", Text("A1:")), "Invalid Formula Syntax");
    EXPECT_EQ(Call(book, d::DeleteSheets, {Int(1), Int(1)}), "Invalid Argument");
    EXPECT_EQ(Call(book, d::CellTextPut, {Int(1), Int(1), Text("=1+")}), "Invalid Formula Syntax");
}

TEST(Dispatch, SelectionReadsBackAndSheetPrefixActivatesTheSheet) {
    TF1Book book;
    EXPECT_EQ(Call(book, d::InsertSheets, {Int(2), Int(1)}), "");
    EXPECT_EQ(Put(book, "Sheet", Int(1)), "");
    EXPECT_EQ(Put(book, "Selection", Text("Sheet2!$B$3:D10")), "");
    EXPECT_EQ(GetInt(book, "Sheet"), 2);
    EXPECT_EQ(GetText(book, "Selection"), "B3:D10");
    EXPECT_EQ(GetInt(book, "SelStartRow"), 3);
    EXPECT_EQ(GetInt(book, "SelEndCol"), 4);
    EXPECT_EQ(Put(book, "Selection", Text("C:D")), "");
    EXPECT_EQ(GetInt(book, "SelEndRow"), GetInt(book, "MaxRow"));
}

}  // namespace
}  // namespace workbook
