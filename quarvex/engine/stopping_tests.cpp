#include "quarvex/engine/stopping_tests.h"

#include <memory>

#include "quarvex/engine/key_element.h"

namespace {

const CFraction kZero{0};
const CFraction kMinusOne{-1};

int BasicOf(const CProblemStore& store, int row) {
    return store.m_basis[static_cast<std::size_t>(row)];
}

}  // namespace

int FindUnboundedColumn(const CProblemStore& store) {
    for (int k = 1; k <= store.m_nColumns; ++k) {
        if (!(store.Estimate(k) < kZero)) continue;
        int count = 0;
        for (int i = 1; i <= store.m_nEquations; ++i)
            if (store.m_table[i][k + 1] >= kZero) ++count;
        if (count == 0) return k;
    }
    return 0;
}

bool HasArtificialWithValue(const CProblemStore& store) {
    for (int i = 1; i <= store.m_nEquations; ++i)
        if (store.IsArtificial(BasicOf(store, i)) && !IsZero(store.m_table[i][1])) return true;
    return false;
}

bool HasArtificialBasic(const CProblemStore& store) {
    for (int i = 1; i <= store.m_nEquations; ++i)
        if (store.IsArtificial(BasicOf(store, i))) return true;
    return false;
}

bool ArtificialMovesAlong(const CProblemStore& store, int k) {
    for (int i = 1; i <= store.m_nEquations; ++i)
        if (store.IsArtificial(BasicOf(store, i)) && !IsZero(store.m_table[i][k + 1])) return true;
    return false;
}

int FindNegativeValueRow(const CProblemStore& store) {
    for (int i = 1; i <= store.m_nEquations; ++i)
        if (store.m_table[i][1] < kZero) return i;
    return 0;
}

bool HasFeasiblePlan(const CProblemStore& start) {
    if (!HasArtificialBasic(start)) return true;  // the starting basis itself is a plan
    // The same table with the costs of the auxiliary problem: -1 for each artificial variable.
    auto aux = std::make_unique<CProblemStore>(start);
    for (int k = 1; k <= aux->m_nColumns; ++k)
        aux->m_table[0][k + 1] = CFraction(aux->IsArtificial(k) ? -1 : 0);
    aux->ComputeIndexRow();
    for (int k = ChooseBlandColumn(*aux); k != 0; k = ChooseBlandColumn(*aux)) {
        const int r = ChooseBlandRow(*aux, k);
        if (r == 0) break;  // cannot happen: the auxiliary objective is bounded by 0
        Pivot(*aux, k, r);
    }
    return IsZero(aux->m_table[aux->IndexRow()][1]);
}

int FindAlternativeColumn(const CProblemStore& store) {
    for (int k = 1; k <= store.m_nVariables + store.m_nSlack; ++k) {
        if (!IsZero(store.Estimate(k)) || store.IsBasic(k)) continue;
        // An artificial variable basic at 0 in a row where the column is negative would grow
        // along the step: the new vertex would be no plan of the problem.
        bool leavesPlans = false;
        for (int i = 1; i <= store.m_nEquations && !leavesPlans; ++i)
            leavesPlans = store.IsArtificial(BasicOf(store, i)) && store.m_table[i][k + 1] < kZero;
        if (leavesPlans) continue;
        // The step on k takes its key row; with a zero right-hand side there the step is
        // degenerate and the plan stays the same, so it shows no second optimal plan.
        const int r = ChooseKeyRow(store, k);
        if (r != 0 && !IsZero(store.m_table[r][1])) return k;
    }
    return 0;
}

std::string PlanText(const CProblemStore& store, const std::vector<CFraction>& plan) {
    std::string text = "(";
    for (const CFraction& value : plan) text += NumberText(store, value) + ", ";
    if (!plan.empty()) text.resize(text.size() - 2);
    return text + ")";
}

std::string PlanText(const CProblemStore& store, bool withValue) {
    std::vector<CFraction> plan(static_cast<std::size_t>(store.m_nVariables));
    for (int k = 1; k <= store.m_nVariables; ++k)
        for (int i = 1; i <= store.m_nEquations; ++i)
            if (BasicOf(store, i) == k) plan[static_cast<std::size_t>(k - 1)] = store.m_table[i][1];
    std::string text = PlanText(store, plan);
    if (withValue) {
        const CFraction& f = store.m_table[store.IndexRow()][1];
        text += "\r\nf(x*)= " + NumberText(store, store.IsMin() ? f * kMinusOne : f);
    }
    return text;
}

std::string PlanLetter(const CProblemStore& store) { return store.m_bDual ? "y" : "x"; }

std::string UniqueOptimumBoxText(const CProblemStore& store) {
    return "План оптимален " + PlanLetter(store) + "* = " + PlanText(store, true);
}

std::string UniqueOptimumLogText(const CProblemStore& store) {
    return "Получен оптимальный план " + PlanLetter(store) + "* = " + PlanText(store, true) +
           "\r\n";
}

std::string FirstOptimumText(const CProblemStore& store) {
    return PlanLetter(store) + "* = k" + PlanText(store, false);
}

std::string FirstOptimumText(const CProblemStore& store, const std::vector<CFraction>& plan) {
    return PlanLetter(store) + "* = k" + PlanText(store, plan);
}
