#include "platform/win/tick_count.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace win {
namespace {

TEST(TickCount, CountsMillisecondsAndWrapsAt32Bits) {
    const DWORD start = GetTickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Unsigned difference, as callers compute it, stays right across the wrap.
    EXPECT_GE(static_cast<DWORD>(GetTickCount() - start), 20u);
    // The 32-bit count is the low half of the 64-bit one.
    const std::uint64_t before = GetTickCount64();
    const DWORD narrow = GetTickCount();
    const std::uint64_t after = GetTickCount64();
    EXPECT_LE(static_cast<DWORD>(narrow - static_cast<DWORD>(before)), static_cast<DWORD>(after - before));
}

}  // namespace
}  // namespace win
