#include "quarvex/platform/grid_ctrl.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>

#include <algorithm>
#include <numeric>

// The ordinary cells of a grid as a table model: model row r is grid row r + fixed rows, model
// column c is grid column c + fixed columns. The fixed row and column are the views' headers.
class CGridModel : public QAbstractTableModel {
public:
    // The grid is the parent object and so deletes the model; the model can rely on its pointer
    // for its whole life.
    explicit CGridModel(CGridCtrl* grid) : QAbstractTableModel(grid), m_grid(grid) {}

    // A table has no children, so a valid parent gives 0. A grid of 5 rows with 1 fixed has 4
    // model rows.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : std::max(0, m_grid->m_nRows - m_grid->m_nFixedRows);
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : std::max(0, m_grid->m_nCols - m_grid->m_nFixedCols);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const auto* cell = m_grid->CellAt(index.row() + m_grid->m_nFixedRows,
                                          index.column() + m_grid->m_nFixedCols);
        if (cell == nullptr) return {};
        switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole: return cell->text;
            case Qt::BackgroundRole: return QBrush(m_grid->m_background);
            case Qt::TextAlignmentRole:
                return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
            default: return {};
        }
    }
    // Writes straight into the grid's cell. dataChanged makes the view repaint the cell;
    // SetItemText takes another way and asks for the repaint itself.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole) return false;
        auto* cell = m_grid->CellAt(index.row() + m_grid->m_nFixedRows,
                                    index.column() + m_grid->m_nFixedCols);
        if (cell == nullptr) return false;
        cell->text = value.toString();
        emit dataChanged(index, index);
        return true;
    }
    // Worked out from the grid's switches on each call, so SetEditable and EnableSelection take
    // effect without a model reset.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled;
        if (m_grid->m_bEditable) f |= Qt::ItemIsEditable;
        if (m_grid->m_bSelection) f |= Qt::ItemIsSelectable;
        return f;
    }
    // Section numbers leave out the fixed cells. With one fixed column, horizontal section 2 shows
    // the text of cell (0, 3); with one fixed row, vertical section 2 shows cell (3, 0).
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        if (role != Qt::DisplayRole) return {};
        const CGridCtrl::Cell* cell = orientation == Qt::Horizontal
                                          ? m_grid->CellAt(0, section + m_grid->m_nFixedCols)
                                          : m_grid->CellAt(section + m_grid->m_nFixedRows, 0);
        return cell != nullptr ? QVariant(cell->text) : QVariant(QString());
    }
    // Makes the view forget its indexes and read the counts again. The current index goes too, so
    // a focus cell has to be set after the grid has been sized, not before.
    void Reset() {
        beginResetModel();
        endResetModel();
    }

private:
    CGridCtrl* m_grid;
};

