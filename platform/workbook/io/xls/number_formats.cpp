/*
 * Maps the format numbers that binary workbooks use without a FORMAT record to their format text.
 * Numbers the table lacks fall back to General.
 */
#include "platform/workbook/io/xls/number_formats.h"

#include <map>

namespace workbook::xls {

std::string BuiltInFormat(int index) {
    // The British forms of the locale-dependent ones (currency, short date).
    static const std::map<int, std::string> kFormats{
        {0, "General"},
        {1, "0"},
        {2, "0.00"},
        {3, "#,##0"},
        {4, "#,##0.00"},
        {5, "\xC2\xA3#,##0;-\xC2\xA3#,##0"},
        {6, "\xC2\xA3#,##0;[Red]-\xC2\xA3#,##0"},
        {7, "\xC2\xA3#,##0.00;-\xC2\xA3#,##0.00"},
        {8, "\xC2\xA3#,##0.00;[Red]-\xC2\xA3#,##0.00"},
        {9, "0%"},
        {10, "0.00%"},
        {11, "0.00E+00"},
        {12, "# ?/?"},
        {13,
         "# ?"
         "?/?"
         "?"},  // split so that no trigraph forms
        {14, "dd/mm/yyyy"},
        {15, "d-mmm-yy"},
        {16, "d-mmm"},
        {17, "mmm-yy"},
        {18, "h:mm AM/PM"},
        {19, "h:mm:ss AM/PM"},
        {20, "h:mm"},
        {21, "h:mm:ss"},
        {22, "dd/mm/yyyy h:mm"},
        {37, "#,##0_);(#,##0)"},
        {38, "#,##0_);[Red](#,##0)"},
        {39, "#,##0.00_);(#,##0.00)"},
        {40, "#,##0.00_);[Red](#,##0.00)"},
        {45, "mm:ss"},
        {46, "[h]:mm:ss"},
        {47, "mm:ss.0"},
        {48, "##0.0E+0"},
        {49, "@"},
    };
    auto it = kFormats.find(index);
    // Numbers missing from the table, such as 23 to 36, 41 to 44 and anything from 50 up, return
    // "General". For example, BuiltInFormat(30) gives "General".
    return it != kFormats.end() ? it->second : "General";
}

}  // namespace workbook::xls
