// The document's header and footer texts, kept as the raw RTF of their groups: four of each, for all
// pages, left pages, right pages and the first page.
#pragma once

constexpr int kHeaderFooterSlots = 4;

struct HeaderFooter {
    HeaderFooter() = default;
    ~HeaderFooter();
    HeaderFooter(const HeaderFooter&) = delete;
    HeaderFooter& operator=(const HeaderFooter&) = delete;

    // Store a copy of the text (none stores an empty text); a slot outside 0-3 is ignored.
    void SetHeader(int slot, const char* text);
    void SetFooter(int slot, const char* text);
    // A fresh malloc'd copy, empty for an empty slot or one outside 0-3; the caller frees it. None
    // only when memory ran out.
    char* GetHeader(int slot) const;
    char* GetFooter(int slot) const;

    char* headers[kHeaderFooterSlots] = {};  // owned, malloc'd
    char* footers[kHeaderFooterSlots] = {};  // owned, malloc'd
};
