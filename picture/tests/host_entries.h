// The two entries that the rich-text control offers the picture module, exported by the test
// program so that the module can bind them by name as it binds them in Ryx32.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "picture/exports.h"

// The control object that the resolver answers for the host window.
extern int hostControl;
extern win::HWND hostWindow;

struct ActionCall {
    void* control;
    int action;
    std::string server;
    int intParam;
    std::string text;
};
extern std::vector<ActionCall> actionCalls;
// Runs inside the action entry, as a container's event handler would.
extern std::function<void()> duringAction;

extern "C" std::int32_t RYX_EXTERNOLEACTION(void* control, std::int16_t action, const char* server,
                                            std::int32_t* ctl, std::int32_t* number, std::int16_t intParam,
                                            std::int32_t* longParam, const char* textParam,
                                            ole::BSTR* textOut);

// Binds the test program's entries as the module-wide ones.
void BindHostEntries();
