#include <gtest/gtest.h>

#include <memory>

#include "quarvex/engine/stopping_tests.h"
#include "quarvex/plane/plane_path.h"
#include "quarvex/run/results_run.h"
#include "tests/support/typed_problem_fixture.h"

namespace {

// A run opened on a built store with a path attached, and the plan text of every table shown.
struct CPathRun {
    explicit CPathRun(CTypedProblem typed) {
        EXPECT_FALSE(store.Build(typed).m_refusal.has_value());
        plane = *ReadPlaneProblem(typed).m_problem;
        run = std::make_unique<CResultsRun>(store);
        path = std::make_unique<CRunPath>(plane, run->Engine());
        run->SetShowListener([this](const std::shared_ptr<const CSnapshot>&) {
            shown.push_back(PlanText(store, 0, false));
        });
        run->Open();
    }
    void Auto() {
        while (run->IsAutoEnabled()) run->OnAuto();
    }
    std::vector<std::string> PathTexts() const {
        std::vector<std::string> texts;
        for (const CPathPoint& p : path->Points())
            texts.push_back(PlanePointText(p.m_point.m_x, p.m_point.m_y, 0));
        return texts;
    }
    CProblemStore store;
    CPlaneProblem plane;
    std::unique_ptr<CResultsRun> run;
    std::unique_ptr<CRunPath> path;
    std::vector<std::string> shown;
};

TEST(RunPath, FollowsEveryTableShownByAuto) {
    for (const CTypedProblem& typed :
         {TwoSlackExample(), ManyOptimaExample(), ArtificialExample()}) {
        CPathRun r(typed);
        r.Auto();
        // Each table "Авто" shows (the extra step to a second optimum too) is one point.
        EXPECT_EQ(r.PathTexts(), r.shown);
        for (std::size_t i = 0; i < r.path->Points().size(); ++i)
            EXPECT_EQ(r.path->Points()[i].m_nTableau, static_cast<int>(i) + 1);
    }
}

TEST(RunPath, ResultAddsTheTablesItDoesNotShow) {
    // Max x1, 2x1 + x2 >= 4, x1 + x2 <= 6: two steps from the artificial start to (6, 0).
    CPathRun r(Typed("Max", {{"2", "1", ">=", "4"}, {"1", "1", "<=", "6"}}, {"1", "0"}));
    r.run->OnResult();
    EXPECT_EQ(r.run->Outcome(), CRunOutcome::Unique);
    // Only the opening and the final table are shown, but every table is on the path.
    ASSERT_EQ(r.shown.size(), 2u);
    const std::vector<std::string> texts = r.PathTexts();
    ASSERT_EQ(static_cast<int>(texts.size()), r.run->Tableaux());
    EXPECT_GT(texts.size(), 2u);
    EXPECT_EQ(texts.front(), r.shown.front());
    EXPECT_EQ(texts.back(), r.shown.back());
}

TEST(RunPath, MarksPlansOutsideTheSet) {
    // Max x1 + x2, 2x1 + x2 >= 4, x1 + x2 <= 6: the starting plan (0, 0) keeps the artificial
    // variable at 4 and lies outside; the first step reaches the set.
    CPathRun r(ArtificialExample());
    r.run->OnAuto();
    ASSERT_EQ(r.path->Points().size(), 2u);
    const CPathPoint& start = r.path->Points()[0];
    EXPECT_TRUE(start.m_bArtificial);
    EXPECT_FALSE(start.m_bInSet);
    EXPECT_FALSE(r.path->Points()[1].m_bArtificial);
    EXPECT_TRUE(r.path->Points()[1].m_bInSet);

    // A step chosen by hand onto row 2 of the two-slack example makes x1 = 6 with the slack of
    // row 1 negative: no artificial value, but outside the set.
    CPathRun hand(TwoSlackExample());
    hand.run->OnManual(2, 1);
    ASSERT_EQ(hand.PathTexts(), (std::vector<std::string>{"(0, 0)", "(6, 0)"}));
    EXPECT_FALSE(hand.path->Points()[1].m_bArtificial);
    EXPECT_FALSE(hand.path->Points()[1].m_bInSet);
    // A refused key element adds nothing.
    hand.run->OnManual(9, 1);
    EXPECT_EQ(hand.path->Points().size(), 2u);
}

}  // namespace
