// The plane picture of the graphical method: one redraw at the window's size with a path of ten
// tables, as the window repaints after a step or a resize (target: well under a frame, 16 ms),
// and the exact geometry of the set, which is found once per problem.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>

#include "quarvex/plane_picture/plane_picture.h"

namespace {

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "quarvex_graphical_bench";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance() == nullptr) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication application(argc, argv);
    }
}

// Max x1 + x2 over twelve tangents of a circle of radius 10 around (12, 12), in fractions: a
// polygon of twelve vertices with fractional coordinates, and a few far-off lines.
CPlaneProblem TwelveSides() {
    CPlaneProblem problem;
    for (int k = 0; k < 12; ++k) {
        const double angle = 2 * M_PI * k / 12;
        const auto a1 = static_cast<std::int64_t>(std::lround(std::cos(angle) * 100));
        const auto a2 = static_cast<std::int64_t>(std::lround(std::sin(angle) * 100));
        // a·x <= a·(12, 12) + 10·|a|, with |a| about 100.
        problem.m_rows.push_back({CFraction(0, a1, 7), CFraction(0, a2, 7), CRelation::LessEqual,
                                  CFraction(0, 12 * (a1 + a2) + 1000, 7)});
    }
    problem.m_c1 = CFraction(1);
    problem.m_c2 = CFraction(0, 1, 2);
    return problem;
}

std::vector<CPathPoint> TenTables(const CPlaneSet& set) {
    std::vector<CPathPoint> path;
    // The start outside the set with artificial values, then nine tables along the vertices.
    path.push_back({{CFraction(0), CFraction(0)}, 1, true, false});
    for (int t = 2; t <= 10; ++t) {
        const CPlanePoint& v = set.m_vertices[static_cast<std::size_t>(t) % set.m_vertices.size()];
        path.push_back({v, t, false, true});
    }
    return path;
}

void BM_RedrawWithTenStepPath(benchmark::State& state) {
    EnsureApplication();
    CPlanePicture picture(TwelveSides(), static_cast<int>(state.range(0)));
    picture.SetPath(TenTables(picture.Set()));
    QImage image(900, 620, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        picture.Paint(painter, QRectF(0, 0, 900, 620));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(state.range(0) == 0 ? "fractions" : "decimals");
}
BENCHMARK(BM_RedrawWithTenStepPath)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GeometryOfTheSet(benchmark::State& state) {
    const CPlaneProblem problem = TwelveSides();
    for (auto _ : state) {
        const CPlaneSet set = FindPlaneSet(problem);
        benchmark::DoNotOptimize(FindPlaneOptimum(problem, set));
    }
}
BENCHMARK(BM_GeometryOfTheSet)->Unit(benchmark::kMillisecond);

}  // namespace
