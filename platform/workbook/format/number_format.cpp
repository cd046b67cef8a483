#include "platform/workbook/format/number_format.h"

#include <algorithm>
#include <cmath>

#include "platform/workbook/format/format_section.h"
#include "platform/workbook/io/utf8.h"

namespace workbook {
namespace {

using format_detail::Section;
using format_detail::TokenKind;

// A fraction needs a digit placeholder right before its slash.
bool IsFraction(const Section& section) {
    const auto& tokens = section.tokens;
    for (size_t i = 1; i < tokens.size(); ++i)
        if (tokens[i].kind == TokenKind::Slash && tokens[i - 1].kind == TokenKind::Digit) return true;
    return false;
}

bool HasNumberCodes(const Section& section) {
    return section.HasToken(TokenKind::Digit) || section.HasToken(TokenKind::General) || section.isDate;
}

// With conditions the first of the number sections whose condition holds serves, a section without
// one serving every number that reaches it; a number that none serves takes the last of them.
const Section& ConditionalSectionFor(const std::vector<Section>& sections, double number, bool& needsSign) {
    const size_t numberSections = std::min<size_t>(sections.size(), 3);
    const Section* chosen = &sections[numberSections - 1];
    for (size_t i = 0; i < numberSections; ++i)
        if (!sections[i].condition || sections[i].condition->Holds(number)) {
            chosen = &sections[i];
            break;
        }
    needsSign = number < 0 && !(chosen->condition && chosen->condition->OnlyNegatives());
    return *chosen;
}

// Positive, negative, zero: which section a number takes, and whether it still needs its sign.
const Section& SectionFor(const std::vector<Section>& sections, double number, bool& needsSign) {
    for (size_t i = 0; i < sections.size() && i < 2; ++i)
        if (sections[i].condition) return ConditionalSectionFor(sections, number, needsSign);
    needsSign = false;
    if (number < 0 && sections.size() >= 2) return sections[1];
    if (number == 0 && sections.size() >= 3) return sections[2];
    needsSign = number < 0;
    return sections[0];
}

FormattedValue FormatNumber(const std::vector<Section>& sections, double number) {
    // Cells never hold these; a formatter handed one still shows the error they stand for.
    if (!std::isfinite(number)) return {ErrorText(ErrorCode::Num), std::nullopt, false};
    bool needsSign = false;
    const Section& section = SectionFor(sections, number, needsSign);
    FormattedValue result{{}, section.colour, true};
    if (section.isDate) {
        auto text = format_detail::RenderDate(section, number);
        // A serial outside the calendar cannot be shown at any width.
        result.text = text ? *text : std::string(kGeneralWidth, '#');
        return result;
    }
    if (section.IsPlainGeneral() || (!HasNumberCodes(section) && section.HasToken(TokenKind::TextValue))) {
        result.text = FormatGeneral(needsSign ? number : std::fabs(number));
        return result;
    }
    double magnitude = std::fabs(number);
    const std::optional<std::string> text = IsFraction(section)
                                                ? format_detail::RenderFraction(section, magnitude)
                                                : format_detail::RenderNumber(section, magnitude);
    // Past the largest number, as a percentage or rounded: no width shows it.
    if (!text) {
        result.text = std::string(kGeneralWidth, '#');
        return result;
    }
    result.text = *text;
    if (needsSign) result.text.insert(0, "-");
    return result;
}

// The fourth section formats text; so does a lone first section that holds @.
FormattedValue FormatText(const std::vector<Section>& sections, const std::string& text) {
    const Section* section = nullptr;
    if (sections.size() == 4)
        section = &sections[3];
    else if (sections[0].HasToken(TokenKind::TextValue))
        section = &sections[0];
    if (!section) return {text, std::nullopt, false};
    return {format_detail::RenderText(*section, text), section->colour, false};
}

bool IsHashes(const std::string& text) {
    return !text.empty() && text.find_first_not_of('#') == std::string::npos;
}

}  // namespace

FormattedValue FormatValue(const Value& value, std::string_view format) {
    std::vector<Section> sections = format_detail::ParseSections(format);
    return std::visit(
        [&](const auto& v) -> FormattedValue {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, double>)
                return FormatNumber(sections, v);
            else if constexpr (std::is_same_v<T, std::string>)
                return FormatText(sections, v);
            else if constexpr (std::is_same_v<T, bool>)
                return {v ? "TRUE" : "FALSE", std::nullopt, false};
            else if constexpr (std::is_same_v<T, ErrorCode>)
                return {ErrorText(v), std::nullopt, false};
            else
                return {};
        },
        value);
}

FormattedValue FormatValueForWidth(const Value& value, std::string_view format, int widthChars) {
    return FormatValueForWidth(value, format, widthChars, [](std::string_view text) {
        return static_cast<double>(Utf8CharacterCount(text));
    });
}

FormattedValue FormatValueForWidth(const Value& value, std::string_view format, double available,
                                   const TextMeasure& measure) {
    FormattedValue result = FormatValue(value, format);
    if (!result.numeric || (!IsHashes(result.text) && measure(result.text) <= available)) return result;
    // General gives up decimals, then turns scientific, before it gives up.
    std::vector<Section> sections = format_detail::ParseSections(format);
    bool needsSign = false;
    double number = std::get<double>(value);
    const Section& section = SectionFor(sections, number, needsSign);
    if (section.IsPlainGeneral()) {
        for (int room = kGeneralWidth - 1; room > 0; --room) {
            std::string shorter = FormatGeneral(needsSign ? number : std::fabs(number), room);
            if (!shorter.empty() && measure(shorter) <= available) {
                result.text = shorter;
                return result;
            }
        }
    }
    double hashWidth = measure("#");
    int count = hashWidth > 0 ? static_cast<int>(std::floor(available / hashWidth)) : 0;
    result.text.assign(static_cast<size_t>(std::max(count, 1)), '#');
    return result;
}

}  // namespace workbook
