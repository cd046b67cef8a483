/*
 * Plays the host for the picture module: the resolver maps only hostWindow to hostControl, the
 * action entry logs each call into actionCalls and runs duringAction before it writes its reply,
 * and BindHostEntries points the module at these exports.
 */
#include "picture/tests/host_entries.h"

#include <vector>

#include "picture/module.h"
#include "platform/ole/bstr.h"
#include "platform/win/modules.h"

int hostControl = 0;
win::HWND hostWindow = nullptr;
std::vector<ActionCall> actionCalls;
std::function<void()> duringAction;

extern "C" __attribute__((visibility("default"))) void* RYX_GETHWNDCONTROL(win::HWND window) {
    return window != nullptr && window == hostWindow ? &hostControl : nullptr;
}

extern "C" __attribute__((visibility("default"))) std::int32_t RYX_EXTERNOLEACTION(
    void* control, std::int16_t action, const char* server, std::int32_t*, std::int32_t*,
    std::int16_t intParam, std::int32_t*, const char* textParam, ole::BSTR* textOut) {
    // Null server or text pointers are logged as empty strings, so the records compare by value.
    actionCalls.push_back({control, action, server ? server : "", intParam, textParam ? textParam : ""});
    if (duringAction) duringAction();
    // As the control does: the text the container left replaces the caller's, which stays the caller's.
    if (textOut) *textOut = ole::BstrFromBytes("answer");
    return 0;
}

void BindHostEntries() {
    const char* word = nullptr;
    // This program's own module handle, with no older module, is where the module looks the
    // entries up.
    SET_OLDCREATOR(win::GetModuleHandle(nullptr), nullptr, &word);
}
