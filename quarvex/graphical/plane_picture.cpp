#include "quarvex/graphical/plane_picture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <string_view>

#include "quarvex/engine/problem_store.h"
#include "quarvex/problem/output_file.h"

namespace {

// Colours told apart with every common kind of colour blindness (Okabe and Ito), dark enough
// on white and in grey print; the dash pattern tells the lines apart as well.
const QColor kLineColours[] = {QColor(0, 114, 178),   QColor(213, 94, 0),  QColor(0, 158, 115),
                               QColor(204, 121, 167), QColor(230, 159, 0), QColor(86, 180, 233),
                               QColor(0, 0, 0)};
// Five patterns against seven colours: 5 and 7 have no common divisor, so a pair of colour and
// pattern comes back only after 35 rows. Row 7 has the colour of row 0 again, but pattern 7 % 5 =
// 2, dotted instead of solid.
const Qt::PenStyle kLineStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                    Qt::DashDotDotLine};
const QColor kSetFill(222, 235, 247);
const QColor kHatch(90, 130, 170);
// The last number is the opacity: at 190 of 255 the lines under the optimal band still show
// through.
const QColor kOptimal(213, 94, 0, 190);
const QColor kPath(93, 58, 155);
const QColor kGrid(232, 232, 232);

QColor LineColour(std::size_t i) { return kLineColours[i % std::size(kLineColours)]; }
Qt::PenStyle LineStyle(std::size_t i) { return kLineStyles[i % std::size(kLineStyles)]; }

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The size is in pixels, not points, so that texts keep to the layout's units whatever the
// resolution of the device.
QFont PictureFont(int pixels, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Problem coordinates to pixels of the plot rectangle.
struct CView {
    double x0, x1, y0, y1;
    QRectF plot;
    double Sx() const { return plot.width() / (x1 - x0); }
    double Sy() const { return plot.height() / (y1 - y0); }
    QPointF Map(double x, double y) const {
        return {plot.left() + (x - x0) * Sx(), plot.bottom() - (y - y0) * Sy()};
    }
    QPointF Map(const CPlanePoint& p) const { return Map(ToDouble(p.m_x), ToDouble(p.m_y)); }
};

// 1, 2 or 5 times a power of ten, at least the value.
double NiceStep(double value) {
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (f * power >= value * 0.999) return f * power;
    return 10 * power;
}

// The label of a tick, rounded to the nearest multiple of the step so that rounding errors in the
// value do not show. The step must be greater than 0.
QString TickText(double value, double step) {
    double rounded = std::round(value / step) * step;
    // Without this a value such as -1e-17 at step 0.5 would round to negative zero and be labelled
    // "-0".
    if (std::fabs(rounded) < step * 1e-6) rounded = 0;
    return QString::number(rounded, 'g', 10);
}

// The part of the line a1·x + a2·y = b inside the view, as two points; none when it misses.
std::optional<std::pair<QPointF, QPointF>> LineInView(double a1, double a2, double b,
                                                      const CView& v) {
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
    QPointF p = v.Map(hits[bi].first, hits[bi].second);
    QPointF q = v.Map(hits[bj].first, hits[bj].second);
    // Left to right, so that a label "near the end" is on the right.
    if (q.x() < p.x() || (q.x() == p.x() && q.y() > p.y())) std::swap(p, q);
    return std::make_pair(p, q);
}

// Where a ray from a point inside the view leaves it, in problem coordinates.
std::pair<double, double> RayExit(double px, double py, double dx, double dy, const CView& v) {
    double t = 1e300;
    if (dx > 0) t = std::min(t, (v.x1 - px) / dx);
    if (dy > 0) t = std::min(t, (v.y1 - py) / dy);
    if (t == 1e300) t = 0;
    return {px + t * dx, py + t * dy};
}

// A line with a filled triangle whose tip lies exactly on the end point. The head is as long as
// asked and 0.45 of that wide to each side: from (0, 0) to (20, 0) with head 10 the back corners
// are (10, 4.5) and (10, -4.5).
void Arrow(QPainter& painter, const QPointF& from, const QPointF& to, double head) {
    painter.drawLine(from, to);
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    // Without a length there is no direction, and the division below would be by zero.
    if (length < 1e-6) return;
    const QPointF u = d / length;
    const QPointF n(-u.y(), u.x());
    QPolygonF tip;
    tip << to << to - u * head + n * head * 0.45 << to - u * head - n * head * 0.45;
    painter.save();
    painter.setBrush(painter.pen().color());
    // A dashed pen would break up the outline of the head, so the head gets a solid copy of it;
    // the restore gives the caller the dashed pen back.
    QPen solid = painter.pen();
    solid.setStyle(Qt::SolidLine);
    painter.setPen(solid);
    painter.drawPolygon(tip);
    painter.restore();
}

// Text on a light background, so that it stays readable over lines and hatching. The anchor is
// a corner or the middle of the text's box, chosen by the alignment.
QRectF LabelRect(const QFontMetricsF& metrics, const QString& text, const QPointF& at,
                 Qt::Alignment align) {
    const QSizeF size(metrics.horizontalAdvance(text) + 4, metrics.height());
    double x = at.x(), y = at.y();
    if (align & Qt::AlignRight) x -= size.width();
    if (align & Qt::AlignHCenter) x -= size.width() / 2;
    if (align & Qt::AlignBottom) y -= size.height();
    if (align & Qt::AlignVCenter) y -= size.height() / 2;
    return {QPointF(x, y), size};
}

void Label(QPainter& painter, const QString& text, QRectF box, const QRectF& inside,
           const QColor& colour = Qt::black) {
    // Kept inside the plot.
    if (box.right() > inside.right()) box.moveRight(inside.right());
    if (box.left() < inside.left()) box.moveLeft(inside.left());
    if (box.bottom() > inside.bottom()) box.moveBottom(inside.bottom());
    if (box.top() < inside.top()) box.moveTop(inside.top());
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 215));
    painter.drawRect(box);
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}

