// Metafiles in memory and the record interpreter that plays them.
#include "platform/win/metafile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "platform/win/gdi.h"
#include "platform/win/gdi_dib.h"

namespace win {

// An HMETAFILE points straight at one of these. objects comes from the header's object count and
// sets the size of the handle table that each playing makes.
struct MetafileObject {
    std::vector<BYTE> bytes;  // header and records, checked by SetMetaFileBitsEx
    WORD objects = 0;         // the size of the object table the records need
};

namespace {

// The header is nine 16-bit words (18 bytes). A record starts with three words: a 32-bit size
// counted in words, then the function word.
constexpr DWORD kHeaderWords = 9;
constexpr DWORD kRecordHeaderWords = 3;

// Every handle that SetMetaFileBitsEx has handed out and DeleteMetaFile has not yet freed is kept
// here. AsMetafile accepts only these, so any other pointer gets a null metafile.
std::set<MetafileObject*>& LiveMetafiles() {
    static auto* live = new std::set<MetafileObject*>;
    return *live;
}

MetafileObject* AsMetafile(HMETAFILE handle) {
    return LiveMetafiles().count(handle) != 0 ? handle : nullptr;
}

DWORD ReadDword(const BYTE* at) {
    DWORD value;
    // Offsets are only two-byte aligned, so the value is copied out instead of read through a
    // DWORD pointer.
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Walks the records: each must hold at least its own three words and end inside the bytes.
bool RecordsWellFormed(const std::vector<BYTE>& bytes) {
    // The walk starts after the header: the first record's size is at byte 18.
    std::size_t offset = kHeaderWords * 2;
    while (offset + kRecordHeaderWords * 2 <= bytes.size()) {
        const DWORD words = ReadDword(&bytes[offset]);
        // The size must cover its own three-word header and fit in the bytes that are left. With
        // 20 bytes left, a record may be 3 to 10 words.
        if (words < kRecordHeaderWords || words > (bytes.size() - offset) / 2) return false;
        WORD function;
        std::memcpy(&function, &bytes[offset + 4], sizeof function);
        // The end-of-file record finishes the check, and any bytes after it are accepted without
        // being read.
        if (function == META_EOF) return true;
        offset += std::size_t{words} * 2;
    }
    // Without an end record, the records must end exactly at the last byte. A header-only file of
    // 18 bytes passes, but a stray tail of 1 to 5 bytes fails.
    return offset == bytes.size();
}

// The parameters of one record, read as the interpreter needs them; reads past the record give 0.
class Params {
  public:
    // count_ is the number of parameter words after the three header words. A declared size below
    // three gives no parameters.
    Params(const METARECORD* record)
        : words_(record->rdParm), count_(record->rdSize >= kRecordHeaderWords ? record->rdSize - 3 : 0) {}
    DWORD count() const { return count_; }
    // This sign-extends the word: 0xFFFF reads as -1.
    int Int(DWORD i) const { return static_cast<std::int16_t>(Word(i)); }
    WORD Word(DWORD i) const {
        if (i >= count_) return 0;
        WORD value;
        std::memcpy(&value, words_ + i, sizeof value);
        return value;
    }
    // The low word comes first: words 0x1234 and 0x0001 give 0x00011234. When a word is past the
    // end, its half is 0.
    DWORD Dword(DWORD i) const { return Word(i) | (DWORD{Word(i + 1)} << 16); }
    // This pointer is not bounds-checked, so callers pair it with BytesFrom.
    const BYTE* Bytes(DWORD i) const { return reinterpret_cast<const BYTE*>(words_ + i); }
    // This is how many bytes remain from word i to the end of the record, or 0 when i is past the
    // end.
    std::size_t BytesFrom(DWORD i) const { return i < count_ ? std::size_t{count_ - i} * 2 : 0; }

  private:
    const WORD* words_;
    DWORD count_;
};

// Puts a new object into the first free slot of the table; without one the object is dropped.
void AddObject(HANDLETABLE* table, UINT objects, HGDIOBJ object) {
    // When object creation failed, the result takes no slot, so later indexes stay where the
    // records expect them.
    if (!object) return;
    for (UINT i = 0; i < objects; ++i) {
        if (!table->objectHandle[i]) {
            table->objectHandle[i] = object;
            return;
        }
    }
    // When the table is full, the object is deleted here so that it does not outlive the playing.
    DeleteObject(object);
}

HGDIOBJ* ObjectSlot(HANDLETABLE* table, UINT objects, WORD index) {
    // An index past the table gives null, and callers then skip the record.
    return index < objects ? &table->objectHandle[index] : nullptr;
}

// A DIB inside a record: its header must be one we read and its bits must lie inside the record.
bool PlayRecordDib(HDC dc, const Params& p, DWORD dibAt, int xDest, int yDest, int destWidth, int destHeight,
                   int xSrc, int ySrc, int srcWidth, int srcHeight, UINT usage, DWORD rop) {
    const std::size_t available = p.BytesFrom(dibAt);
    if (available < sizeof(BITMAPINFOHEADER)) return false;
    BITMAPINFOHEADER header;
    std::memcpy(&header, p.Bytes(dibAt), sizeof header);
    // A colour table over 256 entries is refused before any sizes are worked out from it.
    if (!DibHeaderValid(header) || header.biClrUsed > 256) return false;
    const std::size_t headerSize = DibHeaderSize(header);
    // A negative height marks a top-down DIB, and the row count is its absolute value.
    const std::size_t rows =
        static_cast<std::size_t>(header.biHeight < 0 ? -header.biHeight : header.biHeight);
    const std::size_t bitsSize = DibStride(header.biWidth, header.biBitCount) * rows;
    // The second test subtracts instead of adding, so large header values cannot wrap the sum and
    // pass.
    if (headerSize > available || bitsSize > available - headerSize) return false;
    // The record's words are only two-byte aligned; the DIB code reads the header as a structure.
    std::vector<BYTE> dib(p.Bytes(dibAt), p.Bytes(dibAt) + headerSize + bitsSize);
    StretchDIBits(dc, xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight,
                  dib.data() + headerSize, reinterpret_cast<const BITMAPINFO*>(dib.data()), usage, rop);
    return true;
}

HFONT FontFromRecord(const Params& p) {
    // The five integers and the eight flag bytes, which take four words, fill words 0 to 8, so
    // nine words are needed before the face name.
    if (p.count() < 9) return nullptr;
    LOGFONT font{};
    font.lfHeight = p.Int(0);
    font.lfWidth = p.Int(1);
    font.lfEscapement = p.Int(2);
    font.lfOrientation = p.Int(3);
    font.lfWeight = p.Int(4);
    const BYTE* flags = p.Bytes(5);
    font.lfItalic = flags[0];
    font.lfUnderline = flags[1];
    font.lfStrikeOut = flags[2];
    font.lfCharSet = flags[3];
    font.lfOutPrecision = flags[4];
    font.lfClipPrecision = flags[5];
    font.lfQuality = flags[6];
    font.lfPitchAndFamily = flags[7];
    // At most LF_FACESIZE - 1 bytes are copied, and the rest stays zero from the initialisation. A
    // longer name is cut short and then terminated on the next line.
    const std::size_t faceBytes = std::min<std::size_t>(p.BytesFrom(9), LF_FACESIZE - 1);
    std::memcpy(font.lfFaceName, p.Bytes(9), faceBytes);
    font.lfFaceName[LF_FACESIZE - 1] = '\0';
    return CreateFontIndirect(&font);
}

void PlayPoly(HDC dc, const Params& p, bool closed) {
    // Word 0 claims a point count, but only the pairs that are present are read. With 7 parameter
    // words, (7 - 1) / 2 = 3, so a claim of 5 draws 3 points.
    const DWORD count = std::min<DWORD>(p.Word(0), (p.count() - std::min<DWORD>(p.count(), 1)) / 2);
    std::vector<POINT> points(count);
    for (DWORD i = 0; i < count; ++i) points[i] = POINT{p.Int(1 + 2 * i), p.Int(2 + 2 * i)};
    if (closed) {
        Polygon(dc, points.data(), static_cast<int>(count));
    } else {
        Polyline(dc, points.data(), static_cast<int>(count));
    }
}

void PlayTextOut(HDC dc, const Params& p) {
    const DWORD length = p.Word(0);
    // The string is padded to whole words: 5 characters take 3 words. The y coordinate follows the
    // text, and x comes after it.
    const DWORD textWords = (length + 1) / 2;
    // The record must hold the length word, the text and both coordinates; otherwise nothing is
    // drawn.
    if (p.count() < 1 + textWords + 2) return;
    const std::string text(reinterpret_cast<const char*>(p.Bytes(1)), length);
    TextOut(dc, p.Int(2 + textWords), p.Int(1 + textWords), text.data(), static_cast<int>(length));
}

bool PlayStateRecord(HDC dc, WORD function, const Params& p) {
    // An answer of false means another group should try the function. PlayMetaFileRecord relies on
    // that to chain the groups.
    switch (function) {
        case META_SAVEDC:
            SaveDC(dc);
            return true;
        case META_RESTOREDC:
            RestoreDC(dc, p.Int(0));
            return true;
        case META_SETBKMODE:
            SetBkMode(dc, p.Word(0));
            return true;
        case META_SETMAPMODE:
            SetMapMode(dc, p.Word(0));
            return true;
        case META_SETROP2:
            SetROP2(dc, p.Word(0));
            return true;
        case META_SETSTRETCHBLTMODE:
            SetStretchBltMode(dc, p.Word(0));
            return true;
        case META_SETBKCOLOR:
            SetBkColor(dc, p.Dword(0));
            return true;
        case META_SETTEXTCOLOR:
            SetTextColor(dc, p.Dword(0));
            return true;
        case META_SETWINDOWORG:
            // Record parameters are stored in reverse order, so y is word 0 and x is word 1. The
            // recorder writes them the same way.
            SetWindowOrgEx(dc, p.Int(1), p.Int(0), nullptr);
            return true;
        case META_SETWINDOWEXT:
            SetWindowExtEx(dc, p.Int(1), p.Int(0), nullptr);
            return true;
        case META_SETVIEWPORTORG:
            SetViewportOrgEx(dc, p.Int(1), p.Int(0), nullptr);
            return true;
        case META_SETVIEWPORTEXT:
            SetViewportExtEx(dc, p.Int(1), p.Int(0), nullptr);
            return true;
        default:
            return false;
    }
}

bool PlayDrawingRecord(HDC dc, WORD function, const Params& p) {
    switch (function) {
        case META_MOVETO:
            MoveToEx(dc, p.Int(1), p.Int(0), nullptr);
            return true;
        case META_LINETO:
            LineTo(dc, p.Int(1), p.Int(0));
            return true;
        case META_RECTANGLE:
            // In reverse order the right-to-left reading gives left from word 3, top from word 2,
            // right from word 1 and bottom from word 0.
            Rectangle(dc, p.Int(3), p.Int(2), p.Int(1), p.Int(0));
            return true;
        case META_ELLIPSE:
            Ellipse(dc, p.Int(3), p.Int(2), p.Int(1), p.Int(0));
            return true;
        case META_POLYGON:
        case META_POLYLINE:
            PlayPoly(dc, p, function == META_POLYGON);
            return true;
        case META_TEXTOUT:
            PlayTextOut(dc, p);
            return true;
        case META_STRETCHDIB:
            // The raster operation fills words 0 and 1, the colour usage is word 2, and the eight
            // coordinates run backwards from word 10. The DIB starts at word 11, which is the
            // layout MetaFileRecorder::StretchDIBits writes.
            PlayRecordDib(dc, p, 11, p.Int(10), p.Int(9), p.Int(8), p.Int(7), p.Int(6), p.Int(5), p.Int(4),
                          p.Int(3), p.Word(2), p.Dword(0));
            return true;
        case META_DIBSTRETCHBLT:
            // This record has no usage word, so everything moves down by one, the DIB starts at
            // word 10, and RGB colours are assumed.
            PlayRecordDib(dc, p, 10, p.Int(9), p.Int(8), p.Int(7), p.Int(6), p.Int(5), p.Int(4), p.Int(3),
                          p.Int(2), DIB_RGB_COLORS, p.Dword(0));
            return true;
        default:
            return false;
    }
}

// Create records fill the first free slot. Select and delete records name a slot by its index,
// which is why deleting has to free the slot.
void PlayObjectRecord(HDC dc, HANDLETABLE* table, UINT objects, WORD function, const Params& p) {
    switch (function) {
        case META_CREATEPENINDIRECT:
            // The style is word 0, the width word 1 and the colour the dword at word 3. Word 2 is
            // not read.
            AddObject(table, objects, CreatePen(p.Word(0), p.Int(1), p.Dword(3)));
            break;
        case META_CREATEBRUSHINDIRECT: {
            // The style is word 0, the colour the dword at words 1 and 2, and the hatch word 3.
            LOGBRUSH brush{p.Word(0), p.Dword(1), p.Word(3)};
            AddObject(table, objects, CreateBrushIndirect(&brush));
            break;
        }
        case META_CREATEFONTINDIRECT:
            AddObject(table, objects, FontFromRecord(p));
            break;
        case META_SELECTOBJECT:
            if (HGDIOBJ* slot = ObjectSlot(table, objects, p.Word(0)); slot && *slot) SelectObject(dc, *slot);
            break;
        case META_DELETEOBJECT:
            // Deleting also clears the slot, so the next create record reuses it.
            if (HGDIOBJ* slot = ObjectSlot(table, objects, p.Word(0)); slot && *slot) {
                DeleteObject(*slot);
                *slot = nullptr;
            }
            break;
        default:
            break;
    }
}

// Every record between the header and the end-of-file record, in order.
template <typename Visit>
void ForEachRecord(const MetafileObject& metafile, Visit visit) {
    // This relies on RecordsWellFormed having passed at creation, so each size it reads stays
    // inside the bytes.
    std::size_t offset = kHeaderWords * 2;
    const std::vector<BYTE>& bytes = metafile.bytes;
    while (offset + kRecordHeaderWords * 2 <= bytes.size()) {
        const DWORD words = ReadDword(&bytes[offset]);
        // Records are copied out so that their words are aligned and cannot be read past.
        std::vector<WORD> record(std::size_t{words} + 1, 0);
        std::memcpy(record.data(), &bytes[offset], std::size_t{words} * 2);
        auto* r = reinterpret_cast<METARECORD*>(record.data());
        // When visit answers false, the walk stops at once.
        if (r->rdFunction == META_EOF || !visit(r)) return;
        offset += std::size_t{words} * 2;
    }
}

// The object table of one playing, with room for at least one entry.
struct ObjectTable {
    // At least one handle is allocated, so the table pointer is usable even when the header asks
    // for no objects. count still reports the header's value, which may be 0.
    explicit ObjectTable(WORD objects)
        : handles(std::max<std::size_t>(objects, 1), nullptr), count(objects) {}
    HANDLETABLE* table() { return reinterpret_cast<HANDLETABLE*>(handles.data()); }
    std::vector<HGDIOBJ> handles;
    UINT count;
};

}  // namespace

HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* data) {
    if (!data || size < kHeaderWords * 2) return nullptr;
    METAHEADER header;
    std::memcpy(&header, data, sizeof header);
    // Only memory and disk types are accepted, and the header size must be exactly nine words.
    if ((header.mtType != 1 && header.mtType != 2) || header.mtHeaderSize != kHeaderWords) return nullptr;
    auto metafile = std::make_unique<MetafileObject>();
    metafile->bytes.assign(data, data + size);
    metafile->objects = header.mtNoObjects;
    // When the records fail the check, the unique_ptr frees the copy and no handle is made.
    if (!RecordsWellFormed(metafile->bytes)) return nullptr;
    MetafileObject* handle = metafile.release();
    LiveMetafiles().insert(handle);
    return handle;
}

UINT GetMetaFileBitsEx(HMETAFILE handle, UINT size, void* buffer) {
    const MetafileObject* metafile = AsMetafile(handle);
    if (!metafile) return 0;
    const auto total = static_cast<UINT>(metafile->bytes.size());
    // With no buffer the caller gets the full size. With a buffer, at most size bytes are copied
    // and the count copied is returned.
    if (!buffer) return total;
    const UINT copied = std::min(size, total);
    std::memcpy(buffer, metafile->bytes.data(), copied);
    return copied;
}

// This adds width times absolute height for every DIB record with a valid header. It does not
// check that the bits are present.
long long MetafileBitmapPixels(HMETAFILE handle) {
    const MetafileObject* metafile = AsMetafile(handle);
    if (!metafile) return 0;
    long long pixels = 0;
    ForEachRecord(*metafile, [&pixels](const METARECORD* record) {
        const Params p(record);
        const DWORD dibAt = record->rdFunction == META_STRETCHDIB      ? 11
                            : record->rdFunction == META_DIBSTRETCHBLT ? 10
                                                                       : 0;
        if (dibAt != 0 && p.BytesFrom(dibAt) >= sizeof(BITMAPINFOHEADER)) {
            BITMAPINFOHEADER header;
            std::memcpy(&header, p.Bytes(dibAt), sizeof header);
            if (DibHeaderValid(header)) {
                const long long height =
                    header.biHeight < 0 ? -static_cast<long long>(header.biHeight) : header.biHeight;
                // The product is formed in long long, so widths and heights near the int limits do
                // not overflow before they are added.
                pixels += static_cast<long long>(header.biWidth) * height;
            }
        }
        return true;
    });
    return pixels;
}

BOOL DeleteMetaFile(HMETAFILE handle) {
    MetafileObject* metafile = AsMetafile(handle);
    if (!metafile) return FALSE;
    // The handle leaves the registry before it is freed, so a second delete answers FALSE.
    LiveMetafiles().erase(metafile);
    delete metafile;
    return TRUE;
}

BOOL PlayMetaFileRecord(HDC dc, HANDLETABLE* table, const METARECORD* record, UINT objects) {
    if (!dc || !table || !record) return FALSE;
    const Params p(record);
    const WORD function = record->rdFunction;
    // The state group is tried first, then drawing, then objects. A function that no group knows
    // is ignored, and the call still answers TRUE.
    if (PlayStateRecord(dc, function, p) || PlayDrawingRecord(dc, function, p)) return TRUE;
    PlayObjectRecord(dc, table, objects, function, p);
    return TRUE;
}

BOOL EnumMetaFile(HDC dc, HMETAFILE handle, MFENUMPROC proc, LPARAM data) {
    const MetafileObject* metafile = AsMetafile(handle);
    if (!metafile || !proc) return FALSE;
    ObjectTable objects(metafile->objects);
    BOOL completed = TRUE;
    ForEachRecord(*metafile, [&](METARECORD* record) {
        // proc gets this playing's own table. Whether it answers zero decides both whether the
        // walk goes on and what EnumMetaFile returns.
        completed = proc(dc, objects.table(), record, static_cast<int>(objects.count), data) != 0;
        return completed != FALSE;
    });
    // Objects still in the table are deleted after the walk, even when proc stopped it early.
    for (HGDIOBJ object : objects.handles) {
        if (object) DeleteObject(object);
    }
    return completed;
}

BOOL PlayMetaFile(HDC dc, HMETAFILE handle) {
    const MetafileObject* metafile = AsMetafile(handle);
    if (!metafile || !dc) return FALSE;
    // The DC's pen, brush and font are remembered, so they can be selected back in before the
    // table's objects are deleted.
    const HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN);
    const HGDIOBJ brush = GetCurrentObject(dc, OBJ_BRUSH);
    const HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
    ObjectTable objects(metafile->objects);
    ForEachRecord(*metafile, [&](METARECORD* record) {
        // PlayMetaFileRecord answers TRUE once dc and the table are set, so every record up to the
        // end is played.
        return PlayMetaFileRecord(dc, objects.table(), record, objects.count) != FALSE;
    });
    SelectObject(dc, pen);
    SelectObject(dc, brush);
    SelectObject(dc, font);
    for (HGDIOBJ object : objects.handles) {
        if (object) DeleteObject(object);
    }
    return TRUE;
}

