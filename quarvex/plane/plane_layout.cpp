#include "quarvex/plane/plane_layout.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <initializer_list>

#include "quarvex/engine/problem_store.h"
#include "texts/texts.h"

using lp::texts::Fill;
using lp::texts::Tr;

double Distance(CPixelPoint a, CPixelPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

namespace {

// The edges of a rectangle of either sign of width or height, low to high.
struct CSpan {
    double low, high;
};
CSpan Across(const CPixelRect& r) {
    return r.width < 0 ? CSpan{r.left + r.width, r.left} : CSpan{r.left, r.left + r.width};
}
CSpan Down(const CPixelRect& r) {
    return r.height < 0 ? CSpan{r.top + r.height, r.top} : CSpan{r.top, r.top + r.height};
}

}  // namespace

bool CPixelRect::Contains(CPixelPoint p) const {
    const CSpan x = Across(*this), y = Down(*this);
    if (x.low == x.high || y.low == y.high) return false;
    return !(p.x < x.low || p.x > x.high || p.y < y.low || p.y > y.high);
}

bool CPixelRect::Contains(const CPixelRect& r) const {
    const CSpan x1 = Across(*this), y1 = Down(*this), x2 = Across(r), y2 = Down(r);
    if (x1.low == x1.high || y1.low == y1.high || x2.low == x2.high || y2.low == y2.high)
        return false;
    return !(x2.low < x1.low || x2.high > x1.high || y2.low < y1.low || y2.high > y1.high);
}

bool CPixelRect::Intersects(const CPixelRect& r) const {
    const CSpan x1 = Across(*this), y1 = Down(*this), x2 = Across(r), y2 = Down(r);
    if (x1.low == x1.high || y1.low == y1.high || x2.low == x2.high || y2.low == y2.high)
        return false;
    return !(x1.low >= x2.high || x2.low >= x1.high || y1.low >= y2.high || y2.low >= y1.high);
}

// ---- The view -----------------------------------------------------------------------------

CPlaneBox FitPlaneData(const CPlaneProblem& problem, const CPlaneSet& set,
                       const std::vector<CPathPoint>& path) {
    std::vector<std::pair<double, double>> points = {{0, 0}};
    for (const CPlanePoint& v : set.m_vertices)
        points.push_back({ToDouble(v.m_x), ToDouble(v.m_y)});
    for (const CPathPoint& p : path)
        points.push_back({ToDouble(p.m_point.m_x), ToDouble(p.m_point.m_y)});
    auto extent = [&points] {
        double e = 0;
        for (const auto& p : points) e = std::max({e, std::fabs(p.first), std::fabs(p.second)});
        return e;
    };
    // Where the lines cross the axes: all of them for an empty set (nothing else shows where
    // the constraints are), and those just beyond the set otherwise (the set stays large).
    const double near = set.m_bEmpty ? 1e300 : 1.3 * extent();
    for (const CPlaneRow& row : problem.m_rows) {
        const double a1 = ToDouble(row.m_a1), a2 = ToDouble(row.m_a2), b = ToDouble(row.m_b);
        if (a1 != 0 && b / a1 >= 0 && b / a1 <= near) points.push_back({b / a1, 0});
        if (a2 != 0 && b / a2 >= 0 && b / a2 <= near) points.push_back({0, b / a2});
    }
    CPlaneBox box{0, 0, 0, 0};
    for (const auto& p : points) {
        box.x0 = std::min(box.x0, p.first);
        box.x1 = std::max(box.x1, p.first);
        box.y0 = std::min(box.y0, p.second);
        box.y1 = std::max(box.y1, p.second);
    }
    double span = std::max(box.x1 - box.x0, box.y1 - box.y0);
    if (!(span > 0)) span = 1;
    // An unbounded set is shown well beyond its last vertex in the directions it goes on.
    if (!set.IsBounded()) {
        for (const auto& ray : {set.m_firstRay, set.m_lastRay}) {
            if (ToDouble(ray->m_x) > 0) box.x1 = std::max(box.x1, box.x1 + 0.5 * span);
            if (ToDouble(ray->m_y) > 0) box.y1 = std::max(box.y1, box.y1 + 0.5 * span);
        }
        box.x1 = std::min(box.x1, box.x0 + 1.5 * span + span);
        box.y1 = std::min(box.y1, box.y0 + 1.5 * span + span);
    }
    if (box.x1 - box.x0 < span * 0.05) box.x1 = box.x0 + span * 0.05;
    if (box.y1 - box.y0 < span * 0.05) box.y1 = box.y0 + span * 0.05;
    return box;
}

CPlaneView FitPlaneView(const CPlaneBox& data, const CPixelRect& plot) {
    const double x0 = data.x0, x1 = data.x1, y0 = data.y0, y1 = data.y1;
    const double mx = (x1 - x0) * 0.08, my = (y1 - y0) * 0.08;
    const double span = std::max(x1 - x0, y1 - y0);
    CPlaneView view{std::min(x0 - mx, -span * 0.06), x1 + mx, std::min(y0 - my, -span * 0.06),
                    y1 + my, plot};
    double sx = plot.width / (view.x1 - view.x0);
    double sy = plot.height / (view.y1 - view.y0);
    if (sx > 3 * sy)
        sx = 3 * sy;
    else if (sy > 3 * sx)
        sy = 3 * sx;
    else
        sx = sy = std::min(sx, sy);
    view.x1 = view.x0 + plot.width / sx;
    view.y1 = view.y0 + plot.height / sy;
    return view;
}

std::optional<CPixelSegment> LineInView(double a1, double a2, double b, const CPlaneView& v) {
    std::vector<std::pair<double, double>> hits;
    auto add = [&](double x, double y) {
        const double ex = (v.x1 - v.x0) * 1e-9, ey = (v.y1 - v.y0) * 1e-9;
        if (x < v.x0 - ex || x > v.x1 + ex || y < v.y0 - ey || y > v.y1 + ey) return;
        hits.push_back({x, y});
    };
    if (a2 != 0) {
        add(v.x0, (b - a1 * v.x0) / a2);
        add(v.x1, (b - a1 * v.x1) / a2);
    }
    if (a1 != 0) {
        add((b - a2 * v.y0) / a1, v.y0);
        add((b - a2 * v.y1) / a1, v.y1);
    }
    if (hits.size() < 2) return std::nullopt;
    // The two hits farthest apart along the line.
    std::size_t bi = 0, bj = 1;
    double best = -1;
    for (std::size_t i = 0; i < hits.size(); ++i)
        for (std::size_t j = i + 1; j < hits.size(); ++j) {
            const double d =
                std::hypot(hits[i].first - hits[j].first, hits[i].second - hits[j].second);
            if (d > best) best = d, bi = i, bj = j;
        }
    CPixelPoint p = v.Map(hits[bi].first, hits[bi].second);
    CPixelPoint q = v.Map(hits[bj].first, hits[bj].second);
    // Left to right, so that a label "near the end" is on the right.
    if (q.x < p.x || (q.x == p.x && q.y > p.y)) std::swap(p, q);
    return CPixelSegment{p, q};
}

std::pair<double, double> RayExit(double px, double py, double dx, double dy, const CPlaneView& v) {
    double t = 1e300;
    if (dx > 0) t = std::min(t, (v.x1 - px) / dx);
    if (dy > 0) t = std::min(t, (v.y1 - py) / dy);
    if (t == 1e300) t = 0;
    return {px + t * dx, py + t * dy};
}

namespace {

// A fraction at least as large as the value and less than a pixel above it (unit is the size
// of a pixel in problem coordinates), for clipping the set to the view.
CFraction AtLeast(double value, double unit) {
    double den = 1;
    while (den * unit < 4 && den < 1099511627776.0) den *= 2;
    const double num = std::ceil(value * den);
    if (!(num > 0)) return CFraction(0, 1, static_cast<std::int64_t>(den));
    if (num > 4e18) return CFraction(static_cast<std::int64_t>(std::ceil(std::min(value, 4e18))));
    return CFraction(0, static_cast<std::int64_t>(num), static_cast<std::int64_t>(den));
}

}  // namespace

std::vector<CPlanePoint> PlaneSetInView(const CPlaneProblem& problem, const CPlaneSet& set,
                                        const CPlaneView& view) {
    if (set.m_bEmpty) return {};
    if (set.IsBounded()) return set.m_vertices;
    try {
        return ClipPlaneSet(problem, AtLeast(view.x1, 1 / view.Sx()),
                            AtLeast(view.y1, 1 / view.Sy()));
    } catch (const std::exception&) {
        // Numbers too large to clip exactly: the vertices alone still show the set.
        return set.m_vertices;
    }
}

// ---- The scale ----------------------------------------------------------------------------

double NiceStep(double value) {
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (f * power >= value * 0.999) return f * power;
    return 10 * power;
}

CPlaneScale PlaneScale(double from, double to, double pixels, double spacing) {
    CPlaneScale scale;
    scale.step = NiceStep((to - from) / std::max(2.0, pixels / spacing));
    for (double x = std::ceil(from / scale.step) * scale.step; x <= to; x += scale.step)
        scale.values.push_back(x);
    return scale;
}

// ---- Labels -------------------------------------------------------------------------------

CLabelAnchor AnchorToward(CPixelPoint d) {
    return {d.x >= 0 ? CAnchorX::Left : CAnchorX::Right,
            d.y >= 0 ? CAnchorY::Top : CAnchorY::Bottom};
}

CPixelRect LabelRect(double textWidth, double textHeight, CPixelPoint at, CLabelAnchor anchor) {
    const double width = textWidth + 4, height = textHeight;
    double x = at.x, y = at.y;
    if (anchor.x == CAnchorX::Right) x -= width;
    if (anchor.x == CAnchorX::Centre) x -= width / 2;
    if (anchor.y == CAnchorY::Bottom) y -= height;
    if (anchor.y == CAnchorY::Middle) y -= height / 2;
    return {x, y, width, height};
}

CPixelRect KeepInside(CPixelRect box, const CPixelRect& room) {
    if (box.Right() > room.Right()) box.left = room.Right() - box.width;
    if (box.left < room.left) box.left = room.left;
    if (box.Bottom() > room.Bottom()) box.top = room.Bottom() - box.height;
    if (box.top < room.top) box.top = room.top;
    return box;
}

CPixelPoint PlaceAlong(CPixelPoint from, CPixelPoint to, const std::vector<CPixelPoint>& taken,
                       const CPixelRect& room) {
    CPixelPoint at = (from + to) / 2;
    double best = -1;
    for (int step = 1; step < 20; ++step) {
        const CPixelPoint p = from + (to - from) * (step / 20.0);
        if (!room.Contains(p)) continue;
        double nearest = 1e9;
        for (const CPixelPoint& q : taken) nearest = std::min(nearest, Distance(p, q));
        if (nearest > best + 0.5) best = nearest, at = p;
    }
    return at;
}

// ---- The legend ---------------------------------------------------------------------------

bool IsDrawnOutside(const CPathPoint& p) { return !p.m_bInSet || p.m_bArtificial; }

std::vector<CLegendEntry> PlaneLegendEntries(const CPlaneProblem& problem, const CPlaneSet& set,
                                             const CPlaneOptimum& optimum,
                                             const std::vector<CPathPoint>& path, int numberMode) {
    std::vector<CLegendEntry> entries;
    for (std::size_t i = 0; i < problem.m_rows.size(); ++i)
        entries.push_back(
            {std::to_string(i + 1) + ") " + PlaneRowText(problem, problem.m_rows[i], numberMode),
             CLegendSample::Constraint, i});
    if (!set.m_bEmpty) entries.push_back({Tr("множество планов"), CLegendSample::Set});
    if (optimum.m_outcome == CPlaneOutcome::Unique || optimum.m_outcome == CPlaneOutcome::Many) {
        entries.push_back({Tr("линия уровня через оптимум"), CLegendSample::LevelLine});
        entries.push_back({optimum.m_outcome == CPlaneOutcome::Many ? Tr("оптимальные планы")
                                                                    : Tr("оптимальный план"),
                           CLegendSample::Optimum});
    }
    if (optimum.m_outcome != CPlaneOutcome::Everywhere)
        entries.push_back(
            {problem.m_bMax ? Tr("c: направление роста F") : Tr("−c: направление убывания F"),
             CLegendSample::Direction});
    const bool anyIn = std::any_of(path.begin(), path.end(),
                                   [](const CPathPoint& p) { return !IsDrawnOutside(p); });
    const bool anyOut = std::any_of(path.begin(), path.end(), IsDrawnOutside);
    if (anyIn) entries.push_back({Tr("план таблицы (номер таблицы)"), CLegendSample::Plan});
    if (anyOut)
        entries.push_back({Tr("план таблицы вне множества планов"), CLegendSample::PlanOutside});
    return entries;
}

CLegendPlacement PlaceLegend(std::vector<CLegendEntry> entries, const CPixelRect& area,
                             double headingBottom, const CTextMeasure& measure) {
    const double kPad = kPicturePad;
    CLegendPlacement legend;
    legend.rowHeight = std::max(measure.Height(CPictureFont::Small) + 6, 20.0);
    const double rowHeight = legend.rowHeight;
    double entryWidth = 0;
    for (const CLegendEntry& e : entries)
        entryWidth = std::max(entryWidth, measure.Width(CPictureFont::Small, e.text));
    entryWidth += kLegendSample + 18;
    const std::size_t all = entries.size();
    // A small picture is all plot: a legend of a few letters a line would tell nothing.
    if (area.width < kLegendMinWidth) entries.clear();
    const double inner = area.width - 2 * kPad;
    const int columns = std::max(1, static_cast<int>(inner / entryWidth));
    const int rows = (static_cast<int>(entries.size()) + columns - 1) / columns;
    const double legendWidth = std::min(entryWidth, area.width * 0.36);
    const double besideSide = std::min(area.width - legendWidth, area.height);
    const double belowSide = std::min(area.width, area.height - rows * rowHeight);
    legend.below =
        !entries.empty() && belowSide > besideSide && rows * rowHeight < 0.45 * area.height;
    double plotRight = area.Right() - kPad, plotBottom = area.Bottom() - kPad;
    if (legend.below) {
        const double legendTop = area.Bottom() - kPad - rows * rowHeight;
        const double columnWidth = inner / columns;
        for (std::size_t i = 0; i < entries.size(); ++i)
            legend.cells.push_back(
                {std::move(entries[i]),
                 {area.left + kPad + static_cast<double>(i % columns) * columnWidth,
                  legendTop + static_cast<double>(i / columns) * rowHeight, columnWidth - 8,
                  rowHeight}});
        plotBottom = legendTop - 6;
    } else if (!entries.empty()) {
        const double left = area.Right() - kPad - legendWidth;
        for (std::size_t i = 0; i < entries.size(); ++i)
            legend.cells.push_back({std::move(entries[i]),
                                    {left, headingBottom + 4 + static_cast<double>(i) * rowHeight,
                                     legendWidth, rowHeight}});
        plotRight = left - 14;
    }
    // The entries from the first that would run past the picture's bottom on are left out.
    const auto past =
        std::find_if(legend.cells.begin(), legend.cells.end(),
                     [&area](const CLegendCell& c) { return c.cell.Bottom() > area.Bottom(); });
    legend.cells.erase(past, legend.cells.end());
    legend.hidden = all - legend.cells.size();
    const double textHeight = measure.Height(CPictureFont::Text);
    legend.tickRoom = measure.Width(CPictureFont::Text, "-0000.0") + 6;
    const double plotTop = headingBottom + textHeight + 4;
    legend.plot = {area.left + kPad + legend.tickRoom, plotTop,
                   std::max(10.0, plotRight - (area.left + kPad + legend.tickRoom)),
                   std::max(10.0, plotBottom - textHeight - 8 - plotTop)};
    return legend;
}

std::string LegendNoticeText(const CLegendPlacement& legend) {
    if (legend.hidden == 0) return {};
    if (legend.cells.empty()) return Tr("Легенда скрыта: окно мало для неё, увеличьте его");
    return Tr("Легенда показана не вся: окно мало для неё, увеличьте его");
}

// ---- Texts of the picture -----------------------------------------------------------------

std::string PlaneOutcomeText(const CPlaneProblem& problem, const CPlaneOptimum& optimum,
                             int numberMode) {
    const std::string star = problem.m_bDual ? "y*" : "x*";
    auto point = [numberMode](const CPlanePoint& p) {
        return PlanePointText(p.m_x, p.m_y, numberMode);
    };
    const std::string value = "f(x*) = " + NumberText(numberMode, optimum.m_value);
    switch (optimum.m_outcome) {
        case CPlaneOutcome::Empty: return Tr("Множество планов пусто: ограничения несовместны");
        case CPlaneOutcome::Unbounded: return Tr("Функция не ограничена на множестве планов");
        case CPlaneOutcome::Everywhere: return Tr("Целевая функция равна 0: оптимален любой план");
        // The value stays last, after ", ": OutcomeLines puts it on a line of its own.
        case CPlaneOutcome::Unique:
            return Fill(Tr("Оптимальный план %1 = %2, %3"),
                        {star, point(optimum.m_vertices.front()), value});
        case CPlaneOutcome::Many:
            if (optimum.m_ray)
                return Fill(Tr("Бесконечное множество оптимальных планов: луч из %1, %2"),
                            {point(optimum.m_rayStart), value});
            return Fill(
                Tr("Бесконечное множество оптимальных планов: отрезок %1 – %2, %3"),
                {point(optimum.m_vertices.front()), point(optimum.m_vertices.back()), value});
    }
    return {};
}

std::vector<std::string> OutcomeLines(const std::string& outcome, double width,
                                      const CTextMeasure& measure) {
    const std::size_t value = outcome.find(", f(x*)");
    if (measure.Width(CPictureFont::Text, outcome) > width && value != std::string::npos &&
        value > 0)
        return {outcome.substr(0, value + 1), outcome.substr(value + 2)};
    return {outcome};
}

// ---- The whole picture --------------------------------------------------------------------

namespace {

CPixelPoint Unit(CPixelPoint d, CPixelPoint otherwise) {
    const double length = std::hypot(d.x, d.y);
    return length < 1 ? otherwise : d / length;
}

}  // namespace

double DistanceToBox(CPixelPoint p, const CPixelRect& r) {
    const double dx = std::max({r.left - p.x, 0.0, p.x - r.Right()});
    const double dy = std::max({r.top - p.y, 0.0, p.y - r.Bottom()});
    return std::hypot(dx, dy);
}

CPixelRect MarkBox(CPixelPoint at, double half) {
    return {at.x - half, at.y - half, 2 * half, 2 * half};
}

namespace {

// Clear of every box occupied by kLabelGap at least, so that no two labels touch.
bool IsFree(const CPixelRect& box, const std::vector<CPixelRect>& occupied) {
    const CPixelRect grown = box.Adjusted(-kLabelGap, -kLabelGap, kLabelGap, kLabelGap);
    return std::none_of(occupied.begin(), occupied.end(),
                        [&grown](const CPixelRect& r) { return r.Intersects(grown); });
}

// The corner or side of a label's box at its anchor for a label set off in direction d: a corner
// for a slanting d, the middle of a side for one along an axis.
CLabelAnchor AnchorAround(CPixelPoint d) {
    const CAnchorX x = d.x > 0.3 ? CAnchorX::Left : d.x < -0.3 ? CAnchorX::Right : CAnchorX::Centre;
    const CAnchorY y = d.y > 0.3 ? CAnchorY::Top : d.y < -0.3 ? CAnchorY::Bottom : CAnchorY::Middle;
    return {x, y};
}

// A label of the size round the point, when its first place is taken: the corners and the sides
// round it, nearest first, the corner toward `first` leading; the first box inside the room and
// clear of everything occupied (and that `accept`s, when given).
std::optional<CPixelRect> PlaceAround(CPixelPoint at, CPixelPoint first, double width,
                                      double height, double from,
                                      const std::vector<CPixelRect>& occupied,
                                      const CPixelRect& room,
                                      const std::function<bool(const CPixelRect&)>& accept = {}) {
    const double s = std::sqrt(0.5);
    const double fx = first.x >= 0 ? 1 : -1, fy = first.y >= 0 ? 1 : -1;
    const CPixelPoint directions[] = {{fx * s, fy * s},
                                      {fx * s, -fy * s},
                                      {-fx * s, fy * s},
                                      {-fx * s, -fy * s},
                                      {0, -1},
                                      {0, 1},
                                      {1, 0},
                                      {-1, 0}};
    for (const double distance : {from, from + 8, from + 18, from + 32, from + 50})
        for (const CPixelPoint d : directions) {
            const CPixelRect box = LabelRect(width, height, at + d * distance, AnchorAround(d));
            if (room.Contains(box) && IsFree(box, occupied) && (!accept || accept(box))) return box;
        }
    if (!accept) return std::nullopt;
    // A label that must stay by its point also slides along each side of it: above or under it
    // with the point anywhere under or over the box, left or right of it at any height.
    const double w = width + 4;  // as LabelRect makes it
    for (const double distance : {from, from + 8, from + 18})
        for (int side = 0; side < 4; ++side)
            for (int step = 1; step < 10; ++step) {
                const double t = step / 10.0;
                const CPixelRect box =
                    side < 2 ? CPixelRect{at.x - w * t,
                                          side == 0 ? at.y - distance - height : at.y + distance, w,
                                          height}
                             : CPixelRect{side == 2 ? at.x + distance : at.x - distance - w,
                                          at.y - height * t, w, height};
                if (room.Contains(box) && IsFree(box, occupied) && accept(box)) return box;
            }
    return std::nullopt;
}

}  // namespace

std::vector<CPlacedText> PlaceVertexLabels(const std::vector<CPixelPoint>& vertices,
                                           const std::vector<std::string>& texts,
                                           CPixelPoint centre, const CPixelRect& plot,
                                           const CTextMeasure& measure,
                                           std::vector<CPixelRect>* occupied) {
    std::vector<CPlacedText> labels;
    std::vector<CPixelRect> none;
    std::vector<CPixelRect>& taken = occupied != nullptr ? *occupied : none;
    const double height = measure.Height(CPictureFont::Small);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const CPixelPoint p = vertices[i];
        const double width = measure.Width(CPictureFont::Small, texts[i]);
        CPixelPoint away = Unit(p - centre, {0.7, -0.7});
        auto box = [&](CPixelPoint d) {
            return LabelRect(width, height, p + d * 9, AnchorToward(d));
        };
        CPixelRect rect = box(away);
        if (rect.left < plot.left || rect.Right() > plot.Right()) {
            away.x = -away.x;
            rect = box(away);
        }
        if (rect.top < plot.top || rect.Bottom() > plot.Bottom()) {
            away.y = -away.y;
            rect = box(away);
        }
        // A label set off from its vertex and nearer another one would be read as that one's.
        auto ownNearest = [&vertices, p](const CPixelRect& r) {
            const double own = DistanceToBox(p, r);
            return own <= kLabelBeside ||
                   std::all_of(vertices.begin(), vertices.end(), [&](const CPixelPoint& other) {
                       return Distance(other, p) < 1 || DistanceToBox(other, r) > own;
                   });
        };
        // Over a label placed already (long exact values do that) or a mark: the first other
        // corner around the vertex that is free and inside the plot, then farther out.
        auto clashes = [&labels, &taken, &ownNearest](const CPixelRect& r) {
            const CPixelRect grown = r.Adjusted(-kLabelGap, -kLabelGap, kLabelGap, kLabelGap);
            return !IsFree(r, taken) || !ownNearest(r) ||
                   std::any_of(labels.begin(), labels.end(), [&grown](const CPlacedText& placed) {
                       return placed.box.Intersects(grown);
                   });
        };
        std::string text = texts[i];
        if (clashes(rect) || (occupied != nullptr && !plot.Contains(rect))) {
            bool found = false;
            for (const CPixelPoint d : {CPixelPoint{away.x, -away.y}, CPixelPoint{-away.x, away.y},
                                        CPixelPoint{-away.x, -away.y}}) {
                const CPixelRect other = box(d);
                if (!clashes(other) && plot.Contains(other)) {
                    rect = other;
                    found = true;
                    break;
                }
            }
            if (!found && occupied != nullptr) {
                std::vector<CPixelRect> all = taken;
                for (const CPlacedText& placed : labels) all.push_back(placed.box);
                if (const auto other =
                        PlaceAround(p, away, width, height, 9, all, plot, ownNearest)) {
                    rect = *other;
                } else {
                    text.clear();
                    rect = {p.x, p.y, 0, 0};
                }
            }
        }
        labels.push_back({text, rect});
        if (!text.empty()) taken.push_back(rect);
    }
    return labels;
}

