/*
 * Keeps a document's table of character formats and turns each into GDI fonts and measurements.
 * Two open-addressed, double-hashed arrays map keys to record indexes: the identity hash finds an
 * existing format, and the sharing hash finds a record whose screen and printer fonts another
 * format can borrow, counting one more sharer in its useCount. FindOrAddFont looks a format up and
 * on a miss appends it through AppendFont and RealizeFont, which create or borrow the fonts and
 * measure them; ReleaseFontRef gives them back. The current index is -1 while a pending format,
 * possibly with mixed fields, waits for CurFontIndex to resolve it.
 */
#include "engine/font_table.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "engine/document.h"
#include "engine/paragraph.h"
#include "engine/run_list.h"
#include "platform/win/codepage.h"

namespace {

// The empty marker and any index at or past the count both read as a free slot.
bool SlotEmpty(const FontTable& table, std::int32_t value) {
    return value < 0 || value >= table.count;
}

// Double hashing: the first slot and the step come from one hash value.
struct Probe {
    unsigned slot;
    unsigned step;
    unsigned size;
    void Next() { slot = (slot + step) % size; }
};

// Example: with a size of 11 and h 25, the slot is 3 and the step is 25 % 9 = 7, so the probe
// visits 3, 10, 6, 2 and so on. The size must be above 2, and a step of 0 keeps probing one slot.
Probe StartProbe(unsigned h, unsigned size) {
    return {h % size, h % (size - 2), size};
}

void FillSlots(std::int32_t* slots, unsigned size) {
    std::fill(slots, slots + size, kFontSlotEmpty);
}

void EmptyHashes(FontTable& table) {
    FillSlots(table.identityHash, table.hashSize);
    FillSlots(table.sharingHash, table.hashSize);
}

// The first empty identity slot on key's probe path, or -1 when the path holds none.
int FreeIdentitySlot(const FontTable& table, const FontRecord& key) {
    Probe p = StartProbe(FontIdentityHash(key, table.hashSize), table.hashSize);
    for (int n = 0; n < kFontProbeLimit; ++n, p.Next()) {
        if (SlotEmpty(table, table.identityHash[p.slot])) return static_cast<int>(p.slot);
    }
    return -1;
}

// The hash gives up after its probe limit (a crowded table or a step of 0); the record is then
// found by comparing every record, so a format is never lost to record 0.
int ScanForFont(const FontTable& table, const FontRecord& key) {
    for (int i = 0; i < table.count; ++i) {
        if (SameFontIdentity(table.records[i], key)) return i;
    }
    return -1;
}

// The plain handles move with the copied records, so deleting the old array destroys no GDI
// object. When allocation fails, the old array stays and false is returned.
bool GrowRecords(FontTable& table, int needed) {
    if (needed <= table.capacity) return true;
    auto* grown = new (std::nothrow) FontRecord[needed];
    if (!grown) return false;
    std::copy(table.records, table.records + table.count, grown);
    delete[] table.records;
    table.records = grown;
    table.capacity = needed;
    return true;
}

std::string UpperFace(win::HDC dc) {
    char face[kFaceSize] = {};
    win::GetTextFace(dc, kFaceSize, face);
    return win::ToUpperBytes(face);
}

// Only the sharing key's fields go into the font; underline, shadow, raise and hidden are left
// out, so records differing only in those can draw with one GDI font.
win::HFONT CreateKeyFont(const FontRecord& key, const char* face, int charSet, int pitchAndFamily) {
    win::LOGFONT lf{};
    // The face is cut to what a LOGFONT holds; lf is zeroed, so the name stays terminated.
    std::memcpy(lf.lfFaceName, face, strnlen(face, win::LF_FACESIZE - 1));
    lf.lfHeight = key.height;
    lf.lfWidth = key.width;
    lf.lfWeight = key.bold ? win::FW_BOLD : win::FW_NORMAL;
    lf.lfItalic = key.italic ? 1 : 0;
    lf.lfStrikeOut = key.strike ? 1 : 0;
    lf.lfCharSet = static_cast<win::BYTE>(charSet);
    lf.lfPitchAndFamily = static_cast<win::BYTE>(pitchAndFamily);
    return win::CreateFontIndirect(&lf);
}

// Creates the screen font of a record that owns its fonts, following GDI's substitution of a face
// it does not have: the substitute's face, character set and family are asked for explicitly.
win::HFONT CreateScreenFont(FontTable& table, win::HDC dc, FontRecord& record, int index) {
    // First GDI is asked for the face with any character set and no family, and the face it really
    // selected is read back.
    win::HFONT font = CreateKeyFont(record, record.face, win::DEFAULT_CHARSET, 0);
    win::HGDIOBJ old = win::SelectObject(dc, font);
    win::TEXTMETRIC tm{};
    win::GetTextMetrics(dc, &tm);
    const std::string selected = UpperFace(dc);
    win::SelectObject(dc, old);
    // Both faces are upper case, so equality means GDI has the asked face; the font is kept and
    // its real face, set and family are recorded.
    if (selected == record.face) {
        std::strncpy(record.realFace, selected.c_str(), kFaceSize - 1);
        record.realCharSet = tm.tmCharSet;
        record.realPitchAndFamily = tm.tmPitchAndFamily;
        return font;
    }
    win::DeleteObject(font);
    // An earlier record of the same face has already learned GDI's substitute, so its answer is
    // reused without a probe font.
    const FontRecord* earlier = nullptr;
    for (int i = 0; i < index && i < table.count; ++i) {
        if (std::strncmp(table.records[i].face, record.face, kFaceSize) == 0 && table.records[i].screenFont) {
            earlier = &table.records[i];
            break;
        }
    }
    if (earlier) {
        std::memcpy(record.realFace, earlier->realFace, kFaceSize);
        record.realCharSet = earlier->realCharSet;
        record.realPitchAndFamily = earlier->realPitchAndFamily;
    } else {
        // Otherwise a probe font, asked with the record's own set (the default set asked as 0) and
        // family, shows which face, set and family GDI substitutes.
        const int charSet = record.charSet == win::DEFAULT_CHARSET ? 0 : record.charSet;
        win::HFONT probe = CreateKeyFont(record, record.face, charSet, record.family & 0xF0);
        old = win::SelectObject(dc, probe);
        win::GetTextMetrics(dc, &tm);
        std::memset(record.realFace, 0, kFaceSize);
        win::GetTextFace(dc, kFaceSize, record.realFace);
        win::SelectObject(dc, old);
        win::DeleteObject(probe);
        record.realCharSet = tm.tmCharSet;
        record.realPitchAndFamily = tm.tmPitchAndFamily;
    }
    // The final screen font names the substitute face, set and family explicitly.
    return CreateKeyFont(record, record.realFace, record.realCharSet, record.realPitchAndFamily & 0xF0);
}

// A printer whose fonts do not match the screen's closely enough gets a font of its own.
win::HFONT CreatePrinterFont(win::HDC screen, win::HDC printer, const FontRecord& record) {
    char sample[257];
    for (int i = 0; i < 256; ++i) sample[i] = static_cast<char>(i == 0 ? ' ' : i);
    sample[256] = '\0';
    auto widthOn = [&](win::HDC dc, win::HFONT font) {
        win::HGDIOBJ old = win::SelectObject(dc, font);
        const int w = TextExtent(dc, sample, 256);
        win::SelectObject(dc, old);
        return w;
    };
    // Widths are too far apart when they differ by more than a sixteenth of the first. Against
    // 1600, a width of 1700 passes (100 x 16 = 1600) and 1701 does not.
    auto offBy = [](int a, int b) { return std::abs(a - b) * 16 > std::max(a, 1); };
    const int screenWidth = widthOn(screen, record.screenFont);
    win::HGDIOBJ old = win::SelectObject(printer, record.screenFont);
    const std::string printerFace = UpperFace(printer);
    win::SelectObject(printer, old);
    // The printer maps the screen font to the same face at a close width, so both devices use one
    // handle, which RealizeFont marks kFontSameHandle.
    if (printerFace == record.face && !offBy(screenWidth, widthOn(printer, record.screenFont)))
        return record.screenFont;
    win::HFONT own = CreateKeyFont(record, record.face, record.charSet, record.family & 0xF0);
    if (!offBy(screenWidth, widthOn(printer, own))) return own;
    win::DeleteObject(own);
    win::TEXTMETRIC tm{};
    old = win::SelectObject(printer, record.screenFont);
    win::GetTextMetrics(printer, &tm);
    win::SelectObject(printer, old);
    FontRecord smaller = record;
    // As a last resort the size shrinks by 2 toward zero (height -40 becomes -38; sizes of 5 or
    // less stay), taking the weight and italic that the printer gave the screen font.
    if (std::abs(smaller.height) > 5) smaller.height += smaller.height < 0 ? 2 : -2;
    smaller.bold = tm.tmWeight > win::FW_MEDIUM;
    smaller.italic = tm.tmItalic;
    return CreateKeyFont(smaller, record.face, record.charSet, record.family & 0xF0);
}

// Ascent, descent, line height and overhang on one device, with shadow, underline and raise.
void MeasureDevice(win::HDC dc, win::HFONT font, FontRecord& record, FontMetrics& m) {
    win::HGDIOBJ old = win::SelectObject(dc, font);
    win::TEXTMETRIC tm{};
    win::GetTextMetrics(dc, &tm);
    // Overhang is what one glyph gains when it stands alone: twice the width of a single a less
    // the width of two, for example 2 x 9 - 17 = 1.
    m.overhang = 2 * TextExtent(dc, "a", 1) - TextExtent(dc, "aa", 2);
    const bool trueType = (tm.tmPitchAndFamily & win::TMPF_TRUETYPE) != 0;
    if (!trueType && m.overhang != 0) m.overhang = tm.tmOverhang;
    const ShadowParts shadow = UnpackShadow(record.shadow);
    m.ascent = tm.tmAscent + shadow.a;
    m.descent = tm.tmDescent + shadow.b;
    // Underlined text needs room below the baseline: at least 4 pixels of descent with the heavier
    // bit 0x100, otherwise 3.
    if (record.underline != 0) {
        const int below = (record.underline & 0x100) ? 4 : 3;
        m.descent = std::max(m.descent, below);
    }
    // Raise turns from half-points into whole pixels: 6 half-points at 0.75 points per pixel is 6
    // / 1.5 = 4. Those pixels move from the descent to the ascent. The descent still stays at
    // least one pixel above the shadow's vertical part.
    const int raise = static_cast<int>(record.raise / (2 * FontPointsPerPixel()));
    m.ascent += raise;
    m.descent = std::max(m.descent - raise, shadow.b + 1);
    m.lineHeight = m.ascent + m.descent;
    win::SelectObject(dc, old);
}

// Screen widths add up character by character, so one table per font serves every word. A width
// costs the platform a glyph load and a document uses few of the 256 bytes, so the table is filled
// a range at a time when layout first meets a byte of it; a printer standing in for the screen is
// measured at once, as a print job changes its mapping later.
void MeasureAdvances(const RYXTEXT* document, win::HDC dc, FontRecord& record) {
    std::fill(std::begin(record.advance), std::end(record.advance), kAdvanceUnmeasured);
    if (dc != document->printerDC) return;
    for (int first = 0; first < 256; first += kAdvanceRange)
        MeasureAdvance(document, record, static_cast<unsigned char>(first));
}

}  // namespace

