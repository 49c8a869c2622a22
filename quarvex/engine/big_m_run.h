// One run of the big-M method on a store's table, as a step machine: every decision of the
// method is made here and returned as a value; the texts, the log and the window state that show
// a run are built over it (quarvex/run/results_run.h).
//
// Three commands step the run:
//   Auto     one automatic step (most negative estimate, smallest ratio), or the end of the run
//            when no step is left or the table shows that none can lead on;
//   Manual   one step on a key element the user chose; never ends the run but by a fault;
//   ToEnd    automatic steps until the run ends.
// A run that has ended still takes Manual steps (they change the table, not the outcome), and
// Auto and ToEnd on it go on from the table as it is.
//
// How a run ends (CBigMEnd):
//   Unique      no estimate negative, no second optimal vertex;
//   Many        no estimate negative and a zero estimate whose step reaches a second optimal
//               vertex: the run takes that step, so the table holds the second vertex;
//   Unbounded   a column with a negative estimate and no positive entry whose ray stays among
//               the plans of the problem;
//   Artificial  the set of plans is empty: an artificial variable keeps a value at the big-M
//               optimum, or on an unbounded column, and the exact feasibility check from the
//               starting table agrees;
//   SmallM      the big-M table cannot give the answer because M = 10000 is too small against
//               the problem's coefficients: an artificial variable keeps a value although plans
//               exist, or the only way on is a ray that gives an artificial variable a value;
//   NotAPlan    steps chosen by hand left a basic variable negative, so the estimates say
//               nothing about an optimum;
//   Fault       an arithmetic fault (a division by zero, or memory the exact values could not
//               get); the table is the one before the failed piece of work.
//
// Cycling: the automatic choice can return to a basis the run already had on a degenerate
// problem and then would go round for ever. When the step it chose would lead to such a basis,
// the choice switches to Bland's rule for the rest of the run, which cannot cycle; the step or
// end found right after the switch says so.
//
// Watching and stopping a long command (CRunControl): Auto and ToEnd also take a control whose
// callback the command asks, on the thread it runs on, whether to go on. A command the callback
// stops returns a result with m_bStopped set, no steps and no end, and leaves everything as it
// was before the command: the store's table and basis, the bases the run has had, the rule of
// choice and the ending. A later command then goes on exactly as it would have without the
// stopped one. The engine has no threads of its own; a caller that runs a command on another
// thread keeps the store to that thread until the command returns.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "quarvex/engine/problem_store.h"

// How the run stands as the results window and the terminal programs report it: still open, or
// how it ended. Fault gathers every end without an answer: an arithmetic fault, M too small, a
// table that is no plan.
// How a run stands: open (not ended), or how it ended. SmallM (M is too small for the problem's
// numbers) and NotAPlan (steps by hand left the set of plans) end without an answer, as a Fault
// does, but they are outcomes of the method; Fault is an arithmetic fault (division by zero,
// memory that ran out).
enum class CRunOutcome { Open, Unique, Many, Unbounded, Artificial, SmallM, NotAPlan, Fault };
// "open", "unique", "many", "unbounded", "artificial", "small_m", "not_a_plan", "fault".
const char* OutcomeName(CRunOutcome outcome);

enum class CBigMEnd { Unique, Many, Unbounded, Artificial, SmallM, NotAPlan, Fault };
CRunOutcome OutcomeOf(CBigMEnd end);

enum class CArithmeticFault { None, DivisionByZero, Memory };

enum class CRowsForm : unsigned char;  // integer_rows.h

// A step on the key element of equation (row) m_nRow, variable (column) m_nColumn.
struct CBigMStep {
    int m_nRow = 0;
    int m_nColumn = 0;
    // The automatic choice switched to Bland's rule to choose this step.
    bool m_bBlandSwitch = false;

    bool operator==(const CBigMStep&) const = default;
};

struct CBigMEnding {
    CBigMEnd m_end = CBigMEnd::Unique;
    // The automatic choice switched to Bland's rule just before it found this end.
    bool m_bBlandSwitch = false;
    // Unbounded, and Artificial or SmallM found on an unbounded column: that column.
    int m_nColumn = 0;
    // NotAPlan: the first row whose basic variable is negative.
    int m_nRow = 0;
    // Many: the step to the second optimal vertex, taken. Fault: the step that failed and was
    // not taken (row 0 when the fault came from no step).
    CBigMStep m_step;
    // Many: the values of the own variables 1..n at the first optimal vertex. Fault: the failed
    // step was the one to a second optimal vertex.
    std::vector<CFraction> m_firstPlan;
    bool m_bSecondVertexStep = false;
    CArithmeticFault m_fault = CArithmeticFault::None;
};

// What one command did: the steps it took, in order, and the end when the run ended with it.
// The step a Many end takes to the second vertex is in the ending, not among the steps.
struct CBigMResult {
    std::vector<CBigMStep> m_steps;
    std::optional<CBigMEnding> m_end;
    // The control stopped the command: no steps, no end, nothing changed.
    bool m_bStopped = false;
};

// What a caller gives Auto or ToEnd to follow a long command and stop it. The callback gets the
// number of steps the command has finished so far and returns false to stop it. It is asked before
// each step and, while the steps run on integer rows, also between the rows of a step, so that a
// single long step stops too; with the same count until the step is done. It is never asked
// after the command's last decision: a command that got that far ends as without a control.
struct CRunControl {
    std::function<bool(int stepsDone)> m_continue;
    // When given, asked instead of m_continue between the rows of a step: the step after the
    // stepsDone finished is being taken (a question before a step may still find the end).
    std::function<bool(int stepsDone)> m_continueInStep;

