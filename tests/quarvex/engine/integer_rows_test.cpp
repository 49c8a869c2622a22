// The integer rows against the fractions: a run to the end on integer rows (no table listener)
// must take the same steps, end the same way and leave the same table, stored form of every cell
// included, as the same run on the store's fractions (a listener forces those).
#include "quarvex/engine/integer_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "quarvex/engine/big_m_run.h"
#include "quarvex/engine/key_element.h"
#include "quarvex/engine/stopping_tests.h"
#include "quarvex/problem/problem_file.h"
#include "tests/quarvex/engine/store_fixture.h"
#include "tests/support/typed_problem_fixture.h"

namespace {

std::string Steps(const std::vector<CBigMStep>& steps) {
    std::string text;
    for (const CBigMStep& s : steps)
        text += "(" + std::to_string(s.m_nRow) + "," + std::to_string(s.m_nColumn) +
                (s.m_bBlandSwitch ? ")B" : ")");
    return text;
}

// Runs the store to the end on fractions and on integer rows in each of their forms, after the
// same hand steps, and compares everything the runs leave.
void ExpectSameRun(const CProblemStore& built, const std::string& problem,
                   const std::vector<CBigMStep>& handSteps = {}) {
    for (const CRowsForm form : {CRowsForm::Tableau, CRowsForm::Inverse}) {
        const std::string name =
            problem + (form == CRowsForm::Tableau ? " (tableau)" : " (inverse)");
        CProblemStore onFractions = built, onIntegers = built;
        CBigMRun fractions(onFractions), integers(onIntegers);
        fractions.SetTableListener([](const CProblemStore&) {});
        integers.SetRowsForm(form);
        ASSERT_FALSE(fractions.Start().has_value()) << name;
        ASSERT_FALSE(integers.Start().has_value()) << name;
        for (const CBigMStep& s : handSteps) {
            fractions.Manual(s.m_nRow, s.m_nColumn);
            integers.Manual(s.m_nRow, s.m_nColumn);
        }
        const CBigMResult a = fractions.ToEnd();
        const CBigMResult b = integers.ToEnd();
        EXPECT_EQ(Steps(a.m_steps), Steps(b.m_steps)) << name;
        ASSERT_TRUE(a.m_end && b.m_end) << name;
        EXPECT_EQ(a.m_end->m_end, b.m_end->m_end) << name;
        EXPECT_EQ(a.m_end->m_nColumn, b.m_end->m_nColumn) << name;
        EXPECT_EQ(a.m_end->m_nRow, b.m_end->m_nRow) << name;
        EXPECT_EQ(a.m_end->m_step, b.m_end->m_step) << name;
        ASSERT_EQ(a.m_end->m_firstPlan.size(), b.m_end->m_firstPlan.size()) << name;
        for (std::size_t j = 0; j < a.m_end->m_firstPlan.size(); ++j)
            EXPECT_EQ(StoredForm(a.m_end->m_firstPlan[j]), StoredForm(b.m_end->m_firstPlan[j]))
                << name;
        EXPECT_EQ(fractions.IsBlandRule(), integers.IsBlandRule()) << name;
        EXPECT_EQ(onFractions.m_basis, onIntegers.m_basis) << name;
        int differing = 0;
        for (int r = 0; r <= onFractions.m_nEquations + 1; ++r)
            for (int c = 0; c <= onFractions.m_nColumns + 1; ++c)
                if (StoredForm(onFractions.m_table[r][c]) != StoredForm(onIntegers.m_table[r][c]) &&
                    ++differing <= 3)
                    ADD_FAILURE() << name << ": cell [" << r << "][" << c << "] "
                                  << StoredForm(onFractions.m_table[r][c]) << " against "
                                  << StoredForm(onIntegers.m_table[r][c]);
    }
}

TEST(IntegerRows, RunToTheEndLeavesTheTableTheFractionsLeave) {
    int built = 0;
    for (const CTypedProblem& typed : RandomProblemsInEveryForm(600, 2024)) {
        CTypedProblem problem = typed;
        CProblemStore store;
        if (store.Build(problem).m_refusal.has_value()) continue;
        ++built;
        ExpectSameRun(store, "random problem " + std::to_string(built));
    }
    EXPECT_GT(built, 300);  // most of them pass validation, so the comparison covers them
}

TEST(IntegerRows, RunAfterHandStepsToo) {
    // Hand steps, a key element in the wrong row among them, before "Результат".
    ExpectSameRun(Built(TwoSlackExample()), "two slack, (2,1)", {{2, 1, false}});
    ExpectSameRun(Built(TwoSlackExample()), "two slack, (1,2)", {{1, 2, false}});
    ExpectSameRun(Built(ArtificialExample()), "artificial, (2,2)", {{2, 2, false}});
}

TEST(IntegerRows, NetlibAndValuesBeyond64Bits) {
    const std::filesystem::path netlib = LP_SOURCE_DIR "/tests/data/netlib";
    std::vector<std::filesystem::path> files = {
        LP_SOURCE_DIR "/tests/quarvex/cli/dense_30x30_beyond_64_bits.txt"};
    for (const char* name : {"afiro", "sc50b", "adlittle", "blend"})
        files.push_back(netlib / (std::string(name) + ".txt"));
    for (const std::filesystem::path& file : files) {
        auto read = ReadProblemFile(file.string(), CTypedProblem());
        ASSERT_TRUE(std::holds_alternative<CTypedProblem>(read)) << file;
        ExpectSameRun(Built(std::get<CTypedProblem>(read)), file.filename().string());
    }
}

// "Авто" pressed step by step without a listener takes each step on integer rows and writes the
// table back (a row of long numbers reduced as a row, in the tableau form): after every press the
// table, stored forms included, is the one the same press leaves on fractions. The problems have
// numbers beyond 64 bits, whose rows' denominators share small and large factors with the cells.
TEST(IntegerRows, EveryAutoStepLeavesTheTableTheFractionsLeave) {
    std::vector<std::filesystem::path> files = {
        LP_SOURCE_DIR "/tests/quarvex/cli/dense_30x30_beyond_64_bits.txt",
        LP_SOURCE_DIR "/bench/quarvex_engine/dense_signed_30x30.txt",
        LP_SOURCE_DIR "/tests/data/netlib/afiro.txt"};
    for (const std::filesystem::path& file : files) {
        auto read = ReadProblemFile(file.string(), CTypedProblem());
        ASSERT_TRUE(std::holds_alternative<CTypedProblem>(read)) << file;
        const CProblemStore built = Built(std::get<CTypedProblem>(read));
        CProblemStore onFractions = built, onIntegers = built;
        CBigMRun fractions(onFractions), integers(onIntegers);
        fractions.SetTableListener([](const CProblemStore&) {});
        ASSERT_FALSE(fractions.Start().has_value()) << file;
        ASSERT_FALSE(integers.Start().has_value()) << file;
        for (int press = 1; press <= 200; ++press) {
            const CBigMResult a = fractions.Auto();
            const CBigMResult b = integers.Auto();
            const std::string name = file.filename().string() + ", press " + std::to_string(press);
            ASSERT_EQ(Steps(a.m_steps), Steps(b.m_steps)) << name;
            ASSERT_EQ(a.m_end.has_value(), b.m_end.has_value()) << name;
            int differing = 0;
            for (int r = 0; r <= onFractions.m_nEquations + 1; ++r)
                for (int c = 0; c <= onFractions.m_nColumns + 1; ++c)
                    if (StoredForm(onFractions.m_table[r][c]) !=
                            StoredForm(onIntegers.m_table[r][c]) &&
                        ++differing <= 3)
                        ADD_FAILURE() << name << ": cell [" << r << "][" << c << "] "
                                      << StoredForm(onFractions.m_table[r][c]) << " against "
                                      << StoredForm(onIntegers.m_table[r][c]);
            if (differing > 0 || a.m_end) break;
        }
    }
}

// The feasibility check runs on integer rows; the auxiliary problem on fractions must agree.
TEST(IntegerRows, FeasibilityCheckAgreesWithTheFractions) {
    auto onFractions = [](const CProblemStore& start) {
        CProblemStore aux = start;
        for (int k = 1; k <= aux.m_nColumns; ++k)
            aux.m_table[0][k + 1] = CFraction(aux.IsArtificial(k) ? -1 : 0);
        aux.ComputeIndexRow();
        for (int k = ChooseBlandColumn(aux); k != 0; k = ChooseBlandColumn(aux)) {
            const int r = ChooseBlandRow(aux, k);
            if (r == 0) break;
            Pivot(aux, k, r);
        }
        return IsZero(aux.m_table[aux.IndexRow()][1]);
    };
    int feasible = 0, infeasible = 0;
    for (const CTypedProblem& typed : RandomProblemsInEveryForm(400, 77)) {
        CTypedProblem problem = typed;
        CProblemStore store;
        if (store.Build(problem).m_refusal.has_value() || !HasArtificialBasic(store)) continue;
        const bool expected = onFractions(store);
        EXPECT_EQ(HasFeasiblePlan(store), expected);
        ++(expected ? feasible : infeasible);
    }
    EXPECT_GT(feasible, 20);
    EXPECT_GT(infeasible, 20);
}

}  // namespace
