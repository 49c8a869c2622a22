/*
 * Computes where a dialog's controls go when its client area changes, and moves them through the
 * host. Init records the starting rectangles and keeps pointers to the host and the rules, so both
 * must outlive the resizer's use of them. OnSize then makes two passes over the table: the first
 * works out each edge with Reference and PlaceEdge, the second empties rectangles that collide and
 * calls MoveControl. Table order matters twice, since a rule can refer only to its own or earlier
 * entries, and earlier entries win collisions.
 */
#include "quarvex/layout/dlg_resizer.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Saturates instead of wrapping: 2147483600 + 100 becomes 2147483647.
std::int32_t Clamp32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Control identifiers of the results dialog.
constexpr std::int32_t kGrid = 1012;
constexpr std::int32_t kStep = 1022;
constexpr std::int32_t kActionsLabel = 1023;
constexpr std::int32_t kActions = 1024;
constexpr std::int32_t kAuto = 1025;
constexpr std::int32_t kManual = 1026;
constexpr std::int32_t kExcel = 1027;
constexpr std::int32_t kOutput = 1029;
constexpr std::int32_t kResult = 1031;
constexpr std::int32_t kAnalysis = 1032;

constexpr EDGE_RULE kOffsetLeft{RESIZE_OFFSET, 0, EDGE_LEFT};
constexpr EDGE_RULE kOffsetTop{RESIZE_OFFSET, 0, EDGE_TOP};
constexpr EDGE_RULE kOffsetRight{RESIZE_OFFSET, 0, EDGE_RIGHT};
constexpr EDGE_RULE kOffsetBottom{RESIZE_OFFSET, 0, EDGE_BOTTOM};
// The keep rules work from the control's own rectangle, so their reference and edge fields are not
// read.
constexpr EDGE_RULE kKeepWidth{RESIZE_KEEP_WIDTH, 0, 0};
constexpr EDGE_RULE kKeepHeight{RESIZE_KEEP_HEIGHT, 0, 0};

// Top hangs on the client's bottom, not its top. With a client height going from 600 to 700, a
// control at 560..590 gets top 700 + (560 - 600) = 660 and bottom 660 + 30 = 690.
constexpr RESIZE_RULE StaysBottomLeft(std::int32_t id) {
    return RESIZE_RULE{id, kOffsetLeft, kOffsetBottom, kKeepWidth, kKeepHeight};
}

}  // namespace

// The grid comes first so that, when the dialog gets too small, a button running into it is hidden
// and the grid stays.
const RESIZE_RULE kResultsDlgResizeRules[] = {
    {kGrid, kOffsetLeft, kOffsetTop, kOffsetRight, kOffsetBottom},
    StaysBottomLeft(kManual),
    StaysBottomLeft(kAuto),
    StaysBottomLeft(kResult),
    StaysBottomLeft(kStep),
    StaysBottomLeft(kActionsLabel),
    StaysBottomLeft(kActions),
    StaysBottomLeft(kOutput),
    StaysBottomLeft(kExcel),
};
const int kResultsDlgResizeRuleCount =
    static_cast<int>(sizeof kResultsDlgResizeRules / sizeof kResultsDlgResizeRules[0]);

namespace {

// Ten is the nine shared rules plus one; a rule added to the shared table needs this size raised
// here, in the variable below and in the header.
std::array<RESIZE_RULE, 10> WithAnalysisButton() {
    std::array<RESIZE_RULE, 10> rules{};
    std::copy(kResultsDlgResizeRules, kResultsDlgResizeRules + kResultsDlgResizeRuleCount,
              rules.begin());
    rules.back() = StaysBottomLeft(kAnalysis);
    return rules;
}

}  // namespace

const std::array<RESIZE_RULE, 10> kResultsDlgWithAnalysisRules = WithAnalysisButton();

