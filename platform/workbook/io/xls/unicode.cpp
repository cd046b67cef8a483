/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, turning malformed input into
 * U+FFFD instead of failing. DecodeUtf8 reads one UTF-8 sequence. Utf8ToUtf16 splits code points
 * above U+FFFF into surrogate pairs, and Utf16ToUtf8 joins valid pairs before passing each code
 * point to AppendUtf8.
 */
#include "platform/workbook/io/xls/unicode.h"

#include "platform/workbook/io/utf8.h"

namespace workbook::xls {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point at text[i], moving i past it.
char32_t DecodeUtf8(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    // The lead byte sets the number of continuation bytes: F0-F4 need three, E0-EF two, C2-DF one.
    // Continuation bytes and C0/C1 give -1. Bytes from F5 up would pass the two-byte test, so the
    // next line rejects them separately.
    int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
    if (extra < 0 || lead >= 0xF5) return kReplacement;
    // The mask keeps 5, 4 or 3 payload bits for one, two or three continuation bytes: 0x1F, 0x0F
    // and 0x07.
    char32_t cp = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // A sequence that is cut short or broken stops after the bytes read so far, and the
        // offending byte then starts the next code point.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    // Overlong forms, values above U+10FFFF and surrogate values are all replaced. E0 80 80
    // decodes to 0, which is below 0x800, so it is rejected.
    if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return kReplacement;
    return cp;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        char32_t cp = DecodeUtf8(text, i);
        if (cp >= 0x10000) {
            // For U+1F600, subtracting 0x10000 gives 0xF600. The high unit is 0xD800 + 0x3D =
            // 0xD83D and the low unit is 0xDC00 + 0x200 = 0xDE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // A high surrogate followed by a low one is joined, and ++i consumes the low one. A
        // surrogate of either kind standing alone is replaced.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (cp >= 0xD800 && cp < 0xE000)
            cp = kReplacement;
        AppendUtf8(out, cp);
    }
    return out;
}

}  // namespace workbook::xls