std::uint16_t MeasureAdvance(const RYXTEXT* document, const FontRecord& record, unsigned char byte) {
    // The byte is rounded down to the start of its 16-byte range, so byte 65 measures 64 to 79 in
    // one call on the screen DC with the screen font.
    const unsigned first = byte & ~unsigned(kAdvanceRange - 1);
    int widths[kAdvanceRange] = {};
    const win::HDC dc = FontDevicesOf(document).screen;
    const win::HGDIOBJ old = win::SelectObject(dc, record.screenFont);
    win::GetCharWidth32(dc, first, first + kAdvanceRange - 1, widths);
    win::SelectObject(dc, old);
    // Widths are clamped below kAdvanceUnmeasured, so a measured advance can never read as
    // unmeasured.
    for (int i = 0; i < kAdvanceRange; ++i)
        record.advance[first + i] =
            static_cast<std::uint16_t>(std::clamp(widths[i], 0, kAdvanceUnmeasured - 1));
    return record.advance[byte];
}

namespace {

// Space width, fixed-pitch width, advances and flags, measured on the screen font.
void MeasureCommon(const RYXTEXT* document, win::HDC dc, FontRecord& record) {
    win::HGDIOBJ old = win::SelectObject(dc, record.screenFont);
    win::TEXTMETRIC tm{};
    win::GetTextMetrics(dc, &tm);
    MeasureAdvances(document, dc, record);
    record.spaceWidth = TextExtent(dc, " ", 1);
    // GDI sets TMPF_FIXED_PITCH for variable-pitch fonts, so a clear bit marks a fixed-pitch one.
    // Its character width is averaged over ten letters.
    const bool fixed = (tm.tmPitchAndFamily & win::TMPF_FIXED_PITCH) == 0;
    record.fixedCharWidth = fixed ? TextExtent(dc, "aaaaaaaaaa", 10) / 10.0 : 0;
    // The flags are assigned here, which clears kFontSameHandle, so RealizeFont adds that bit
    // after this call.
    record.realizedFlags =
        (fixed ? kFontFixedPitch : 0u) | ((tm.tmPitchAndFamily & win::TMPF_TRUETYPE) ? kFontTrueType : 0u);
    record.underlineByte = record.underline & 0xFF;
    record.strikeByte = record.strike ? 1 : 0;
    record.shadowWidth = UnpackShadow(record.shadow).a;
    win::SelectObject(dc, old);
}

void ReleaseOwnFonts(FontRecord& r) {
    if (r.printerFont && r.printerFont != r.screenFont) win::DeleteObject(r.printerFont);
    if (r.screenFont) win::DeleteObject(r.screenFont);
}

bool HasMixedField(const FontRecord& r) {
    const std::int32_t fields[] = {r.height, r.width, r.bold,   r.italic,  r.strike, r.underline,
                                   r.shadow, r.raise, r.hidden, r.charSet, r.family};
    return r.face[0] == '\0' ||
           std::find(std::begin(fields), std::end(fields), VALUE_MIXED) != std::end(fields);
}

std::int32_t FontAtCursor(const RYXTEXT* document) {
    const TextPos& at = document->cursor;
    if (at.par < 0 || at.par >= document->parCount) return 0;
    const ParRecord* par = DocPar(document, at.par);
    // This is the format of the character before the cursor, or of the first character at offset
    // 0. A cursor outside the paragraphs gives record 0.
    return RunsValueAt(&par->fontRuns, at.offset > 0 ? at.offset - 1 : 0);
}

}  // namespace

