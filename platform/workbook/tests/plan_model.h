#pragma once
// A financial plan as the program's templates build it, for tests and benchmarks: "Assumptions"
// with the inputs, and "Profit and Loss" and "Cash Flow" with `lines` rows over 36 months
// (columns B:AK) and three yearly totals (AL:AN). Each month refers to the month before, the
// assumptions and the other sheet. Row 14 of "Assumptions" holds a one-off cost for each month
// (B14:AK14), an input that reaches only the months from its own on.
#include <string>

#include "platform/workbook/formula/reference.h"
#include "platform/workbook/model/workbook.h"

namespace workbook::testing {

inline constexpr int kMonths = 36;

inline std::string Cell(int row, int col) {
    return CellText(row, col);
}

inline void BuildPlanModel(Workbook& book, int lines) {
    book.RenameSheet(0, "Assumptions");
    book.InsertSheets(1, 2);
    book.RenameSheet(1, "Profit and Loss");
    book.RenameSheet(2, "Cash Flow");
    const char* inputs[] = {"10000", "0.02", "0.6",  "2000", "0.2",  "5000",
                            "0.01",  "0.02", "0.03", "0.04", "0.05", "0.06"};
    for (int i = 0; i < 12; ++i) book.SetEntry(0, i, 1, inputs[i]);
    book.DefineName("Growth", "Assumptions!$B$2");
    for (int col = 1; col <= kMonths; ++col) book.SetEntry(0, 13, col, "0");
    int costs = lines - 2, profit = lines - 1;
    for (int col = 1; col <= kMonths; ++col) {
        std::string here = ColumnName(col), before = ColumnName(col - 1);
        auto row = [&](int r) { return here + std::to_string(r + 1); };
        auto prior = [&](int r) { return before + std::to_string(r + 1); };
        book.SetEntry(1, 0, col, col == 1 ? "=Assumptions!$B$1" : "=" + prior(0) + "*(1+Growth)");
        for (int r = 1; r < costs; ++r) {
            std::string weight = "Assumptions!$B$" + std::to_string(7 + r % 6);
            std::string oneOff = r == 1 ? "+Assumptions!" + here + "$14" : "";
            std::string formula = "=";
            formula.append(row(0)).append("*").append(weight);
            if (col > 1) formula.append("+").append(prior(r)).append("*0.1");
            book.SetEntry(1, r, col, formula + oneOff);
        }
        book.SetEntry(1, costs, col, "=SUM(" + row(1) + ":" + row(costs - 1) + ")");
        book.SetEntry(1, profit, col, "=" + row(0) + "-" + row(costs));

        book.SetEntry(2, 0, col,
                      "='Profit and Loss'!" + row(0) + "*0.9" +
                          (col > 1 ? "+'Profit and Loss'!" + prior(0) + "*0.1" : ""));
        for (int r = 1; r < costs; ++r) book.SetEntry(2, r, col, "='Profit and Loss'!" + row(r));
        book.SetEntry(2, costs, col, "=" + row(0) + "-SUM(" + row(1) + ":" + row(costs - 1) + ")");
        book.SetEntry(2, profit, col,
                      col == 1 ? "=Assumptions!$B$6+" + row(costs) : "=" + prior(profit) + "+" + row(costs));
    }
    for (int sheet = 1; sheet <= 2; ++sheet)
        for (int r = 0; r < lines; ++r)
            for (int year = 0; year < 3; ++year)
                book.SetEntry(sheet, r, kMonths + 1 + year,
                              "=SUM(" + Cell(r, 1 + 12 * year) + ":" + Cell(r, 12 + 12 * year) + ")");
    std::string cash = "'Cash Flow'!B" + std::to_string(lines) + ":AK" + std::to_string(lines);
    book.SetEntry(0, 0, 3, "=NPV(0.1," + cash + ")");
    book.SetEntry(0, 1, 3, "=MIN(" + cash + ")");
    book.SetEntry(0, 2, 3,
                  "=ROUND(AVERAGE('Profit and Loss'!B" + std::to_string(lines) + ":AK" +
                      std::to_string(lines) + "),2)");
    book.SetActiveSheet(0);
}

// A long ledger on the first sheet: `rows` rows of five columns, 4 formulas a row. A holds an
// item code from 1 to 100, B its running total, C the row's sum, D the amount looked up for the
// code (an exact VLOOKUP into the first 100 rows) and E what is left after it.
inline void BuildLongModel(Workbook& book, int rows) {
    for (int r = 0; r < rows; ++r) {
        const std::string n = std::to_string(r + 1), before = std::to_string(r);
        book.SetEntry(0, r, 0, std::to_string(r % 100 + 1));
        book.SetEntry(0, r, 1, r == 0 ? "=A1" : "=B" + before + "+A" + n);
        book.SetEntry(0, r, 2, "=SUM(A" + n + ":B" + n + ")");
        book.SetEntry(0, r, 3, "=VLOOKUP(A" + n + ",$A$1:$C$100,3,FALSE)");
        book.SetEntry(0, r, 4, "=C" + n + "-D" + n);
    }
}

}  // namespace workbook::testing
