// Fonts through the C interface: the screen's font families and sizes, the current font of a
// control's document, and the records of its format table written and read by index (sizes in points).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "control/ctrl_from_dispatch.h"
#include "engine/call_context.h"
#include "engine/char_format.h"
#include "engine/document.h"
#include "engine/export.h"
#include "engine/font_record.h"
#include "engine/font_table.h"
#include "engine/font_table_api.h"
#include "engine/repaint.h"
#include "platform/ole/bstr.h"
#include "platform/win/application.h"
#include "platform/win/gdi.h"
#include "platform/win/paint.h"

namespace {

using i16 = std::int16_t;

constexpr std::int32_t kMaxFaceName = 31;

void Put(i16* out, std::int32_t value) {
    if (out != nullptr) *out = static_cast<i16>(value);
}

// The n-th family that the screen's enumeration yields.
struct FamilyWalk {
    int wanted = 0;
    int seen = 0;
    std::string face;
};

int CountFamily(const win::LOGFONT* font, const win::TEXTMETRIC*, win::DWORD, win::LPARAM data) {
    auto* walk = reinterpret_cast<FamilyWalk*>(data);
    if (walk->seen++ < walk->wanted) return 1;
    walk->face = font->lfFaceName;
    return 0;
}

// The n-th size of one face, or the mark that the face is scalable.
struct SizeWalk {
    int wanted = 0;
    int seen = 0;
    int logPixelsY = 96;
    bool scalable = false;
    int previousHeight = -1;
    i16 points = 0;
};

int CountSize(const win::LOGFONT*, const win::TEXTMETRIC* metrics, win::DWORD type, win::LPARAM data) {
    auto* walk = reinterpret_cast<SizeWalk*>(data);
    if (type & win::TRUETYPE_FONTTYPE ||
        metrics->tmPitchAndFamily & (win::TMPF_VECTOR | win::TMPF_TRUETYPE)) {
        walk->scalable = true;
        return 0;
    }
    const int height = metrics->tmAscent + metrics->tmDescent - metrics->tmInternalLeading;
    const int previous = walk->previousHeight;
    walk->previousHeight = height;
    if (walk->seen++ < walk->wanted) return 1;
    // A size met twice in a row is not a size of its own.
    walk->points = height == previous ? 0 : static_cast<i16>(std::lround(height * 72.0 / walk->logPixelsY));
    return 0;
}

int ScreenLogPixelsY() {
    win::HDC screen = win::GetDC(nullptr);
    const int dpi = win::GetDeviceCaps(screen, win::LOGPIXELSY);
    win::ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

}  // namespace

RYX_EXPORT i16 FontTablePut(CtrlRef ref, i16 index, i16 family, i16 charSet, const char* face, i16 size,
                            i16 width, i16 bold, i16 italic, i16 underline, i16 strike, i16 shadow,
                            i16 raise) {
    return WithCtrlContext<i16>(ref, 0, [=](CallContext* context) {
        return static_cast<i16>(FontTablePutRecord(context, index, family, charSet, face, kMaxFaceName,
                                                   FontPointsToHeight(size), width, bold, italic, underline,
                                                   shadow, raise, strike));
    });
}

// The face replaces the string in the caller's variable, which is freed.
RYX_EXPORT i16 FontTableGet(CtrlRef ref, i16 index, i16* family, i16* charSet, ole::BSTR* face, i16* size,
                            i16* width, i16* bold, i16* italic, i16* underline, i16* strike, i16* shadow,
                            i16* raise) {
    return WithCtrlContext<i16>(ref, 0, [=](CallContext* context) -> i16 {
        FontTableValues values;
        if (FontTableGetRecord(context, index, &values) == 0) return 0;
        Put(family, values.family);
        Put(charSet, values.charSet);
        if (face != nullptr) {
            ole::SysFreeString(*face);
            *face = values.face;
        } else {
            ole::SysFreeString(values.face);
        }
        Put(size, values.height == 0 ? 0 : FontHeightToPoints(values.height));
        Put(width, values.width);
        Put(bold, values.bold);
        Put(italic, values.italic);
        Put(underline, values.underline);
        Put(strike, values.strike);
        Put(shadow, values.shadow);
        Put(raise, values.raise);
        return -1;
    });
}

RYX_EXPORT ole::BSTR GET_FONTNAME(i16 n) {
    win::EnsureApplication();
    FamilyWalk walk;
    walk.wanted = n;
    if (n >= 0) win::EnumFontFamilies(nullptr, nullptr, CountFamily, reinterpret_cast<win::LPARAM>(&walk));
    return ole::BstrFromBytes(walk.face);
}

RYX_EXPORT i16 GET_FONTSIZE(i16 n, const char* face) {
    if (face == nullptr || face[0] == '\0') return 0;
    win::EnsureApplication();
    SizeWalk walk;
    walk.wanted = n;
    walk.logPixelsY = ScreenLogPixelsY();
    win::EnumFontFamilies(nullptr, face, CountSize, reinterpret_cast<win::LPARAM>(&walk));
    if (walk.scalable) return -1;
    return n < 0 ? 0 : walk.points;
}

// The face, character set and family become the pending format; the table's matching record is
// handed back through the three arguments before the format reaches the selection.
RYX_EXPORT void SET_FONT(CtrlRef ref, ole::BSTR* face, i16* charSet, i16* family) {
    WithCtrlContext<int>(ref, 0, [=](CallContext* context) {
        RYXTEXT* document = context->document;
        CurFontMakePending(document);
        FontRecord& pending = document->fonts.pending;
        if (family != nullptr) pending.family = std::max<std::int32_t>(*family, 0) << 4;
        if (charSet != nullptr) pending.charSet = *charSet;
        if (face != nullptr) SetFontFace(pending, ole::BytesFromBstr(*face).c_str(), kMaxFaceName);
        const FontRecord& chosen = FontAt(document->fonts, CurFontIndex(document));
        if (family != nullptr) *family = static_cast<i16>(chosen.family >> 4);
        if (charSet != nullptr) *charSet = static_cast<i16>(chosen.charSet);
        if (face != nullptr) {
            ole::SysFreeString(*face);
            *face = ole::BstrFromBytes(chosen.face);
        }
        CurFontMakePending(document);
        ApplyFormatToSel(context);
        RepaintAll(context);
        return 0;
    });
}
