#include "quarvex/engine/big_m_run.h"

#include <algorithm>
#include <type_traits>

#include "quarvex/engine/choice_rules.h"
#include "quarvex/engine/integer_rows.h"
#include "quarvex/engine/key_element.h"
#include "quarvex/engine/stopping_tests.h"
#include "quarvex/engine/store_table.h"

const char* OutcomeName(CRunOutcome outcome) {
    switch (outcome) {
        case CRunOutcome::Open: return "open";
        case CRunOutcome::Unique: return "unique";
        case CRunOutcome::Many: return "many";
        case CRunOutcome::Unbounded: return "unbounded";
        case CRunOutcome::Artificial: return "artificial";
        case CRunOutcome::SmallM: return "small_m";
        case CRunOutcome::NotAPlan: return "not_a_plan";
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
        case CBigMEnd::SmallM: return CRunOutcome::SmallM;
        case CBigMEnd::NotAPlan: return CRunOutcome::NotAPlan;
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
        // Memory that ran out in the last piece of work, found in time by the reserve, refuses
        // this one before it starts (a no-op without a reserve).
        CheckGmpMemory();
        work();
        return CArithmeticFault::None;
    } catch (const CDivisionByZero&) {
        return CArithmeticFault::DivisionByZero;
    } catch (const std::bad_alloc&) {
        return CArithmeticFault::Memory;
    }
}

// The store's fractions as a table the run steps on: every shown step, and every run with a
// table listener, which sees the store after each step.
class CFractionSteps : public CStoreTable {
public:
    explicit CFractionSteps(CProblemStore& store) : CStoreTable(store), m_steps(store) {}
    void Pivot(int k, int r) { ::Pivot(m_steps, k, r); }

private:
    CProblemStore& m_steps;
};

// The basis after a step on (r, k) (none for k = 0), as sorted variable numbers.
template <class T>
std::vector<int> BasisAfter(const T& table, int k, int r) {
    std::vector<int> basis;
    for (int i = 1; i <= table.Equations(); ++i) basis.push_back(i == r ? k : table.Basic(i));
    std::sort(basis.begin(), basis.end());
    return basis;
}

// A hand-chosen step can leave a basic variable negative. The solution of such a table breaks the
// constraints, so its estimates show neither an optimum nor an unbounded objective.
template <class T>
std::optional<CBigMEnding> NotAPlanEnding(const T& table) {
    const int row = choice::NegativeValueRow(table);
    if (row == 0) return std::nullopt;
    CBigMEnding ending;
    ending.m_end = CBigMEnd::NotAPlan;
    ending.m_nRow = row;
    return ending;
}

// Form codes of the starting table's cells (m_startForms).
constexpr std::uint8_t kStartZeroTriple = 0;   // (0, 0, 0)
constexpr std::uint8_t kStartZeroOverOne = 1;  // (0, 0, 1)
constexpr std::uint8_t kStartKept = 2;         // any other cell, kept whole in m_startCells

std::uint8_t StartForm(const CFraction& f) {
    if (f.m_nWhole != 0 || f.m_nNum != 0 || f.IsLarge()) return kStartKept;
    if (f.m_nDen == 0) return kStartZeroTriple;
    return f.m_nDen == 1 ? kStartZeroOverOne : kStartKept;
}

}  // namespace

CBigMRun::CBigMRun(CProblemStore& store) : m_store(store) {}

CProblemStore CBigMRun::StartingTable() const {
    CProblemStore start = *m_start;
    const int rows = start.m_nEquations + 2, columns = start.m_nColumns + 2;
    auto form = m_startForms.begin();
    auto kept = m_startCells.begin();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c, ++form) {
            if (*form == kStartZeroOverOne) start.m_table[r][c] = CFraction(0, 0, 1);
            if (*form == kStartKept) start.m_table[r][c] = *kept++;
        }
    return start;
}

bool CBigMRun::HasFeasibleStart() const { return HasFeasiblePlan(StartingTable()); }

void CBigMRun::End(CBigMEnding ending, CBigMResult& result) {
    m_end = ending;
    result.m_end = std::move(ending);
}

