// Realising LOGFONTs: face matching through fontconfig, character and cell heights, weights,
// widths, and the text metrics GDI reports.
#include "platform/win/font.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <bitset>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "platform/win/codepage.h"

namespace win {

namespace {

// Realised fonts are kept up to this many; the cache starts afresh when full.
constexpr size_t kCacheLimit = 512;

QString FaceName(const LOGFONT& font) {
    const size_t length = strnlen(font.lfFaceName, LF_FACESIZE);
    const std::u16string wide = AnsiToWide(std::string_view(font.lfFaceName, length));
    return QString(reinterpret_cast<const QChar*>(wide.data()), static_cast<qsizetype>(wide.size()));
}

BYTE Family(const LOGFONT& font) {
    return font.lfPitchAndFamily & 0xF0;
}

// Without a face name the family and pitch choose one of the three standard faces.
QString DefaultFace(const LOGFONT& font) {
    if ((font.lfPitchAndFamily & 0x03) == FIXED_PITCH || Family(font) == FF_MODERN) return "Courier New";
    if (Family(font) == FF_ROMAN) return "Times New Roman";
    return "Arial";
}

QFont::StyleHint StyleHint(const LOGFONT& font) {
    switch (Family(font)) {
        case FF_ROMAN:
            return QFont::Serif;
        case FF_MODERN:
            return QFont::TypeWriter;
        case FF_SCRIPT:
            return QFont::Cursive;
        case FF_DECORATIVE:
            return QFont::Decorative;
        default:
            return QFont::SansSerif;
    }
}

QFont BaseFont(const LOGFONT& font, const QString& face) {
    QFont qfont(face);
    qfont.setStyleHint(StyleHint(font), QFont::StyleStrategy(QFont::PreferNoShaping | QFont::PreferOutline));
    qfont.setKerning(false);
    qfont.setHintingPreference(QFont::PreferFullHinting);
    const int weight = font.lfWeight <= 0 ? FW_NORMAL : std::min<int>(font.lfWeight, 1000);
    qfont.setWeight(static_cast<QFont::Weight>(weight));
    qfont.setItalic(font.lfItalic != 0);
    if (font.lfQuality == 3 /* NONANTIALIASED_QUALITY */) {
        qfont.setStyleStrategy(QFont::StyleStrategy(qfont.styleStrategy() | QFont::NoAntialias));
    }
    return qfont;
}

int CellHeight(QFont qfont, int em) {
    qfont.setPixelSize(em);
    const QFontMetrics metrics(qfont);
    return metrics.ascent() + metrics.descent();
}

// The character height that gives a cell (ascent plus descent) of the height asked, or the
// nearest below it.
int EmForCell(const QFont& qfont, int cell) {
    constexpr int kProbe = 100;
    int em = std::max(1, static_cast<int>(std::lround(cell * double(kProbe) / CellHeight(qfont, kProbe))));
    for (int step = 0; step < 4 && em > 1 && CellHeight(qfont, em) > cell; ++step) --em;
    for (int step = 0; step < 4 && CellHeight(qfont, em + 1) <= cell; ++step) ++em;
    return em;
}

// A width asked for stretches the font from its natural average character width.
void ApplyWidth(QFont& qfont, int width) {
    if (width <= 0) return;
    const int natural = QFontMetrics(qfont).averageCharWidth();
    if (natural <= 0) return;
    qfont.setStretch(std::clamp(static_cast<int>(std::lround(width * 100.0 / natural)), 1, 4000));
}

// The face GDI reports: the one asked for when it was found, itself or as its metric-compatible
// stand-in; otherwise the face that fontconfig chose in its place.
QString SelectedFace(const QString& asked, const QString& found) {
    static const std::pair<const char*, const char*> kStandIns[] = {{"Arial", "Liberation Sans"},
                                                                    {"Times New Roman", "Liberation Serif"},
                                                                    {"Courier New", "Liberation Mono"}};
    if (asked.isEmpty()) return found;
    if (asked.compare(found, Qt::CaseInsensitive) == 0) return asked;
    for (const auto& [face, standIn] : kStandIns) {
        if (asked.compare(face, Qt::CaseInsensitive) == 0 && found == standIn) return asked;
    }
    return found;
}

BYTE PitchAndFamily(const LOGFONT& font, const QFontInfo& info) {
    BYTE family = Family(font);
    if (family == FF_DONTCARE) {
        const QString name = info.family();
        const bool serif =
            name.contains("Serif", Qt::CaseInsensitive) && !name.contains("Sans", Qt::CaseInsensitive);
        family = info.fixedPitch() ? FF_MODERN : serif || name.startsWith("Times") ? FF_ROMAN : FF_SWISS;
    }
    // In a TEXTMETRIC the low bit marks a proportional font.
    return static_cast<BYTE>(family | TMPF_TRUETYPE | TMPF_VECTOR |
                             (info.fixedPitch() ? 0 : TMPF_FIXED_PITCH));
}

// The bytes no installed font has a glyph for, by the face, weight and slant asked (which choose
// the fallback faces). Found once per style: looking through every fallback face costs far more
// than measuring the glyphs, and a document at a new size or zoom would pay it again.
using Unrenderable = std::bitset<256>;

const Unrenderable& UnrenderableBytes(const QFont& qfont, const QFontMetrics& fm) {
    static std::map<std::string, Unrenderable> known;  // lives for the whole process
    std::string key = qfont.family().toStdString();
    key += '/' + std::to_string(qfont.weight()) + '/' + std::to_string(qfont.italic()) + '/' +
           std::to_string(qfont.styleHint()) + '/' + std::to_string(qfont.styleStrategy());
    auto found = known.find(key);
    if (found != known.end()) return found->second;
    if (known.size() >= kCacheLimit) known.clear();
    Unrenderable none;
    for (int b = 0; b < 256; ++b)
        none[static_cast<size_t>(b)] = !fm.inFont(CharFromByte(static_cast<unsigned char>(b)));
    return known.emplace(std::move(key), none).first->second;
}

void FillMetrics(RealizedFont& r, const LOGFONT& font, int em, int dpi) {
    const QFontMetrics fm(r.font);
    TEXTMETRIC& tm = r.metrics;
    tm.tmAscent = fm.ascent();
    tm.tmDescent = fm.descent();
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max(0, tm.tmHeight - em);
    tm.tmExternalLeading = std::max(0, fm.leading());
    tm.tmAveCharWidth = fm.averageCharWidth();
    tm.tmMaxCharWidth = fm.maxWidth();
    tm.tmWeight = font.lfWeight <= 0 ? FW_NORMAL : font.lfWeight;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = dpi;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = font.lfItalic ? 0xFF : 0;
    tm.tmUnderlined = font.lfUnderline ? 0xFF : 0;
    tm.tmStruckOut = font.lfStrikeOut ? 0xFF : 0;
    tm.tmPitchAndFamily = PitchAndFamily(font, QFontInfo(r.font));
    tm.tmCharSet = font.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : font.lfCharSet;
    r.raw = QRawFont::fromFont(r.font);
    r.lineThickness = std::max(1, fm.lineWidth());
    r.underlineOffset = std::max(1, fm.underlinePos());
    r.strikeOutOffset = fm.strikeOutPos();
}

std::shared_ptr<const RealizedFont> Realize(const LOGFONT& font, int dpi) {
    auto r = std::make_shared<RealizedFont>();
    const QString asked = FaceName(font);
    r->font = BaseFont(font, asked.isEmpty() ? DefaultFace(font) : asked);
    int em;
    if (font.lfHeight < 0) {
        em = static_cast<int>(std::min<long long>(-static_cast<long long>(font.lfHeight), 32767));
    } else if (font.lfHeight > 0) {
        em = EmForCell(r->font, std::min<int>(font.lfHeight, 32767));
    } else {
        em = std::max(1, static_cast<int>(std::lround(12.0 * dpi / 72.0)));  // the default of 12 points
    }
    r->font.setPixelSize(std::max(1, em));
    ApplyWidth(r->font, font.lfWidth);
    r->face = SelectedFace(asked, QFontInfo(r->font).family());
    FillMetrics(*r, font, em, dpi);
    return r;
}

std::map<std::string, std::shared_ptr<const RealizedFont>>& FontCache() {
    static std::map<std::string, std::shared_ptr<const RealizedFont>> cache;
    static const bool cleared = [] {
        // Qt's fonts must go before the application does.
        qAddPostRoutine([] { FontCache().clear(); });
        return true;
    }();
    (void)cleared;
    return cache;
}

}  // namespace

// The advances of a range of bytes, in whole pixels, as QFontMetrics gives them one character at a
// time, and the primary face's glyph of each, drawn straight from it (0 for the others). The primary
// face's glyphs are measured straight from it in one call. A byte no face renders takes the primary
// face's missing-glyph advance, which is what the metrics answer for it; only a byte that a
// fallback face renders goes through the metrics, which find that face.
void RealizedFont::MeasureRange(int range) const {
    constexpr int kCount = 1 << kRangeShift;
    const int first = range * kCount;
    measured_ = static_cast<std::uint16_t>(measured_ | (1u << range));
    const QFontMetrics fm(font);
    if (!raw.isValid()) {
        for (int b = first; b < first + kCount; ++b) {
            glyphs_[static_cast<size_t>(b)] = 0;
            widths_[static_cast<size_t>(b)] =
                fm.horizontalAdvance(CharFromByte(static_cast<unsigned char>(b)));
        }
        return;
    }
    std::array<quint32, kCount + 1> glyphs{};  // the last is the missing glyph
    std::array<QPointF, kCount + 1> advances{};
    std::bitset<kCount> primary;
    for (int i = 0; i < kCount; ++i) {
        const QChar c = CharFromByte(static_cast<unsigned char>(first + i));
        int count = 1;
        if (raw.supportsCharacter(c) &&
            raw.glyphIndexesForChars(&c, 1, &glyphs[static_cast<size_t>(i)], &count) && count == 1)
            primary[static_cast<size_t>(i)] = true;
        else
            glyphs[static_cast<size_t>(i)] = 0;
    }
    raw.advancesForGlyphIndexes(glyphs.data(), advances.data(), static_cast<int>(glyphs.size()));
    const Unrenderable* unrenderable = nullptr;
    for (int i = 0; i < kCount; ++i) {
        const auto b = static_cast<size_t>(first + i);
        const QChar c = CharFromByte(static_cast<unsigned char>(b));
        // Printing characters the primary face has are drawn by their glyph.
        glyphs_[b] = primary[static_cast<size_t>(i)] && c.isPrint() && !c.isSpace()
                         ? glyphs[static_cast<size_t>(i)]
                         : 0;
        if (c.category() == QChar::Mark_NonSpacing) {
            widths_[b] = 0;
        } else if (primary[static_cast<size_t>(i)]) {
            widths_[b] = qRound(advances[static_cast<size_t>(i)].x());
        } else {
            if (!unrenderable) unrenderable = &UnrenderableBytes(font, fm);
            widths_[b] = (*unrenderable)[b] ? qRound(advances[kCount].x()) : fm.horizontalAdvance(c);
        }
    }
}

QChar CharFromByte(unsigned char byte) {
    static const std::array<QChar, 256> table = [] {
        std::array<QChar, 256> chars;
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            const std::u16string wide = AnsiToWide(std::string_view(&c, 1));
            chars[static_cast<size_t>(b)] = wide.empty() ? QChar(u'?') : QChar(wide[0]);
        }
        return chars;
    }();
    return table[byte];
}

std::shared_ptr<const RealizedFont> RealizeFont(const LOGFONT& font, int dpi) {
    auto& cache = FontCache();
    std::string key(reinterpret_cast<const char*>(&font), sizeof font);
    key.append(reinterpret_cast<const char*>(&dpi), sizeof dpi);
    auto found = cache.find(key);
    if (found != cache.end()) return found->second;
    if (cache.size() >= kCacheLimit) cache.clear();
    auto realized = Realize(font, dpi);
    cache.emplace(std::move(key), realized);
    return realized;
}

}  // namespace win
