#include "engine/font_record.h"

#include <cmath>
#include <cstring>

#include "engine/units.h"
#include "platform/win/codepage.h"

namespace {

// The key fields as the bytes that hash them: the face, then each 32-bit field low byte first.
template <typename Fn>
void ForEachKeyByte(const FontRecord& r, int fieldCount, Fn&& fn) {
    // Bytes behind the face's NUL are no part of the format and hash as 0.
    bool ended = false;
    for (char c : r.face) {
        ended = ended || c == '\0';
        fn(static_cast<unsigned char>(ended ? 0 : win::ToUpperByte(c)));
    }
    const std::int32_t fields[] = {r.height,    r.width,  r.bold,  r.italic, r.strike,
                                   r.underline, r.shadow, r.raise, r.hidden};
    for (int i = 0; i < fieldCount; ++i) {
        auto v = static_cast<std::uint32_t>(fields[i]);
        for (int b = 0; b < 4; ++b)
            fn(static_cast<unsigned char>(win::ToUpperByte(char((v >> (8 * b)) & 0xFF))));
    }
}

unsigned KeyHash(const FontRecord& r, int fieldCount, unsigned size) {
    // The bytes' sum taken modulo the size once is the running sum kept modulo the size: some
    // seventy bytes cannot overflow it, and the lookup is made for every run of text read.
    unsigned sum = 0;
    ForEachKeyByte(r, fieldCount, [&](unsigned char byte) { sum += byte; });
    return sum % size;
}

// Faces end at their NUL or at the field's end and compare without regard to ASCII case.
bool SameFace(const FontRecord& a, const FontRecord& b) {
    for (int i = 0; i < kFaceSize; ++i) {
        const char x = win::ToLowerByte(a.face[i]);
        if (x != win::ToLowerByte(b.face[i])) return false;
        if (x == '\0') return true;
    }
    return true;
}

int RoundHalfAway(double v) {
    return static_cast<int>(std::lround(v));
}

}  // namespace

void CopyFontKey(FontRecord& dst, const FontRecord& src) {
    std::memcpy(dst.face, src.face, kFaceSize);
    dst.height = src.height;
    dst.width = src.width;
    dst.bold = src.bold;
    dst.italic = src.italic;
    dst.strike = src.strike;
    dst.underline = src.underline;
    dst.shadow = src.shadow;
    dst.raise = src.raise;
    dst.hidden = src.hidden;
    dst.charSet = src.charSet;
    dst.family = src.family;
}

// The numbers first: formats of one face that the hash puts together differ in them.
bool SameFontSharing(const FontRecord& a, const FontRecord& b) {
    return a.height == b.height && a.width == b.width && a.bold == b.bold && a.italic == b.italic &&
           a.strike == b.strike && SameFace(a, b);
}

bool SameFontIdentity(const FontRecord& a, const FontRecord& b) {
    return a.underline == b.underline && a.shadow == b.shadow && a.raise == b.raise && a.hidden == b.hidden &&
           SameFontSharing(a, b);
}

unsigned FontIdentityHash(const FontRecord& record, unsigned size) {
    return KeyHash(record, 9, size);
}
unsigned FontSharingHash(const FontRecord& record, unsigned size) {
    return KeyHash(record, 5, size);
}

void SetFontFace(FontRecord& record, const char* face, int count) {
    std::memset(record.face, 0, kFaceSize);
    if (!face) return;
    int n = 0;
    while (n < count && n < kFaceSize - 1 && face[n]) {
        record.face[n] = win::ToUpperByte(face[n]);
        ++n;
    }
}

float FontPointsPerPixel() {
    // The twips of one screen pixel, read to three decimals, times 1/20.
    static const float factor = static_cast<float>(PxToTwipsY(1000)) / 1000.0f * 0.05f;
    return factor;
}

int FontHeightToPoints(int height) {
    if (height == 0) return 0;
    return RoundHalfAway(std::fabs(height * FontPointsPerPixel()));
}

int FontPointsToHeight(int points) {
    return -RoundHalfAway(points / FontPointsPerPixel());
}

void ClampFontSize(FontRecord& record) {
    const int points = FontHeightToPoints(record.height);
    if (points < kMinPoints) record.height = FontPointsToHeight(kMinPoints);
    if (points > kMaxPoints) record.height = FontPointsToHeight(kMaxPoints);
}

void FontRecordToLogFont(win::LOGFONT& font, const FontRecord& record) {
    font = {};
    font.lfPitchAndFamily = static_cast<win::BYTE>(record.family);
    font.lfCharSet = static_cast<win::BYTE>(record.charSet);
    std::memcpy(font.lfFaceName, record.face, kFaceSize);
    font.lfFaceName[win::LF_FACESIZE - 1] = '\0';
    font.lfHeight = record.height;
    font.lfWidth = record.width;
    font.lfWeight = record.bold ? win::FW_BOLD : win::FW_NORMAL;
    font.lfItalic = record.italic ? 1 : 0;
    font.lfUnderline = record.underline ? 1 : 0;
    font.lfStrikeOut = record.strike ? 1 : 0;
}

void LogFontToFontRecord(FontRecord& record, const win::LOGFONT& font) {
    record.family = font.lfPitchAndFamily & 0xF0;
    record.charSet = font.lfCharSet;
    SetFontFace(record, font.lfFaceName, win::LF_FACESIZE);
    record.height = font.lfHeight;
    record.width = font.lfWidth;
    record.bold = font.lfWeight > win::FW_MEDIUM ? 1 : 0;
    record.italic = font.lfItalic ? 1 : 0;
    record.underline = font.lfUnderline ? 1 : 0;
    record.strike = font.lfStrikeOut ? 1 : 0;
}

ShadowParts UnpackShadow(int word) {
    const auto w = static_cast<unsigned>(word);
    return {int((w >> 12) & 15), int((w >> 8) & 15), int((w >> 4) & 15), int(w & 15)};
}

UnderlineParts UnpackUnderline(int word) {
    if (word == VALUE_MIXED) return {0, false, 16};
    if (word == -1) word = kSingleUnderline;
    const auto w = static_cast<unsigned>(word);
    return {int((w >> 10) & 15), (w & 0x100) != 0, int(w & 0xFF)};
}

int NormalizeUnderline(int value) {
    if (value == -1) return kSingleUnderline;
    return value < -1 ? 0 : value;
}