std::int32_t RectEdge(const ResizerRect& rect, std::int32_t edge) {
    switch (edge) {
        case EDGE_LEFT: return rect.left;
        case EDGE_TOP: return rect.top;
        case EDGE_RIGHT: return rect.right;
        case EDGE_BOTTOM: return rect.bottom;
        // Integer division truncates toward zero, as the selectors say; the sum is taken in 64 bits so
        // that it cannot overflow.
        case EDGE_HCENTER:
            return static_cast<std::int32_t>((static_cast<std::int64_t>(rect.left) + rect.right) /
                                             2);
        case EDGE_VCENTER:
            return static_cast<std::int32_t>((static_cast<std::int64_t>(rect.top) + rect.bottom) /
                                             2);
        default: return 0;
    }
}

std::int32_t EdgeExtent(const ResizerRect& rect, std::int32_t edge) {
    switch (edge) {
        case EDGE_LEFT:
        case EDGE_RIGHT:
        case EDGE_HCENTER: return rect.Width();
        case EDGE_TOP:
        case EDGE_BOTTOM:
        case EDGE_VCENTER: return rect.Height();
        default: return 0;
    }
}

std::int32_t PlaceEdge(const EDGE_RULE& rule, std::int32_t e, const ResizerRect& initial,
                       const ResizerRect& before, const ResizerRect& after,
                       const ResizerRect& placed) {
    // For the keep types, before is an all-zero rectangle and this value goes unused.
    const std::int64_t distance =
        static_cast<std::int64_t>(RectEdge(initial, e)) - RectEdge(before, rule.edge);
    switch (rule.type) {
        // With a reference edge going from 800 to 1000, an edge at 780 lands on 1000 + (780 - 800)
        // = 980.
        case RESIZE_OFFSET: return Clamp32(RectEdge(after, rule.edge) + distance);
        case RESIZE_PROPORTIONAL: {
            // The scale follows the axis of the edge being placed, e, not of rule.edge. A left
            // edge 100 from the reference's left, with the width going from 400 to 600, ends 100 *
            // 600 / 400 = 150 from it.
            std::int64_t oldExtent = EdgeExtent(before, e);
            // A reference that was empty at Init would otherwise divide by zero.
            if (oldExtent <= 0) {
                oldExtent = 1;
            }
            // The product is formed in 64 bits, so large rectangles do not wrap.
            return Clamp32(RectEdge(after, rule.edge) +
                           distance * EdgeExtent(after, e) / oldExtent);
        }
        // Reads placed.left, so the left edge has to be placed before the right; the next case
        // needs top before bottom in the same way.
        case RESIZE_KEEP_WIDTH:
            return Clamp32(static_cast<std::int64_t>(placed.left) + initial.Width());
        case RESIZE_KEEP_HEIGHT:
            return Clamp32(static_cast<std::int64_t>(placed.top) + initial.Height());
        default: return 0;
    }
}

bool RectsOverlap(const ResizerRect& a, const ResizerRect& b) {
    if (a.IsEmpty() || b.IsEmpty()) {
        return false;
    }
    // The strict comparisons let neighbours touch: 0..10 and 10..20 do not overlap.
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

bool CDlgResizer::Init(CResizeHost* dialog, const ResizerRect* rect, const RESIZE_RULE* rules,
                       int count) {
    // Dropping the old results also makes the next OnSize size them for the new table.
    Clear();
    m_pDialog = dialog;
    if (dialog == nullptr || rules == nullptr || count <= 0) {
        return true;
    }
    m_initialClient = rect != nullptr ? *rect : dialog->ClientRect();
    m_controls.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        ControlRecord& record = m_controls[static_cast<std::size_t>(i)];
        record.rule = &rules[i];
        if (rules[i].id == 0 || !dialog->ControlRect(rules[i].id, record.initial)) {
            // The dialog itself, or a control the dialog does not have: the client area stands in.
            record.initial = m_initialClient;
        }
    }
    m_nControls = count;
    return true;
}