namespace {

// The plot and every box placed on it so far: the marks first, then each label as it finds its
// place, so that no label lies over another or over a mark.
struct CPlotRoom {
    CPixelRect plot;
    std::vector<CPixelRect> occupied;

    // The box moved, not shrunk, to lie inside the plot.
    CPixelRect Keep(CPixelRect box) const { return KeepInside(box, plot); }
    // The first box of `boxes` inside the plot and clear of every box placed.
    std::optional<CPixelRect> FirstFree(std::initializer_list<CPixelRect> boxes) const {
        for (const CPixelRect& box : boxes)
            if (plot.Contains(box) && IsFree(box, occupied)) return box;
        return std::nullopt;
    }
};

// The two lines above the picture, the objective and the outcome (the outcome's value on a line
// of its own in a narrow picture rather than cut off), and where the heading ends.
void LayOutHeading(const CPlaneProblem& problem, const CPlaneSet& set, const CPlaneOptimum& optimum,
                   int numberMode, const CPixelRect& area, const CTextMeasure& measure,
                   CPlaneLayout& layout) {
    const double textHeight = measure.Height(CPictureFont::Text);
    double top = area.top + kPicturePad;
    const double width = area.width - 2 * kPicturePad;
    layout.objective = {"F(x) = " + PlaneObjectiveText(problem, numberMode),
                        {area.left + kPicturePad, top, width, measure.Height(CPictureFont::Bold)}};
    top += measure.Height(CPictureFont::Bold) + 2;
    std::string outcome = PlaneOutcomeText(problem, optimum, numberMode);
    if (!set.m_bEmpty && !set.IsBounded())
        outcome = Fill(Tr("%1; множество планов не ограничено"), {outcome});
    for (std::string& line : OutcomeLines(outcome, width, measure)) {
        layout.outcome.push_back(
            {std::move(line), {area.left + kPicturePad, top, width, textHeight}});
        top += textHeight;
    }
    top += 8;
    layout.headingBottom = top;
}

// The boxes of the marks every label keeps clear of: the set's vertices and the plans of the path.
std::vector<CPixelRect> MarkBoxes(const CPlaneSet& set, const std::vector<CPathPoint>& path,
                                  const CPlaneView& view) {
    std::vector<CPixelRect> marks;
    for (const CPlanePoint& v : set.m_vertices)
        marks.push_back(MarkBox(view.Map(v), kVertexMarkHalf));
    for (const CPathPoint& p : path) marks.push_back(MarkBox(view.Map(p.m_point), kPlanMarkHalf));
    return marks;
}

// The axes' names: the vertical one above the plot beside its axis, where nothing else goes;
// the horizontal one above its axis's end, else under it, else farther left, and left out
// (its text empty) when no such place is free. Both keep kCaptionGap clear of what comes after.
void PlaceAxisNames(const CPlaneProblem& problem, const CPlaneView& view, double headingBottom,
                    const CTextMeasure& measure, CPlotRoom& room, CPlaneLayout& layout) {
    const double textHeight = measure.Height(CPictureFont::Text);
    const double axisX = view.Map(0, view.y1).x;
    layout.axis2 = {problem.m_strAxis2,
                    LabelRect(measure.Width(CPictureFont::Text, problem.m_strAxis2), textHeight,
                              {axisX - 4, headingBottom}, {CAnchorX::Left, CAnchorY::Top})};
    // Taken wider than drawn, so that the labels placed after beside it keep kCaptionGap clear of
    // it; above and under it kLabelGap is enough.
    const double wider = kCaptionGap - kLabelGap;
    room.occupied.push_back(layout.axis2.box.Adjusted(-wider, 0, wider, 0));

    const double w = measure.Width(CPictureFont::Text, problem.m_strAxis1);
    const CPixelPoint end = view.Map(view.x1, 0);
    std::optional<CPixelRect> box;
    for (double back = 4; !box && back < room.plot.width / 2; back += 24)
        box = room.FirstFree({room.Keep(LabelRect(w, textHeight, end + CPixelPoint{-back, -6},
                                                  {CAnchorX::Right, CAnchorY::Bottom})),
                              room.Keep(LabelRect(w, textHeight, end + CPixelPoint{-back, 6},
                                                  {CAnchorX::Right, CAnchorY::Top}))});
    layout.axis1 = {problem.m_strAxis1,
                    box.value_or(room.Keep(LabelRect(w, textHeight, end + CPixelPoint{-4, -6},
                                                     {CAnchorX::Right, CAnchorY::Bottom})))};
    if (box)
        room.occupied.push_back(box->Adjusted(-wider, 0, wider, 0));
    else
        layout.axis1.text.clear();
}

// The empty set's notice in the middle of the plot, else a little above or under the middle,
// farther out by turns; none when every place is taken.
std::optional<CPlacedText> PlaceEmptyNotice(const CTextMeasure& measure, CPlotRoom& room) {
    const std::string empty = Tr("Множество планов пусто");
    const double w = measure.Width(CPictureFont::Notice, empty);
    const double h = measure.Height(CPictureFont::Notice);
    std::optional<CPixelRect> box;
    for (int step = 0; !box && step < 12; ++step) {
        const double dy = (step + 1) / 2 * (h / 2 + 2) * (step % 2 == 1 ? -1 : 1);
        box = room.FirstFree({room.Keep(LabelRect(w, h, room.plot.Center() + CPixelPoint{0, dy},
                                                  {CAnchorX::Centre, CAnchorY::Middle}))});
    }
    if (!box) return std::nullopt;
    room.occupied.push_back(*box);
    return CPlacedText{empty, *box};
}

// The vertices' coordinates, placed before the lines' numbers so that those keep clear of them:
// the middle of each label placed goes into `taken`. Returns the middle of the set that the
// tables' numbers lean toward: the mean of its vertices, the plot's centre for an empty set.
CPixelPoint LabelVertices(const CPlaneSet& set, const CPlaneView& view, int numberMode,
                          const CTextMeasure& measure, CPlotRoom& room,
                          std::vector<CPixelPoint>& taken, std::vector<CVertexLabel>& labelled) {
    if (set.m_bEmpty) return room.plot.Center();
    std::vector<CPixelPoint> vertices;
    std::vector<std::string> texts;
    CPixelPoint centre{0, 0};
    for (const CPlanePoint& v : set.m_vertices) {
        vertices.push_back(view.Map(v));
        texts.push_back(PlanePointText(v.m_x, v.m_y, numberMode));
        centre = centre + vertices.back();
    }
    centre = centre / static_cast<double>(set.m_vertices.size());
    const std::vector<CPlacedText> labels =
        PlaceVertexLabels(vertices, texts, centre, room.plot, measure, &room.occupied);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (!labels[i].text.empty()) taken.push_back(labels[i].box.Center());
        labelled.push_back({vertices[i], labels[i]});
    }
    return centre;
}

