/*
 * Fills a resizable window with two read-only grids, a note and two buttons from tables it takes
 * over once and then only reads. Opening fills the grids, measures them, sizes the window and
 * calls Layout; later size changes reach the same Layout through OnSize. FillGrid stores the text
 * widths that Layout hands to FitColumns, so the filling has to come first. FixedHeight and Layout
 * describe the same stack of controls and must be changed together. The copy button and both key
 * handlers end in OnCopy, which takes its text from the tables, not from the grids.
 */
#include "quarvex/results/sensitivity_dlg.h"

#include "quarvex/platform/controls.h"
#include "quarvex/platform/grid_ctrl.h"
#include "quarvex/run/tableau_text.h"
#include "texts/texts.h"

#include <QClipboard>
#include <QColor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <numeric>

namespace {

using lp::texts::Tr;
using platform::ToQ;

// The template's size in dialog units; when it opens, the window takes the height of its tables
// and grows to their width.
constexpr int kDialogWidth = 330;
constexpr int kDialogHeight = 200;
constexpr int kMargin = 7;
constexpr int kButtonWidth = 60;
constexpr int kButtonHeight = 14;
constexpr int kGap = 4;
// Room on each side of a cell text.
constexpr int kCellPadding = 14;

// The literal positions agree with the constants above: the right button ends at 263 + 60 = 323,
// which leaves the margin of 7 in a width of 330, and its bottom at 179 + 14 = 193 leaves 7 of
// 200. A changed constant needs the numbers here changed too.
CDialogTemplate SensitivityTemplate() {
    CDialogTemplate t;
    t.id = 135;
    t.caption = QString::fromUtf8(Tr(kSensitivityCaption));
    t.cx = kDialogWidth;
    t.cy = kDialogHeight;
    t.style = kResizable | kMaximizeBox;
    // Positions are those of the smallest layout; OnSize places every control.
    t.controls = {
        {CSensitivityDlg::IDC_CONSTRAINTS_LABEL, ControlKind::Static,
         QStringLiteral("&") + QString::fromUtf8(Tr(kConstraintsTitle)), 7, 7, 150, 12},
        {CSensitivityDlg::IDC_CONSTRAINTS, ControlKind::Grid, {}, 7, 21, 316, 60},
        {CSensitivityDlg::IDC_VARIABLES_LABEL, ControlKind::Static,
         QStringLiteral("&") + QString::fromUtf8(Tr(kVariablesTitle)), 7, 86, 150, 12},
        {CSensitivityDlg::IDC_VARIABLES, ControlKind::Grid, {}, 7, 100, 316, 60},
        {CSensitivityDlg::IDC_NOTE, ControlKind::Static, {}, 7, 164, 316, 10, kWordWrap},
        {CSensitivityDlg::IDC_COPY, ControlKind::PushButton, ToQ(Tr("&Копировать")), 199, 179,
         kButtonWidth, kButtonHeight},
        {platform::kCancel, ControlKind::PushButton, ToQ(Tr("&Закрыть")), 263, 179, kButtonWidth,
         kButtonHeight},
    };
    return t;
}

}  // namespace

CSensitivityDlg::CSensitivityDlg(CSensitivityTables tables, QWidget* parent)
    : CDialog(SensitivityTemplate(), parent), m_tables(std::move(tables)) {
    OnCommand(IDC_COPY, [this] { OnCopy(); });
}

// Ctrl+C copies both tables wherever the focus is; a grid would copy its focus cell only.
void CSensitivityDlg::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        OnCopy();
        event->accept();
        return;
    }
    CDialog::keyPressEvent(event);
}

// FillGrid installs the dialog as filter on both grids, so this sees their key presses before they
// do. Returning true keeps Ctrl+C from the grid, whose own copy would otherwise run; other events
// go on to the base class.
bool CSensitivityDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        OnCopy();
        return true;
    }
    return CDialog::eventFilter(watched, event);
}

