/*
 * Tests for the Win32-style global memory calls. They allocate moveable and fixed blocks, lock and
 * unlock them, and resize them with GlobalReAlloc, checking sizes, flags, contents and lock counts
 * after each step. Bad handles and impossible sizes are expected to fail and leave things as they
 * were.
 */
#include "platform/win/global_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace win {
namespace {

TEST(GlobalMemory, MoveableBlockCountsLocksAndStartsZeroed) {
    // GHND asks for a moveable, zero-filled block. With no locks held, GlobalFlags is expected to
    // return just GMEM_DDESHARE.
    const HGLOBAL block = GlobalAlloc(GHND | GMEM_DDESHARE, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 16u);
    EXPECT_EQ(GlobalFlags(block), GMEM_DDESHARE);

    auto* first = static_cast<char*>(GlobalLock(block));
    auto* second = static_cast<char*>(GlobalLock(block));
    ASSERT_NE(first, nullptr);
    // Each lock of a moveable block returns the same address and raises the lock count, here to 2.
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::string(first, 16), std::string(16, '\0'));
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 2u);

    // GlobalUnlock reports whether the block is still locked. Going from 2 to 1 gives TRUE and
    // from 1 to 0 gives FALSE. An extra unlock at 0 also gives FALSE and leaves the count at 0.
    EXPECT_TRUE(GlobalUnlock(block));
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemory, FixedBlockIsItsOwnAddress) {
    const HGLOBAL block = GlobalAlloc(GPTR, 8);
    ASSERT_NE(block, nullptr);
    // A fixed block's handle is its address, so locking returns the handle itself and keeps no
    // count.
    EXPECT_EQ(GlobalLock(block), static_cast<void*>(block));
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u);
    EXPECT_FALSE(GlobalUnlock(block));

    // Growing past its memory needs leave to move, and moving gives a new handle.
    std::memcpy(block, "fixed", 6);
    EXPECT_EQ(GlobalReAlloc(block, 4096, 0), nullptr);
    // The refused grow leaves the size at 8.
    EXPECT_EQ(GlobalSize(block), 8u);
    const HGLOBAL moved = GlobalReAlloc(block, 4096, GMEM_MOVEABLE);
    ASSERT_NE(moved, nullptr);
    EXPECT_STREQ(reinterpret_cast<char*>(moved), "fixed");
    // The block may grow in place and keep its handle; the old handle is only expected to report
    // size 0 when it moved.
    if (moved != block) {
        EXPECT_EQ(GlobalSize(block), 0u);
    }
    EXPECT_EQ(GlobalFree(moved), nullptr);

    // A zero-byte fixed allocation still yields a usable handle of size 0.
    const HGLOBAL empty = GlobalAlloc(GMEM_FIXED, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GlobalSize(empty), 0u);
    EXPECT_EQ(GlobalFree(empty), nullptr);
}

TEST(GlobalMemory, ReAllocKeepsContentAndZeroesGrowth) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(block), "abcd", 4);
    GlobalUnlock(block);

    // Growing from 4 to 100000 with GMEM_ZEROINIT keeps the handle and the 4 old bytes, and
    // zero-fills the 99996 new ones.
    ASSERT_EQ(GlobalReAlloc(block, 100000, GMEM_ZEROINIT), block);
    const auto* grown = static_cast<const char*>(GlobalLock(block));
    EXPECT_EQ(std::string(grown, 4), "abcd");
    EXPECT_EQ(std::string(grown + 4, 99996), std::string(99996, '\0'));

    // A locked block may not move, unless the caller allows it.
    EXPECT_EQ(GlobalReAlloc(block, 1 << 22, 0), nullptr);
    EXPECT_EQ(GlobalSize(block), 100000u);
    // Shrinking a locked block needs no move, so it succeeds without GMEM_MOVEABLE.
    EXPECT_EQ(GlobalReAlloc(block, 2, 0), block);
    EXPECT_EQ(GlobalReAlloc(block, 1 << 22, GMEM_MOVEABLE), block);
    EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(block)), 2), "ab");
    // Two unlocks match the two locks taken above, so the block is unlocked before the resize to 0
    // below.
    GlobalUnlock(block);
    GlobalUnlock(block);

    // Resizing an unlocked moveable block to 0 discards it; the handle lives on.
    ASSERT_EQ(GlobalReAlloc(block, 0, GMEM_MOVEABLE), block);
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_TRUE(GlobalFlags(block) & GMEM_DISCARDED);
    // A discarded block has no memory, so it cannot be locked.
    EXPECT_EQ(GlobalLock(block), nullptr);
    // Reallocating the discarded handle gives it new memory of 3 bytes, read back as zeroes.
    ASSERT_EQ(GlobalReAlloc(block, 3, GMEM_MOVEABLE), block);
    EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(block)), 3), std::string(3, '\0'));
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemory, FreedForeignAndNullHandlesFailCleanly) {
    const HGLOBAL freed = GlobalAlloc(GHND, 4);
    ASSERT_EQ(GlobalFree(freed), nullptr);
    int local = 0;
    const HGLOBAL foreign = reinterpret_cast<HGLOBAL>(&local);

    // Each bad handle must fail every call. GlobalFree hands back the handle it could not free.
    for (const HGLOBAL bad : {freed, foreign, static_cast<HGLOBAL>(nullptr)}) {
        EXPECT_EQ(GlobalLock(bad), nullptr);
        EXPECT_FALSE(GlobalUnlock(bad));
        EXPECT_EQ(GlobalSize(bad), 0u);
        EXPECT_EQ(GlobalFlags(bad), GMEM_INVALID_HANDLE);
        EXPECT_EQ(GlobalReAlloc(bad, 8, GMEM_MOVEABLE), nullptr);
        EXPECT_EQ(GlobalFree(bad), bad);
    }
}

TEST(GlobalMemory, SizesBeyondReachFail) {
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, SIZE_MAX), nullptr);
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 1);
    // The failed grow leaves the 1-byte block as it was.
    EXPECT_EQ(GlobalReAlloc(block, SIZE_MAX, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GlobalSize(block), 1u);
    GlobalFree(block);
    // GlobalCompact is only expected to report a positive amount.
    EXPECT_GT(GlobalCompact(static_cast<DWORD>(-1)), 0u);
}

}  // namespace
}  // namespace win
