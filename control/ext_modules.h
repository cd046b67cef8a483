// The registry of extension modules: shared libraries that make embedded objects of kinds the engine
// does not know itself, and read them from RTF groups that open with their own destination word.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

class CRyx32Ctrl;
struct ExtObject;

constexpr int kMaxExtModules = 24;
constexpr int kMaxModuleRtfWord = 19;

// The module's entries that the host binds by name.
using NewExtObjExProc = ExtObject* (*)(win::HINSTANCE host, win::HWND window, const char* name,
                                       std::int32_t version);
using ItsIEntry = std::int32_t (*)(const char* fileName);
using ExtObjVersionEntry = std::int32_t (*)();
using RtfOperEntry = const char* (*)(const char** word);

struct ExtModuleRow {
    win::HMODULE module;  // loaded while accepted, never freed after; null once forgotten
    NewExtObjExProc newExtObjEx;
    ItsIEntry itsI;
};

struct ExtModuleRegistry {
    ExtModuleRow rows[kMaxExtModules];
    std::int16_t count;
};

ExtModuleRegistry& ExtModules();

// 0 when the module is registered now or was already, 1 when it is not. Quiet leaves out the boxes
// of a full registry, a duplicate and a module that is not there; a module that lacks an entry, has
// the wrong version or too long a word is reported always.
int ExtModuleRegister(bool quiet, const char* path);
// Forgets every module; they stay loaded, and their words stay with the RTF reader.
void ExtModulesClear();

// Called by every control's constructor: the first one of the process tries the outside module once,
// quietly.
void RegisterOleExtModule();
// -1 when the outside module was registered, 1 when that failed, 0 before the attempt.
std::int32_t OleExtModuleState();

// An object from the newest module that makes one for the name (none: any kind), not yet placed;
// the caller owns it. None, with the box "New Object Create ERROR", when no module makes one.
ExtObject* ExtObjectCreate(win::HWND window, const char* name);
// A new object from its creation text, put in the document by the object itself: 0, or 1 when no
// module made one or the object refused the text.
int ExtObjectCreateFromString(CRyx32Ctrl* control, const char* text);
