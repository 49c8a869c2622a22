// Where each part of the plane picture goes, decided without a painter: the part of the plane the
// view shows, the heading's lines, which entries the legend has and whether it stands beside the
// plot, under it or not at all, the steps of the scale, and where every label goes so that it
// keeps clear of the others and of the plot's edge. The picture paints what this unit decides.
//
// Texts are measured through CTextMeasure, which the picture answers with its fonts and a test
// with fixed widths, so every decision runs and is tested without a display. Rectangles are
// computed as the toolkit computes its own (right = left + width), so that a layout made here
// draws to exactly the pixels a layout made with the toolkit's rectangles would.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "quarvex/plane/plane_geometry.h"
#include "quarvex/plane/plane_path.h"

// A point in pixels, y growing downwards.
struct CPixelPoint {
    double x = 0;
    double y = 0;
    bool operator==(const CPixelPoint&) const = default;
};

inline CPixelPoint operator+(CPixelPoint a, CPixelPoint b) { return {a.x + b.x, a.y + b.y}; }
inline CPixelPoint operator-(CPixelPoint a, CPixelPoint b) { return {a.x - b.x, a.y - b.y}; }
inline CPixelPoint operator*(CPixelPoint a, double f) { return {a.x * f, a.y * f}; }
inline CPixelPoint operator/(CPixelPoint a, double d) { return {a.x / d, a.y / d}; }
double Distance(CPixelPoint a, CPixelPoint b);

// A rectangle in pixels by its top left corner and its size.
struct CPixelRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    double Right() const { return left + width; }
    double Bottom() const { return top + height; }
    CPixelPoint Center() const { return {left + width / 2, top + height / 2}; }
    // Each edge moved by its own amount (right and bottom by dr and db).
    CPixelRect Adjusted(double dl, double dt, double dr, double db) const {
        return {left + dl, top + dt, width + dr - dl, height + db - dt};
    }
    // Edges count as inside; a rectangle without area holds nothing.
    bool Contains(CPixelPoint p) const;
    bool Contains(const CPixelRect& r) const;
    // Rectangles that only touch do not intersect.
    bool Intersects(const CPixelRect& r) const;
    bool operator==(const CPixelRect&) const = default;
};

struct CPixelSegment {
    CPixelPoint from;
    CPixelPoint to;
};

// The fonts of the picture, by what they write.
enum class CPictureFont {
    Text,    // the outcome, the axes' names
    Small,   // coordinates, the scale, the legend, the numbers of the lines, the level's value
    Bold,    // the objective, the direction's name, the tables' numbers
    Notice,  // "Множество планов пусто"
};

// How wide a text is written in a font, and how high a line of it is, in pixels.
class CTextMeasure {
public:
    virtual ~CTextMeasure() = default;
    virtual double Width(CPictureFont font, const std::string& text) const = 0;
    virtual double Height(CPictureFont font) const = 0;
};

// ---- The view -----------------------------------------------------------------------------

// A box of the problem's plane: x from x0 to x1, y from y0 to y1.
struct CPlaneBox {
    double x0 = 0, x1 = 1, y0 = 0, y1 = 1;
};

// What the view must hold before margins and the plot's shape: the origin, the set's vertices,
// the plans of the path, and where the lines cross the axes (all of them for an empty set, else
// those not far beyond the set); an unbounded set is given room in the directions it goes on.
// Never thinner than a twentieth of its larger side.
CPlaneBox FitPlaneData(const CPlaneProblem& problem, const CPlaneSet& set,
                       const std::vector<CPathPoint>& path);

// The problem's plane onto the pixels of the plot.
struct CPlaneView {
    double x0 = 0, x1 = 1, y0 = 0, y1 = 1;
    CPixelRect plot;

    double Sx() const { return plot.width / (x1 - x0); }
    double Sy() const { return plot.height / (y1 - y0); }
    CPixelPoint Map(double x, double y) const {
        return {plot.left + (x - x0) * Sx(), plot.Bottom() - (y - y0) * Sy()};
    }
    CPixelPoint Map(const CPlanePoint& p) const { return Map(ToDouble(p.m_x), ToDouble(p.m_y)); }
};

// The data with margins (the axes always a little inside), then stretched to fill the plot with
// the two scales kept within three times of each other, so that angles stay recognisable in any
// window shape.
CPlaneView FitPlaneView(const CPlaneBox& data, const CPixelRect& plot);

// The part of the line a1·x + a2·y = b inside the view, from its left end to its right end
// (bottom to top when upright); none when it misses the view.
std::optional<CPixelSegment> LineInView(double a1, double a2, double b, const CPlaneView& view);

