/*
 * Answers whether a page mask selects pages; PageMaskHasNoMore asks PageMaskSelects about each
 * later page.
 */
#include "render/page_mask.h"

#include <cstring>

bool PageMaskSelects(const char* mask, int page) {
    const int length = mask != nullptr ? static_cast<int>(std::strlen(mask)) : 0;
    if (length >= page + 1) return mask[page] != ' ';
    // Past the mask's end, "x >" selects page 5 and "x x" does not.
    return length == 0 || mask[length - 1] == '>';
}

bool PageMaskHasNoMore(const char* mask, int page, int pageCount) {
    for (int p = page + 1; p < pageCount; ++p) {
        if (PageMaskSelects(mask, p)) return false;
    }
    return true;
}

bool PageMaskIsBlank(const char* mask) {
    if (mask == nullptr) return true;
    for (; *mask != '\0'; ++mask) {
        if (*mask != ' ') return false;
    }
    return true;
}
