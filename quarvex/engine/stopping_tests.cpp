/*
 * Decides how a big-M run may end and words its answer. The table tests wrap the store in a
 * temporary CStoreTable and leave the decision to the shared choice rules. HasFeasiblePlan alone
 * pivots, on integer rows built from a private copy, so the caller's store stays as it was. The
 * texts are built in layers: values read from the table, then the bracketed list, then the letter
 * and the phrase around it.
 */
#include "quarvex/engine/stopping_tests.h"

#include <memory>

#include "quarvex/engine/choice_rules.h"
#include "quarvex/engine/integer_rows.h"
#include "quarvex/engine/key_element.h"
#include "quarvex/engine/store_table.h"

namespace {

const CFraction kMinusOne{-1};

}  // namespace

int FindUnboundedColumn(const CProblemStore& store) {
    return choice::UnboundedColumn(CStoreTable(store));
}

bool HasArtificialWithValue(const CProblemStore& store) {
    return choice::HasArtificialWithValue(CStoreTable(store));
}

bool HasArtificialBasic(const CProblemStore& store) {
    return choice::HasArtificialBasic(CStoreTable(store));
}

bool ArtificialMovesAlong(const CProblemStore& store, int k) {
    return choice::ArtificialMovesAlong(CStoreTable(store), k);
}

int FindNegativeValueRow(const CProblemStore& store) {
    return choice::NegativeValueRow(CStoreTable(store));
}

bool HasFeasiblePlan(const CProblemStore& start) {
    if (!HasArtificialBasic(start)) return true;  // the starting basis itself is a plan
    // The same table with the costs of the auxiliary problem: -1 for each artificial variable.
    auto aux = std::make_unique<CProblemStore>(start);
    // Variable k sits in table column k + 1, because column 1 holds the values.
    for (int k = 1; k <= aux->m_nColumns; ++k)
        aux->m_table[0][k + 1] = CFraction(aux->IsArtificial(k) ? -1 : 0);
    // The copied index row still belongs to the old costs; it must be recomputed before the
    // integer rows are made, or the column choice would follow the wrong objective.
    aux->ComputeIndexRow();
    // Nobody sees these steps: they run on integer rows.
    CIntegerRows rows(*aux);
    // Column 0 means no step can improve the auxiliary objective. Bland's rule cannot cycle on
    // degenerate steps, so the loop ends.
    for (int k = choice::BlandColumn(rows); k != 0; k = choice::BlandColumn(rows)) {
        const int r = choice::BlandRow(rows, k);
        if (r == 0) break;  // cannot happen: the auxiliary objective is bounded by 0
        rows.Pivot(k, r);
    }
    // The value here is minus the sum of the artificial variables: a remaining sum of 3 gives -3
    // and no plan.
    return rows.Sign(rows.Equations() + 1, 1) == 0;
}

int FindAlternativeColumn(const CProblemStore& store) {
    return choice::AlternativeColumn(CStoreTable(store));
}

std::string PlanText(int numberMode, const std::vector<CFraction>& plan) {
    std::string text = "(";
    for (const CFraction& value : plan) {
        AppendNumberText(text, numberMode, value);
        text += ", ";
    }
    // Drops the last ", ": "(1, 2, " becomes "(1, 2". An empty plan gives "()"; without the guard
    // the size 1 - 2 would wrap around.
    if (!plan.empty()) text.resize(text.size() - 2);
    return text + ")";
}

std::vector<CFraction> PlanValues(const CProblemStore& store) {
    return choice::PlanOf(CStoreTable(store), store.m_nVariables);
}

CFraction ObjectiveValue(const CProblemStore& store) {
    const CFraction& f = store.m_table[store.IndexRow()][1];
    // For "Min" a table value of -5 is reported as 5.
    return store.IsMin() ? f * kMinusOne : f;
}

std::string PlanText(const CProblemStore& store, int numberMode, bool withValue) {
    std::string text = PlanText(numberMode, PlanValues(store));
    if (withValue) {
        text += "\r\nf(x*)= ";
        AppendNumberText(text, numberMode, ObjectiveValue(store));
    }
    return text;
}

std::string PlanLetter(const CProblemStore& store) { return store.m_bDual ? "y" : "x"; }

std::string UniqueOptimumBoxText(const CProblemStore& store, int numberMode) {
    return lp::texts::Fill(lp::texts::Tr("План оптимален %1* = %2"),
                           {PlanLetter(store), PlanText(store, numberMode, true)});
}

std::string UniqueOptimumLogText(const CProblemStore& store, int numberMode) {
    return lp::texts::Fill(lp::texts::Tr("Получен оптимальный план %1* = %2\r\n"),
                           {PlanLetter(store), PlanText(store, numberMode, true)});
}

std::string FirstOptimumText(const CProblemStore& store, int numberMode) {
    // The k multiplies the plan that follows, as in "x* = k(1, 0)".
    return PlanLetter(store) + "* = k" + PlanText(store, numberMode, false);
}

std::string FirstOptimumText(const CProblemStore& store, int numberMode,
                             const std::vector<CFraction>& plan) {
    return PlanLetter(store) + "* = k" + PlanText(numberMode, plan);
}