// The scales' steps and the boxes of their values: a line about every 70 pixels across, under
// the plot; about every 50 pixels up, in the room left of the plot.
void LayOutTicks(const CPlaneView& view, const CPixelRect& plot, const CPixelRect& area,
                 const CTextMeasure& measure, CPlaneLayout& layout) {
    const double smallHeight = measure.Height(CPictureFont::Small);
    const CPlaneScale sx = PlaneScale(view.x0, view.x1, plot.width, 70);
    const CPlaneScale sy = PlaneScale(view.y0, view.y1, plot.height, 50);
    layout.stepX = sx.step;
    layout.stepY = sy.step;
    for (double x : sx.values)
        layout.ticksX.push_back(
            {x, {view.Map(x, view.y0).x - 40, plot.Bottom() + 3, 80, smallHeight}});
    for (double y : sy.values)
        layout.ticksY.push_back({y,
                                 {area.left + kPicturePad, view.Map(view.x0, y).y - smallHeight / 2,
                                  layout.legend.tickRoom - 6, smallHeight}});
}

// The edge rays of an unbounded set, first then last, from their vertices to where they leave
// the view; none for a bounded or empty set.
std::vector<CPixelSegment> EdgeRays(const CPlaneSet& set, const CPlaneView& view) {
    std::vector<CPixelSegment> rays;
    if (set.m_bEmpty || set.IsBounded()) return rays;
    for (const auto& [from, ray] : {std::make_pair(set.m_vertices.front(), *set.m_firstRay),
                                    std::make_pair(set.m_vertices.back(), *set.m_lastRay)}) {
        const double px = ToDouble(from.m_x), py = ToDouble(from.m_y);
        const auto end = RayExit(px, py, ToDouble(ray.m_x), ToDouble(ray.m_y), view);
        rays.push_back({view.Map(px, py), view.Map(end.first, end.second)});
    }
    return rays;
}

