#include "quarvex/graphical/plane_picture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace {

// Colours told apart with every common kind of colour blindness (Okabe and Ito), dark enough
// on white and in grey print; the dash pattern tells the lines apart as well.
const QColor kLineColours[] = {QColor(0, 114, 178),   QColor(213, 94, 0),  QColor(0, 158, 115),
                               QColor(204, 121, 167), QColor(230, 159, 0), QColor(86, 180, 233),
                               QColor(0, 0, 0)};
const Qt::PenStyle kLineStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                    Qt::DashDotDotLine};
const QColor kSetFill(222, 235, 247);
const QColor kHatch(90, 130, 170);
const QColor kOptimal(213, 94, 0, 190);
const QColor kPath(93, 58, 155);
const QColor kGrid(232, 232, 232);

QColor LineColour(std::size_t i) { return kLineColours[i % std::size(kLineColours)]; }
Qt::PenStyle LineStyle(std::size_t i) { return kLineStyles[i % std::size(kLineStyles)]; }

QString Q(const std::string& text) { return QString::fromStdString(text); }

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

QString TickText(double value, double step) {
    double rounded = std::round(value / step) * step;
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

void Arrow(QPainter& painter, const QPointF& from, const QPointF& to, double head) {
    painter.drawLine(from, to);
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    if (length < 1e-6) return;
    const QPointF u = d / length;
    const QPointF n(-u.y(), u.x());
    QPolygonF tip;
    tip << to << to - u * head + n * head * 0.45 << to - u * head - n * head * 0.45;
    painter.save();
    painter.setBrush(painter.pen().color());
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
    const QRectF bounds = polygon.boundingRect();
    double area = 0;
    for (int i = 0; i < polygon.size(); ++i) {
        const QPointF& a = polygon[i];
        const QPointF& b = polygon[(i + 1) % polygon.size()];
        area += a.x() * b.y() - b.x() * a.y();
    }
    const double orientation = area >= 0 ? 1 : -1;
    for (double c = bounds.left() - bounds.height(); c <= bounds.right(); c += spacing) {
        // The line from (c, bottom) to (c + height, top).
        const QPointF p0(c, bounds.bottom());
        const QPointF d(bounds.height(), -bounds.height());
        double t0 = 0, t1 = 1;
        bool visible = true;
        for (int i = 0; i < polygon.size() && visible; ++i) {
            const QPointF& a = polygon[i];
            const QPointF& b = polygon[(i + 1) % polygon.size()];
            const QPointF e = b - a;
            // Inside is where the cross product has the polygon's orientation.
            const double num = orientation * (e.x() * (p0.y() - a.y()) - e.y() * (p0.x() - a.x()));
            const double den = orientation * (e.x() * d.y() - e.y() * d.x());
            if (std::fabs(den) < 1e-12) {
                if (num < 0) visible = false;
                continue;
            }
            const double t = -num / den;
            if (den > 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
            if (t0 > t1) visible = false;
        }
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
    const std::string value = "f(x*) = " + PlaneNumberText(m_optimum.m_value, m_nNumberMode);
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

void CPlanePicture::Paint(QPainter& painter, const QRectF& area) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(area, Qt::white);

    const QFont text = PictureFont(13);
    const QFont small = PictureFont(12);
    const QFont bold = PictureFont(14, true);
    const QFontMetricsF textMetrics(text), smallMetrics(small), boldMetrics(bold);

    // The two lines above the picture: the objective and the outcome.
    const double pad = 10;
    double top = area.top() + pad;
    painter.setFont(bold);
    painter.setPen(Qt::black);
    const QString objective =
        QStringLiteral("F(x) = ") + Q(PlaneObjectiveText(m_problem, m_nNumberMode));
    painter.drawText(QRectF(area.left() + pad, top, area.width() - 2 * pad, boldMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     boldMetrics.elidedText(objective, Qt::ElideRight, area.width() - 2 * pad));
    top += boldMetrics.height() + 2;
    painter.setFont(text);
    std::string outcome = OutcomeText();
    if (!m_set.m_bEmpty && !m_set.IsBounded()) outcome += "; множество планов не ограничено";
    // In a narrow picture the value goes onto a second line rather than being cut off.
    const double width = area.width() - 2 * pad;
    QStringList lines = {Q(outcome)};
    const qsizetype value = lines[0].indexOf(QStringLiteral(", f(x*)"));
    if (textMetrics.horizontalAdvance(lines[0]) > width && value > 0)
        lines = {lines[0].left(value + 1), lines[0].mid(value + 2)};
    for (const QString& line : lines) {
        painter.drawText(QRectF(area.left() + pad, top, width, textMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         textMetrics.elidedText(line, Qt::ElideRight, width));
        top += textMetrics.height();
    }
    top += 8;

    // The legend: one entry per constraint, then the marks of the picture.
    struct CEntry {
        QString text;
        int kind;  // 0 constraint line, 1 set, 2 level line, 3 optimum, 4 direction, 5 plan,
                   // 6 plan outside
        std::size_t row = 0;
    };
    std::vector<CEntry> entries;
    for (std::size_t i = 0; i < m_problem.m_rows.size(); ++i)
        entries.push_back({QStringLiteral("%1) ").arg(i + 1) +
                               Q(PlaneRowText(m_problem, m_problem.m_rows[i], m_nNumberMode)),
                           0, i});
    if (!m_set.m_bEmpty) entries.push_back({QStringLiteral("множество планов"), 1});
    const bool hasOptimum =
        m_optimum.m_outcome == CPlaneOutcome::Unique || m_optimum.m_outcome == CPlaneOutcome::Many;
    if (hasOptimum) {
        entries.push_back({QStringLiteral("линия уровня через оптимум"), 2});
        entries.push_back({m_optimum.m_outcome == CPlaneOutcome::Many
                               ? QStringLiteral("оптимальные планы")
                               : QStringLiteral("оптимальный план"),
                           3});
    }
    if (m_optimum.m_outcome != CPlaneOutcome::Everywhere)
        entries.push_back({m_problem.m_bMax ? QStringLiteral("c: направление роста F")
                                            : QStringLiteral("−c: направление убывания F"),
                           4});
    const bool anyIn = std::any_of(m_path.begin(), m_path.end(), [](const CPathPoint& p) {
        return p.m_bInSet && !p.m_bArtificial;
    });
    const bool anyOut = std::any_of(m_path.begin(), m_path.end(), [](const CPathPoint& p) {
        return !p.m_bInSet || p.m_bArtificial;
    });
    if (anyIn) entries.push_back({QStringLiteral("план таблицы (номер таблицы)"), 5});
    if (anyOut) entries.push_back({QStringLiteral("план таблицы вне множества планов"), 6});

    // The legend goes to the right of a wide picture and under a tall one.
    const double sample = 30;
    const double rowHeight = std::max(smallMetrics.height() + 6, 20.0);
    double entryWidth = 0;
    for (const CEntry& e : entries)
        entryWidth = std::max(entryWidth, smallMetrics.horizontalAdvance(e.text));
    entryWidth += sample + 18;
    // A small picture is all plot: a legend of a few letters a line would tell nothing.
    if (area.width() < 560) entries.clear();
    const double inner = area.width() - 2 * pad;
    const int columns = std::max(1, static_cast<int>(inner / entryWidth));
    const int rows = (static_cast<int>(entries.size()) + columns - 1) / columns;
    // Whichever leaves the plot the larger square, the scales being kept alike.
    const double legendWidth = std::min(entryWidth, area.width() * 0.36);
    const double besideSide = std::min(area.width() - legendWidth, area.height());
    const double belowSide = std::min(area.width(), area.height() - rows * rowHeight);
    const bool below =
        !entries.empty() && belowSide > besideSide && rows * rowHeight < 0.45 * area.height();
    std::vector<QRectF> cells;
    double plotRight = area.right() - pad, plotBottom = area.bottom() - pad;
    if (below) {
        const double legendTop = area.bottom() - pad - rows * rowHeight;
        const double columnWidth = inner / columns;
        for (std::size_t i = 0; i < entries.size(); ++i)
            cells.emplace_back(area.left() + pad + static_cast<double>(i % columns) * columnWidth,
                               legendTop + static_cast<double>(i / columns) * rowHeight,
                               columnWidth - 8, rowHeight);
        plotBottom = legendTop - 6;
    } else if (!entries.empty()) {
        const double left = area.right() - pad - legendWidth;
        for (std::size_t i = 0; i < entries.size(); ++i)
            cells.emplace_back(left, top + 4 + static_cast<double>(i) * rowHeight, legendWidth,
                               rowHeight);
        plotRight = left - 14;
    }

    // The plot, with room for the scale's numbers on the left and below.
    const double tickRoom = textMetrics.horizontalAdvance(QStringLiteral("-0000.0")) + 6;
    // Above the plot, a line for the name of the vertical axis, clear of the vertices' labels.
    const double plotTop = top + textMetrics.height() + 4;
    const QRectF plot(area.left() + pad + tickRoom, plotTop,
                      std::max(10.0, plotRight - (area.left() + pad + tickRoom)),
                      std::max(10.0, plotBottom - textMetrics.height() - 8 - plotTop));

    // The view: the data with margins, then stretched to fill the plot with the two scales kept
    // within three times of each other, so that angles stay recognisable in any window shape.
    CView view{m_x0, m_x1, m_y0, m_y1, plot};
    {
        const double mx = (m_x1 - m_x0) * 0.08, my = (m_y1 - m_y0) * 0.08;
        const double span = std::max(m_x1 - m_x0, m_y1 - m_y0);
        view.x0 = std::min(m_x0 - mx, -span * 0.06);
        view.y0 = std::min(m_y0 - my, -span * 0.06);
        view.x1 = m_x1 + mx;
        view.y1 = m_y1 + my;
        double sx = plot.width() / (view.x1 - view.x0);
        double sy = plot.height() / (view.y1 - view.y0);
        if (sx > 3 * sy)
            sx = 3 * sy;
        else if (sy > 3 * sx)
            sy = 3 * sx;
        else
            sx = sy = std::min(sx, sy);
        view.x1 = view.x0 + plot.width() / sx;
        view.y1 = view.y0 + plot.height() / sy;
    }

    // Grid and scale.
    const double stepX = NiceStep((view.x1 - view.x0) / std::max(2.0, plot.width() / 70));
    const double stepY = NiceStep((view.y1 - view.y0) / std::max(2.0, plot.height() / 50));
    painter.setFont(small);
    for (double x = std::ceil(view.x0 / stepX) * stepX; x <= view.x1; x += stepX) {
        const QPointF p = view.Map(x, view.y0);
        painter.setPen(QPen(kGrid, 1));
        painter.drawLine(p, view.Map(x, view.y1));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(p.x() - 40, plot.bottom() + 3, 80, smallMetrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop, TickText(x, stepX));
    }
    for (double y = std::ceil(view.y0 / stepY) * stepY; y <= view.y1; y += stepY) {
        const QPointF p = view.Map(view.x0, y);
        painter.setPen(QPen(kGrid, 1));
        painter.drawLine(p, view.Map(view.x1, y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left() + pad, p.y() - smallMetrics.height() / 2, tickRoom - 6,
                                smallMetrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, TickText(y, stepY));
    }
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);

    // The set of plans, filled up to the edge of the view and hatched.
    QPolygonF region;
    if (!m_set.m_bEmpty) {
        std::vector<CPlanePoint> polygon = m_set.m_vertices;
        if (!m_set.IsBounded()) {
            try {
                polygon = ClipPlaneSet(m_problem, AtLeast(view.x1, 1 / view.Sx()),
                                       AtLeast(view.y1, 1 / view.Sy()));
            } catch (const std::exception&) {
                // Numbers too large to clip exactly: the vertices alone still show the set.
            }
        }
        for (const CPlanePoint& p : polygon) region << view.Map(p);
        const bool flat = region.size() < 3;
        if (!flat) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kSetFill);
            painter.drawPolygon(region);
            painter.setPen(QPen(kHatch, 1));
            Hatch(painter, region, 9);
        } else if (region.size() == 2) {
            painter.setPen(QPen(kHatch, 5, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(region[0], region[1]);
        }
    }

    // Axes with their names.
    painter.setPen(QPen(Qt::black, 1.5));
    Arrow(painter, view.Map(view.x0, 0), view.Map(view.x1, 0) + QPointF(-2, 0), 9);
    Arrow(painter, view.Map(0, view.y0), view.Map(0, view.y1) + QPointF(0, 2), 9);
    painter.setFont(text);
    Label(painter, Q(m_problem.m_strAxis1),
          LabelRect(textMetrics, Q(m_problem.m_strAxis1), view.Map(view.x1, 0) + QPointF(-4, -6),
                    Qt::AlignRight | Qt::AlignBottom),
          plot);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(view.Map(0, view.y1).x() - 4, top,
                            plot.right() - view.Map(0, view.y1).x(), textMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, Q(m_problem.m_strAxis2));

    // Constraint lines with their numbers. Each number goes where its line is farthest from
    // the vertices, the path and the numbers already placed, so that they do not cover each other.
    std::vector<QPointF> taken;
    std::vector<std::function<void()>> late;
    for (const CPlanePoint& v : m_set.m_vertices) taken.push_back(view.Map(v));
    for (const CPathPoint& p : m_path) taken.push_back(view.Map(p.m_point));
    for (const CPlanePoint& v : m_optimum.m_vertices) taken.push_back(view.Map(v));
    if (!m_set.m_bEmpty && !m_set.IsBounded()) {
        for (const auto& [from, ray] :
             {std::make_pair(m_set.m_vertices.front(), *m_set.m_firstRay),
              std::make_pair(m_set.m_vertices.back(), *m_set.m_lastRay)}) {
            const auto end = RayExit(ToDouble(from.m_x), ToDouble(from.m_y), ToDouble(ray.m_x),
                                     ToDouble(ray.m_y), view);
            taken.push_back(view.Map(end.first, end.second));
        }
    }
    const double r = smallMetrics.height() * 0.62;
    for (std::size_t i = 0; i < m_problem.m_rows.size(); ++i) {
        const CPlaneRow& row = m_problem.m_rows[i];
        const auto seg =
            LineInView(ToDouble(row.m_a1), ToDouble(row.m_a2), ToDouble(row.m_b), view);
        if (!seg) continue;
        painter.setPen(QPen(LineColour(i), 2, LineStyle(i), Qt::FlatCap));
        painter.drawLine(seg->first, seg->second);
        const QPointF at = PlaceAlong(seg->first, seg->second, taken,
                                      plot.adjusted(r + 16, r + 16, -r - 16, -r - 16));
        taken.push_back(at);
        // Drawn last, over the optimal plans and the path, so that no number is hidden.
        late.push_back([&painter, &small, at, r, i] {
            painter.setPen(QPen(LineColour(i), 1.5));
            painter.setBrush(Qt::white);
            painter.drawEllipse(at, r, r);
            painter.setFont(small);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r), Qt::AlignCenter,
                             QString::number(i + 1));
        });
    }

    // The level line through the optimum and the optimal plans.
    const double c1 = ToDouble(m_problem.m_c1), c2 = ToDouble(m_problem.m_c2);
    if (hasOptimum) {
        const double f = ToDouble(m_optimum.m_value);
        if (const auto seg = LineInView(c1, c2, f, view)) {
            painter.setPen(QPen(Qt::black, 1.5, Qt::DashLine));
            painter.drawLine(seg->first, seg->second);
            painter.setFont(small);
            const QString level =
                QStringLiteral("F = ") + Q(PlaneNumberText(m_optimum.m_value, m_nNumberMode));
            const QPointF at =
                PlaceAlong(seg->first, seg->second, taken, plot.adjusted(40, 12, -40, -12));
            taken.push_back(at);
            late.push_back([&, level, at] {
                painter.setFont(small);
                Label(painter, level,
                      LabelRect(smallMetrics, level, at + QPointF(4, 4),
                                Qt::AlignLeft | Qt::AlignTop),
                      plot);
            });
        }
        painter.setPen(QPen(kOptimal, 7, Qt::SolidLine, Qt::RoundCap));
        if (m_optimum.m_ray) {
            const double sx = ToDouble(m_optimum.m_rayStart.m_x),
                         sy = ToDouble(m_optimum.m_rayStart.m_y);
            const auto end = RayExit(sx, sy, ToDouble(m_optimum.m_ray->m_x),
                                     ToDouble(m_optimum.m_ray->m_y), view);
            painter.drawLine(view.Map(sx, sy), view.Map(end.first, end.second));
        } else if (m_optimum.m_vertices.size() == 2) {
            painter.drawLine(view.Map(m_optimum.m_vertices[0]), view.Map(m_optimum.m_vertices[1]));
        } else {
            painter.setPen(QPen(kOptimal, 3));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(view.Map(m_optimum.m_vertices.front()), 9, 9);
        }
    }

    // Signs that an unbounded set goes on: arrows along its edge rays at the edge of the view.
    if (!m_set.m_bEmpty && !m_set.IsBounded()) {
        painter.setPen(QPen(kHatch, 2.5));
        const std::pair<const CPlanePoint*, const std::optional<CPlanePoint>*> rays[] = {
            {&m_set.m_vertices.front(), &m_set.m_firstRay},
            {&m_set.m_vertices.back(), &m_set.m_lastRay}};
        for (const auto& [from, ray] : rays) {
            const double px = ToDouble(from->m_x), py = ToDouble(from->m_y);
            const double dx = ToDouble((*ray)->m_x), dy = ToDouble((*ray)->m_y);
            const auto end = RayExit(px, py, dx, dy, view);
            const QPointF a = view.Map(px, py), b = view.Map(end.first, end.second);
            const QPointF d = b - a;
            const double length = std::hypot(d.x(), d.y());
            if (length < 30) continue;
            const QPointF u = d / length;
            Arrow(painter, b - u * 34, b - u * 6, 11);
        }
    }

    // The direction of improvement, from the origin when it fits there, else from the middle.
    if (m_optimum.m_outcome != CPlaneOutcome::Everywhere && (c1 != 0 || c2 != 0)) {
        const double g1 = m_problem.m_bMax ? c1 : -c1, g2 = m_problem.m_bMax ? c2 : -c2;
        QPointF d(g1 * view.Sx(), -g2 * view.Sy());
        d /= std::hypot(d.x(), d.y());
        const double length = std::min(56.0, plot.width() * 0.12);
        QPointF from = view.Map(0, 0);
        if (!plot.adjusted(20, 20, -20, -20).contains(from + d * length)) from = plot.center();
        painter.setPen(QPen(Qt::black, 2.5));
        Arrow(painter, from, from + d * length, 12);
        painter.setFont(bold);
        const QString name = m_problem.m_bMax ? QStringLiteral("c") : QStringLiteral("−c");
        Label(painter, name,
              LabelRect(boldMetrics, name, from + d * (length + 12),
                        Qt::AlignHCenter | Qt::AlignVCenter),
              plot);
    }

    // Vertices with their exact coordinates, written away from the middle of the set; a label
    // that would leave the plot goes to the other side of its vertex.
    QPointF centre = plot.center();
    if (!m_set.m_bEmpty) {
        centre = QPointF(0, 0);
        for (const CPlanePoint& v : m_set.m_vertices) centre += view.Map(v);
        centre /= static_cast<double>(m_set.m_vertices.size());
        painter.setFont(small);
        for (const CPlanePoint& v : m_set.m_vertices) {
            const QPointF p = view.Map(v);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            painter.drawEllipse(p, 3.5, 3.5);
            QPointF away = p - centre;
            const double length = std::hypot(away.x(), away.y());
            away = length < 1 ? QPointF(0.7, -0.7) : away / length;
            const QString label = Q(PlanePointText(v.m_x, v.m_y, m_nNumberMode));
            auto box = [&](const QPointF& d) {
                const Qt::Alignment align = (d.x() >= 0 ? Qt::AlignLeft : Qt::AlignRight) |
                                            (d.y() >= 0 ? Qt::AlignTop : Qt::AlignBottom);
                return LabelRect(smallMetrics, label, p + d * 9, align);
            };
            QRectF rect = box(away);
            if (rect.left() < plot.left() || rect.right() > plot.right()) {
                away.setX(-away.x());
                rect = box(away);
            }
            if (rect.top() < plot.top() || rect.bottom() > plot.bottom()) {
                away.setY(-away.y());
                rect = box(away);
            }
            Label(painter, label, rect, plot);
        }
    }

    // The path of the run: one mark per table, steps as arrows, numbers of the tables.
    if (!m_path.empty()) {
        for (std::size_t i = 1; i < m_path.size(); ++i) {
            const QPointF a = view.Map(m_path[i - 1].m_point), b = view.Map(m_path[i].m_point);
            const QPointF d = b - a;
            const double length = std::hypot(d.x(), d.y());
            if (length < 12) continue;
            const bool outside = !m_path[i].m_bInSet || m_path[i].m_bArtificial ||
                                 !m_path[i - 1].m_bInSet || m_path[i - 1].m_bArtificial;
            painter.setPen(QPen(kPath, 2, outside ? Qt::DashLine : Qt::SolidLine));
            const QPointF u = d / length;
            Arrow(painter, a + u * 7, b - u * 7, 11);
        }
        // Tables at the same point share one mark and one label.
        std::vector<std::pair<QPointF, QString>> marks;
        for (const CPathPoint& p : m_path) {
            const QPointF at = view.Map(p.m_point);
            const bool outside = !p.m_bInSet || p.m_bArtificial;
            painter.setBrush(outside ? QBrush(Qt::white) : QBrush(kPath));
            painter.setPen(QPen(kPath, 2));
            if (outside)
                painter.drawRect(QRectF(at.x() - 5, at.y() - 5, 10, 10));
            else
                painter.drawEllipse(at, 5, 5);
            auto same = std::find_if(marks.begin(), marks.end(), [&at](const auto& m) {
                return std::hypot(m.first.x() - at.x(), m.first.y() - at.y()) < 4;
            });
            if (same == marks.end())
                marks.push_back({at, QString::number(p.m_nTableau)});
            else
                same->second += QStringLiteral(", ") + QString::number(p.m_nTableau);
        }
        // The numbers go towards the middle of the set, the side away from the coordinates.
        painter.setFont(bold);
        for (const auto& [at, numbers] : marks) {
            QPointF toward = centre - at;
            const double length = std::hypot(toward.x(), toward.y());
            toward = length < 1 ? QPointF(-0.7, -0.7) : toward / length;
            const Qt::Alignment align = (toward.x() >= 0 ? Qt::AlignLeft : Qt::AlignRight) |
                                        (toward.y() >= 0 ? Qt::AlignTop : Qt::AlignBottom);
            Label(painter, numbers, LabelRect(boldMetrics, numbers, at + toward * 10, align), plot,
                  kPath);
        }
    }

    for (const auto& draw : late) draw();

    if (m_set.m_bEmpty) {
        painter.setFont(PictureFont(18, true));
        const QString empty = QStringLiteral("Множество планов пусто");
        Label(painter, empty,
              LabelRect(QFontMetricsF(PictureFont(18, true)), empty, plot.center(),
                        Qt::AlignHCenter | Qt::AlignVCenter),
              plot);
    }

    // The legend's entries.
    painter.setFont(small);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CEntry& e = entries[i];
        const QRectF& cell = cells[i];
        if (cell.bottom() > area.bottom()) break;
        const QRectF swatch(cell.left(), cell.top() + 3, sample, rowHeight - 6);
        const double mid = swatch.center().y();
        switch (e.kind) {
            case 0:
                painter.setPen(QPen(LineColour(e.row), 2, LineStyle(e.row), Qt::FlatCap));
                painter.drawLine(QPointF(swatch.left(), mid), QPointF(swatch.right(), mid));
                break;
            case 1:
                painter.setPen(Qt::NoPen);
                painter.setBrush(kSetFill);
                painter.drawRect(swatch);
                painter.setPen(QPen(kHatch, 1));
                Hatch(painter, QPolygonF(swatch), 6);
                break;
            case 2:
                painter.setPen(QPen(Qt::black, 1.5, Qt::DashLine));
                painter.drawLine(QPointF(swatch.left(), mid), QPointF(swatch.right(), mid));
                break;
            case 3:
                painter.setPen(QPen(kOptimal, 7, Qt::SolidLine, Qt::RoundCap));
                painter.drawLine(QPointF(swatch.left() + 4, mid), QPointF(swatch.right() - 4, mid));
                break;
            case 4:
                painter.setPen(QPen(Qt::black, 2.5));
                Arrow(painter, QPointF(swatch.left(), mid), QPointF(swatch.right(), mid), 9);
                break;
            case 5:
                painter.setPen(QPen(kPath, 2));
                painter.setBrush(kPath);
                painter.drawEllipse(swatch.center(), 5, 5);
                break;
            case 6:
                painter.setPen(QPen(kPath, 2));
                painter.setBrush(Qt::white);
                painter.drawRect(QRectF(swatch.center().x() - 5, mid - 5, 10, 10));
                break;
        }
        painter.setPen(Qt::black);
        const QRectF textBox(swatch.right() + 8, cell.top(), cell.right() - swatch.right() - 8,
                             rowHeight);
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                         smallMetrics.elidedText(e.text, Qt::ElideRight, textBox.width()));
    }
    painter.restore();
}

QImage CPlanePicture::Image(const QSize& size) const {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    Paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

QByteArray CPlanePicture::Svg(const QSize& size) const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(QString::fromUtf8(kPlaneCaption));
    svg.setDescription(Q(PlaneObjectiveText(m_problem, m_nNumberMode)));
    QPainter painter(&svg);
    Paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return bytes;
}

std::string CPlanePicture::Save(const QString& path, const QSize& size) const {
    const QString suffix = QFileInfo(path).suffix().toLower();
    QByteArray bytes;
    if (suffix == QStringLiteral("png")) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!Image(size).save(&buffer, "PNG")) return "Не удалось построить рисунок PNG";
    } else if (suffix == QStringLiteral("svg")) {
        bytes = Svg(size);
    } else {
        return "Рисунок записывается в файл .png или .svg: у имени \"" + path.toStdString() +
               "\" другое расширение";
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return "Не удалось записать рисунок в файл \"" + path.toStdString() +
               "\": " + file.errorString().toStdString();
    return {};
}
