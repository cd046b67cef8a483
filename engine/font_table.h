// The document's table of character formats. Font runs hold indexes into it; each distinct format
// is stored once and found again through a hash table over its identity key, and formats that
// differ only in what the engine draws itself (underline, shadow, raise, hidden) share GDI fonts,
// found through a second hash table over the sharing key.
#pragma once

#include <cstdint>

#include "engine/font_record.h"

struct RYXTEXT;

constexpr unsigned kFontHashSize = 4096;
constexpr std::int32_t kFontSlotEmpty = 0x7F7F7F7F;
constexpr int kFontProbeLimit = 101;  // comparisons of one hash lookup
constexpr int kFontCompactThreshold = 20;

// The devices a format is realised for: the window's DC and, while a printer is in use, its DC.
struct FontDevices {
    win::HDC screen = nullptr;
    win::HDC printer = nullptr;
};

// Plain fields of the document record; the table owns its arrays (FreeFontTable gives them back).
// `current` is the document's current font index.
struct FontTable {
    FontRecord* records = nullptr;  // owned, `capacity` elements
    int count = 0;
    int capacity = 0;
    std::int32_t* identityHash = nullptr;  // owned, `hashSize` slots of record indexes
    std::int32_t* sharingHash = nullptr;   // owned, `hashSize` slots of record indexes
    unsigned hashSize = 0;
    int added = 0;    // records added since the last compaction
    int current = 0;  // the format of typed text; -1 while `pending` waits
    FontRecord pending;
};

// The window's DC (or a screen memory DC before there is a window) and the printer DC.
FontDevices FontDevicesOf(const RYXTEXT* document);

void AllocFontHash(RYXTEXT* document);
void InitFontTable(RYXTEXT* document);
// Both hash tables without entries, as before re-entering every record.
void EmptyFontHashes(RYXTEXT* document);

// With index -1: the index of the record equal to key, added when new. With an index of 0 or more:
// re-enters that record into both hash tables (result 0).
int FindOrAddFont(RYXTEXT* document, const FontRecord& key, int index, int base);
int FindBaseFont(RYXTEXT* document, const FontRecord& key, int index);
int AppendFont(RYXTEXT* document, const FontRecord& key, int base, int position);
int RealizeFont(RYXTEXT* document, FontRecord& record, const FontRecord& key, int base);
void RealizeAllFonts(RYXTEXT* document);

void ReleaseFontRef(RYXTEXT* document, int index);
void DeleteFontRecordGdi(RYXTEXT* document, int index);
void FreeFontRecords(RYXTEXT* document);
void FreeFontTable(RYXTEXT* document);

// Writes key into an existing record and rebuilds the table around it; every index stays.
void ReplaceFontRecord(RYXTEXT* document, const FontRecord& key, int index);

// The current format and the pending one.
int CurFontIndex(RYXTEXT* document);
void CurFontMakePending(RYXTEXT* document);
int ApplyPendingFormat(RYXTEXT* document, int index);
// Marks every field of acc that differs in record as VALUE_MIXED (the face becomes empty); keeps the
// lowest hidden value met in lowestHidden. Answers whether any field differed.
bool MergeFormat(FontRecord& acc, const FontRecord& record, int& lowestHidden);

// The width of the text in the DC's font.
std::int32_t TextExtent(win::HDC dc, const char* text, std::int32_t count);

// Measures the screen advances of the range of bytes that holds `byte` into the record's table and
// answers the byte's.
std::uint16_t MeasureAdvance(const RYXTEXT* document, const FontRecord& record, unsigned char byte);

// The screen advance of a byte in a realised format. Inline: layout adds one up for every character.
inline std::uint16_t AdvanceOf(const RYXTEXT* document, const FontRecord& record, unsigned char byte) {
    const std::uint16_t width = record.advance[byte];
    return width != kAdvanceUnmeasured ? width : MeasureAdvance(document, record, byte);
}

// The record at index, or record 0 for an index outside the table. Inline: layout asks it for every
// word it measures.
inline const FontRecord& FontAt(const FontTable& table, int index) {
    return table.records[index >= 0 && index < table.count ? index : 0];
}