// Edits ordinary cells with a frameless line edit and combo-box cells with a drop-down; draws the
// focus cell with a dark frame whether or not the grid has the keyboard focus.
class CGridDelegate : public QStyledItemDelegate {
public:
    explicit CGridDelegate(CGridCtrl* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        const auto* cell = GridCell(index);
        if (cell != nullptr && cell->combo >= 0) {
            const auto& kind = m_grid->m_comboKinds[static_cast<std::size_t>(cell->combo)];
            auto* combo = new QComboBox(parent);
            combo->setEditable(kind.style == CGridCtrl::kDropDown);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->addItems(kind.options);
            // What is typed stays as typed: no option is completed into the text behind the
            // user's back (">" must not become ">=").
            if (combo->isEditable()) combo->setCompleter(nullptr);
            // A pick from the opened list keeps the option and ends the edit; stepping through the
            // options with the arrow keys only shows them, and Enter keeps the one shown.
            auto* self = const_cast<CGridDelegate*>(this);
            combo->installEventFilter(self);
            if (combo->lineEdit() != nullptr) combo->lineEdit()->installEventFilter(self);
            connect(combo, &QComboBox::activated, self, [self, combo]() {
                if (combo->property("lpArrowStep").toBool()) {
                    combo->setProperty("lpArrowStep", false);
                    return;
                }
                // The box also reports an option when its line edit loses the focus, which is what
                // happens while the grid closes it after Enter, Tab or a click elsewhere: the edit
                // has ended already and the box is no longer the grid's editor.
                if (self->m_grid->EditorWidget() != combo) return;
                emit self->commitData(combo);
                emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
            });
            return combo;
        }
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setFrame(false);
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const QString text = index.data(Qt::EditRole).toString();
            if (combo->isEditable()) {
                combo->setCurrentIndex(-1);
                combo->setEditText(text);
                // The whole text is selected, as in an ordinary cell: the first key typed into
                // a selected cell replaces the sign instead of adding to it.
                if (combo->lineEdit() != nullptr) combo->lineEdit()->selectAll();
            } else {
                combo->setCurrentIndex(combo->findText(text));
            }
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            model->setData(index, combo->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Cells keep their background under the mouse and in focus; the focus cell gets a frame,
        // dark where typing lands (the grid or its cell's editor has the window's focus), thin
        // and grey while the focus is elsewhere, so that only one control looks focused.
        QStyleOptionViewItem opt(option);
        opt.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        QStyledItemDelegate::paint(painter, opt, index);
        if (index == m_grid->currentIndex()) {
            const QWidget* focus = m_grid->window()->focusWidget();
            const bool typing = focus == m_grid || m_grid->isAncestorOf(focus);
            painter->save();
            painter->setBrush(Qt::NoBrush);
            if (typing) {
                painter->setPen(QPen(QColor(0, 0, 0), 2));
                painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
            } else {
                painter->setPen(QPen(QColor(150, 150, 150), 1));
                painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
            }
            painter->restore();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // The combo box of a combo-box cell, whether the key came to it or to its line edit.
            auto* combo = qobject_cast<QComboBox*>(watched);
            if (combo == nullptr && qobject_cast<QLineEdit*>(watched) != nullptr)
                combo = qobject_cast<QComboBox*>(watched->parent());
            if (combo != nullptr && (key == Qt::Key_Up || key == Qt::Key_Down ||
                                     key == Qt::Key_PageUp || key == Qt::Key_PageDown))
                combo->setProperty("lpArrowStep", true);
            // Ctrl+Tab and F6 (with Shift: backwards) keep the edit and leave the grid for the
            // next (previous) control, from any cell.
            if (const int leave = CGridCtrl::LeaveKey(*static_cast<QKeyEvent*>(event));
                leave != 0) {
                m_grid->LeaveGrid(leave > 0);
                event->setAccepted(true);
                return true;
            }
            // Tab and Shift+Tab keep what was typed or picked and open the next or the previous
            // cell, as in an ordinary cell.
            if (combo != nullptr && (key == Qt::Key_Tab || key == Qt::Key_Backtab)) {
                emit commitData(combo);
                emit closeEditor(combo, key == Qt::Key_Tab
                                            ? QAbstractItemDelegate::EditNextItem
                                            : QAbstractItemDelegate::EditPreviousItem);
                event->setAccepted(true);
                return true;
            }
            // Enter and Esc end the edit of the cell and nothing else: they must not reach the
            // dialog, where they would press its default button or cancel it.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                if (combo != nullptr) {
                    if (key != Qt::Key_Escape) emit commitData(combo);
                    emit closeEditor(combo, key == Qt::Key_Escape
                                                ? QAbstractItemDelegate::RevertModelCache
                                                : QAbstractItemDelegate::NoHint);
                } else {
                    QStyledItemDelegate::eventFilter(watched, event);
                }
                event->setAccepted(true);
                return true;
            }
        }
        if (qobject_cast<QComboBox*>(watched->parent()) != nullptr)
            return false;  // a combo's line edit
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    const CGridCtrl::Cell* GridCell(const QModelIndex& index) const {
        return m_grid->CellAt(index.row() + m_grid->m_nFixedRows,
                              index.column() + m_grid->m_nFixedCols);
    }
    CGridCtrl* m_grid;
};

