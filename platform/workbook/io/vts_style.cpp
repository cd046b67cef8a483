// Fonts and styles in the workbook file. Every key is written; a key missing on reading keeps
// the default, and a value of the wrong kind or outside its range makes the file damaged.
#include "platform/workbook/io/vts_format.h"
#include "platform/workbook/io/vts_values.h"

namespace workbook {
namespace {

std::string Bool(bool value) {
    return value ? "true" : "false";
}

// A border side is written as [style, colour], both as plain integers.
std::string Border(const BorderSide& side) {
    return "[" + std::to_string(side.style) + "," + std::to_string(side.colour) + "]";
}

// The array must have exactly two items. The border style ranges from 0 to 7, and the colour is
// checked by ColourOf.
BorderSide BorderFromJson(const json::Value& value) {
    const json::Array& pair = vts::ArrayOf(value, 2);
    return {vts::IntIn(pair[0], 0, 7), vts::ColourOf(pair[1])};
}

}  // namespace

// Every key is written, in a fixed order, so identical fonts always produce identical text.
std::string FontToJson(const FontSpec& font) {
    return "{\"name\":" + json::Quote(font.name) + ",\"size\":" + json::Number(font.size) +
           ",\"bold\":" + Bool(font.bold) + ",\"italic\":" + Bool(font.italic) +
           ",\"underline\":" + Bool(font.underline) + ",\"strike\":" + Bool(font.strike) +
           ",\"colour\":" + std::to_string(font.colour) + "}";
}

// Alignments are written as their enum numbers. Borders are written in the order left, right, top,
// bottom, which StyleFromJson reads back by position.
std::string StyleToJson(const Style& style) {
    return "{\"font\":" + FontToJson(style.font) +
           ",\"horizontal\":" + std::to_string(static_cast<int>(style.horizontal)) +
           ",\"vertical\":" + std::to_string(static_cast<int>(style.vertical)) +
           ",\"wrap\":" + Bool(style.wrap) + ",\"format\":" + json::Quote(style.numberFormat) +
           ",\"borders\":[" + Border(style.left) + "," + Border(style.right) + "," + Border(style.top) + "," +
           Border(style.bottom) + "],\"pattern\":[" + std::to_string(style.pattern) + "," +
           std::to_string(style.patternForeground) + "," + std::to_string(style.patternBackground) +
           "],\"locked\":" + Bool(style.locked) + ",\"hidden\":" + Bool(style.hidden) + "}";
}

// The value must be an object; an empty object yields a default FontSpec.
FontSpec FontFromJson(const json::Value& value) {
    vts::ObjectOf(value);
    FontSpec font;
    if (const auto* name = value.Member("name")) font.name = vts::StringOf(*name);
    // The size is checked only against kMinFontSize and kMaxFontSize, so fractional sizes are
    // kept.
    if (const auto* size = value.Member("size")) font.size = vts::NumberIn(*size, kMinFontSize, kMaxFontSize);
    vts::ReadBool(value, "bold", font.bold);
    vts::ReadBool(value, "italic", font.italic);
    vts::ReadBool(value, "underline", font.underline);
    vts::ReadBool(value, "strike", font.strike);
    if (const auto* colour = value.Member("colour")) font.colour = vts::ColourOf(*colour);
    return font;
}

Style StyleFromJson(const json::Value& value) {
    vts::ObjectOf(value);
    Style style;
    if (const auto* font = value.Member("font")) style.font = FontFromJson(*font);
    if (const auto* horizontal = value.Member("horizontal"))
        style.horizontal = static_cast<HorizontalAlignment>(vts::IntIn(*horizontal, 1, 6));
    if (const auto* vertical = value.Member("vertical"))
        style.vertical = static_cast<VerticalAlignment>(vts::IntIn(*vertical, 1, 3));
    vts::ReadBool(value, "wrap", style.wrap);
    if (const auto* format = value.Member("format")) style.numberFormat = vts::StringOf(*format);
    if (const auto* borders = value.Member("borders")) {
        // A borders member replaces all four sides at once and must hold exactly four. A pattern
        // must hold exactly three items: a pattern number from 0 to 18 and two colours.
        const json::Array& sides = vts::ArrayOf(*borders, 4);
        style.left = BorderFromJson(sides[0]);
        style.right = BorderFromJson(sides[1]);
        style.top = BorderFromJson(sides[2]);
        style.bottom = BorderFromJson(sides[3]);
    }
    if (const auto* pattern = value.Member("pattern")) {
        const json::Array& parts = vts::ArrayOf(*pattern, 3);
        style.pattern = vts::IntIn(parts[0], 0, 18);
        style.patternForeground = vts::ColourOf(parts[1]);
        style.patternBackground = vts::ColourOf(parts[2]);
    }
    vts::ReadBool(value, "locked", style.locked);
    vts::ReadBool(value, "hidden", style.hidden);
    return style;
}

}  // namespace workbook
