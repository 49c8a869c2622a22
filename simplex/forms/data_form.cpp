/*
 * Lays out three grids for editing a linear program and keeps their sizes and scrolling in
 * agreement. A change in a spin edit runs its handler, which stores the count in RowNum or ColNum
 * and resizes the two grids that share it. The sample buttons set both counts and then write
 * cells, while the random button works with the counts as they stand. Both ways end in WriteCell,
 * and the Text methods read the same grids back as typed, without checking that a cell holds a
 * number.
 */
#include "simplex/forms/data_form.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

#include "simplex/platform/application.h"
#include "simplex/platform/controls.h"
#include "simplex/platform/spin_edit.h"
#include "simplex/platform/status_bar.h"
#include "simplex/platform/string_grid.h"
#include "simplex/solver/text_grid.h"
#include "texts/texts.h"

using lp::texts::Tr;

// Null until a form is assigned. The main window's data command uses it without a check, so the
// form must exist before that command can run.
TDataForm* DataForm = nullptr;

namespace {

const QStringList kGridFont{QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                            QStringLiteral("DejaVu Sans")};

TStringGrid* MakeMatrix(QWidget* parent, int left, int top, int width, int height) {
    auto* grid = new TStringGrid(parent, left, top, width, height);
    grid->SetCellFont(kGridFont, 13, true);
    grid->SetEditing(true);
    return grid;
}

// The upper limit set here is the one for rows; the caller replaces it for columns. The value
// becomes 1 before any OnChange is attached, which agrees with the initial RowNum and ColNum.
TSpinEdit* MakeCount(QWidget* parent, int left, int top) {
    auto* spin = new TSpinEdit(parent, left, top, 41, 22);
    spin->MinValue = 1;
    spin->MaxValue = simplex::kMaxEquations;
    spin->SetMaxLength(2);
    spin->SetValue(1);
    return spin;
}

// Scrolls `follower` with `leader` along one direction, both ways: the rows of A and B, or the
// columns of A and C, stay in step. The follower shows a scroll bar across the other direction
// whenever the leader does, so that both have room for the same rows (columns) and their ends
// meet.
void ScrollTogether(TStringGrid* leader, TStringGrid* follower, Qt::Orientation along) {
    const bool vertical = along == Qt::Vertical;
    QScrollBar* lead = vertical ? leader->verticalScrollBar() : leader->horizontalScrollBar();
    QScrollBar* follow = vertical ? follower->verticalScrollBar() : follower->horizontalScrollBar();
    // The two connections do not chase each other: QScrollBar emits valueChanged only when the
    // value differs, so the echo of a move ends at once.
    QObject::connect(lead, &QScrollBar::valueChanged, follow, &QScrollBar::setValue);
    QObject::connect(follow, &QScrollBar::valueChanged, lead, &QScrollBar::setValue);
    // The leader's bar across, which takes room from its rows (columns), and the follower's.
    QScrollBar* across = vertical ? leader->horizontalScrollBar() : leader->verticalScrollBar();
    // The follower is the context object, so Qt drops the connection when that grid is destroyed.
    QObject::connect(across, &QScrollBar::rangeChanged, follower,
                     [follower, vertical](int min, int max) {
                         // A range with max above min means the leader has something to scroll.
                         // Ten columns of 50 need 500 pixels, more than A's width of 337, so A
                         // gets a horizontal bar and B is made to show one too.
                         const Qt::ScrollBarPolicy policy =
                             max > min ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
                         if (vertical)
                             follower->setHorizontalScrollBarPolicy(policy);
                         else
                             follower->setVerticalScrollBarPolicy(policy);
                     });
    // The starting state, before the leader has reported a range; from then on the handler above
    // decides.
    if (vertical)
        follower->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    else
        follower->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

}  // namespace

TDataForm::TDataForm() {
    SetCaption(QString::fromUtf8(Tr("Исходные данные")));
    SetBounds(0, 0, 466, 339);
    SetColor(QColor(0, 128, 0));
    QWidget* client = Client();

    MatrixA = MakeMatrix(client, 8, 8, 337, 185);
    MatrixB = MakeMatrix(client, 360, 8, 89, 185);
    MatrixC = MakeMatrix(client, 8, 208, 337, 41);
    // A's rows are B's, A's columns are C's: they scroll together.
    ScrollTogether(MatrixA, MatrixB, Qt::Vertical);
    ScrollTogether(MatrixA, MatrixC, Qt::Horizontal);

    Label1 = new TLabel(client, QString::fromUtf8(Tr("&Строк")), 352, 208);
    Label2 = new TLabel(client, QString::fromUtf8(Tr("Сто&лбцов")), 352, 232);
    for (TLabel* label : {Label1, Label2}) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(pal);
    }
    SpinEdit1 = MakeCount(client, 408, 208);
    SpinEdit2 = MakeCount(client, 408, 232);
    // MakeCount has set the limit for equations; this count is of variables and has its own.
    SpinEdit2->MaxValue = simplex::kMaxVariables;
    // Alt and a label's letter put the keyboard into its count.
    Label1->setBuddy(SpinEdit1->Edit());
    Label2->setBuddy(SpinEdit2->Edit());
    for (TLabel* label : {Label1, Label2}) label->adjustSize();  // the '&' is no longer shown