// Hatching of a convex polygon with lines at 45 degrees, clipped by hand (Cyrus-Beck) so that
// every output format draws it the same.
void Hatch(QPainter& painter, const QPolygonF& polygon, double spacing) {
    if (polygon.size() < 3) return;
    // The test below is negated as a whole because every comparison with NaN is false: a box with
    // such a side returns as well.
    const QRectF bounds = polygon.boundingRect();
    // Only what lies on a picture is hatched; a step could not move a line across a box of
    // coordinates beyond any picture (or not finite).
    if (!(std::fabs(bounds.left()) < 1e6 && std::fabs(bounds.right()) < 1e6 &&
          std::fabs(bounds.top()) < 1e6 && std::fabs(bounds.bottom()) < 1e6))
        return;
    // Twice the signed area (shoelace formula). Only its sign is used, so the corners may run
    // either way round: (0, 0), (1, 0), (1, 1), (0, 1) gives 2 and orientation 1, the reverse
    // order gives -2 and -1.
    double area = 0;
    for (int i = 0; i < polygon.size(); ++i) {
        const QPointF& a = polygon[i];
        const QPointF& b = polygon[(i + 1) % polygon.size()];
        area += a.x() * b.y() - b.x() * a.y();
    }
    const double orientation = area >= 0 ? 1 : -1;
    // A line moves right by the height of the box on its way up, so the first one starts that far
    // to the left and ends in the top left corner. A box from 0 to 100 with height 60 and spacing
    // 9 gets c = -60, -51, ... 93. The spacing must be greater than 0 or the loop would not end.
    for (double c = bounds.left() - bounds.height(); c <= bounds.right(); c += spacing) {
        // The line from (c, bottom) to (c + height, top).
        const QPointF p0(c, bounds.bottom());
        const QPointF d(bounds.height(), -bounds.height());
        // The part of the line still inside, as shares of its length. It starts as the whole line,
        // and each edge can only shorten it.
        double t0 = 0, t1 = 1;
        bool visible = true;
        for (int i = 0; i < polygon.size() && visible; ++i) {
            const QPointF& a = polygon[i];
            const QPointF& b = polygon[(i + 1) % polygon.size()];
            const QPointF e = b - a;
            // Inside is where the cross product has the polygon's orientation.
            const double num = orientation * (e.x() * (p0.y() - a.y()) - e.y() * (p0.x() - a.x()));
            // Along the line the inside test is num + t * den, so a positive den means the line
            // enters at this edge and a negative one that it leaves.
            const double den = orientation * (e.x() * d.y() - e.y() * d.x());
            // A line parallel to the edge never crosses it: it is inside this edge for its whole
            // length or not at all, and t would be a division by almost zero.
            if (std::fabs(den) < 1e-12) {
                if (num < 0) visible = false;
                continue;
            }
            // In the square from (0, 0) to (10, 10) the line with c = -4 runs from (-4, 10) to (6,
            // 0). The left edge has num -40 and den 100, so t0 becomes 0.4; the top edge gives t =
            // 1. What is drawn goes from (0, 6) to (6, 0).
            const double t = -num / den;
            if (den > 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
            if (t0 > t1) visible = false;
        }
        // A line that only touches a corner has t0 and t1 almost equal and would leave a dot.
        if (visible && t1 - t0 > 1e-9) painter.drawLine(p0 + d * t0, p0 + d * t1);
    }
}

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

// Of the points along a segment, the one farthest from every point taken (and inside room).
QPointF PlaceAlong(const QPointF& from, const QPointF& to, const std::vector<QPointF>& taken,
                   const QRectF& room) {
    QPointF at = (from + to) / 2;
    double best = -1;
    for (int step = 1; step < 20; ++step) {
        const QPointF p = from + (to - from) * (step / 20.0);
        if (!room.contains(p)) continue;
        double nearest = 1e9;
        for (const QPointF& q : taken)
            nearest = std::min(nearest, std::hypot(p.x() - q.x(), p.y() - q.y()));
        if (nearest > best + 0.5) best = nearest, at = p;
    }
    return at;
}

}  // namespace

CPlanePicture::CPlanePicture(CPlaneProblem problem, int numberMode)
    : m_problem(std::move(problem)), m_nNumberMode(numberMode) {
    m_set = FindPlaneSet(m_problem);
    m_optimum = FindPlaneOptimum(m_problem, m_set);
    FitData();
}

void CPlanePicture::SetPath(std::vector<CPathPoint> path) {
    m_path = std::move(path);
    FitData();
}

