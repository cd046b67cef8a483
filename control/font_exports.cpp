// The format table of a control's document through the C interface: records written and read by
// index, sizes in points.
#include <cstdint>

#include "control/ctrl_from_dispatch.h"
#include "engine/export.h"
#include "engine/font_record.h"
#include "engine/font_table_api.h"
#include "platform/ole/bstr.h"

namespace {

using i16 = std::int16_t;

constexpr std::int32_t kMaxFaceName = 31;

void Put(i16* out, std::int32_t value) {
    if (out != nullptr) *out = static_cast<i16>(value);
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