// Runs once per grid while the window opens. The first row fixes the number of columns: cells
// beyond it in a longer row are dropped, and an empty table gives no columns at all.
void CSensitivityDlg::FillGrid(CGridCtrl* grid, const CSnapshot& table) {
    grid->SetNormalCellBackground(QColor(RESULTS_GRID_BACKGROUND_RGB[0],
                                         RESULTS_GRID_BACKGROUND_RGB[1],
                                         RESULTS_GRID_BACKGROUND_RGB[2]));
    grid->EnableColumnResize(false);
    grid->EnableRowResize(false);
    grid->EnableSelection(false);
    grid->SetEditable(false);
    // Without the filter a focused grid would handle Ctrl+C itself and the dialog's keyPressEvent
    // would not get it.
    grid->installEventFilter(this);
    const int columns = table.empty() ? 0 : static_cast<int>(table.front().size());
    grid->SetColumnCount(columns);
    grid->SetRowCount(static_cast<int>(table.size()));
    grid->SetFixedRowCount(1);
    std::vector<int> widths(static_cast<std::size_t>(columns), 0);
    const QFontMetrics metrics(grid->font());
    for (std::size_t r = 0; r < table.size(); ++r) {
        for (std::size_t c = 0; c < table[r].size() && c < widths.size(); ++c) {
            const std::string text(table[r][c]);
            grid->SetItemText(static_cast<int>(r), static_cast<int>(c), text);
            // Measured in the grid's own font, header row included, because row 0 goes through the
            // same loop. Texts 52 and 80 pixels wide in one column give it a width of 80 + 14 =
            // 94.
            widths[c] = std::max(widths[c], metrics.horizontalAdvance(ToQ(text)) + kCellPadding);
        }
    }
    for (int c = 0; c < columns; ++c) grid->SetColumnWidth(c, widths[static_cast<std::size_t>(c)]);
    (grid == m_gridConstraints ? m_constraintWidths : m_variableWidths) = widths;
    grid->Redraw();
}

int CSensitivityDlg::NaturalHeight(const CGridCtrl* grid) {
    int height = 2 * grid->frameWidth();
    for (int r = 0; r < grid->GetRowCount(); ++r) height += grid->GetRowHeight(r);
    return height;
}

// Sums the widths the columns have now, not the stored text widths. OnInitDialog therefore calls
// it after FillGrid and before Layout, which may stretch the columns.
int CSensitivityDlg::NaturalWidth(const CGridCtrl* grid) {
    int width = 2 * grid->frameWidth();
    for (int c = 0; c < grid->GetColumnCount(); ++c) width += grid->GetColumnWidth(c);
    return width;
}

// Columns as wide as their texts; room to spare is shared out over them, so the table fills its
// grid; a grid too narrow scrolls instead of clipping a text.
void CSensitivityDlg::FitColumns(CGridCtrl* grid, const std::vector<int>& widths) {
    // Going back to the text widths first undoes an earlier stretch; otherwise columns widened in
    // a large window would stay wide when it shrinks.
    for (std::size_t c = 0; c < widths.size(); ++c)
        grid->SetColumnWidth(static_cast<int>(c), widths[c]);
    int available = grid->width() - 2 * grid->frameWidth();
    // Rows that do not fit bring a vertical scroll bar, which takes its width from the columns.
    // With a grid 400 wide, a frame of 1 and a bar of 17, the columns have 400 - 2 - 17 = 381
    // pixels.
    if (NaturalHeight(grid) > grid->height())
        available -= grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    if (std::accumulate(widths.begin(), widths.end(), 0) <= available)
        grid->ExpandColumnsToFit(true);
}

