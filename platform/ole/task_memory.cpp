/*
 * Backs the task allocator with malloc and free; a zero-size request gets one byte.
 */
#include "platform/ole/task_memory.h"

#include <cstdlib>

namespace ole {

void* CoTaskMemAlloc(std::size_t size) {
    return std::malloc(size == 0 ? 1 : size);
}

void CoTaskMemFree(void* block) {
    std::free(block);
}

}  // namespace ole
