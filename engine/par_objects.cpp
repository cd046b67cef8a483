#include "engine/par_objects.h"

#include <algorithm>

#include "engine/ext_object.h"
#include "engine/paragraph.h"

namespace {

ExtObject** ObjectSlot(const ParRecord* par, std::uint32_t index) {
    return DAAt<ExtObject*>(&par->objects, index);
}

}  // namespace

std::uint32_t ParObjectIndexAt(const ParRecord* par, std::int32_t offset) {
    const std::int32_t end = std::clamp(offset, 0, par->length);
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
    std::uint32_t moving = 0;
    for (std::uint32_t i = first; i < last; ++i) moving += *ObjectSlot(par, i) != nullptr ? 1 : 0;
    const std::uint32_t start = destination->count;
    if (moving > 0 && DAEnsure(destination, start + moving - 1) == nullptr) return false;
    std::uint32_t placed = start;
    for (std::uint32_t i = first; i < last; ++i) {
        ExtObject** slot = ObjectSlot(par, i);
        if (*slot == nullptr) continue;
        *DAAt<ExtObject*>(destination, placed++) = *slot;
        *slot = nullptr;
    }
    return true;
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