void CPlanePicture::FitData() {
    std::vector<std::pair<double, double>> points = {{0, 0}};
    for (const CPlanePoint& v : m_set.m_vertices)
        points.push_back({ToDouble(v.m_x), ToDouble(v.m_y)});
    for (const CPathPoint& p : m_path)
        points.push_back({ToDouble(p.m_point.m_x), ToDouble(p.m_point.m_y)});
    auto extent = [&points] {
        double e = 0;
        for (const auto& p : points) e = std::max({e, std::fabs(p.first), std::fabs(p.second)});
        return e;
    };
    // Where the lines cross the axes: all of them for an empty set (nothing else shows where
    // the constraints are), and those just beyond the set otherwise (the set stays large).
    const double near = m_set.m_bEmpty ? 1e300 : 1.3 * extent();
    for (const CPlaneRow& row : m_problem.m_rows) {
        const double a1 = ToDouble(row.m_a1), a2 = ToDouble(row.m_a2), b = ToDouble(row.m_b);
        if (a1 != 0 && b / a1 >= 0 && b / a1 <= near) points.push_back({b / a1, 0});
        if (a2 != 0 && b / a2 >= 0 && b / a2 <= near) points.push_back({0, b / a2});
    }
    m_x0 = m_y0 = 0;
    m_x1 = m_y1 = 0;
    for (const auto& p : points) {
        m_x0 = std::min(m_x0, p.first);
        m_x1 = std::max(m_x1, p.first);
        m_y0 = std::min(m_y0, p.second);
        m_y1 = std::max(m_y1, p.second);
    }
    double span = std::max(m_x1 - m_x0, m_y1 - m_y0);
    if (!(span > 0)) span = 1;
    // An unbounded set is shown well beyond its last vertex in the directions it goes on.
    if (!m_set.IsBounded()) {
        for (const auto& ray : {m_set.m_firstRay, m_set.m_lastRay}) {
            if (ToDouble(ray->m_x) > 0) m_x1 = std::max(m_x1, m_x1 + 0.5 * span);
            if (ToDouble(ray->m_y) > 0) m_y1 = std::max(m_y1, m_y1 + 0.5 * span);
        }
        m_x1 = std::min(m_x1, m_x0 + 1.5 * span + span);
        m_y1 = std::min(m_y1, m_y0 + 1.5 * span + span);
    }
    if (m_x1 - m_x0 < span * 0.05) m_x1 = m_x0 + span * 0.05;
    if (m_y1 - m_y0 < span * 0.05) m_y1 = m_y0 + span * 0.05;
}

std::string CPlanePicture::OutcomeText() const {
    const std::string star = m_problem.m_bDual ? "y*" : "x*";
    auto point = [this](const CPlanePoint& p) {
        return PlanePointText(p.m_x, p.m_y, m_nNumberMode);
    };
    const std::string value = "f(x*) = " + NumberText(m_nNumberMode, m_optimum.m_value);
    switch (m_optimum.m_outcome) {
        case CPlaneOutcome::Empty: return "Множество планов пусто: ограничения несовместны";
        case CPlaneOutcome::Unbounded: return "Функция не ограничена на множестве планов";
        case CPlaneOutcome::Everywhere: return "Целевая функция равна 0: оптимален любой план";
        case CPlaneOutcome::Unique:
            return "Оптимальный план " + star + " = " + point(m_optimum.m_vertices.front()) + ", " +
                   value;
        case CPlaneOutcome::Many:
            if (m_optimum.m_ray)
                return "Бесконечное множество оптимальных планов: луч из " +
                       point(m_optimum.m_rayStart) + ", " + value;
            return "Бесконечное множество оптимальных планов: отрезок " +
                   point(m_optimum.m_vertices.front()) + " – " +
                   point(m_optimum.m_vertices.back()) + ", " + value;
    }
    return {};
}

// One drawing of the picture into an area: first the heading, the legend's place, the plot and
// the view are worked out, then the layers are drawn from the back to the front.
class CPictureDrawing {
public:
    CPictureDrawing(const CPlanePicture& picture, QPainter& painter, const QRectF& area)
        : m_picture(picture),
          m_problem(picture.m_problem),
          m_set(picture.m_set),
          m_optimum(picture.m_optimum),
          m_path(picture.m_path),
          m_mode(picture.m_nNumberMode),
          m_painter(painter),
          m_area(area),
          m_text(PictureFont(13)),
          m_small(PictureFont(12)),
          m_bold(PictureFont(14, true)),
          m_textMetrics(m_text),
          m_smallMetrics(m_small),
          m_boldMetrics(m_bold),
          m_hasOptimum(m_optimum.m_outcome == CPlaneOutcome::Unique ||
                       m_optimum.m_outcome == CPlaneOutcome::Many) {}

    void Draw() {
        m_painter.save();
        m_painter.setRenderHint(QPainter::Antialiasing, true);
        m_painter.setRenderHint(QPainter::TextAntialiasing, true);
        m_painter.fillRect(m_area, Qt::white);
        DrawHeading();
        CollectLegend();
        LayOut();
        FitView();
        PlaceVertexLabels();
        DrawScale();
        DrawSet();
        DrawAxes();
        DrawConstraints();
        DrawOptimum();
        DrawUnboundedSigns();
        DrawDirection();
        DrawVertices();
        DrawPath();
        for (const auto& draw : m_late) draw();
        DrawEmptySet();
        DrawLegend();
        m_painter.restore();
    }

private:
    // An entry of the legend: what its sample shows, and its text.
    enum class CSample { Constraint, Set, LevelLine, Optimum, Direction, Plan, PlanOutside };
    struct CEntry {
        QString text;
        CSample sample;
        std::size_t row = 0;  // the constraint's index, for CSample::Constraint
    };

    static constexpr double kPad = 10;
    static constexpr double kSample = 30;

    // The two lines above the picture: the objective and the outcome.
    void DrawHeading() {
        m_top = m_area.top() + kPad;
        const double width = m_area.width() - 2 * kPad;
        m_painter.setFont(m_bold);
        m_painter.setPen(Qt::black);
        const QString objective =
            QStringLiteral("F(x) = ") + Q(PlaneObjectiveText(m_problem, m_mode));
        m_painter.drawText(QRectF(m_area.left() + kPad, m_top, width, m_boldMetrics.height()),
                           Qt::AlignLeft | Qt::AlignVCenter,
                           m_boldMetrics.elidedText(objective, Qt::ElideRight, width));
        m_top += m_boldMetrics.height() + 2;
        m_painter.setFont(m_text);
        std::string outcome = m_picture.OutcomeText();
        if (!m_set.m_bEmpty && !m_set.IsBounded()) outcome += "; множество планов не ограничено";
        // In a narrow picture the value goes onto a second line rather than being cut off.
        QStringList lines = {Q(outcome)};
        const qsizetype value = lines[0].indexOf(QStringLiteral(", f(x*)"));
        if (m_textMetrics.horizontalAdvance(lines[0]) > width && value > 0)
            lines = {lines[0].left(value + 1), lines[0].mid(value + 2)};
        for (const QString& line : lines) {
            m_painter.drawText(QRectF(m_area.left() + kPad, m_top, width, m_textMetrics.height()),
                               Qt::AlignLeft | Qt::AlignVCenter,
                               m_textMetrics.elidedText(line, Qt::ElideRight, width));
            m_top += m_textMetrics.height();
        }
        m_top += 8;
    }