bool CDlgResizer::Reference(std::int32_t id, ResizerRect& before, ResizerRect& after) const {
    if (id == 0) {
        before = m_initialClient;
        after = m_currentClient;
        return true;
    }
    // Entry j of m_results and of m_controls describe the same control. With duplicate identifiers
    // the first entry wins.
    for (int j = 0; j < m_nComputed; ++j) {
        const Result& result = m_results[static_cast<std::size_t>(j)];
        if (result.id == id) {
            before = m_controls[static_cast<std::size_t>(j)].initial;
            after = result.rect;
            return true;
        }
    }
    return false;
}

int CDlgResizer::OnSize() {
    if (m_nControls == 0 || m_pDialog == nullptr) {
        return 0;
    }
    if (m_results.empty()) {
        m_results.resize(static_cast<std::size_t>(m_nControls));
    }
    m_currentClient = m_pDialog->ClientRect();
    // m_results still holds the previous pass; a zero count keeps Reference from reading those
    // stale rectangles.
    m_nComputed = 0;

    for (int i = 0; i < m_nControls; ++i) {
        const ControlRecord& record = m_controls[static_cast<std::size_t>(i)];
        Result& result = m_results[static_cast<std::size_t>(i)];
        // Raised before the edges are placed, so the control can be its own reference. If left
        // went from 10 to 30, a right edge first at 110 and offset from its own left becomes 30 +
        // (110 - 10) = 130.
        m_nComputed = i + 1;
        result.id = record.rule->id;
        // Edges not yet computed read as they were at Init, for a rule that refers to its own
        // control.
        result.rect = record.initial;
        const EDGE_RULE* edgeRules[4] = {&record.rule->left, &record.rule->top, &record.rule->right,
                                         &record.rule->bottom};
        std::int32_t* edges[4] = {&result.rect.left, &result.rect.top, &result.rect.right,
                                  &result.rect.bottom};
        for (int e = 0; e < 4; ++e) {
            const EDGE_RULE& rule = *edgeRules[e];
            // Relies on the selectors left, top, right, bottom being consecutive, in the order of
            // the two arrays above.
            const std::int32_t edge = EDGE_LEFT + e;
            ResizerRect before;
            ResizerRect after;
            const bool needsReference =
                rule.type == RESIZE_OFFSET || rule.type == RESIZE_PROPORTIONAL;
            if (needsReference && !Reference(rule.reference, before, after)) {
                *edges[e] = RectEdge(record.initial, edge);
                continue;
            }
            *edges[e] = PlaceEdge(rule, edge, record.initial, before, after, result.rect);
        }
        result.takesPart = result.id != 0 && m_pDialog->TakesPartInOverlapTest(result.id);
        result.hidden = false;
    }

    // Collisions wait until every control is placed, so one anchored to a control that gets hidden
    // still follows its computed position.
    for (int i = 0; i < m_nControls; ++i) {
        Result& result = m_results[static_cast<std::size_t>(i)];
        for (int j = 0; j < i && !result.hidden; ++j) {
            const Result& earlier = m_results[static_cast<std::size_t>(j)];
            if (result.takesPart && earlier.takesPart && RectsOverlap(result.rect, earlier.rect)) {
                result.hidden = true;
            }
        }
        if (result.hidden) {
            // The emptied rectangle no longer blocks later entries: if B hits A and C hits only B,
            // B is hidden and C stays.
            result.rect = ResizerRect{};
        }
        // An entry with identifier 0 serves only as geometry; there is no control to move.
        if (result.id != 0) {
            m_pDialog->MoveControl(result.id, result.rect);
        }
    }
    return m_nControls;
}

// m_pDialog keeps its value; the zero m_nControls is what makes OnSize return at once.
void CDlgResizer::Clear() {
    m_controls.clear();
    m_results.clear();
    m_nControls = 0;
    m_nComputed = 0;
}
