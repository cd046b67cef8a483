#!/usr/bin/env python3
"""Writes the six workbook templates of plansheet into data/sheets.

Each template is a small-business financial model: an Assumptions sheet whose unlocked input
cells the user fills in, a twelve-month Profit and Loss and Cash Flow driven by them, and the
control sheet "UserDefined" naming the Assumption Wizard's tables. Run from the repository root.
"""
import json
import os

MONTHS = ["Month %d" % m for m in range(1, 13)]
COLS = [chr(ord("C") + i) for i in range(12)]  # C..N hold the twelve months

STYLES = [
    {"font": {"name": "Arial", "size": 12, "bold": True}},                       # 1 title
    {"font": {"name": "Arial", "size": 10, "bold": True}},                       # 2 heading
    {"format": "£#,##0.00;[Red]-£#,##0.00", "locked": False},                   # 3 money input
    {"format": "0%", "locked": False},                                           # 4 percent input
    {"format": "£#,##0;[Red]-£#,##0"},                                           # 5 money result
    {"font": {"name": "Arial", "size": 10, "bold": True}, "format": "£#,##0;[Red]-£#,##0"},  # 6 total
    {"locked": False},                                                           # 7 text input
    {"format": "dd/mm/yyyy", "locked": False},                                   # 8 date input
]

KINDS = {
    "Com": ("Company", "Corporation tax rate", "Share capital introduced", "Dividends per month"),
    "Part": ("Partnership", "Partners' tax reserve rate", "Partners' capital introduced",
             "Partners' drawings per month"),
    "Sole": ("Sole Trader", "Tax reserve rate", "Owner's capital introduced", "Owner's drawings per month"),
}
INDUSTRY = {
    "Man": ("Manufacturing", "Materials cost (% of sales)", "Production wages per month", 0.35, 2500),
    "Serv": ("Service", "Subcontract cost (% of sales)", "Direct staff wages per month", 0.10, 4000),
}


def assumptions(kind, industry):
    business, tax_label, capital_label, draw_label = KINDS[kind]
    ind_name, cost_label, wages_label, cost_rate, wages = INDUSTRY[industry]
    cells = [
        ["A1", "%s %s business plan: assumptions" % (ind_name, business), 1],
        ["A2", "Business name", 2], ["B2", "My business", 7],
        ["A3", "First month of the plan", 0], ["B3", 46478, 8],
        ["A4", "Sales", 2],
        ["A5", "Average price per unit", 0], ["B5", 40, 3],
        ["A6", "Units sold in month 1", 0], ["B6", 200, 7],
        ["A7", "Monthly growth in units", 0], ["B7", 0.02, 4],
        ["A8", "Customers paying a month later", 0], ["B8", 0.5, 4],
        ["A10", cost_label, 0], ["B10", cost_rate, 4],
        ["A12", wages_label, 0], ["B12", wages, 3],
        ["A13", "Premises per month", 2],
        ["A14", "Rent", 0], ["B14", 600, 3],
        ["A15", "Business rates", 0], ["B15", 150, 3],
        ["A16", "Overheads per month", 2],
        ["A17", "Insurance", 0], ["B17", 80, 3],
        ["A18", "Telephone and post", 0], ["B18", 60, 3],
        ["A19", "Marketing", 0], ["B19", 200, 3],
        ["A20", "Other overheads", 0], ["B20", 150, 3],
        ["A22", "Equipment bought in month 1", 0], ["B22", 3000, 3],
        ["A23", "Financing", 2],
        ["A24", capital_label, 0], ["B24", 5000, 3],
        ["A25", "Loan received in month 1", 0], ["B25", 10000, 3],
        ["A26", "Loan interest rate a year", 0], ["B26", 0.08, 4],
        ["A27", "Loan term in months", 0], ["B27", 36, 7],
        ["A28", draw_label, 0], ["B28", 1000, 3],
        ["A29", tax_label, 0], ["B29", 0.2, 4],
        ["A30", "Opening bank balance", 0], ["B30", 0, 3],
    ]
    names = [
        ["StartDate", "Assumptions!$B$3"],
        ["SalesPrices", "Assumptions!$B$5"],
        ["SalesVolumes", "Assumptions!$B$6:$B$8"],
        ["CostOfSales", "Assumptions!$B$10"],
        ["Wages", "Assumptions!$B$12"],
        ["Premises", "Assumptions!$B$14:$B$15"],
        ["Overheads", "Assumptions!$B$17:$B$20"],
        ["CapitalExpenditure", "Assumptions!$B$22"],
        ["Financing", "Assumptions!$B$24:$B$29"],
        ["OpeningBalance", "Assumptions!$B$30"],
        ["BusinessName", "Assumptions!$B$2"],
    ]
    return {"name": "Assumptions", "columns": [["A", 9000, False, 0], ["B", 3200, False, 0]],
            "cells": cells}, names