// Where a constraint's number (a circle of the radius) goes on its line: where the line is
// farthest from the points taken, when no box covers that place; else the free point of the line
// farthest from them well inside the plot, else just inside it; none when the line has no free
// point.
std::optional<CPixelPoint> PlaceLineNumber(const CPixelSegment& seg, double r,
                                           const std::vector<CPixelPoint>& taken,
                                           const CPlotRoom& room) {
    const CPixelRect inner = room.plot.Adjusted(r + 16, r + 16, -r - 16, -r - 16);
    const CPixelPoint first = PlaceAlong(seg.from, seg.to, taken, inner);
    if (inner.Contains(first) && IsFree(MarkBox(first, r + 1), room.occupied)) return first;
    for (const double margin : {r + 16, r + 2}) {
        const CPixelRect within = room.plot.Adjusted(margin, margin, -margin, -margin);
        std::optional<CPixelPoint> at;
        double best = -1;
        for (int step = 1; step < 40; ++step) {
            const CPixelPoint p = seg.from + (seg.to - seg.from) * (step / 40.0);
            if (!within.Contains(p) || !IsFree(MarkBox(p, r + 1), room.occupied)) continue;
            double nearest = 1e9;
            for (const CPixelPoint& q : taken) nearest = std::min(nearest, Distance(p, q));
            if (nearest > best) best = nearest, at = p;
        }
        if (at) return at;
    }
    return std::nullopt;
}