namespace {
// Widths in pixels. The default goes to new columns; the minimum is the floor for SetColumnWidth
// and ExpandColumnsToFit.
constexpr int kDefaultColumnWidth = 64;
constexpr int kMinimumColumnWidth = 4;

// Qt has no accessor for the corner button of a table view, so it is looked up as a direct child;
// the loop returns the first one found. Callers must allow for null.
QAbstractButton* CornerButton(QTableView* view) {
    for (auto* button : view->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
        return button;
    return nullptr;
}
}  // namespace

CGridCtrl::CGridCtrl(QWidget* parent) : QTableView(parent) {
    m_model = new CGridModel(this);
    setModel(m_model);
    setItemDelegate(new CGridDelegate(this));
    setWordWrap(false);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
        header->setStretchLastSection(false);
        header->setMinimumSectionSize(kMinimumColumnWidth);
        header->setSectionResizeMode(QHeaderView::Interactive);
    }
    horizontalHeader()->setDefaultSectionSize(kDefaultColumnWidth);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    if (QAbstractButton* corner = CornerButton(this)) corner->installEventFilter(this);
    // Its own keys too: Ctrl+Tab and F6 leave the grid before the view's own keys see them.
    installEventFilter(this);
    Reshape();
}

CGridCtrl::~CGridCtrl() = default;