// ---- Recording ----------------------------------------------------------------------------------

MetaFileRecorder::MetaFileRecorder() {
    // These are zeroed header words. Close fills them in once the sizes are known.
    bytes_.assign(kHeaderWords * 2, 0);
}

// The low byte is pushed first, so the bytes are little-endian whatever the host's byte order.
void MetaFileRecorder::PutWord(WORD word) {
    bytes_.push_back(static_cast<BYTE>(word & 0xFF));
    bytes_.push_back(static_cast<BYTE>(word >> 8));
}

void MetaFileRecorder::Record(WORD function, std::initializer_list<WORD> params) {
    const auto size = static_cast<DWORD>(kRecordHeaderWords + params.size());
    // The size is counted in words and split low word first. maxRecord_ keeps the largest one for
    // the header.
    PutWord(static_cast<WORD>(size & 0xFFFF));
    PutWord(static_cast<WORD>(size >> 16));
    PutWord(function);
    for (const WORD param : params) PutWord(param);
    maxRecord_ = std::max(maxRecord_, size);
}

void MetaFileRecorder::SetWindowOrgEx(int x, int y) {
    // y comes before x, because the player reads x from word 1 and y from word 0.
    Record(META_SETWINDOWORG, {static_cast<WORD>(y), static_cast<WORD>(x)});
}