std::optional<CBigMEnding> CBigMRun::Start() {
    m_bases.insert(BasisAfter(CStoreTable(m_store), 0, 0));
    {
        CTable table = std::move(m_store.m_table);
        m_start = std::make_unique<CProblemStore>(m_store);
        m_store.m_table = std::move(table);
        const int rows = m_store.m_nEquations + 2, columns = m_store.m_nColumns + 2;
        const CTable& start = m_store.m_table;
        m_startForms.clear();
        m_startForms.reserve(static_cast<std::size_t>(rows * columns));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) m_startForms.push_back(StartForm(start[r][c]));
        m_startCells.clear();
        m_startCells.reserve(static_cast<std::size_t>(
            std::count(m_startForms.begin(), m_startForms.end(), kStartKept)));
        auto form = m_startForms.begin();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c, ++form)
                if (*form == kStartKept) m_startCells.push_back(start[r][c]);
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

// Column k has a negative estimate and no positive entry: along it the objective of the big-M
// table grows without end. Whether that is the problem's own answer is decided here, in one place.
template <class T>
CBigMEnding CBigMRun::EndOnUnboundedColumn(const T& table, int k) {
    if (std::optional<CBigMEnding> notAPlan = NotAPlanEnding(table)) return *notAPlan;
    CBigMEnding ending;
    ending.m_nColumn = k;
    // An unbounded column while an artificial variable still has a value shows only that the
    // problem is unbounded or has no plan at all; an empty set of plans is reported as such.
    if (choice::HasArtificialWithValue(table) && m_start && !HasFeasibleStart()) {
        ending.m_end = CBigMEnd::Artificial;
        return ending;
    }
    // The ray gives an artificial variable a value: either k is itself artificial, or an
    // artificial variable is basic in a row where the column is not zero. That ray leaves the
    // plans of the problem, and its estimate is negative only because M = 10000 is too small
    // against the objective.
    if (table.IsArtificial(k) || choice::ArtificialMovesAlong(table, k)) {
        ending.m_end = CBigMEnd::SmallM;
        return ending;
    }
    ending.m_end = CBigMEnd::Unbounded;
    return ending;
}

template <class T>
CBigMRun::CChoice CBigMRun::ChooseAutomatic(const T& table, CBigMStep& step, bool& switched) {
    int& k = step.m_nColumn;
    int& r = step.m_nRow;
    if (!m_bBlandRule) {
        k = choice::KeyColumn(table);
        if (k == 0) return CChoice::End;
        r = choice::KeyRow(table, k);
        if (r == 0) return CChoice::Unbounded;
        if (m_bases.count(BasisAfter(table, k, r)) == 0) return CChoice::Step;
        m_bBlandRule = true;
        switched = true;
        step.m_bBlandSwitch = true;
    }
    k = choice::BlandColumn(table);
    if (k == 0) return CChoice::End;
    r = choice::BlandRow(table, k);
    return r == 0 ? CChoice::Unbounded : CChoice::Step;
}

template <class T>
void CBigMRun::TakeStep(T& table, const CBigMStep& step) {
    // The basis is noted first, so that a step that fails leaves nothing of itself behind.
    const auto [noted, isNew] = m_bases.insert(BasisAfter(table, step.m_nColumn, step.m_nRow));
    try {
        table.Pivot(step.m_nColumn, step.m_nRow);
    } catch (...) {
        if (isNew) m_bases.erase(noted);
        throw;
    }
    if constexpr (std::is_same_v<T, CFractionSteps>) {
        if (m_onTable) m_onTable(m_store);
    }
}

// Fills `ending` as it goes, so that a fault on the way keeps what was decided before it.
template <class T>
void CBigMRun::EndOfRun(T& table, CBigMEnding& ending) {
    if (std::optional<CBigMEnding> notAPlan = NotAPlanEnding(table)) {
        ending = *notAPlan;
        return;
    }
    if (choice::HasArtificialWithValue(table)) {
        // The big-M optimum keeps an artificial variable with a value. That shows an empty set
        // of plans only when M outweighs the objective; it is checked exactly from the start.
        ending.m_end = m_start && HasFeasibleStart() ? CBigMEnd::SmallM : CBigMEnd::Artificial;
        return;
    }
    // Every artificial variable is 0, so the table's plan is a plan of the problem, optimal since
    // no estimate is negative. An artificial variable still basic at 0 does not stop the search
    // for a second optimum: the alternative column never gives it a value.
    const int k = choice::AlternativeColumn(table);
    if (k == 0) {
        ending.m_end = CBigMEnd::Unique;
        return;
    }
    ending.m_bSecondVertexStep = true;
    ending.m_firstPlan = choice::PlanOf(table, m_store.m_nVariables);
    const int r = choice::KeyRow(table, k);
    if (r == 0) {  // cannot happen: the column has a positive entry
        ending = EndOnUnboundedColumn(table, k);
        return;
    }
    ending.m_step = {r, k, false};
    TakeStep(table, ending.m_step);
    ending.m_end = CBigMEnd::Many;
}