    // One entry per constraint, then the marks the picture uses.
    void CollectLegend() {
        for (std::size_t i = 0; i < m_problem.m_rows.size(); ++i)
            m_entries.push_back({QStringLiteral("%1) ").arg(i + 1) +
                                     Q(PlaneRowText(m_problem, m_problem.m_rows[i], m_mode)),
                                 CSample::Constraint, i});
        if (!m_set.m_bEmpty)
            m_entries.push_back({QStringLiteral("множество планов"), CSample::Set});
        if (m_hasOptimum) {
            m_entries.push_back({QStringLiteral("линия уровня через оптимум"), CSample::LevelLine});
            m_entries.push_back({m_optimum.m_outcome == CPlaneOutcome::Many
                                     ? QStringLiteral("оптимальные планы")
                                     : QStringLiteral("оптимальный план"),
                                 CSample::Optimum});
        }
        if (m_optimum.m_outcome != CPlaneOutcome::Everywhere)
            m_entries.push_back({m_problem.m_bMax ? QStringLiteral("c: направление роста F")
                                                  : QStringLiteral("−c: направление убывания F"),
                                 CSample::Direction});
        const bool anyIn = std::any_of(m_path.begin(), m_path.end(),
                                       [](const CPathPoint& p) { return !Outside(p); });
        const bool anyOut = std::any_of(m_path.begin(), m_path.end(), Outside);
        if (anyIn)
            m_entries.push_back({QStringLiteral("план таблицы (номер таблицы)"), CSample::Plan});
        if (anyOut)
            m_entries.push_back(
                {QStringLiteral("план таблицы вне множества планов"), CSample::PlanOutside});
    }

    // The legend goes to the right of the plot or under it, whichever leaves the plot the larger
    // square (the scales are kept alike); the plot takes the rest, with room for the scale's
    // numbers on the left and below and for the vertical axis's name above.
    void LayOut() {
        m_rowHeight = std::max(m_smallMetrics.height() + 6, 20.0);
        double entryWidth = 0;
        for (const CEntry& e : m_entries)
            entryWidth = std::max(entryWidth, m_smallMetrics.horizontalAdvance(e.text));
        entryWidth += kSample + 18;
        // A small picture is all plot: a legend of a few letters a line would tell nothing.
        if (m_area.width() < 560) m_entries.clear();
        const double inner = m_area.width() - 2 * kPad;
        const int columns = std::max(1, static_cast<int>(inner / entryWidth));
        const int rows = (static_cast<int>(m_entries.size()) + columns - 1) / columns;
        const double legendWidth = std::min(entryWidth, m_area.width() * 0.36);
        const double besideSide = std::min(m_area.width() - legendWidth, m_area.height());
        const double belowSide = std::min(m_area.width(), m_area.height() - rows * m_rowHeight);
        const bool below = !m_entries.empty() && belowSide > besideSide &&
                           rows * m_rowHeight < 0.45 * m_area.height();
        double plotRight = m_area.right() - kPad, plotBottom = m_area.bottom() - kPad;
        if (below) {
            const double legendTop = m_area.bottom() - kPad - rows * m_rowHeight;
            const double columnWidth = inner / columns;
            for (std::size_t i = 0; i < m_entries.size(); ++i)
                m_cells.emplace_back(
                    m_area.left() + kPad + static_cast<double>(i % columns) * columnWidth,
                    legendTop + static_cast<double>(i / columns) * m_rowHeight, columnWidth - 8,
                    m_rowHeight);
            plotBottom = legendTop - 6;
        } else if (!m_entries.empty()) {
            const double left = m_area.right() - kPad - legendWidth;
            for (std::size_t i = 0; i < m_entries.size(); ++i)
                m_cells.emplace_back(left, m_top + 4 + static_cast<double>(i) * m_rowHeight,
                                     legendWidth, m_rowHeight);
            plotRight = left - 14;
        }
        m_tickRoom = m_textMetrics.horizontalAdvance(QStringLiteral("-0000.0")) + 6;
        const double plotTop = m_top + m_textMetrics.height() + 4;
        m_plot = QRectF(m_area.left() + kPad + m_tickRoom, plotTop,
                        std::max(10.0, plotRight - (m_area.left() + kPad + m_tickRoom)),
                        std::max(10.0, plotBottom - m_textMetrics.height() - 8 - plotTop));
    }

    // The data with margins, then stretched to fill the plot with the two scales kept within
    // three times of each other, so that angles stay recognisable in any window shape.
    void FitView() {
        const double x0 = m_picture.m_x0, x1 = m_picture.m_x1;
        const double y0 = m_picture.m_y0, y1 = m_picture.m_y1;
        const double mx = (x1 - x0) * 0.08, my = (y1 - y0) * 0.08;
        const double span = std::max(x1 - x0, y1 - y0);
        m_view = {std::min(x0 - mx, -span * 0.06), x1 + mx, std::min(y0 - my, -span * 0.06),
                  y1 + my, m_plot};
        double sx = m_plot.width() / (m_view.x1 - m_view.x0);
        double sy = m_plot.height() / (m_view.y1 - m_view.y0);
        if (sx > 3 * sy)
            sx = 3 * sy;
        else if (sy > 3 * sx)
            sy = 3 * sx;
        else
            sx = sy = std::min(sx, sy);
        m_view.x1 = m_view.x0 + m_plot.width() / sx;
        m_view.y1 = m_view.y0 + m_plot.height() / sy;
    }

