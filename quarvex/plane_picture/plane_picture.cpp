#include "quarvex/plane_picture/plane_picture.h"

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
#include <string_view>

#include "quarvex/files/output_file.h"
#include "quarvex/numbers/number_value.h"
#include "quarvex/plane/plane_layout.h"
#include "texts/texts.h"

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

// A text of the problem as the picture draws it. Characters that XML 1.0 does not allow (control
// characters other than the tab and the line ends, U+FFFE and U+FFFF) would make the SVG a file
// no viewer opens, and draw as nothing or a box in a PNG: the tab and the line ends become
// blanks, as the picture's one-line texts show them, and the rest are left out.
QString Q(const std::string& text) {
    const QString typed = QString::fromStdString(text);
    QString drawn;
    drawn.reserve(typed.size());
    for (const QChar ch : typed) {
        const char16_t code = ch.unicode();
        if (code == u'\t' || code == u'\n' || code == u'\r')
            drawn += QLatin1Char(' ');
        else if (code >= 0x20 && !(code >= 0x7F && code <= 0x9F) && code != 0xFFFE &&
                 code != 0xFFFF)
            drawn += ch;
    }
    return drawn;
}

// A text as the content of an SVG element that QSvgGenerator writes as it is given (the title and
// the description): the five characters that XML gives a meaning escaped.
QString XmlText(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar ch : text) {
        switch (ch.unicode()) {
            case u'&': escaped += QStringLiteral("&amp;"); break;
            case u'<': escaped += QStringLiteral("&lt;"); break;
            case u'>': escaped += QStringLiteral("&gt;"); break;
            case u'"': escaped += QStringLiteral("&quot;"); break;
            case u'\'': escaped += QStringLiteral("&apos;"); break;
            default: escaped += ch;
        }
    }
    return escaped;
}

QFont PictureFont(int pixels, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QPointF Q(CPixelPoint p) { return {p.x, p.y}; }
QRectF Q(const CPixelRect& r) { return {r.left, r.top, r.width, r.height}; }

QString TickText(double value, double step) {
    double rounded = std::round(value / step) * step;
    if (std::fabs(rounded) < step * 1e-6) rounded = 0;
    return QString::number(rounded, 'g', 10);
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

// Text on a light background, so that it stays readable over lines and hatching; the layout has
// kept the box inside the plot.
void Label(QPainter& painter, const CPlacedText& label, const QColor& colour = Qt::black) {
    // A label the layout found no free place for is left out.
    if (label.text.empty()) return;
    const QRectF box = Q(label.box);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 215));
    painter.drawRect(box);
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter, Q(label.text));
    painter.restore();
}

// Hatching of a convex polygon with lines at 45 degrees, clipped by hand (Cyrus-Beck) so that
// every output format draws it the same.
void Hatch(QPainter& painter, const QPolygonF& polygon, double spacing) {
    if (polygon.size() < 3) return;
    const QRectF bounds = polygon.boundingRect();
    // Only what lies on a picture is hatched; a step could not move a line across a box of
    // coordinates beyond any picture (or not finite).
    if (!(std::fabs(bounds.left()) < 1e6 && std::fabs(bounds.right()) < 1e6 &&
          std::fabs(bounds.top()) < 1e6 && std::fabs(bounds.bottom()) < 1e6))
        return;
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

// The picture's fonts, and the layout's measure of texts in them.
class CPictureFonts : public CTextMeasure {
public:
    const QFont text = PictureFont(13), small = PictureFont(12), bold = PictureFont(14, true),
                notice = PictureFont(18, true);
    const QFontMetricsF textMetrics{text}, smallMetrics{small}, boldMetrics{bold},
        noticeMetrics{notice};

    const QFontMetricsF& Metrics(CPictureFont font) const {
        switch (font) {
            case CPictureFont::Text: return textMetrics;
            case CPictureFont::Small: return smallMetrics;
            case CPictureFont::Bold: return boldMetrics;
            case CPictureFont::Notice: break;
        }
        return noticeMetrics;
    }
    double Width(CPictureFont font, const std::string& what) const override {
        return Metrics(font).horizontalAdvance(Q(what));
    }
    double Height(CPictureFont font) const override { return Metrics(font).height(); }
};

}  // namespace

