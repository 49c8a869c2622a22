// Every Netlib instance in tests/data/netlib solved end to end: the problem file read as the
// editor reads it, the starting table built, "Результат" pressed, and the optimum compared with
// glpsol --exact on the same instance's MPS file. Their exact values run far beyond 64 bits.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "quarvex/engine/big_m_run.h"
#include "quarvex/engine/problem_store.h"
#include "quarvex/problem/problem_file.h"
#include "tests/quarvex/differential/fraction_value.h"
#include "tests/support/glpsol.h"

namespace {

const std::filesystem::path kNetlib = std::filesystem::path(LP_SOURCE_DIR) / "tests/data/netlib";

// glpsol's optimum of an MPS file, or NaN.
long double GlpsolOptimum(const CGlpsol& glpsol, const std::filesystem::path& mps) {
    const CGlpsolAnswer answer = glpsol.SolveMps(mps);
    return answer.status == CLpStatus::Optimal ? answer.value : std::nanl("");
}

TEST(Netlib, EveryInstanceSolvesToItsOptimum) {
    ASSERT_TRUE(CGlpsol::Runs()) << "glpsol (glpk-utils) is needed";
    const CGlpsol glpsol;
    int instances = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kNetlib)) {
        if (entry.path().extension() != ".txt") continue;
        const std::string name = entry.path().stem().string();
        auto read = ReadProblemFile(entry.path().string(), CTypedProblem());
        ASSERT_TRUE(std::holds_alternative<CTypedProblem>(read)) << name;
        CTypedProblem problem = std::get<CTypedProblem>(read);
        CProblemStore store;
        ASSERT_FALSE(store.Build(problem).m_refusal.has_value()) << name;
        CBigMRun run(store);
        EXPECT_FALSE(run.Start().has_value()) << name;
        run.ToEnd();
        ASSERT_TRUE(run.Outcome() == CRunOutcome::Unique || run.Outcome() == CRunOutcome::Many)
            << name << ": " << OutcomeName(run.Outcome());
        // The store holds the maximisation form; every instance is a minimum.
        const CFraction minimum = store.m_table[store.IndexRow()][1] * CFraction(-1);
        const long double expected =
            GlpsolOptimum(glpsol, entry.path().parent_path() / (name + ".mps"));
        ASSERT_FALSE(std::isnan(expected)) << name << ": glpsol found no optimum";
        const long double value = ApproximateValue(minimum.ToString());
        // glpsol reads the MPS numbers as doubles (0.1 is not exact there), the engine reads the
        // decimal texts exactly: the optima agree to about twelve digits, not to the last one.
        EXPECT_LE(std::fabs(value - expected),
                  1e-10L * std::max<long double>(1, std::fabs(expected)))
            << name << ": " << minimum.ToString() << " against glpsol's " << expected;
        if (name == "afiro") {
            EXPECT_EQ(minimum.ToString(), "-406659/875");
        }
        ++instances;
    }
    EXPECT_EQ(instances, 7);
}

}  // namespace
