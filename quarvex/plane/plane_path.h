// The path of a run of the big-M method in the plane: the plan (x1, x2) of every table the run
// has had, in order. A table whose artificial variables still have values, or whose values a
// step chosen by hand turned negative, gives a point outside the set of plans.
#pragma once

#include <vector>

#include "quarvex/engine/problem_store.h"
#include "quarvex/plane/plane_geometry.h"

class CBigMRun;

struct CPathPoint {
    CPlanePoint m_point;
    // Number of the table in the run, the starting table counting 1.
    int m_nTableau = 1;
    // An artificial variable of the table is basic with a value other than 0.
    bool m_bArtificial = false;
    // The point satisfies x >= 0 and every constraint of the problem.
    bool m_bInSet = true;
};

// The plan of the store's current table: variable k (1 or 2) takes the value of the row it is
// basic in, and 0 when it is not basic.
CPathPoint PlanOfTable(const CPlaneProblem& problem, const CProblemStore& store, int tableau);

// Collects the path of one run: attach it before the run opens; every table the run reaches,
// also the ones "Результат" passes without showing them, adds a point.
class CRunPath {
public:
    CRunPath(CPlaneProblem problem, CBigMRun& run);
    // The run holds a listener that adds to this object: it stays where it was made.
    CRunPath(const CRunPath&) = delete;
    CRunPath& operator=(const CRunPath&) = delete;
    const std::vector<CPathPoint>& Points() const { return m_points; }

private:
    CPlaneProblem m_problem;
    std::vector<CPathPoint> m_points;
};
