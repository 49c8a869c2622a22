/*
 * Shows a grid of texts, addressed by column and row, on a table view with an optional fixed top
 * row and first column. Cells looks first among the texts written cell by cell, then asks a
 * supplier that makes texts on demand; the model reads everything through it. Changes of the
 * counts or the supplier end in Rebuild, which resets the model and reapplies the stored sizes,
 * while a single width or height goes straight to a header. A second view with the same model and
 * selection keeps column 0 in sight. The focus decides whether the current cell is highlighted or
 * framed.
 */
#include "simplex/platform/string_grid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

// Shows the grid's cells to the view: the fixed row as the horizontal header, the other rows as the
// model's rows.
class TStringGridModel : public QAbstractTableModel {
public:
    explicit TStringGridModel(TStringGrid* grid) : QAbstractTableModel(grid), m_grid(grid) {}

    int rowCount(const QModelIndex& parent) const override {
        // A table has no child rows, so a valid parent gets 0. The fixed row is not counted: a
        // grid of 5 rows with one fixed has 4 model rows.
        return parent.isValid() ? 0 : m_grid->m_rowCount - m_grid->m_fixedRows;
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : m_grid->m_colCount;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            // Model rows start below the fixed row, so with one fixed row model row 0 is grid row
            // 1. Every crossing between the view and the grid's own numbering makes this shift.
            return m_grid->Cells(index.column(), index.row() + m_grid->m_fixedRows);
        }
        if (role == Qt::TextAlignmentRole) {
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && m_grid->m_fixedRows > 0) {
            if (role == Qt::DisplayRole) {
                return m_grid->Cells(section, 0);
            }
            if (role == Qt::TextAlignmentRole) {
                return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
            }
        }
        return {};
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        // Refuses the write unless editing is on, the same condition under which flags marks a
        // cell editable.
        if (role != Qt::EditRole || !m_grid->m_editing) {
            return false;
        }
        // Typed text is stored among the written cells, where it takes precedence over the
        // supplier's text for that cell.
        m_grid->m_cells.insert({index.column(), index.row() + m_grid->m_fixedRows},
                               value.toString());
        emit dataChanged(index, index);
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        if (m_grid->m_editing) {
            f |= Qt::ItemIsEditable;
        }
        return f;
    }
    // Makes both views read the counts and texts afresh. The selection model also forgets the
    // current cell, without a currentChanged signal, so OnSelectCell is not asked.
    void Reset() {
        beginResetModel();
        endResetModel();
    }
    void CellChanged(int col, int row) {
        // The fixed row exists only as header data, so a change in it has to be announced as a
        // header change; the model has no index for it.
        if (row < m_grid->m_fixedRows) {
            emit headerDataChanged(Qt::Horizontal, col, col);
        } else {
            const QModelIndex i = index(row - m_grid->m_fixedRows, col);
            emit dataChanged(i, i);
        }
    }

private:
    TStringGrid* m_grid;
};

namespace {

// +1 when the key leaves a grid for the next control (Ctrl+Tab, F6), -1 for the previous one
// (Ctrl+Shift+Tab, Shift+F6), 0 for any other key.
int LeaveKey(const QKeyEvent& event) {
    // The keypad flag is ignored, but any further modifier such as Alt makes the key an ordinary
    // one.
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    if ((mods & ~(Qt::ShiftModifier | Qt::ControlModifier)) != 0) return 0;
    const bool shift = (mods & Qt::ShiftModifier) != 0;
    const bool ctrl = (mods & Qt::ControlModifier) != 0;
    switch (event.key()) {
        case Qt::Key_Tab: return ctrl ? (shift ? -1 : 1) : 0;
        // Qt reports Shift+Tab as Backtab, so Ctrl with this key already means backwards without
        // looking at Shift.
        case Qt::Key_Backtab: return ctrl ? -1 : 0;
        case Qt::Key_F6: return ctrl ? 0 : (shift ? -1 : 1);
        default: return 0;
    }
}

}  // namespace

