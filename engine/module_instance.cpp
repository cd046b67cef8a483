#include "engine/module_instance.h"

#include "platform/win/modules.h"

win::HINSTANCE RyxInstance() {
    // The module that holds this very function: Ryx32 when the engine is linked into it.
    return win::ModuleOfAddress(reinterpret_cast<const void*>(&RyxInstance));
}
