// Every Netlib instance in tests/data/netlib solved end to end: the problem file read as the
// editor reads it, the starting table built, "Результат" pressed, and the optimum compared with
// glpsol --exact on the same instance's MPS file. Their exact values run far beyond 64 bits.
// Then the CPLEX LP files quarvex writes (of the MPS files read directly, and of the example
// problems) given to glpsol: it reads them and reaches the same optimum.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "quarvex/engine/big_m_run.h"
#include "quarvex/engine/problem_store.h"
#include "quarvex/problem/lp_file.h"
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

// The LP text quarvex writes of a problem, in glpsol's folder.
std::filesystem::path WrittenLp(const CGlpsol& glpsol, const CTypedProblem& problem,
                                const std::string& name) {
    auto text = ProblemToLpText(problem);
    if (const auto* fault = std::get_if<CProblemFileFault>(&text)) {
        ADD_FAILURE() << name << ": " << fault->m_strMessage;
        return {};
    }
    const auto path = glpsol.Folder() / (name + ".written.lp");
    std::ofstream(path, std::ios::binary) << std::get<std::string>(text);
    return path;
}

TEST(Netlib, GlpsolReadsTheLpWrittenOfEachMpsFileAndReachesTheSameOptimum) {
    ASSERT_TRUE(CGlpsol::Runs()) << "glpsol (glpk-utils) is needed";
    const CGlpsol glpsol;
    for (const auto& entry : std::filesystem::directory_iterator(kNetlib)) {
        if (entry.path().extension() != ".mps") continue;
        const std::string name = entry.path().stem().string();
        auto read = ReadLpFile(entry.path().string(), CProblemFormat::Mps);
        ASSERT_TRUE(std::holds_alternative<CTypedProblem>(read)) << name;
        const std::filesystem::path lp = WrittenLp(glpsol, std::get<CTypedProblem>(read), name);
        ASSERT_FALSE(lp.empty());
        const CGlpsolAnswer fromLp = glpsol.SolveLp(lp);
        const CGlpsolAnswer fromMps = glpsol.SolveMps(entry.path());
        ASSERT_EQ(fromLp.status, CLpStatus::Optimal) << name << ": " << fromLp.detail;
        ASSERT_EQ(fromMps.status, CLpStatus::Optimal) << name << ": " << fromMps.detail;
        // The LP file holds each double of the MPS file exactly (its shortest decimal), so
        // glpsol's exact simplex meets the same problem.
        EXPECT_EQ(fromLp.value, fromMps.value) << name;

        // And quarvex's own run of the problem read from the MPS file.
        CProblemStore store;
        ASSERT_FALSE(store.Build(std::get<CTypedProblem>(read)).m_refusal.has_value()) << name;
        CBigMRun run(store);
        EXPECT_FALSE(run.Start().has_value()) << name;
        run.ToEnd();
        const CFraction minimum = store.m_table[store.IndexRow()][1] * CFraction(-1);
        EXPECT_LE(std::fabs(ApproximateValue(minimum.ToString()) - fromLp.value),
                  1e-10L * std::max<long double>(1, std::fabs(fromLp.value)))
            << name;
    }
}

TEST(Examples, GlpsolReadsTheLpWrittenOfEachExampleAndReachesTheSameEnd) {
    ASSERT_TRUE(CGlpsol::Runs()) << "glpsol (glpk-utils) is needed";
    const CGlpsol glpsol;
    const std::filesystem::path examples = std::filesystem::path(LP_SOURCE_DIR) / "examples";
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(examples)) {
        if (entry.path().extension() != ".txt") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        auto read = ReadProblemFile(entry.path().string(), CTypedProblem());
        ASSERT_TRUE(std::holds_alternative<CTypedProblem>(read));
        const CTypedProblem& problem = std::get<CTypedProblem>(read);
        // A problem with a number of no finite decimal form cannot go to an LP file (its
        // refusal is tested with the writer).
        if (std::holds_alternative<CProblemFileFault>(ProblemToLpText(problem))) continue;
        const CGlpsolAnswer answer = glpsol.SolveLp(WrittenLp(glpsol, problem, name));
        CProblemStore store;
        ASSERT_FALSE(store.Build(problem).m_refusal.has_value());
        CBigMRun run(store);
        run.Start();
        run.ToEnd();
        switch (run.Outcome()) {
            case CRunOutcome::Unique:
            case CRunOutcome::Many: {
                ASSERT_EQ(answer.status, CLpStatus::Optimal) << answer.detail;
                CFraction value = store.m_table[store.IndexRow()][1];
                if (problem.IsMin()) value = value * CFraction(-1);
                EXPECT_LE(std::fabs(ApproximateValue(value.ToString()) - answer.value),
                          1e-10L * std::max<long double>(1, std::fabs(answer.value)));
                break;
            }
            case CRunOutcome::Unbounded: EXPECT_EQ(answer.status, CLpStatus::Unbounded); break;
            case CRunOutcome::Artificial: EXPECT_EQ(answer.status, CLpStatus::Infeasible); break;
            default: ADD_FAILURE() << OutcomeName(run.Outcome());
        }
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

}  // namespace
