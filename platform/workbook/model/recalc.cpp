// Recalculation: the dirty closure of a change, evaluated in dependency order; cells on a
// reference cycle get #CIRC!.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/workbook/formula/evaluator.h"
#include "platform/workbook/model/workbook.h"

namespace workbook {
namespace {

// The nodes reachable from the starts, with the edges from each node to its dependants: those of
// node i are targets[edgeStart[i]] up to targets[edgeStart[i + 1]].
struct Closure {
    std::vector<Node> nodes;
    std::vector<size_t> edgeStart;
    std::vector<size_t> targets;
    size_t EdgeCount(size_t i) const { return edgeStart[i + 1] - edgeStart[i]; }
    size_t Edge(size_t i, size_t k) const { return targets[edgeStart[i] + k]; }
};

// The closure's position of each node, open addressing over a power of two of slots: a change
// that reaches tens of thousands of formulas looks each up many times, without a node allocated
// per formula. Clear keeps the slots, so that the next change reuses them without sweeping them.
class NodeIndex {
  public:
    // The node's position, given the next one when the node is new.
    size_t Add(Node node, size_t next) {
        if ((used_ + 1) * 2 > slots_.size()) Grow();
        size_t i = Home(node);
        while (slots_[i].epoch == epoch_) {
            if (slots_[i].node == node) return slots_[i].position;
            i = (i + 1) & (slots_.size() - 1);
        }
        slots_[i] = {node, next, epoch_};
        ++used_;
        return next;
    }
    void Clear() {
        used_ = 0;
        if (++epoch_ != 0) return;
        // The count came round: no slot may look taken by an earlier change.
        for (Slot& s : slots_) s.epoch = 0;
        epoch_ = 1;
    }

  private:
    struct Slot {
        Node node = 0;
        size_t position = 0;
        uint32_t epoch = 0;  // taken when it equals the index's
    };
    size_t Home(Node node) const {
        return static_cast<size_t>((node * 0x9E3779B97F4A7C15ULL) >> 32) & (slots_.size() - 1);
    }
    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(std::max<size_t>(64, old.size() * 2), Slot{});
        used_ = 0;
        for (const Slot& s : old)
            if (s.epoch == epoch_) Add(s.node, s.position);
    }

    std::vector<Slot> slots_;
    size_t used_ = 0;
    uint32_t epoch_ = 1;
};

// What one recalculation works in, kept for the next one on the thread: a change then allocates
// nothing once the workbook has seen a change as large. Recalculation never starts another.
struct ReachScratch {
    Closure closure;
    NodeIndex index;
    std::vector<Node> dependants;
    std::vector<size_t> waiting, order;
};

const Closure& Reach(const DependencyGraph& graph, const std::vector<Node>& starts, ReachScratch& scratch) {
    Closure& c = scratch.closure;
    NodeIndex& index = scratch.index;
    c.nodes.clear();
    c.edgeStart.clear();
    c.targets.clear();
    index.Clear();
    auto add = [&](Node n) {
        const size_t at = index.Add(n, c.nodes.size());
        if (at == c.nodes.size()) c.nodes.push_back(n);
        return at;
    };
    for (Node n : starts) add(n);
    std::vector<Node>& dependants = scratch.dependants;
    for (size_t i = 0; i < c.nodes.size(); ++i) {
        c.edgeStart.push_back(c.targets.size());
        dependants.clear();
        graph.Dependants(c.nodes[i], dependants);
        for (Node d : dependants) c.targets.push_back(add(d));
    }
    c.edgeStart.push_back(c.targets.size());
    return c;
}

// Every node after the nodes it depends on; shorter than the closure when there is a cycle.
const std::vector<size_t>& TopologicalOrder(const Closure& c, ReachScratch& scratch) {
    std::vector<size_t>& waiting = scratch.waiting;
    std::vector<size_t>& order = scratch.order;
    waiting.assign(c.nodes.size(), 0);
    order.clear();
    for (size_t target : c.targets) ++waiting[target];
    order.reserve(c.nodes.size());
    for (size_t i = 0; i < c.nodes.size(); ++i)
        if (waiting[i] == 0) order.push_back(i);
    for (size_t next = 0; next < order.size(); ++next) {
        const size_t v = order[next];
        for (size_t k = 0; k < c.EdgeCount(v); ++k)
            if (--waiting[c.Edge(v, k)] == 0) order.push_back(c.Edge(v, k));
    }
    return order;
}

// Strongly connected components (Tarjan, without recursion so that long chains cannot exhaust
// the stack), listed so that every component comes after those it depends on.
std::vector<std::vector<size_t>> ComponentsInOrder(const Closure& c) {
    size_t n = c.nodes.size();
    std::vector<long> order(n, -1), low(n, 0);
    std::vector<bool> onStack(n, false);
    std::vector<size_t> stack;
    std::vector<std::vector<size_t>> components;
    long counter = 0;
    struct Frame {
        size_t node, nextEdge;
    };
    std::vector<Frame> work;
    auto visit = [&](size_t v) {
        order[v] = low[v] = counter++;
        stack.push_back(v);
        onStack[v] = true;
        work.push_back({v, 0});
    };
    for (size_t s = 0; s < n; ++s) {
        if (order[s] >= 0) continue;
        visit(s);
        while (!work.empty()) {
            size_t v = work.back().node;
            if (work.back().nextEdge < c.EdgeCount(v)) {
                size_t w = c.Edge(v, work.back().nextEdge++);
                if (order[w] < 0)
                    visit(w);
                else if (onStack[w])
                    low[v] = std::min(low[v], order[w]);
                continue;
            }
            work.pop_back();
            if (!work.empty()) low[work.back().node] = std::min(low[work.back().node], low[v]);
            if (low[v] != order[v]) continue;
            std::vector<size_t> component;
            size_t w;
            do {
                w = stack.back();
                stack.pop_back();
                onStack[w] = false;
                component.push_back(w);
            } while (w != v);
            components.push_back(std::move(component));
        }
    }
    // Tarjan finds a component only after everything that depends on it.
    std::reverse(components.begin(), components.end());
    return components;
}

}  // namespace

