/*
 * Draws the graphical solution of a two-variable problem as one SVG string. PlaneSvg reads the
 * typed problem, finds the set of plans and the optimum, and has the core lay the picture out with
 * the text widths CSvgMeasure estimates; CSvgWriter then turns the placed parts into elements. SVG
 * paints in document order, so the order of the calls is the stacking order: grid, set, axes,
 * constraint lines, optimum, run path, numbers, legend. A problem that cannot be read as a plane
 * one ends early with the refusal text and no picture.
 */
#include "web/binding/plane_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "quarvex/outputs/handout_html.h"
#include "quarvex/plane/plane_geometry.h"
#include "quarvex/plane/plane_layout.h"
#include "quarvex/plane/plane_problem.h"
#include "texts/texts.h"
#include "texts/utf8.h"

namespace {

// The windows' colours (Okabe and Ito, told apart with every common colour blindness) and dash
// patterns, so that the lines are told apart in grey too.
const char* const kLineColours[] = {"#0072b2", "#d55e00", "#009e73", "#cc79a7",
                                    "#e69f00", "#56b4e9", "#000000"};
const char* const kLineDashes[] = {"", "8 4", "2 4", "8 4 2 4", "8 4 2 4 2 4"};
const char* const kSetFill = "#deebf7";
const char* const kHatch = "#5a82aa";
const char* const kOptimal = "rgba(213,94,0,0.745)";
const char* const kPath = "#5d3a9b";
const char* const kGrid = "#e8e8e8";

// Colours and dashes wrap round separately. With 7 colours and 5 patterns a pair comes back only
// after 35 rows: row 7 has the colour of row 0 again, but dash pattern 2 (7 % 5).
const char* LineColour(std::size_t i) { return kLineColours[i % std::size(kLineColours)]; }
const char* LineDash(std::size_t i) { return kLineDashes[i % std::size(kLineDashes)]; }

double FontPixels(CPictureFont font) {
    switch (font) {
        case CPictureFont::Text: return 13;
        case CPictureFont::Small: return 12;
        case CPictureFont::Bold: return 14;
        case CPictureFont::Notice: return 18;
    }
    return 13;
}
bool IsBold(CPictureFont font) {
    return font == CPictureFont::Bold || font == CPictureFont::Notice;
}

// DejaVu Sans's advances in ems: digits and most Latin and Cyrillic letters near 0.6, blanks
// and narrow signs less, wide letters more; bold a tenth wider.
class CSvgMeasure : public CTextMeasure {
public:
    // NextCodePoint moves i on by at least a byte, so the loop ends; a broken byte comes back as
    // -1 and counts as an ordinary letter of 0.62. "x 1" in the small font is 0.62 + 0.32 + 0.62 =
    // 1.56 ems, at 12 pixels 18.72.
    double Width(CPictureFont font, const std::string& text) const override {
        double ems = 0;
        for (std::size_t i = 0; i < text.size();) ems += Advance(NextCodePoint(text, i));
        return ems * FontPixels(font) * (IsBold(font) ? 1.1 : 1.0);
    }
    double Height(CPictureFont font) const override { return std::ceil(FontPixels(font) * 1.17); }

private:
    static double Advance(long code) {
        const char32_t c = static_cast<char32_t>(code);
        if (c == U' ' || c == U'.' || c == U',' || c == U':' || c == U';' || c == U'·') return 0.32;
        if (c == U'(' || c == U')' || c == U'i' || c == U'l' || c == U'j' || c == U'I') return 0.39;
        if (c == U'/') return 0.34;
        if (c == U'm' || c == U'w' || c == U'M' || c == U'W' || c == U'ш' || c == U'щ' ||
            c == U'Ш' || c == U'Щ' || c == U'ж' || c == U'Ж' || c == U'ю' || c == U'Ю' ||
            c == U'м' || c == U'М' || c == U'ы' || c == U'Ы')
            return 0.86;
        if (c == U'≤' || c == U'≥' || c == U'→' || c == U'−' || c == U'+' || c == U'=') return 0.84;
        return 0.62;
    }
};

// A number as SVG attributes take it, with at most two decimals and no idle zeros: 12.5 goes from
// "12.50" to "12.5", 100 from "100.00" over "100." to "100". The zeros before the point survive
// because the point stops the stripping. A tiny negative such as -0.001 prints as "-0.00", is cut
// to "-0" and ends as "0".
std::string Num(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    std::string s = buffer;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

std::string TickText(double value, double step) {
    // Snaps the value to a whole multiple of the step, which must not be zero, so that errors of
    // summing ticks do not show: 0.30000000000000004 with step 0.1 is printed as "0.3".
    double rounded = std::round(value / step) * step;
    // A rounded negative zero would print as "-0"; assigning 0 drops the sign.
    if (std::fabs(rounded) < step * 1e-6) rounded = 0;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.10g", rounded);
    return buffer;
}

// Appends elements to `out`, which callers may also write to directly, as Hatch does for its clip
// path. Later elements cover earlier ones. Only the content of Text is escaped; colours, caps and
// dash patterns go into the attributes as given, so they must be plain SVG values.
class CSvgWriter {
public:
    std::string out;

    void Line(CPixelPoint a, CPixelPoint b, const std::string& stroke, double width,
              const std::string& dash = "", const char* cap = "butt") {
        out += "<line x1=\"" + Num(a.x) + "\" y1=\"" + Num(a.y) + "\" x2=\"" + Num(b.x) +
               "\" y2=\"" + Num(b.y) + "\" stroke=\"" + stroke + "\" stroke-width=\"" + Num(width) +
               "\" stroke-linecap=\"" + cap + "\"";
        // An empty pattern leaves the attribute out, which draws a solid line.
        if (!dash.empty()) out += " stroke-dasharray=\"" + Dashes(dash, width) + "\"";
        out += "/>\n";
    }
    // An arrow from a to b with a filled head of length `head`.
    void Arrow(CPixelPoint a, CPixelPoint b, const std::string& colour, double width, double head,
               const std::string& dash = "") {
        Line(a, b, colour, width, dash);
        const CPixelPoint d = b - a;
        const double length = std::hypot(d.x, d.y);
        // The head needs a direction, and a length near zero gives none to divide by; the line is
        // already written by then.
        if (length < 1e-6) return;
        // u points along the arrow and n is u turned by a right angle. The tip lies on b and the
        // base is 0.9 of the head's length wide: from (0,0) to (20,0) with head 10 the corners are
        // (20,0), (10,4.5) and (10,-4.5).
        const CPixelPoint u = d / length, n{-u.y, u.x};
        Polygon({b, b - u * head + n * (head * 0.45), b - u * head - n * (head * 0.45)}, colour,
                "none", 0);
    }
    void Polygon(const std::vector<CPixelPoint>& points, const std::string& fill,
                 const std::string& stroke, double width) {
        out += "<polygon points=\"";
        for (const CPixelPoint& p : points) out += Num(p.x) + "," + Num(p.y) + " ";
        out += "\" fill=\"" + fill + "\" stroke=\"" + stroke + "\" stroke-width=\"" + Num(width) +
               "\"/>\n";
    }
    void Rect(const CPixelRect& r, const std::string& fill, const std::string& stroke,
              double width) {
        out += "<rect x=\"" + Num(r.left) + "\" y=\"" + Num(r.top) + "\" width=\"" + Num(r.width) +
               "\" height=\"" + Num(r.height) + "\" fill=\"" + fill + "\" stroke=\"" + stroke +
               "\" stroke-width=\"" + Num(width) + "\"/>\n";
    }
    void Circle(CPixelPoint c, double r, const std::string& fill, const std::string& stroke,
                double width) {
        out += "<circle cx=\"" + Num(c.x) + "\" cy=\"" + Num(c.y) + "\" r=\"" + Num(r) +
               "\" fill=\"" + fill + "\" stroke=\"" + stroke + "\" stroke-width=\"" + Num(width) +
               "\"/>\n";
    }
    // Text in a box: anchored left, centre or right, in the middle of the box's height.
    void Text(const CPixelRect& box, const std::string& text, CPictureFont font, const char* anchor,
              const std::string& colour = "#000") {
        if (text.empty()) return;
        double x = box.left;
        // The anchor becomes a std::string because == on two char pointers would compare
        // addresses, not letters. Any other anchor keeps the left edge.
        if (std::string(anchor) == "middle") x = box.left + box.width / 2;
        if (std::string(anchor) == "end") x = box.Right();
        const double y = box.top + box.height / 2;
        out += "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" font-size=\"" +
               Num(FontPixels(font)) + "\"" + (IsBold(font) ? " font-weight=\"bold\"" : "") +
               " text-anchor=\"" + anchor + "\" dominant-baseline=\"central\" fill=\"" + colour +
               "\">" + HtmlEscape(text) + "</text>\n";
    }
    // Text on a light background, as the window's labels are drawn.
    void Label(const CPlacedText& label, CPictureFont font, const std::string& colour = "#000") {
        if (label.text.empty()) return;
        // The background goes first, or it would cover the text.
        Rect(label.box, "rgba(255,255,255,0.84)", "none", 0);
        Text(label.box, label.text, font, "middle", colour);
    }

private:
    // A width of 2 leaves the pattern's numbers as they are; at 1.5 "8 4" becomes "6 3". The
    // numbers must be parted by single blanks, since std::stod throws on the empty piece between
    // two.
    static std::string Dashes(const std::string& pattern, double width) {
        // Patterns in units of the line's width, as the toolkit's pens have them.
        std::string out;
        std::size_t start = 0;
        while (start < pattern.size()) {
            std::size_t end = pattern.find(' ', start);
            if (end == std::string::npos) end = pattern.size();
            out += (out.empty() ? "" : " ") +
                   Num(std::stod(pattern.substr(start, end - start)) * width / 2);
            start = end + 1;
        }
        return out;
    }
};

// Hatching of the set at 45 degrees: lines clipped to the polygon with a clip path.
void Hatch(CSvgWriter& svg, const std::vector<CPixelPoint>& polygon, double spacing,
           const std::string& id) {
    // Fewer than three points enclose no area to hatch.
    if (polygon.size() < 3) return;
    double left = polygon[0].x, right = left, top = polygon[0].y, bottom = top;
    for (const CPixelPoint& p : polygon) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    // The loop below runs once per `spacing` pixels, so a polygon reaching very far would write a
    // flood of lines. The test is written as a negation so that a NaN bound, which fails each
    // comparison, returns here too.
    if (!(std::fabs(left) < 1e6 && std::fabs(right) < 1e6 && std::fabs(top) < 1e6 &&
          std::fabs(bottom) < 1e6))
        return;
    // The clip path is found by its id, so each call within one document needs an id of its own.
    svg.out += "<clipPath id=\"" + id + "\"><polygon points=\"";
    for (const CPixelPoint& p : polygon) svg.out += Num(p.x) + "," + Num(p.y) + " ";
    svg.out += "\"/></clipPath>\n<g clip-path=\"url(#" + id + ")\">\n";
    const double h = bottom - top;
    // Each line rises from the bottom edge to the top one and moves right by h on the way, so the
    // first must start h left of the polygon to reach its upper left corner. With left 0, right
    // 30, h 20 and spacing 9 the starts are -20, -11, -2, 7, 16 and 25.
    for (double c = left - h; c <= right; c += spacing)
        svg.Line({c, bottom}, {c + h, top}, kHatch, 1);
    svg.out += "</g>\n";
}

}  // namespace

CPlaneSvg PlaneSvg(const CTypedProblem& typed, int numberMode, double width, double height,
                   const std::vector<CPathPoint>* pathPoints) {
    CPlaneSvg result;
    const CPlaneReading reading = ReadPlaneProblem(typed);
    if (!reading.m_problem) {
        result.m_strRefusal = reading.m_strRefusal;
        return result;
    }
    const CPlaneProblem& problem = *reading.m_problem;
    const CPlaneSet set = FindPlaneSet(problem);
    const CPlaneOptimum optimum = FindPlaneOptimum(problem, set);
    // An empty path stands for no run, so the layout and the loops below need no null test.
    const std::vector<CPathPoint> path = pathPoints ? *pathPoints : std::vector<CPathPoint>{};
    const CSvgMeasure measure;
    const CPlaneLayout layout =
        LayOutPlane(problem, set, optimum, path, numberMode, {0, 0, width, height}, measure);
    const CPlaneView& v = layout.view;
    result.m_strNotice = LegendNoticeText(layout.legend);

    CSvgWriter svg;
    // The viewBox has the same size as the picture, so the layout's pixels are SVG units one to
    // one. The caption and the objective are put in the label for screen readers.
    svg.out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(width) + "\" height=\"" +
              Num(height) + "\" viewBox=\"0 0 " + Num(width) + " " + Num(height) +
              "\" font-family=\"DejaVu Sans, Verdana, sans-serif\" role=\"img\" aria-label=\"" +
              HtmlEscape(std::string(lp::texts::Tr(kPlaneCaption)) + ": " +
                         PlaneObjectiveText(problem, numberMode)) +
              "\">\n<title>" + HtmlEscape(lp::texts::Tr(kPlaneCaption)) + "</title>\n";
    svg.Rect({0, 0, width, height}, "#fff", "none", 0);
    // The heading: the objective and the outcome.
    svg.Text(layout.objective.box, layout.objective.text, CPictureFont::Bold, "start");
    for (const CPlacedText& line : layout.outcome)
        svg.Text(line.box, line.text, CPictureFont::Text, "start");
    // The scale.
    for (const CTick& tick : layout.ticksX) {
        svg.Line(v.Map(tick.value, v.y0), v.Map(tick.value, v.y1), kGrid, 1);
        svg.Text(tick.box, TickText(tick.value, layout.stepX), CPictureFont::Small, "middle");
    }
    for (const CTick& tick : layout.ticksY) {
        svg.Line(v.Map(v.x0, tick.value), v.Map(v.x1, tick.value), kGrid, 1);
        svg.Text(tick.box, TickText(tick.value, layout.stepY), CPictureFont::Small, "end");
    }
    svg.Rect(v.plot, "none", "#969696", 1);
    // The set of plans, filled and hatched; a segment as a band.
    std::vector<CPixelPoint> region;
    for (const CPlanePoint& p : PlaneSetInView(problem, set, v)) region.push_back(v.Map(p));
    // Three or more points in view make an area, two a segment drawn as a thick line; a single
    // point gets no mark at this step.
    if (region.size() >= 3) {
        svg.Polygon(region, kSetFill, "none", 0);
        Hatch(svg, region, 9, "set-hatch");
    } else if (region.size() == 2) {
        svg.Line(region[0], region[1], kHatch, 5, "", "round");
    }
    // The axes.
    svg.Arrow(v.Map(v.x0, 0), v.Map(v.x1, 0) + CPixelPoint{-2, 0}, "#000", 1.5, 9);
    // Pixel y grows downwards, so adding 2 pulls the tip back from the upper end of the axis.
    svg.Arrow(v.Map(0, v.y0), v.Map(0, v.y1) + CPixelPoint{0, 2}, "#000", 1.5, 9);
    svg.Label(layout.axis1, CPictureFont::Text);
    svg.Text(layout.axis2.box, layout.axis2.text, CPictureFont::Text, "start");
    // The constraints.
    for (const CConstraintLine& line : layout.lines)
        svg.Line(line.segment.from, line.segment.to, LineColour(line.row), 2, LineDash(line.row));
    // The level line and the optimal plans.
    if (optimum.m_outcome == CPlaneOutcome::Unique || optimum.m_outcome == CPlaneOutcome::Many) {
        if (layout.level)
            svg.Line(layout.level->segment.from, layout.level->segment.to, "#000", 1.5, "8 4");
        // A ray is looked at before the vertices: it is drawn from its start to where it leaves
        // the view, while a bounded optimum is a segment between two vertices or a ring around
        // one.
        if (optimum.m_ray) {
            const double sx = ToDouble(optimum.m_rayStart.m_x),
                         sy = ToDouble(optimum.m_rayStart.m_y);
            const auto end =
                RayExit(sx, sy, ToDouble(optimum.m_ray->m_x), ToDouble(optimum.m_ray->m_y), v);
            svg.Line(v.Map(sx, sy), v.Map(end.first, end.second), kOptimal, 7, "", "round");
        } else if (optimum.m_vertices.size() == 2) {
            svg.Line(v.Map(optimum.m_vertices[0]), v.Map(optimum.m_vertices[1]), kOptimal, 7, "",
                     "round");
        } else if (!optimum.m_vertices.empty()) {
            // The ring has no fill and a radius of 9, so the black vertex dot of radius 3.5 drawn
            // later sits visibly inside it.
            svg.Circle(v.Map(optimum.m_vertices.front()), 9, "none", kOptimal, 3);
        }
    }
    // An unbounded set goes on along its edge rays.
    for (const CPixelSegment& ray : layout.rays) {
        const CPixelPoint d = ray.to - ray.from;
        const double length = std::hypot(d.x, d.y);
        // The arrow is 28 pixels long, from 34 to 6 pixels before the ray's end, so a ray under 30
        // pixels has no room for it.
        if (length < 30) continue;
        const CPixelPoint u = d / length;
        svg.Arrow(ray.to - u * 34, ray.to - u * 6, kHatch, 2.5, 11);
    }
    if (layout.direction) {
        svg.Arrow(layout.direction->arrow.from, layout.direction->arrow.to, "#000", 2.5,
                  kDirectionHead);
        svg.Label(layout.direction->name, CPictureFont::Bold);
    }
    for (const CVertexLabel& vertex : layout.vertices) {
        svg.Circle(vertex.vertex, 3.5, "#000", "none", 0);
        svg.Label(vertex.coordinates, CPictureFont::Small);
    }
    // The path of the run.
    for (std::size_t i = 1; i < path.size(); ++i) {
        const CPixelPoint a = v.Map(path[i - 1].m_point), b = v.Map(path[i].m_point);
        const CPixelPoint d = b - a;
        const double length = std::hypot(d.x, d.y);
        // Skips steps too short for an arrow, among them a step that stays on the same point,
        // whose zero length could not be divided by.
        if (length < 12) continue;
        // A step is dashed if either of its ends is drawn as outside.
        const bool outside = IsDrawnOutside(path[i]) || IsDrawnOutside(path[i - 1]);
        const CPixelPoint u = d / length;
        // Seven pixels are left free at each end: a round mark reaches 6 from its centre, radius 5
        // plus half its outline. A step of 40 pixels gets an arrow of 26.
        svg.Arrow(a + u * 7, b - u * 7, kPath, 2, kStepHead, outside ? "8 4" : "");
    }
    // A second pass, so that the marks lie over the arrows of all steps.
    for (const CPathPoint& p : path) {
        const CPixelPoint at = v.Map(p.m_point);
        if (IsDrawnOutside(p))
            svg.Rect({at.x - 5, at.y - 5, 10, 10}, "#fff", kPath, 2);
        else
            svg.Circle(at, 5, kPath, kPath, 2);
    }
    for (const CPlacedText& numbers : layout.tables) svg.Label(numbers, CPictureFont::Bold, kPath);
    // The numbers of the lines and the level's value over the rest.
    const double r = layout.numberRadius;
    for (const CConstraintLine& line : layout.lines) {
        if (!line.numbered) continue;
        // The white disc hides the line under its number. Rows count from 0 and the numbers shown
        // from 1; the text box is the square around the disc, so "middle" puts the number on its
        // centre.
        svg.Circle(line.number, r, "#fff", LineColour(line.row), 1.5);
        svg.Text({line.number.x - r, line.number.y - r, 2 * r, 2 * r}, std::to_string(line.row + 1),
                 CPictureFont::Small, "middle");
    }
    if (layout.level) svg.Label(layout.level->value, CPictureFont::Small);
    if (layout.emptyNotice) svg.Label(*layout.emptyNotice, CPictureFont::Notice);
    // The legend.
    const double rowHeight = layout.legend.rowHeight;
    // Numbers the hatched samples, so that their clip ids differ from each other and from
    // "set-hatch".
    int sample = 0;
    for (const CLegendCell& c : layout.legend.cells) {
        // The sample is inset by 3 pixels above and below, which keeps its middle on the middle of
        // the row, where the text is centred too: in a row 20 high it is 14 high, with its middle
        // at 3 + 7 = 10.
        const CPixelRect swatch{c.cell.left, c.cell.top + 3, kLegendSample, rowHeight - 6};
        const double mid = swatch.Center().y;
        const CPixelPoint left{swatch.left, mid}, right{swatch.Right(), mid};
        switch (c.entry.sample) {
            case CLegendSample::Constraint:
                svg.Line(left, right, LineColour(c.entry.row), 2, LineDash(c.entry.row));
                break;
            case CLegendSample::Set:
                svg.Rect(swatch, kSetFill, "none", 0);
                Hatch(svg,
                      {{swatch.left, swatch.top},
                       {swatch.Right(), swatch.top},
                       {swatch.Right(), swatch.Bottom()},
                       {swatch.left, swatch.Bottom()}},
                      6, "legend-hatch-" + std::to_string(sample++));
                break;
            case CLegendSample::LevelLine: svg.Line(left, right, "#000", 1.5, "8 4"); break;
            case CLegendSample::Optimum:
                // Round caps reach half the width, 3.5 pixels, past the ends, so an inset of 4
                // keeps them inside the sample.
                svg.Line(left + CPixelPoint{4, 0}, right - CPixelPoint{4, 0}, kOptimal, 7, "",
                         "round");
                break;
            case CLegendSample::Direction: svg.Arrow(left, right, "#000", 2.5, 9); break;
            case CLegendSample::Plan: svg.Circle(swatch.Center(), 5, kPath, kPath, 2); break;
            case CLegendSample::PlanOutside:
                svg.Rect({swatch.Center().x - 5, mid - 5, 10, 10}, "#fff", kPath, 2);
                break;
        }
        // The text starts 8 pixels after the sample. Text uses only the left edge and the middle
        // height for "start", so the box's width neither cuts nor wraps it.
        const CPixelRect textBox{swatch.Right() + 8, c.cell.top,
                                 c.cell.Right() - swatch.Right() - 8, rowHeight};
        svg.Text(textBox, c.entry.text, CPictureFont::Small, "start");
    }
    svg.out += "</svg>\n";
    result.m_strSvg = std::move(svg.out);
    return result;
}
