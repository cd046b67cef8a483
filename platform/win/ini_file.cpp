/*
 * Each IniFile call works on the file at ProfilePath(fileName_) afresh: reads load it into an
 * IniText through Read and query that, and writes hand UpdateIniFile a change that edits the
 * IniText and answers Changed, Unchanged or Refused. Only the name is kept between calls, so
 * nothing read earlier can go stale. WholeNumber turns a value's text into an int for ReadInteger
 * and ReadBool.
 */
#include "platform/win/ini_file.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "platform/win/ini_text.h"
#include "platform/win/profile.h"

namespace win {

namespace {

IniText Read(const std::string& fileName) {
    IniText text;
    // An unreadable file reads as an empty one.
    if (!text.Load(ProfilePath(fileName))) return IniText();
    return text;
}

// Leading spaces, one sign, an optional $ or 0x, then digits with nothing after. Examples: "$FF"
// is 255, "-$10" is -16, "0xFFFFFFFF" is -1, "-2147483648" is the int minimum, while "2147483648"
// and "--5" are refused.
std::optional<int> WholeNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative || (!text.empty() && text.front() == '+')) text.remove_prefix(1);
    int base = 10;
    if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    } else if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Hexadecimal spells the 32-bit pattern; decimal must fit an int.
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull : negative ? 0x80000000ull : 0x7FFFFFFFull;
    if (magnitude > limit) return std::nullopt;
    // Negating in unsigned arithmetic turns magnitude 2147483648 into the int minimum without
    // overflow.
    const auto pattern = static_cast<std::uint32_t>(negative ? 0 - magnitude : magnitude);
    return static_cast<int>(pattern);
}

}  // namespace

IniFile::IniFile(std::string fileName) : fileName_(std::move(fileName)) {}

std::string IniFile::ReadString(std::string_view section, std::string_view ident,
                                std::string_view defaultValue) const {
    return Read(fileName_).Value(section, ident).value_or(std::string(defaultValue));
}

int IniFile::ReadInteger(std::string_view section, std::string_view ident, int defaultValue) const {
    const std::optional<std::string> value = Read(fileName_).Value(section, ident);
    // A value present but not a number, such as "yes", gives the default just as a missing one
    // does.
    return value ? WholeNumber(*value).value_or(defaultValue) : defaultValue;
}

bool IniFile::ReadBool(std::string_view section, std::string_view ident, bool defaultValue) const {
    // The default goes through as 1 or 0, so an unreadable value keeps it; "2" or "$FF" reads as
    // true.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

bool IniFile::WriteString(std::string_view section, std::string_view ident, std::string_view value) {
    return UpdateIniFile(ProfilePath(fileName_), [&](IniText& text) {
        // SetValue refusing a bad name or value makes the write false and leaves the file
        // unwritten.
        return text.SetValue(section, ident, value) ? IniChange::Changed : IniChange::Refused;
    });
}

bool IniFile::WriteInteger(std::string_view section, std::string_view ident, int value) {
    // Decimal text, which ReadInteger reads back exactly.
    return WriteString(section, ident, std::to_string(value));
}

bool IniFile::WriteBool(std::string_view section, std::string_view ident, bool value) {
    return WriteString(section, ident, value ? "1" : "0");
}

std::vector<std::pair<std::string, std::string>> IniFile::ReadSectionValues(std::string_view section) const {
    return Read(fileName_).Entries(section);
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
    return Read(fileName_).KeyNames(section);
}

std::vector<std::string> IniFile::ReadSections() const {
    return Read(fileName_).SectionNames();
}

bool IniFile::EraseSection(std::string_view section) {
    return UpdateIniFile(ProfilePath(fileName_), [&](IniText& text) {
        // A missing section is Unchanged, so erasing one that is not there answers true without a
        // write.
        return text.DeleteSection(section) ? IniChange::Changed : IniChange::Unchanged;
    });
}

bool IniFile::EraseAndWrite(const std::vector<std::string>& erase, std::string_view section,
                            const std::vector<std::pair<std::string, std::string>>& entries) {
    return UpdateIniFile(ProfilePath(fileName_), [&](IniText& text) {
        // Erasures that find nothing are no failure; but a refused entry discards them too, since
        // a Refused change is never saved.
        for (const std::string& name : erase) text.DeleteSection(name);
        return text.SetValues(section, entries) ? IniChange::Changed : IniChange::Refused;
    });
}

bool IniFile::DeleteKey(std::string_view section, std::string_view ident) {
    return UpdateIniFile(ProfilePath(fileName_), [&](IniText& text) {
        // As with EraseSection, a missing key or section answers true.
        return text.DeleteKey(section, ident) ? IniChange::Changed : IniChange::Unchanged;
    });
}

bool IniFile::SectionExists(std::string_view section) const {
    return Read(fileName_).HasSection(section);
}

bool IniFile::ValueExists(std::string_view section, std::string_view ident) const {
    return Read(fileName_).Value(section, ident).has_value();
}

}  // namespace win
