#include "quarvex/plane/plane_geometry.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "quarvex/numbers/number_value.h"

namespace {

const CFraction kZero(0);
const CFraction kOne(1);
const CFraction kTwo(2);
const CFraction kMinusOne(-1);

// A line a1·x + a2·y = b: the line of a constraint, or an axis.
struct CLine {
    CFraction a1;
    CFraction a2;
    CFraction b;
};

int Sign(const CFraction& value) {
    if (value > kZero) return 1;
    if (value < kZero) return -1;
    return 0;
}

CFraction Dot(const CFraction& a1, const CFraction& a2, const CPlanePoint& p) {
    return a1 * p.m_x + a2 * p.m_y;
}

bool Holds(CRelation relation, int sign) {
    switch (relation) {
        case CRelation::LessEqual: return sign <= 0;
        case CRelation::GreaterEqual: return sign >= 0;
        case CRelation::Equal: return sign == 0;
    }
    return false;
}

// Does the point satisfy x >= 0, y >= 0 and every row (the problem's constraints, and the two
// sides of a clipping box when there is one)?
bool InSet(const std::vector<CPlaneRow>& rows, const CPlanePoint& p) {
    if (Sign(p.m_x) < 0 || Sign(p.m_y) < 0) return false;
    for (const CPlaneRow& row : rows)
        if (!Holds(row.m_relation, Sign(Dot(row.m_a1, row.m_a2, p) - row.m_b))) return false;
    return true;
}

// A row 0·x1 + 0·x2 (relation) b has no line: it holds everywhere or nowhere.
bool HasNormal(const CPlaneRow& row) { return Sign(row.m_a1) != 0 || Sign(row.m_a2) != 0; }

std::vector<CLine> LinesOf(const std::vector<CPlaneRow>& rows) {
    std::vector<CLine> lines = {{kOne, kZero, kZero}, {kZero, kOne, kZero}};
    for (const CPlaneRow& row : rows)
        if (HasNormal(row)) lines.push_back({row.m_a1, row.m_a2, row.m_b});
    return lines;
}

void AddOnce(std::vector<CPlanePoint>& points, const CPlanePoint& p) {
    for (const CPlanePoint& q : points)
        if (SamePoint(p, q)) return;
    points.push_back(p);
}

// Every point where two lines meet and every constraint holds, each once, in the order found.
std::vector<CPlanePoint> Corners(const std::vector<CPlaneRow>& rows) {
    const std::vector<CLine> lines = LinesOf(rows);
    std::vector<CPlanePoint> corners;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            const CLine& p = lines[i];
            const CLine& q = lines[j];
            const CFraction det = p.a1 * q.a2 - p.a2 * q.a1;
            if (Sign(det) == 0) continue;
            const CPlanePoint point{(p.b * q.a2 - p.a2 * q.b) / det,
                                    (p.a1 * q.b - p.b * q.a1) / det};
            if (InSet(rows, point)) AddOnce(corners, point);
        }
    }
    return corners;
}

CFraction Cross(const CPlanePoint& u, const CPlanePoint& v) {
    return u.m_x * v.m_y - u.m_y * v.m_x;
}

// Puts the points of a convex polygon into counter-clockwise order around their mean.
void OrderAround(std::vector<CPlanePoint>& points) {
    if (points.size() < 3) return;
    CFraction sx, sy;
    for (const CPlanePoint& p : points) {
        sx = sx + p.m_x;
        sy = sy + p.m_y;
    }
    const CFraction count(static_cast<std::int64_t>(points.size()));
    const CPlanePoint centre{sx / count, sy / count};
    // Angles from the centre: first the upper half (y > 0, or y = 0 and x > 0), then the rest;
    // within a half the cross product orders them.
    auto half = [](const CPlanePoint& u) {
        const int up = Sign(u.m_y);
        return up > 0 || (up == 0 && Sign(u.m_x) > 0) ? 0 : 1;
    };
    std::vector<std::pair<CPlanePoint, CPlanePoint>> keyed;  // (offset from centre, point)
    for (const CPlanePoint& p : points)
        keyed.push_back({{p.m_x - centre.m_x, p.m_y - centre.m_y}, p});
    std::sort(keyed.begin(), keyed.end(), [&half](const auto& a, const auto& b) {
        const int ha = half(a.first);
        const int hb = half(b.first);
        if (ha != hb) return ha < hb;
        return Sign(Cross(a.first, b.first)) > 0;
    });
    for (std::size_t i = 0; i < points.size(); ++i) points[i] = keyed[i].second;
}

