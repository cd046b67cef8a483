/*
 * Finds the object behind a mark in a paragraph and walks the paragraphs that folded fragments
 * carry. ForEachFoldedPar calls RtfObjectAt at each offset, follows each fragment's next chain,
 * and descends depth-first into every carried paragraph.
 */
#include <algorithm>

#include "engine/dyn_array.h"
#include "engine/fragment_object.h"
#include "engine/par_objects.h"
#include "engine/paragraph.h"
#include "render/rtf_write_state.h"

ExtObject* RtfObjectAt(const ParRecord* par, std::int32_t offset) {
    if (offset < 0 || offset >= par->length) return nullptr;
    // A paragraph that a fragment carries keeps its marks as "\r": the n-th is the n-th object.
    if (par->text[offset] == '\r') {
        // The marks before the offset give the index: with "\r" at offsets 2 and 5, offset 5 takes
        // item 1 of the objects.
        const auto index = static_cast<std::uint32_t>(std::count(par->text, par->text + offset, '\r'));
        return index < par->objects.count ? *DAAt<ExtObject*>(&par->objects, index) : nullptr;
    }
    return ParObjectAt(par, offset);
}

void ForEachFoldedPar(const ParRecord* par, std::int32_t from, std::int32_t to,
                      const std::function<void(const ParRecord*)>& visit) {
    const std::int32_t end = to < par->length ? to : par->length;
    for (std::int32_t offset = from; offset < end; ++offset) {
        FragmentObject* fragment = AsFragment(RtfObjectAt(par, offset));
        for (; fragment != nullptr; fragment = fragment->next) {
            if (fragment->paragraph == nullptr) continue;
            visit(fragment->paragraph);
            // A carried paragraph is visited before the paragraphs it carries in turn.
            ForEachFoldedPar(fragment->paragraph, 0, fragment->paragraph->length, visit);
        }
    }
}