// The usual cell editor, remembered while it is open.
class TStringGrid::CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(TStringGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        m_editor = editor;
        return editor;
    }
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        // Forgets the editor only if it is still the remembered one, so that the late removal of
        // an old editor does not lose a newer one.
        if (m_editor == editor) {
            m_editor = nullptr;
        }
        QStyledItemDelegate::destroyEditor(editor, index);
    }
    // Away from the focus the grid's cell has no highlight (see UpdateHighlight) but a thin frame, so that of a form's grids only the one typing lands in
    // looks chosen, and the others still show where they were left.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        // Only the current cell gets the frame, and only while the keys go elsewhere; otherwise
        // the highlight marks it.
        if (index != m_grid->currentIndex() || m_grid->HasTheKeys()) return;
        painter->save();
        painter->setPen(QPen(QColor(120, 120, 120), 1));
        painter->setBrush(Qt::NoBrush);
        // The half-pixel shift centres the one-pixel pen on whole pixels, and the larger cut at
        // the right and bottom keeps the line inside. A cell of 100 by 20 at the origin is framed
        // from 0.5 to 98.5 across and to 18.5 down.
        painter->drawRect(QRectF(option.rect).adjusted(0.5, 0.5, -1.5, -1.5));
        painter->restore();
    }
    // The leave keys reach the editor first; the base would take Ctrl+Tab for Tab.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            if (const int leave = LeaveKey(*static_cast<QKeyEvent*>(event)); leave != 0) {
                m_grid->LeaveGrid(leave > 0);
                // Reports the key as handled, so that neither the base delegate nor the editor
                // acts on it too.
                return true;
            }
        return QStyledItemDelegate::eventFilter(watched, event);
    }
    // Mutable because the delegate's editor functions are const. The guarded pointer turns null by
    // itself if the editor is deleted by another path.
    mutable QPointer<QWidget> m_editor;

private:
    TStringGrid* m_grid;
};

// The model and the delegate are children of the grid, which deletes them, and each keeps a plain
// pointer back to it.
TStringGrid::TStringGrid(QWidget* parent, int left, int top, int width, int height)
    : QTableView(parent), m_model(new TStringGridModel(this)), m_delegate(new CellDelegate(this)) {
    setGeometry(left, top, width, height);
    setModel(m_model);
    setItemDelegate(m_delegate);
    verticalHeader()->hide();
    horizontalHeader()->hide();
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        // The user cannot drag the sections; their sizes come from the stored widths and heights.
        // The minimum of 1 lets sizes below the style's own minimum take effect.
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setMinimumSectionSize(1);
        header->setHighlightSections(false);
    }
    horizontalHeader()->setSectionsClickable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);
    SetEditing(false);
    // Column 0 when it is fixed: a view of the same model and selection over the grid's left
    // edge, its rows scrolled with the grid's; a click in it selects the cell as in the grid.
    m_fixedView = new QTableView(this);
    m_fixedView->setModel(m_model);
    // With one selection model for both views, a click on either side moves the same current cell
    // and reaches CurrentChanged.
    m_fixedView->setSelectionModel(selectionModel());
    m_fixedView->verticalHeader()->hide();
    m_fixedView->horizontalHeader()->hide();
    for (QHeaderView* header : {m_fixedView->horizontalHeader(), m_fixedView->verticalHeader()}) {
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setMinimumSectionSize(1);
        header->setHighlightSections(false);
    }
    m_fixedView->horizontalHeader()->setSectionsClickable(false);
    // The overlay takes no focus and opens no editor, so typing is handled by the grid alone.
    m_fixedView->setFocusPolicy(Qt::NoFocus);
    m_fixedView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_fixedView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fixedView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fixedView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_fixedView->setWordWrap(false);
    m_fixedView->setTextElideMode(Qt::ElideNone);
    m_fixedView->setFrameShape(QFrame::NoFrame);
    m_fixedView->hide();
    // The two scroll bars drive each other. This does not loop, because setting a bar to the value
    // it already has emits no signal.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_fixedView->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(m_fixedView->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
            &QScrollBar::setValue);
    // The row here is a header section, counted without the fixed row, and both views number their
    // sections alike, so it is passed on unshifted.
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int size) {
        if (m_fixedCols > 0) m_fixedView->setRowHeight(row, size);
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int) {
        if (col == 0) UpdateFixedColumn();
    });
    // Must come after setModel, which gives the view the selection model that is connected here.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                CurrentChanged(current, previous);
            });
    Rebuild();
    UpdateHighlight();
}

