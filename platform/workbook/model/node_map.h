#pragma once
// The dependency index's tables: from a node to what is kept for it, in one array probed in line.
// A row inserted into a long sheet gives tens of thousands of nodes a new key at once; a table of
// separately allocated entries spends most of that walking memory.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace workbook {

template <typename V>
class NodeMap {
  public:
    using Key = uint64_t;
    // No node has every bit set: it would be a name and a range at once.
    static constexpr Key kEmpty = ~Key{0};

    // Null when the key has no entry; the map keeps ownership, until it next changes.
    V* Find(Key key) { return const_cast<V*>(std::as_const(*this).Find(key)); }
    const V* Find(Key key) const {
        if (size_ == 0) return nullptr;
        for (size_t i = Home(key);; i = Next(i)) {
            if (slots_[i].key == key) return &slots_[i].value;
            if (slots_[i].key == kEmpty) return nullptr;
        }
    }

    // The entry, made empty when there was none.
    V& operator[](Key key) {
        if ((size_ + 1) * 2 > slots_.size()) Grow();
        size_t i = Home(key);
        for (; slots_[i].key != kEmpty; i = Next(i))
            if (slots_[i].key == key) return slots_[i].value;
        ++size_;
        slots_[i].key = key;
        return slots_[i].value;
    }

    void Erase(Key key) {
        if (size_ == 0) return;
        size_t hole = Home(key);
        for (; slots_[hole].key != key; hole = Next(hole))
            if (slots_[hole].key == kEmpty) return;
        // Entries after the hole that could not stand at their home move back into it, so that a
        // search never meets a gap before its entry.
        for (size_t i = Next(hole); slots_[i].key != kEmpty; i = Next(i)) {
            const size_t home = Home(slots_[i].key);
            if (((i - home) & Mask()) < ((i - hole) & Mask())) continue;
            slots_[hole] = std::move(slots_[i]);
            hole = i;
        }
        slots_[hole] = Slot{};
        --size_;
    }

    void Clear() {
        slots_.clear();
        size_ = 0;
    }
    size_t Size() const { return size_; }

    // Visits every entry as (key, value), in no particular order.
    template <typename Visit>
    void ForEach(Visit visit) const {
        for (const Slot& slot : slots_)
            if (slot.key != kEmpty) visit(slot.key, slot.value);
    }

    // Gives every entry the key that rekey(key, value) answers, or drops it for nullopt; two
    // entries given one key keep the first met.
    template <typename NewKey>
    void Rekey(NewKey rekey) {
        std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots_.size()));
        size_ = 0;
        for (Slot& slot : old) {
            if (slot.key == kEmpty) continue;
            const std::optional<Key> to = rekey(slot.key, slot.value);
            if (!to) continue;
            size_t i = Home(*to);
            while (slots_[i].key != kEmpty && slots_[i].key != *to) i = Next(i);
            if (slots_[i].key == *to) continue;
            slots_[i] = Slot{*to, std::move(slot.value)};
            ++size_;
        }
    }

  private:
    struct Slot {
        Key key = kEmpty;
        V value{};
    };
    size_t Mask() const { return slots_.size() - 1; }
    size_t Next(size_t i) const { return (i + 1) & Mask(); }
    size_t Home(Key key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> 32) & Mask(); }
    void Grow() {
        std::vector<Slot> old =
            std::exchange(slots_, std::vector<Slot>(std::max<size_t>(64, slots_.size() * 2)));
        size_ = 0;
        for (Slot& slot : old)
            if (slot.key != kEmpty) (*this)[slot.key] = std::move(slot.value);
    }

    std::vector<Slot> slots_;  // a power of two of them, at most half used: a miss stops soon
    size_t size_ = 0;
};

}  // namespace workbook
