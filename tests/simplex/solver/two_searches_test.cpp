#include "simplex/solver/two_searches.h"

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simplex/solver/data_texts.h"
#include "simplex/solver/text_grid.h"
#include "tests/support/simplex_problem_fixture.h"

namespace simplex {
namespace {

// How each kind of run ends: its one status, whether the second search started, and the
// tableaux each search made.
struct RunCase {
    const char* name;
    TDataTexts problem;
    std::size_t storageLimit;  // floats per search, 0: the default
    TOutcome outcome;
    int basicTables;
    int optimalTables;  // 0: the second search did not start
};

class TwoSearchesRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(TwoSearchesRun, OneStatusAndTheTablesOfWhatRan) {
    const RunCase& k = GetParam();
    TSearchSettings settings;
    if (k.storageLimit != 0) settings.StorageLimit = k.storageLimit;
    const TTwoSearches run = RunTwoSearches(k.problem, settings);
    EXPECT_EQ(run.Outcome, k.outcome);
    EXPECT_EQ(run.Basic.TableCount, k.basicTables);
    EXPECT_EQ(run.Basic.Settings.StorageLimit, settings.StorageLimit);
    ASSERT_EQ(run.Optimal.has_value(), k.optimalTables != 0);
    if (run.Optimal) {
        EXPECT_EQ(run.Optimal->Settings.StorageLimit, settings.StorageLimit);
        EXPECT_EQ(run.Optimal->TableCount, k.optimalTables);
        EXPECT_EQ(run.Optimal->X.empty(), k.outcome == TOutcome::OutOfMemory);
    }
    // TakeSolution ran on every search that ended, and on no search that ran out of storage
    const bool basicEnded = k.outcome != TOutcome::OutOfMemory || run.Optimal;
    EXPECT_EQ(run.Basic.X.empty(), !basicEnded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TwoSearchesRun,
    ::testing::Values(
        RunCase{"Example26", Sample(Example26()), 0, TOutcome::Plan, 3, 1},
        RunCase{"Task26", Sample(Task26()), 0, TOutcome::Plan, 6, 3},
        // 0 * x1 = 3: the second search does not start
        RunCase{"Infeasible", Problem({{"0"}}, {"3"}, {"1"}), 0, TOutcome::Infeasible, 1, 0},
        RunCase{"Unbounded", Problem({{"1", "-2"}}, {"0"}, {"3", "2"}), 0, TOutcome::Unbounded, 2,
                1},
        // one tableau of the first search is 26 floats: room for two of its three
        RunCase{"FirstSearchOutOfStorage", Sample(Example26()), 52, TOutcome::OutOfMemory, 2, 0},
        // x1 + ... + x6 = 1, maximise x1 + 2 x2 + ... + 6 x6: the first search's two tableaux of
        // 20 floats fit in 40, the second search walks x2, x3, ... and its third tableau of 18
        // floats does not
        RunCase{"SecondSearchOutOfStorage",
                Problem({{"1", "1", "1", "1", "1", "1"}}, {"1"}, {"1", "2", "3", "4", "5", "6"}),
                40, TOutcome::OutOfMemory, 2, 2}),
    [](const ::testing::TestParamInfo<RunCase>& param) { return std::string(param.param.name); });

// A search stopped by the repeat guard has no answer: its own status, not an unbounded or an
// infeasible one. Only rounding can bring a search back to a basis, so the bare exact-zero sign
// tests are used to get there.
TEST(TwoSearches, StalledSearchIsItsOwnStatus) {
    const TTwoSearches run =
        RunTwoSearches(Problem({{"-6", "4", "4", "0", "-3", "0"},
                                {"9", "9", "9", "9", "9", "9"},
                                {"9", "9", "-9", "-9", "-9", "-1"},
                                {"-1", "9", "9", "9", "9", "9"}},
                               {"0", "9", "-1", "9"}, {"-7", "9", "9", "9", "9", "9"}),
                       {.ZeroTolerance = 0.0});
    EXPECT_EQ(run.Outcome, TOutcome::Stalled);
    ASSERT_TRUE(run.Optimal);
    EXPECT_TRUE(run.Optimal->Stalled);
    EXPECT_FALSE(run.Optimal->Unsolvable);
    EXPECT_FALSE(run.Optimal->Infeasible);
    EXPECT_FALSE(run.Optimal->Unreliable);
}

// An object loaded again holds nothing of the search it held before: the same tableaux, outcome
// and texts as a new object, and the storage of a new one.
TEST(TwoSearches, ReloadedObjectEqualsANewOne) {
    const TDataTexts stalling = Problem({{"-6", "4", "4", "0", "-3", "0"},
                                         {"9", "9", "9", "9", "9", "9"},
                                         {"9", "9", "-9", "-9", "-9", "-1"},
                                         {"-1", "9", "9", "9", "9", "9"}},
                                        {"0", "9", "-1", "9"}, {"-7", "9", "9", "9", "9", "9"});
    const TDataTexts redundant =
        Problem({{"1", "1"}, {"0", "1"}, {"1", "2"}}, {"2", "1", "3"}, {"1", "3"});
    for (const TDataTexts& earlier : {stalling, redundant}) {
        // the exact-zero tests, so that the first one stops at the repeat guard
        TTwoSearches used = RunTwoSearches(earlier, {.ZeroTolerance = 0.0});
        ASSERT_TRUE(used.Optimal);
        const TTwoSearches fresh = RunTwoSearches(Sample(Example26()));

        // room for the three tableaux of the first search of "Пример 2.6", not one more
        const TSearchSettings tight{.StorageLimit = 78};
        used.Basic.Settings = tight;
        used.Optimal->Settings = tight;
        used.Basic.LoadData(Sample(Example26()));
        used.Basic.RunSearch();
        used.Basic.TakeSolution(false);
        used.Optimal->LoadFromBasic(used.Basic);
        used.Optimal->RunSearch();
        used.Optimal->TakeSolution(true);

        const TSimpTable* pairs[][2] = {{&used.Basic, &fresh.Basic},
                                        {&*used.Optimal, &*fresh.Optimal}};
        for (const auto& pair : pairs) {
            const TSimpTable& again = *pair[0];
            const TSimpTable& first = *pair[1];
            EXPECT_EQ(again.Rows, first.Rows);
            EXPECT_EQ(again.X, first.X);
            EXPECT_EQ(again.RedundantRows, first.RedundantRows);
            EXPECT_EQ(again.BlandRule, first.BlandRule);
            EXPECT_EQ(again.BlandFrom, first.BlandFrom);
            EXPECT_EQ(again.Outcome(), first.Outcome());
            EXPECT_EQ(again.Unreliable, first.Unreliable);
            std::vector<std::string> againLog, firstLog;
            std::string againPanel, firstPanel;
            again.Report(againLog, againPanel, true);
            first.Report(firstLog, firstPanel, true);
            EXPECT_EQ(againLog, firstLog);
            EXPECT_EQ(againPanel, firstPanel);
        }
    }
}

}  // namespace
}  // namespace simplex

namespace simplex {
namespace {

// A run followed by a control: it is asked before every step with the tableaux made so far, a
// stop at any of them marks the run stopped (a window shows nothing of it), and a control that
// never stops leaves the run as it is without one. "Задание 2.6" has 6 + 3 tableaux.
TEST(TwoSearchesControl, StopsAtEveryStepAndOtherwiseChangesNothing) {
    const TDataTexts task = Sample(Task26());
    const TTwoSearches plain = RunTwoSearches(task);
    std::vector<int> asked;
    const TTwoSearches followed = RunTwoSearches(task, {}, {[&](int tableaux) {
                                                     asked.push_back(tableaux);
                                                     return true;
                                                 }});
    EXPECT_FALSE(plain.Stopped);
    EXPECT_FALSE(followed.Stopped);
    EXPECT_EQ(followed.Outcome, plain.Outcome);
    EXPECT_EQ(followed.Basic.Rows, plain.Basic.Rows);
    ASSERT_TRUE(followed.Optimal && plain.Optimal);
    EXPECT_EQ(followed.Optimal->Rows, plain.Optimal->Rows);
    EXPECT_EQ(followed.Optimal->X, plain.Optimal->X);
    // One question before each of the 5 + 2 steps, the count growing by one a step, with the
    // second search's first tableau between them.
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 3, 4, 5, 7, 8}));

    for (std::size_t stopAt = 0; stopAt < asked.size(); ++stopAt) {
        SCOPED_TRACE(stopAt);
        std::size_t calls = 0;
        const TTwoSearches stopped =
            RunTwoSearches(task, {}, {[&](int) { return calls++ < stopAt; }});
        EXPECT_TRUE(stopped.Stopped);
        EXPECT_EQ(calls, stopAt + 1) << "nothing is asked after the stop";
        EXPECT_EQ(stopped.Optimal.has_value(), stopAt >= 5);
    }
}

}  // namespace
}  // namespace simplex