TStringGrid::~TStringGrid() = default;

// Gives the bottom right cell, or the first cell of the top row that is not fixed. With three
// columns and one fixed that is column 1; with a single column the limit brings it back to 0. An
// empty model gives an invalid index.
QModelIndex TStringGrid::EndCell(bool last) const {
    const int rows = model()->rowCount();
    const int cols = model()->columnCount();
    if (rows <= 0 || cols <= 0) return {};
    return last ? model()->index(rows - 1, cols - 1)
                : model()->index(0, std::min(m_fixedCols, cols - 1));
}

bool TStringGrid::focusNextPrevChild(bool next) {
    const QModelIndex current = currentIndex();
    // At the last cell in the direction of travel, or with no current cell, the call skips the
    // table view's own version, which would step between cells, and moves the focus to the next
    // control.
    if (!current.isValid() || current == EndCell(next))
        return QAbstractScrollArea::focusNextPrevChild(next);
    return QTableView::focusNextPrevChild(next);
}

void TStringGrid::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
        // Tab enters at the first cell and Shift+Tab at the last, so that going on in the same
        // direction passes through the whole grid. Focus gained by a click or by program leaves
        // the current cell alone.
        const QModelIndex start = EndCell(reason == Qt::BacktabFocusReason);
        if (start.isValid() && start != currentIndex())
            selectionModel()->setCurrentIndex(start, QItemSelectionModel::ClearAndSelect);
    }
    QTableView::focusInEvent(event);
    UpdateHighlight();
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
    if (const int leave = LeaveKey(*event); leave != 0) {
        LeaveGrid(leave > 0);
        return;
    }
    QTableView::keyPressEvent(event);
}

void TStringGrid::LeaveGrid(bool next) {
    // The typed text is stored before the focus moves on, so whoever reacts to the move reads the
    // new text.
    EndEdit();
    QAbstractScrollArea::focusNextPrevChild(next);
}

bool TStringGrid::HasTheKeys() const {
    // Asks for the window's focus widget rather than the application's, so the answer stays the
    // same while another window is active. An open cell editor is a descendant of the grid and
    // counts as the grid.
    const QWidget* focus = window()->focusWidget();
    return focus == this || isAncestorOf(focus);
}

void TStringGrid::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    UpdateHighlight();
}

void TStringGrid::UpdateHighlight() {
    // The selection is drawn in the highlight colour of the palette, by the view as by the
    // delegate: away from the focus that colour is the cells' own.
    const QPalette standard = QApplication::palette(this);
    QPalette pal = palette();
    const bool keys = HasTheKeys();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        // Without the keys the highlight takes the cells' Base colour and the highlighted text
        // their Text colour, which makes a selected cell look like the others. The selection
        // itself is unchanged.
        pal.setColor(
            group, QPalette::Highlight,
            keys ? standard.color(group, QPalette::Highlight) : pal.color(group, QPalette::Base));
        pal.setColor(group, QPalette::HighlightedText,
                     keys ? standard.color(group, QPalette::HighlightedText)
                          : pal.color(group, QPalette::Text));
    }
    setPalette(pal);
    viewport()->update();
}

void TStringGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const bool forward = hint == QAbstractItemDelegate::EditNextItem;
    // Tab or Shift+Tab in an editor arrives as one of these two hints. At the end cell the editor
    // is closed without a hint, so the view does not open another one, and only then does the
    // focus go to the neighbouring control.
    if ((forward || hint == QAbstractItemDelegate::EditPreviousItem) &&
        currentIndex() == EndCell(forward)) {
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        QAbstractScrollArea::focusNextPrevChild(forward);
        return;
    }
    QTableView::closeEditor(editor, hint);
}

void TStringGrid::SetColCount(int count) {
    m_colCount = std::max(1, count);
    Rebuild();
}

void TStringGrid::SetRowCount(int count) {
    // Keeps at least one row below the fixed one: with one fixed row, a count of 0 gives 2 rows.
    m_rowCount = std::max({1, count, m_fixedRows + 1});
    Rebuild();
}

