#include "platform/win/tick_count.h"

#include <gtest/gtest.h>

namespace win {
namespace {

TEST(TickCount, CountsMillisecondsAndWrapsAt32Bits) {
    const DWORD start = GetTickCount();
    Sleep(20);
    // Unsigned difference, as callers compute it, stays right across the wrap.
    EXPECT_GE(static_cast<DWORD>(GetTickCount() - start), 20u);
    const std::uint64_t wide = GetTickCount64();
    const DWORD narrow = GetTickCount();
    EXPECT_LE(static_cast<DWORD>(narrow - static_cast<DWORD>(wide)), 1u);
}

}  // namespace
}  // namespace win
