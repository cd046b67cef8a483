// One character format of a document: the format key that tells formats apart, and the GDI fonts
// and metrics that layout and painting read once the format has been realised.
#pragma once

#include <cstdint>

#include "platform/win/gdi.h"

// A field of a merged or pending format whose value differs over the selection, or that a setter
// leaves unchanged.
constexpr int VALUE_MIXED = -4096;

constexpr int kFaceSize = 32;       // bytes of the face field, NUL included
constexpr int kHiddenText = 32000;  // the hidden field of hidden text
constexpr int kMinPoints = 2;       // the table keeps sizes between these
constexpr int kMaxPoints = 2000;
constexpr int kSingleUnderline = 1024;  // what -1 means as an underline word
constexpr int kMaxShareCount = 32000;   // a base shared this often takes no more sharers

// Bits of FontRecord::realizedFlags.
constexpr unsigned kFontSameHandle = 1;  // printer and screen use one GDI font
constexpr unsigned kFontTrueType = 2;
constexpr unsigned kFontFixedPitch = 4;

// An advance not yet measured (AdvanceOf in font_table.h measures it); no byte is this wide.
constexpr std::uint16_t kAdvanceUnmeasured = 0xFFFF;
constexpr int kAdvanceRange = 16;  // bytes measured together

// Ascent, descent and line height of a realised format on one device, with shadow, underline and
// raise applied.
struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int lineHeight = 0;
    int overhang = 0;
};

struct FontRecord {
    // Identity key (face through hidden) and sharing key (face through strike-out).
    char face[kFaceSize] = {};  // upper case; empty in a merged record means mixed
    std::int32_t height = 0;    // LOGFONT height in pixels
    std::int32_t width = 0;     // 0: the face's own
    std::int32_t bold = 0;
    std::int32_t italic = 0;
    std::int32_t strike = 0;
    std::int32_t underline = 0;  // style << 10 | 0x100 heavier | low byte
    std::int32_t shadow = 0;     // a << 12 | b << 8 | c << 4 | d
    std::int32_t raise = 0;      // half-points, positive raises
    std::int32_t hidden = 0;     // 0 or kHiddenText
    // Outside both keys.
    std::int32_t charSet = 1;
    std::int32_t family = 0;  // family << 4, pitch bits clear

    // Realised data, filled by RealizeFont.
    int realCharSet = 0;
    int realPitchAndFamily = 0;
    win::HFONT screenFont = nullptr;   // owned unless base >= 0
    win::HFONT printerFont = nullptr;  // owned unless base >= 0 or kFontSameHandle
    unsigned realizedFlags = 0;
    FontMetrics screen;
    FontMetrics printer;
    int shadowWidth = 0;
    int spaceWidth = 0;
    // The screen advance of every byte: layout measures words by adding these, with no GDI call.
    // Filled a range at a time on first use, as a cache of the realised screen font.
    mutable std::uint16_t advance[256] = {};
    double fixedCharWidth = 0;
    char realFace[kFaceSize] = {};
    int underlineByte = 0;
    int strikeByte = 0;
    int base = -1;              // record whose GDI fonts this one shares; -1 owns its own
    std::int16_t useCount = 0;  // records sharing this one's fonts; -1 once released
    int newIndex = -1;          // used while compacting
    int rtfNumber = 0;          // the entry of the RTF font table being written
};

// The key part (face through family) of src copied over dst; the realised part of dst stays.
void CopyFontKey(FontRecord& dst, const FontRecord& src);
// Formats equal in face through hidden are one format; faces compare without regard to case.
bool SameFontIdentity(const FontRecord& a, const FontRecord& b);
// Formats equal in face through strike-out can draw with the same GDI fonts.
bool SameFontSharing(const FontRecord& a, const FontRecord& b);
// Hash of the identity key (68 bytes) or of the sharing key (52 bytes), each byte upper-cased.
unsigned FontIdentityHash(const FontRecord& record, unsigned size);
unsigned FontSharingHash(const FontRecord& record, unsigned size);

// Face text copied into the face field: at most count bytes and 31 characters, upper-cased.
void SetFontFace(FontRecord& record, const char* face, int count);

// Points per screen pixel (twips of a pixel / 20), and size conversions with it.
float FontPointsPerPixel();
int FontHeightToPoints(int height);  // |height x factor| rounded
int FontPointsToHeight(int points);  // -(points / factor), rounded
// Keeps the record's size between kMinPoints and kMaxPoints (a height of 0 becomes the smallest).
void ClampFontSize(FontRecord& record);

void FontRecordToLogFont(win::LOGFONT& font, const FontRecord& record);
void LogFontToFontRecord(FontRecord& record, const win::LOGFONT& font);

struct ShadowParts {
    int a = 0;  // horizontal extent in pixels
    int b = 0;  // vertical extent in pixels
    int c = 0;
    int d = 0;
};
ShadowParts UnpackShadow(int word);

struct UnderlineParts {
    int style = 0;  // bits 10 to 13
    bool heavy = false;
    int low = 0;
};
UnderlineParts UnpackUnderline(int word);
// What a setter stores for an underline value: -1 is single underline, below -1 none.
int NormalizeUnderline(int value);
