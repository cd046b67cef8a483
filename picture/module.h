// Module-wide state and services of the picture module: the host's bound entries, the module state,
// screen units, the error box and OLE string helpers.
#pragma once

#include <cstdint>

#include "picture/exports.h"
#include "picture/ext_module_state.h"

// The picture module's type name: prefix of creation strings and names, parameter type, action server.
inline constexpr char kTypeName[] = "RYXpic";
inline constexpr int kTypeNameLength = 6;
inline constexpr char kModuleFileName[] = "Ryx32PIC.DLL";
inline constexpr char kRtfWord[] = "\\pict";

// The library entry: records the module's instance and makes the module state when there is none;
// the first call also measures the screen. Every export calls it first.
void ModuleEntry();
// The module state (made on demand).
ExtModuleState& ModuleState();
// Destroys the module state (WEP).
void DestroyModuleState();
win::HINSTANCE GetModuleInstance();

// The bound host entries; the resolver is swapped around each New_EXTOBJEX.
RyxGetHwndControlProc SetControlResolver(RyxGetHwndControlProc resolver);
RyxExternOleActionProc SetActionEntry(RyxExternOleActionProc entry);
void* GetControlFromWindow(win::HWND window);
// Set while the host's action entry runs: the RTF writer writes nothing meanwhile.
bool InHostEvent();
// The action entry's result, 1 without one. textOut, when given, receives new[] text or null.
std::int32_t FireExternOleAction(void* control, std::int16_t action, const char* server, std::int32_t* ctl,
                                 std::int32_t* number, std::int16_t intParam, std::int32_t longParam,
                                 const char* textParam, char** textOut);

// A task-modal warning box captioned "Error"; each line given starts with CR LF.
void ShowErrorBox(const char* line1, const char* line2, const char* line3);

int AddClient(ExtObject* object, std::int32_t number);

// Screen units: pixels to twips and back, truncated, the factor in single precision.
// A number held within an int: beyond its range it stays at the nearest end.
int SaturatedInt(double value);
int PxToTwipsX(int pixels);
int PxToTwipsY(int pixels);
int TwipsToPxX(int twips);
int TwipsToPxY(int twips);

// OLE strings carrying 8-bit text. A negative length takes the text's own; no text gives "".
ole::BSTR BstrFromText(const char* text, int length);
void BstrFree(ole::BSTR text);
int BstrByteLen(ole::BSTR text);