FontDevices FontDevicesOf(const RYXTEXT* document) {
    // A document without a window yet measures on a memory DC of the screen.
    static win::HDC measuringDC = win::CreateCompatibleDC(nullptr);
    return {document->windowDC ? document->windowDC : measuringDC, document->printerDC};
}

std::int32_t TextExtent(win::HDC dc, const char* text, std::int32_t count) {
    win::SIZE size{};
    win::GetTextExtentPoint32(dc, text, count, &size);
    return size.cx;
}

void AllocFontHash(RYXTEXT* document) {
    FontTable& table = document->fonts;
    delete[] table.identityHash;
    delete[] table.sharingHash;
    table.hashSize = kFontHashSize;
    table.identityHash = new std::int32_t[kFontHashSize];
    table.sharingHash = new std::int32_t[kFontHashSize];
    EmptyHashes(table);
}

void EmptyFontHashes(RYXTEXT* document) {
    EmptyHashes(document->fonts);
}

void InitFontTable(RYXTEXT* document) {
    FontTable& table = document->fonts;
    table.records = new FontRecord[2];
    table.capacity = 2;
    table.count = 0;
    AllocFontHash(document);
    FontRecord system;
    SetFontFace(system, "SYSTEM", kFaceSize);
    // Record 0 is the SYSTEM face at 10 points: at 0.75 points per pixel the height is -13,
    // truncated from -13.33.
    system.height = static_cast<int>(-10 / FontPointsPerPixel());
    system.charSet = 1;
    system.family = 0x20;
    table.current = 0;
    table.pending = FontRecord{};
    // The format is appended as record 0 through the normal lookup, which sets current and counts
    // an addition. Both are reset afterwards, so this first format does not count toward
    // compaction.
    FindOrAddFont(document, system, -1, -1);
    table.added = 0;
    table.current = 0;
}

