// Builds a table file from delimited text, so that the tables under data/ are made from text kept
// in the repository. The text is UTF-8 (a byte-order mark is skipped); its first record names the
// fields; fields are separated by the delimiter, and a field in double quotes may hold delimiters,
// line breaks and doubled quotes. A column whose every value is a whole number is an INTEGER
// field, any other a TEXT field; an empty value is stored as nothing.
#pragma once

#include <string>
#include <string_view>

namespace db {

// Writes the table file tableFilePath (native path; its SQL table is named after the file) from
// the text; the old file, if any, is replaced only once the new one is complete. Throws
// EDatabaseError naming the line of a malformed record.
void CreateTableFromText(std::string_view text, char delimiter, const std::string& tableFilePath);

// Reads the text file first; the delimiter is a tab for a ".tsv" or ".tab" file, else a comma.
void CreateTableFromFile(const std::string& textFilePath, const std::string& tableFilePath);

}  // namespace db
