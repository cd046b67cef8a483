// Font enumeration over the fonts fontconfig knows: families first, then the styles or sizes of one.
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QList>
#include <QStringList>
#include <cstring>

#include "platform/win/font.h"
#include "platform/win/gdi.h"
#include "platform/win/qt_text.h"

namespace win {

namespace {

constexpr int kScreenDpi = 96;
constexpr LONG kSampleHeight = -16;  // metrics of a scalable face are given at a 12-point size

void CopyFace(LOGFONT& font, const QString& family) {
    const std::string face = ToAnsi(family);
    std::strncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    font.lfFaceName[LF_FACESIZE - 1] = '\0';
}

// The font and its metrics at a height, as the screen realises them.
void Describe(const QString& family, const QString& style, LONG height, LOGFONT& font, TEXTMETRIC& metrics) {
    font = LOGFONT{};
    CopyFace(font, family);
    font.lfHeight = height;
    font.lfWeight = QFontDatabase::bold(family, style) ? FW_BOLD : FW_NORMAL;
    font.lfItalic = QFontDatabase::italic(family, style) ? 1 : 0;
    font.lfCharSet = ANSI_CHARSET;
    const bool fixed = QFontDatabase::isFixedPitch(family, style);
    font.lfPitchAndFamily = fixed ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_DONTCARE);
    metrics = RealizeFont(font, kScreenDpi)->metrics;
    if (QFontDatabase::isScalable(family, style)) metrics.tmPitchAndFamily |= TMPF_VECTOR | TMPF_TRUETYPE;
}

}  // namespace

int EnumFontFamilies(HDC, const char* face, FONTENUMPROC proc, LPARAM data) {
    if (proc == nullptr) return 0;
    int answer = 1;
    LOGFONT font;
    TEXTMETRIC metrics;
    if (face == nullptr || face[0] == '\0') {
        for (const QString& family : QFontDatabase::families()) {
            const QString style = QFontDatabase::styles(family).value(0);
            Describe(family, style, kSampleHeight, font, metrics);
            const DWORD type = QFontDatabase::isScalable(family, style) ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE;
            if ((answer = proc(&font, &metrics, type, data)) == 0) break;
        }
        return answer;
    }
    // A face that is not installed under its own name enumerates the family fontconfig gives for it.
    QString family = FromAnsi(face);
    if (!QFontDatabase::hasFamily(family)) family = QFontInfo(QFont(family)).family();
    if (!QFontDatabase::hasFamily(family)) return answer;
    for (const QString& style : QFontDatabase::styles(family)) {
        if (QFontDatabase::isScalable(family, style)) {
            Describe(family, style, kSampleHeight, font, metrics);
            if ((answer = proc(&font, &metrics, TRUETYPE_FONTTYPE, data)) == 0) return answer;
            continue;
        }
        for (const int points : QFontDatabase::pointSizes(family, style)) {
            Describe(family, style, -(points * kScreenDpi + 36) / 72, font, metrics);
            if ((answer = proc(&font, &metrics, RASTER_FONTTYPE, data)) == 0) return answer;
        }
    }
    return answer;
}

}  // namespace win