bool CSensitivityDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_gridConstraints = GetItem<CGridCtrl>(IDC_CONSTRAINTS);
    m_gridVariables = GetItem<CGridCtrl>(IDC_VARIABLES);
    // The titles in the font of the results window's labels.
    m_font = platform::TemplateFont(QStringLiteral("Times New Roman"), 12);
    // The font must be set before any height is computed, since FixedHeight and Layout read the
    // labels' size hints.
    for (int id : {IDC_CONSTRAINTS_LABEL, IDC_VARIABLES_LABEL}) {
        if (QWidget* label = GetDlgItem(id)) label->setFont(m_font);
    }
    if (m_gridConstraints != nullptr) FillGrid(m_gridConstraints, m_tables.m_constraints);
    if (m_gridVariables != nullptr) FillGrid(m_gridVariables, m_tables.m_variables);
    // The note says which table the report reads, then whether its optimum is degenerate.
    std::string note = m_tables.m_strTable;
    // The line break goes in only between two texts, so a single one leaves no blank line in the
    // note.
    if (!note.empty() && !m_tables.m_strNote.empty()) note += "\n";
    note += m_tables.m_strNote;
    SetDlgItemText(IDC_NOTE, ToQ(note));
    // An empty note is hidden before the heights are computed; NoteHeight then counts neither the
    // note nor its gap.
    if (QWidget* label = GetDlgItem(IDC_NOTE)) label->setVisible(!note.empty());

    // Large enough for both tables whole, within the screen.
    if (m_gridConstraints != nullptr && m_gridVariables != nullptr) {
        const int margin = MapDialogRect(QRect(0, 0, kMargin, 0)).width();
        const int tablesWidth =
            std::max(NaturalWidth(m_gridConstraints), NaturalWidth(m_gridVariables));
        // The window may grow past its template width for wide tables but does not start narrower
        // than it.
        int width = std::max(GetClientRect().width(), tablesWidth + 2 * margin);
        // The height depends on the width, because the note wraps: FixedHeight gets the width less
        // both side margins, the same value Layout works out from the client area.
        int height = FixedHeight(width - 2 * margin) + NaturalHeight(m_gridConstraints) +
                     NaturalHeight(m_gridVariables);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect available = screen->availableGeometry();
            // At most nine tenths of the usable screen: a usable height of 1000 caps the client
            // area at 900. Tables cut short by this scroll within their grids.
            width = std::min(width, available.width() * 9 / 10);
            height = std::min(height, available.height() * 9 / 10);
        }
        // The sums so far are for the client area, while resize and setMinimumSize take the size
        // of the whole dialog, so the difference is measured here and added to both.
        const int frameWidth = this->width() - GetClientRect().width();
        const int frameHeight = this->height() - GetClientRect().height();
        resize(width + frameWidth, height + frameHeight);
        // No smaller than the two buttons side by side and a header and a row of each grid.
        const QRect button = MapDialogRect(QRect(0, 0, kButtonWidth, kButtonHeight));
        // A table with a header alone has no row 1 to ask for, so its second row counts as 0.
        auto twoRows = [](const CGridCtrl* grid) {
            return 2 * grid->frameWidth() + grid->GetRowHeight(0) +
                   (grid->GetRowCount() > 1 ? grid->GetRowHeight(1) : 0);
        };
        setMinimumSize(2 * button.width() + 3 * margin + frameWidth,
                       FixedHeight(width - 2 * margin) + twoRows(m_gridConstraints) +
                           twoRows(m_gridVariables) + frameHeight);
    }
    // Places the controls explicitly, so the first layout does not depend on the resize above
    // having sent a size event.
    Layout(GetClientRect().width(), GetClientRect().height());
    // No cell is framed: the grids are read, not edited. "Закрыть" has the focus.
    for (CGridCtrl* grid : {m_gridConstraints, m_gridVariables})
        if (grid != nullptr) grid->setCurrentIndex(QModelIndex());
    if (QWidget* close = GetDlgItem(platform::kCancel)) {
        close->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void CSensitivityDlg::OnSize(int cx, int cy) {
    CDialog::OnSize(cx, cy);
    Layout(cx, cy);
}

int CSensitivityDlg::NoteHeight(int width) const {
    const QWidget* note = GetDlgItem(IDC_NOTE);
    // isHidden tells whether the note itself was hidden. isVisible would not do here: it is false
    // for every child until the dialog is shown, and the note would be left out of the opening
    // size.
    if (note == nullptr || note->isHidden()) return 0;
    return note->heightForWidth(width) + MapDialogRect(QRect(0, 0, 0, kGap)).height();
}

// The term 2 * (label + gap) covers the titles, and the two single gaps lie under the grids.
// NoteHeight already contains the gap between note and buttons, so none is added for it.
int CSensitivityDlg::FixedHeight(int width) const {
    const QRect unit = MapDialogRect(QRect(0, 0, kMargin, kGap));
    const int margin = unit.width(), gap = unit.height();
    const int buttonHeight = MapDialogRect(QRect(0, 0, kButtonWidth, kButtonHeight)).height();
    const QWidget* label = GetDlgItem(IDC_CONSTRAINTS_LABEL);
    const int labelHeight = label != nullptr ? label->sizeHint().height() : 0;
    // The margins, the two titles, the gaps under the grids, the note and the buttons.
    return margin + 2 * (labelHeight + gap) + gap + NoteHeight(width) + gap + buttonHeight + margin;
}

void CSensitivityDlg::Layout(int cx, int cy) {
    // The grid pointers are null until OnInitDialog has fetched them, so a size change that comes
    // earlier does nothing.
    if (m_gridConstraints == nullptr || m_gridVariables == nullptr) return;
    const QRect unit = MapDialogRect(QRect(0, 0, kMargin, kGap));
    const int margin = unit.width(), gap = unit.height();
    const QRect button = MapDialogRect(QRect(0, 0, kButtonWidth, kButtonHeight));
    const int width = std::max(0, cx - 2 * margin);
    QWidget* constraintsLabel = GetDlgItem(IDC_CONSTRAINTS_LABEL);
    QWidget* variablesLabel = GetDlgItem(IDC_VARIABLES_LABEL);
    QWidget* note = GetDlgItem(IDC_NOTE);
    const int labelHeight = constraintsLabel->sizeHint().height();
    const int noteHeight = NoteHeight(width);
    // What the two grids share.
    const int room = std::max(0, cy - FixedHeight(width));
    const int first = NaturalHeight(m_gridConstraints);
    const int second = NaturalHeight(m_gridVariables);
    int firstHeight = first;
    // With enough room the first grid gets just its need and the second all the rest: needs of 120
    // and 200 in 500 give 120 and 380. Otherwise both shrink in proportion: needs of 200 and 400
    // in 300 give 100 and 200. Taking the second as the remainder loses no pixel to rounding.
    if (first + second > room) {
        firstHeight = first + second > 0 ? room * first / (first + second) : room / 2;
    }
    const int secondHeight = room - firstHeight;

    int y = margin;
    constraintsLabel->setGeometry(margin, y, width, labelHeight);
    y += labelHeight + gap;
    m_gridConstraints->setGeometry(margin, y, width, firstHeight);
    y += firstHeight + gap;
    variablesLabel->setGeometry(margin, y, width, labelHeight);
    y += labelHeight + gap;
    m_gridVariables->setGeometry(margin, y, width, secondHeight);
    y += secondHeight + gap;
    // The gap that NoteHeight includes is taken off again, so it stays free above the buttons.
    if (!note->isHidden()) note->setGeometry(margin, y, width, noteHeight - gap);
    // Only now do the grids have their new sizes, from which FitColumns reads the available width
    // and the need for a scroll bar.
    FitColumns(m_gridConstraints, m_constraintWidths);
    FitColumns(m_gridVariables, m_variableWidths);

    const int buttonsTop = cy - margin - button.height();
    int x = cx - margin - button.width();
    // Placed from the right edge leftwards, so the first id in the list is the rightmost button.
    for (int id : {static_cast<int>(platform::kCancel), IDC_COPY}) {
        if (QWidget* b = GetDlgItem(id))
            b->setGeometry(x, buttonsTop, button.width(), button.height());
        x -= button.width() + gap;
    }
}

void CSensitivityDlg::OnCopy() {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(ToQ(ClipboardText()));
    }
}
