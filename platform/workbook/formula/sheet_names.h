#pragma once
// How the formula language reaches the workbook's sheets: by name when parsing, by id when printing.
#include <optional>
#include <string>
#include <string_view>

#include "platform/workbook/formula/reference.h"

namespace workbook {

class SheetNames {
  public:
    virtual ~SheetNames() = default;
    // Compared without regard to case.
    virtual std::optional<SheetId> FindSheet(std::string_view name) const = 0;
    // Empty when no sheet has the id.
    virtual std::string SheetName(SheetId id) const = 0;
};

}  // namespace workbook