CPlanePicture::CPlanePicture(CPlaneProblem problem, int numberMode)
    : m_problem(std::move(problem)), m_nNumberMode(numberMode) {
    m_set = FindPlaneSet(m_problem);
    m_optimum = FindPlaneOptimum(m_problem, m_set);
}

void CPlanePicture::SetPath(std::vector<CPathPoint> path) { m_path = std::move(path); }

std::string CPlanePicture::OutcomeText() const {
    return PlaneOutcomeText(m_problem, m_optimum, m_nNumberMode);
}

// One drawing of the picture into an area: the layout decides where everything goes, then the
// layers are drawn from the back to the front.
class CPictureDrawing {
public:
    CPictureDrawing(const CPlanePicture& picture, QPainter& painter, const QRectF& area)
        : m_problem(picture.m_problem),
          m_set(picture.m_set),
          m_optimum(picture.m_optimum),
          m_path(picture.m_path),
          m_painter(painter),
          m_area(area),
          m_layout(LayOutPlane(m_problem, m_set, m_optimum, m_path, picture.m_nNumberMode,
                               {area.left(), area.top(), area.width(), area.height()}, m_fonts)),
          m_view(m_layout.view),
          m_plot(Q(m_view.plot)) {}

    void Draw() {
        m_painter.save();
        m_painter.setRenderHint(QPainter::Antialiasing, true);
        m_painter.setRenderHint(QPainter::TextAntialiasing, true);
        m_painter.fillRect(m_area, Qt::white);
        DrawHeading();
        DrawScale();
        DrawSet();
        DrawAxes();
        DrawConstraints();
        DrawOptimum();
        DrawUnboundedSigns();
        DrawDirection();
        DrawVertices();
        DrawPath();
        // The numbers of the lines and the level's value over the optimal plans and the path,
        // so that none is hidden.
        DrawLineNumbers();
        DrawLevelValue();
        DrawEmptySet();
        DrawLegend();
        m_painter.restore();
    }

private:
    // The two lines above the picture: the objective and the outcome, cut to the width.
    void DrawHeading() {
        m_painter.setFont(m_fonts.bold);
        m_painter.setPen(Qt::black);
        DrawCut(m_layout.objective, m_fonts.boldMetrics);
        m_painter.setFont(m_fonts.text);
        for (const CPlacedText& line : m_layout.outcome) DrawCut(line, m_fonts.textMetrics);
    }

