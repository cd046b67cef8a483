#pragma once
// Writing one worksheet's substream of a binary workbook.
#include <map>
#include <string>
#include <vector>

#include "platform/workbook/io/xls/byte_io.h"
#include "platform/workbook/io/xls/formula_tokens.h"
#include "platform/workbook/model/workbook.h"

namespace workbook::xls {

// Cell texts, stored once in the workbook's SST.
class SharedStrings {
  public:
    uint32_t Add(const std::string& text);
    const std::vector<std::string>& List() const { return list_; }
    uint32_t Uses() const { return uses_; }

  private:
    std::map<std::string, uint32_t> index_;
    std::vector<std::string> list_;
    uint32_t uses_ = 0;
};

// The 15 style XFs come first; a style id's cell XF follows them.
inline constexpr uint16_t kStyleXfCount = 15;
inline uint16_t XfOf(StyleId style) {
    return static_cast<uint16_t>(kStyleXfCount + style);
}

// The BOF through EOF records of the sheet with the given index.
std::string WriteSheet(const Workbook& book, int sheetIndex, WriteLinks& links, SharedStrings& strings);

// A BOF record of the given substream type.
void WriteBof(ByteWriter& out, uint16_t type);

}  // namespace workbook::xls
