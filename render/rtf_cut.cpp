/*
 * Scans a window of RTF text backwards for the last offset where it can be split, with a helper
 * that decides which backslashes may start a new chunk.
 */
#include "render/rtf_cut.h"

#include <algorithm>
#include <cctype>

namespace {

bool IsCutBackslash(std::string_view text, std::size_t i) {
    if (text[i] != '\\') return false;
    const char before = text[i - 1];
    // "\*\word" and "\\" stay together; a backslash at the very end goes to the next chunk whole.
    if (before == '*' || before == '\\') return false;
    return i + 1 >= text.size() || text[i + 1] != '\\';
}

}  // namespace

std::size_t FindRtfCut(std::string_view text, std::size_t window) {
    std::size_t hexRun = 0;
    // The index runs from the window's last byte down to 1, so text[i - 1] always exists and
    // offset 0 is never answered as a cut.
    for (std::size_t i = std::min(window, text.size()); i-- > 1;) {
        const char c = text[i];
        if (c == ' ') return i + 1;
        if (c == '\n' && text[i - 1] == '\r') return i + 1;
        if (IsCutBackslash(text, i)) return i;
        if (std::isxdigit(static_cast<unsigned char>(c)) != 0) {
            // The count restarts at each non-hex byte, so with hex filling offsets 0 to 49 of a
            // 50-byte window the count reaches 37 at offset 13, leaving offsets 13 to 49 for the
            // next chunk.
            if (++hexRun == kHexCarry) return i;
        } else {
            hexRun = 0;
        }
    }
    return 0;
}