    void DrawCut(const CPlacedText& line, const QFontMetricsF& metrics) {
        const QRectF box = Q(line.box);
        m_painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                           metrics.elidedText(Q(line.text), Qt::ElideRight, box.width()));
    }

    void DrawScale() {
        const CPlaneView& v = m_view;
        m_painter.setFont(m_fonts.small);
        for (const CTick& tick : m_layout.ticksX) {
            m_painter.setPen(QPen(kGrid, 1));
            m_painter.drawLine(Q(v.Map(tick.value, v.y0)), Q(v.Map(tick.value, v.y1)));
            m_painter.setPen(Qt::black);
            m_painter.drawText(Q(tick.box), Qt::AlignHCenter | Qt::AlignTop,
                               TickText(tick.value, m_layout.stepX));
        }
        for (const CTick& tick : m_layout.ticksY) {
            m_painter.setPen(QPen(kGrid, 1));
            m_painter.drawLine(Q(v.Map(v.x0, tick.value)), Q(v.Map(v.x1, tick.value)));
            m_painter.setPen(Qt::black);
            m_painter.drawText(Q(tick.box), Qt::AlignRight | Qt::AlignVCenter,
                               TickText(tick.value, m_layout.stepY));
        }
        m_painter.setPen(QPen(QColor(150, 150, 150), 1));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(m_plot);
    }

    // The set of plans, filled up to the edge of the view and hatched; a segment as a band.
    void DrawSet() {
        QPolygonF region;
        for (const CPlanePoint& p : PlaneSetInView(m_problem, m_set, m_view))
            region << Q(m_view.Map(p));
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
        const CPlaneView& v = m_view;
        m_painter.setPen(QPen(Qt::black, 1.5));
        Arrow(m_painter, Q(v.Map(v.x0, 0)), Q(v.Map(v.x1, 0)) + QPointF(-2, 0), 9);
        Arrow(m_painter, Q(v.Map(0, v.y0)), Q(v.Map(0, v.y1)) + QPointF(0, 2), 9);
        m_painter.setFont(m_fonts.text);
        Label(m_painter, m_layout.axis1);
        m_painter.setPen(Qt::black);
        m_painter.drawText(Q(m_layout.axis2.box), Qt::AlignLeft | Qt::AlignVCenter,
                           Q(m_layout.axis2.text));
    }

    void DrawConstraints() {
        for (const CConstraintLine& line : m_layout.lines) {
            m_painter.setPen(QPen(LineColour(line.row), 2, LineStyle(line.row), Qt::FlatCap));
            m_painter.drawLine(Q(line.segment.from), Q(line.segment.to));
        }
    }

    void DrawLineNumbers() {
        const double r = m_layout.numberRadius;
        for (const CConstraintLine& line : m_layout.lines) {
            if (!line.numbered) continue;
            const QPointF at = Q(line.number);
            m_painter.setPen(QPen(LineColour(line.row), 1.5));
            m_painter.setBrush(Qt::white);
            m_painter.drawEllipse(at, r, r);
            m_painter.setFont(m_fonts.small);
            m_painter.setPen(Qt::black);
            m_painter.drawText(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r), Qt::AlignCenter,
                               QString::number(line.row + 1));
        }
    }

    // The level line through the optimum, and the optimal plans as a thick band (a ring round a
    // single optimal vertex).
    void DrawOptimum() {
        if (m_optimum.m_outcome != CPlaneOutcome::Unique &&
            m_optimum.m_outcome != CPlaneOutcome::Many)
            return;
        if (m_layout.level) {
            m_painter.setPen(QPen(Qt::black, 1.5, Qt::DashLine));
            m_painter.drawLine(Q(m_layout.level->segment.from), Q(m_layout.level->segment.to));
        }
        m_painter.setPen(QPen(kOptimal, 7, Qt::SolidLine, Qt::RoundCap));
        if (m_optimum.m_ray) {
            const double sx = ToDouble(m_optimum.m_rayStart.m_x);
            const double sy = ToDouble(m_optimum.m_rayStart.m_y);
            const auto end = RayExit(sx, sy, ToDouble(m_optimum.m_ray->m_x),
                                     ToDouble(m_optimum.m_ray->m_y), m_view);
            m_painter.drawLine(Q(m_view.Map(sx, sy)), Q(m_view.Map(end.first, end.second)));
        } else if (m_optimum.m_vertices.size() == 2) {
            m_painter.drawLine(Q(m_view.Map(m_optimum.m_vertices[0])),
                               Q(m_view.Map(m_optimum.m_vertices[1])));
        } else {
            m_painter.setPen(QPen(kOptimal, 3));
            m_painter.setBrush(Qt::NoBrush);
            m_painter.drawEllipse(Q(m_view.Map(m_optimum.m_vertices.front())), 9, 9);
        }
    }

    void DrawLevelValue() {
        if (!m_layout.level) return;
        m_painter.setFont(m_fonts.small);
        Label(m_painter, m_layout.level->value);
    }

    // Signs that an unbounded set goes on: arrows along its edge rays at the edge of the view.
    void DrawUnboundedSigns() {
        m_painter.setPen(QPen(kHatch, 2.5));
        for (const CPixelSegment& ray : m_layout.rays) {
            const QPointF a = Q(ray.from), b = Q(ray.to);
            const QPointF d = b - a;
            const double length = std::hypot(d.x(), d.y());
            if (length < 30) continue;
            const QPointF u = d / length;
            Arrow(m_painter, b - u * 34, b - u * 6, 11);
        }
    }

    void DrawDirection() {
        if (!m_layout.direction) return;
        m_painter.setPen(QPen(Qt::black, 2.5));
        Arrow(m_painter, Q(m_layout.direction->arrow.from), Q(m_layout.direction->arrow.to),
              kDirectionHead);
        m_painter.setFont(m_fonts.bold);
        Label(m_painter, m_layout.direction->name);
    }

    void DrawVertices() {
        m_painter.setFont(m_fonts.small);
        for (const CVertexLabel& v : m_layout.vertices) {
            m_painter.setPen(Qt::NoPen);
            m_painter.setBrush(Qt::black);
            m_painter.drawEllipse(Q(v.vertex), 3.5, 3.5);
            Label(m_painter, v.coordinates);
        }
    }

    // The path of the run: one mark per table, steps as arrows (dashed to or from a plan outside
    // the set), and the tables' numbers where the layout put them.
    void DrawPath() {
        for (std::size_t i = 1; i < m_path.size(); ++i) {
            const QPointF a = Q(m_view.Map(m_path[i - 1].m_point));
            const QPointF b = Q(m_view.Map(m_path[i].m_point));
            const QPointF d = b - a;
            const double length = std::hypot(d.x(), d.y());
            if (length < 12) continue;
            const bool outside = IsDrawnOutside(m_path[i]) || IsDrawnOutside(m_path[i - 1]);
            m_painter.setPen(QPen(kPath, 2, outside ? Qt::DashLine : Qt::SolidLine));
            const QPointF u = d / length;
            Arrow(m_painter, a + u * 7, b - u * 7, kStepHead);
        }
        for (const CPathPoint& p : m_path) {
            const QPointF at = Q(m_view.Map(p.m_point));
            const bool outside = IsDrawnOutside(p);
            m_painter.setBrush(outside ? QBrush(Qt::white) : QBrush(kPath));
            m_painter.setPen(QPen(kPath, 2));
            if (outside)
                m_painter.drawRect(QRectF(at.x() - 5, at.y() - 5, 10, 10));
            else
                m_painter.drawEllipse(at, 5, 5);
        }
        m_painter.setFont(m_fonts.bold);
        for (const CPlacedText& numbers : m_layout.tables) Label(m_painter, numbers, kPath);
    }

    void DrawEmptySet() {
        if (!m_layout.emptyNotice) return;
        m_painter.setFont(m_fonts.notice);
        Label(m_painter, *m_layout.emptyNotice);
    }

    void DrawLegend() {
        m_painter.setFont(m_fonts.small);
        const double rowHeight = m_layout.legend.rowHeight;
        for (const CLegendCell& c : m_layout.legend.cells) {
            const QRectF cell = Q(c.cell);
            const QRectF swatch(cell.left(), cell.top() + 3, kLegendSample, rowHeight - 6);
            DrawSample(c.entry, swatch);
            m_painter.setPen(Qt::black);
            const QRectF textBox(swatch.right() + 8, cell.top(), cell.right() - swatch.right() - 8,
                                 rowHeight);
            m_painter.drawText(
                textBox, Qt::AlignLeft | Qt::AlignVCenter,
                m_fonts.smallMetrics.elidedText(Q(c.entry.text), Qt::ElideRight, textBox.width()));
        }
    }

    void DrawSample(const CLegendEntry& e, const QRectF& swatch) {
        const double mid = swatch.center().y();
        const QPointF left(swatch.left(), mid), right(swatch.right(), mid);
        switch (e.sample) {
            case CLegendSample::Constraint:
                m_painter.setPen(QPen(LineColour(e.row), 2, LineStyle(e.row), Qt::FlatCap));
                m_painter.drawLine(left, right);
                break;
            case CLegendSample::Set:
                m_painter.setPen(Qt::NoPen);
                m_painter.setBrush(kSetFill);
                m_painter.drawRect(swatch);
                m_painter.setPen(QPen(kHatch, 1));
                Hatch(m_painter, QPolygonF(swatch), 6);
                break;
            case CLegendSample::LevelLine:
                m_painter.setPen(QPen(Qt::black, 1.5, Qt::DashLine));
                m_painter.drawLine(left, right);
                break;
            case CLegendSample::Optimum:
                m_painter.setPen(QPen(kOptimal, 7, Qt::SolidLine, Qt::RoundCap));
                m_painter.drawLine(left + QPointF(4, 0), right - QPointF(4, 0));
                break;
            case CLegendSample::Direction:
                m_painter.setPen(QPen(Qt::black, 2.5));
                Arrow(m_painter, left, right, 9);
                break;
            case CLegendSample::Plan:
                m_painter.setPen(QPen(kPath, 2));
                m_painter.setBrush(kPath);
                m_painter.drawEllipse(swatch.center(), 5, 5);
                break;
            case CLegendSample::PlanOutside:
                m_painter.setPen(QPen(kPath, 2));
                m_painter.setBrush(Qt::white);
                m_painter.drawRect(QRectF(swatch.center().x() - 5, mid - 5, 10, 10));
                break;
        }
    }

    const CPlaneProblem& m_problem;
    const CPlaneSet& m_set;
    const CPlaneOptimum& m_optimum;
    const std::vector<CPathPoint>& m_path;
    QPainter& m_painter;
    const QRectF m_area;
    const CPictureFonts m_fonts;
    const CPlaneLayout m_layout;
    const CPlaneView& m_view;
    const QRectF m_plot;
};

