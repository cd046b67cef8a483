/*
 * Splits Windows-1252 text into words for the spelling check. NextWord skips to the first letter
 * or digit at or after from. It then extends the word over letters, digits and inner apostrophes.
 * IsSkippedWord lets the caller pass over any word holding a digit.
 */
#include "platform/spell/word_scanner.h"

#include <algorithm>

namespace spell {

namespace {

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// Letters of Windows-1252: ASCII, the accented Latin letters of 0xC0-0xFF without the two
// arithmetic signs, and the scattered letters of 0x80-0xBF.
bool IsLetter(unsigned char c) {
    // Setting bit 0x20 folds an ASCII capital onto its small letter, so one range test covers both
    // cases: 'A' (0x41) becomes 0x61, 'a'.
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return true;
    if (c >= 0xC0) return c != 0xD7 && c != 0xF7;
    switch (c) {
        case 0x83:
        case 0x8A:
        case 0x8C:
        case 0x8E:
        case 0x9A:
        case 0x9C:
        case 0x9E:
        case 0x9F:
        case 0xAA:
        case 0xB5:
        case 0xBA:
            return true;
        default:
            return false;
    }
}

bool IsWordChar(unsigned char c) {
    return IsLetter(c) || IsDigit(c);
}

bool IsApostrophe(unsigned char c) {
    return c == '\'' || c == 0x92;
}

unsigned char At(std::string_view text, std::size_t i) {
    return static_cast<unsigned char>(text[i]);
}

}  // namespace

std::optional<WordSpan> NextWord(std::string_view text, std::size_t from) {
    std::size_t start = from;
    while (start < text.size() && !IsWordChar(At(text, start))) ++start;
    if (start >= text.size()) return std::nullopt;
    std::size_t end = start + 1;
    while (end < text.size()) {
        if (IsWordChar(At(text, end))) {
            ++end;
        } else if (IsApostrophe(At(text, end)) && end + 1 < text.size() && IsWordChar(At(text, end + 1))) {
            end += 2;
        } else {
            break;
        }
    }
    return WordSpan{start, end - start};
}

bool IsSkippedWord(std::string_view word) {
    return std::any_of(word.begin(), word.end(),
                       [](char c) { return IsDigit(static_cast<unsigned char>(c)); });
}

}  // namespace spell
