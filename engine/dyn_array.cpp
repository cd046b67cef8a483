#include "engine/dyn_array.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/error_box.h"

namespace {

// Elements the storage holds for a count: rounded up to the step, plus two spare ones.
std::size_t CapacityFor(std::uint32_t count, unsigned step, bool exact) {
    if (count == 0) return 0;
    if (exact || step == 0) return std::size_t{count} + 2;
    return step * ((std::size_t{count} - 1) / step + 1) + 2;
}

bool IsExact(const DynArray* array) {
    return (array->flags & kDAExact) != 0;
}

void SetExact(DynArray* array, bool exact) {
    array->flags = static_cast<std::uint16_t>((array->flags & ~kDAExact) | (exact ? kDAExact : 0));
}

// Reallocates for the given number of elements; none (and nothing changed) on failure or overflow.
void* Reallocate(DynArray* array, std::size_t elements) {
    const std::size_t size = DAElemSize(array);
    if (elements > std::numeric_limits<std::uint32_t>::max() ||
        elements > std::numeric_limits<std::size_t>::max() / size)
        return nullptr;
    void* data = std::realloc(array->data, elements * size);
    if (data != nullptr) array->reserved = static_cast<std::uint32_t>(elements);
    return data;
}

// A growing list keeps what its storage already holds, and past a few elements it grows by half
// again at a time, so that appending element by element (items, lines, runs, the paragraph array
// of a long document) does not copy the list over and over. Long lists keep their storage while
// they shrink a little; short ones shrink to the rounding rule exactly.
constexpr std::size_t kGeometricFrom = 16;
constexpr std::size_t kAmortizedFrom = 1024;

std::size_t StorageFor(const DynArray* array, std::size_t wanted, bool exact, bool growing) {
    if (exact || wanted < kGeometricFrom || !growing) return wanted;
    return std::max<std::size_t>(wanted, std::size_t{array->reserved} + array->reserved / 2);
}

bool StorageFits(const DynArray* array, std::size_t wanted, bool exact, bool growing) {
    if (exact || IsExact(array) || array->data == nullptr) return false;
    if (growing) return wanted <= array->reserved;
    return wanted >= kAmortizedFrom && wanted <= array->reserved && wanted > array->reserved / 2;
}

}  // namespace

DynArray* DAInit(std::size_t elemSize, DynArray* array, unsigned step, std::uint32_t count) {
    if (array == nullptr || elemSize == 0 || step == 0) return nullptr;
    if (elemSize > 0x10000 || step > 0x7FFF) return nullptr;
    array->elemSizeLess1 = static_cast<std::uint16_t>(elemSize - 1);
    array->flags = static_cast<std::uint16_t>(step << 1);
    array->count = 0;
    array->data = nullptr;
    array->reserved = 0;
    if (count > 0 && DAResize(array, count, false) == nullptr) return nullptr;
    return array;
}

std::size_t DACapacity(const DynArray* array) {
    if (array->data == nullptr) return 0;
    return CapacityFor(array->count, DAStep(array), IsExact(array));
}

void* DAResize(DynArray* array, std::uint32_t newCount, bool exact) {
    if (newCount == 0) {
        std::free(array->data);
        array->data = nullptr;
        array->count = 0;
        array->reserved = 0;
        SetExact(array, exact);
        return nullptr;
    }
    const unsigned step = DAStep(array);
    const std::size_t wanted = CapacityFor(newCount, step, exact);
    const bool sameRounding = !exact && !IsExact(array) && array->data != nullptr &&
                              CapacityFor(array->count, step, false) == CapacityFor(newCount, step, false);
    const bool growing = newCount > array->count;
    if (!sameRounding && !StorageFits(array, wanted, exact, growing)) {
        void* data = Reallocate(array, StorageFor(array, wanted, exact, growing));
        if (data == nullptr) {
            // A shrinking list may keep its larger block; a growing one is left as it was.
            if (growing || array->data == nullptr) return nullptr;
        } else {
            array->data = data;
            SetExact(array, exact);
        }
    }
    array->count = newCount;
    return array->data;
}