void TStringGrid::SetFixedCols(int count) {
    // At most one column can be fixed, so a count of 3 fixes just column 0.
    m_fixedCols = std::clamp(count, 0, 1);
    Rebuild();
}

QTableView* TStringGrid::FixedColumnView() const {
    // With a single column there is nothing to scroll beside it, so no overlay is offered;
    // UpdateFixedColumn tests the same condition.
    return m_fixedCols > 0 && m_colCount > 1 ? m_fixedView : nullptr;
}

void TStringGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    UpdateFixedColumn();
}

// The table view calls this when its headers or scrolling area are laid out anew, so the overlay
// follows changes that involve no resize of the grid.
void TStringGrid::updateGeometries() {
    QTableView::updateGeometries();
    UpdateFixedColumn();
}

void TStringGrid::UpdateFixedColumn() {
    // Skips layout calls that come before the constructor has made the overlay.
    if (m_fixedView == nullptr) return;
    const bool shown = m_fixedCols > 0 && m_colCount > 1;
    m_fixedView->setVisible(shown);
    if (!shown) return;
    m_fixedView->horizontalHeader()->setVisible(m_fixedRows > 0);
    m_fixedView->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    m_fixedView->setColumnWidth(0, columnWidth(0));
    // The overlay starts at the top of the frame and so covers the header as well as the cells. A
    // header of 20 over a viewport of 180 needs a height of 200; without a fixed row the header
    // adds nothing.
    const int headerHeight = m_fixedRows > 0 ? horizontalHeader()->height() : 0;
    m_fixedView->setGeometry(frameWidth(), frameWidth(), columnWidth(0),
                             viewport()->height() + headerHeight);
    // Set after the geometry, because the height of the overlay determines how far its scroll bar
    // can go.
    m_fixedView->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void TStringGrid::SetFixedRows(int count) {
    m_fixedRows = std::clamp(count, 0, 1);
    // Fixing a row must still leave one ordinary row, so a grid of one row grows to two.
    m_rowCount = std::max(m_rowCount, m_fixedRows + 1);
    horizontalHeader()->setVisible(m_fixedRows > 0);
    Rebuild();
}

QString TStringGrid::Cells(int col, int row) const {
    const auto it = m_cells.constFind({col, row});
    // A written cell wins even when its text is empty, so writing an empty text blanks out what
    // the supplier has for that place.
    if (it != m_cells.cend()) {
        return *it;
    }
    return m_texts ? m_texts->Cell(col, row) : QString();
}

void TStringGrid::SetTexts(std::shared_ptr<const TGridTexts> texts) {
    m_texts = std::move(texts);
    m_cells.clear();
    // The supplier dictates the size of the grid, within the minimum of one column and one
    // ordinary row. A null supplier leaves the counts as they were.
    if (m_texts) {
        m_colCount = std::max(1, m_texts->ColCount());
        m_rowCount = std::max({1, m_texts->RowCount(), m_fixedRows + 1});
    }
    Rebuild();
}

void TStringGrid::SetCells(int col, int row, const QString& text) {
    if (col < 0 || row < 0) {
        return;
    }
    // A text outside the present size is stored too and appears once the grid grows to include it;
    // only a cell within the counts is announced to the views.
    m_cells.insert({col, row}, text);
    if (col < m_colCount && row < m_rowCount) {
        m_model->CellChanged(col, row);
    }
}

int TStringGrid::ColWidths(int col) const {
    // The stored widths may be fewer than the columns; those without one have the default.
    return col >= 0 && col < static_cast<int>(m_colWidths.size()) ? m_colWidths[col]
                                                                  : m_defaultColWidth;
}

int TStringGrid::RowHeights(int row) const {
    return row >= 0 && row < static_cast<int>(m_rowHeights.size()) ? m_rowHeights[row]
                                                                   : m_defaultRowHeight;
}

void TStringGrid::SetColWidths(int col, int width) {
    if (col < 0) {
        return;
    }
    if (col >= static_cast<int>(m_colWidths.size())) {
        // Columns skipped over receive the default: with two widths stored, setting column 4 also
        // creates entries for columns 2 and 3.
        m_colWidths.resize(col + 1, m_defaultColWidth);
    }
    m_colWidths[col] = width;
    // Only this column: a grid sized column by column must not lay out every column each time.
    if (col < m_colCount) {
        horizontalHeader()->resizeSection(col, width);
    }
}

void TStringGrid::SetRowHeights(int row, int height) {
    if (row < 0) {
        return;
    }
    if (row >= static_cast<int>(m_rowHeights.size())) {
        m_rowHeights.resize(row + 1, m_defaultRowHeight);
    }
    m_rowHeights[row] = height;
    // Only this row: a grid of thousands of rows sized row by row would otherwise take seconds.
    if (row < m_fixedRows) {
        // The fixed row is drawn as the horizontal header, so its height is the header's. Other
        // rows are shifted by the fixed count: with one fixed row, grid row 3 is section 2.
        horizontalHeader()->setFixedHeight(height);
    } else if (row < m_rowCount) {
        verticalHeader()->resizeSection(row - m_fixedRows, height);
    }
}

void TStringGrid::SetDefaultColWidth(int width) {
    m_defaultColWidth = width;
    // Overwrites widths set for single columns, so those must be set after the default.
    m_colWidths.assign(m_colCount, width);
    ApplySizes();
}

void TStringGrid::SetDefaultRowHeight(int height) {
    m_defaultRowHeight = height;
    // Heights set for single rows are lost here in the same way.
    m_rowHeights.assign(m_rowCount, height);
    ApplySizes();
}

// Gathers the width each column needs from the fixed row, the supplier and the written cells, then
// widens the columns that are too narrow. Columns are never made narrower, so widths set earlier
// act as minimums.
void TStringGrid::FitColumnsToTexts() {
    const QFontMetrics headerMetrics(horizontalHeader()->font());
    constexpr int kCellPadding = 8;
    // Measuring every text of a grid of a million cells with the font takes seconds. A cell text is
    // taken as wide as the sum of its characters' advances (cached), plus a pixel of slack for
    // kerning: numbers are never cut, and a column gets at most a pixel or two more than it needs.
    const QFontMetricsF cellMetricsF(font());
    QHash<char16_t, qreal> advance;
    auto advances = [&](QStringView text) {
        qreal sum = 0;
        for (const QChar ch : text) {
            auto it = advance.find(ch.unicode());
            if (it == advance.end()) {
                it = advance.insert(ch.unicode(), cellMetricsF.horizontalAdvance(ch));
            }
            sum += *it;
        }
        return sum;
    };
    auto cellWidth = [](qreal textWidth) {
        // Rounds up before adding the slack and the padding: a text of 41.3 pixels gives 42 + 1 +
        // 8 = 51.
        return static_cast<int>(std::ceil(textWidth)) + 1 + kCellPadding;
    };
    std::vector<int> needed(static_cast<std::size_t>(m_colCount), 0);
    auto need = [&](int col, int row, const QString& text) {
        // The header row is measured exactly with its own font, which is affordable for one row;
        // the other rows use the cached sums.
        needed[col] = std::max(
            needed[col], row < m_fixedRows ? headerMetrics.horizontalAdvance(text) + kCellPadding
                                           : cellWidth(advances(text)));
    };
    if (m_texts) {
        // The texts made on demand are not all made here: their owner finds each column's widest.
        for (int row = 0; row < m_fixedRows; ++row) {
            for (int col = 0; col < m_colCount; ++col) {
                need(col, row, m_texts->Cell(col, row));
            }
        }
        // The supplier is told to skip the fixed rows, measured just above, and is lent the cached
        // measuring function, so its widths are comparable with the others.
        const std::vector<double> widest = m_texts->WidestTexts(m_fixedRows, advances);
        // The supplier may return fewer or more widths than the grid has columns; only those
        // present in both are used.
        for (int col = 0; col < m_colCount && col < static_cast<int>(widest.size()); ++col) {
            needed[col] = std::max(needed[col], cellWidth(widest[col]));
        }
    }
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        const int col = it.key().first;
        const int row = it.key().second;
        if (col < m_colCount && row < m_rowCount) {  // else kept for a larger size, not shown
            need(col, row, it.value());
        }
    }
    for (int col = 0; col < m_colCount; ++col) {
        if (needed[col] > ColWidths(col)) {
            if (col >= static_cast<int>(m_colWidths.size())) {
                m_colWidths.resize(col + 1, m_defaultColWidth);
            }
            m_colWidths[col] = needed[col];
        }
    }
    ApplySizes();
}