// The line of each constraint that crosses the view, with its number placed in turn (each number
// placed is taken and covers its place for the next ones).
std::vector<CConstraintLine> NumberConstraintLines(const CPlaneProblem& problem,
                                                   const CPlaneView& view, double r,
                                                   std::vector<CPixelPoint>& taken,
                                                   CPlotRoom& room) {
    std::vector<CConstraintLine> lines;
    for (std::size_t i = 0; i < problem.m_rows.size(); ++i) {
        const CPlaneRow& row = problem.m_rows[i];
        const auto seg =
            LineInView(ToDouble(row.m_a1), ToDouble(row.m_a2), ToDouble(row.m_b), view);
        if (!seg) continue;
        CConstraintLine line{i, *seg, {}, false};
        if (const auto at = PlaceLineNumber(*seg, r, taken, room)) {
            line.number = *at;
            line.numbered = true;
            taken.push_back(line.number);
            room.occupied.push_back(MarkBox(line.number, r + 1));
        }
        lines.push_back(line);
    }
    return lines;
}

// The level line through the optimum, when there is one and it crosses the view, and its value:
// beside the point of the line farthest from the points taken, else round the other points along
// the line from the middle out; the value's text is empty when no place is free.
std::optional<CLevelLine> PlaceLevelLine(const CPlaneProblem& problem, const CPlaneOptimum& optimum,
                                         const CPlaneView& view, int numberMode,
                                         const CTextMeasure& measure,
                                         std::vector<CPixelPoint>& taken, CPlotRoom& room) {
    if (optimum.m_outcome != CPlaneOutcome::Unique && optimum.m_outcome != CPlaneOutcome::Many)
        return std::nullopt;
    const auto seg =
        LineInView(ToDouble(problem.m_c1), ToDouble(problem.m_c2), ToDouble(optimum.m_value), view);
    if (!seg) return std::nullopt;
    const double smallHeight = measure.Height(CPictureFont::Small);
    const std::string value = "F = " + NumberText(numberMode, optimum.m_value);
    const double w = measure.Width(CPictureFont::Small, value);
    const CPixelPoint at =
        PlaceAlong(seg->from, seg->to, taken, room.plot.Adjusted(40, 12, -40, -12));
    std::optional<CPixelRect> box = room.FirstFree({room.Keep(
        LabelRect(w, smallHeight, at + CPixelPoint{4, 4}, {CAnchorX::Left, CAnchorY::Top}))});
    for (int step = 0; !box && step < 19; ++step) {
        const double t = 0.5 + (step + 1) / 2 * 0.05 * (step % 2 == 1 ? -1 : 1);
        const CPixelPoint p = seg->from + (seg->to - seg->from) * t;
        box = PlaceAround(p, {1, 1}, w, smallHeight, 4, room.occupied, room.plot);
    }
    taken.push_back(at);
    if (box) room.occupied.push_back(*box);
    return CLevelLine{*seg, {box ? value : std::string(), box.value_or(CPixelRect{})}};
}

