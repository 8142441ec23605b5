// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "worksheet/formula/FormulaFunctions.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace winnow {

// Which formula cells read which cells, and the order to compute them in. Each formula reads
// cells and rectangles of cells (rows and columns counted from 0); a rectangle read by many
// formulas (a whole column in every row) is kept once, with the formula cells within it, so
// that the graph grows with the formulas and the cells their ranges hold, never with their
// product. Formulas that lead back to themselves, through cells or ranges, are a cycle: the
// order marks every formula of a cycle, and what depends on one comes after it.
class FormulaDependencies {
public:
    struct Formula {
        int row = 0;
        int column = 0;
        std::vector<formula::CellSpan> reads; // a single cell as a span of one
    };
    // One formula of an order: its number in the list given to build(), and whether it lies
    // on a cycle (it then has no value of its own).
    struct Step {
        int formula = 0;
        bool cycle = false;
    };

    void build(std::vector<Formula> formulas);
    const Formula &formula(int index) const { return m_formulas[static_cast<std::size_t>(index)]; }
    // The formula at a cell, or -1.
    int formulaAt(int row, int column) const;

    // Every formula, each after the formulas it reads.
    std::vector<Step> orderOfAll() const;
    // The formulas given, each after those among them it reads, directly or through others.
    std::vector<Step> orderOf(const std::vector<int> &formulas) const;
    // The formulas given and every formula that reads one of them or a changed cell, directly
    // or through other formulas.
    std::vector<int> affectedBy(const std::vector<formula::CellSpan> &changedCells,
                                const std::vector<int> &changedFormulas) const;

private:
    static std::int64_t keyOf(int row, int column) {
        return (static_cast<std::int64_t>(row) << 32) | static_cast<std::uint32_t>(column);
    }
    int rangeNode(const formula::CellSpan &span);
    std::vector<Step> order(const std::vector<int> &roots, const std::vector<bool> &wanted) const;

    std::vector<Formula> m_formulas;
    // Nodes 0..formulas-1 are the formulas, the rest the ranges read.
    std::vector<formula::CellSpan> m_ranges;
    std::map<std::tuple<int, int, int, int>, int> m_rangeNodes;
    std::vector<std::vector<int>> m_precedents;
    std::vector<std::vector<int>> m_dependents;
    std::unordered_map<std::int64_t, int> m_formulaAt;
    // The formulas that read a cell by itself, by cell.
    std::unordered_map<std::int64_t, std::vector<int>> m_cellReaders;
    // The range nodes over each column.
    std::vector<std::vector<int>> m_rangesByColumn;
    // The rows of the formula cells of each column, in order, with their formulas.
    std::vector<std::vector<std::pair<int, int>>> m_formulasByColumn;
};

} // namespace winnow
