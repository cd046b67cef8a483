#pragma once
// The workbook's own file format, ".VTS": JSON written in a fixed key order with one style and
// one cell to a line, so that templates diff and review well. Cells hold constants or formulas
// but no results: the workbook recalculates when it is read.
#include <memory>
#include <string>
#include <string_view>

#include "platform/workbook/io/json.h"
#include "platform/workbook/model/workbook.h"

namespace workbook {

inline constexpr const char* kVtsFormatName = "kelvor-workbook";
inline constexpr int kVtsVersion = 1;

std::string WriteVts(const Workbook& book);

// Throws WorkbookError: "Unsupported file format" for a newer version, another message when the
// content is damaged.
std::unique_ptr<Workbook> ReadVts(std::string_view content);

// Font and style objects, shared by the writer and the reader.
std::string FontToJson(const FontSpec& font);
std::string StyleToJson(const Style& style);
FontSpec FontFromJson(const json::Value& value);
Style StyleFromJson(const json::Value& value);

}  // namespace workbook
