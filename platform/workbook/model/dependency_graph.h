#pragma once
// Who depends on what: formula cells and defined names on the cells, ranges and names they
// refer to. Asked from the other side: which formulas must be evaluated again when a cell or
// name changes.
#include <bit>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/workbook/formula/reference.h"
#include "platform/workbook/model/node_map.h"
#include "platform/workbook/model/row_order.h"

namespace workbook {

// A cell (sheet, row, column packed), a defined name (top bit set, an interned number) or a
// range that formulas refer to (next bit set, its slot). A range stands between the cells it
// covers and the formulas that refer to it, so that a range shared by many formulas costs one
// step per cell, not one per cell and formula.
using Node = uint64_t;

// Sheet ids a cell node can hold (22 bits); a workbook gives out no id past it.
constexpr SheetId kMaxSheetId = (1u << 22) - 1;

Node CellNode(SheetId sheet, int row, int col);
bool IsCellNode(Node node);
bool IsNameNode(Node node);
SheetId NodeSheet(Node node);
int NodeRow(Node node);
int NodeColumn(Node node);

struct Precedents {
    std::vector<RangeAddress> ranges;
    std::vector<Node> names;
};

class DependencyGraph {
  public:
    DependencyGraph() = default;
    DependencyGraph(const DependencyGraph&) = delete;
    DependencyGraph& operator=(const DependencyGraph&) = delete;

    // The node of a name, without regard to case; a name gets its node on first mention, defined or not.
    Node NameNode(std::string_view name);
    // Replaces what the dependant refers to.
    void SetPrecedents(Node dependant, const Precedents& precedents);
    void Remove(Node dependant);
    // Forgets every dependant; name nodes keep their numbers.
    void Clear();
    // Moves the index with the cells when columns or cells come or go, instead of building it
    // again: moveCell gives a cell's new node and moveRange a range's new block, or nothing for
    // what was deleted. A range may stay larger than what its formula now refers to.
    using MoveCell = std::function<std::optional<Node>(Node)>;
    using MoveRange = std::function<std::optional<RangeAddress>(const RangeAddress&)>;
    void Move(const MoveCell& moveCell, const MoveRange& moveRange);
    // The same when whole rows of the sheet come (count > 0, before row at) or go (count < 0,
    // from row at on). The rows keep their identities, so the entries of the cells stay as they
    // are; only the entries of the rows that went and the ranges move.
    void MoveRows(SheetId sheet, int at, int count, const MoveRange& moveRange);
    // The nodes that refer to the node directly: formulas, names and the ranges that cover a cell.
    void Dependants(Node node, std::vector<Node>& out) const;

  private:
    struct RangeHash {
        size_t operator()(const RangeAddress& r) const {
            uint64_t h = (static_cast<uint64_t>(r.sheet) << 32) ^ (static_cast<uint64_t>(r.row1) << 16) ^
                         static_cast<uint64_t>(r.row2) ^ (static_cast<uint64_t>(r.col1) << 48) ^
                         (static_cast<uint64_t>(r.col2) << 56);
            return std::hash<uint64_t>()(h * 0x9E3779B97F4A7C15ULL);
        }
    };
    // A range referred to by at least one dependant. Two slots may hold one block after a move;
    // the block's entry in rangeSlots_ names one of them, which new references then share. The
    // blocks stand apart from their dependants, side by side, for the search through a band.
    struct RangeSlot {
        std::vector<Node> dependants;  // keys
    };
    // What a dependant is linked to, so that it can be unlinked: cells by key, ranges by slot.
    struct Links {
        std::vector<Node> cells;
        std::vector<uint32_t> ranges;  // slots
        std::vector<Node> names;
    };
    // Ranges are found by the cell's column and its band of 2^kBandShift rows, so that a change
    // looks only at the ranges near it: narrow bands (16 rows), as the row totals of a plan share a band per
    // column and each cell of the column would otherwise test every one of them. A range over
    // more than kTallBands bands (kTallRows rows) is kept once per column (band kTall) instead;
    // the columns with such a range are marked by sheet, so that a change elsewhere skips that list.
    static constexpr int kBandShift = 4;
    static constexpr int kTallRows = 1024;
    static constexpr int kTallBands = kTallRows >> kBandShift;
    static constexpr uint64_t kTall = uint64_t{kMaxRows} >> kBandShift;
    static constexpr int kBandBits = std::bit_width(kTall);
    static uint64_t BandKey(SheetId sheet, int col, uint64_t band) {
        return (((static_cast<uint64_t>(sheet) << 8) | static_cast<uint64_t>(col)) << kBandBits) | band;
    }
    static bool IsTallKey(uint64_t bandKey) { return (bandKey & ((uint64_t{1} << kBandBits) - 1)) == kTall; }
    void MarkTall(uint64_t bandKey, bool tall);
    bool HasTall(SheetId sheet, int col) const {
        for (const TallColumns& t : tallColumns_)
            if (t.sheet == sheet) return t.columns.test(static_cast<size_t>(col));
        return false;
    }
    template <typename Visit>
    static void ForEachBand(const RangeAddress& range, Visit visit);
    static bool SameBands(const RangeAddress& a, const RangeAddress& b);

    // The tables hold cells by key: the cell's node, with the row's identity in place of its number
    // on a sheet whose rows have moved. Place turns a key back into the cell's node, nullopt when
    // its row went.
    Node Key(Node cell) const;
    std::optional<Node> Place(Node key) const;
    const RowOrder* OrderOf(SheetId sheet) const;
    void AppendPlaced(const std::vector<Node>& keys, std::vector<Node>& out) const;

    uint32_t LinkRange(const RangeAddress& range, Node dependant);
    void UnlinkRange(uint32_t slot, Node dependant);
    void IndexRange(const RangeAddress& range, uint32_t slot);
    // Takes the slot out of the band lists of its range.
    void UnindexRange(const RangeAddress& range, uint32_t slot);
    // The slot's range leaves the index and the slot is free again.
    void FreeSlot(uint32_t slot);
    void Unlink(Node dependant, const Links& links);
    void RemoveKey(Node key);
    // Every range that is referred to to its new block; those deleted are dropped from their
    // dependants' links.
    void MoveRanges(const MoveRange& moveRange);

    NodeMap<Links> links_;                       // by the dependant's key
    NodeMap<std::vector<Node>> cellDependants_;  // single-cell references, by the cell's key
    std::vector<RangeSlot> ranges_;              // by slot; free slots have no dependants
    std::vector<RangeAddress> slotRanges_;       // each slot's block, by slot
    std::vector<uint32_t> freeSlots_;
    std::unordered_map<RangeAddress, uint32_t, RangeHash> rangeSlots_;
    NodeMap<std::vector<uint32_t>> rangesByBand_;  // slots, by BandKey
    // The columns that have a list in band kTall, for the few sheets that have any.
    struct TallColumns {
        SheetId sheet;
        std::bitset<kMaxColumns> columns;
    };
    std::vector<TallColumns> tallColumns_;
    std::unordered_map<Node, std::vector<Node>> nameDependants_;
    std::unordered_map<std::string, Node> nameNodes_;
    std::vector<std::unique_ptr<RowOrder>> rowOrders_;  // by sheet id; none while its rows never moved
};

}  // namespace workbook
