#pragma once
// Cell formats as binary workbooks store them: FONT and XF records over the palette.
#include <map>
#include <string>
#include <vector>

#include "platform/workbook/io/xls/biff_records.h"
#include "platform/workbook/io/xls/palette.h"
#include "platform/workbook/model/style.h"

namespace workbook::xls {

FontSpec ReadFont(const Record& record, const Palette& palette);
void WriteFont(ByteWriter& w, const FontSpec& font, const Palette& palette);

// The fonts of a file as XF records number them (number 4 does not exist).
struct XfContext {
    std::vector<FontSpec> fonts;
    std::map<int, std::string> formats;  // FORMAT records by number
    Palette palette;
};

Style ReadXf(const Record& record, const XfContext& context);
// A cell XF over the default style XF.
void WriteXf(ByteWriter& w, const Style& style, uint16_t fontIndex, uint16_t formatIndex,
             const Palette& palette);
// The font number that refers to the n-th font record.
inline uint16_t FontNumber(size_t n) {
    return static_cast<uint16_t>(n < 4 ? n : n + 1);
}

}  // namespace workbook::xls
