#pragma once
// Who depends on what: formula cells and defined names on the cells, ranges and names they
// refer to. Asked from the other side: which formulas must be evaluated again when a cell or
// name changes.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/workbook/formula/reference.h"

namespace workbook {

// A cell (sheet, row, column packed) or a defined name (high bit set, an interned number).
using Node = uint64_t;

Node CellNode(SheetId sheet, int row, int col);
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
    void SetPrecedents(Node dependant, Precedents precedents);
    void Remove(Node dependant);
    void Clear();
    // The formulas and names that refer to the node directly.
    void Dependants(Node node, std::vector<Node>& out) const;

  private:
    struct RangeEntry {
        RangeAddress range;
        Node dependant;
    };
    // Ranges are found by the cell's column and its band of kBandRows rows, so that a change
    // looks only at the ranges near it; a range over more than kTallBands bands is kept once per
    // column (band kTall) instead.
    static constexpr int kBandShift = 6;
    static constexpr int kTallBands = 16;
    static constexpr uint64_t kTall = 0x3FF + 1;
    static uint64_t BandKey(SheetId sheet, int col, uint64_t band) {
        return (((static_cast<uint64_t>(sheet) << 8) | static_cast<uint64_t>(col)) << 11) | band;
    }
    template <typename Visit>
    static void ForEachBand(const RangeAddress& range, Visit visit);
    void Unlink(Node dependant, const Precedents& precedents);

    std::unordered_map<Node, Precedents> precedents_;
    std::unordered_map<Node, std::vector<Node>> cellDependants_;             // single-cell references
    std::unordered_map<uint64_t, std::vector<RangeEntry>> rangeDependants_;  // larger ranges, by BandKey
    std::unordered_map<Node, std::vector<Node>> nameDependants_;
    std::unordered_map<std::string, Node> nameNodes_;
};

}  // namespace workbook
