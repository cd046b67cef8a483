// The tag searches of the C interface, as planwriter links them.
#include <cstdint>

#include "control/ctrl_from_dispatch.h"
#include "control/ryx32_ctrl.h"
#include "engine/export.h"
#include "engine/tag_search.h"

namespace {

// Searches run on the control's window and open their own call context.
template <typename Search>
std::int32_t TagSearch(CtrlRef ref, Search search) {
    CRyx32Ctrl* control = CtrlFromDispatch(ref);
    return control != nullptr ? search(control, control->GetHwnd()) : 0;
}

}  // namespace

RYX_EXPORT std::int32_t FIND_HTAG(CtrlRef ref, std::int32_t value, std::int32_t count) {
    return TagSearch(ref, [=](CRyx32Ctrl* control, win::HWND window) {
        return FindHTag(control, window, value, count, 0);
    });
}

RYX_EXPORT std::int32_t FIND_NTAG(CtrlRef ref, std::int32_t value, std::int32_t count) {
    return TagSearch(ref, [=](CRyx32Ctrl* control, win::HWND window) {
        return FindNTag(control, window, value, count, 0);
    });
}

RYX_EXPORT std::int32_t FIND_PTAG(CtrlRef ref, std::int32_t value, std::int32_t count) {
    return TagSearch(ref, [=](CRyx32Ctrl* control, win::HWND window) {
        return FindPTagPars(control, window, value, count);
    });
}
