/*
 * Writes and reads the margin header: four 15-digit margin fields in thousandths of an inch, then
 * two 4-digit spare fields. FormMarginHeader rounds each margin into its field in the order left,
 * right, top, bottom. ParseMarginHeader reads the four back in that order and fails on any field
 * that is not wholly a number. SectionsNamedInHeader reads only the second spare field.
 */
#include "writer/margin_header.h"

#include <charconv>
#include <cmath>

namespace writer {

namespace {

constexpr std::size_t kMarginFieldLength = 15;
constexpr std::size_t kSpareFieldLength = 4;

// The last width characters of the value's digits padded on the left with "0".
std::string Field(long long value, std::size_t width) {
    // Too many digits keep only the last width: 12345 in a 4-wide field gives "2345", and 3412
    // gives "3412".
    const std::string text = std::string(width, '0') + std::to_string(value);
    return text.substr(text.size() - width);
}

std::string MarginField(float inches) {
    // The default rounding mode takes halves to the even neighbour.
    return Field(std::llrint(static_cast<double>(inches) * 1000), kMarginFieldLength);
}

// A field read as a 32-bit integer, as the settings and headers have always been read.
std::optional<float> ReadMarginField(std::string_view header, std::size_t index) {
    const std::size_t start = index * kMarginFieldLength;
    if (header.size() < start) return std::nullopt;
    const std::string_view field = header.substr(start, kMarginFieldLength);
    int value = 0;
    // A 15-digit value beyond the range of int fails with result_out_of_range and so gives
    // nothing.
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size() || field.empty()) return std::nullopt;
    // 1000 thousandths reads back as 1 inch.
    return static_cast<float>(value * 0.001);
}

}  // namespace

std::string FormMarginHeader(const Margins& margins, int spare1, int spare2) {
    return MarginField(margins.left) + MarginField(margins.right) + MarginField(margins.top) +
           MarginField(margins.bottom) + Field(spare1, kSpareFieldLength) + Field(spare2, kSpareFieldLength);
}

int SectionsNamedInHeader(std::string_view header) {
    // The second spare field starts at 4 × 15 + 4 = 64, so the whole 68-character header is
    // needed.
    constexpr std::size_t kStart = 4 * kMarginFieldLength + kSpareFieldLength;
    if (header.size() < kStart + kSpareFieldLength) return 0;
    const std::string_view field = header.substr(kStart, kSpareFieldLength);
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return error == std::errc() && end == field.data() + field.size() ? value : 0;
}

std::optional<Margins> ParseMarginHeader(std::string_view header) {
    Margins margins;
    // The order matches FormMarginHeader's fields.
    float* const fields[] = {&margins.left, &margins.right, &margins.top, &margins.bottom};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::optional<float> value = ReadMarginField(header, i);
        if (!value) return std::nullopt;
        *fields[i] = *value;
    }
    return margins;
}

}  // namespace writer