// Where a ray from a point inside the view (its direction not negative) leaves it.
std::pair<double, double> RayExit(double px, double py, double dx, double dy,
                                  const CPlaneView& view);

// The polygon of the set that is filled: its vertices when it is bounded; for an unbounded set
// its part inside a box reaching less than a pixel beyond the view's top right, or the vertices
// alone when the numbers are too large to clip exactly.
std::vector<CPlanePoint> PlaneSetInView(const CPlaneProblem& problem, const CPlaneSet& set,
                                        const CPlaneView& view);

// ---- The scale ----------------------------------------------------------------------------

// 1, 2 or 5 times a power of ten, at least the value.
double NiceStep(double value);

// The values of a scale from `from` to `to` drawn over `pixels` with about one line per
// `spacing` pixels (at least two steps): multiples of a nice step.
struct CPlaneScale {
    double step = 1;
    std::vector<double> values;
};
CPlaneScale PlaneScale(double from, double to, double pixels, double spacing);

// ---- Labels -------------------------------------------------------------------------------

// The point of a label's box that sits at its anchor.
enum class CAnchorX { Left, Centre, Right };
enum class CAnchorY { Top, Middle, Bottom };
struct CLabelAnchor {
    CAnchorX x = CAnchorX::Left;
    CAnchorY y = CAnchorY::Top;
};

// The corner of a label's box that sits at its anchor for a label set off in direction d: the
// box lies on d's side of the anchor.
CLabelAnchor AnchorToward(CPixelPoint d);

// The box of a label whose text is textWidth wide and textHeight high, with 2 pixels of room at
// each side of the text.
CPixelRect LabelRect(double textWidth, double textHeight, CPixelPoint at, CLabelAnchor anchor);

// The box moved, not shrunk, to lie inside the room; a box larger than the room keeps to its top
// left.
CPixelRect KeepInside(CPixelRect box, const CPixelRect& room);

// Of nineteen points spread along a segment, the one inside the room farthest from every point
// taken; the segment's middle when none is inside.
CPixelPoint PlaceAlong(CPixelPoint from, CPixelPoint to, const std::vector<CPixelPoint>& taken,
                       const CPixelRect& room);

// ---- The legend ---------------------------------------------------------------------------

enum class CLegendSample { Constraint, Set, LevelLine, Optimum, Direction, Plan, PlanOutside };

// An entry of the legend: what its sample shows, and its text.
struct CLegendEntry {
    std::string text;
    CLegendSample sample = CLegendSample::Constraint;
    std::size_t row = 0;  // the constraint's index, for CLegendSample::Constraint
};

// One entry per constraint, then the marks the picture uses: the set, the level line and the
// optimal plans, the direction, the plans of the path inside and outside the set.
std::vector<CLegendEntry> PlaneLegendEntries(const CPlaneProblem& problem, const CPlaneSet& set,
                                             const CPlaneOptimum& optimum,
                                             const std::vector<CPathPoint>& path, int numberMode);

// A plan that is drawn as lying outside the set: an artificial variable still has a value, or a
// step chosen by hand left the set.
bool IsDrawnOutside(const CPathPoint& p);

struct CLegendCell {
    CLegendEntry entry;
    CPixelRect cell;
};

// The legend's place and the plot's rectangle in an area whose heading ends at headingBottom.
// A picture narrower than kLegendMinWidth is all plot. Otherwise the legend goes to the right of
// the plot (one column, at most 36% of the width) or under it (as many columns as fit), whichever
// leaves the plot the larger square, but under it only while it takes less than 45% of the
// height. The plot keeps room for the scale's numbers on the left and below and for the vertical
// axis's name above. Entries beside the plot that would run past the area's bottom are left out.
inline constexpr double kLegendMinWidth = 560;
inline constexpr double kPicturePad = 10;    // the margin round the picture
inline constexpr double kLegendSample = 30;  // the width of an entry's sample
struct CLegendPlacement {
    std::vector<CLegendCell> cells;
    bool below = false;
    double rowHeight = 20;
    CPixelRect plot;
    double tickRoom = 0;     // the width left of the plot for the numbers of the vertical scale
    std::size_t hidden = 0;  // the entries left out: all of them in a small picture
};
CLegendPlacement PlaceLegend(std::vector<CLegendEntry> entries, const CPixelRect& area,
                             double headingBottom, const CTextMeasure& measure);

// What the window says under a picture whose legend is left out in part or whole; empty when the
// whole legend is shown.
std::string LegendNoticeText(const CLegendPlacement& legend);

// ---- Texts of the picture -----------------------------------------------------------------

// The line above the picture: the optimum, or why there is none.
std::string PlaneOutcomeText(const CPlaneProblem& problem, const CPlaneOptimum& optimum,
                             int numberMode);

