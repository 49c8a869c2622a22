// The big-M run as the engine steps it (quarvex/engine/big_m_run.h), on small problems typed as a
// class types them (fuzz/class_problems.h): validation, the build of the starting table, then the
// run's commands in any order: Auto, ToEnd and Manual on any key element, in range or not, and
// finally Auto until a command ends the run (on a run that has already ended, Auto goes on from
// its table). The input's bytes are laid out as fuzz_quarvex_run's, "Результат" being ToEnd, so
// that the seeds of either target draw the same problems and presses in the other.
//
// What every command must do:
//   Auto    exactly one step or the end of the run; an automatic step's key element is positive
//           and its column's estimate negative; an end other than Many leaves the table as it was;
//   ToEnd   end the run;
//   Manual  refuse a key element out of range or zero, taking no step and leaving table and
//           ending as they were, and otherwise take that one step (or end in an arithmetic fault,
//           the table as it was);
// and any of them: Bland's rule, once chosen, stays, and the one command that switches to it
// says so once; a step never changes how the run ended; the table listener, when there is one,
// sees the start and every step. A run that ends Many has taken the step in its ending to a
// second vertex of the same objective value, whose plan differs from the first. At every Unique or
// Many end the plan is checked exactly against the typed problem: every constraint holds, every
// variable is non-negative, every estimate is non-negative and the objective value is c·x. (That
// holds after steps chosen by hand too: those keep the table an equivalent system, and the run
// ends Unique or Many only on a table that is a plan with no negative estimate.) The run must end
// within a bounded number of presses.
//
// ToEnd takes exactly the steps the automatic choice takes one Auto at a time and reaches the same
// end and the same table, stored forms included: on a fresh run of the problem (ToEnd then runs on
// the integer rows), and on a twin of the run that takes the same presses and then ToEnd instead
// of the final Autos (with or without a table listener, so on fractions or on integer rows).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/class_problems.h"
#include "quarvex/engine/big_m_run.h"
#include "quarvex/engine/problem_store.h"
#include "quarvex/numbers/fraction.h"
#include "quarvex/numbers/number_value.h"
#include "quarvex/numbers/parse_cell.h"
#include "quarvex/problem/typed_problem.h"

namespace {

using fuzz::typed::Check;

// LP_FUZZ_SHOW set: each problem run and each command with what it did, to replay a finding by
// hand or to see what a seed reaches.
bool Show() {
    static const bool show = std::getenv("LP_FUZZ_SHOW") != nullptr;
    return show;
}

const char* EndName(CBigMEnd end) {
    switch (end) {
        case CBigMEnd::Unique: return "unique";
        case CBigMEnd::Many: return "many";
        case CBigMEnd::Unbounded: return "unbounded";
        case CBigMEnd::Artificial: return "artificial";
        case CBigMEnd::SmallM: return "small M";
        case CBigMEnd::NotAPlan: return "not a plan";
        case CBigMEnd::Fault: return "fault";
    }
    return "?";
}

enum class CCommand { Auto, ToEnd, Manual };

// A command with the key element typed for Manual; all are drawn before the run starts, so that a
// twin run can take the same ones.
struct CPress {
    CCommand m_command = CCommand::Auto;
    int m_nRow = 0;
    int m_nColumn = 0;
};

// The table's cells in use (rows 0..m+1, columns 0..N+1) and the basis, compared by stored forms.
struct CTableCopy {
    std::vector<CFraction> m_cells;
    std::vector<int> m_basis;

    bool operator==(const CTableCopy&) const = default;
};

CTableCopy CopyTable(const CProblemStore& store) {
    CTableCopy copy;
    for (int r = 0; r <= store.m_nEquations + 1; ++r)
        for (int c = 0; c <= store.m_nColumns + 1; ++c) copy.m_cells.push_back(store.m_table[r][c]);
    for (int i = 1; i <= store.m_nEquations; ++i)
        copy.m_basis.push_back(store.m_basis[static_cast<std::size_t>(i)]);
    return copy;
}

const CFraction& CellOf(const CTableCopy& copy, const CProblemStore& store, int r, int c) {
    return copy.m_cells[static_cast<std::size_t>(r * (store.m_nColumns + 2) + c)];
}

// The values of the own variables 1..n in the table's plan.
std::vector<CFraction> PlanOf(const CProblemStore& store) {
    std::vector<CFraction> plan(static_cast<std::size_t>(store.m_nVariables), CFraction(0));
    for (int i = 1; i <= store.m_nEquations; ++i) {
        const int k = store.m_basis[static_cast<std::size_t>(i)];
        if (k >= 1 && k <= store.m_nVariables)
            plan[static_cast<std::size_t>(k - 1)] = store.m_table[i][1];
    }
    return plan;
}

bool SameValues(const std::vector<CFraction>& a, const std::vector<CFraction>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SameValue(a[i], b[i])) return false;
    return true;
}

