// The C interface of the picture module: what the rich-text control binds by name, and the two
// entries of the control that the module binds in turn.
#pragma once

#include <cstdint>

#include "engine/export.h"
#include "engine/ext_object.h"
#include "platform/ole/types.h"
#include "platform/win/metafile.h"
#include "platform/win/types.h"

// The control's resolver: the live control in run mode whose window this is, or null.
using RyxGetHwndControlProc = void* (*)(win::HWND window);
// The control's object action: fires the host's event with the caller's values, by reference; 1
// when the container left the action below 0. A text result, when asked for and given, is an OLE
// string holding 8-bit text that the caller frees.
using RyxExternOleActionProc = std::int32_t (*)(void* control, std::int16_t action, const char* server,
                                                std::int32_t* ctl, std::int32_t* number,
                                                std::int16_t intParam, std::int32_t* longParam,
                                                const char* textParam, ole::BSTR* textOut);
using NewExtObjProc = ExtObject* (*)(win::HWND window, const char* name, std::int32_t version);
using ItsIProc = std::int32_t (*)(const char* fileName);

RYX_EXPORT std::int32_t GET_EXTOBJ_VERSION();
RYX_EXPORT const char* GET_RTFOPER(const char** word);
RYX_EXPORT std::int32_t ITS_I(const char* fileName);
RYX_EXPORT ExtObject* New_EXTOBJEX(win::HMODULE host, win::HWND window, const char* name,
                                   std::int32_t version);
RYX_EXPORT ExtObject* New_EXTOBJ(win::HWND window, const char* name, std::int32_t version);
RYX_EXPORT std::int32_t SET_OLDCREATOR(win::HMODULE host, win::HMODULE older, const char** word);
RYX_EXPORT std::int32_t OCXVBX_CALLABLE(std::int32_t kind);
RYX_EXPORT std::int32_t WEP(std::int32_t unused);
RYX_EXPORT std::int32_t EnumMetaFileProc(win::HDC dc, win::HANDLETABLE* table, win::METARECORD* record,
                                         std::int32_t objects, win::LPARAM data);