    bool GoOn(int stepsDone) const { return !m_continue || m_continue(stepsDone); }
    bool GoOnInStep(int stepsDone) const {
        return m_continueInStep ? m_continueInStep(stepsDone) : GoOn(stepsDone);
    }
};

// Why Manual refuses a key element; the table stays as it was.
enum class CManualRefusal { None, EquationRange, VariableRange, ZeroKeyElement };

class CBigMRun {
public:
    // The store must hold a freshly built starting table; the run works on it in place.
    explicit CBigMRun(CProblemStore& store);

    // Notes the starting table and basis and computes the index row. Ends the run only with an
    // arithmetic fault.
    std::optional<CBigMEnding> Start();

    // Without a table listener the step runs on integer rows, as Auto(control) runs it: a step of a
    // dense table with long numbers takes one reduction a changed entry when it is written back,
    // where the fractions take several.
    CBigMResult Auto();
    // Auto that the control can stop (see CRunControl). Without a table listener the step runs on
    // integer rows and is written back whole, the same table the fractions give.
    CBigMResult Auto(const CRunControl& control);
    // The key element [equation][variable + 1]; a refused one (see CheckManual) takes no step.
    CBigMResult Manual(int equation, int variable);
    CManualRefusal CheckManual(int equation, int variable) const;
    // Automatic steps until the run ends. Without a table listener the steps run on integer rows
    // (integer_rows.h) and only the final table is written back: the same table, cell for cell
    // and stored form for form, as the steps on fractions leave; with one, every step runs on
    // the store so that the listener sees it.
    CBigMResult ToEnd();
    // ToEnd that the control can stop (see CRunControl). With a table listener the listener has
    // seen the steps taken before the stop, and then sees the table as it was before the command.
    CBigMResult ToEnd(const CRunControl& control);

    CRunOutcome Outcome() const { return m_end ? OutcomeOf(m_end->m_end) : CRunOutcome::Open; }
    // How the run ended, or nothing while it is open.
    const std::optional<CBigMEnding>& Ending() const { return m_end; }
    bool IsBlandRule() const { return m_bBlandRule; }

    // Called with the store each time the table changes: once the index row is computed (also
    // when that failed) and after every step.
    void SetTableListener(std::function<void(const CProblemStore&)> listener) {
        m_onTable = std::move(listener);
    }

    // The form of the integer rows that the steps nobody sees run on (integer_rows.h): the one
    // the table's shape chooses, unless a test or a measurement asks for one.
    void SetRowsForm(CRowsForm form) { m_rowsForm = form; }

    const CProblemStore& Store() const { return m_store; }
    // The starting table and basis as Start() found them (before the index row was computed).
    // Only after Start().
    CProblemStore StartingTable() const;

private:
    enum class CChoice { Step, End, Unbounded };

    // The decisions over a table type (the store's fractions, or integer rows; see the .cpp).
    // They raise what the arithmetic raises; the commands turn it into a Fault ending.
    template <class T>
    CChoice ChooseAutomatic(const T& table, CBigMStep& step, bool& switched);
    template <class T>
    void Decide(T& table, CBigMResult& result, CBigMEnding& partial, bool& switched);
    template <class T>
    void TakeStep(T& table, const CBigMStep& step);
    template <class T>
    void EndOfRun(T& table, CBigMEnding& ending);
    template <class T>
    CBigMEnding EndOnUnboundedColumn(const T& table, int k);
    // One automatic decision on the store's fractions, a fault included.
    void AutoOnce(CBigMResult& result);
    bool HasFeasibleStart() const;
    // ToEnd and Auto over integer rows, at most `steps` decisions (-1: to the end). Returns false
    // when the integer rows met a fault, with the run as before; raises nothing.
    bool StepsOnIntegerRows(int steps, const CRunControl& control, CBigMResult& result);
    void End(CBigMEnding ending, CBigMResult& result);
    // What a command that is stopped or started over puts back: the bases had, the rule of
    // choice and the ending (the table is the caller's to keep).
    struct CRunState {
        std::set<std::vector<int>> m_bases;
        bool m_bBlandRule = false;
        std::optional<CBigMEnding> m_end;
    };
    CRunState State() const { return {m_bases, m_bBlandRule, m_end}; }
    void Restore(const CRunState& state);

    CProblemStore& m_store;
    std::optional<CBigMEnding> m_end;
    bool m_bBlandRule = false;
    // The starting table, for the test of an empty set of plans, which few runs need: the store
    // without its table, and apart the cells in use (rows 0..m+1, columns 0..N+1). Most cells of
    // a large table are zeros, in the all-zero triple or as 0/1 (how a typed 0 reads): those are
    // kept as a form code of a byte, every other cell whole, in order.
    std::unique_ptr<CProblemStore> m_start;
    std::vector<std::uint8_t> m_startForms;
    std::vector<CFraction> m_startCells;
    std::set<std::vector<int>> m_bases;  // every basis the run has had, as sorted variable numbers
    std::function<void(const CProblemStore&)> m_onTable;
    CRowsForm m_rowsForm{};  // Chosen
};