bool SameEnding(const CBigMEnding& a, const CBigMEnding& b) {
    return a.m_end == b.m_end && a.m_bBlandSwitch == b.m_bBlandSwitch &&
           a.m_nColumn == b.m_nColumn && a.m_nRow == b.m_nRow && a.m_step == b.m_step &&
           a.m_firstPlan == b.m_firstPlan && a.m_bSecondVertexStep == b.m_bSecondVertexStep &&
           a.m_fault == b.m_fault;
}

// The plan of a table the run ended Unique or Many on, checked against the typed problem.
void CheckOptimum(const CTypedProblem& typed, const CProblemStore& store) {
    const int m = store.m_nEquations;
    const int n = store.m_nVariables;
    const int columns = store.m_nColumns;
    std::vector<CFraction> value(static_cast<std::size_t>(columns) + 1, CFraction(0));
    for (int i = 1; i <= m; ++i) {
        const int k = store.m_basis[static_cast<std::size_t>(i)];
        Check(k >= 1 && k <= columns, "every row has a basic variable");
        const CFraction& v = store.m_table[i][1];
        Check(!(v < CFraction(0)), "the optimal plan is non-negative");
        if (store.IsArtificial(k))
            Check(IsZero(v), "no artificial variable has a value at the optimum");
        value[static_cast<std::size_t>(k)] = v;
    }
    for (int k = 1; k <= columns; ++k)
        Check(!(store.Estimate(k) < CFraction(0)), "no estimate is negative at the optimum");

    for (int i = 1; i <= m; ++i) {
        CFraction lhs(0);
        for (int j = 0; j < n; ++j)
            lhs = lhs + ParseCell(typed.MatrixCell(i, j)) * value[static_cast<std::size_t>(j) + 1];
        const CFraction rhs = ParseCell(typed.MatrixCell(i, n + 1));
        const std::string& sign = typed.MatrixCell(i, n);
        if (sign == "=")
            Check(SameValue(lhs, rhs), "the optimal plan keeps an equation");
        else if (sign == "<=")
            Check(!(rhs < lhs), "the optimal plan keeps a <= row");
        else
            Check(!(lhs < rhs), "the optimal plan keeps a >= row");
    }
    CFraction objective(0);
    for (int j = 0; j < n; ++j)
        objective =
            objective + ParseCell(typed.FunctionCell(j)) * value[static_cast<std::size_t>(j) + 1];
    const CFraction shown =
        store.IsMin() ? CFraction(0) - store.m_table[m + 1][1] : store.m_table[m + 1][1];
    Check(SameValue(objective, shown), "the objective value is c.x of the plan");
}

// A run on its own store, built from the typed problem, with what its commands did so far.
class CEngineRun {
public:
    // `name` says which run a command was pressed on when they are shown.
    CEngineRun(const CTypedProblem& typed, const char* name)
        : m_typed(typed), m_name(name), m_run(m_store) {}
    CEngineRun(const CEngineRun&) = delete;
    CEngineRun& operator=(const CEngineRun&) = delete;

    // Builds the starting table and starts the run; false when the build refuses.
    bool Begin(bool watched) {
        CTypedProblem problem = m_typed;
        if (!fuzz::typed::BuildStart(m_store, problem)) return false;
        if (watched) {
            m_nTables = 0;
            m_run.SetTableListener([this](const CProblemStore& store) {
                Check(&store == &m_store, "the listener sees the run's store");
                ++m_nTables;
            });
        }
        if (Show()) std::fprintf(stderr, " %s%s\n", m_name, watched ? ", watched" : "");
        const std::optional<CBigMEnding> start = m_run.Start();
        Check(!start || start->m_end == CBigMEnd::Fault, "only a fault ends a run at its start");
        Check(!start || start->m_fault != CArithmeticFault::None, "a fault says which");
        Check(!watched || m_nTables == 1, "the listener sees the table with its index row");
        return true;
    }