// The arrow of the direction of improvement (c for a maximum, −c for a minimum) from the origin
// when it fits there, else from the plot's middle; none when every plan is optimal or the
// objective is zero.
std::optional<CPixelSegment> DirectionArrow(const CPlaneProblem& problem,
                                            const CPlaneOptimum& optimum, const CPlaneView& view) {
    const double c1 = ToDouble(problem.m_c1), c2 = ToDouble(problem.m_c2);
    if (optimum.m_outcome == CPlaneOutcome::Everywhere || (c1 == 0 && c2 == 0)) return std::nullopt;
    const CPixelRect& plot = view.plot;
    const double g1 = problem.m_bMax ? c1 : -c1, g2 = problem.m_bMax ? c2 : -c2;
    CPixelPoint d{g1 * view.Sx(), -g2 * view.Sy()};
    d = d / std::hypot(d.x, d.y);
    const double length = std::min(56.0, plot.width * 0.12);
    CPixelPoint from = view.Map(0, 0);
    if (!plot.Adjusted(20, 20, -20, -20).Contains(from + d * length)) from = plot.Center();
    return CPixelSegment{from, from + d * length};
}

// What of an arrow's head no label may cover: its tip, and the middle of its triangle (which is
// `length` long from the tip back along the shaft) with a little round it. A box round the whole
// triangle would keep labels from places beside a slanting head that it does not reach.
void AddArrowHead(CPixelPoint tip, CPixelPoint u, double length, std::vector<CPixelRect>& boxes) {
    boxes.push_back(MarkBox(tip, 1));
    boxes.push_back(MarkBox(tip - u * (length * 2 / 3), length * 0.25));
}