// Takes grid coordinates, fixed cells included, and gives null outside the grid. The pointer leads
// into m_cells, so it must not be kept over a change of the row or column count.
CGridCtrl::Cell* CGridCtrl::CellAt(int row, int col) {
    if (row < 0 || col < 0 || row >= m_nRows || col >= m_nCols) return nullptr;
    return &m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

const CGridCtrl::Cell* CGridCtrl::CellAt(int row, int col) const {
    if (row < 0 || col < 0 || row >= m_nRows || col >= m_nCols) return nullptr;
    return &m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

// A negative count becomes 0. The fixed count is lowered before Reshape so that it never exceeds
// the row count: SetRowCount(0) also drops the fixed row, and a later SetRowCount(5) does not
// bring it back.
void CGridCtrl::SetRowCount(int rows) {
    m_nRows = std::max(0, rows);
    m_nFixedRows = std::min(m_nFixedRows, m_nRows);
    Reshape();
}

void CGridCtrl::SetColumnCount(int cols) {
    m_nCols = std::max(0, cols);
    m_nFixedCols = std::min(m_nFixedCols, m_nCols);
    Reshape();
}

// Values are cut to 0 or 1, and the grid grows if needed: SetFixedRowCount(1) on an empty grid
// gives it one row. No text moves; row 0 merely changes between header and ordinary row.
void CGridCtrl::SetFixedRowCount(int rows) {
    m_nFixedRows = std::clamp(rows, 0, 1);
    if (m_nRows < m_nFixedRows) m_nRows = m_nFixedRows;
    Reshape();
}

void CGridCtrl::SetFixedColumnCount(int cols) {
    m_nFixedCols = std::clamp(cols, 0, 1);
    if (m_nCols < m_nFixedCols) m_nCols = m_nFixedCols;
    Reshape();
}

// Cells hold indexes into m_comboKinds, so the list may be emptied only together with the cells.
// With the widths gone too, columns added later start at the default width.
void CGridCtrl::DeleteAllItems() {
    m_nRows = m_nCols = m_nFixedRows = m_nFixedCols = 0;
    m_cells.clear();
    m_comboKinds.clear();
    m_widths.clear();
    Reshape();
}

// Brings the storage and the view in line with the counts, and has to run after each change to
// them. Cells that stay keep their text and combo index; cells cut off are lost, even if the grid
// grows again.
void CGridCtrl::Reshape() {
    m_cells.resize(static_cast<std::size_t>(m_nRows));
    for (auto& row : m_cells) row.resize(static_cast<std::size_t>(m_nCols));
    // Only new columns get the default: widths 80 and 30 grown to three columns become 80, 30 and
    // 64.
    m_widths.resize(static_cast<std::size_t>(m_nCols), kDefaultColumnWidth);
    // The vectors must have their new size by now, because the view may ask for cells from here
    // on. The headers rebuild their sections on a reset, so heights and widths are applied
    // afterwards.
    m_model->Reset();
    horizontalHeader()->setVisible(m_nFixedRows > 0);
    verticalHeader()->setVisible(m_nFixedCols > 0);
    ApplyHeights();
    ApplyWidths();
    Redraw();
}

// Follows the widget's font with 6 pixels to spare: a font height of 14 gives rows of 20.
int CGridCtrl::DefaultRowHeight() const { return fontMetrics().height() + 6; }

// The horizontal header gets the same height as the rows, so that the fixed row looks like one of
// them; ExpandColumnsToFit counts on this when it adds up the rows.
void CGridCtrl::ApplyHeights() {
    const int height = DefaultRowHeight();
    verticalHeader()->setMinimumSectionSize(std::min(height, kMinimumColumnWidth));
    verticalHeader()->setDefaultSectionSize(height);
    horizontalHeader()->setFixedHeight(height);
}

// m_widths counts the fixed column, header sections do not: with one fixed column, m_widths[1]
// goes to section 0, and m_widths[0] becomes the width of the vertical header.
void CGridCtrl::ApplyWidths() {
    for (int c = m_nFixedCols; c < m_nCols; ++c)
        horizontalHeader()->resizeSection(c - m_nFixedCols, m_widths[static_cast<std::size_t>(c)]);
    if (m_nFixedCols > 0) verticalHeader()->setFixedWidth(m_widths[0]);
}

// Writes the cell past the model and repaints just the view that shows it. update() only schedules
// a repaint, so many writes in a row are merged into few repaints.
void CGridCtrl::SetItemText(int row, int col, const QString& text) {
    Cell* cell = CellAt(row, col);
    if (cell == nullptr) return;
    cell->text = text;
    if (row < m_nFixedRows)
        horizontalHeader()->viewport()->update();
    else if (col < m_nFixedCols)
        verticalHeader()->viewport()->update();
    else
        viewport()->update();
    // Cell (0, 0) of a grid with both fixed parts is drawn by the corner button, which a header
    // update does not reach.
    if (row < m_nFixedRows && col < m_nFixedCols)
        if (QAbstractButton* corner = CornerButton(this)) corner->update();
}

void CGridCtrl::SetItemText(int row, int col, const std::string& text) {
    SetItemText(row, col, QString::fromStdString(text));
}

QString CGridCtrl::GetItemText(int row, int col) const {
    const Cell* cell = CellAt(row, col);
    return cell != nullptr ? cell->text : QString();
}

std::string CGridCtrl::GetItemString(int row, int col) const {
    return GetItemText(row, col).toStdString();
}

// Fixed cells are refused, since no editor opens on them. The cell's present text stays, even when
// it is not among the options.
void CGridCtrl::SetCellCombo(int row, int col, const QStringList& options, ComboStyle style) {
    Cell* cell = CellAt(row, col);
    if (cell == nullptr || row < m_nFixedRows || col < m_nFixedCols) return;
    // Cells with the same options share one description.
    for (std::size_t i = 0; i < m_comboKinds.size(); ++i) {
        if (m_comboKinds[i].options == options && m_comboKinds[i].style == style) {
            cell->combo = static_cast<int>(i);
            return;
        }
    }
    // No kind is removed before DeleteAllItems, so an index once given to a cell stays right while
    // the list grows.
    m_comboKinds.push_back({options, style});
    cell->combo = static_cast<int>(m_comboKinds.size() - 1);
}

bool CGridCtrl::IsComboCell(int row, int col) const {
    const Cell* cell = CellAt(row, col);
    return cell != nullptr && cell->combo >= 0;
}

QStringList CGridCtrl::GetCellOptions(int row, int col) const {
    const Cell* cell = CellAt(row, col);
    if (cell == nullptr || cell->combo < 0) return {};
    return m_comboKinds[static_cast<std::size_t>(cell->combo)].options;
}

// The width is raised to at least 4 pixels and stored as well as applied, so that the next Reshape
// can restore it.
void CGridCtrl::SetColumnWidth(int col, int width) {
    if (col < 0 || col >= m_nCols) return;
    const int w = std::max(kMinimumColumnWidth, width);
    m_widths[static_cast<std::size_t>(col)] = w;
    if (col < m_nFixedCols)
        verticalHeader()->setFixedWidth(w);
    else
        horizontalHeader()->resizeSection(col - m_nFixedCols, w);
}

int CGridCtrl::GetColumnWidth(int col) const {
    if (col < 0 || col >= m_nCols) return 0;
    return m_widths[static_cast<std::size_t>(col)];
}

int CGridCtrl::GetRowHeight(int row) const {
    return row >= 0 && row < m_nRows ? DefaultRowHeight() : 0;
}

// Works from the grid's present width, so it belongs after the layout has given the grid its size.
// resizeEvent does not call it; after a resize the caller has to.
void CGridCtrl::ExpandColumnsToFit(bool includeFixed) {
    if (m_nCols == 0) return;
    // The width the columns may take: inside the frame, less a vertical scroll bar when the rows
    // do not fit, less the fixed column when it keeps its width.
    const int frame = 2 * frameWidth();
    int available = width() - frame;
    const int rowsHeight =
        (m_nRows - m_nFixedRows) * DefaultRowHeight() + (m_nFixedRows > 0 ? DefaultRowHeight() : 0);
    if (rowsHeight > height() - frame && verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        available -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int first = includeFixed ? 0 : m_nFixedCols;
    for (int c = 0; c < first; ++c) available -= m_widths[static_cast<std::size_t>(c)];
    // Is 0 when the grid has nothing but its fixed column and that one keeps its width. The check
    // also guards the division by count below.
    const int count = m_nCols - first;
    if (count <= 0) return;
    const int total = std::accumulate(m_widths.begin() + first, m_widths.end(), 0);
    const int difference = available - total;
    // The test on total keeps a sum of zero out of the division in the other branch.
    if (difference >= 0 || total <= 0) {
        // Growing: every column gets the same share of the room (the first ones a pixel more).
        const int share = difference / count;
        // Example: widths 64, 64 and 50 (178) in 200 pixels leave 22 to share. Each column gets 7
        // and one pixel is left over, so the result is 72, 71 and 57, again 200.
        int leftOver = difference - share * count;
        for (int c = first; c < m_nCols; ++c) {
            int w = m_widths[static_cast<std::size_t>(c)] + share;
            if (leftOver > 0) {
                ++w;
                --leftOver;
            }
            m_widths[static_cast<std::size_t>(c)] = w;
        }
    } else {
        // Shrinking: each column gives up room in proportion to its width, so that a narrow
        // column keeps its header readable; the last one takes the rounding.
        int left = available;
        // Example: widths 100, 60 and 40 (200) in 151 pixels. The first two become 75 and 45,
        // rounded down, and the last takes the remaining 31. The product is formed in long long so
        // that it cannot overflow an int.
        for (int c = first; c < m_nCols; ++c) {
            const auto i = static_cast<std::size_t>(c);
            const int w =
                c + 1 == m_nCols
                    ? left
                    : static_cast<int>(static_cast<long long>(m_widths[i]) * available / total);
            // The floor comes before the exact share. With 200, 10 and 90 in 90 pixels the middle
            // column would get 3 and is raised to 4; left is reduced by the raised width, so the
            // last column gets 26 and the sum is still 90.
            m_widths[i] = std::max(kMinimumColumnWidth, w);
            left -= m_widths[i];
        }
    }
    ApplyWidths();
}

void CGridCtrl::SetNormalCellBackground(const QColor& color) {
    m_background = color;
    viewport()->update();
}

// Fixed only stops the user from dragging; the program can still set sizes, so ApplyHeights keeps
// working. The same holds for columns and ApplyWidths.
void CGridCtrl::EnableRowResize(bool enable) {
    verticalHeader()->setSectionResizeMode(enable ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void CGridCtrl::EnableColumnResize(bool enable) {
    horizontalHeader()->setSectionResizeMode(enable ? QHeaderView::Interactive
                                                    : QHeaderView::Fixed);
}

// The flag is kept besides the view's mode because the model's flags and the Tab handling read it.
// Clearing the selection leaves the focus cell in place.
void CGridCtrl::EnableSelection(bool enable) {
    m_bSelection = enable;
    clearSelection();
    setSelectionMode(enable ? QAbstractItemView::ExtendedSelection
                            : QAbstractItemView::NoSelection);
}

// The flag matters as much as the triggers: mousePressEvent and focusNextPrevChild call edit()
// themselves and test it first, and the model derives its item flags from it.
void CGridCtrl::SetEditable(bool editable) {
    m_bEditable = editable;
    setEditTriggers(editable
                        ? (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed)
                        : QAbstractItemView::NoEditTriggers);
}

// Turns grid coordinates into a model index. With one fixed row and column, (1, 1) gives model
// cell (0, 0), while (0, 3) is a header and gives an invalid index, as does a cell outside the
// grid.
QModelIndex CGridCtrl::ModelIndex(int row, int col) const {
    if (row < m_nFixedRows || col < m_nFixedCols || row >= m_nRows || col >= m_nCols) return {};
    return m_model->index(row - m_nFixedRows, col - m_nFixedCols);
}

void CGridCtrl::SetFocusCell(int row, int col) {
    const QModelIndex index = ModelIndex(row, col);
    if (!index.isValid()) return;
    // The view scrolls to a new current cell as long as auto-scroll is on, so it is switched off
    // for the change and then put back to what it was.
    const bool scroll = hasAutoScroll();
    setAutoScroll(false);
    // NoUpdate moves the focus cell without touching the selection.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    setAutoScroll(scroll);
    viewport()->update();
}

void CGridCtrl::FocusCell(int row, int col) {
    const QModelIndex index = ModelIndex(row, col);
    if (!index.isValid()) return;
    EndEditing();
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    scrollTo(index);
    setFocus(Qt::OtherFocusReason);
    viewport()->update();
}

// Adds the fixed counts back to get grid coordinates; without a focus cell the result is (-1, -1),
// which IsValid rejects.
CCellID CGridCtrl::GetFocusCell() const {
    const QModelIndex index = currentIndex();
    if (!index.isValid()) return {};
    return {index.row() + m_nFixedRows, index.column() + m_nFixedCols};
}

void CGridCtrl::Redraw() {
    viewport()->update();
    horizontalHeader()->viewport()->update();
    verticalHeader()->viewport()->update();
    if (QAbstractButton* corner = CornerButton(this)) corner->update();
}

void CGridCtrl::EndEditing() {
    if (state() != QAbstractItemView::EditingState) return;
    // The cell being edited is the current one, so its index leads to the editor.
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool CGridCtrl::IsEditing() const { return state() == QAbstractItemView::EditingState; }

// Null as soon as editing has ended, even if the editor widget still exists. The combo box's
// activated handler relies on this to ignore late signals.
QWidget* CGridCtrl::EditorWidget() const {
    return IsEditing() ? indexWidget(currentIndex()) : nullptr;
}

// Ordinary cells are measured by the view, cells of the fixed row and column by the headers that
// draw them.
QRect CGridCtrl::CellRect(int row, int col) const {
    const QModelIndex index = ModelIndex(row, col);
    if (index.isValid()) {
        const QRect r = visualRect(index);
        // visualRect counts from the viewport, which starts below and to the right of the headers,
        // so the result is moved by the viewport's position.
        return r.isValid() ? r.translated(viewport()->geometry().topLeft()) : QRect();
    }
    if (row == 0 && m_nFixedRows > 0 && col >= m_nFixedCols && col < m_nCols) {
        const QHeaderView* h = horizontalHeader();
        const int section = col - m_nFixedCols;
        // The section position already takes scrolling into account; adding the header's own
        // position gives grid coordinates.
        return QRect(h->x() + h->sectionViewportPosition(section), h->y(), h->sectionSize(section),
                     h->height());
    }
    if (col == 0 && m_nFixedCols > 0 && row >= m_nFixedRows && row < m_nRows) {
        const QHeaderView* v = verticalHeader();
        const int section = row - m_nFixedRows;
        return QRect(v->x(), v->y() + v->sectionViewportPosition(section), v->width(),
                     v->sectionSize(section));
    }
    return {};
}

void CGridCtrl::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // Has to be read before the base class runs, because that makes the pressed cell the current
    // one and a first click would then look like a second. So the first click moves the focus cell
    // and the next one opens it.
    const bool wasFocus =
        index.isValid() && index == currentIndex() && state() != QAbstractItemView::EditingState;
    QTableView::mousePressEvent(event);
    if (wasFocus && m_bEditable && event->button() == Qt::LeftButton) edit(index);
}

void CGridCtrl::resizeEvent(QResizeEvent* event) { QTableView::resizeEvent(event); }

void CGridCtrl::paintEvent(QPaintEvent* event) { QTableView::paintEvent(event); }

int CGridCtrl::LeaveKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    const bool shift = (mods & Qt::ShiftModifier) != 0;
    const bool ctrl = (mods & Qt::ControlModifier) != 0;
    if ((mods & ~(Qt::ShiftModifier | Qt::ControlModifier)) != 0) return 0;
    switch (event.key()) {
        case Qt::Key_Tab: return ctrl ? (shift ? -1 : 1) : 0;
        case Qt::Key_Backtab: return ctrl ? -1 : 0;
        case Qt::Key_F6: return ctrl ? 0 : (shift ? -1 : 1);
        default: return 0;
    }
}

QModelIndex CGridCtrl::EndCell(bool last) const {
    const int rows = m_model->rowCount();
    const int cols = m_model->columnCount();
    if (rows <= 0 || cols <= 0) return {};
    return last ? m_model->index(rows - 1, cols - 1) : m_model->index(0, 0);
}

void CGridCtrl::LeaveGrid(bool next) {
    EndEditing();
    QTableView::focusNextPrevChild(next);
}

void CGridCtrl::focusInEvent(QFocusEvent* event) {
    // Entered by Tab (Shift+Tab), an editable grid starts at its first (last) cell, so that the
    // keys typed next land in a cell the frame shows and Tab walks every cell once before leaving;
    // a read-only grid keeps the cell chosen in it, if any.
    const bool byTab =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (byTab && (m_bEditable || !currentIndex().isValid())) {
        const QModelIndex start = EndCell(event->reason() == Qt::BacktabFocusReason);
        if (start.isValid()) {
            const bool scroll = hasAutoScroll();
            setAutoScroll(false);
            selectionModel()->setCurrentIndex(start, QItemSelectionModel::NoUpdate);
            setAutoScroll(scroll);
            scrollTo(start);
        }
    }
    QTableView::focusInEvent(event);
    viewport()->update();
}

void CGridCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Tab from the last cell (Shift+Tab from the first) keeps the edit and leaves the grid.
    const bool forward = hint == QAbstractItemDelegate::EditNextItem;
    if ((forward || hint == QAbstractItemDelegate::EditPreviousItem) &&
        currentIndex() == EndCell(forward)) {
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        QTableView::focusNextPrevChild(forward);
        return;
    }
    QTableView::closeEditor(editor, hint);
}

bool CGridCtrl::focusNextPrevChild(bool next) {
    // Tab from the focus cell goes where Tab from its editor goes: the next (previous) cell, opened
    // for typing, instead of the next control of the dialog; from the last cell (Shift+Tab: the
    // first) it leaves the grid.
    const QModelIndex current = currentIndex();
    if (m_bEditable && current.isValid() && state() != QAbstractItemView::EditingState &&
        current != EndCell(next)) {
        const QModelIndex target = moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier);
        if (target.isValid()) {
            selectionModel()->setCurrentIndex(target, m_bSelection
                                                          ? QItemSelectionModel::ClearAndSelect
                                                          : QItemSelectionModel::NoUpdate);
            if ((target.flags() & Qt::ItemIsEditable) != 0) edit(target);
            return true;
        }
    }
    return QTableView::focusNextPrevChild(next);
}

bool CGridCtrl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::KeyPress) {
        const int leave = LeaveKey(*static_cast<QKeyEvent*>(event));
        if (leave != 0) {
            event->setAccepted(true);
            LeaveGrid(leave > 0);
            return true;
        }
        return false;
    }
    // The corner of a grid with a fixed row and a fixed column shows cell (0, 0) like a header.
    if (event->type() == QEvent::Paint && watched == CornerButton(this)) {
        auto* corner = static_cast<QWidget*>(watched);
        QPainter painter(corner);
        QStyleOptionHeader option;
        option.initFrom(corner);
        // The corner never takes clicks, but reads like any other header.
        option.state |= QStyle::State_Enabled;
        option.palette.setCurrentColorGroup(QPalette::Active);
        option.rect = corner->rect();
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.textAlignment = Qt::AlignCenter;
        option.text = GetItemText(0, 0);
        corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}
