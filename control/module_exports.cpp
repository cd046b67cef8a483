// The C exports around extension modules: registration, the outside module's state, the embedding
// servers of the system profile, and the two entries that a module's objects call back.
#include <cstdint>
#include <string>
#include <string_view>

#include "control/ctrl_events.h"
#include "control/ctrl_registry.h"
#include "control/ext_modules.h"
#include "control/ryx32_ctrl.h"
#include "engine/export.h"
#include "engine/ext_object.h"
#include "platform/ole/bstr.h"
#include "platform/win/codepage.h"
#include "platform/win/profile.h"

namespace {

constexpr int kRunMode = 2;
constexpr win::DWORD kServerListSize = 4400;

// The n-th entry (from 1) of a list of NUL-ended texts closed by another NUL; empty past its end.
std::string_view NthListEntry(const char* list, int n) {
    std::string_view entry(list);
    for (int i = 1; i < n && !entry.empty(); ++i) entry = std::string_view(entry.data() + entry.size() + 1);
    return entry;
}

}  // namespace

RYX_EXPORT std::int16_t RYX_REGNEWEXTERN(std::int16_t quiet, const char* path) {
    if (path == nullptr) return 2;
    return static_cast<std::int16_t>(ExtModuleRegister(quiet != 0, path));
}

RYX_EXPORT void RYX_UNREGOLE() {
    ExtModulesClear();
}

RYX_EXPORT std::int16_t RYX_RYXOLELOADED() {
    return OleExtModuleState() == -1 ? -1 : 0;
}

// The caller frees the string.
RYX_EXPORT ole::BSTR GET_OLESERV(std::int16_t n) {
    if (n < 1) return ole::BstrFromBytes("");
    std::string keys(kServerListSize, '\0');
    win::GetProfileString("embedding", nullptr, "", keys.data(), kServerListSize);
    return ole::BstrFromBytes(NthListEntry(keys.c_str(), n));
}

// The control object itself: modules only hand it back to RYX_EXTERNOLEACTION.
RYX_EXPORT void* RYX_GETHWNDCONTROL(win::HWND window) {
    CRyx32Ctrl* control = CtrlFromHwnd(window);
    return control != nullptr && control->GetRunMode() == kRunMode ? control : nullptr;
}

RYX_EXPORT std::int32_t RYX_EXTERNOLEACTION(void* control, std::int16_t action, const char* server,
                                            std::int32_t* ctl, std::int32_t* number, std::int16_t intParam,
                                            std::int32_t* longParam, const char* text, ole::BSTR* textOut) {
    // Only a live control of this library, as RYX_GETHWNDCONTROL hands them out, is touched.
    auto* ctrl = static_cast<CRyx32Ctrl*>(control);
    if (ctrl == nullptr || !CtrlRegistryContains(ctrl) || ctl == nullptr || number == nullptr) return 0;
    std::int16_t oleAction = action;
    std::u16string oleServer = win::AnsiToWide(server != nullptr ? server : "");
    std::int32_t localLong = 0;
    std::int32_t* longValue = longParam != nullptr ? longParam : &localLong;
    std::u16string strParam = win::AnsiToWide(text != nullptr ? text : "");
    ctrl->FireEvent(DISPID_EXTERNOLEACTION, {{EventArgType::Short, &oleAction},
                                             {EventArgType::Text, &oleServer},
                                             {EventArgType::Long, ctl},
                                             {EventArgType::Long, number},
                                             {EventArgType::Short, &intParam},
                                             {EventArgType::Long, longValue},
                                             {EventArgType::Text, &strParam}});
    if (textOut != nullptr) *textOut = ole::BstrFromBytes(win::WideToAnsi(strParam));
    return oleAction < 0 ? 1 : 0;
}

RYX_EXPORT void COPY_RYX_PARAMTYPE(const ParamTypeRecord* source, ParamTypeRecord* destination) {
    if (source == nullptr || destination == nullptr) return;
    destination->kind = source->kind;
    destination->index = source->index;
    const std::string text = ole::BytesFromBstr(source->text);
    ole::SysFreeString(destination->text);
    destination->text = ole::BstrFromBytes(text);
}