int FindBaseFont(RYXTEXT* document, const FontRecord& key, int index) {
    FontTable& table = document->fonts;
    Probe p = StartProbe(FontSharingHash(key, table.hashSize), table.hashSize);
    for (int n = 0; n < kFontProbeLimit; ++n, p.Next()) {
        const std::int32_t v = table.sharingHash[p.slot];
        // The first empty slot on the path registers index as the owner of this sharing key and
        // reports no base, so later equal keys can share with it.
        if (SlotEmpty(table, v)) {
            table.sharingHash[p.slot] = index;
            return -1;
        }
        // A match is shared unless it already has kMaxShareCount sharers. In that case -1 is
        // returned and the slot is left as it is.
        if (SameFontSharing(table.records[v], key))
            return table.records[v].useCount < kMaxShareCount ? v : -1;
    }
    return -1;
}

int FindOrAddFont(RYXTEXT* document, const FontRecord& keyIn, int index, int base) {
    FontTable& table = document->fonts;
    FontRecord key;
    CopyFontKey(key, keyIn);
    ClampFontSize(key);
    // With an index, the record already exists, as during compaction. It is only entered into the
    // hashes and given a base, and 0 is returned.
    if (index >= 0) {
        const int shared = FindBaseFont(document, key, index);
        FontRecord& r = table.records[index];
        // A record that owns its fonts keeps them; only sharers take a base from the lookup.
        if (base >= 0 || r.base >= 0) r.base = base >= 0 ? base : shared;
        const int slot = FreeIdentitySlot(table, key);
        if (slot >= 0) table.identityHash[slot] = index;
        return 0;
    }
    Probe p = StartProbe(FontIdentityHash(key, table.hashSize), table.hashSize);
    int emptySlot = -1;
    // The probe stops at a match or at the first empty slot, which is kept for a new record.
    // Identity entries are only ever cleared all at once, so a key not met before an empty slot is
    // not in the hash.
    for (int n = 0; n < kFontProbeLimit && emptySlot < 0; ++n, p.Next()) {
        const std::int32_t v = table.identityHash[p.slot];
        if (SlotEmpty(table, v)) {
            emptySlot = static_cast<int>(p.slot);
        } else if (SameFontIdentity(table.records[v], key)) {
            return v;
        }
    }
    if (emptySlot < 0) {
        const int found = ScanForFont(table, key);
        if (found >= 0) return found;
    }
    const int newIndex = table.count;
    const int shareWith = FindBaseFont(document, key, newIndex);
    // When the records cannot grow, record 0 stands in for the format.
    if (AppendFont(document, key, shareWith, newIndex) < 0) return 0;
    if (emptySlot >= 0) table.identityHash[emptySlot] = newIndex;
    table.current = newIndex;
    ++table.added;
    return newIndex;
}

