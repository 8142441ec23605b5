// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/formula/FormulaDependencies.h"

#include <algorithm>
#include <utility>

namespace winnow {

// Turns a list of formulas into a graph and answers from it in what order to compute them and
// which ones a change touches. build() must run first: it records where the formulas stand, sorts
// them by column for rangeNode(), links each formula to what it reads, and last turns those links
// round. Formulas and ranges share one numbering, ranges after formulas, so both walks pass
// through ranges and drop them from their results. order() follows the links to what is read,
// affectedBy() the links to the readers.
void FormulaDependencies::build(std::vector<Formula> formulas) {
    m_formulas = std::move(formulas);
    m_ranges.clear();
    m_rangeNodes.clear();
    m_formulaAt.clear();
    m_cellReaders.clear();
    m_rangesByColumn.clear();
    m_formulasByColumn.clear();
    const auto count = static_cast<int>(m_formulas.size());
    for (int index = 0; index < count; ++index) {
        const Formula &entry = m_formulas[static_cast<std::size_t>(index)];
        m_formulaAt[keyOf(entry.row, entry.column)] = index;
        const auto column = static_cast<std::size_t>(entry.column);
        if (m_formulasByColumn.size() <= column)
            m_formulasByColumn.resize(column + 1);
        m_formulasByColumn[column].emplace_back(entry.row, index);
    }
    // rangeNode() searches these rows by halves, so they must be sorted before the first range is
    // met.
    for (std::vector<std::pair<int, int>> &rows : m_formulasByColumn)
        std::sort(rows.begin(), rows.end());

    m_precedents.assign(m_formulas.size(), {});
    for (int index = 0; index < count; ++index) {
        for (const formula::CellSpan &span : m_formulas[static_cast<std::size_t>(index)].reads) {
            if (span.firstRow == span.lastRow && span.firstColumn == span.lastColumn) {
                // Noted even when the cell holds no formula, since a change of a plain value must
                // reach its readers too.
                std::vector<int> &readers = m_cellReaders[keyOf(span.firstRow, span.firstColumn)];
                // Formulas are taken in rising order, so a look at the last reader is enough to
                // keep a formula that names a cell twice from being listed twice.
                if (readers.empty() || readers.back() != index)
                    readers.push_back(index);
                const int target = formulaAt(span.firstRow, span.firstColumn);
                if (target >= 0)
                    m_precedents[static_cast<std::size_t>(index)].push_back(target);
                continue;
            }
            // Kept in a variable first: rangeNode() appends to m_precedents, which may move the
            // very list that the number is added to.
            const int node = rangeNode(span);
            m_precedents[static_cast<std::size_t>(index)].push_back(node);
        }
    }
    m_dependents.assign(m_precedents.size(), {});
    for (std::size_t node = 0; node < m_precedents.size(); ++node) {
        for (const int precedent : m_precedents[node])
            m_dependents[static_cast<std::size_t>(precedent)].push_back(static_cast<int>(node));
    }
}

// The node of a range, made with its edges to the formula cells within it when first read.
int FormulaDependencies::rangeNode(const formula::CellSpan &span) {
    const auto key =
        std::make_tuple(span.firstRow, span.firstColumn, span.lastRow, span.lastColumn);
    // The next free number, used only when the range is new: with 10 formulas and 2 ranges known,
    // the third range is node 12. This holds because m_ranges and m_precedents each grow by one
    // for every new range.
    const auto [found, added] =
        m_rangeNodes.try_emplace(key, static_cast<int>(m_formulas.size() + m_ranges.size()));
    if (!added)
        return found->second;
    const int node = found->second;
    m_ranges.push_back(span);
    std::vector<int> members;
    const int lastColumn =
        std::min(span.lastColumn, static_cast<int>(m_formulasByColumn.size()) - 1);
    for (int column = span.firstColumn; column <= lastColumn; ++column) {
        const std::vector<std::pair<int, int>> &rows =
            m_formulasByColumn[static_cast<std::size_t>(column)];
        // No formula has the number -1, so the search lands on the first entry at or below
        // firstRow. With entries at rows 2, 5 and 9 and a span of rows 3 to 8, it starts at 5 and
        // stops before 9.
        auto at = std::lower_bound(rows.begin(), rows.end(), std::make_pair(span.firstRow, -1));
        for (; at != rows.end() && at->first <= span.lastRow; ++at)
            members.push_back(at->second);
    }
    m_precedents.push_back(std::move(members));
    // Unlike the search for formulas, this goes through all columns of the span, because a changed
    // value in a column without formulas must still find the range.
    for (int column = span.firstColumn; column <= span.lastColumn; ++column) {
        const auto index = static_cast<std::size_t>(column);
        if (m_rangesByColumn.size() <= index)
            m_rangesByColumn.resize(index + 1);
        m_rangesByColumn[index].push_back(node);
    }
    return node;
}

int FormulaDependencies::formulaAt(int row, int column) const {
    const auto found = m_formulaAt.find(keyOf(row, column));
    return found == m_formulaAt.end() ? -1 : found->second;
}

std::vector<FormulaDependencies::Step> FormulaDependencies::orderOfAll() const {
    std::vector<int> roots(m_formulas.size());
    for (std::size_t index = 0; index < roots.size(); ++index)
        roots[index] = static_cast<int>(index);
    return order(roots, std::vector<bool>(m_formulas.size(), true));
}

std::vector<FormulaDependencies::Step>
FormulaDependencies::orderOf(const std::vector<int> &formulas) const {
    // order() also walks through formulas that were not asked for, without listing them. If A
    // reads B and B reads C, asking for A and C still gives C before A.
    std::vector<bool> wanted(m_formulas.size());
    for (const int index : formulas)
        wanted[static_cast<std::size_t>(index)] = true;
    return order(formulas, wanted);
}

// The strongly connected components of what the roots read, each after the components it
// reads (Tarjan's algorithm, with a stack of its own instead of recursion): a component of
// more than one node, or a formula that reads its own cell, is a cycle.
std::vector<FormulaDependencies::Step>
FormulaDependencies::order(const std::vector<int> &roots, const std::vector<bool> &wanted) const {
    const std::size_t nodeCount = m_precedents.size();
    constexpr int Unvisited = -1;
    // The number is the order in which a node was first met; low is the smallest such number the
    // node is known to lead back to among those still on the stack. A node whose two values agree
    // at the end closes a component.
    std::vector<int> index(nodeCount, Unvisited);
    std::vector<int> low(nodeCount, 0);
    std::vector<bool> onStack(nodeCount, false);
    std::vector<int> component;
    std::vector<std::pair<int, std::size_t>> calls; // a node and its next precedent
    std::vector<Step> steps;
    int counter = 0;
    for (const int root : roots) {
        if (index[static_cast<std::size_t>(root)] != Unvisited)
            continue;
        calls.emplace_back(root, 0);
        while (!calls.empty()) {
            auto &[node, next] = calls.back();
            const auto at = static_cast<std::size_t>(node);
            if (next == 0 && index[at] == Unvisited) {
                index[at] = low[at] = counter++;
                component.push_back(node);
                onStack[at] = true;
            }
            const std::vector<int> &precedents = m_precedents[at];
            if (next < precedents.size()) {
                // The position is moved on before a new call is added, as adding one may move the
                // pair that node and next refer to.
                const int precedent = precedents[next++];
                const auto to = static_cast<std::size_t>(precedent);
                // A precedent that was visited but has left the stack belongs to a finished
                // component, whose formulas are already in the steps, so it has no bearing on low.
                if (index[to] == Unvisited)
                    calls.emplace_back(precedent, 0);
                else if (onStack[to])
                    low[at] = std::min(low[at], index[to]);
                continue;
            }
            // Copied, because node refers into the entry that is removed next.
            const int finished = node;
            calls.pop_back();
            const auto done = static_cast<std::size_t>(finished);
            if (!calls.empty()) {
                const auto parent = static_cast<std::size_t>(calls.back().first);
                low[parent] = std::min(low[parent], low[done]);
            }
            if (low[done] != index[done])
                continue;
            // The component is the top of the stack down to the node: looked for from the top,
            // so that a long chain of formulas costs its length, not its square.
            const auto start = std::find(component.rbegin(), component.rend(), finished).base() - 1;
            // A formula inside a range it reads forms a component of two nodes, itself and the
            // range. Only a formula that names its own cell singly needs the second test.
            const bool cycle = component.end() - start > 1 ||
                               std::find(m_precedents[done].begin(), m_precedents[done].end(),
                                         finished) != m_precedents[done].end();
            for (auto member = start; member != component.end(); ++member) {
                const auto memberAt = static_cast<std::size_t>(*member);
                onStack[memberAt] = false;
                // Range nodes have numbers from m_formulas.size() upwards and are never steps;
                // they leave the stack like the rest.
                if (memberAt < m_formulas.size() && wanted[memberAt])
                    steps.push_back({*member, cycle});
            }
            component.erase(start, component.end());
        }
    }
    return steps;
}

std::vector<int> FormulaDependencies::affectedBy(const std::vector<formula::CellSpan> &changedCells,
                                                 const std::vector<int> &changedFormulas) const {
    std::vector<bool> reached(m_precedents.size(), false);
    std::vector<int> pending;
    // A node becomes pending at most once, so the walk ends even when formulas form a cycle.
    const auto reach = [&](int node) {
        if (!reached[static_cast<std::size_t>(node)]) {
            reached[static_cast<std::size_t>(node)] = true;
            pending.push_back(node);
        }
    };
    for (const int formula : changedFormulas)
        reach(formula);
    for (const formula::CellSpan &span : changedCells) {
        for (int column = span.firstColumn; column <= span.lastColumn; ++column) {
            for (int row = span.firstRow; row <= span.lastRow; ++row) {
                const auto readers = m_cellReaders.find(keyOf(row, column));
                if (readers != m_cellReaders.end()) {
                    for (const int reader : readers->second)
                        reach(reader);
                }
                // A formula standing in a changed cell counts as affected, even when nothing reads
                // it.
                const int itself = formulaAt(row, column);
                if (itself >= 0)
                    reach(itself);
            }
            if (static_cast<std::size_t>(column) >= m_rangesByColumn.size())
                continue;
            for (const int node : m_rangesByColumn[static_cast<std::size_t>(column)]) {
                const formula::CellSpan &range =
                    m_ranges[static_cast<std::size_t>(node) - m_formulas.size()];
                // Both spans cover this column, so only the rows are compared: a range over rows 0
                // to 9 meets a change of rows 9 to 20, but not one of rows 10 to 20.
                if (range.firstRow <= span.lastRow && span.firstRow <= range.lastRow)
                    reach(node);
            }
        }
    }
    while (!pending.empty()) {
        const int node = pending.back();
        pending.pop_back();
        for (const int dependent : m_dependents[static_cast<std::size_t>(node)])
            reach(dependent);
    }
    std::vector<int> formulas;
    // Stops before the range nodes, and so gives the formulas in rising order of number, which is
    // not the order to compute them in; orderOf() gives that.
    for (std::size_t node = 0; node < m_formulas.size(); ++node) {
        if (reached[node])
            formulas.push_back(static_cast<int>(node));
    }
    return formulas;
}

} // namespace winnow
