// One field of a table's current record. Values are what SQLite stored: nothing, an integer, a
// real number or text; text is handed out as stored, in UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace db {

using FieldValue = std::variant<std::monostate, std::int64_t, double, std::string>;

class TTable;

class TField {
  public:
    // table: the table that owns this field and outlives it.
    TField(const TTable& table, std::string fieldName, int index);
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    const std::string& FieldName() const { return fieldName_; }
    int Index() const { return index_; }

    bool IsNull() const;
    // Numbers in decimal, nothing as the empty string.
    std::string AsString() const;
    // Reals round to the nearest integer; text must hold a whole number in the int range, else
    // EConvertError "'<text>' is not a valid integer value". Nothing reads as 0.
    int AsInteger() const;
    const FieldValue& Value() const;

  private:
    const TTable& table_;
    std::string fieldName_;
    int index_;
};

// The value as text and as an integer, as TField answers them.
std::string ValueAsString(const FieldValue& value);
int ValueAsInteger(const FieldValue& value);

}  // namespace db
