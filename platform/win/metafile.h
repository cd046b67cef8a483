// Windows metafiles: a recording of GDI calls as records of 16-bit words, kept in memory and
// played back onto any DC by our own record interpreter. Every metafile is checked when it is
// made, so playing one never reads past its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/win/types.h"

namespace win {

#pragma pack(push, 2)
// The 18-byte header at the start of every metafile; sizes are in 16-bit words.
struct METAHEADER {
    WORD mtType;        // 1 in memory, 2 on disk
    WORD mtHeaderSize;  // 9
    WORD mtVersion;
    DWORD mtSize;  // the whole metafile, header included
    WORD mtNoObjects;
    DWORD mtMaxRecord;
    WORD mtNoParameters;
};

// One record: its size in words (these three words included), its function and its parameters.
struct METARECORD {
    DWORD rdSize;
    WORD rdFunction;
    WORD rdParm[1];
};
#pragma pack(pop)

// The objects that the records of a metafile create, by the index that later records name them by.
struct HANDLETABLE {
    HGDIOBJ objectHandle[1];
};

using MFENUMPROC = int (*)(HDC dc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM data);

// Record functions that the interpreter plays.
constexpr WORD META_EOF = 0x0000;
constexpr WORD META_SAVEDC = 0x001E;
constexpr WORD META_SETBKMODE = 0x0102;
constexpr WORD META_SETMAPMODE = 0x0103;
constexpr WORD META_SETROP2 = 0x0104;
constexpr WORD META_SETSTRETCHBLTMODE = 0x0107;
constexpr WORD META_RESTOREDC = 0x0127;
constexpr WORD META_SELECTOBJECT = 0x012D;
constexpr WORD META_DELETEOBJECT = 0x01F0;
constexpr WORD META_SETBKCOLOR = 0x0201;
constexpr WORD META_SETTEXTCOLOR = 0x0209;
constexpr WORD META_SETWINDOWORG = 0x020B;
constexpr WORD META_SETWINDOWEXT = 0x020C;
constexpr WORD META_SETVIEWPORTORG = 0x020D;
constexpr WORD META_SETVIEWPORTEXT = 0x020E;
constexpr WORD META_LINETO = 0x0213;
constexpr WORD META_MOVETO = 0x0214;
constexpr WORD META_CREATEPENINDIRECT = 0x02FA;
constexpr WORD META_CREATEFONTINDIRECT = 0x02FB;
constexpr WORD META_CREATEBRUSHINDIRECT = 0x02FC;
constexpr WORD META_POLYGON = 0x0324;
constexpr WORD META_POLYLINE = 0x0325;
constexpr WORD META_ELLIPSE = 0x0418;
constexpr WORD META_RECTANGLE = 0x041B;
constexpr WORD META_TEXTOUT = 0x0521;
constexpr WORD META_DIBSTRETCHBLT = 0x0B41;
constexpr WORD META_STRETCHDIB = 0x0F43;

// A metafile from its bytes (header first), copied; null when the bytes are not a well-formed
// metafile (bad header, or a record that runs past the end).
HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* data);
// Copies up to size bytes of the metafile into buffer; answers the bytes copied, or the metafile's
// size when buffer is null; 0 for a handle that is not a live metafile.
UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, void* buffer);
// The pixels of the bitmaps that the metafile's records hold (the DIBs they stretch onto the DC),
// counted from their headers; 0 for a metafile without any or for no metafile.
long long MetafileBitmapPixels(HMETAFILE metafile);
BOOL DeleteMetaFile(HMETAFILE metafile);
// Plays every record onto the DC; the objects the metafile made are deleted afterwards and the DC
// gets back the objects it had selected.
BOOL PlayMetaFile(HDC dc, HMETAFILE metafile);
// Hands every record to proc (with the shared object table) until proc answers 0.
BOOL EnumMetaFile(HDC dc, HMETAFILE metafile, MFENUMPROC proc, LPARAM data);
// Plays one record; objects is the size of the table. Records of unknown function are skipped.
BOOL PlayMetaFileRecord(HDC dc, HANDLETABLE* table, const METARECORD* record, UINT objects);

// Records a metafile in memory, call by call, for code that builds one to store it (the RTF picture
// writer). The calls take the arguments of the GDI functions of the same names.
class MetaFileRecorder {
  public:
    MetaFileRecorder();
    MetaFileRecorder(const MetaFileRecorder&) = delete;
    MetaFileRecorder& operator=(const MetaFileRecorder&) = delete;

    void SetWindowOrgEx(int x, int y);
    void SetWindowExtEx(int x, int y);
    void SetTextColor(COLORREF color);
    void SetBkColor(COLORREF color);
    void SetStretchBltMode(int mode);
    // The packed DIB (header, colour table, bits; bitsSize bytes of bits) goes into the record. Null
    // bits are left out of the recording, for a writer that streams them itself (CloseAroundBits).
    void StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                       int srcHeight, const void* bits, std::size_t bitsSize, const void* info,
                       std::size_t infoSize, DWORD rop);
    // Ends the recording (CloseMetaFile) and hands over the metafile's bytes, header first, as
    // GetMetaFileBitsEx gives them and SetMetaFileBitsEx takes them; the recorder is empty afterwards.
    std::vector<BYTE> Close();
    // The same for a recording whose DIB bits were left out: the bytes before them and after them,
    // which with the bits between them are the metafile's bytes.
    struct AroundBits {
        std::vector<BYTE> before;
        std::size_t bitsSize = 0;
        std::vector<BYTE> after;
    };
    AroundBits CloseAroundBits();

  private:
    void PutWord(WORD word);
    void Record(WORD function, std::initializer_list<WORD> params);
    std::vector<BYTE> bytes_;
    DWORD maxRecord_ = 0;
    std::size_t bitsAt_ = 0;       // where the bits left out belong
    std::size_t bitsLeftOut_ = 0;  // and how many they are
};

}  // namespace win
