/*
 * Both counts come from the steady clock in milliseconds; the 32-bit one truncates the 64-bit one.
 */
#include "platform/win/tick_count.h"

#include <chrono>

namespace win {

std::uint64_t GetTickCount64() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

DWORD GetTickCount() {
    return static_cast<DWORD>(GetTickCount64());
}

}  // namespace win
