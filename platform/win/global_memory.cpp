#include "platform/win/global_memory.h"
#include "platform/win/huge_pages.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace win {

namespace {

// A block never exceeds what a 32-bit process could have asked for.
constexpr SIZE_T kLargestBlock = 0x7FFFFFFF;
constexpr UINT kKeptFlags = GMEM_DISCARDABLE | GMEM_DDESHARE;

struct Block {
    Block() = default;
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    ~Block() { std::free(data); }

    char* data = nullptr;
    SIZE_T size = 0;
    SIZE_T capacity = 0;
    UINT flags = 0;
    UINT locks = 0;
    bool moveable = false;
};

// Every live block by its handle. Kept for the life of the process, so blocks that a program
// hands to the clipboard at exit are still reachable.
struct Registry {
    std::mutex mutex;
    std::unordered_map<const void*, std::unique_ptr<Block>> blocks;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

HGLOBAL HandleOf(const Block& block) {
    const void* key = block.moveable ? static_cast<const void*>(&block) : block.data;
    return static_cast<HGLOBAL>(const_cast<void*>(key));
}

Block* Find(Registry& registry, HGLOBAL handle) {
    const auto it = registry.blocks.find(handle);
    if (it == registry.blocks.end()) return nullptr;
    return it->second.get();
}

// Gives the block `bytes` of memory, the new part zeroed; false (block unchanged) when the memory
// cannot be had or would have to move while it may not.
bool Resize(Block& block, SIZE_T bytes, bool mayMove) {
    if (bytes > kLargestBlock) return false;
    // A block always owns some memory once it has any, so a fixed block of size 0 has an address.
    if (bytes > block.capacity || !block.data) {
        if (block.data && !mayMove) return false;
        // A new block comes zeroed from calloc: a large one is fresh pages that need no clearing, where
        // a memset would touch every page of a picture's tens of megabytes before its pixels do.
        const bool fresh = !block.data;
        if (fresh) {
            char* made = static_cast<char*>(std::calloc(std::max<SIZE_T>(bytes, 1), 1));
            if (!made) return false;
            PreferHugePages(made, bytes);
            block.data = made;
            block.capacity = block.size = bytes;
        } else {
            // A block that grows again takes half its size more at least, so that a stream appending
            // to it piece by piece copies each byte a few times in all, not once for every later piece.
            SIZE_T wanted = std::max(bytes, std::min(kLargestBlock, block.capacity + block.capacity / 2));
            char* grown = static_cast<char*>(std::realloc(block.data, wanted));
            if (!grown && wanted > bytes) {
                wanted = bytes;
                grown = static_cast<char*>(std::realloc(block.data, wanted));
            }
            if (!grown) return false;
            block.data = grown;
            block.capacity = wanted;
        }
    }
    if (bytes > block.size) std::memset(block.data + block.size, 0, bytes - block.size);
    block.size = bytes;
    return true;
}

void Discard(Block& block) {
    std::free(block.data);
    block.data = nullptr;
    block.size = 0;
    block.capacity = 0;
}

HGLOBAL Register(Registry& registry, std::unique_ptr<Block> block) {
    const HGLOBAL handle = HandleOf(*block);
    registry.blocks.emplace(handle, std::move(block));
    return handle;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    auto block = std::make_unique<Block>();
    block->moveable = (flags & GMEM_MOVEABLE) != 0;
    block->flags = flags & kKeptFlags;
    // A moveable block of size 0 starts discarded; a fixed one still needs an address of its own.
    if ((!block->moveable || bytes > 0) && !Resize(*block, bytes, true)) return nullptr;
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return Register(registry, std::move(block));
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, SIZE_T bytes, UINT flags) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    Block* block = Find(registry, handle);
    if (!block) return nullptr;
    if (flags & GMEM_MODIFY) {
        block->flags = (block->flags & ~GMEM_DISCARDABLE) | (flags & GMEM_DISCARDABLE);
        return handle;
    }
    if (block->moveable && bytes == 0) {
        if (block->locks > 0) return nullptr;
        Discard(*block);
        return handle;
    }
    const bool mayMove = (flags & GMEM_MOVEABLE) || (block->moveable && block->locks == 0);
    const char* before = block->data;
    if (!Resize(*block, bytes, mayMove)) return nullptr;
    if (block->moveable || block->data == before) return handle;
    // A fixed block that moved has a new handle: its new address.
    auto owned = std::move(registry.blocks.at(handle));
    registry.blocks.erase(handle);
    return Register(registry, std::move(owned));
}

HGLOBAL GlobalFree(HGLOBAL handle) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (!Find(registry, handle)) return handle;
    registry.blocks.erase(handle);
    return nullptr;
}

LPVOID GlobalLock(HGLOBAL handle) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    Block* block = Find(registry, handle);
    if (!block || !block->data) return nullptr;
    if (block->moveable) ++block->locks;
    return block->data;
}

BOOL GlobalUnlock(HGLOBAL handle) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    Block* block = Find(registry, handle);
    if (!block) return FALSE;
    if (block->locks == 0) return FALSE;
    --block->locks;
    return block->locks > 0 ? TRUE : FALSE;
}

SIZE_T GlobalSize(HGLOBAL handle) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const Block* block = Find(registry, handle);
    return block ? block->size : 0;
}

UINT GlobalFlags(HGLOBAL handle) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const Block* block = Find(registry, handle);
    if (!block) return GMEM_INVALID_HANDLE;
    UINT flags = block->flags | std::min<UINT>(block->locks, GMEM_LOCKCOUNT);
    if (block->moveable && !block->data) flags |= GMEM_DISCARDED;
    return flags;
}

SIZE_T GlobalCompact(DWORD) {
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return kLargestBlock;
    return std::min<SIZE_T>(static_cast<SIZE_T>(pages) * static_cast<SIZE_T>(pageSize), kLargestBlock);
}

}  // namespace win
