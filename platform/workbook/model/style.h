#pragma once
// Cell formats. Styles are interned in the workbook's StyleTable; cells and columns hold ids and
// id 0 is the default style.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace workbook {

using StyleId = uint32_t;
using Colour = uint32_t;  // 0x00BBGGRR, as RGB() builds it

// What the workbook file keeps; readers of other formats clamp to them.
inline constexpr Colour kMaxColour = 0xFFFFFF;
inline constexpr double kMinFontSize = 1, kMaxFontSize = 409;

enum class HorizontalAlignment { General = 1, Left = 2, Centre = 3, Right = 4, Fill = 5, Justify = 6 };
enum class VerticalAlignment { Top = 1, Centre = 2, Bottom = 3 };

// 0 none, 1 thin, 2 medium, 3 dashed, 4 dotted, 5 thick, 6 double, 7 hair.
struct BorderSide {
    int style = 0;
    Colour colour = 0;
    bool operator==(const BorderSide&) const = default;
};

struct FontSpec {
    std::string name = "Arial";
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    Colour colour = 0;
    bool operator==(const FontSpec&) const = default;
};

struct Style {
    FontSpec font;
    HorizontalAlignment horizontal = HorizontalAlignment::General;
    VerticalAlignment vertical = VerticalAlignment::Bottom;
    bool wrap = false;
    std::string numberFormat = "General";
    BorderSide left, right, top, bottom;
    int pattern = 0;  // 0 none, 1 solid, up to 18
    Colour patternForeground = 0;
    Colour patternBackground = 0xFFFFFF;
    bool locked = true;
    bool hidden = false;
    bool operator==(const Style&) const = default;
};

struct StyleHash {
    size_t operator()(const Style& style) const;
};

class StyleTable {
  public:
    StyleTable();
    // The id of an equal style, added when it is new.
    StyleId Intern(const Style& style);
    // Unknown ids read as the default style.
    const Style& Get(StyleId id) const;
    size_t Count() const { return styles_.size(); }

  private:
    std::vector<Style> styles_;
    std::unordered_map<Style, StyleId, StyleHash> ids_;
};

}  // namespace workbook
