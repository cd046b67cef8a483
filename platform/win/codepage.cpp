/*
 * Converts between Windows-1252 bytes and UTF-16 one unit per byte, consulting a table only for
 * bytes 0x80-0x9F, and maps ASCII letters for case-blind byte comparison.
 */
#include "platform/win/codepage.h"

#include <array>

namespace win {
namespace {

// Bytes 0x80-0x9F of Windows-1252; the five unassigned ones map to the C1 controls, as Windows does.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t ByteToWide(unsigned char b) {
    // Bytes 0x00-0x7F and 0xA0-0xFF equal their Unicode code points, so only this range needs the
    // table; 0x80 gives kHigh[0].
    if (b >= 0x80 && b <= 0x9F) return kHigh[b - 0x80];
    return b;
}

// Answers the byte for a UTF-16 unit, or -1 when Windows-1252 has none.
int WideToByte(char16_t w) {
    if (w < 0x80 || (w >= 0xA0 && w <= 0xFF)) return w;
    // Searches the 32 table entries, so U+20AC comes back as 0x80.
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == w) return static_cast<int>(0x80 + i);
    return -1;
}

}  // namespace

std::u16string AnsiToWide(std::string_view text) {
    std::u16string out(text.size(), u'\0');
    for (size_t i = 0; i < text.size(); ++i) out[i] = ByteToWide(static_cast<unsigned char>(text[i]));
    return out;
}

std::string WideToAnsi(std::u16string_view text) {
    std::string out(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        // Each UTF-16 unit is handled alone, so a character outside the BMP becomes two '?' bytes.
        const int b = WideToByte(text[i]);
        out[i] = b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

std::string ToUpperBytes(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ToUpperByte(c);
    return out;
}

int CompareNoCase(std::string_view a, std::string_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(ToLowerByte(a[i]));
        const auto y = static_cast<unsigned char>(ToLowerByte(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // When one string is a case-blind prefix of the other, the shorter sorts first: "ab" against
    // "ABC" gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace win
