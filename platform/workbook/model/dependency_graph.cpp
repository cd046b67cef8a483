#include "platform/workbook/model/dependency_graph.h"

#include <algorithm>

#include "platform/workbook/model/text_case.h"

namespace workbook {
namespace {

constexpr Node kNameBit = 1ULL << 63;
constexpr Node kRangeBit = 1ULL << 62;

template <typename List, typename Match>
void EraseIf(List& list, Match match) {
    list.erase(std::remove_if(list.begin(), list.end(), match), list.end());
}

// Takes the first `value` out of the list; the order of the rest does not matter.
template <typename List, typename T>
void EraseOne(List& list, const T& value) {
    auto found = std::find(list.begin(), list.end(), value);
    if (found == list.end()) return;
    *found = list.back();
    list.pop_back();
}

}  // namespace

Node CellNode(SheetId sheet, int row, int col) {
    return (static_cast<Node>(sheet) << 24) | (static_cast<Node>(row) << 8) | static_cast<Node>(col);
}
bool IsCellNode(Node node) {
    return (node & (kNameBit | kRangeBit)) == 0;
}
bool IsNameNode(Node node) {
    return (node & kNameBit) != 0;
}
SheetId NodeSheet(Node node) {
    return static_cast<SheetId>(node >> 24);
}
int NodeRow(Node node) {
    return static_cast<int>((node >> 8) & 0xFFFF);
}
int NodeColumn(Node node) {
    return static_cast<int>(node & 0xFF);
}

template <typename Visit>
void DependencyGraph::ForEachBand(const RangeAddress& r, Visit visit) {
    const int first = r.row1 >> kBandShift, last = r.row2 >> kBandShift;
    for (int col = r.col1; col <= r.col2; ++col) {
        if (last - first >= kTallBands) {
            visit(BandKey(r.sheet, col, kTall));
            continue;
        }
        for (int band = first; band <= last; ++band)
            visit(BandKey(r.sheet, col, static_cast<uint64_t>(band)));
    }
}

Node DependencyGraph::NameNode(std::string_view name) {
    auto [it, added] = nameNodes_.try_emplace(FoldCase(name), kNameBit | nameNodes_.size());
    return it->second;
}

void DependencyGraph::LinkRange(const RangeAddress& range, Node dependant) {
    auto [found, added] = rangeSlots_.try_emplace(range, 0);
    if (added) {
        if (freeSlots_.empty()) {
            found->second = static_cast<uint32_t>(ranges_.size());
            ranges_.emplace_back();
        } else {
            found->second = freeSlots_.back();
            freeSlots_.pop_back();
        }
        const uint32_t slot = found->second;
        ranges_[slot].range = range;
        ForEachBand(range, [&](uint64_t key) { rangesByBand_[key].push_back(slot); });
    }
    ranges_[found->second].dependants.push_back(dependant);
}

void DependencyGraph::UnindexRange(const RangeAddress& range, uint32_t slot) {
    ForEachBand(range, [&](uint64_t key) {
        std::vector<uint32_t>* list = rangesByBand_.Find(key);
        if (!list) return;
        EraseOne(*list, slot);
        if (list->empty()) rangesByBand_.Erase(key);
    });
}

void DependencyGraph::UnlinkRange(const RangeAddress& range, Node dependant) {
    auto found = rangeSlots_.find(range);
    if (found == rangeSlots_.end()) return;
    const uint32_t slot = found->second;
    std::vector<Node>& dependants = ranges_[slot].dependants;
    EraseOne(dependants, dependant);
    if (!dependants.empty()) return;
    UnindexRange(range, slot);
    rangeSlots_.erase(found);
    freeSlots_.push_back(slot);
}

void DependencyGraph::SetPrecedents(Node dependant, Precedents precedents) {
    Remove(dependant);
    for (const RangeAddress& r : precedents.ranges) {
        if (r.IsSingleCell())
            cellDependants_[CellNode(r.sheet, r.row1, r.col1)].push_back(dependant);
        else
            LinkRange(r, dependant);
    }
    for (Node name : precedents.names) nameDependants_[name].push_back(dependant);
    precedents_[dependant] = std::move(precedents);
}

void DependencyGraph::Unlink(Node dependant, const Precedents& precedents) {
    for (const RangeAddress& r : precedents.ranges) {
        if (!r.IsSingleCell()) {
            UnlinkRange(r, dependant);
            continue;
        }
        const Node cell = CellNode(r.sheet, r.row1, r.col1);
        std::vector<Node>* list = cellDependants_.Find(cell);
        if (!list) continue;
        EraseOne(*list, dependant);
        if (list->empty()) cellDependants_.Erase(cell);
    }
    for (Node name : precedents.names) {
        auto list = nameDependants_.find(name);
        if (list != nameDependants_.end()) EraseIf(list->second, [&](Node n) { return n == dependant; });
    }
}

void DependencyGraph::Remove(Node dependant) {
    const Precedents* found = precedents_.Find(dependant);
    if (!found) return;
    Unlink(dependant, *found);
    precedents_.Erase(dependant);
}

void DependencyGraph::Clear() {
    precedents_.Clear();
    cellDependants_.Clear();
    ranges_.clear();
    freeSlots_.clear();
    rangeSlots_.clear();
    rangesByBand_.Clear();
    nameDependants_.clear();
}

void DependencyGraph::Move(const MoveCell& moveCell, const MoveRange& moveRange) {
    auto moveNode = [&](Node n) { return IsCellNode(n) ? moveCell(n) : std::optional<Node>(n); };
    auto moveList = [&](std::vector<Node>& list) {
        size_t kept = 0;
        for (Node n : list)
            if (auto to = moveNode(n)) list[kept++] = *to;
        list.resize(kept);
    };
    precedents_.Rekey([&](Node dependant, Precedents& p) {
        size_t kept = 0;
        for (const RangeAddress& r : p.ranges)
            if (auto to = moveRange(r)) p.ranges[kept++] = *to;
        p.ranges.resize(kept);
        return moveNode(dependant);
    });
    cellDependants_.Rekey([&](Node cell, std::vector<Node>& dependants) -> std::optional<Node> {
        moveList(dependants);
        return dependants.empty() ? std::nullopt : moveCell(cell);
    });
    for (auto& [name, dependants] : nameDependants_) moveList(dependants);

    // A range that stays where it is keeps its entries. The others leave the index first and come
    // back at their new blocks, reusing their table entries; ranges that move onto one block share
    // one slot.
    struct Moved {
        uint32_t slot;
        std::optional<RangeAddress> to;
        decltype(rangeSlots_)::node_type entry;
    };
    std::vector<Moved> moved;
    moved.reserve(ranges_.size());
    for (uint32_t slot = 0; slot < ranges_.size(); ++slot) {
        RangeSlot& here = ranges_[slot];
        if (here.dependants.empty()) continue;  // a free slot
        moveList(here.dependants);
        std::optional<RangeAddress> to;
        if (!here.dependants.empty()) to = moveRange(here.range);
        if (to && *to == here.range) continue;
        UnindexRange(here.range, slot);
        moved.push_back(Moved{slot, to, rangeSlots_.extract(here.range)});
    }
    for (Moved& m : moved) {
        RangeSlot& here = ranges_[m.slot];
        if (!m.to) {
            here.dependants.clear();
            freeSlots_.push_back(m.slot);
            continue;
        }
        here.range = *m.to;
        bool added = false;
        uint32_t owner = m.slot;
        if (m.entry) {
            m.entry.key() = here.range;
            auto result = rangeSlots_.insert(std::move(m.entry));
            added = result.inserted;
            owner = result.position->second;
        } else {
            auto [found, isNew] = rangeSlots_.try_emplace(here.range, m.slot);
            added = isNew;
            owner = found->second;
        }
        if (added) {
            ForEachBand(here.range, [&](uint64_t key) { rangesByBand_[key].push_back(m.slot); });
            continue;
        }
        std::vector<Node>& shared = ranges_[owner].dependants;
        shared.insert(shared.end(), here.dependants.begin(), here.dependants.end());
        here.dependants.clear();
        freeSlots_.push_back(m.slot);
    }
}

void DependencyGraph::Dependants(Node node, std::vector<Node>& out) const {
    if (!IsCellNode(node)) {
        const std::vector<Node>* list = nullptr;
        if (IsNameNode(node)) {
            auto found = nameDependants_.find(node);
            if (found != nameDependants_.end()) list = &found->second;
        } else {
            list = &ranges_[node & ~kRangeBit].dependants;
        }
        if (list) out.insert(out.end(), list->begin(), list->end());
        return;
    }
    if (const std::vector<Node>* list = cellDependants_.Find(node))
        out.insert(out.end(), list->begin(), list->end());
    const int row = NodeRow(node);
    for (const uint64_t band : {static_cast<uint64_t>(row >> kBandShift), kTall}) {
        const std::vector<uint32_t>* slots =
            rangesByBand_.Find(BandKey(NodeSheet(node), NodeColumn(node), band));
        if (!slots) continue;
        for (uint32_t slot : *slots) {
            const RangeAddress& r = ranges_[slot].range;
            if (row >= r.row1 && row <= r.row2) out.push_back(kRangeBit | slot);
        }
    }
}

}  // namespace workbook