    void DrawScale() {
        const CView& v = m_view;
        const double stepX = NiceStep((v.x1 - v.x0) / std::max(2.0, m_plot.width() / 70));
        const double stepY = NiceStep((v.y1 - v.y0) / std::max(2.0, m_plot.height() / 50));
        m_painter.setFont(m_small);
        const double h = m_smallMetrics.height();
        for (double x = std::ceil(v.x0 / stepX) * stepX; x <= v.x1; x += stepX) {
            const QPointF p = v.Map(x, v.y0);
            m_painter.setPen(QPen(kGrid, 1));
            m_painter.drawLine(p, v.Map(x, v.y1));
            m_painter.setPen(Qt::black);
            m_painter.drawText(QRectF(p.x() - 40, m_plot.bottom() + 3, 80, h),
                               Qt::AlignHCenter | Qt::AlignTop, TickText(x, stepX));
        }
        for (double y = std::ceil(v.y0 / stepY) * stepY; y <= v.y1; y += stepY) {
            const QPointF p = v.Map(v.x0, y);
            m_painter.setPen(QPen(kGrid, 1));
            m_painter.drawLine(p, v.Map(v.x1, y));
            m_painter.setPen(Qt::black);
            m_painter.drawText(QRectF(m_area.left() + kPad, p.y() - h / 2, m_tickRoom - 6, h),
                               Qt::AlignRight | Qt::AlignVCenter, TickText(y, stepY));
        }
        m_painter.setPen(QPen(QColor(150, 150, 150), 1));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(m_plot);
    }

    // The set of plans, filled up to the edge of the view and hatched; a segment as a band.
    void DrawSet() {
        if (m_set.m_bEmpty) return;
        std::vector<CPlanePoint> polygon = m_set.m_vertices;
        if (!m_set.IsBounded()) {
            try {
                polygon = ClipPlaneSet(m_problem, AtLeast(m_view.x1, 1 / m_view.Sx()),
                                       AtLeast(m_view.y1, 1 / m_view.Sy()));
            } catch (const std::exception&) {
                // Numbers too large to clip exactly: the vertices alone still show the set.
            }
        }
        QPolygonF region;
        for (const CPlanePoint& p : polygon) region << m_view.Map(p);
        if (region.size() >= 3) {
            m_painter.setPen(Qt::NoPen);
            m_painter.setBrush(kSetFill);
            m_painter.drawPolygon(region);
            m_painter.setPen(QPen(kHatch, 1));
            Hatch(m_painter, region, 9);
        } else if (region.size() == 2) {
            m_painter.setPen(QPen(kHatch, 5, Qt::SolidLine, Qt::RoundCap));
            m_painter.drawLine(region[0], region[1]);
        }
    }

    void DrawAxes() {
        const CView& v = m_view;
        m_painter.setPen(QPen(Qt::black, 1.5));
        Arrow(m_painter, v.Map(v.x0, 0), v.Map(v.x1, 0) + QPointF(-2, 0), 9);
        Arrow(m_painter, v.Map(0, v.y0), v.Map(0, v.y1) + QPointF(0, 2), 9);
        m_painter.setFont(m_text);
        const QString across = Q(m_problem.m_strAxis1);
        Label(m_painter, across,
              LabelRect(m_textMetrics, across, v.Map(v.x1, 0) + QPointF(-4, -6),
                        Qt::AlignRight | Qt::AlignBottom),
              m_plot);
        // The vertical axis's name above the plot, clear of the vertices' labels.
        const double x = v.Map(0, v.y1).x();
        m_painter.setPen(Qt::black);
        m_painter.drawText(QRectF(x - 4, m_top, m_plot.right() - x, m_textMetrics.height()),
                           Qt::AlignLeft | Qt::AlignVCenter, Q(m_problem.m_strAxis2));
    }

    // Where the rays of an unbounded set leave the view, first ray then last.
    std::vector<std::pair<QPointF, QPointF>> RayEnds() const {
        std::vector<std::pair<QPointF, QPointF>> ends;
        if (m_set.m_bEmpty || m_set.IsBounded()) return ends;
        for (const auto& [from, ray] :
             {std::make_pair(m_set.m_vertices.front(), *m_set.m_firstRay),
              std::make_pair(m_set.m_vertices.back(), *m_set.m_lastRay)}) {
            const double px = ToDouble(from.m_x), py = ToDouble(from.m_y);
            const auto end = RayExit(px, py, ToDouble(ray.m_x), ToDouble(ray.m_y), m_view);
            ends.push_back({m_view.Map(px, py), m_view.Map(end.first, end.second)});
        }
        return ends;
    }