def month_rows(sheet_rows):
    cells = [["A2", "", 2]]
    for i, col in enumerate(COLS):
        cells.append(["%s2" % col, MONTHS[i], 2])
    cells.append(["O2", "Total", 2])
    for row, label, formula, style in sheet_rows:
        cells.append(["A%d" % row, label, 2 if style == 6 else 0])
        for i, col in enumerate(COLS):
            prev = COLS[i - 1] if i else None
            cells.append(["%s%d" % (col, row), "=" + formula(col, prev, i), style])
        cells.append(["O%d" % row, "=SUM(C%d:N%d)" % (row, row), 6])
    return cells


def profit_and_loss():
    rows = [
        (4, "Sales", lambda c, p, i: "Assumptions!$B$5*Assumptions!$B$6*(1+Assumptions!$B$7)^%d" % i, 5),
        (5, "Direct materials and subcontract",
         lambda c, p, i: "%s4*Assumptions!$B$10" % c, 5),
        (6, "Direct wages", lambda c, p, i: "Assumptions!$B$12", 5),
        (7, "Gross profit", lambda c, p, i: "%s4-%s5-%s6" % (c, c, c), 6),
        (9, "Premises and overheads", lambda c, p, i: "SUM(Assumptions!$B$14:$B$20)", 5),
        (10, "Loan interest", lambda c, p, i: "Assumptions!$B$25*Assumptions!$B$26/12", 5),
        (11, "Net profit before tax", lambda c, p, i: "%s7-%s9-%s10" % (c, c, c), 6),
        (12, "Tax reserve", lambda c, p, i: "MAX(0,%s11*Assumptions!$B$29)" % c, 5),
        (13, "Net profit after tax", lambda c, p, i: "%s11-%s12" % (c, c), 6),
    ]
    cells = [["A1", "Profit and Loss", 1]] + month_rows(rows)
    return {"name": "Profit and Loss", "columns": [["A", 7000, False, 0]], "cells": cells}


