// Time as the engine's timers and idle work read it.
#pragma once

#include "platform/win/types.h"

namespace win {

// Milliseconds on a monotonic clock; wraps to 0 after 2^32 - 1, about every 49.7 days.
DWORD GetTickCount();
std::uint64_t GetTickCount64();

}  // namespace win
