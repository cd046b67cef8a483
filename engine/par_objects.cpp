/*
 * Maps the object marks in a paragraph's text to entries of its object list by counting the marks
 * before an offset. Lookups, moves and takes all find the list index that way, so the list must
 * stay in step with the marks. Moved or taken objects leave null entries instead of shifting later
 * ones, which keeps the later indexes valid.
 */
#include "engine/par_objects.h"

#include <algorithm>
#include <cstring>

#include "engine/ext_object.h"
#include "engine/paragraph.h"

namespace {

ExtObject** ObjectSlot(const ParRecord* par, std::uint32_t index) {
    return DAAt<ExtObject*>(&par->objects, index);
}

}  // namespace

std::uint32_t ParObjectIndexAt(const ParRecord* par, std::int32_t offset) {
    const std::int32_t end = std::clamp(offset, 0, par->length);
    // For example, in the text "a\nb\nc", offset 3 counts one mark before it, giving index 1.
    return static_cast<std::uint32_t>(std::count(par->text, par->text + end, '\n'));
}

ExtObject* ParObjectAt(const ParRecord* par, std::int32_t offset) {
    if (offset < 0 || offset >= par->length || par->text[offset] != '\n') return nullptr;
    const std::uint32_t index = ParObjectIndexAt(par, offset);
    return index < par->objects.count ? *ObjectSlot(par, index) : nullptr;
}

bool ParMoveObjects(ParRecord* par, std::int32_t from, std::int32_t to, DynArray* destination) {
    const std::uint32_t first = std::min(ParObjectIndexAt(par, from), par->objects.count);
    const std::uint32_t last = std::min(ParObjectIndexAt(par, to), par->objects.count);
    if (first == last) return true;
    const std::uint32_t start = destination->count;
    // The last new slot index is secured before any copying, so the loop cannot fail midway and
    // nothing moves on failure.
    if (DAEnsure(destination, start + (last - first) - 1) == nullptr) return false;
    for (std::uint32_t i = first; i < last; ++i) {
        ExtObject** slot = ObjectSlot(par, i);
        *DAAt<ExtObject*>(destination, start + (i - first)) = *slot;
        *slot = nullptr;
    }
    return true;
}

ExtObject* ParTakeObjectAt(ParRecord* par, std::int32_t offset) {
    ExtObject* object = ParObjectAt(par, offset);
    if (object != nullptr) *ObjectSlot(par, ParObjectIndexAt(par, offset)) = nullptr;
    return object;
}

void ParBindMarks(ParRecord* par) {
    std::uint32_t next = 0;
    char* const end = par->text + par->length;
    for (char* at = par->text;
         (at = static_cast<char*>(std::memchr(at, '\r', static_cast<std::size_t>(end - at)))); ++at) {
        *at = next < par->objects.count ? '\n' : '?';
        ++next;
    }
}

void ParReleaseObjects(ParRecord* par) {
    for (std::uint32_t i = 0; i < par->objects.count; ++i) {
        ExtObject** slot = ObjectSlot(par, i);
        ExtObject* object = *slot;
        *slot = nullptr;
        ExtObjectDispose(object);
    }
    DAResize(&par->objects, 0, false);
}