// One automatic decision: a step taken (added to the result) or the end (set in it). `partial`
// keeps what was decided before a fault.
template <class T>
void CBigMRun::Decide(T& table, CBigMResult& result, CBigMEnding& partial, bool& switched) {
    if (const int k = choice::UnboundedColumn(table); k != 0) {
        End(EndOnUnboundedColumn(table, k), result);
        return;
    }
    CBigMStep step;
    const CChoice choice = ChooseAutomatic(table, step, switched);
    partial.m_bBlandSwitch = switched;
    if (choice == CChoice::Step) {
        partial.m_step = step;
        TakeStep(table, step);
        result.m_steps.push_back(step);
        return;
    }
    if (choice == CChoice::End)
        EndOfRun(table, partial);
    else
        partial = EndOnUnboundedColumn(table, step.m_nColumn);
    partial.m_bBlandSwitch = switched;
    End(partial, result);
}

void CBigMRun::AutoOnce(CBigMResult& result) {
    bool switched = false;
    CBigMEnding partial;
    CFractionSteps table(m_store);
    const CArithmeticFault fault = Guard([&] { Decide(table, result, partial, switched); });
    if (fault == CArithmeticFault::None) return;
    partial.m_end = CBigMEnd::Fault;
    partial.m_fault = fault;
    partial.m_bBlandSwitch = switched;
    End(std::move(partial), result);
}

CBigMResult CBigMRun::Auto() {
    if (!m_onTable) return Auto(CRunControl{});  // on integer rows, as a controlled step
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
    CFractionSteps table(m_store);
    const CArithmeticFault fault = Guard([&] { TakeStep(table, step); });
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

CBigMResult CBigMRun::Auto(const CRunControl& control) {
    CBigMResult result;
    if (!m_onTable) {
        if (StepsOnIntegerRows(1, control, result)) return result;
    } else if (!control.GoOn(0)) {
        result.m_bStopped = true;
        return result;
    }
    AutoOnce(result);
    return result;
}

CBigMResult CBigMRun::ToEnd() { return ToEnd(CRunControl{}); }

// With nobody watching the tables (no listener), the steps run on integer rows and only the
// final table is written back, the same table the fractions would give; a stop before that leaves
// the store untouched. Should the integer rows meet a fault (memory), the run starts over from
// the untouched store on fractions, so that a fault ends the run exactly where and as it does
// there.
CBigMResult CBigMRun::ToEnd(const CRunControl& control) {
    CBigMResult result;
    if (!m_onTable && StepsOnIntegerRows(-1, control, result)) return result;
    // On fractions the store changes step by step; a stop puts back the copy taken here.
    const CRunState state = State();
    std::optional<CProblemStore> before;
    if (control.m_continue) before.emplace(m_store);
    result = CBigMResult{};
    while (!result.m_end) {
        if (!control.GoOn(static_cast<int>(result.m_steps.size()))) {
            m_store = std::move(*before);
            Restore(state);
            if (m_onTable) m_onTable(m_store);
            CBigMResult stopped;
            stopped.m_bStopped = true;
            return stopped;
        }
        AutoOnce(result);
    }
    return result;
}

void CBigMRun::Restore(const CRunState& state) {
    m_bases = state.m_bases;
    m_bBlandRule = state.m_bBlandRule;
    m_end = state.m_end;
}

bool CBigMRun::StepsOnIntegerRows(int steps, const CRunControl& control, CBigMResult& result) {
    const CRunState state = State();
    bool stopped = false;
    try {
        CIntegerRows rows(m_store, m_rowsForm, steps);
        CBigMResult taken;
        if (control.m_continue || control.m_continueInStep)
            rows.SetInterrupt(
                [&] { return control.GoOnInStep(static_cast<int>(taken.m_steps.size())); });
        for (int decisions = 0; !taken.m_end && decisions != steps; ++decisions) {
            if (!control.GoOn(static_cast<int>(taken.m_steps.size()))) throw CStepInterrupted{};
            bool switched = false;
            CBigMEnding partial;
            Decide(rows, taken, partial, switched);
        }
        rows.WriteBack(m_store);
        result = std::move(taken);
        return true;
    } catch (const CStepInterrupted&) {
        stopped = true;
    } catch (const CDivisionByZero&) {
    } catch (const std::bad_alloc&) {}
    Restore(state);
    result = CBigMResult{};
    result.m_bStopped = stopped;
    return stopped;
}
