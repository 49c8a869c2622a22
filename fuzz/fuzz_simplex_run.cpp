// A whole simplex run on small problems: numbers typed into the data form (small integers and
// short decimals, as a class would type them) or the "Случайные" data of a few presses, solved
// by both searches as the main form runs them, sometimes with little storage so that a search
// stops with "Ошибка памяти". Every run must end in one of the solver's outcomes: a basic and an
// optimal plan, an unbounded objective, an infeasible problem, or "Ошибка памяти" where the
// storage was cut short.
//
// Each search has room for one tableau per basis: running out of it means the search returned to
// a basis it had and went on (rounding once kept a search stepping between two bases for ever;
// seed cycling_two_bases), a fault.
//
// The solver's sign tests use a tolerance in the units of the data, and on these inputs every plan
// must be right: each plan taken, basic or optimal, solves A.X = B and is non-negative,
// recomputed here from the typed texts, an optimal plan agrees with F(X), no plan carries the
// solver's warning mark (Unreliable: its own check found the plan broken), and no search stops at
// the repeat guard without an answer. Without the tolerance these failed: an entry left by
// rounding (2.7e-20 where the exact value is 0) taken as the key element led to a wrong "optimal"
// plan (seed roundoff_pivot_wrong_optimum); a basic variable left a hair below zero (-4.2e-18) at
// the end of the first search made the second one step to a plan with a negative variable (seed
// roundoff_negative_plan); deltas a hair below zero kept two bases alternating (seed
// cycling_two_bases). Nor may a right ending carry the mark of an unconfirmed certificate: the
// checks that solve multipliers, vertices and rays from the data took the solve's own residues
// (1e-20) for signs where every term of a sum was such a residue (seeds
// dependent_multipliers_residue, degenerate_vertex_residue, basic_delta_residue,
// dropped_equation_residue, nonbasic_delta_residue).
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/simplex_road.h"
#include "simplex/solver/float_text.h"

namespace {

using fuzz::Check;

std::string TypedNumber(FuzzedDataProvider& in) {
    const int whole = in.ConsumeIntegralInRange(-9, 9);
    switch (in.ConsumeIntegralInRange(0, 7)) {
        case 0:
            return std::to_string(whole) + "." + std::to_string(in.ConsumeIntegralInRange(0, 99));
        case 1: return "0";
        default: return std::to_string(whole);
    }
}

double Value(const std::string& text) { return simplex::StrToFloat(text); }

// Any ending: confirmed by the solver's own check of its certificate. A plan the solver took: not
// marked, finite, non-negative within 1e-7 * (1 + max|X|), every typed equation within
// 1e-7 * (1 + |B_i| + sum |A_ij x_j|), and F(X) = C.X.
void CheckPlan(const simplex::TDataTexts& texts, const simplex::TSimpTable& table) {
    Check(table.Outcome() != simplex::TOutcome::Stalled, "a search ends with an answer");
    Check(!table.Unconfirmed, "the solver's own check confirms the ending by its certificate");
    if (table.Outcome() != simplex::TOutcome::Plan) return;
    Check(!table.Unreliable, "the solver's own check finds the plan sound");
    const std::int32_t m = texts.RowNum;
    const std::int32_t n = texts.ColNum;
    Check(table.X.size() == static_cast<std::size_t>(n) + 1, "X holds F and every variable");
    double largest = 0.0;
    double objective = 0.0, objectiveScale = 1.0;
    for (std::int32_t j = 0; j < n; ++j) {
        const double x = table.X[j + 1];
        Check(std::isfinite(x), "a plan is finite");
        largest = std::max(largest, std::fabs(x));
        objective += Value(texts.C[j]) * x;
        objectiveScale += std::fabs(Value(texts.C[j]) * x);
    }
    Check(std::fabs(objective - table.X[0]) <= 1e-7 * objectiveScale, "F(X) is C.X");
    for (std::int32_t j = 0; j < n; ++j)
        Check(table.X[j + 1] >= -1e-7 * (1.0 + largest), "a plan is non-negative");
    for (std::int32_t i = 0; i < m; ++i) {
        double lhs = 0.0, scale = 1.0 + std::fabs(Value(texts.B[i]));
        for (std::int32_t j = 0; j < n; ++j) {
            lhs += Value(texts.A[i][j]) * table.X[j + 1];
            scale += std::fabs(Value(texts.A[i][j]) * table.X[j + 1]);
        }
        Check(std::fabs(lhs - Value(texts.B[i])) <= 1e-7 * scale, "a plan solves A.X = B");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    simplex::TDataTexts texts;
    const bool random = in.ConsumeIntegralInRange(0, 3) == 0;
    if (random) {
        texts.RowNum = in.ConsumeIntegralInRange(1, 8);
        texts.ColNum = in.ConsumeIntegralInRange(1, 8);
        simplex::TRandomGenerator generator;
        const int presses = in.ConsumeIntegralInRange(1, 4);
        for (int k = 0; k < presses; ++k) simplex::FillRandom(texts, generator);
    } else {
        texts.RowNum = in.ConsumeIntegralInRange(1, 5);
        texts.ColNum = in.ConsumeIntegralInRange(1, 6);
        for (std::int32_t i = 0; i < texts.RowNum; ++i) {
            for (std::int32_t j = 0; j < texts.ColNum; ++j) texts.A[i][j] = TypedNumber(in);
            texts.B[i] = TypedNumber(in);
        }
        for (std::int32_t j = 0; j < texts.ColNum; ++j) texts.C[j] = TypedNumber(in);
    }
    const std::int32_t m = texts.RowNum;
    const std::int32_t n = texts.ColNum;

    // Either room for a few tableaux only, where "Ошибка памяти" is an expected end, or room for
    // one tableau per basis.
    const bool tight = in.ConsumeIntegralInRange(0, 7) == 0;
    const std::size_t tables =
        tight ? in.ConsumeIntegralInRange<std::size_t>(1, 6) : fuzz::SearchTableauBound(m, n);
    simplex::TSearchSettings settings;
    settings.StorageLimit = tables * fuzz::TableauFloats(m, n);

    fuzz::TSimplexRun run;
    fuzz::RunBothSearches(texts, run, settings);
    if (run.MemoryError()) {
        Check(tight, "a search returned to a basis it had (ran out of room)");
        return 0;
    }
    const simplex::TTwoSearches& searches = run.searches;
    CheckPlan(texts, searches.Basic);
    if (searches.Optimal) CheckPlan(texts, *searches.Optimal);
    return 0;
}
