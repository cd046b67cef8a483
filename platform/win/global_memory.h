// Global memory blocks, as the clipboard, the memory stream and the exported C functions pass
// them around. A handle is checked on every call: a freed or foreign handle fails cleanly.
// A fixed block's handle is its memory's address; a moveable block has a handle of its own and
// is reached through GlobalLock.
#pragma once

#include "platform/win/types.h"

namespace win {

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_NOCOMPACT = 0x0010;
constexpr UINT GMEM_NODISCARD = 0x0020;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_MODIFY = 0x0080;
constexpr UINT GMEM_DISCARDABLE = 0x0100;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// GlobalFlags: the lock count is in the low byte.
constexpr UINT GMEM_LOCKCOUNT = 0x00FF;
constexpr UINT GMEM_DISCARDED = 0x4000;
constexpr UINT GMEM_INVALID_HANDLE = 0x8000;

// Null when the size cannot be had. A moveable block of size 0 is allocated discarded.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// Resizes a block; new bytes are zero. A fixed block moves only when GMEM_MOVEABLE is given, and
// a locked moveable block likewise; otherwise growth past what the block holds fails with null.
// A moveable block resized to 0 is discarded and keeps its handle. GMEM_MODIFY only changes flags.
HGLOBAL GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags);
// Answers null on success and the handle when it is not a live block. A locked block is freed too.
HGLOBAL GlobalFree(HGLOBAL block);
// The block's memory; each lock of a moveable block adds one to its lock count. Null for a
// discarded or invalid block.
LPVOID GlobalLock(HGLOBAL block);
// True while the block stays locked after this unlock.
BOOL GlobalUnlock(HGLOBAL block);
SIZE_T GlobalSize(HGLOBAL block);
UINT GlobalFlags(HGLOBAL block);
// Answers the largest block that could be had; nothing here needs compacting.
SIZE_T GlobalCompact(DWORD minFree);

}  // namespace win