CPlaneLayout CPlanePicture::Layout(const QSizeF& size) const {
    const CPictureFonts fonts;
    return LayOutPlane(m_problem, m_set, m_optimum, m_path, m_nNumberMode,
                       {0, 0, size.width(), size.height()}, fonts);
}

void CPlanePicture::Paint(QPainter& painter, const QRectF& area) const {
    CPictureDrawing(*this, painter, area).Draw();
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
    // The description holds the captions the user typed: escaped, or a caption such as
    // "<script>" would become markup that a browser runs.
    svg.setTitle(XmlText(QString::fromUtf8(lp::texts::Tr(kPlaneCaption))));
    svg.setDescription(XmlText(Q(PlaneObjectiveText(m_problem, m_nNumberMode))));
    QPainter painter(&svg);
    Paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return bytes;
}

std::variant<QByteArray, CPictureFileFault> CPlanePicture::FileBytes(const QString& path,
                                                                     const QSize& size) const {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QStringLiteral("svg")) return Svg(size);
    if (suffix != QStringLiteral("png")) return CPictureFileFault::Extension;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!Image(size).save(&buffer, "PNG")) return CPictureFileFault::Png;
    return bytes;
}

std::string CPlanePicture::Save(const QString& path, const QSize& size) const {
    using lp::texts::Fill;
    using lp::texts::Tr;
    const std::variant<QByteArray, CPictureFileFault> bytes = FileBytes(path, size);
    if (const auto* why = std::get_if<CPictureFileFault>(&bytes)) {
        if (*why == CPictureFileFault::Png) return Tr("Не удалось построить рисунок PNG");
        return Fill(Tr("Рисунок записывается в файл .png или .svg: у имени \"%1\" другое "
                       "расширение"),
                    {path.toStdString()});
    }
    // Written as every output file of the program is: through links, into devices and pipes, a
    // regular file replaced only whole, a read-only one refused and kept.
    const std::string name = path.toStdString();
    const QByteArray& data = std::get<QByteArray>(bytes);
    const std::optional<COutputFileFault> fault =
        WriteOutputFile(name, std::string_view(data.constData(), std::size_t(data.size())));
    if (!fault) return {};
    switch (fault->m_kind) {
        case COutputFileFault::Kind::Folder:
            return Fill(Tr("Не удалось записать рисунок в файл \"%1\": это папка"), {name});
        case COutputFileFault::Kind::ReadOnly:
            return Fill(Tr("Не удалось записать рисунок в файл \"%1\": файл только для чтения"),
                        {name});
        case COutputFileFault::Kind::FolderTakesNoFile:
            return Fill(Tr("Не удалось записать рисунок в файл \"%1\": в его папке нельзя "
                           "создавать файлы, а переписывать файл на месте небезопасно; файл "
                           "оставлен как был"),
                        {name});
        case COutputFileFault::Kind::System: break;
    }
    // The system's own words for the fault.
    return Fill(Tr("Не удалось записать рисунок в файл \"%1\": %2"),
                {name, std::strerror(fault->m_nError)});
}