int AppendFont(RYXTEXT* document, const FontRecord& key, int base, int position) {
    FontTable& table = document->fonts;
    // A negative position means 0. A position at or past the count appends at the count; one
    // inside the table has its key overwritten in place.
    int index = std::max(position, 0);
    if (index >= table.count) {
        if (!GrowRecords(table, table.count + 3)) return -1;
        index = table.count++;
        table.records[index] = FontRecord{};
    }
    FontRecord& r = table.records[index];
    CopyFontKey(r, key);
    RealizeFont(document, r, key, base);
    return index;
}

int RealizeFont(RYXTEXT* document, FontRecord& record, const FontRecord& key, int base) {
    FontTable& table = document->fonts;
    const FontDevices devices = FontDevicesOf(document);
    CopyFontKey(record, key);
    // The index comes from the record's address, so record must be an element of table.records.
    const int index = static_cast<int>(&record - table.records);
    // A valid other base lends its handles and real face data and counts one more sharer.
    // Otherwise the record creates its own screen font, plus a printer font, or reuses the screen
    // handle when there is no printer.
    if (base >= 0 && base < table.count && base != index) {
        FontRecord& b = table.records[base];
        record.screenFont = b.screenFont;
        record.printerFont = b.printerFont;
        std::memcpy(record.realFace, b.realFace, kFaceSize);
        record.realCharSet = b.realCharSet;
        record.realPitchAndFamily = b.realPitchAndFamily;
        ++b.useCount;
        record.base = base;
    } else {
        record.base = -1;
        record.screenFont = CreateScreenFont(table, devices.screen, record, index);
        record.printerFont =
            devices.printer ? CreatePrinterFont(devices.screen, devices.printer, record) : record.screenFont;
    }
    // A sharer is measured too, because underline, shadow and raise can differ between sharers and
    // change the metrics.
    MeasureCommon(document, devices.screen, record);
    MeasureDevice(devices.screen, record.screenFont, record, record.screen);
    if (devices.printer) {
        MeasureDevice(devices.printer, record.printerFont, record, record.printer);
    } else {
        record.printer = record.screen;
    }
    record.useCount = 0;
    if (record.printerFont == record.screenFont) record.realizedFlags |= kFontSameHandle;
    return devices.printer ? 1 : 0;
}