std::vector<CPlaneRow> WithBox(const CPlaneProblem& problem, const CFraction& right,
                               const CFraction& top) {
    std::vector<CPlaneRow> rows = problem.m_rows;
    rows.push_back({kOne, kZero, CRelation::LessEqual, right});
    rows.push_back({kZero, kOne, CRelation::LessEqual, top});
    return rows;
}

// Does direction d keep every constraint when moved along: d in the cone of the set?
bool InCone(const CPlaneProblem& problem, const CPlanePoint& d) {
    if (Sign(d.m_x) < 0 || Sign(d.m_y) < 0) return false;
    if (Sign(d.m_x) == 0 && Sign(d.m_y) == 0) return false;
    for (const CPlaneRow& row : problem.m_rows)
        if (!Holds(row.m_relation, Sign(Dot(row.m_a1, row.m_a2, d)))) return false;
    return true;
}

// The two edge rays of the cone, lowest angle first, or nothing when the cone is {0}.
std::optional<std::pair<CPlanePoint, CPlanePoint>> ConeEdges(const CPlaneProblem& problem) {
    std::vector<CPlanePoint> candidates = {{kOne, kZero}, {kZero, kOne}};
    for (const CPlaneRow& row : problem.m_rows) {
        if (!HasNormal(row)) continue;
        candidates.push_back({row.m_a2, row.m_a1 * kMinusOne});
        candidates.push_back({row.m_a2 * kMinusOne, row.m_a1});
    }
    std::optional<CPlanePoint> low, high;
    for (const CPlanePoint& d : candidates) {
        if (!InCone(problem, d)) continue;
        if (!low || Sign(Cross(d, *low)) > 0) low = d;
        if (!high || Sign(Cross(*high, d)) > 0) high = d;
    }
    if (!low) return std::nullopt;
    return std::make_pair(*low, *high);
}

CFraction Larger(const CFraction& a, const CFraction& b) { return a < b ? b : a; }

}  // namespace

bool SamePoint(const CPlanePoint& a, const CPlanePoint& b) {
    return SameValue(a.m_x, b.m_x) && SameValue(a.m_y, b.m_y);
}

namespace {

// A whole number written in decimal digits (with an optional minus), as mantissa · 10^exponent:
// the mantissa from its first 17 digits, so that numbers of any length are read.
double WholeText(const std::string& text, std::size_t from, std::size_t to, int& exponent) {
    const bool negative = from < to && text[from] == '-';
    if (negative) ++from;
    const std::size_t digits = to - from;
    const std::size_t used = std::min<std::size_t>(digits, 17);
    exponent = static_cast<int>(digits - used);
    double mantissa = 0;
    for (std::size_t i = from; i < from + used; ++i) mantissa = mantissa * 10 + (text[i] - '0');
    return negative ? -mantissa : mantissa;
}

}  // namespace

double ToDouble(const CFraction& value) {
    // The common-fraction text is exact in every stored form: "7", "-7/2" or a mixed "-3 1/2".
    // Numerator and denominator are read as mantissa and exponent so that a ratio of two numbers
    // beyond the range of a double is still its ratio.
    const std::string text = value.ToString();
    const std::size_t slash = text.find('/');
    int e = 0;
    if (slash == std::string::npos) return WholeText(text, 0, text.size(), e) * std::pow(10.0, e);
    const std::size_t blank = text.find(' ');
    const bool mixed = blank != std::string::npos && blank < slash;
    int en = 0, ed = 0;
    const double num = WholeText(text, mixed ? blank + 1 : 0, slash, en);
    const double den = WholeText(text, slash + 1, text.size(), ed);
    const double part = num / den * std::pow(10.0, en - ed);
    if (!mixed) return part;
    const double whole = WholeText(text, 0, blank, e) * std::pow(10.0, e);
    return text[0] == '-' ? whole - part : whole + part;
}

bool IsInPlaneSet(const CPlaneProblem& problem, const CPlanePoint& point) {
    return InSet(problem.m_rows, point);
}

