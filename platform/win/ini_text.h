// The text of one INI file, line by line, as the profile functions and IniFile read and write it.
// Lines keep their bytes, their order and their line ends, so comments and the layout survive a
// change; sections and keys compare without regard to case. Lines may be of any length and hold
// any bytes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace win {

class IniText {
  public:
    // A missing file reads as empty; false when the file exists but cannot be read.
    bool Load(const std::string& nativePath);
    // Writes the whole text to a temporary file beside the old one and renames it over it, so the
    // file is always either the old text or the new one.
    bool Save(const std::string& nativePath) const;

    // The value as the profile functions answer it: blanks around it and one pair of matching
    // quotes removed. Only the first section of a name counts.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(std::string_view section) const;
    std::vector<std::pair<std::string, std::string>> Entries(std::string_view section) const;
    bool HasSection(std::string_view section) const;

    // Replaces the key's value in place, or adds the key after the section's last entry, or adds
    // the section at the end. False (nothing changed) for a name or value that would not read back
    // as given: a line break anywhere, "]" in a section name, "=" in a key, or an empty key.
    bool SetValue(std::string_view section, std::string_view key, std::string_view value);
    // SetValue for each entry in turn, the section looked up once: a list of thousands of keys is
    // written in time to its length. False, with nothing changed, when any entry would be refused.
    bool SetValues(std::string_view section, const std::vector<std::pair<std::string, std::string>>& entries);
    // True when something was removed.
    bool DeleteKey(std::string_view section, std::string_view key);
    // Removes every section of the name with all its lines.
    bool DeleteSection(std::string_view section);

    bool operator==(const IniText&) const = default;

  private:
    struct Line {
        std::string text;
        std::string ending;
        bool operator==(const Line&) const = default;
    };
    struct Range {
        std::size_t header;
        std::size_t end;
    };

    std::optional<Range> FindSection(std::string_view section) const;
    std::optional<std::size_t> FindKey(const Range& range, std::string_view key) const;
    void InsertLine(std::size_t at, std::string text);

    std::vector<Line> lines_;
    std::string newline_ = "\r\n";
};

enum class IniChange { Refused, Unchanged, Changed };

// Loads the file, applies `change` and saves the text when it changed: a change that leaves every
// byte as it was (a value written again) saves nothing, as programs rewrite the same settings at
// every start and each save is a synced write. False when the file cannot be read (it is then left
// alone) or written, or when `change` refuses.
bool UpdateIniFile(const std::string& nativePath, const std::function<IniChange(IniText&)>& change);

}  // namespace win
