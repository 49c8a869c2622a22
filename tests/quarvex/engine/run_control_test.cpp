// Following and stopping a command of the run (CRunControl): a stopped command leaves the store,
// the bases and the rule of choice exactly as they were, so that the run goes on as if it had never
// been given; an unstopped one does what the command without a control does.
#include "quarvex/engine/big_m_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "quarvex/problem/problem_file.h"
#include "tests/quarvex/engine/store_fixture.h"
#include "tests/support/typed_problem_fixture.h"

namespace {

// Every cell of rows 0..m+1, columns 0..N+1 in its stored form, and the basis.
std::string TableState(const CProblemStore& s) {
    std::string text;
    for (int r = 0; r <= s.m_nEquations + 1; ++r) {
        for (int c = 0; c <= s.m_nColumns + 1; ++c) {
            text += StoredForm(s.m_table[r][c]) + ' ';
        }
        text += '\n';
    }
    for (int i = 1; i <= s.m_nEquations; ++i) text += std::to_string(s.m_basis[i]) + ' ';
    return text;
}

std::string Steps(const CBigMResult& result) {
    std::string text;
    for (const CBigMStep& s : result.m_steps)
        text += "(" + std::to_string(s.m_nRow) + "," + std::to_string(s.m_nColumn) +
                (s.m_bBlandSwitch ? ")B" : ")");
    if (result.m_end)
        text += " end " + std::to_string(static_cast<int>(result.m_end->m_end)) + " (" +
                std::to_string(result.m_end->m_step.m_nRow) + "," +
                std::to_string(result.m_end->m_step.m_nColumn) + ")";
    return text;
}

CTypedProblem FromFile(const std::string& path) {
    auto read = ReadProblemFile(path, CTypedProblem());
    EXPECT_TRUE(std::holds_alternative<CTypedProblem>(read)) << path;
    return std::holds_alternative<CTypedProblem>(read) ? std::get<CTypedProblem>(read)
                                                       : CTypedProblem();
}

CTypedProblem Dense30() {
    return FromFile(LP_SOURCE_DIR "/bench/quarvex_engine/dense_signed_30x30.txt");
}

// A control that stops at its n-th question (1 = the first), counting every question, those
// between the rows of a step included; it notes the step counts it was asked with.
struct CStopAtCall {
    explicit CStopAtCall(int n) : stopAt(n) {}
    int stopAt;
    int calls = 0;
    std::vector<int> counts;
    CRunControl Control() {
        return {[this](int steps) {
                    counts.push_back(steps);
                    return ++calls < stopAt;
                },
                {}};
    }
};

// A control that stops as soon as the command has finished `steps` steps.
CRunControl StopAfterSteps(int steps) {
    return {[steps](int done) { return done < steps; }, {}};
}

struct CRunFrom {
    explicit CRunFrom(const CTypedProblem& typed) : store(Built(typed)), run(store) {
        EXPECT_FALSE(run.Start().has_value());
    }
    CProblemStore store;
    CBigMRun run;
};

}  // namespace

// ToEnd stopped after 0, 1, ... steps, and at the very last question before the end: the store is
// as before the command, and the next unstopped ToEnd takes every step and ends as a run never
// stopped does.
TEST(RunControl, StoppedToEndLeavesTheStoreAndGoesOnAsIfNeverGiven) {
    const CTypedProblem problem = Dense30();
    CRunFrom fresh(problem);
    const CBigMResult whole = fresh.run.ToEnd();
    ASSERT_TRUE(whole.m_end.has_value());
    const int total = static_cast<int>(whole.m_steps.size());
    ASSERT_GT(total, 10);

    for (int stopAt : {0, 1, 2, 7, total / 2, total - 1, total}) {
        SCOPED_TRACE("stopped after " + std::to_string(stopAt) + " steps");
        CRunFrom run(problem);
        const std::string before = TableState(run.store);
        const CBigMResult stopped = run.run.ToEnd(StopAfterSteps(stopAt));
        EXPECT_TRUE(stopped.m_bStopped);
        EXPECT_TRUE(stopped.m_steps.empty());
        EXPECT_FALSE(stopped.m_end.has_value());
        EXPECT_EQ(run.run.Outcome(), CRunOutcome::Open);
        EXPECT_FALSE(run.run.IsBlandRule());
        EXPECT_EQ(TableState(run.store), before);

        const CBigMResult again = run.run.ToEnd();
        EXPECT_FALSE(again.m_bStopped);
        EXPECT_EQ(Steps(again), Steps(whole));
        EXPECT_EQ(TableState(run.store), TableState(fresh.store));
    }
    // A control that never stops changes nothing of the run.
    CRunFrom watched(problem);
    const CBigMResult unstopped = watched.run.ToEnd(StopAfterSteps(total + 1));
    EXPECT_FALSE(unstopped.m_bStopped);
    EXPECT_EQ(Steps(unstopped), Steps(whole));
    EXPECT_EQ(TableState(watched.store), TableState(fresh.store));
}

