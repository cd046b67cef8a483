/*
 * Keeps each defined name under its case-folded spelling in an ordered map, so Define, Find and
 * Remove treat "Tax" and "TAX" as one entry, while the entry keeps the spelling last defined. At
 * walks the map in folded order, so its cost grows with the index. IsValidName checks a candidate
 * on its own and does not use the table.
 */
#include "platform/workbook/model/name_table.h"

#include <iterator>

#include "platform/workbook/formula/lexer.h"
#include "platform/workbook/model/text_case.h"

namespace workbook {

void NameTable::Define(std::string_view name, ExprPtr definition) {
    // operator[] makes the entry when it is absent, so one path both adds a name and replaces one.
    auto& entry = names_[FoldCase(name)];
    entry.name = std::string(name);
    entry.definition = std::move(definition);
}

const DefinedName* NameTable::Find(std::string_view name) const {
    auto found = names_.find(FoldCase(name));
    return found == names_.end() ? nullptr : &found->second;
}

bool NameTable::Remove(std::string_view name) {
    return names_.erase(FoldCase(name)) > 0;
}

const DefinedName* NameTable::At(size_t index) const {
    if (index >= names_.size()) return nullptr;
    return &std::next(names_.begin(), static_cast<long>(index))->second;
}

void NameTable::ForEach(const std::function<void(DefinedName&)>& visit) {
    for (auto& [key, entry] : names_) visit(entry);
}

void NameTable::ForEach(const std::function<void(const DefinedName&)>& visit) const {
    for (const auto& [key, entry] : names_) visit(entry);
}

bool IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 255 || !IsNameStart(name[0])) return false;
    for (char c : name)
        if (!IsNameChar(c)) return false;
    if (EqualNoCase(name, "TRUE") || EqualNoCase(name, "FALSE")) return false;
    // "A1" or "IV65536" would be read as a cell; "IW1" or "AAA1" lie outside the sheet and are
    // still refused, so that no name changes meaning when the sheet grows.
    size_t letters = 0;
    while (letters < name.size() && ((name[letters] | 0x20) >= 'a' && (name[letters] | 0x20) <= 'z'))
        ++letters;
    size_t digits = letters;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
    // Refused only when one to three letters are followed by at least one digit and nothing else:
    // "AB12" is refused, while "A1B" and "ABCD1" pass.
    return !(letters > 0 && letters <= 3 && digits > letters && digits == name.size());
}

}  // namespace workbook
