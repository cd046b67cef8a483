/*
 * Exposes a copy of a FontDesc as a dispatch object. Each property is a getter and setter lambda
 * registered in a DispatchMap, capturing this and reading or writing desc_ directly. GetIDsOfNames
 * and Invoke only forward to that map. LogFontOf turns a description into a LOGFONT for a given
 * resolution.
 */
#include "platform/ole/font_object.h"

#include <algorithm>
#include <cstring>

#include "platform/ole/bstr.h"

namespace ole {
namespace {

constexpr int kPointsPerInch = 72;
constexpr SHORT kBoldWeight = 700;
constexpr SHORT kNormalWeight = 400;

}  // namespace

win::LOGFONT LogFontOf(const FontDesc& font, int pixelsPerInch) {
    win::LOGFONT log{};
    // Rounds to the nearest pixel. For example, 8 points at 96 pixels per inch gives (768 + 36) /
    // 72 = 11, so lfHeight is -11. The negative value asks for the character height rather than
    // the cell height.
    log.lfHeight = -(font.points * pixelsPerInch + kPointsPerInch / 2) / kPointsPerInch;
    log.lfWeight = font.weight;
    log.lfItalic = font.italic;
    log.lfUnderline = font.underline;
    log.lfStrikeOut = font.strikethrough;
    log.lfCharSet = static_cast<BYTE>(font.charset);
    // Cuts the name to LF_FACESIZE - 1 bytes, so the zeroed LOGFONT keeps a terminating NUL.
    const std::size_t length = std::min<std::size_t>(font.name.size(), win::LF_FACESIZE - 1);
    std::memcpy(log.lfFaceName, font.name.data(), length);
    return log;
}

FontObject::FontObject(const FontDesc& desc) : desc_(desc) {
    map_.AddTextProperty(
        DISPID_FONT_NAME, "Name", [this] { return BstrFromAnsi(desc_.name); },
        [this](const std::string& name) { desc_.name = name; });
    map_.AddLongProperty(
        DISPID_FONT_SIZE, "Size", VT_I4, [this] { return desc_.points; },
        [this](LONG points) { desc_.points = points; });
    // Bold and Weight share desc_.weight. A weight of 600 reads as not bold, and setting Bold
    // writes 700 or 400 over any weight that was there.
    map_.AddLongProperty(
        DISPID_FONT_BOLD, "Bold", VT_BOOL, [this] { return desc_.weight >= kBoldWeight ? 1 : 0; },
        [this](LONG bold) { desc_.weight = bold ? kBoldWeight : kNormalWeight; });
    AddFlag(DISPID_FONT_ITALIC, "Italic", &FontDesc::italic);
    AddFlag(DISPID_FONT_UNDER, "Underline", &FontDesc::underline);
    AddFlag(DISPID_FONT_STRIKE, "Strikethrough", &FontDesc::strikethrough);
    map_.AddLongProperty(
        DISPID_FONT_WEIGHT, "Weight", VT_I2, [this] { return desc_.weight; },
        [this](LONG weight) { desc_.weight = static_cast<SHORT>(weight); });
    map_.AddLongProperty(
        DISPID_FONT_CHARSET, "Charset", VT_I2, [this] { return desc_.charset; },
        [this](LONG charset) { desc_.charset = static_cast<SHORT>(charset); });
}

void FontObject::AddFlag(DISPID id, const char* name, bool FontDesc::*flag) {
    map_.AddLongProperty(
        id, name, VT_BOOL, [this, flag] { return desc_.*flag ? 1 : 0; },
        [this, flag](LONG value) { desc_.*flag = value != 0; });
}

HRESULT FontObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (!names || !ids || count == 0) return E_INVALIDARG;
    // Only the first name, the member, is looked up. Any parameter names stay DISPID_UNKNOWN, so
    // the call answers DISP_E_UNKNOWNNAME.
    std::fill(ids, ids + count, DISPID_UNKNOWN);
    // A null name is looked up as the empty string.
    ids[0] = map_.FindName(names[0] ? names[0] : u"");
    return ids[0] != DISPID_UNKNOWN && count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

HRESULT FontObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO*, UINT* argErr) {
    return map_.Invoke(id, flags, params, result, argErr);
}

}  // namespace ole
