// CDlgResizer keeps the controls of a resizable dialog in place. It follows a table of rules, one
// per control, each saying how the control's left, top, right and bottom edges follow an edge of the
// dialog's client area or of a control earlier in the table. Every pass starts again from the
// rectangles recorded at Init, so repeated resizing never accumulates rounding.
//
// The window side is reached through CResizeHost, so the geometry runs and is tested without a
// display; the results dialog implements the host over its widgets.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// A rectangle in client coordinates of the dialog, in pixels; right and bottom are exclusive.
struct ResizerRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const ResizerRect&) const = default;
};

// Edge selectors.
enum : std::int32_t {
    EDGE_LEFT = 1,
    EDGE_TOP = 2,
    EDGE_RIGHT = 3,
    EDGE_BOTTOM = 4,
    EDGE_HCENTER = 5,  // (left + right) / 2, truncated toward zero
    EDGE_VCENTER = 6,  // (top + bottom) / 2, truncated toward zero
};

// Anchor types: how an edge e of a control with initial rectangle O follows its reference, whose
// initial rectangle is R0 and new rectangle R1.
enum : std::int32_t {
    RESIZE_OFFSET = 1,  // R1[ref] + (O[e] - R0[ref]): the distance to the reference edge stays
    RESIZE_PROPORTIONAL =
        2,                  // R1[ref] + (O[e] - R0[ref]) * ext(R1) / ext(R0), truncated toward zero
    RESIZE_KEEP_WIDTH = 3,  // the control's new left + O's width (for the right edge)
    RESIZE_KEEP_HEIGHT = 4,  // the control's new top + O's height (for the bottom edge)
};

struct EDGE_RULE {
    std::int32_t type;       // anchor type
    std::int32_t reference;  // control identifier of the reference, 0 for the dialog's client area
    std::int32_t edge;       // edge selector on the reference
};

struct RESIZE_RULE {
    std::int32_t id;  // the control the rule moves
    EDGE_RULE left;
    EDGE_RULE top;
    EDGE_RULE right;
    EDGE_RULE bottom;
};

// The coordinate that an edge selector names on a rectangle; 0 for an unknown selector.
std::int32_t RectEdge(const ResizerRect& rect, std::int32_t edge);

// The extent that belongs to edge e: the width for the horizontal edges (left, right, centre), the
// height for the vertical ones.
std::int32_t EdgeExtent(const ResizerRect& rect, std::int32_t edge);

// The new coordinate of edge e (EDGE_LEFT..EDGE_BOTTOM) of a control with initial rectangle
// initial; before and after are the reference's initial and new rectangles, and placed holds the
// control's edges computed so far in this pass (left, then top, then right, then bottom). An
// unknown anchor type places the edge at 0.
std::int32_t PlaceEdge(const EDGE_RULE& rule, std::int32_t e, const ResizerRect& initial,
                       const ResizerRect& before, const ResizerRect& after,
                       const ResizerRect& placed);

// Whether two rectangles share some area (an empty rectangle shares none).
bool RectsOverlap(const ResizerRect& a, const ResizerRect& b);

// What the resizer needs of the dialog window.
class CResizeHost {
public:
    virtual ~CResizeHost() = default;
    virtual ResizerRect ClientRect() const = 0;
    // The control's rectangle in client coordinates; false when there is no such control.
    virtual bool ControlRect(std::int32_t id, ResizerRect& rect) const = 0;
    // Whether the control is visible and does not clip its siblings, so that it takes part in the
    // overlap test.
    virtual bool TakesPartInOverlapTest(std::int32_t id) const = 0;
    virtual void MoveControl(std::int32_t id, const ResizerRect& rect) = 0;
};

class CDlgResizer {
public:
    CDlgResizer() = default;
    ~CDlgResizer() { Clear(); }
    CDlgResizer(const CDlgResizer&) = delete;
    CDlgResizer& operator=(const CDlgResizer&) = delete;

    // Records the client rectangle (the given one, or the dialog's own when rect is null) and the
    // initial rectangle of every control of the table. Always true.
    bool Init(CResizeHost* dialog, const ResizerRect* rect, const RESIZE_RULE* rules, int count);

    // Places every control of the table for the dialog's present client rectangle and returns the
    // number of rules; does nothing and returns 0 before Init. A control that would overlap one
    // earlier in the table gets the empty rectangle until a later pass separates them; controls
    // that are hidden or clip their siblings never hide and are never hidden. A rule whose
    // reference is neither the dialog nor a control placed earlier in the pass leaves that edge
    // where it was at Init.
    int OnSize();

    void Clear();

private:
    struct ControlRecord {
        ResizerRect initial;
        const RESIZE_RULE* rule = nullptr;
    };
    struct Result {
        std::int32_t id = 0;
        ResizerRect rect;
        bool takesPart = false;
        bool hidden = false;
    };

    // The reference's initial and new rectangles, or false when it cannot be resolved in this pass.
    bool Reference(std::int32_t id, ResizerRect& before, ResizerRect& after) const;

    CResizeHost* m_pDialog = nullptr;
    ResizerRect m_initialClient;
    std::vector<ControlRecord> m_controls;
    std::vector<Result> m_results;
    int m_nControls = 0;
    int m_nComputed = 0;
    ResizerRect m_currentClient;
};

// The rule table of the results dialog: the tableau grid keeps its distance to all four sides of
// the dialog and takes all the change in size; the other eight controls keep their size, their
// distance from the left side and their distance from the bottom.
extern const RESIZE_RULE kResultsDlgResizeRules[];
extern const int kResultsDlgResizeRuleCount;
// The table the results dialog runs with: those nine rules, then its "Анализ" button (1032), which
// keeps its size and its distances from the left and the bottom as the other buttons do.
extern const std::array<RESIZE_RULE, 10> kResultsDlgWithAnalysisRules;