    CBigMResult Press(const CPress& press);
    // Auto until a command ends the run: the steps taken and the end.
    CBigMResult AutoUntilEnd();

    const CProblemStore& Store() const { return m_store; }
    const CBigMRun& Run() const { return m_run; }

private:
    // What every command must keep, given how the run stood before it; `before` is the table
    // before the command.
    void CheckCommand(const CBigMResult& result, const std::optional<CBigMEnding>& endBefore,
                      bool blandBefore);
    void CheckAuto(const CBigMResult& result, const CTableCopy& before);
    void CheckManual(int r, int k, CManualRefusal refusal, const CBigMResult& result,
                     const CTableCopy& before);

    CTypedProblem m_typed;
    const char* m_name;
    CProblemStore m_store;
    CBigMRun m_run;
    int m_nSteps = 0;    // every step taken, the step of a Many end included
    int m_nTables = -1;  // calls of the table listener; -1: no listener
};

void CEngineRun::CheckCommand(const CBigMResult& result,
                              const std::optional<CBigMEnding>& endBefore, bool blandBefore) {
    const CProblemStore& s = m_store;
    int switches = 0;
    for (const CBigMStep& step : result.m_steps) {
        Check(step.m_nRow >= 1 && step.m_nRow <= s.m_nEquations, "a step's row is an equation");
        Check(step.m_nColumn >= 1 && step.m_nColumn <= s.m_nColumns,
              "a step's column is a variable");
        if (step.m_bBlandSwitch) ++switches;
    }
    m_nSteps += static_cast<int>(result.m_steps.size());
    const std::optional<CBigMEnding>& end = m_run.Ending();
    if (result.m_end) {
        Check(end && SameEnding(*end, *result.m_end), "the run keeps the end a command returns");
        if (result.m_end->m_bBlandSwitch) ++switches;
    } else {
        Check(end.has_value() == endBefore.has_value() && (!end || end->m_end == endBefore->m_end),
              "a command that does not end the run leaves its end as it was");
    }
    Check(!blandBefore || m_run.IsBlandRule(), "Bland's rule, once chosen, stays");
    Check(switches == (m_run.IsBlandRule() && !blandBefore ? 1 : 0),
          "the command that switches to Bland's rule says so, once");

    if (!result.m_end) return;
    const CBigMEnding& e = *result.m_end;
    if (e.m_end == CBigMEnd::Many) {
        ++m_nSteps;
        const CBigMStep& step = e.m_step;
        Check(e.m_bSecondVertexStep, "a Many end took the step to the second vertex");
        Check(step.m_nRow >= 1 && step.m_nRow <= s.m_nEquations && step.m_nColumn >= 1 &&
                  step.m_nColumn <= s.m_nVariables + s.m_nSlack,
              "the step to the second vertex is on an own or slack variable");
        Check(s.m_basis[static_cast<std::size_t>(step.m_nRow)] == step.m_nColumn,
              "the table took the step of the Many end");
        Check(e.m_firstPlan.size() == static_cast<std::size_t>(s.m_nVariables),
              "the first plan has every own variable");
        Check(!SameValues(e.m_firstPlan, PlanOf(s)), "the second vertex has another plan");
    }
    if (e.m_end == CBigMEnd::Unique || e.m_end == CBigMEnd::Many) CheckOptimum(m_typed, s);
    if (e.m_end == CBigMEnd::Fault)
        Check(e.m_fault != CArithmeticFault::None, "a fault says which");
}