def cash_flow():
    rows = [
        (4, "Cash from sales",
         lambda c, p, i: ("'Profit and Loss'!%s4*(1-Assumptions!$B$8)" % c) if i == 0 else
         ("'Profit and Loss'!%s4*(1-Assumptions!$B$8)+'Profit and Loss'!%s4*Assumptions!$B$8" % (c, p)), 5),
        (5, "Capital introduced", lambda c, p, i: "Assumptions!$B$24" if i == 0 else "0", 5),
        (6, "Loan received", lambda c, p, i: "Assumptions!$B$25" if i == 0 else "0", 5),
        (7, "Total receipts", lambda c, p, i: "SUM(%s4:%s6)" % (c, c), 6),
        (9, "Direct costs paid", lambda c, p, i: "'Profit and Loss'!%s5+'Profit and Loss'!%s6" % (c, c), 5),
        (10, "Overheads paid", lambda c, p, i: "'Profit and Loss'!%s9" % c, 5),
        (11, "Equipment bought", lambda c, p, i: "Assumptions!$B$22" if i == 0 else "0", 5),
        (12, "Loan repayments",
         lambda c, p, i: "-PMT(Assumptions!$B$26/12,Assumptions!$B$27,Assumptions!$B$25)", 5),
        (13, "Drawings or dividends", lambda c, p, i: "Assumptions!$B$28", 5),
        (14, "Total payments", lambda c, p, i: "SUM(%s9:%s13)" % (c, c), 6),
        (15, "Net cash flow", lambda c, p, i: "%s7-%s14" % (c, c), 6),
        (16, "Opening bank", lambda c, p, i: "Assumptions!$B$30" if i == 0 else "%s17" % p, 5),
        (17, "Closing bank", lambda c, p, i: "%s16+%s15" % (c, c), 6),
    ]
    cells = [["A1", "Cash Flow", 1]] + month_rows(rows)
    # The opening and closing rows carry balances, not flows: their totals would mean nothing.
    cells = [c for c in cells if c[0] not in ("O16", "O17")]
    return {"name": "Cash Flow", "columns": [["A", 7000, False, 0]], "cells": cells}


def control_sheet(industry):
    return {"name": "UserDefined", "columns": [["A", 2304, True, 0], ["B", 2304, True, 0]], "cells": [
        ["A1", "WizardTableName", 0], ["B1", "Assumptions", 0], ["B2", "AssumptionNav", 0],
        ["A3", "Assumptions", 0], ["B3", "Assumptions!$A$1:$B$30", 0],
    ]}


def template(kind, industry):
    sheet, names = assumptions(kind, industry)
    names += [["ProfitAndLoss", "'Profit and Loss'!$A$1:$O$13"], ["CashFlow", "'Cash Flow'!$A$1:$O$17"]]
    names.sort(key=lambda n: n[0].lower())
    return {
        "format": "kelvor-workbook", "version": 1, "autoRecalc": True, "protection": True, "activeSheet": 1,
        "styles": STYLES, "names": names,
        "print": {"area": "", "gridLines": False, "landscape": True, "scale": 100, "fitToPages": True,
                  "pagesWide": 1, "pagesHigh": 1},
        "sheets": [sheet, profit_and_loss(), cash_flow(), control_sheet(industry)],
    }


def write(path, book):
    lines = ['{"format":"kelvor-workbook","version":1,']
    head = {k: book[k] for k in ("autoRecalc", "protection", "activeSheet")}
    lines.append(json.dumps(head, ensure_ascii=False, separators=(",", ":"))[1:-1] + ",")
    lines.append('"styles":[\n' + ",\n".join(json.dumps(s, ensure_ascii=False, separators=(",", ":"))
                                            for s in book["styles"]) + "\n],")
    lines.append('"names":[\n' + ",\n".join(json.dumps(n, separators=(",", ":")) for n in book["names"]) + "\n],")
    printing = dict(book["print"])
    if not printing["area"]:
        del printing["area"]
    lines.append('"print":' + json.dumps(printing, separators=(",", ":")) + ",")
    sheets = []
    for s in book["sheets"]:
        head = {"name": s["name"], "columns": s["columns"]}
        text = json.dumps(head, ensure_ascii=False, separators=(",", ":"))[:-1] + ',"cells":[\n'
        text += ",\n".join(json.dumps(c, ensure_ascii=False, separators=(",", ":")) for c in s["cells"])
        sheets.append(text + "\n]}")
    lines.append('"sheets":[\n' + ",\n".join(sheets) + "\n]}")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


FILES = {("Sole", "Man"): "SoleMan.VTS", ("Sole", "Serv"): "SoleServ.VTS", ("Com", "Man"): "ComMan.VTS",
         ("Com", "Serv"): "ComServ.VTS", ("Part", "Man"): "PartMan.VTS", ("Part", "Serv"): "PartServ.VTS"}

if __name__ == "__main__":
    for (kind, industry), name in FILES.items():
        write(os.path.join("data", "sheets", name), template(kind, industry))
