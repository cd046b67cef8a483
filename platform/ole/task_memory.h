// The task allocator: memory that one side allocates and the other side frees, such as the text
// StringFromCLSID hands back.
#pragma once

#include <cstddef>

namespace ole {

// Answers nullptr when the memory cannot be had; the caller owns the block.
void* CoTaskMemAlloc(std::size_t size);
// Takes ownership of a block from CoTaskMemAlloc; nullptr is allowed.
void CoTaskMemFree(void* block);

}  // namespace ole