// The control is also asked between the rows of a step, with the count of finished steps; a stop
// there, in the middle of a step, leaves the store as before too, and the bases noted: the second
// run meets the same Bland switches and cycles as the first.
TEST(RunControl, StopInsideAStepOnIntegerRows) {
    const CTypedProblem problem = Dense30();
    CRunFrom fresh(problem);
    const CBigMResult whole = fresh.run.ToEnd();

    CStopAtCall counting(1 << 30);
    CRunFrom all(problem);
    all.run.ToEnd(counting.Control());
    // More questions than steps: the steps ask between their rows.
    ASSERT_GT(counting.calls, static_cast<int>(whole.m_steps.size()) + 1);
    for (std::size_t i = 1; i < counting.counts.size(); ++i)
        ASSERT_LE(counting.counts[i - 1], counting.counts[i]) << "counts only grow";

    for (int call : {1, 2, 3, 17, counting.calls / 3, counting.calls - 1, counting.calls}) {
        SCOPED_TRACE("stopped at question " + std::to_string(call));
        CRunFrom run(problem);
        const std::string before = TableState(run.store);
        CStopAtCall stop(call);
        EXPECT_TRUE(run.run.ToEnd(stop.Control()).m_bStopped);
        EXPECT_EQ(stop.calls, call);
        EXPECT_EQ(TableState(run.store), before);
        EXPECT_EQ(Steps(run.run.ToEnd()), Steps(whole));
        EXPECT_EQ(TableState(run.store), TableState(fresh.store));
    }
}

// "Авто" with a control: stopped, it leaves the table as it was, and the presses after it take the
// steps of a run never stopped; unstopped, every press leaves the table (stored forms included)
// that Auto on fractions leaves, on problems of every kind: many optima, Bland switches, empty sets
// of plans, unbounded ones.
TEST(RunControl, AutoWithAControlStepsAsAutoAndStopsWithoutATrace) {
    std::vector<CTypedProblem> problems = {TwoSlackExample(), ManyOptimaExample(),
                                           ArtificialExample(), Dense30()};
    for (CTypedProblem& p : SmallRandomProblems(200, 777)) problems.push_back(std::move(p));
    for (std::size_t p = 0; p < problems.size(); ++p) {
        SCOPED_TRACE("problem " + std::to_string(p));
        CRunFrom plain(problems[p]), controlled(problems[p]);
        for (int press = 0; press < 200; ++press) {
            // Every other press is first given and stopped before its step; on the dense
            // problem, inside it.
            if (press % 2 == 1) {
                const std::string before = TableState(controlled.store);
                CStopAtCall stop(p == 3 ? 2 + press % 5 : 1);
                const CBigMResult r = controlled.run.Auto(stop.Control());
                if (!r.m_bStopped) {
                    // The end, found without a step to stop inside.
                    ASSERT_TRUE(p == 3 && r.m_end && r.m_steps.empty());
                    EXPECT_EQ(Steps(plain.run.Auto()), Steps(r));
                    EXPECT_EQ(TableState(plain.store), TableState(controlled.store));
                    break;
                }
                EXPECT_EQ(TableState(controlled.store), before);
            }
            const CBigMResult a = plain.run.Auto();
            const CBigMResult b = controlled.run.Auto(StopAfterSteps(1));
            EXPECT_FALSE(b.m_bStopped);
            ASSERT_EQ(Steps(a), Steps(b)) << "press " << press;
            ASSERT_EQ(TableState(plain.store), TableState(controlled.store)) << "press " << press;
            EXPECT_EQ(plain.run.IsBlandRule(), controlled.run.IsBlandRule());
            if (a.m_end) break;
        }
        EXPECT_NE(plain.run.Outcome(), CRunOutcome::Open);
    }
}

// With a table listener the steps run on the store's fractions: the listener sees them, and after a
// stop the table as it was before the command, which is then the store's.
TEST(RunControl, StoppedToEndWithAListenerShowsTheTableBackAsItWas) {
    CRunFrom run(Dense30());
    std::vector<std::string> seen;
    run.run.SetTableListener([&](const CProblemStore& s) { seen.push_back(TableState(s)); });
    const std::string before = TableState(run.store);
    EXPECT_TRUE(run.run.ToEnd(StopAfterSteps(3)).m_bStopped);
    ASSERT_EQ(seen.size(), 4u);  // three steps, then the table put back
    EXPECT_NE(seen[0], before);
    EXPECT_EQ(seen.back(), before);
    EXPECT_EQ(TableState(run.store), before);

    CRunFrom fresh(Dense30());
    const CBigMResult whole = fresh.run.ToEnd();
    EXPECT_EQ(Steps(run.run.ToEnd()), Steps(whole));
    EXPECT_EQ(TableState(run.store), TableState(fresh.store));
}
