#pragma once
// Files in the test's own temporary folder, and cell lookups by address, for the file tests.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/workbook/model/workbook.h"

namespace workbook::testing {

inline std::string TempPath(const std::string& name) {
    return std::string(std::getenv("KELVOR_TEST_TMP")) + "/" + name;
}

inline std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void Spit(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline Value At(const Workbook& book, int sheet, const char* cell) {
    RangeAddress at = book.ParseReference(cell);
    return book.CellValue(sheet, at.row1, at.col1);
}

}  // namespace workbook::testing