void* DAEnsure(DynArray* array, std::uint32_t index) {
    if (index == std::numeric_limits<std::uint32_t>::max()) return nullptr;
    if (index >= array->count) {
        const std::uint32_t oldCount = array->count;
        // Appending within the storage a list already holds needs no resize (as DAResize decides).
        if (StorageFits(array, CapacityFor(index + 1, DAStep(array), false), false, true)) {
            array->count = index + 1;
        } else if (DAResize(array, index + 1, false) == nullptr) {
            return nullptr;
        }
        std::memset(DAItem(array, oldCount), 0, (std::size_t{index} + 1 - oldCount) * DAElemSize(array));
    }
    return DAItem(array, index);
}

namespace {

// The count after replacing `remove` elements at `start` with `insert` new ones; false on overflow.
bool ReplacedCount(const DynArray* array, std::uint32_t start, std::uint32_t remove, std::uint32_t insert,
                   std::uint32_t* result) {
    const std::uint64_t count = array->count;
    const std::uint64_t value =
        (std::uint64_t{start} + remove < count) ? count - remove + insert : std::uint64_t{start} + insert;
    if (value > std::numeric_limits<std::uint32_t>::max() - 2) return false;
    *result = static_cast<std::uint32_t>(value);
    return true;
}

}  // namespace

DynArray* DAReplace(DynArray* array, std::uint32_t start, std::uint32_t remove, const void* source,
                    std::uint32_t insert) {
    std::uint32_t newCount = 0;
    if (!ReplacedCount(array, start, remove, insert, &newCount)) return nullptr;
    const std::uint32_t oldCount = array->count;
    const std::size_t size = DAElemSize(array);
    if (newCount > oldCount && DAResize(array, newCount, false) == nullptr) return nullptr;
    char* base = static_cast<char*>(array->data);
    if (start > oldCount) std::memset(base + oldCount * size, 0, (start - oldCount) * size);
    const std::uint64_t tailFrom = std::uint64_t{start} + remove;
    if (tailFrom < oldCount) {
        std::memmove(base + (std::size_t{start} + insert) * size, base + tailFrom * size,
                     (oldCount - tailFrom) * size);
    }
    if (insert > 0) {
        if (source != nullptr) {
            std::memcpy(base + std::size_t{start} * size, source, std::size_t{insert} * size);
        } else {
            std::memset(base + std::size_t{start} * size, 0, std::size_t{insert} * size);
        }
    }
    if (newCount < oldCount) DAResize(array, newCount, false);
    return array;
}

int DAReserve(DynArray* array, std::uint32_t start, std::uint32_t remove, std::uint32_t insert) {
    std::uint32_t newCount = 0;
    if (!ReplacedCount(array, start, remove, insert, &newCount)) return 0;
    if (newCount <= array->count || DACapacity(array) >= std::size_t{newCount}) return 1;
    const std::uint32_t oldCount = array->count;
    if (DAResize(array, newCount, false) == nullptr) return 0;
    array->count = oldCount;
    return 1;
}

std::uint32_t DACopy(DynArray* destination, const DynArray* source) {
    DADestruct(destination);
    destination->elemSizeLess1 = source->elemSizeLess1;
    destination->flags = source->flags;
    destination->count = 0;
    if (source->count > 0 && DAResize(destination, source->count, (source->flags & kDAExact) != 0)) {
        std::memcpy(destination->data, source->data, std::size_t{source->count} * DAElemSize(source));
    }
    return destination->count;
}

void DADestruct(DynArray* array) {
    if (array->elemSizeLess1 == 0 && array->data != nullptr) {
        // No list of the engine has one-byte elements: the header was overwritten, so its storage
        // pointer cannot be trusted either.
        ErrorBox("Internal Error DADestruct__ !", nullptr, nullptr);
        array->count = 0;
        return;
    }
    std::free(array->data);
    array->data = nullptr;
    array->count = 0;
    array->reserved = 0;
}