    Button1 = new TButton(client, QString::fromUtf8(Tr("&Пример 2.6")), 16, 264, 137, 25);
    Button2 = new TButton(client, QString::fromUtf8(Tr("&Задание 2.6")), 160, 264, 137, 25);
    Button3 = new TButton(client, QString::fromUtf8(Tr("Слу&чайные")), 304, 264, 137, 25);

    MyStatus = new TStatusBar(this, {50, 50});
    SetStatusBar(MyStatus);

    OnCreate = [this] { FormCreate(); };
    SpinEdit1->OnChange = [this] { SpinEdit1Change(); };
    SpinEdit2->OnChange = [this] { SpinEdit2Change(); };
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    // One handler serves all three grids, so panel 0 shows the position in whichever grid was
    // selected last, without naming the grid.
    for (TStringGrid* grid : {MatrixA, MatrixB, MatrixC}) {
        grid->OnSelectCell = [this](int col, int row, bool& canSelect) {
            MatrixASelectCell(col, row, canSelect);
        };
    }
}

void TDataForm::keyPressEvent(QKeyEvent* event) {
    // Escape together with a modifier is not taken here and goes on to TForm like other keys.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        Close();
        return;
    }
    TForm::keyPressEvent(event);
}

void TDataForm::FormCreate() {
    // Half the screen less half the form centres it: a height of 339 on a screen of 1080 gives 540
    // - 169 = 371.
    SetTop(Screen->Height() / 2 - Height() / 2);
    SetLeft(Screen->Width() / 2 - Width() / 2);
}

void TDataForm::SpinEdit1Change() {
    // RowNum is also what RowCount() reports to the solver, so it has to change together with the
    // grids.
    RowNum = SpinEdit1->Value();
    MatrixA->SetRowCount(RowNum);
    MatrixB->SetRowCount(RowNum);
    // A and B need equal row heights, since their scroll bars exchange plain values. The loop
    // comes after the counts are set, so that rows just added get the height as well.
    for (int row = 0; row < RowNum; ++row) {
        MatrixA->SetRowHeights(row, 20);
        MatrixB->SetRowHeights(row, 20);
    }
    MatrixC->SetRowHeights(0, 20);
}

void TDataForm::SpinEdit2Change() {
    ColNum = SpinEdit2->Value();
    MatrixA->SetColCount(ColNum);
    MatrixC->SetColCount(ColNum);
    // Equal widths keep each column of C under the same column of A while they scroll.
    for (int col = 0; col < ColNum; ++col) {
        MatrixA->SetColWidths(col, 50);
        MatrixC->SetColWidths(col, 50);
    }
    MatrixB->SetColWidths(0, 50);
}

// The counts go in before the cells, because the grids take their size from the spin edits' change
// handlers and the sample's cells need rows and columns to land in.
void TDataForm::LoadSample(const simplex::TSampleProblem& sample) {
    SpinEdit1->SetValue(sample.Rows);
    SpinEdit2->SetValue(sample.Cols);
    simplex::WriteSample(sample,
                         [this](simplex::TGridId grid, std::int32_t col, std::int32_t row,
                                const std::string& text) { WriteCell(grid, col, row, text); });
}

void TDataForm::Button1Click() { LoadSample(simplex::Example26()); }

void TDataForm::Button2Click() { LoadSample(simplex::Task26()); }

// Leaves the counts alone: the numbers are made for the size the user has chosen.
void TDataForm::Button3Click() {
    simplex::WriteRandom(RowNum, ColNum, simplex::ProgramRandom(),
                         [this](simplex::TGridId grid, std::int32_t col, std::int32_t row,
                                const std::string& text) { WriteCell(grid, col, row, text); });
}

void TDataForm::MatrixASelectCell(int col, int row, bool& canSelect) {
    MyStatus->SetPanelText(0, QString::fromStdString(simplex::CellPositionText(col, row)));
    canSelect = true;
}

// The column comes before the row, as in the grids' own calls. A grid id other than A or B selects
// C.
void TDataForm::WriteCell(simplex::TGridId grid, std::int32_t col, std::int32_t row,
                          const std::string& text) {
    TStringGrid* target = grid == simplex::TGridId::A   ? MatrixA
                          : grid == simplex::TGridId::B ? MatrixB
                                                        : MatrixC;
    target->SetCells(col, row, QString::fromStdString(text));
}

std::string TDataForm::TextA(std::int32_t col, std::int32_t row) const {
    return MatrixA->Cells(col, row).toStdString();
}

// B is a single column, so its column index is fixed at 0; C below is a single row in the same
// way.
std::string TDataForm::TextB(std::int32_t row) const {
    return MatrixB->Cells(0, row).toStdString();
}

std::string TDataForm::TextC(std::int32_t col) const {
    return MatrixC->Cells(col, 0).toStdString();
}