void RealizeAllFonts(RYXTEXT* document) {
    FontTable& table = document->fonts;
    for (int i = 0; i < table.count; ++i) DeleteFontRecordGdi(document, i);
    for (int i = 0; i < table.count; ++i) {
        FontRecord& r = table.records[i];
        const FontRecord key = r;
        // A base comes before its sharers, which count themselves in again as they are realised.
        RealizeFont(document, r, key, r.base);
    }
}

void ReleaseFontRef(RYXTEXT* document, int index) {
    FontTable& table = document->fonts;
    if (index < 0 || index >= table.count) return;
    FontRecord& r = table.records[index];
    // A useCount of -1 marks a released record, so a second release does nothing.
    if (r.useCount < 0) return;
    // A sharer only gives back its count on the base, while an owner deletes its handles; either
    // way the handles are cleared.
    if (r.base >= 0) {
        if (r.base < table.count) --table.records[r.base].useCount;
    } else {
        ReleaseOwnFonts(r);
    }
    r.screenFont = r.printerFont = nullptr;
    r.useCount = -1;
}

void DeleteFontRecordGdi(RYXTEXT* document, int index) {
    FontTable& table = document->fonts;
    ReleaseFontRef(document, index);
    // The record is left at 0 rather than -1, so it reads as live with no sharers once it is
    // realised again.
    if (index >= 0 && index < table.count) table.records[index].useCount = 0;
}

void FreeFontRecords(RYXTEXT* document) {
    FontTable& table = document->fonts;
    // Records are released from the last one down, so a sharer placed after its base hands back
    // its count while the base is still live.
    for (int i = table.count - 1; i >= 0; --i) ReleaseFontRef(document, i);
    delete[] table.records;
    table.records = nullptr;
    table.count = 0;
    table.capacity = 0;
}

void FreeFontTable(RYXTEXT* document) {
    FontTable& table = document->fonts;
    FreeFontRecords(document);
    delete[] table.identityHash;
    delete[] table.sharingHash;
    table.identityHash = table.sharingHash = nullptr;
    table.hashSize = 0;
}

