// The engine against an independent solver: random small problems with all three relation signs,
// both goals, feasible, infeasible and unbounded ones, solved by the big-M run ("Результат") and by
// glpsol in exact arithmetic. Status and optimum must agree; the only disagreement the method
// allows is big-M calling the objective unbounded on a problem that has no plan at all.
//
// Replay: QUARVEX_DIFFERENTIAL_SEED=<seed> picks another series; a failure prints the seed, the
// case number, the problem file (for quarvex-solve) and the LP file (for glpsol).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "quarvex/engine/big_m_run.h"
#include "quarvex/engine/problem_store.h"
#include "quarvex/problem/problem_file.h"
#include "tests/quarvex/differential/fraction_value.h"
#include "tests/quarvex/differential/random_problem.h"
#include "tests/support/glpsol.h"

namespace {

using CStatus = CLpStatus;  // the engine's answer in glpsol's terms

struct CAnswer {
    CStatus status = CStatus::Other;
    long double value = 0;  // the optimum, when there is one
    std::string exact;      // the engine's fraction text
    std::string detail;
};

CAnswer SolveWithEngine(const CRandomProblem& random) {
    CTypedProblem problem = random.Typed();
    CProblemStore store;
    if (auto refusal = store.Build(problem).m_refusal)
        return {CStatus::Other, 0, "", refusal->m_strText};
    CBigMRun run(store);
    run.Start();
    run.ToEnd();
    CAnswer answer;
    switch (run.Outcome()) {
        case CRunOutcome::Unique:
        case CRunOutcome::Many: {
            answer.status = CStatus::Optimal;
            CFraction f = store.m_table[store.IndexRow()][1];
            if (!random.max) f = f * CFraction(-1);
            answer.exact = f.ToString();
            answer.value = ApproximateValue(answer.exact);
            break;
        }
        case CRunOutcome::Unbounded: answer.status = CStatus::Unbounded; break;
        case CRunOutcome::Artificial: answer.status = CStatus::Infeasible; break;
        default:
            answer.status = CStatus::Other;
            answer.detail = OutcomeName(run.Outcome());
            break;
    }
    return answer;
}

// What a series of problems reached, by glpsol's status.
struct CTally {
    int counts[4] = {0, 0, 0, 0};
    int allowed = 0;  // big-M called a problem without a plan unbounded
    int signs[3] = {0, 0, 0};
    int goals[2] = {0, 0};
};

// Solves one problem both ways and checks that they agree; counts what it saw.
void CompareOne(const CRandomProblem& problem, const CGlpsol& glpsol, const std::string& where,
                CTally& tally) {
    for (const std::string& s : problem.signs) ++tally.signs[s == "<=" ? 0 : s == ">=" ? 1 : 2];
    ++tally.goals[problem.max ? 0 : 1];
    const CAnswer engine = SolveWithEngine(problem);
    const CLinearProgram lp = problem.Program();
    const CGlpsolAnswer glpk = glpsol.Solve(lp);
    ++tally.counts[static_cast<int>(glpk.status)];

    const auto file = std::get<std::string>(ProblemToFileText(problem.Typed()));
    const std::string replay = where + "\nproblem file:\n" + file + "\nLP file:\n" + LpText(lp) +
                               "glpsol: " + glpk.detail +
                               "\nengine: " + LpStatusName(engine.status) + " " + engine.exact +
                               " " + engine.detail;
    if (engine.status == CStatus::Unbounded && glpk.status == CStatus::Infeasible) {
        ++tally.allowed;  // big-M's own weakness: no plan, yet a column with no positive entry
        return;
    }
    ASSERT_NE(glpk.status, CStatus::Other) << replay;
    ASSERT_EQ(engine.status, glpk.status) << replay;
    if (engine.status == CStatus::Optimal) {
        const long double tolerance = 1e-12L * std::max<long double>(1, std::fabs(glpk.value));
        EXPECT_LE(std::fabs(engine.value - glpk.value), tolerance) << replay;
    }
}

TEST(Differential, EngineAgreesWithGlpsolOnRandomSmallProblems) {
    ASSERT_TRUE(CGlpsol::Runs()) << "glpsol (glpk-utils) is needed";
    const std::uint64_t seed = SeriesSeed();
    const CGlpsol glpsol;
    constexpr int kProblems = 300;
    CTally tally;
    for (int index = 0; index < kProblems; ++index) {
        std::mt19937_64 random(seed * 1000003u + static_cast<std::uint64_t>(index));
        const std::string where =
            "seed " + std::to_string(seed) + ", case " + std::to_string(index);
        ASSERT_NO_FATAL_FAILURE(CompareOne(MakeRandomProblem(random), glpsol, where, tally));
    }
    std::printf(
        "seed %llu: %d optimal, %d unbounded, %d infeasible; big-M called %d problems without a "
        "plan unbounded\n",
        static_cast<unsigned long long>(seed), tally.counts[0], tally.counts[1], tally.counts[2],
        tally.allowed);
    // The series must reach every kind of problem it is meant to compare.
    EXPECT_GT(tally.counts[0], 0);
    EXPECT_GT(tally.counts[1], 0);
    EXPECT_GT(tally.counts[2], 0);
    EXPECT_GT(tally.signs[0] * tally.signs[1] * tally.signs[2], 0);
    EXPECT_GT(tally.goals[0] * tally.goals[1], 0);
}

// Dense problems of growing size, 12 x 12 to 30 x 30, whose exact values leave 64 bits on the way:
// every run ends in an answer (no fault), the same as glpsol's, with the same optimum.
TEST(Differential, EngineAgreesWithGlpsolOnDenseMediumProblems) {
    ASSERT_TRUE(CGlpsol::Runs()) << "glpsol (glpk-utils) is needed";
    const std::uint64_t seed = SeriesSeed();
    const CGlpsol glpsol;
    CTally tally;
    for (int size = 12; size <= 30; size += 3) {
        for (int index = 0; index < 4; ++index) {
            std::mt19937_64 random(seed * 7919u + static_cast<std::uint64_t>(size * 100 + index));
            const std::string where = "seed " + std::to_string(seed) + ", size " +
                                      std::to_string(size) + ", case " + std::to_string(index);
            ASSERT_NO_FATAL_FAILURE(
                CompareOne(MakeDenseProblem(random, size), glpsol, where, tally));
        }
    }
    std::printf("seed %llu: %d optimal, %d unbounded, %d infeasible, %d allowed\n",
                static_cast<unsigned long long>(seed), tally.counts[0], tally.counts[1],
                tally.counts[2], tally.allowed);
    EXPECT_GT(tally.counts[0], 0);
    EXPECT_GT(tally.counts[2], 0);
}

}  // namespace
