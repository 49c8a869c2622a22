/*
 * Reads a plan off each table the run's listener is handed and appends it to the path.
 */
#include "quarvex/plane/plane_path.h"

#include "quarvex/engine/big_m_run.h"

CPathPoint PlanOfTable(const CPlaneProblem& problem, const CProblemStore& store, int tableau) {
    CPathPoint point;
    point.m_nTableau = tableau;
    for (int i = 1; i <= store.m_nEquations; ++i) {
        const int k = store.m_basis[static_cast<std::size_t>(i)];
        // Column 1 of a row holds its basic variable's value.
        const CFraction& value = store.m_table[i][1];
        if (k == 1) point.m_point.m_x = value;
        if (k == 2) point.m_point.m_y = value;
        // An artificial variable basic at 0 leaves the flag clear.
        if (store.IsArtificial(k) && !IsZero(value)) point.m_bArtificial = true;
    }
    point.m_bInSet = IsInPlaneSet(problem, point.m_point);
    return point;
}

CRunPath::CRunPath(CPlaneProblem problem, CBigMRun& run) : m_problem(std::move(problem)) {
    run.SetTableListener([this](const CProblemStore& store) {
        // The size is read before the push, so the first table gets number 1.
        m_points.push_back(PlanOfTable(m_problem, store, static_cast<int>(m_points.size()) + 1));
    });
}