CPlaneSet FindPlaneSet(const CPlaneProblem& problem) {
    CPlaneSet set;
    // A row 0·x1 + 0·x2 (relation) b holds everywhere or nowhere.
    for (const CPlaneRow& row : problem.m_rows)
        if (!HasNormal(row) && !Holds(row.m_relation, Sign(kZero - row.m_b))) return set;
    std::vector<CPlanePoint> vertices = Corners(problem.m_rows);
    if (vertices.empty()) return set;
    set.m_bEmpty = false;
    const auto edges = ConeEdges(problem);
    if (!edges) {
        OrderAround(vertices);
        set.m_vertices = std::move(vertices);
        return set;
    }
    // Order the vertices through a box that holds them all well inside: the polygon of the set
    // within it is the chain of vertices plus points on the box's far sides, which all follow
    // one another; the chain starts after them.
    CFraction right = kOne, top = kOne;
    for (const CPlanePoint& v : vertices) {
        right = Larger(right, v.m_x * kTwo + kOne);
        top = Larger(top, v.m_y * kTwo + kOne);
    }
    const std::vector<CPlanePoint> clipped = ClipPlaneSet(problem, right, top);
    auto isVertex = [&vertices](const CPlanePoint& p) {
        return std::any_of(vertices.begin(), vertices.end(),
                           [&p](const CPlanePoint& v) { return SamePoint(p, v); });
    };
    const std::size_t count = clipped.size();
    std::size_t start = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (isVertex(clipped[i]) && !isVertex(clipped[(i + count - 1) % count])) {
            start = i;
            break;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const CPlanePoint& p = clipped[(start + i) % count];
        if (!isVertex(p)) break;
        set.m_vertices.push_back(p);
    }
    set.m_firstRay = edges->second;
    set.m_lastRay = edges->first;
    return set;
}

std::vector<CPlanePoint> ClipPlaneSet(const CPlaneProblem& problem, const CFraction& right,
                                      const CFraction& top) {
    for (const CPlaneRow& row : problem.m_rows)
        if (!HasNormal(row) && !Holds(row.m_relation, Sign(kZero - row.m_b))) return {};
    std::vector<CPlanePoint> corners = Corners(WithBox(problem, right, top));
    OrderAround(corners);
    return corners;
}

CPlaneOptimum FindPlaneOptimum(const CPlaneProblem& problem, const CPlaneSet& set) {
    CPlaneOptimum optimum;
    optimum.m_direction = problem.m_bMax
                              ? CPlanePoint{problem.m_c1, problem.m_c2}
                              : CPlanePoint{problem.m_c1 * kMinusOne, problem.m_c2 * kMinusOne};
    if (set.m_bEmpty) return optimum;
    const CPlanePoint& g = optimum.m_direction;
    auto gain = [&g](const CPlanePoint& p) { return Dot(g.m_x, g.m_y, p); };
    if (Sign(g.m_x) == 0 && Sign(g.m_y) == 0) {
        optimum.m_outcome = CPlaneOutcome::Everywhere;
        optimum.m_value = kZero;
        return optimum;
    }
    // Over a cone the objective is largest on an edge ray; positive there means no end.
    for (const auto& ray : {set.m_firstRay, set.m_lastRay}) {
        if (ray && Sign(gain(*ray)) > 0) {
            optimum.m_outcome = CPlaneOutcome::Unbounded;
            return optimum;
        }
    }
    CFraction best = gain(set.m_vertices.front());
    for (const CPlanePoint& v : set.m_vertices) best = Larger(best, gain(v));
    for (const CPlanePoint& v : set.m_vertices)
        if (SameValue(gain(v), best)) optimum.m_vertices.push_back(v);
    // The ends of a segment of optima from left to right (then from bottom to top).
    if (optimum.m_vertices.size() == 2) {
        const CPlanePoint& a = optimum.m_vertices[0];
        const CPlanePoint& b = optimum.m_vertices[1];
        if (b.m_x < a.m_x || (SameValue(a.m_x, b.m_x) && b.m_y < a.m_y))
            std::swap(optimum.m_vertices[0], optimum.m_vertices[1]);
    }
    // A ray along which the objective stays the same, from an optimal vertex, is optimal too.
    if (set.m_lastRay && Sign(gain(*set.m_lastRay)) == 0 &&
        SamePoint(optimum.m_vertices.back(), set.m_vertices.back())) {
        optimum.m_ray = set.m_lastRay;
        optimum.m_rayStart = set.m_vertices.back();
    } else if (set.m_firstRay && Sign(gain(*set.m_firstRay)) == 0 &&
               SamePoint(optimum.m_vertices.front(), set.m_vertices.front())) {
        optimum.m_ray = set.m_firstRay;
        optimum.m_rayStart = set.m_vertices.front();
    }
    optimum.m_outcome = optimum.m_vertices.size() > 1 || optimum.m_ray ? CPlaneOutcome::Many
                                                                       : CPlaneOutcome::Unique;
    const CPlanePoint& at = optimum.m_vertices.front();
    optimum.m_value = Dot(problem.m_c1, problem.m_c2, at);
    return optimum;
}