// The outcome as the heading writes it: on one line when it fits the width, else with the value
// ("f(x*) = ...") on a second line.
std::vector<std::string> OutcomeLines(const std::string& outcome, double width,
                                      const CTextMeasure& measure);

// ---- The whole picture --------------------------------------------------------------------

// A text and the box it is drawn in.
struct CPlacedText {
    std::string text;
    CPixelRect box;
};

struct CConstraintLine {
    std::size_t row = 0;  // the constraint's index
    CPixelSegment segment;
    CPixelPoint number;    // the middle of the circle with the constraint's number
    bool numbered = true;  // false when no free place along the line holds the circle
};

struct CLevelLine {
    CPixelSegment segment;
    CPlacedText value;  // "F = ..."
};

struct CDirectionArrow {
    CPixelSegment arrow;
    CPlacedText name;  // "c" or "−c"
};

struct CVertexLabel {
    CPixelPoint vertex;
    CPlacedText coordinates;
};

struct CTick {
    double value = 0;
    CPixelRect box;  // where the value is written
};

// Everything the picture draws where: labels that are drawn on a light box (the axis's name, the
// coordinates, the level's value, the direction's name, the tables' numbers, the empty set's
// notice) are already kept inside the plot. No label's box lies over another's, over a circle of
// a line's number, over a mark (a vertex, a plan of the path) or over the tip or the middle of an
// arrow's head (the direction's, a step's of the path), nor touches one: each keeps kLabelGap
// clear round it, and kCaptionGap left and right of an axis's name. A label with no free place near its point is left out (its text
// empty, or not in the list), as happens only in small pictures.
struct CPlaneLayout {
    CPlacedText objective;             // "F(x) = ...", cut to its box
    std::vector<CPlacedText> outcome;  // cut to their boxes
    double headingBottom = 0;

    CLegendPlacement legend;
    CPlaneView view;

    std::vector<CTick> ticksX, ticksY;
    double stepX = 1, stepY = 1;

    CPlacedText axis1;  // at the end of the horizontal axis
    CPlacedText axis2;  // above the plot, beside the vertical axis; on no box

    std::vector<CVertexLabel> vertices;
    // Each edge ray of an unbounded set, first then last: from its vertex to where it leaves the
    // view.
    std::vector<CPixelSegment> rays;
    std::vector<CConstraintLine> lines;  // the constraints whose line crosses the view
    double numberRadius = 0;
    std::optional<CLevelLine> level;
    std::optional<CDirectionArrow> direction;
    // One number label per point of the path; tables at the same point share one ("1, 2").
    std::vector<CPlacedText> tables;
    std::optional<CPlacedText> emptyNotice;
};

CPlaneLayout LayOutPlane(const CPlaneProblem& problem, const CPlaneSet& set,
                         const CPlaneOptimum& optimum, const std::vector<CPathPoint>& path,
                         int numberMode, const CPixelRect& area, const CTextMeasure& measure);

// The vertices' coordinates placed away from the middle of the set (centre), or on the other
// side of a vertex where the label would leave the plot; a label that would lie over one placed
// already or over a box of `occupied` goes to the first other corner round its vertex that is
// free and inside the plot, then farther out and to the sides; with no free place at all its
// text is empty. A label more than kLabelBeside from its vertex is never nearer another vertex.
// Every box placed is added to `occupied`.
std::vector<CPlacedText> PlaceVertexLabels(const std::vector<CPixelPoint>& vertices,
                                           const std::vector<std::string>& texts,
                                           CPixelPoint centre, const CPixelRect& plot,
                                           const CTextMeasure& measure,
                                           std::vector<CPixelRect>* occupied = nullptr);

// The room kept clear between the boxes of two labels: boxes that only touched would run their
// light backgrounds into one and read as one text.
inline constexpr double kLabelGap = 3;
// The room kept clear left and right of the axes' names: a vertex's coordinates just beside the
// horizontal axis's name, even 3 pixels off, read as one text with it ("(15, 0) Столы").
inline constexpr double kCaptionGap = 8;
// A vertex's coordinates this near it read as its own, whatever lies beside.
inline constexpr double kLabelBeside = 20;

// The half side of the square a mark covers: a vertex's dot, a plan of the path.
inline constexpr double kVertexMarkHalf = 4.5;
inline constexpr double kPlanMarkHalf = 6.5;
CPixelRect MarkBox(CPixelPoint at, double half);
// How far a point is from a box: 0 inside it.
double DistanceToBox(CPixelPoint p, const CPixelRect& r);

// The length of the heads of the direction's arrow and of the path's steps, as drawn; labels keep
// clear of them as of the marks.
inline constexpr double kDirectionHead = 12;
inline constexpr double kStepHead = 11;