// The heads of the arrows the picture draws, which no label may hide: the direction's, and each
// step of the path's (drawn for steps of 12 pixels or more, ending 7 pixels short of the plan).
std::vector<CPixelRect> ArrowHeadBoxes(const std::optional<CPixelSegment>& direction,
                                       const std::vector<CPathPoint>& path,
                                       const CPlaneView& view) {
    std::vector<CPixelRect> heads;
    if (direction) {
        const double length = Distance(direction->from, direction->to);
        if (length > 1e-6)
            AddArrowHead(direction->to, (direction->to - direction->from) / length, kDirectionHead,
                         heads);
    }
    for (std::size_t i = 1; i < path.size(); ++i) {
        const CPixelPoint a = view.Map(path[i - 1].m_point), b = view.Map(path[i].m_point);
        const double length = Distance(a, b);
        if (length < 12) continue;
        const CPixelPoint u = (b - a) / length;
        AddArrowHead(b - u * 7, u, kStepHead, heads);
    }
    return heads;
}

// The direction's arrow with its name past its head or round it.
std::optional<CDirectionArrow> PlaceDirection(const CPlaneProblem& problem,
                                              const std::optional<CPixelSegment>& arrow,
                                              const CTextMeasure& measure, CPlotRoom& room) {
    if (!arrow) return std::nullopt;
    const CPixelRect& plot = room.plot;
    const CPixelPoint from = arrow->from;
    const double length = Distance(arrow->from, arrow->to);
    const CPixelPoint d = (arrow->to - arrow->from) / length;
    const std::string name = problem.m_bMax ? "c" : "−c";
    const double w = measure.Width(CPictureFont::Bold, name);
    const double h = measure.Height(CPictureFont::Bold);
    std::optional<CPixelRect> box = room.FirstFree({room.Keep(
        LabelRect(w, h, from + d * (length + 12), {CAnchorX::Centre, CAnchorY::Middle}))});
    if (!box) box = PlaceAround(from + d * length, d, w, h, 6, room.occupied, plot);
    if (box) room.occupied.push_back(*box);
    return CDirectionArrow{{from, from + d * length},
                           {box ? name : std::string(), box.value_or(CPixelRect{})}};
}

