// The print exports that name a control: the host's reference is resolved to the control object and
// the engine prints its document.
#include <cstdint>

#include "control/ctrl_from_dispatch.h"
#include "engine/export.h"
#include "render/print_default.h"
#include "render/print_exports.h"
#include "render/print_state.h"

using i16 = std::int16_t;
using i32 = std::int32_t;

// The host's reference and all the range arguments go to PrintRange, and its answer is narrowed to
// 16 bits.
RYX_EXPORT i16 RYX_PRINT(CtrlRef ref, i32* y, i32 top, i32 height, i32 left, i32 width, i32 first, i32 last,
                         i16 flags) {
    CRyx32Ctrl* control = CtrlFromDispatch(ref);
    // An unresolved reference or a null y answers kPrintNoControl without printing. Both
    // PrintRange and PrintIntoRegion are handed y as a pointer.
    if (control == nullptr || y == nullptr) return kPrintNoControl;
    return static_cast<i16>(PrintRange(control, y, top, height, left, width, first, last, flags, false));
}

RYX_EXPORT i16 RYX_PRINT_REGION(CtrlRef ref, i32* y, i32 height, i32 left, i32 width, i32 first, i32 last,
                                i16 flags) {
    CRyx32Ctrl* control = CtrlFromDispatch(ref);
    if (control == nullptr || y == nullptr) return kPrintNoControl;
    return static_cast<i16>(PrintIntoRegion(control, y, height, left, width, first, last, flags));
}

// This export and PRINT_RYXTEXTPAGES take no y, so only the control is checked. Here first and
// last arrive as 16-bit values.
RYX_EXPORT i16 PRINT_RYXTEXT(CtrlRef ref, i32 topMargin, i32 bottomMargin, i32 left, i32 width, i16 first,
                             i16 last, i16 flags) {
    CRyx32Ctrl* control = CtrlFromDispatch(ref);
    if (control == nullptr) return kPrintNoControl;
    return static_cast<i16>(PrintRyxText(control, topMargin, bottomMargin, left, width, first, last, flags));
}

RYX_EXPORT i16 PRINT_RYXTEXTPAGES(CtrlRef ref, i32 topMargin, i32 bottomMargin, i32 left, i32 width,
                                  const char* mask, i16 flags) {
    CRyx32Ctrl* control = CtrlFromDispatch(ref);
    if (control == nullptr) return kPrintNoControl;
    // The page mask is handed on as given, with no check of its own.
    return static_cast<i16>(PrintRyxTextPages(control, topMargin, bottomMargin, left, width, mask, flags));
}
