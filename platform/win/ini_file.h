// The programs' settings-file class. Each call reads or writes the file itself, so objects on the
// same file always agree. A file name without a folder is in the Windows directory; sections and
// keys compare without regard to case; names and values may hold any bytes but line breaks.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace win {

class IniFile {
  public:
    explicit IniFile(std::string fileName);

    // The name as given.
    const std::string& FileName() const { return fileName_; }

    std::string ReadString(std::string_view section, std::string_view ident,
                           std::string_view defaultValue) const;
    // A missing value, or one that is not a whole number (decimal, or hexadecimal after "$" or "0x"),
    // gives the default.
    int ReadInteger(std::string_view section, std::string_view ident, int defaultValue) const;
    // The value read as an integer is true when it is not 0.
    bool ReadBool(std::string_view section, std::string_view ident, bool defaultValue) const;

    // Each write answers false when the file cannot be read or written, or the name or value holds
    // a line break (which would change the file's other entries).
    bool WriteString(std::string_view section, std::string_view ident, std::string_view value);
    bool WriteInteger(std::string_view section, std::string_view ident, int value);
    // Writes "1" or "0".
    bool WriteBool(std::string_view section, std::string_view ident, bool value);

    // The section's keys and values, in file order, as ReadString reads each: one read of the file
    // for all of them.
    std::vector<std::pair<std::string, std::string>> ReadSectionValues(std::string_view section) const;
    // The section's key names, in file order.
    std::vector<std::string> ReadSection(std::string_view section) const;
    std::vector<std::string> ReadSections() const;
    bool EraseSection(std::string_view section);
    // Erases each section of `erase`, then writes the entries into `section` in order, as
    // EraseSection and WriteString would, in one write of the file.
    bool EraseAndWrite(const std::vector<std::string>& erase, std::string_view section,
                       const std::vector<std::pair<std::string, std::string>>& entries);
    bool DeleteKey(std::string_view section, std::string_view ident);
    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view ident) const;

  private:
    std::string fileName_;
};

}  // namespace win
