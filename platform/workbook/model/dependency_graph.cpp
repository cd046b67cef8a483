#include "platform/workbook/model/dependency_graph.h"

#include <algorithm>

#include "platform/workbook/model/text_case.h"

namespace workbook {
namespace {

constexpr Node kNameBit = 1ULL << 63;

template <typename List, typename Match>
void EraseIf(List& list, Match match) {
    list.erase(std::remove_if(list.begin(), list.end(), match), list.end());
}

}  // namespace

Node CellNode(SheetId sheet, int row, int col) {
    return (static_cast<Node>(sheet) << 24) | (static_cast<Node>(row) << 8) | static_cast<Node>(col);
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

void DependencyGraph::SetPrecedents(Node dependant, Precedents precedents) {
    Remove(dependant);
    for (const RangeAddress& r : precedents.ranges) {
        if (r.IsSingleCell()) {
            cellDependants_[CellNode(r.sheet, r.row1, r.col1)].push_back(dependant);
            continue;
        }
        ForEachBand(r, [&](uint64_t key) { rangeDependants_[key].push_back({r, dependant}); });
    }
    for (Node name : precedents.names) nameDependants_[name].push_back(dependant);
    precedents_.emplace(dependant, std::move(precedents));
}

void DependencyGraph::Unlink(Node dependant, const Precedents& precedents) {
    auto isDependant = [&](Node n) { return n == dependant; };
    for (const RangeAddress& r : precedents.ranges) {
        if (r.IsSingleCell()) {
            auto list = cellDependants_.find(CellNode(r.sheet, r.row1, r.col1));
            if (list == cellDependants_.end()) continue;
            EraseIf(list->second, isDependant);
            if (list->second.empty()) cellDependants_.erase(list);
            continue;
        }
        ForEachBand(r, [&](uint64_t key) {
            auto list = rangeDependants_.find(key);
            if (list == rangeDependants_.end()) return;
            EraseIf(list->second, [&](const RangeEntry& e) { return e.dependant == dependant; });
            if (list->second.empty()) rangeDependants_.erase(list);
        });
    }
    for (Node name : precedents.names) {
        auto list = nameDependants_.find(name);
        if (list != nameDependants_.end()) EraseIf(list->second, isDependant);
    }
}

void DependencyGraph::Remove(Node dependant) {
    auto found = precedents_.find(dependant);
    if (found == precedents_.end()) return;
    Unlink(dependant, found->second);
    precedents_.erase(found);
}

void DependencyGraph::Clear() {
    precedents_.clear();
    cellDependants_.clear();
    rangeDependants_.clear();
    nameDependants_.clear();
}

void DependencyGraph::Dependants(Node node, std::vector<Node>& out) const {
    if (IsNameNode(node)) {
        auto list = nameDependants_.find(node);
        if (list != nameDependants_.end()) out.insert(out.end(), list->second.begin(), list->second.end());
        return;
    }
    if (auto list = cellDependants_.find(node); list != cellDependants_.end())
        out.insert(out.end(), list->second.begin(), list->second.end());
    const int row = NodeRow(node);
    for (const uint64_t band : {static_cast<uint64_t>(row >> kBandShift), kTall}) {
        auto ranges = rangeDependants_.find(BandKey(NodeSheet(node), NodeColumn(node), band));
        if (ranges == rangeDependants_.end()) continue;
        for (const RangeEntry& e : ranges->second)
            if (row >= e.range.row1 && row <= e.range.row2) out.push_back(e.dependant);
    }
}

}  // namespace workbook
