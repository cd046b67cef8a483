// The property dispatchers: every engine property of the control is set through EngineSetProp
// (MSG_SET_PROP) and read through EngineGetProp (MSG_GET_PROP), the code in wParam and the value,
// text, argument record or result pointer in lParam.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

struct CallContext;

// What a refused request answers: a value out of range, a busy document, a wrong state.
constexpr int kPropRefused = 1;

// 0 when the request was carried out or ignored (unknown codes too), else nonzero: 1 refused, or a
// worker's own result passed on. Neither raises an error itself.
int EngineSetProp(CallContext* context, win::UINT message, std::int32_t code, win::LPARAM value);
int EngineGetProp(CallContext* context, win::UINT message, std::int32_t code, win::LPARAM result);