void TStringGrid::SetEditing(bool editing) {
    m_editing = editing;
    setEditTriggers(editing
                        ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                              QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                        : QAbstractItemView::NoEditTriggers);
}

// The header and the overlay are given the font explicitly along with the grid. FitColumnsToTexts
// measures with these fonts, so columns fitted before a change of font need fitting again.
void TStringGrid::SetCellFont(const QStringList& families, int pixelHeight, bool bold) {
    QFont f = font();
    f.setFamilies(families);
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    setFont(f);
    horizontalHeader()->setFont(f);
    m_fixedView->setFont(f);
    m_fixedView->horizontalHeader()->setFont(f);
}

void TStringGrid::SetColor(const QColor& color) {
    QPalette pal = palette();
    pal.setColor(QPalette::Base, color);
    setPalette(pal);
    m_fixedView->setPalette(pal);
    // The highlight of a grid without the keys is a copy of the Base colour, so it has to be
    // worked out again when that colour changes.
    UpdateHighlight();
}

int TStringGrid::Row() const {
    const QModelIndex current = currentIndex();
    // With no current cell the first row below the fixed one is reported, so the result is never
    // the fixed row.
    return current.isValid() ? current.row() + m_fixedRows : m_fixedRows;
}

QWidget* TStringGrid::Editor() const { return m_delegate->m_editor; }

