// The set of plans of a two-variable problem in the plane, in exact arithmetic: its vertices in
// order around it, the directions in which it goes on without end, and where the objective is
// best on it.
//
// The set F = {x1 >= 0, x2 >= 0, every constraint} is an intersection of half-planes and lines
// inside the quadrant. Such a set holds no whole line, so when it is not empty it has a vertex,
// and every vertex is where two of the lines meet (constraint lines and the two axes). A point
// where two lines that are not parallel meet and that satisfies every constraint is always a
// vertex: were it inside an edge, the part of that edge on one side of the other line would break
// that line's constraint. So the vertices are exactly those points, found by trying every pair.
//
// F = conv(vertices) + cone(rays): the cone of directions d >= 0 along which F goes on (each
// "<=" row has a·d <= 0, each ">=" row a·d >= 0, each "=" row a·d = 0). In the plane the cone is
// {0}, one ray, or the angle between two rays, and its edge rays lie on the axes or along the
// constraint lines, which gives the few directions to try.
#pragma once

#include <optional>
#include <vector>

#include "quarvex/numbers/fraction.h"
#include "quarvex/plane/plane_problem.h"

struct CPlanePoint {
    CFraction m_x;
    CFraction m_y;
};

bool SamePoint(const CPlanePoint& a, const CPlanePoint& b);
// The value as a double, for drawing only (to about the last digits a double has, also for
// numerators and denominators beyond its range).
double ToDouble(const CFraction& value);

// Does the point satisfy x1 >= 0, x2 >= 0 and every constraint (exactly)?
bool IsInPlaneSet(const CPlaneProblem& problem, const CPlanePoint& point);

struct CPlaneSet {
    bool m_bEmpty = true;
    // The vertices, each once, in counter-clockwise order around the set. For a set that goes on
    // without end, the boundary comes in from far away along m_firstRay to the first vertex,
    // runs through the vertices in order and leaves the last one along m_lastRay.
    std::vector<CPlanePoint> m_vertices;
    // Directions (x1 >= 0, x2 >= 0, not both 0) of the two edge rays of the cone; the same
    // direction twice when the cone is one ray. None for a bounded set.
    std::optional<CPlanePoint> m_firstRay;
    std::optional<CPlanePoint> m_lastRay;

    bool IsBounded() const { return !m_firstRay.has_value(); }
};

CPlaneSet FindPlaneSet(const CPlaneProblem& problem);

// The part of the set inside the box [0, right] x [0, top], as a polygon in counter-clockwise
// order (a point or a segment when the set is one; empty when they do not meet). Used to fill an
// unbounded set up to the edge of a view.
std::vector<CPlanePoint> ClipPlaneSet(const CPlaneProblem& problem, const CFraction& right,
                                      const CFraction& top);

// Where the objective is best on the set of plans.
enum class CPlaneOutcome {
    Empty,      // no plan at all
    Unbounded,  // the objective improves without end along a ray of the set
    Unique,     // one optimal vertex
    Many,       // a segment or a ray of optimal plans
    Everywhere  // the objective is 0: every plan is optimal
};

struct CPlaneOptimum {
    CPlaneOutcome m_outcome = CPlaneOutcome::Empty;
    // The direction in which the objective improves: c for Max, -c for Min.
    CPlanePoint m_direction;
    // Optimal vertices: one, or the two ends of a segment of optima from left to right.
    std::vector<CPlanePoint> m_vertices;
    // A ray of optimal plans, if there is one: its direction and the optimal vertex it leaves.
    std::optional<CPlanePoint> m_ray;
    CPlanePoint m_rayStart;
    // The objective's value c·x at the optimum (Unique, Many, Everywhere).
    CFraction m_value;
};

CPlaneOptimum FindPlaneOptimum(const CPlaneProblem& problem, const CPlaneSet& set);