void CEngineRun::CheckAuto(const CBigMResult& result, const CTableCopy& before) {
    const CProblemStore& s = m_store;
    const int index = s.m_nEquations + 1;
    Check(result.m_steps.size() + (result.m_end ? 1u : 0u) == 1,
          "Auto takes one step or ends the run");
    if (!result.m_steps.empty()) {
        const CBigMStep& step = result.m_steps.front();
        Check(CellOf(before, s, step.m_nRow, step.m_nColumn + 1) > CFraction(0),
              "an automatic key element is positive");
        Check(CellOf(before, s, index, step.m_nColumn + 1) < CFraction(0),
              "an automatic step enters a variable with a negative estimate");
        Check(s.m_basis[static_cast<std::size_t>(step.m_nRow)] == step.m_nColumn,
              "the table took the automatic step");
        return;
    }
    const CBigMEnding& e = *result.m_end;
    if (e.m_end != CBigMEnd::Many) {
        Check(CopyTable(s) == before, "an end without a step leaves the table as it was");
        return;
    }
    // The step to the second vertex is on a zero estimate: the index row stays as it was.
    const CBigMStep& step = e.m_step;
    Check(CellOf(before, s, step.m_nRow, step.m_nColumn + 1) > CFraction(0),
          "the key element of the second vertex is positive");
    Check(IsZero(CellOf(before, s, index, step.m_nColumn + 1)),
          "the second vertex is reached on a zero estimate");
    for (int c = 1; c <= s.m_nColumns + 1; ++c)
        Check(SameValue(CellOf(before, s, index, c), s.m_table[index][c]),
              "the second vertex has the estimates and the objective value of the first");
    std::vector<CFraction> first(static_cast<std::size_t>(s.m_nVariables), CFraction(0));
    for (int i = 1; i <= s.m_nEquations; ++i) {
        const int k = before.m_basis[static_cast<std::size_t>(i - 1)];
        if (k >= 1 && k <= s.m_nVariables)
            first[static_cast<std::size_t>(k - 1)] = CellOf(before, s, i, 1);
    }
    Check(SameValues(first, e.m_firstPlan), "the first plan of a Many end is the table's before");
}

void CEngineRun::CheckManual(int r, int k, CManualRefusal refusal, const CBigMResult& result,
                             const CTableCopy& before) {
    const CProblemStore& s = m_store;
    CManualRefusal expected = CManualRefusal::None;
    if (r < 1 || r > s.m_nEquations)
        expected = CManualRefusal::EquationRange;
    else if (k < 1 || k > s.m_nColumns)
        expected = CManualRefusal::VariableRange;
    else if (IsZero(CellOf(before, s, r, k + 1)))
        expected = CManualRefusal::ZeroKeyElement;
    Check(refusal == expected, "Manual refuses a key element out of range or zero, and only that");
    if (refusal != CManualRefusal::None) {
        Check(result.m_steps.empty() && !result.m_end, "a refused key element takes no step");
        Check(CopyTable(s) == before, "a refused key element leaves the table as it was");
        return;
    }
    if (result.m_end) {
        Check(result.m_steps.empty(), "a failed step is not taken");
        Check(result.m_end->m_end == CBigMEnd::Fault, "Manual ends a run only by a fault");
        Check(result.m_end->m_step == CBigMStep{r, k, false}, "the fault names the failed step");
        Check(CopyTable(s) == before, "a failed step leaves the table as it was");
        return;
    }
    Check(result.m_steps.size() == 1 && result.m_steps.front() == CBigMStep{r, k, false},
          "Manual takes the step on its key element");
    Check(s.m_basis[static_cast<std::size_t>(r)] == k, "the variable of the key element enters");
    Check(SameValue(s.m_table[r][k + 1], CFraction(1)), "the key element becomes 1");
}

CBigMResult CEngineRun::Press(const CPress& press) {
    const CTableCopy before = CopyTable(m_store);
    const std::optional<CBigMEnding> endBefore = m_run.Ending();
    const bool blandBefore = m_run.IsBlandRule();
    CBigMResult result;
    switch (press.m_command) {
        case CCommand::Auto:
            result = m_run.Auto();
            CheckAuto(result, before);
            break;
        case CCommand::ToEnd:
            result = m_run.ToEnd();
            Check(result.m_end.has_value(), "ToEnd ends the run");
            break;
        case CCommand::Manual: {
            const CManualRefusal refusal = m_run.CheckManual(press.m_nRow, press.m_nColumn);
            result = m_run.Manual(press.m_nRow, press.m_nColumn);
            CheckManual(press.m_nRow, press.m_nColumn, refusal, result, before);
            break;
        }
    }
    if (Show()) {
        static const char* const names[] = {"auto", "to end", "manual"};
        std::fprintf(stderr, "  %s", names[static_cast<int>(press.m_command)]);
        if (press.m_command == CCommand::Manual)
            std::fprintf(stderr, " (%d,%d)", press.m_nRow, press.m_nColumn);
        std::fprintf(stderr, ":");
        for (const CBigMStep& step : result.m_steps)
            std::fprintf(stderr, " %s(%d,%d)", step.m_bBlandSwitch ? "B" : "", step.m_nRow,
                         step.m_nColumn);
        if (result.m_end)
            std::fprintf(stderr, " %s%s", result.m_end->m_bBlandSwitch ? "B " : "",
                         EndName(result.m_end->m_end));
        std::fprintf(stderr, "\n");
    }
    CheckCommand(result, endBefore, blandBefore);
    // The table changed once at the start, then once a step.
    if (m_nTables >= 0) Check(m_nTables == m_nSteps + 1, "the listener sees every step");
    return result;
}

