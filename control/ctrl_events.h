// The firing routines of the control's custom events. Each fires through CRyx32Ctrl::FireEvent with
// every argument by reference and answers as listed: a control destroyed during the event must not
// be touched again by the caller.
#pragma once

#include <cstdint>

#include "platform/win/types.h"
#include "ryx32.h"

class CRyx32Ctrl;

// Answers 1, or 0 when the control was destroyed.
int FireRYXChange(CRyx32Ctrl* control, win::HWND window, std::int32_t kind, std::int32_t newValue,
                  std::int32_t oldValue);
// The rest answer 0, or 1 when the control was destroyed.
int FireDropFileStart(CRyx32Ctrl* control, std::int32_t* x, std::int32_t* y, std::int16_t* files);
// name is a 256-byte buffer; the text the container leaves is copied back into it, NUL-terminated.
int FireDropFile(CRyx32Ctrl* control, std::int32_t x, std::int32_t y, char* name, std::int16_t* index);
// pageText is a buffer of at least 91 bytes; at most 90 bytes of the container's text come back.
int FirePrintThisPage(CRyx32Ctrl* control, std::int16_t page, char* pageText, std::int16_t* skip);
int FirePrintStartPage(CRyx32Ctrl* control, std::int16_t page, std::int32_t* top, std::int32_t* left);
int FirePrintEndPage(CRyx32Ctrl* control, std::int16_t page, std::int16_t* lastPage);
