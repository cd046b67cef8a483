/*
 * Copies bytes into a new GHND block and reads a whole block back out, holding a GlobalLock only
 * for the copy.
 */
#include "platform/win/global_bytes.h"

#include <cstring>

#include "platform/win/global_memory.h"

namespace win {

HGLOBAL GlobalBlockFromBytes(std::string_view bytes, bool nulEnded) {
    // The block comes back zeroed, so the extra byte asked for with nulEnded is already the NUL.
    HGLOBAL block = GlobalAlloc(GHND, bytes.size() + (nulEnded ? 1 : 0));
    if (!block) return nullptr;
    if (void* data = GlobalLock(block)) {
        std::memcpy(data, bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    return block;
}

std::string GlobalBlockBytes(HGLOBAL block) {
    const auto* data = static_cast<const char*>(GlobalLock(block));
    if (!data) return {};
    // GlobalSize counts that NUL, so it comes back as part of the bytes.
    std::string bytes(data, GlobalSize(block));
    GlobalUnlock(block);
    return bytes;
}

}  // namespace win