void TStringGrid::EndEdit() {
    if (QWidget* editor = Editor()) {
        // Committing must come first, because closing an editor with no hint does not save its
        // text.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

QRect TStringGrid::CellRect(int col, int row) const {
    // The fixed row has no model index, so asking for one of its cells gives an empty rectangle.
    return visualRect(m_model->index(row - m_fixedRows, col));
}

void TStringGrid::Rebuild() {
    // What is being typed is kept, not dropped with the old cells of the view.
    EndEdit();
    m_model->Reset();
    ApplySizes();
}

void TStringGrid::ApplySizes() {
    for (int col = 0; col < m_colCount; ++col) {
        horizontalHeader()->resizeSection(col, ColWidths(col));
    }
    // Rows of the default height take it from the header at once; resizing each of thousands of
    // rows alone costs more than the rest of showing them.
    verticalHeader()->setDefaultSectionSize(m_defaultRowHeight);
    for (int row = m_fixedRows; row < m_rowCount; ++row) {
        // Has to run after the default is set, since that resizes the rows and would undo the
        // heights set apart here.
        if (RowHeights(row) != m_defaultRowHeight) {
            verticalHeader()->resizeSection(row - m_fixedRows, RowHeights(row));
        }
    }
    if (m_fixedRows > 0) {
        horizontalHeader()->setFixedHeight(RowHeights(0));
    }
    if (m_fixedCols > 0) {
        // The fixed column's rows as the grid's: the same default, the same rows set apart.
        for (int col = 1; col < m_colCount; ++col) m_fixedView->setColumnHidden(col, true);
        m_fixedView->verticalHeader()->setDefaultSectionSize(m_defaultRowHeight);
        for (int row = m_fixedRows; row < m_rowCount; ++row) {
            if (RowHeights(row) != m_defaultRowHeight) {
                m_fixedView->setRowHeight(row - m_fixedRows, RowHeights(row));
            }
        }
    }
    UpdateFixedColumn();
}

void TStringGrid::CurrentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // Going back to the previous cell raises the same signal again; the flag keeps the handler
    // from being asked about a cell it has already left.
    if (m_reverting || !current.isValid()) {
        return;
    }
    // The handler receives grid coordinates and may clear this flag. It starts as true, so without
    // a handler every move is accepted.
    bool canSelect = true;
    if (OnSelectCell) {
        OnSelectCell(current.column(), current.row() + m_fixedRows, canSelect);
    }
    // A refusal can be undone only when there is a cell to go back to, which is not the case for
    // the first selection after a reset.
    if (!canSelect && previous.isValid()) {
        m_reverting = true;
        selectionModel()->setCurrentIndex(previous, QItemSelectionModel::ClearAndSelect);
        m_reverting = false;
    }
}
