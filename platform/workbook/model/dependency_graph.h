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
    static uint64_t ColumnKey(SheetId sheet, int col) { return (static_cast<uint64_t>(sheet) << 8) | col; }
    void Unlink(Node dependant, const Precedents& precedents);

    std::unordered_map<Node, Precedents> precedents_;
    std::unordered_map<Node, std::vector<Node>> cellDependants_;             // single-cell references
    std::unordered_map<uint64_t, std::vector<RangeEntry>> rangeDependants_;  // larger ranges, by column
    std::unordered_map<Node, std::vector<Node>> nameDependants_;
    std::unordered_map<std::string, Node> nameNodes_;
};

}  // namespace workbook