    // Constraint lines with their numbers. Each number goes where its line is farthest from the
    // vertices, the path and the numbers already placed, and is drawn last, over the optimal
    // plans and the path, so that none is hidden.
    void DrawConstraints() {
        for (const CPlanePoint& v : m_set.m_vertices) m_taken.push_back(m_view.Map(v));
        for (const CPathPoint& p : m_path) m_taken.push_back(m_view.Map(p.m_point));
        for (const auto& [from, to] : RayEnds()) m_taken.push_back(to);
        const double r = m_smallMetrics.height() * 0.62;
        for (std::size_t i = 0; i < m_problem.m_rows.size(); ++i) {
            const CPlaneRow& row = m_problem.m_rows[i];
            const auto seg =
                LineInView(ToDouble(row.m_a1), ToDouble(row.m_a2), ToDouble(row.m_b), m_view);
            if (!seg) continue;
            m_painter.setPen(QPen(LineColour(i), 2, LineStyle(i), Qt::FlatCap));
            m_painter.drawLine(seg->first, seg->second);
            const QPointF at = PlaceAlong(seg->first, seg->second, m_taken,
                                          m_plot.adjusted(r + 16, r + 16, -r - 16, -r - 16));
            m_taken.push_back(at);
            m_late.push_back([this, at, r, i] {
                m_painter.setPen(QPen(LineColour(i), 1.5));
                m_painter.setBrush(Qt::white);
                m_painter.drawEllipse(at, r, r);
                m_painter.setFont(m_small);
                m_painter.setPen(Qt::black);
                m_painter.drawText(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r), Qt::AlignCenter,
                                   QString::number(i + 1));
            });
        }
    }

    // The level line through the optimum, its value, and the optimal plans as a thick band (a
    // ring round a single optimal vertex).
    void DrawOptimum() {
        if (!m_hasOptimum) return;
        const double c1 = ToDouble(m_problem.m_c1), c2 = ToDouble(m_problem.m_c2);
        if (const auto seg = LineInView(c1, c2, ToDouble(m_optimum.m_value), m_view)) {
            m_painter.setPen(QPen(Qt::black, 1.5, Qt::DashLine));
            m_painter.drawLine(seg->first, seg->second);
            const QString level = QStringLiteral("F = ") + Q(NumberText(m_mode, m_optimum.m_value));
            const QPointF at =
                PlaceAlong(seg->first, seg->second, m_taken, m_plot.adjusted(40, 12, -40, -12));
            m_taken.push_back(at);
            m_late.push_back([this, level, at] {
                m_painter.setFont(m_small);
                Label(m_painter, level,
                      LabelRect(m_smallMetrics, level, at + QPointF(4, 4),
                                Qt::AlignLeft | Qt::AlignTop),
                      m_plot);
            });
        }
        m_painter.setPen(QPen(kOptimal, 7, Qt::SolidLine, Qt::RoundCap));
        if (m_optimum.m_ray) {
            const double sx = ToDouble(m_optimum.m_rayStart.m_x);
            const double sy = ToDouble(m_optimum.m_rayStart.m_y);
            const auto end = RayExit(sx, sy, ToDouble(m_optimum.m_ray->m_x),
                                     ToDouble(m_optimum.m_ray->m_y), m_view);
            m_painter.drawLine(m_view.Map(sx, sy), m_view.Map(end.first, end.second));
        } else if (m_optimum.m_vertices.size() == 2) {
            m_painter.drawLine(m_view.Map(m_optimum.m_vertices[0]),
                               m_view.Map(m_optimum.m_vertices[1]));
        } else {
            m_painter.setPen(QPen(kOptimal, 3));
            m_painter.setBrush(Qt::NoBrush);
            m_painter.drawEllipse(m_view.Map(m_optimum.m_vertices.front()), 9, 9);
        }
    }

    // Signs that an unbounded set goes on: arrows along its edge rays at the edge of the view.
    void DrawUnboundedSigns() {
        m_painter.setPen(QPen(kHatch, 2.5));
        for (const auto& [a, b] : RayEnds()) {
            const QPointF d = b - a;
            const double length = std::hypot(d.x(), d.y());
            if (length < 30) continue;
            const QPointF u = d / length;
            Arrow(m_painter, b - u * 34, b - u * 6, 11);
        }
    }

    // The direction of improvement, from the origin when it fits there, else from the middle.
    void DrawDirection() {
        const double c1 = ToDouble(m_problem.m_c1), c2 = ToDouble(m_problem.m_c2);
        if (m_optimum.m_outcome == CPlaneOutcome::Everywhere || (c1 == 0 && c2 == 0)) return;
        const double g1 = m_problem.m_bMax ? c1 : -c1, g2 = m_problem.m_bMax ? c2 : -c2;
        QPointF d(g1 * m_view.Sx(), -g2 * m_view.Sy());
        d /= std::hypot(d.x(), d.y());
        const double length = std::min(56.0, m_plot.width() * 0.12);
        QPointF from = m_view.Map(0, 0);
        if (!m_plot.adjusted(20, 20, -20, -20).contains(from + d * length)) from = m_plot.center();
        m_painter.setPen(QPen(Qt::black, 2.5));
        Arrow(m_painter, from, from + d * length, 12);
        m_painter.setFont(m_bold);
        const QString name = m_problem.m_bMax ? QStringLiteral("c") : QStringLiteral("−c");
        Label(m_painter, name,
              LabelRect(m_boldMetrics, name, from + d * (length + 12),
                        Qt::AlignHCenter | Qt::AlignVCenter),
              m_plot);
    }

    // Where the vertices' coordinates are written: away from the middle of the set, or on the
    // other side of a vertex where the label would leave the plot. Worked out before anything
    // is drawn, so that the numbers of the lines keep clear of them.
    void PlaceVertexLabels() {
        m_centre = m_plot.center();
        if (m_set.m_bEmpty) return;
        m_centre = QPointF(0, 0);
        for (const CPlanePoint& v : m_set.m_vertices) m_centre += m_view.Map(v);
        m_centre /= static_cast<double>(m_set.m_vertices.size());
        for (const CPlanePoint& v : m_set.m_vertices) {
            const QPointF p = m_view.Map(v);
            QPointF away = Unit(p - m_centre, QPointF(0.7, -0.7));
            const QString label = Q(PlanePointText(v.m_x, v.m_y, m_mode));
            auto box = [&](const QPointF& d) {
                return LabelRect(m_smallMetrics, label, p + d * 9, Toward(d));
            };
            QRectF rect = box(away);
            if (rect.left() < m_plot.left() || rect.right() > m_plot.right()) {
                away.setX(-away.x());
                rect = box(away);
            }
            if (rect.top() < m_plot.top() || rect.bottom() > m_plot.bottom()) {
                away.setY(-away.y());
                rect = box(away);
            }
            // Over a label placed already (long exact values do that): the first other corner
            // around the vertex that is free and inside the plot.
            auto clashes = [this](const QRectF& r) {
                return std::any_of(
                    m_vertexLabels.begin(), m_vertexLabels.end(),
                    [&r](const auto& placed) { return placed.second.first.intersects(r); });
            };
            if (clashes(rect)) {
                for (const QPointF& d : {QPointF(away.x(), -away.y()), QPointF(-away.x(), away.y()),
                                         QPointF(-away.x(), -away.y())}) {
                    const QRectF other = box(d);
                    if (!clashes(other) && m_plot.contains(other)) {
                        rect = other;
                        break;
                    }
                }
            }
            m_vertexLabels.push_back({p, {rect, label}});
            m_taken.push_back(rect.center());
        }
    }

    void DrawVertices() {
        m_painter.setFont(m_small);
        for (const auto& [p, label] : m_vertexLabels) {
            m_painter.setPen(Qt::NoPen);
            m_painter.setBrush(Qt::black);
            m_painter.drawEllipse(p, 3.5, 3.5);
            Label(m_painter, label.second, label.first, m_plot);
        }
    }

    // The path of the run: one mark per table, steps as arrows (dashed to or from a plan outside
    // the set), the tables' numbers towards the middle of the set, away from the coordinates.
    // Tables at the same point share one mark and one label.
    void DrawPath() {
        for (std::size_t i = 1; i < m_path.size(); ++i) {
            const QPointF a = m_view.Map(m_path[i - 1].m_point), b = m_view.Map(m_path[i].m_point);
            const QPointF d = b - a;
            const double length = std::hypot(d.x(), d.y());
            if (length < 12) continue;
            const bool outside = Outside(m_path[i]) || Outside(m_path[i - 1]);
            m_painter.setPen(QPen(kPath, 2, outside ? Qt::DashLine : Qt::SolidLine));
            const QPointF u = d / length;
            Arrow(m_painter, a + u * 7, b - u * 7, 11);
        }
        std::vector<std::pair<QPointF, QString>> marks;
        for (const CPathPoint& p : m_path) {
            const QPointF at = m_view.Map(p.m_point);
            m_painter.setBrush(Outside(p) ? QBrush(Qt::white) : QBrush(kPath));
            m_painter.setPen(QPen(kPath, 2));
            if (Outside(p))
                m_painter.drawRect(QRectF(at.x() - 5, at.y() - 5, 10, 10));
            else
                m_painter.drawEllipse(at, 5, 5);
            auto same = std::find_if(marks.begin(), marks.end(), [&at](const auto& m) {
                return std::hypot(m.first.x() - at.x(), m.first.y() - at.y()) < 4;
            });
            if (same == marks.end())
                marks.push_back({at, QString::number(p.m_nTableau)});
            else
                same->second += QStringLiteral(", ") + QString::number(p.m_nTableau);
        }
        m_painter.setFont(m_bold);
        for (const auto& [at, numbers] : marks) {
            const QPointF toward = Unit(m_centre - at, QPointF(-0.7, -0.7));
            Label(m_painter, numbers,
                  LabelRect(m_boldMetrics, numbers, at + toward * 10, Toward(toward)), m_plot,
                  kPath);
        }
    }

    void DrawEmptySet() {
        if (!m_set.m_bEmpty) return;
        const QFont font = PictureFont(18, true);
        m_painter.setFont(font);
        const QString empty = QStringLiteral("Множество планов пусто");
        Label(m_painter, empty,
              LabelRect(QFontMetricsF(font), empty, m_plot.center(),
                        Qt::AlignHCenter | Qt::AlignVCenter),
              m_plot);
    }

    void DrawLegend() {
        m_painter.setFont(m_small);
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            const CEntry& e = m_entries[i];
            const QRectF& cell = m_cells[i];
            if (cell.bottom() > m_area.bottom()) break;
            const QRectF swatch(cell.left(), cell.top() + 3, kSample, m_rowHeight - 6);
            DrawSample(e, swatch);
            m_painter.setPen(Qt::black);
            const QRectF textBox(swatch.right() + 8, cell.top(), cell.right() - swatch.right() - 8,
                                 m_rowHeight);
            m_painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                               m_smallMetrics.elidedText(e.text, Qt::ElideRight, textBox.width()));
        }
    }

    void DrawSample(const CEntry& e, const QRectF& swatch) {
        const double mid = swatch.center().y();
        const QPointF left(swatch.left(), mid), right(swatch.right(), mid);
        switch (e.sample) {
            case CSample::Constraint:
                m_painter.setPen(QPen(LineColour(e.row), 2, LineStyle(e.row), Qt::FlatCap));
                m_painter.drawLine(left, right);
                break;
            case CSample::Set:
                m_painter.setPen(Qt::NoPen);
                m_painter.setBrush(kSetFill);
                m_painter.drawRect(swatch);
                m_painter.setPen(QPen(kHatch, 1));
                Hatch(m_painter, QPolygonF(swatch), 6);
                break;
            case CSample::LevelLine:
                m_painter.setPen(QPen(Qt::black, 1.5, Qt::DashLine));
                m_painter.drawLine(left, right);
                break;
            case CSample::Optimum:
                m_painter.setPen(QPen(kOptimal, 7, Qt::SolidLine, Qt::RoundCap));
                m_painter.drawLine(left + QPointF(4, 0), right - QPointF(4, 0));
                break;
            case CSample::Direction:
                m_painter.setPen(QPen(Qt::black, 2.5));
                Arrow(m_painter, left, right, 9);
                break;
            case CSample::Plan:
                m_painter.setPen(QPen(kPath, 2));
                m_painter.setBrush(kPath);
                m_painter.drawEllipse(swatch.center(), 5, 5);
                break;
            case CSample::PlanOutside:
                m_painter.setPen(QPen(kPath, 2));
                m_painter.setBrush(Qt::white);
                m_painter.drawRect(QRectF(swatch.center().x() - 5, mid - 5, 10, 10));
                break;
        }
    }

    // A plan that is drawn as lying outside the set: an artificial variable still has a value,
    // or a step chosen by hand left the set.
    static bool Outside(const CPathPoint& p) { return !p.m_bInSet || p.m_bArtificial; }
    static QPointF Unit(const QPointF& d, const QPointF& otherwise) {
        const double length = std::hypot(d.x(), d.y());
        return length < 1 ? otherwise : d / length;
    }
    // The corner of a label's box that sits at its anchor, for a label set off in direction d.
    static Qt::Alignment Toward(const QPointF& d) {
        return (d.x() >= 0 ? Qt::AlignLeft : Qt::AlignRight) |
               (d.y() >= 0 ? Qt::AlignTop : Qt::AlignBottom);
    }

    const CPlanePicture& m_picture;
    const CPlaneProblem& m_problem;
    const CPlaneSet& m_set;
    const CPlaneOptimum& m_optimum;
    const std::vector<CPathPoint>& m_path;
    const int m_mode;
    QPainter& m_painter;
    const QRectF m_area;
    const QFont m_text, m_small, m_bold;
    const QFontMetricsF m_textMetrics, m_smallMetrics, m_boldMetrics;
    const bool m_hasOptimum;

    double m_top = 0;  // where the heading ends
    std::vector<CEntry> m_entries;
    std::vector<QRectF> m_cells;  // the legend's cell of each entry
    double m_rowHeight = 20;
    double m_tickRoom = 0;
    QRectF m_plot;
    CView m_view{0, 1, 0, 1, {}};
    QPointF m_centre;  // the middle of the set in pixels
    // Each vertex in pixels with the box and text of its coordinates.
    std::vector<std::pair<QPointF, std::pair<QRectF, QString>>> m_vertexLabels;
    std::vector<QPointF> m_taken;               // points the numbers of the lines keep away from
    std::vector<std::function<void()>> m_late;  // labels drawn over everything else
};

