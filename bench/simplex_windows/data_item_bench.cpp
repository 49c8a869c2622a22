// "Файл" -> "Исходные данные" on the largest problem the data form accepts (50 x 50, feasible and
// dense): both searches run, both result windows take every tableau into their grids and are drawn
// once. The first search makes about 170 tableaux, so the basic-solution grid holds some 900,000
// cells; this is where the window layer's grid has to keep up with the solver.
// Target: under 50 ms a press, wall time, the searches on their own thread included (28-36 ms
// measured, as before the run moved onto that thread).
#include <QApplication>
#include <QEvent>

#include <benchmark/benchmark.h>

#include "simplex/forms/data_form.h"
#include "simplex/forms/main_form.h"
#include "simplex/forms/op_form.h"
#include "simplex/forms/opt_form.h"
#include "simplex/forms/start_up.h"
#include "simplex/platform/application.h"
#include "simplex/platform/spin_edit.h"
#include "simplex/platform/string_grid.h"

namespace {

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "simplex_windows_bench";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication app(argc, argv);
    }
}

// A x = B with A of whole numbers 1..50 and B the row sums, so x = (1, ..., 1) is feasible.
void FillFeasible(TDataForm& form) {
    form.SpinEdit1->SetValue(50);
    form.SpinEdit2->SetValue(50);
    unsigned seed = 1;
    auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % range);
    };
    for (int i = 0; i < 50; ++i) {
        int sum = 0;
        for (int j = 0; j < 50; ++j) {
            const int v = 1 + next(50);
            sum += v;
            form.MatrixA->SetCells(j, i, QString::number(v));
        }
        form.MatrixB->SetCells(0, i, QString::number(sum));
    }
    for (int j = 0; j < 50; ++j) form.MatrixC->SetCells(j, 0, QString::number(next(30)));
}

// Counts the times a grid's cells are drawn.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
    int paints = 0;
};

void BM_DataItemLargestFeasible(benchmark::State& state) {
    EnsureApplication();
    SetMessageAnswerer([](const TMessageRecord&) { return static_cast<int>(mrOk); });
    SetModalAnswerer([](TForm& form) { form.Close(); });
    CreateSimplexForms();
    FillFeasible(*DataForm);
    PaintCounter basicPaints;
    PaintCounter optimalPaints;
    OpForm->Monitor->viewport()->installEventFilter(&basicPaints);
    OptForm->Monitor->viewport()->installEventFilter(&optimalPaints);
    for (auto _ : state) {
        AnswerForm->DataItemClick();
        // The windows lay themselves out and draw what is on screen, as the event loop would
        // right after the command.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(OpForm->Monitor->RowCount());
    }
    state.counters["grid_rows"] = OpForm->Monitor->RowCount();
    state.counters["basic_paints"] = basicPaints.paints;
    state.counters["optimal_paints"] = optimalPaints.paints;
    DestroySimplexForms();
    SetModalAnswerer({});
    SetMessageAnswerer({});
}
BENCHMARK(BM_DataItemLargestFeasible)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
