#include "quarvex/engine/big_m_run.h"

#include <algorithm>

#include "quarvex/engine/key_element.h"
#include "quarvex/engine/stopping_tests.h"

const char* OutcomeName(CRunOutcome outcome) {
    switch (outcome) {
        case CRunOutcome::Open: return "open";
        case CRunOutcome::Unique: return "unique";
        case CRunOutcome::Many: return "many";
        case CRunOutcome::Unbounded: return "unbounded";
        case CRunOutcome::Artificial: return "artificial";
        case CRunOutcome::Fault: return "fault";
    }
    return "open";
}

CRunOutcome OutcomeOf(CBigMEnd end) {
    switch (end) {
        case CBigMEnd::Unique: return CRunOutcome::Unique;
        case CBigMEnd::Many: return CRunOutcome::Many;
        case CBigMEnd::Unbounded: return CRunOutcome::Unbounded;
        case CBigMEnd::Artificial: return CRunOutcome::Artificial;
        case CBigMEnd::SmallM:
        case CBigMEnd::NotAPlan:
        case CBigMEnd::Fault: return CRunOutcome::Fault;
    }
    return CRunOutcome::Fault;
}

namespace {

// Runs one piece of a command; an arithmetic fault (memory that the exact values or the step's
// work table could not get, or a division by zero) is returned instead of raised. Steps commit
// whole, so the table is the one before the failed step.
template <typename Work>
CArithmeticFault Guard(Work work) {
    try {
        work();
        return CArithmeticFault::None;
    } catch (const CDivisionByZero&) {
        return CArithmeticFault::DivisionByZero;
    } catch (const std::bad_alloc&) {
        return CArithmeticFault::Memory;
    }
}

std::vector<CFraction> PlanValues(const CProblemStore& store) {
    std::vector<CFraction> plan(static_cast<std::size_t>(store.m_nVariables));
    for (int i = 1; i <= store.m_nEquations; ++i) {
        const int k = store.m_basis[static_cast<std::size_t>(i)];
        if (k >= 1 && k <= store.m_nVariables)
            plan[static_cast<std::size_t>(k - 1)] = store.m_table[i][1];
    }
    return plan;
}

}  // namespace

CBigMRun::CBigMRun(CProblemStore& store) : m_store(store) {}

std::vector<int> CBigMRun::BasisAfter(int k, int r) const {
    std::vector<int> basis(m_store.m_basis.begin() + 1,
                           m_store.m_basis.begin() + 1 + m_store.m_nEquations);
    if (k != 0) basis[static_cast<std::size_t>(r - 1)] = k;
    std::sort(basis.begin(), basis.end());
    return basis;
}

CProblemStore CBigMRun::StartingTable() const {
    CProblemStore start = *m_start;
    const int rows = start.m_nEquations + 2, columns = start.m_nColumns + 2;
    auto cell = m_startCells.begin();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) start.m_table[r][c] = *cell++;
    return start;
}

bool CBigMRun::HasFeasibleStart() const { return HasFeasiblePlan(StartingTable()); }

void CBigMRun::End(CBigMEnding ending, CBigMResult& result) {
    m_end = ending;
    result.m_end = std::move(ending);
}

std::optional<CBigMEnding> CBigMRun::Start() {
    m_bases.insert(BasisAfter(0, 0));
    {
        CTable table = std::move(m_store.m_table);
        m_start = std::make_unique<CProblemStore>(m_store);
        m_store.m_table = std::move(table);
        const int rows = m_store.m_nEquations + 2, columns = m_store.m_nColumns + 2;
        m_startCells.reserve(static_cast<std::size_t>(rows * columns));
        const CTable& start = m_store.m_table;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) m_startCells.push_back(start[r][c]);
    }
    const CArithmeticFault fault = Guard([this] { m_store.ComputeIndexRow(); });
    if (m_onTable) m_onTable(m_store);
    if (fault == CArithmeticFault::None) return std::nullopt;
    CBigMEnding ending;
    ending.m_end = CBigMEnd::Fault;
    ending.m_fault = fault;
    m_end = ending;
    return ending;
}

// A hand-chosen step can leave a basic variable negative. The solution of such a table breaks the
// constraints, so its estimates show neither an optimum nor an unbounded objective.
std::optional<CBigMEnding> CBigMRun::NotAPlanEnding() const {
    const int row = FindNegativeValueRow(m_store);
    if (row == 0) return std::nullopt;
    CBigMEnding ending;
    ending.m_end = CBigMEnd::NotAPlan;
    ending.m_nRow = row;
    return ending;
}

// Column k has a negative estimate and no positive entry: along it the objective of the big-M
// table grows without end. Whether that is the problem's own answer is decided here, in one place.
CBigMEnding CBigMRun::EndOnUnboundedColumn(int k) {
    if (std::optional<CBigMEnding> notAPlan = NotAPlanEnding()) return *notAPlan;
    CBigMEnding ending;
    ending.m_nColumn = k;
    // An unbounded column while an artificial variable still has a value shows only that the
    // problem is unbounded or has no plan at all; an empty set of plans is reported as such.
    if (HasArtificialWithValue(m_store) && m_start && !HasFeasibleStart()) {
        ending.m_end = CBigMEnd::Artificial;
        return ending;
    }
    // The ray gives an artificial variable a value: either k is itself artificial, or an
    // artificial variable is basic in a row where the column is not zero. That ray leaves the
    // plans of the problem, and its estimate is negative only because M = 10000 is too small
    // against the objective.
    if (m_store.IsArtificial(k) || ArtificialMovesAlong(m_store, k)) {
        ending.m_end = CBigMEnd::SmallM;
        return ending;
    }
    ending.m_end = CBigMEnd::Unbounded;
    return ending;
}

