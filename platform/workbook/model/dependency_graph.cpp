/*
 * Keeps what each formula or name refers to, together with reverse lists that answer which
 * dependants a changed cell, range or name reaches. SetPrecedents records a dependant's links in
 * links_ and adds its key to cellDependants_, a shared range slot or nameDependants_; Unlink
 * undoes exactly those entries. Range slots are also indexed by column and row band, so Dependants
 * of a cell yields the range nodes covering it, which are then asked in turn. On a sheet whose
 * rows have moved, the tables hold row identities instead of row numbers, and Key and Place
 * convert between the two.
 */
#include "platform/workbook/model/dependency_graph.h"

#include <algorithm>

#include "platform/workbook/model/text_case.h"

namespace workbook {
namespace {

// The top bit marks a name and the next bit a range slot; a cell node has neither.
constexpr Node kNameBit = 1ULL << 63;
constexpr Node kRangeBit = 1ULL << 62;
// A cell node: the sheet from bit 40, the row (or the row's identity) from bit 8, the column below.
constexpr int kSheetShift = 40;
// The sheet sits in bits 40 to 61, below the two flag bits.
constexpr Node kSheetMask = kMaxSheetId;

// No field is masked: the column must fit in 8 bits and the row in 32 for NodeColumn and NodeRow
// to read them back.
Node Pack(SheetId sheet, uint64_t row, int col) {
    return (static_cast<Node>(sheet) << kSheetShift) | (row << 8) | static_cast<Node>(col);
}

template <typename List, typename Match>
void EraseIf(List& list, Match match) {
    list.erase(std::remove_if(list.begin(), list.end(), match), list.end());
}

// Takes the first `value` out of the list; the order of the rest does not matter.
template <typename List, typename T>
void EraseOne(List& list, const T& value) {
    // Overwriting the match with the last element avoids shifting the rest of the list.
    auto found = std::find(list.begin(), list.end(), value);
    if (found == list.end()) return;
    *found = list.back();
    list.pop_back();
}

}  // namespace

Node CellNode(SheetId sheet, int row, int col) {
    return Pack(sheet, static_cast<uint64_t>(row), col);
}
bool IsCellNode(Node node) {
    return (node & (kNameBit | kRangeBit)) == 0;
}
bool IsNameNode(Node node) {
    return (node & kNameBit) != 0;
}
SheetId NodeSheet(Node node) {
    return static_cast<SheetId>((node >> kSheetShift) & kSheetMask);
}
int NodeRow(Node node) {
    return static_cast<int>((node >> 8) & 0xFFFFFFFF);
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

// True when both ranges give the same band keys, so moving from one to the other need not touch
// the index.
bool DependencyGraph::SameBands(const RangeAddress& a, const RangeAddress& b) {
    if (a.sheet != b.sheet || a.col1 != b.col1 || a.col2 != b.col2) return false;
    const int aFirst = a.row1 >> kBandShift, aLast = a.row2 >> kBandShift;
    const int bFirst = b.row1 >> kBandShift, bLast = b.row2 >> kBandShift;
    const bool aTall = aLast - aFirst >= kTallBands, bTall = bLast - bFirst >= kTallBands;
    return aTall == bTall && (aTall || (aFirst == bFirst && aLast == bLast));
}

const RowOrder* DependencyGraph::OrderOf(SheetId sheet) const {
    return sheet < rowOrders_.size() ? rowOrders_[sheet].get() : nullptr;
}

// Without a RowOrder for the sheet, the key is the cell node itself.
Node DependencyGraph::Key(Node cell) const {
    const RowOrder* order = OrderOf(NodeSheet(cell));
    return order ? Pack(NodeSheet(cell), order->IdAt(NodeRow(cell)), NodeColumn(cell)) : cell;
}

std::optional<Node> DependencyGraph::Place(Node key) const {
    const RowOrder* order = OrderOf(NodeSheet(key));
    if (!order) return key;
    const int row = order->RowOf(static_cast<RowId>(NodeRow(key)));
    // A negative row means the row with this identity was deleted.
    if (row < 0) return std::nullopt;
    return CellNode(NodeSheet(key), row, NodeColumn(key));
}

void DependencyGraph::AppendPlaced(const std::vector<Node>& keys, std::vector<Node>& out) const {
    // Keys are the cells themselves while no sheet's rows have moved.
    if (rowOrders_.empty()) {
        out.insert(out.end(), keys.begin(), keys.end());
        return;
    }
    for (Node key : keys) {
        // Names and range nodes pass through unchanged; a cell key whose row went is dropped.
        if (!IsCellNode(key)) {
            out.push_back(key);
        } else if (std::optional<Node> at = Place(key)) {
            out.push_back(*at);
        }
    }
}

Node DependencyGraph::NameNode(std::string_view name) {
    // The map's size is read before the insertion, so names are numbered 0, 1, 2 in order of first
    // mention, and a known name keeps its node.
    auto [it, added] = nameNodes_.try_emplace(FoldCase(name), kNameBit | nameNodes_.size());
    return it->second;
}

void DependencyGraph::MarkTall(uint64_t bandKey, bool tall) {
    // Decodes BandKey: the band is in the low kBandBits bits, then come 8 bits of column, then the
    // sheet.
    const auto sheet = static_cast<SheetId>(bandKey >> (kBandBits + 8));
    const size_t col = (bandKey >> kBandBits) & 0xFF;
    auto found = std::find_if(tallColumns_.begin(), tallColumns_.end(),
                              [&](const TallColumns& t) { return t.sheet == sheet; });
    if (found == tallColumns_.end()) {
        if (!tall) return;
        found = tallColumns_.insert(found, TallColumns{sheet, {}});
    }
    found->columns.set(col, tall);
    // A sheet's entry is removed once no column is tall, so HasTall has fewer entries to scan.
    if (found->columns.none()) tallColumns_.erase(found);
}

void DependencyGraph::IndexRange(const RangeAddress& range, uint32_t slot) {
    ForEachBand(range, [&](uint64_t key) {
        rangesByBand_[key].push_back(slot);
        if (IsTallKey(key)) MarkTall(key, true);
    });
}

void DependencyGraph::UnindexRange(const RangeAddress& range, uint32_t slot) {
    ForEachBand(range, [&](uint64_t key) {
        std::vector<uint32_t>* list = rangesByBand_.Find(key);
        if (!list) return;
        EraseOne(*list, slot);
        if (!list->empty()) return;
        rangesByBand_.Erase(key);
        if (IsTallKey(key)) MarkTall(key, false);
    });
}

uint32_t DependencyGraph::LinkRange(const RangeAddress& range, Node dependant) {
    // Equal blocks share one slot through rangeSlots_. A new slot reuses a freed one before
    // growing ranges_ and slotRanges_, which stay the same length.
    auto [found, added] = rangeSlots_.try_emplace(range, 0);
    if (added) {
        if (freeSlots_.empty()) {
            found->second = static_cast<uint32_t>(ranges_.size());
            ranges_.emplace_back();
            slotRanges_.emplace_back();
        } else {
            found->second = freeSlots_.back();
            freeSlots_.pop_back();
        }
        slotRanges_[found->second] = range;
        IndexRange(range, found->second);
    }
    // The returned slot is what the dependant's Links record, for UnlinkRange later.
    ranges_[found->second].dependants.push_back(dependant);
    return found->second;
}

void DependencyGraph::FreeSlot(uint32_t slot) {
    const RangeAddress& range = slotRanges_[slot];
    UnindexRange(range, slot);
    auto found = rangeSlots_.find(range);
    // After a move two slots may hold one block, so the entry is erased only when it names this
    // slot.
    if (found != rangeSlots_.end() && found->second == slot) rangeSlots_.erase(found);
    // An empty dependants list is what marks the slot free for Move and MoveRanges.
    ranges_[slot].dependants.clear();
    freeSlots_.push_back(slot);
}

void DependencyGraph::UnlinkRange(uint32_t slot, Node dependant) {
    std::vector<Node>& dependants = ranges_[slot].dependants;
    EraseOne(dependants, dependant);
    if (dependants.empty()) FreeSlot(slot);
}

void DependencyGraph::SetPrecedents(Node dependant, const Precedents& precedents) {
    // Old links go first, so setting the same precedents twice leaves one set of entries.
    Remove(dependant);
    const Node key = IsCellNode(dependant) ? Key(dependant) : dependant;
    Links links;
    for (const RangeAddress& r : precedents.ranges) {
        // Single cells skip the range slots and go straight into cellDependants_.
        if (r.IsSingleCell()) {
            const Node cell = Key(CellNode(r.sheet, r.row1, r.col1));
            cellDependants_[cell].push_back(key);
            links.cells.push_back(cell);
        } else {
            links.ranges.push_back(LinkRange(r, key));
        }
    }
    for (Node name : precedents.names) nameDependants_[name].push_back(key);
    links.names = precedents.names;
    links_[key] = std::move(links);
}

void DependencyGraph::Unlink(Node dependant, const Links& links) {
    for (Node cell : links.cells) {
        std::vector<Node>* list = cellDependants_.Find(cell);
        if (!list) continue;
        EraseOne(*list, dependant);
        if (list->empty()) cellDependants_.Erase(cell);
    }
    for (uint32_t slot : links.ranges) UnlinkRange(slot, dependant);
    for (Node name : links.names) {
        auto list = nameDependants_.find(name);
        // Every occurrence goes, and an emptied list stays in the map.
        if (list != nameDependants_.end()) EraseIf(list->second, [&](Node n) { return n == dependant; });
    }
}

void DependencyGraph::Remove(Node dependant) {
    RemoveKey(IsCellNode(dependant) ? Key(dependant) : dependant);
}

void DependencyGraph::RemoveKey(Node key) {
    const Links* found = links_.Find(key);
    if (!found) return;
    Unlink(key, *found);
    links_.Erase(key);
}

void DependencyGraph::Clear() {
    links_.Clear();
    cellDependants_.Clear();
    ranges_.clear();
    slotRanges_.clear();
    freeSlots_.clear();
    rangeSlots_.clear();
    rangesByBand_.Clear();
    tallColumns_.clear();
    nameDependants_.clear();
    rowOrders_.clear();
}

void DependencyGraph::MoveRanges(const MoveRange& moveRange) {
    // A range that stays where it is keeps its entries. The others leave the block table first
    // and come back at their new blocks, so that a range may move onto a block another one is
    // leaving; one that moves onto a block still held keeps its slot without the table's entry.
    struct Moved {
        uint32_t slot;
        decltype(rangeSlots_)::node_type entry;
    };
    std::vector<Moved> moved;
    for (uint32_t slot = 0; slot < ranges_.size(); ++slot) {
        RangeSlot& here = ranges_[slot];
        RangeAddress& range = slotRanges_[slot];
        if (here.dependants.empty()) continue;  // a free slot
        const std::optional<RangeAddress> to = moveRange(range);
        if (to && *to == range) continue;
        if (!to) {
            // A deleted range is taken out of each dependant's Links first, so a later Unlink does
            // not reach the freed slot.
            for (Node dependant : here.dependants)
                if (Links* links = links_.Find(dependant)) EraseOne(links->ranges, slot);
            FreeSlot(slot);
            continue;
        }
        if (!SameBands(range, *to)) {
            UnindexRange(range, slot);
            IndexRange(*to, slot);
        }
        auto found = rangeSlots_.find(range);
        Moved m{slot, {}};
        // Extracting the node keeps the entry while its key is rewritten; only the slot that owns
        // the entry takes it.
        if (found != rangeSlots_.end() && found->second == slot) m.entry = rangeSlots_.extract(found);
        range = *to;
        if (m.entry) moved.push_back(std::move(m));
    }
    // Entries return only after every slot has moved. An insert onto a key still present fails,
    // and that entry is dropped.
    for (Moved& m : moved) {
        m.entry.key() = slotRanges_[m.slot];
        rangeSlots_.insert(std::move(m.entry));
    }
}

void DependencyGraph::Move(const MoveCell& moveCell, const MoveRange& moveRange) {
    // A key goes to its cell, the cell moves, and the new cell gives the new key.
    auto moveKey = [&](Node key) -> std::optional<Node> {
        if (!IsCellNode(key)) return key;
        const std::optional<Node> at = Place(key);
        if (!at) return std::nullopt;
        const std::optional<Node> to = moveCell(*at);
        if (!to) return std::nullopt;
        return Key(*to);
    };
    auto moveList = [&](std::vector<Node>& list) {
        size_t kept = 0;
        for (Node n : list)
            if (auto to = moveKey(n)) list[kept++] = *to;
        list.resize(kept);
    };
    // The cell list inside each Links moves, and the dependant's own key moves with it.
    links_.Rekey([&](Node dependant, Links& links) {
        moveList(links.cells);
        return moveKey(dependant);
    });
    cellDependants_.Rekey([&](Node cell, std::vector<Node>& dependants) -> std::optional<Node> {
        moveList(dependants);
        // A list emptied by deletions gives nullopt for its cell.
        return dependants.empty() ? std::nullopt : moveKey(cell);
    });
    for (auto& [name, dependants] : nameDependants_) moveList(dependants);
    for (uint32_t slot = 0; slot < ranges_.size(); ++slot) {
        std::vector<Node>& dependants = ranges_[slot].dependants;
        if (dependants.empty()) continue;
        moveList(dependants);
        // Slots whose dependants were all deleted are freed here, so MoveRanges skips them.
        if (dependants.empty()) FreeSlot(slot);
    }
    MoveRanges(moveRange);
}

void DependencyGraph::MoveRows(SheetId sheet, int at, int count, const MoveRange& moveRange) {
    // A sheet gets its RowOrder on its first row move; until then its keys are plain cell nodes.
    if (sheet >= rowOrders_.size()) rowOrders_.resize(static_cast<size_t>(sheet) + 1);
    if (!rowOrders_[sheet]) rowOrders_[sheet] = std::make_unique<RowOrder>();
    const std::vector<RowId> gone = rowOrders_[sheet]->Shift(at, count);
    // The formulas of the rows that went leave the index, and so do the entries of their cells
    // (the formulas that referred to them are evaluated again and find #REF!). A few rows are
    // looked up cell by cell, many by one walk through the tables.
    if (gone.size() * kMaxColumns <= links_.Size() + cellDependants_.Size()) {
        for (RowId id : gone)
            for (int col = 0; col < kMaxColumns; ++col) {
                // Keys on this sheet already carry row identities, so they are built from the id
                // directly.
                const Node key = Pack(sheet, id, col);
                RemoveKey(key);
                cellDependants_.Erase(key);
            }
    } else {
        const RowOrder& order = *rowOrders_[sheet];
        auto went = [&](Node key) {
            return IsCellNode(key) && NodeSheet(key) == sheet &&
                   order.RowOf(static_cast<RowId>(NodeRow(key))) < 0;
        };
        // Keys are collected first because RemoveKey erases from links_, which ForEach is walking.
        std::vector<Node> leaving;
        links_.ForEach([&](Node key, const Links&) {
            if (went(key)) leaving.push_back(key);
        });
        for (Node key : leaving) RemoveKey(key);
        cellDependants_.Rekey([&](Node key, std::vector<Node>&) -> std::optional<Node> {
            if (went(key)) return std::nullopt;
            return key;
        });
    }
    // Range blocks hold row numbers, not identities, so they still move through moveRange.
    MoveRanges(moveRange);
}

void DependencyGraph::Dependants(Node node, std::vector<Node>& out) const {
    if (!IsCellNode(node)) {
        if (IsNameNode(node)) {
            auto found = nameDependants_.find(node);
            if (found != nameDependants_.end()) AppendPlaced(found->second, out);
        } else {
            // A range node's low bits are its slot.
            AppendPlaced(ranges_[node & ~kRangeBit].dependants, out);
        }
        return;
    }
    // The cell is looked up by its key, and the stored keys are placed back into current cells.
    if (const std::vector<Node>* list = cellDependants_.Find(Key(node))) AppendPlaced(*list, out);
    const SheetId sheet = NodeSheet(node);
    const int row = NodeRow(node), col = NodeColumn(node);
    auto inBand = [&](uint64_t band) {
        const std::vector<uint32_t>* slots = rangesByBand_.Find(BandKey(sheet, col, band));
        if (!slots) return;
        for (uint32_t slot : *slots) {
            const RangeAddress& r = slotRanges_[slot];
            // A band covers 16 rows and the range may start or end inside it, so the row is still
            // tested; the column already matches through the key.
            if (row >= r.row1 && row <= r.row2) out.push_back(kRangeBit | slot);
        }
    };
    inBand(static_cast<uint64_t>(row >> kBandShift));
    // The tall list is looked at only when HasTall marks this column.
    if (HasTall(sheet, col)) inBand(kTall);
}

}  // namespace workbook