void CPlanePicture::Paint(QPainter& painter, const QRectF& area) const {
    CPictureDrawing(*this, painter, area).Draw();
}

QImage CPlanePicture::Image(const QSize& size) const {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    Paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    // The painter has to let go of the image before it is handed to the caller.
    painter.end();
    return image;
}

QByteArray CPlanePicture::Svg(const QSize& size) const {
    QByteArray bytes;
    // The buffer writes straight into the byte array, which therefore has to be declared first and
    // outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    // With the view box equal to the size, one unit of the drawing is one pixel of the picture.
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(QString::fromUtf8(kPlaneCaption));
    svg.setDescription(Q(PlaneObjectiveText(m_problem, m_nNumberMode)));
    QPainter painter(&svg);
    Paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    // The generator writes the document out when the painter ends, so the bytes are complete only
    // after this call.
    painter.end();
    return bytes;
}

std::variant<QByteArray, CPictureFileFault> CPlanePicture::FileBytes(const QString& path,
                                                                     const QSize& size) const {
    // Only the part after the last dot counts, in any case: "Plan.SVG" is an SVG. A name without a
    // dot has an empty suffix and ends as an Extension fault, before anything is drawn.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QStringLiteral("svg")) return Svg(size);
    if (suffix != QStringLiteral("png")) return CPictureFileFault::Extension;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Saving fails, for one, when the size is empty, because the image is then null.
    if (!Image(size).save(&buffer, "PNG")) return CPictureFileFault::Png;
    return bytes;
}