void MetaFileRecorder::SetWindowExtEx(int x, int y) {
    Record(META_SETWINDOWEXT, {static_cast<WORD>(y), static_cast<WORD>(x)});
}

void MetaFileRecorder::SetTextColor(COLORREF color) {
    // The low word comes first, matching Params::Dword.
    Record(META_SETTEXTCOLOR, {static_cast<WORD>(color & 0xFFFF), static_cast<WORD>(color >> 16)});
}

void MetaFileRecorder::SetBkColor(COLORREF color) {
    Record(META_SETBKCOLOR, {static_cast<WORD>(color & 0xFFFF), static_cast<WORD>(color >> 16)});
}

void MetaFileRecorder::SetStretchBltMode(int mode) {
    Record(META_SETSTRETCHBLTMODE, {static_cast<WORD>(mode)});
}

void MetaFileRecorder::StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                                     int srcWidth, int srcHeight, const void* bits, std::size_t bitsSize,
                                     const void* info, std::size_t infoSize, DWORD rop) {
    // Each value is cut to 16 bits: coordinates outside the int16 range do not play back
    // unchanged.
    const auto w = [](int v) { return static_cast<WORD>(v); };
    // recordStart lets the size be rewritten once the DIB has been appended.
    const std::size_t recordStart = bytes_.size();
    // The parameters are written in the reverse of the order they are read. The DIB will start at
    // word 11, where PlayDrawingRecord looks for it.
    Record(META_STRETCHDIB,
           {static_cast<WORD>(rop & 0xFFFF), static_cast<WORD>(rop >> 16), w(DIB_RGB_COLORS), w(srcHeight),
            w(srcWidth), w(ySrc), w(xSrc), w(destHeight), w(destWidth), w(yDest), w(xDest)});
    // The DIB follows the parameters, padded to whole words; the record's size grows with it.
    const std::size_t dibWords = (infoSize + bitsSize + 1) / 2;
    // Room for the end record too: a picture's DIB runs to tens of megabytes, copied in once only
    // (and not cleared first).
    bytes_.reserve(bytes_.size() + dibWords * 2 + kRecordHeaderWords * 2);
    const auto* header = static_cast<const BYTE*>(info);
    const auto* pixels = static_cast<const BYTE*>(bits);
    bytes_.insert(bytes_.end(), header, header + infoSize);
    // With no bits, only their offset and size are kept. The record and the header still count
    // them, and CloseAroundBits leaves a gap for them there.
    if (pixels) {
        bytes_.insert(bytes_.end(), pixels, pixels + bitsSize);
    } else {
        bitsAt_ = bytes_.size();
        bitsLeftOut_ = bitsSize;
    }
    // When info and bits add up to an odd count, one pad byte follows the place where the bits
    // end.
    if ((infoSize + bitsSize) % 2 != 0) bytes_.push_back(0);
    // The 14 words that Record wrote are replaced by the full size: 3 header words, 11 parameter
    // words and the DIB words. Example: 40 + 1001 bytes give 521 DIB words and 535 in all.
    const auto size = static_cast<DWORD>(kRecordHeaderWords + 11 + dibWords);
    std::memcpy(&bytes_[recordStart], &size, sizeof size);
    maxRecord_ = std::max(maxRecord_, size);
}