// The plans of the path by their place in pixels, in the order of the path, each with the
// numbers of its tables: tables less than 4 pixels apart share one label ("1, 2").
std::vector<std::pair<CPixelPoint, std::string>> TablesByPoint(const std::vector<CPathPoint>& path,
                                                               const CPlaneView& view) {
    std::vector<std::pair<CPixelPoint, std::string>> marks;
    for (const CPathPoint& p : path) {
        const CPixelPoint at = view.Map(p.m_point);
        auto same = std::find_if(marks.begin(), marks.end(),
                                 [&at](const auto& m) { return Distance(m.first, at) < 4; });
        if (same == marks.end())
            marks.push_back({at, std::to_string(p.m_nTableau)});
        else
            same->second += ", " + std::to_string(p.m_nTableau);
    }
    return marks;
}

// The tables' numbers beside their plans, toward the middle of the set and so away from the
// coordinates, else round the plan; a number with no free place is left out.
std::vector<CPlacedText> PlaceTableNumbers(const std::vector<CPathPoint>& path,
                                           const CPlaneView& view, CPixelPoint centre,
                                           const CTextMeasure& measure, CPlotRoom& room) {
    std::vector<CPlacedText> tables;
    for (auto& [at, numbers] : TablesByPoint(path, view)) {
        const CPixelPoint toward = Unit(centre - at, {-0.7, -0.7});
        const double w = measure.Width(CPictureFont::Bold, numbers);
        const double h = measure.Height(CPictureFont::Bold);
        std::optional<CPixelRect> box =
            room.FirstFree({room.Keep(LabelRect(w, h, at + toward * 10, AnchorToward(toward)))});
        if (!box) box = PlaceAround(at, toward, w, h, 10, room.occupied, room.plot);
        if (!box) continue;
        tables.push_back({std::move(numbers), *box});
        room.occupied.push_back(*box);
    }
    return tables;
}

}  // namespace

// The parts are placed in a fixed order, each keeping clear of the boxes placed before it: the
// heading, the legend and with it the plot, the marks and the arrows' heads, the axes' names, the empty set's notice, the
// vertices' coordinates, the lines' numbers, the level's value, the direction's name and last
// the tables' numbers.
CPlaneLayout LayOutPlane(const CPlaneProblem& problem, const CPlaneSet& set,
                         const CPlaneOptimum& optimum, const std::vector<CPathPoint>& path,
                         int numberMode, const CPixelRect& area, const CTextMeasure& measure) {
    CPlaneLayout layout;
    LayOutHeading(problem, set, optimum, numberMode, area, measure, layout);
    layout.legend = PlaceLegend(PlaneLegendEntries(problem, set, optimum, path, numberMode), area,
                                layout.headingBottom, measure);
    const CPixelRect plot = layout.legend.plot;
    const CPlaneView view = FitPlaneView(FitPlaneData(problem, set, path), plot);
    layout.view = view;

    CPlotRoom room{plot, MarkBoxes(set, path, view)};
    // The arrows are drawn under the labels: their heads are kept clear like the marks.
    const std::optional<CPixelSegment> arrow = DirectionArrow(problem, optimum, view);
    for (const CPixelRect& head : ArrowHeadBoxes(arrow, path, view)) room.occupied.push_back(head);
    PlaceAxisNames(problem, view, layout.headingBottom, measure, room, layout);
    if (set.m_bEmpty) layout.emptyNotice = PlaceEmptyNotice(measure, room);
    std::vector<CPixelPoint> taken;  // points the numbers of the lines keep away from
    const CPixelPoint centre =
        LabelVertices(set, view, numberMode, measure, room, taken, layout.vertices);
    LayOutTicks(view, plot, area, measure, layout);
    layout.rays = EdgeRays(set, view);

    // The lines' numbers also keep away from the vertices, the path and the ends of the rays.
    for (const CPlanePoint& v : set.m_vertices) taken.push_back(view.Map(v));
    for (const CPathPoint& p : path) taken.push_back(view.Map(p.m_point));
    for (const CPixelSegment& ray : layout.rays) taken.push_back(ray.to);
    layout.numberRadius = measure.Height(CPictureFont::Small) * 0.62;
    layout.lines = NumberConstraintLines(problem, view, layout.numberRadius, taken, room);

    layout.level = PlaceLevelLine(problem, optimum, view, numberMode, measure, taken, room);
    layout.direction = PlaceDirection(problem, arrow, measure, room);
    layout.tables = PlaceTableNumbers(path, view, centre, measure, room);
    return layout;
}
