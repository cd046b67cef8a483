// The growable array under every list of the engine: a small header with the element size, the
// growth step and the count, and one block of storage that always keeps two spare elements.
#pragma once

#include <cstddef>
#include <cstdint>

struct DynArray {
    std::uint16_t elemSizeLess1 = 0;
    std::uint16_t flags = 0;     // bit 0: exact capacity; bits 1 to 15: growth step in elements
    std::uint32_t count = 0;     // 32-bit, so a list is never cut off at 65,535 elements
    void* data = nullptr;        // owned; none while empty and never grown
    std::uint32_t reserved = 0;  // elements the storage really holds, at least the rounded capacity
};

constexpr std::uint16_t kDAExact = 0x0001;

// Sets up the header; with a count, allocates its storage. None when the array is none or the size
// or step is 0 (or does not fit the header).
DynArray* DAInit(std::size_t elemSize, DynArray* array, unsigned step, std::uint32_t count);
// Changes the count; answers the data, or none when the storage could not be had (array unchanged).
// A new count of 0 frees the storage.
void* DAResize(DynArray* array, std::uint32_t newCount, bool exact);
// Grows the count to include the element at the index; answers its address (the data may move).
void* DAEnsure(DynArray* array, std::uint32_t index);
// Replaces `remove` elements at `start` with `insert` elements copied from `source` (zeroed when
// source is none). Answers the array, or none when memory ran out (array unchanged).
DynArray* DAReplace(DynArray* array, std::uint32_t start, std::uint32_t remove, const void* source,
                    std::uint32_t insert);
// Makes sure the storage can take that replacement, without changing the count: 1, or 0.
int DAReserve(DynArray* array, std::uint32_t start, std::uint32_t remove, std::uint32_t insert);
// The destination gets the source's element size, step and a copy of its elements; answers the count.
std::uint32_t DACopy(DynArray* destination, const DynArray* source);
// Frees the storage; count 0.
void DADestruct(DynArray* array);

// The number of elements the storage holds (0 without storage).
std::size_t DACapacity(const DynArray* array);
inline std::size_t DAElemSize(const DynArray* array) {
    return std::size_t{array->elemSizeLess1} + 1;
}
inline unsigned DAStep(const DynArray* array) {
    return array->flags >> 1;
}

// Address of an element; no bounds check.
inline void* DAItem(const DynArray* array, std::uint32_t index) {
    return static_cast<char*>(array->data) + std::size_t{index} * DAElemSize(array);
}

template <typename T>
T* DAAt(const DynArray* array, std::uint32_t index) {
    return static_cast<T*>(DAItem(array, index));
}