void ReplaceFontRecord(RYXTEXT* document, const FontRecord& key, int index) {
    FontTable& table = document->fonts;
    if (index < 0 || index >= table.count) return;
    const int oldCount = table.count;
    // Only the keys are kept, because each record is reset as it is appended again.
    auto* keys = new FontRecord[oldCount];
    for (int i = 0; i < oldCount; ++i) CopyFontKey(keys[i], table.records[i]);
    CopyFontKey(keys[index], key);
    ClampFontSize(keys[index]);
    const int current = table.current;
    // Every record, not only the replaced one, loses its fonts and is realised again, since the
    // new key may change which records can share.
    for (int i = oldCount - 1; i >= 0; --i) ReleaseFontRef(document, i);
    table.count = 0;
    EmptyHashes(table);
    // Every old record comes back at its own index, even one whose key now equals another's.
    for (int i = 0; i < oldCount; ++i) {
        const int slot = FreeIdentitySlot(table, keys[i]);
        // Count grows by one per append, so AppendFont puts key i back at index i, and
        // FindBaseFont lets it share with an earlier record that has an equal sharing key.
        const int base = FindBaseFont(document, keys[i], i);
        AppendFont(document, keys[i], base, i);
        if (slot >= 0 && table.identityHash[slot] == kFontSlotEmpty) table.identityHash[slot] = i;
    }
    delete[] keys;
    // If appends failed and left fewer records, record 0 becomes current.
    table.current = current < table.count ? current : 0;
    table.added = 0;
}

int CurFontIndex(RYXTEXT* document) {
    FontTable& table = document->fonts;
    if (table.current < 0) {
        // A pending format still marked mixed from a selection is laid over the format at the cursor.
        const int index = HasMixedField(table.pending) ? ApplyPendingFormat(document, FontAtCursor(document))
                                                       : FindOrAddFont(document, table.pending, -1, -1);
        // The pending key takes the resolved record's key, so no mixed field stays in it.
        CopyFontKey(table.pending, table.records[index]);
        table.current = index;
    }
    return table.current;
}

void CurFontMakePending(RYXTEXT* document) {
    FontTable& table = document->fonts;
    if (table.current < 0) return;
    CopyFontKey(table.pending, FontAt(table, table.current));
    table.current = -1;
}

int ApplyPendingFormat(RYXTEXT* document, int index) {
    FontTable& table = document->fonts;
    FontRecord r;
    CopyFontKey(r, FontAt(table, index));
    const FontRecord& p = table.pending;
    // Only what the pending format sets is laid over the record at index. The face is laid when it
    // is non-empty, height and width when neither mixed nor 0, and the rest when not mixed.
    // Example: pending bold 1 with every other field mixed turns a regular record into its bold
    // version.
    if (p.face[0]) std::memcpy(r.face, p.face, kFaceSize);
    auto lay = [](std::int32_t& field, std::int32_t value, bool alsoNonzero) {
        if (value != VALUE_MIXED && (!alsoNonzero || value != 0)) field = value;
    };
    lay(r.height, p.height, true);
    lay(r.width, p.width, true);
    lay(r.bold, p.bold, false);
    lay(r.italic, p.italic, false);
    lay(r.strike, p.strike, false);
    lay(r.underline, p.underline, false);
    lay(r.shadow, p.shadow, false);
    lay(r.raise, p.raise, false);
    lay(r.hidden, p.hidden, false);
    lay(r.charSet, p.charSet, false);
    lay(r.family, p.family, false);
    return FindOrAddFont(document, r, -1, -1);
}

bool MergeFormat(FontRecord& acc, const FontRecord& record, int& lowestHidden) {
    bool differ = false;
    // An empty accumulated face already means mixed, so it is not compared again.
    if (acc.face[0] && std::strncmp(acc.face, record.face, kFaceSize) != 0) {
        std::memset(acc.face, 0, kFaceSize);
        differ = true;
    }
    // A field that has become mixed stays mixed. differ is true only when this call makes the face
    // or a field mixed.
    auto merge = [&](std::int32_t& field, std::int32_t value) {
        if (field != VALUE_MIXED && field != value) {
            field = VALUE_MIXED;
            differ = true;
        }
    };
    lowestHidden = std::min(lowestHidden, record.hidden);
    merge(acc.height, record.height);
    merge(acc.width, record.width);
    merge(acc.bold, record.bold);
    merge(acc.italic, record.italic);
    merge(acc.strike, record.strike);
    merge(acc.underline, record.underline);
    merge(acc.shadow, record.shadow);
    merge(acc.raise, record.raise);
    merge(acc.hidden, record.hidden);
    merge(acc.charSet, record.charSet);
    merge(acc.family, record.family);
    return differ;
}