std::vector<BYTE> MetaFileRecorder::Close() {
    Record(META_EOF, {});
    // The total size in words counts bits that were left out. The object count is 0, because the
    // recorder creates no objects.
    METAHEADER header{1,      static_cast<WORD>(kHeaderWords),
                      0x0300, static_cast<DWORD>((bytes_.size() + bitsLeftOut_) / 2),
                      0,      maxRecord_,
                      0};
    std::memcpy(bytes_.data(), &header, sizeof header);
    // The bytes are moved out, then the recorder is reset, so the next picture starts with a fresh
    // header and no bits left out.
    std::vector<BYTE> metafile = std::move(bytes_);
    bytes_.assign(kHeaderWords * 2, 0);
    maxRecord_ = 0;
    bitsAt_ = bitsLeftOut_ = 0;
    return metafile;
}

MetaFileRecorder::AroundBits MetaFileRecorder::CloseAroundBits() {
    // before ends where the left-out bits belong, and after holds the pad byte and the end record.
    // The caller writes bitsSize bytes between them.
    AroundBits parts;
    parts.bitsSize = bitsLeftOut_;
    // Without bits left out, all of it comes before them.
    const std::size_t at = bitsLeftOut_ > 0 ? bitsAt_ : SIZE_MAX;
    std::vector<BYTE> bytes = Close();
    parts.before.assign(bytes.begin(),
                        bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at, bytes.size())));
    parts.after.assign(bytes.begin() + static_cast<std::ptrdiff_t>(parts.before.size()), bytes.end());
    return parts;
}

}  // namespace win
