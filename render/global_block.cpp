/*
 * Keeps a movable global memory block as a stream buffer. Append grows it by reallocation and
 * copies text onto the end of the content. LstrGetNext copies the next chunk out, starting at
 * readPos, and cuts RTF where FindRtfCut finds a place. Each access locks the block only for its
 * copy and unlocks it straight after.
 */
#include "render/global_block.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "engine/error_box.h"
#include "platform/win/global_memory.h"
#include "render/rest_buffer.h"
#include "render/rtf_cut.h"

void GlobalBlock::Attach(win::HGLOBAL block) {
    readPos = 0;
    lockCount = 0;
    handle = block;
    contentSize = block != nullptr ? win::GlobalSize(block) : 0;
    // With no block, appending nothing allocates one zeroed byte, which gives an empty content
    // with its terminator.
    if (block == nullptr) Append("", 0);
}

void GlobalBlock::Clear() {
    handle = nullptr;
    contentSize = 0;
    readPos = 0;
    lockCount = 0;
}

void GlobalBlock::UnlockAll() {
    for (; lockCount > 0; --lockCount) win::GlobalUnlock(handle);
}

void GlobalBlock::Free() {
    UnlockAll();
    if (handle != nullptr) win::GlobalFree(handle);
    Clear();
}

char* GlobalBlock::LstrGetNext(std::size_t* length, bool plainText) {
    *length = 0;
    const auto* content = static_cast<const char*>(win::GlobalLock(handle));
    if (content == nullptr) {
        ErrorBox("No Memory available! (GlobalLock in LstrGetNext)", nullptr, nullptr);
        readFailed = true;
        return nullptr;
    }
    char* chunk = nullptr;
    if (readPos < contentSize) {
        const std::size_t size = ChunkLength(content, plainText);
        // The extra byte is for the terminator. A failed allocation returns null just as the end
        // of the content does; only readFailed tells the two apart.
        chunk = new (std::nothrow) char[size + 1];
        if (chunk != nullptr) {
            std::memcpy(chunk, content + readPos, size);
            chunk[size] = '\0';
            readPos += size;
            *length = size;
        } else {
            readFailed = true;
        }
    }
    win::GlobalUnlock(handle);
    return chunk;
}

std::size_t GlobalBlock::ChunkLength(const char* content, bool plainText) {
    const std::size_t remaining = contentSize - readPos;
    // For example, 25000 bytes of plain text come out as 10240, 10240 and 4520. RTF longer than
    // one chunk is cut where FindRtfCut finds a place within the first kMemoryChunk bytes, and a
    // cut of 0 means no place was found.
    if (remaining <= kMemoryChunk || plainText) return std::min(remaining, kMemoryChunk);
    const std::string_view rest(content + readPos, remaining);
    if (const std::size_t cut = FindRtfCut(rest, kMemoryChunk); cut != 0) return cut;
    // A longer chunk rather than a split token; past kMaxCarry there is no token left to split.
    const std::size_t wider = std::min(remaining, kMaxCarry);
    if (const std::size_t cut = FindRtfCut(rest, wider); cut != 0) return cut;
    if (!warned && wider < remaining) {
        warned = true;
        ErrorBoxNumbers("Not Found CRLF or \\ or SPACE in RTF String. (in GetClipboardRTF)",
                        static_cast<int>(readPos), static_cast<int>(wider));
    }
    return wider;
}

win::HGLOBAL GlobalBlock::Grow(std::size_t bytes) {
    // A new block is allocated with GMEM_DDESHARE. An existing block is reallocated, and
    // GMEM_ZEROINIT zeroes the added bytes, so the byte after the content stays a NUL.
    constexpr win::UINT kFlags = win::GMEM_MOVEABLE | win::GMEM_ZEROINIT | win::GMEM_DDESHARE;
    if (handle == nullptr) return win::GlobalAlloc(kFlags, bytes);
    return win::GlobalReAlloc(handle, bytes, win::GMEM_MOVEABLE | win::GMEM_ZEROINIT);
}

int GlobalBlock::Append(const char* text, std::size_t n) {
    // One byte past the content holds the terminator, so appending 5 bytes to 12 asks for a block
    // of 18.
    const std::size_t bytes = contentSize + n + 1;
    win::HGLOBAL grown = Grow(bytes);
    if (grown == nullptr) grown = Grow(bytes);
    if (grown == nullptr) {
        win::GlobalCompact(static_cast<win::DWORD>(-1));
        grown = Grow(bytes);
    }
    if (grown == nullptr) {
        ErrorBox("No Memory available!", nullptr, nullptr);
        return 0;
    }
    handle = grown;
    auto* content = static_cast<char*>(win::GlobalLock(handle));
    if (content == nullptr) {
        ErrorBox("No Memory !!!", nullptr, nullptr);
        // A block that cannot be locked after growing is freed and forgotten, so its earlier
        // content is lost as well.
        win::GlobalFree(handle);
        Clear();
        return 0;
    }
    if (n > 0) std::memcpy(content + contentSize, text, n);
    win::GlobalUnlock(handle);
    contentSize += n;
    return 1;
}
