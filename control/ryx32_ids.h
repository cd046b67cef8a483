// The identities of the Ryx32 module: its type library, interfaces, classes and the names under
// which they are registered, and the module-wide objects that serve them.
#pragma once

#include "platform/ole/guid.h"
#include "ryx32.h"

namespace ole {
class ServerModule;
class TypeLibrary;
}  // namespace ole

inline constexpr ole::GUID LIBID_Ryx32Lib{RYX32_GUID_LIBID_Ryx32Lib};
inline constexpr ole::GUID IID_DRyx32{RYX32_GUID_IID_DRyx32};
inline constexpr ole::GUID IID_DRyx32Events{RYX32_GUID_IID_DRyx32Events};
inline constexpr ole::GUID CLSID_Ryx32{RYX32_GUID_CLSID_Ryx32};
inline constexpr ole::GUID CLSID_Ryx32PropPage{RYX32_GUID_CLSID_Ryx32PropPage};
inline constexpr ole::GUID CLSID_StockColorPage{
    0x0BE35201, 0x8F91, 0x11CE, {0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
inline constexpr ole::GUID CATID_SafeForScripting{
    0x7DD95801, 0x9882, 0x11CF, {0x9F, 0xA9, 0x00, 0xAA, 0x00, 0x6C, 0x42, 0xC4}};
inline constexpr ole::GUID CATID_SafeForInitializing{
    0x7DD95802, 0x9882, 0x11CF, {0x9F, 0xA9, 0x00, 0xAA, 0x00, 0x6C, 0x42, 0xC4}};

inline constexpr char kRyx32ProgId[] = RYX32_PROGID;
inline constexpr char kRyx32PageProgId[] = "Ryx32.Ryx32PropPage.1";
inline constexpr char kRyx32TypeName[] = "Ryx32 Control";
inline constexpr char kRyx32PageTypeName[] = "Ryx32 Property Page";
inline constexpr char kRyx32PageCaption[] = "General";
inline constexpr unsigned kRyx32MiscStatus = 0x20191;

// The module's class factories and live-object count.
ole::ServerModule& Ryx32Module();
// The type library Ryx32Lib.
ole::TypeLibrary& Ryx32TypeLibrary();