std::string CPlanePicture::Save(const QString& path, const QSize& size) const {
    // The whole picture is built in memory first, so a fault in building it returns before the
    // output file is touched.
    const std::variant<QByteArray, CPictureFileFault> bytes = FileBytes(path, size);
    if (const auto* why = std::get_if<CPictureFileFault>(&bytes)) {
        if (*why == CPictureFileFault::Png) return "Не удалось построить рисунок PNG";
        return "Рисунок записывается в файл .png или .svg: у имени \"" + path.toStdString() +
               "\" другое расширение";
    }
    // Written as every output file of the program is: through links, into devices and pipes, a
    // regular file replaced only whole, a read-only one refused and kept.
    const std::string name = path.toStdString();
    // The length is passed along with the data because PNG bytes contain zeros, at which a plain C
    // string would end.
    const QByteArray& data = std::get<QByteArray>(bytes);
    const std::optional<COutputFileFault> fault =
        WriteOutputFile(name, std::string_view(data.constData(), std::size_t(data.size())));
    if (!fault) return {};
    const std::string failed = "Не удалось записать рисунок в файл \"" + name + "\": ";
    switch (fault->m_kind) {
        case COutputFileFault::Kind::Folder: return failed + "это папка";
        case COutputFileFault::Kind::ReadOnly: return failed + "файл только для чтения";
        case COutputFileFault::Kind::FolderTakesNoFile:
            return failed +
                   "в его папке нельзя создавать файлы, а переписывать файл на месте "
                   "небезопасно; файл оставлен как был";
        // Only this kind leaves the switch; its message ends with the system's own text for the
        // error number.
        case COutputFileFault::Kind::System: break;
    }
    return failed + std::strerror(fault->m_nError);
}