CBigMRun::CChoice CBigMRun::ChooseAutomatic(CBigMStep& step, bool& switched) {
    int& k = step.m_nColumn;
    int& r = step.m_nRow;
    if (!m_bBlandRule) {
        k = ChooseKeyColumn(m_store);
        if (k == 0) return CChoice::End;
        r = ChooseKeyRow(m_store, k);
        if (r == 0) return CChoice::Unbounded;
        if (m_bases.count(BasisAfter(k, r)) == 0) return CChoice::Step;
        m_bBlandRule = true;
        switched = true;
        step.m_bBlandSwitch = true;
    }
    k = ChooseBlandColumn(m_store);
    if (k == 0) return CChoice::End;
    r = ChooseBlandRow(m_store, k);
    return r == 0 ? CChoice::Unbounded : CChoice::Step;
}

void CBigMRun::TakeStep(const CBigMStep& step) {
    // The basis is noted first, so that a step that fails leaves nothing of itself behind.
    const auto [noted, isNew] = m_bases.insert(BasisAfter(step.m_nColumn, step.m_nRow));
    try {
        Pivot(m_store, step.m_nColumn, step.m_nRow);
    } catch (...) {
        if (isNew) m_bases.erase(noted);
        throw;
    }
    if (m_onTable) m_onTable(m_store);
}

// Fills `ending` as it goes, so that a fault on the way keeps what was decided before it.
void CBigMRun::EndOfRun(CBigMEnding& ending) {
    if (std::optional<CBigMEnding> notAPlan = NotAPlanEnding()) {
        ending = *notAPlan;
        return;
    }
    if (HasArtificialWithValue(m_store)) {
        // The big-M optimum keeps an artificial variable with a value. That shows an empty set
        // of plans only when M outweighs the objective; it is checked exactly from the start.
        ending.m_end = m_start && HasFeasibleStart() ? CBigMEnd::SmallM : CBigMEnd::Artificial;
        return;
    }
    // Every artificial variable is 0, so the table's plan is a plan of the problem, optimal since
    // no estimate is negative. An artificial variable still basic at 0 does not stop the search
    // for a second optimum: the alternative column never gives it a value.
    const int k = FindAlternativeColumn(m_store);
    if (k == 0) {
        ending.m_end = CBigMEnd::Unique;
        return;
    }
    ending.m_bSecondVertexStep = true;
    ending.m_firstPlan = PlanValues(m_store);
    const int r = ChooseKeyRow(m_store, k);
    if (r == 0) {  // cannot happen: the column has a positive entry
        ending = EndOnUnboundedColumn(k);
        return;
    }
    ending.m_step = {r, k, false};
    TakeStep(ending.m_step);
    ending.m_end = CBigMEnd::Many;
}

void CBigMRun::AutoOnce(CBigMResult& result) {
    bool switched = false;
    CBigMStep step;
    // Faults inside a piece of work keep what the piece had decided so far.
    CBigMEnding partial;
    const CArithmeticFault fault = Guard([&] {
        if (const int k = FindUnboundedColumn(m_store); k != 0) {
            End(EndOnUnboundedColumn(k), result);
            return;
        }
        const CChoice choice = ChooseAutomatic(step, switched);
        partial.m_bBlandSwitch = switched;
        if (choice == CChoice::Step) {
            partial.m_step = step;
            TakeStep(step);
            result.m_steps.push_back(step);
            return;
        }
        if (choice == CChoice::End)
            EndOfRun(partial);
        else
            partial = EndOnUnboundedColumn(step.m_nColumn);
        partial.m_bBlandSwitch = switched;
        End(partial, result);
    });
    if (fault == CArithmeticFault::None) return;
    partial.m_end = CBigMEnd::Fault;
    partial.m_fault = fault;
    partial.m_bBlandSwitch = switched;
    End(std::move(partial), result);
}

CBigMResult CBigMRun::Auto() {
    CBigMResult result;
    AutoOnce(result);
    return result;
}

CManualRefusal CBigMRun::CheckManual(int equation, int variable) const {
    if (equation < 1 || equation > m_store.m_nEquations) return CManualRefusal::EquationRange;
    if (variable < 1 || variable > m_store.m_nColumns) return CManualRefusal::VariableRange;
    if (IsZero(m_store.m_table[equation][variable + 1])) return CManualRefusal::ZeroKeyElement;
    return CManualRefusal::None;
}

CBigMResult CBigMRun::Manual(int equation, int variable) {
    CBigMResult result;
    if (CheckManual(equation, variable) != CManualRefusal::None) return result;
    const CBigMStep step{equation, variable, false};
    const CArithmeticFault fault = Guard([&] { TakeStep(step); });
    if (fault == CArithmeticFault::None) {
        result.m_steps.push_back(step);
        return result;
    }
    CBigMEnding ending;
    ending.m_end = CBigMEnd::Fault;
    ending.m_fault = fault;
    ending.m_step = step;
    End(std::move(ending), result);
    return result;
}

CBigMResult CBigMRun::ToEnd() {
    CBigMResult result;
    while (!result.m_end) AutoOnce(result);
    return result;
}
