/*
 * Interns cell styles so each distinct Style is stored once and cells refer to it by a small id.
 * StyleHash folds every field that Style's equality compares, so equal styles always meet in the
 * same bucket of the table's map. The table keeps styles in a vector indexed by id alongside a map
 * from style to id, and the constructor interns the default Style first so that it becomes id 0.
 */
#include "platform/workbook/model/style.h"

#include <functional>

namespace workbook {
namespace {

// Folds value into seed; the shifts of seed make the result depend on the order of the calls, so
// the same fields mixed in another order hash differently.
void Mix(size_t& seed, size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

}  // namespace

size_t StyleHash::operator()(const Style& s) const {
    size_t seed = std::hash<std::string>{}(s.font.name);
    Mix(seed, std::hash<double>{}(s.font.size));
    // The seven flags take one bit each, bold lowest: a bold, wrapped style gives 1 | 16 = 17.
    Mix(seed, (s.font.bold << 0) | (s.font.italic << 1) | (s.font.underline << 2) | (s.font.strike << 3) |
                  (s.wrap << 4) | (s.locked << 5) | (s.hidden << 6));
    Mix(seed, s.font.colour);
    // Vertical values stay below 8, so each pair gets its own number: Centre (3) with Top (1)
    // gives 25.
    Mix(seed, static_cast<size_t>(s.horizontal) * 8 + static_cast<size_t>(s.vertical));
    Mix(seed, std::hash<std::string>{}(s.numberFormat));
    for (const BorderSide* side : {&s.left, &s.right, &s.top, &s.bottom})
        Mix(seed, side->style * 31 + side->colour);
    Mix(seed, static_cast<size_t>(s.pattern));
    Mix(seed, s.patternForeground);
    Mix(seed, s.patternBackground);
    return seed;
}

StyleTable::StyleTable() {
    Intern(Style{});
}

StyleId StyleTable::Intern(const Style& style) {
    auto found = ids_.find(style);
    if (found != ids_.end()) return found->second;
    // Ids are vector positions in order of first interning, so an id never changes once handed
    // out.
    auto id = static_cast<StyleId>(styles_.size());
    styles_.push_back(style);
    ids_.emplace(style, id);
    return id;
}

const Style& StyleTable::Get(StyleId id) const {
    // styles_[0] always exists because the constructor interns the default style.
    return id < styles_.size() ? styles_[id] : styles_[0];
}

}  // namespace workbook