CBigMResult CEngineRun::AutoUntilEnd() {
    // The automatic choice switches to Bland's rule before it returns to a basis, and a 4 x 4
    // problem has far fewer bases than this.
    CBigMResult all;
    for (int pressed = 0; !all.m_end; ++pressed) {
        Check(pressed < 5000, "the run ends");
        CBigMResult one = Press({CCommand::Auto});
        all.m_steps.insert(all.m_steps.end(), one.m_steps.begin(), one.m_steps.end());
        all.m_end = std::move(one.m_end);
    }
    return all;
}

// ToEnd on one run and Auto one at a time on another that stood where it stands: the same steps,
// end and table.
void CheckSameRoad(const CBigMResult& toEnd, const CEngineRun& whole, const CBigMResult& autos,
                   const CEngineRun& stepped) {
    Check(toEnd.m_steps == autos.m_steps, "ToEnd takes the steps of Auto one at a time");
    Check(toEnd.m_end && autos.m_end, "both end");
    Check(toEnd.m_end->m_end == autos.m_end->m_end, "ToEnd ends as Auto one at a time does");
    Check(toEnd.m_end->m_step == autos.m_end->m_step, "ToEnd ends on the step Auto ends on");
    Check(SameEnding(*toEnd.m_end, *autos.m_end), "ToEnd's end is the one of Auto one at a time");
    Check(CopyTable(whole.Store()) == CopyTable(stepped.Store()),
          "ToEnd leaves the table Auto one at a time leaves");
    Check(whole.Run().IsBlandRule() == stepped.Run().IsBlandRule(),
          "ToEnd and Auto one at a time switch to Bland's rule alike");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    CTypedProblem problem;
    if (!fuzz::typed::DrawValidProblem(in, problem)) return 0;
    // fuzz_quarvex_run's two settings (number mode, spreadsheet output) are here whether the run
    // and its twin have a table listener; with one, ToEnd steps on fractions.
    const bool watched = in.ConsumeBool();
    const bool twinWatched = in.ConsumeBool();

    if (Show()) fuzz::typed::PrintProblem(problem);
    CEngineRun run(problem, "run");
    if (!run.Begin(watched)) return 0;
    const CProblemStore& store = run.Store();
    std::vector<CPress> presses(static_cast<std::size_t>(in.ConsumeIntegralInRange(0, 10)));
    for (CPress& press : presses) {
        switch (in.ConsumeIntegralInRange(0, 3)) {
            case 0:
            case 1: press.m_command = CCommand::Auto; break;
            case 2: press.m_command = CCommand::ToEnd; break;
            default:
                press.m_command = CCommand::Manual;
                press.m_nRow = in.ConsumeIntegralInRange(-1, store.m_nEquations + 2);
                press.m_nColumn = in.ConsumeIntegralInRange(-1, store.m_nColumns + 2);
                break;
        }
    }

    for (const CPress& press : presses) run.Press(press);
    const CBigMResult autos = run.AutoUntilEnd();
    if (!presses.empty()) {
        CEngineRun twin(problem, "twin");
        Check(twin.Begin(twinWatched), "the problem builds again");
        for (const CPress& press : presses) twin.Press(press);
        const CBigMResult toEnd = twin.Press({CCommand::ToEnd});
        CheckSameRoad(toEnd, twin, autos, run);
    }

    // A fresh run: ToEnd on the integer rows, against Auto one at a time (the run itself when it
    // took no presses before its Autos).
    CEngineRun whole(problem, "fresh, to the end");
    Check(whole.Begin(false), "the problem builds again");
    const CBigMResult toEnd = whole.Press({CCommand::ToEnd});
    if (presses.empty()) {
        CheckSameRoad(toEnd, whole, autos, run);
        return 0;
    }
    CEngineRun stepped(problem, "fresh, Auto one at a time");
    Check(stepped.Begin(false), "the problem builds again");
    const CBigMResult steppedAutos = stepped.AutoUntilEnd();
    CheckSameRoad(toEnd, whole, steppedAutos, stepped);
    return 0;
}
