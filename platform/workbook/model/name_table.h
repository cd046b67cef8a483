#pragma once
// The workbook's defined names: workbook scope, compared without regard to case, kept in sorted order.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/workbook/formula/expr.h"

namespace workbook {

struct DefinedName {
    std::string name;    // as the user wrote it
    ExprPtr definition;  // owned; references in it always name their sheet
};

class NameTable {
  public:
    NameTable() = default;
    NameTable(const NameTable&) = delete;
    NameTable& operator=(const NameTable&) = delete;

    // Adds the name or replaces its definition (and spelling).
    void Define(std::string_view name, ExprPtr definition);
    // Null when not defined; the table keeps ownership.
    const DefinedName* Find(std::string_view name) const;
    bool Remove(std::string_view name);
    void Clear() { names_.clear(); }
    size_t Count() const { return names_.size(); }
    // The index-th name (0-based) in sorted order; null past the end.
    const DefinedName* At(size_t index) const;
    void ForEach(const std::function<void(DefinedName&)>& visit);
    void ForEach(const std::function<void(const DefinedName&)>& visit) const;

  private:
    std::map<std::string, DefinedName> names_;  // by the name in upper case
};

// Letters, digits, "_", "." and "\", starting with a letter, "_" or "\"; not TRUE or FALSE, not
// readable as a reference, at most 255 characters.
bool IsValidName(std::string_view name);

}  // namespace workbook
