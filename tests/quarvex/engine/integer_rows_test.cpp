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

std::string Form(const CFraction& f) {
    if (f.IsLarge()) return "large " + f.ToString();
    return std::to_string(f.m_nWhole) + "," + std::to_string(f.m_nNum) + "," +
           std::to_string(f.m_nDen);
}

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
            EXPECT_EQ(Form(a.m_end->m_firstPlan[j]), Form(b.m_end->m_firstPlan[j])) << name;
        EXPECT_EQ(fractions.IsBlandRule(), integers.IsBlandRule()) << name;
        EXPECT_EQ(onFractions.m_basis, onIntegers.m_basis) << name;
        int differing = 0;
        for (int r = 0; r <= onFractions.m_nEquations + 1; ++r)
            for (int c = 0; c <= onFractions.m_nColumns + 1; ++c)
                if (Form(onFractions.m_table[r][c]) != Form(onIntegers.m_table[r][c]) &&
                    ++differing <= 3)
                    ADD_FAILURE() << name << ": cell [" << r << "][" << c << "] "
                                  << Form(onFractions.m_table[r][c]) << " against "
                                  << Form(onIntegers.m_table[r][c]);
    }
}

// Small problems typed in every form the editor takes: integers, common and unreduced fractions,
// decimals with trailing zeros, mixed numbers, zeros typed as "0.0" or "0/5", values near the
// 32-bit edge; all signs and goals.
std::vector<CTypedProblem> RandomProblems(int count, std::uint32_t seed) {
    auto next = [&seed](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(hi - lo + 1));
    };
    auto number = [&next]() -> std::string {
        const int whole = next(-6, 9);
        switch (next(0, 11)) {
            case 0: return std::to_string(whole) + "/" + std::to_string(next(1, 8));
            case 1: return std::to_string(2 * whole) + "/4";
            case 2: return std::to_string(whole) + "." + std::to_string(next(0, 9)) + "0";
            case 3: return std::to_string(next(1, 3)) + " " + std::to_string(next(1, 4)) + "/5";
            case 4: return next(0, 1) ? "0.0" : "0/5";
            case 5: return next(0, 1) ? "2147483647" : "1/2147483647";
            default: return std::to_string(whole);
        }
    };
    std::vector<CTypedProblem> problems;
    const char* signs[] = {"<=", "<=", ">=", "="};
    for (int p = 0; p < count; ++p) {
        const int m = next(1, 5), n = next(1, 5);
        std::vector<std::vector<std::string>> rows;
        for (int i = 0; i < m; ++i) {
            std::vector<std::string> row;
            for (int j = 0; j < n; ++j) row.push_back(number());
            row.push_back(signs[next(0, 3)]);
            row.push_back(number());
            rows.push_back(row);
        }
        // Now and then a row repeated as an equation, which leaves an artificial variable at 0.
        if (next(0, 4) == 0) {
            std::vector<std::string> copy = rows[0];
            copy[static_cast<std::size_t>(n)] = "=";
            rows.push_back(copy);
        }
        std::vector<std::string> costs;
        for (int j = 0; j < n; ++j) costs.push_back(number());
        problems.push_back(Typed(next(0, 1) ? "Max" : "Min", rows, costs));
    }
    return problems;
}

TEST(IntegerRows, RunToTheEndLeavesTheTableTheFractionsLeave) {
    int built = 0;
    for (const CTypedProblem& typed : RandomProblems(600, 2024)) {
        CTypedProblem problem = typed;
        CProblemStore store;
        if (store.Build(problem).has_value()) continue;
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
    for (const CTypedProblem& typed : RandomProblems(400, 77)) {
        CTypedProblem problem = typed;
        CProblemStore store;
        if (store.Build(problem).has_value() || !HasArtificialBasic(store)) continue;
        const bool expected = onFractions(store);
        EXPECT_EQ(HasFeasiblePlan(store), expected);
        ++(expected ? feasible : infeasible);
    }
    EXPECT_GT(feasible, 20);
    EXPECT_GT(infeasible, 20);
}

}  // namespace