void Workbook::SetAutoRecalc(bool on) {
    autoRecalc_ = on;
    if (on && recalcPending_) Recalculate();
}

void Workbook::Recalculate() {
    std::vector<Node> all;
    for (const auto& sheet : sheets_)
        sheet->cells.ForEach([&](int row, int col, const Cell& cell) {
            if (cell.formula) all.push_back(CellNode(sheet->Id(), row, col));
        });
    names_.ForEach([&](const DefinedName& name) { all.push_back(graph_.NameNode(name.name)); });
    EvaluateInOrder(all);
    recalcPending_ = false;
}

Precedents Workbook::PrecedentsOf(const Expr& formula, SheetId host) {
    Precedents p;
    std::vector<const Expr*> pending{&formula};
    while (!pending.empty()) {
        const Expr* e = pending.back();
        pending.pop_back();
        if (e->kind == ExprKind::Reference) p.ranges.push_back(RefRange(e->ref, host));
        if (e->kind == ExprKind::Name) p.names.push_back(graph_.NameNode(e->text));
        for (const auto& arg : e->args) pending.push_back(arg.get());
    }
    return p;
}

void Workbook::CellChanged(SheetId sheet, int row, int col) {
    Node node = CellNode(sheet, row, col);
    const Sheet* s = SheetById(sheet);
    const Cell* cell = s ? s->cells.Find(row, col) : nullptr;
    if (cell && cell->formula)
        graph_.SetPrecedents(node, PrecedentsOf(*cell->formula, sheet));
    else
        graph_.Remove(node);
    Propagate({node});
}

void Workbook::NameChanged(std::string_view name) {
    Node node = graph_.NameNode(name);
    const DefinedName* defined = names_.Find(name);
    if (defined)
        graph_.SetPrecedents(node, PrecedentsOf(*defined->definition, 0));
    else
        graph_.Remove(node);
    Propagate({node});
}

void Workbook::Propagate(const std::vector<Node>& starts) {
    if (!autoRecalc_) {
        recalcPending_ = true;
        return;
    }
    EvaluateInOrder(starts);
}

void Workbook::EvaluateInOrder(const std::vector<Node>& starts) {
    thread_local ReachScratch scratch;
    const Closure& closure = Reach(graph_, starts, scratch);
    // Without a cycle, one pass in dependency order; with one, by strongly connected components.
    const std::vector<size_t>& order = TopologicalOrder(closure, scratch);
    if (order.size() == closure.nodes.size()) {
        for (size_t i : order) EvaluateNode(closure.nodes[i], false);
        return;
    }
    for (const auto& component : ComponentsInOrder(closure)) {
        size_t first = component.front();
        bool cyclic = component.size() > 1;
        for (size_t k = 0; !cyclic && k < closure.EdgeCount(first); ++k)
            cyclic = closure.Edge(first, k) == first;
        for (size_t i : component) EvaluateNode(closure.nodes[i], cyclic);
    }
}

void Workbook::EvaluateNode(Node node, bool cyclic) {
    if (!IsCellNode(node)) return;  // names are evaluated where they are used; ranges hold nothing
    Sheet* sheet = SheetById(NodeSheet(node));
    const int row = NodeRow(node), col = NodeColumn(node);
    const Cell* cell = sheet ? std::as_const(sheet->cells).Find(row, col) : nullptr;
    if (!cell || !cell->formula) return;
    Value value =
        cyclic ? Value(ErrorCode::Circ) : EvaluateFormula(*this, *cell->formula, sheet->Id(), row, col);
    // Stored only once evaluated: the store counts the change from here, after anything the
    // evaluation kept of the column.
    sheet->cells.Change(*cell, col).value = std::move(value);
}

void Workbook::RebuildDependencies() {
    graph_.Clear();
    for (const auto& sheet : sheets_)
        sheet->cells.ForEach([&](int row, int col, const Cell& cell) {
            if (cell.formula)
                graph_.SetPrecedents(CellNode(sheet->Id(), row, col),
                                     PrecedentsOf(*cell.formula, sheet->Id()));
        });
    names_.ForEach([&](const DefinedName& name) {
        graph_.SetPrecedents(graph_.NameNode(name.name), PrecedentsOf(*name.definition, 0));
    });
}

void Workbook::StructureChanged() {
    RebuildDependencies();
    if (autoRecalc_)
        Recalculate();
    else
        recalcPending_ = true;
}

}  // namespace workbook
