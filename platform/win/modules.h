// Modules: shared libraries loaded by absolute path only, never searched for. A bare module name
// such as "Ryx32OLE.DLL" stands for the library "libRyx32OLE.so" in the folder of the library
// that asks for it. A module that is missing or cannot be loaded is quiet: null, and no output.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace win {

// The library file that a module name stands for: "Name.DLL" and "Name" become "libName.so";
// a name that ends in ".so" is kept.
std::string ModuleLibraryName(std::string_view moduleName);

// An absolute path is loaded as it is (after ResolvePath); a bare name is looked for beside the
// caller's own library. A relative path with a folder is refused.
HMODULE LoadLibrary(LPCSTR fileName);
// The same, with a bare name looked for beside the library that holds `anchor` (an address of
// the caller's own code or data).
HMODULE LoadLibraryBeside(LPCSTR fileName, const void* anchor);
// Only modules that LoadLibrary gave may be freed; each free undoes one load.
BOOL FreeLibrary(HMODULE module);
// Exports by name only.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// A null module is the running program. The path is cut to fit and NUL-ended; a path that does not
// fit answers size, else its length.
DWORD GetModuleFileName(HMODULE module, LPSTR buffer, DWORD size);
// A loaded module by its name or path, without loading it or counting a load; null is the
// running program. The product finds its own module by address; this is the tests' way to name
// the program as the host module that a plug-in is handed.
HMODULE GetModuleHandle(LPCSTR moduleName);
// The loaded module that holds an address.
HMODULE ModuleOfAddress(const void* address);

}  // namespace win
