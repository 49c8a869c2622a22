#pragma once
// The classic tableau solver of the two-phase method of the artificial basis.
//
// A problem in canonical form, maximise F(X) = C.X subject to A.X = B, X >= 0 (m equations, n
// variables), is solved by two searches, each in a TSimpTable of its own:
//   - the first search (LoadData) adds one artificial variable per equation, numbered n+1..n+m,
//     and maximises minus their sum to reach a basic (reference) solution;
//   - the second search (LoadFromBasic) starts from the basis the first one reached, drops the
//     artificial columns and maximises C.X.
// One search: LoadData or LoadFromBasic; Evaluate; while KeyCol != 0: ChooseRow, NextTable,
// Evaluate; then TakeSolution. RunSearch does the loop; RunTwoSearches (two_searches.h) runs the
// whole sequence of both searches.
//
// Every tableau of a search stays in Rows for display: tableau t occupies Rows[t*(m+1)] to
// Rows[t*(m+1)+m], m constraint rows and one delta row. A constraint row holds N+5 floats:
//   0 basis variable number, 1 c_b, 2 b, 3..N+2 a_1..a_N, N+3 theta, N+4 no-ratio marker (1 when
//   the key-column entry is not positive).
// The delta row holds N+1 floats: Z, then delta_1..delta_N.
//
// Arithmetic is on 64-bit floats; each stored entry is computed from stored values in one
// expression evaluated in long double and rounded once when stored.
//
// Every zero and sign test of both searches uses one tolerance per problem, the relative
// tolerance of the search's settings (kZeroTolerance by default) taken in the units of the data as
// loaded. Equations and columns may be in very different units, so the units start from a factor
// R_i per equation that a few passes of geometric-mean scaling of A find (SetUnits); then:
//   - problem column j: u_j, the largest |a_ij| / R_i of the column;
//   - equation i: r_i, the largest |a_ij| / u_j of the row; its artificial column has the unit
//     1 / r_i;
//   - the right-hand sides: u_0, the largest |b_i| / r_i, taken in each block of equations that
//     share variables (a variable's value is judged in the u_0 of its block);
//   - the costs of the second search: s, the largest |c_j| / u_j over the columns of a block
//     (columns of zeros left out).
// Divided by these units the data have magnitudes of at most 1, and the tests compare what each
// value of the tableau is then: an entry of column j (0: b) in the row of basis variable k is zero
// when |entry| <= kZeroTolerance * u_j / u_k; a delta of column j of the second search when
// |delta| <= kZeroTolerance * u_j * s, Z when within kZeroTolerance * u_0 * s, F(X°) when within
// kZeroTolerance * u_0 * the s of C. The first search's costs are the method's weights, not data:
// its deltas are judged against the rows that weigh in them (DeltaZeros). A delta whose column
// holds only exact zeros is exact. So multiplying A and B, an equation with its b_i, a column of A
// with its c_j, or C by a power of ten changes no decision, and a problem whose data are all around
// 1e-12 solves as one around 1. After each step every entry within its tolerance is stored as
// exact 0: rounding residues neither steer later steps nor show in the texts.
//
// Before an ending is reported, TakeSolution checks it against the data in extended precision: the
// plan against the equations at the search's own tolerance (Unreliable), and the ending by its
// certificate (Unconfirmed), solved from the data where a sign decides it (the multipliers and
// the vertex of an optimal basis, the ray of an unbounded objective) and held to the rounding of
// the typed numbers. Either failure adds a warning line to the log after the answer, and
// after it a line that says which check failed and by how much (Doubt).
//
// The definitions, by concern: simp_table_storage.cpp (the tableaux, the loads, the units of the
// data), zero_tests.cpp (the tolerances of the zero and sign tests), pivot_rules.cpp (the deltas,
// the key column and row, the pivot, RunSearch), certificates.cpp (TakeSolution and the checks of
// an ending) and simp_table_display.cpp (the grid, the log and the panel).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace simplex {

class TDataSource;
struct TTextGrid;

// The relative tolerance of every zero and sign test (see above). Rounding leaves residues about
// 1e-16 of the data's magnitude, growing over the steps of a search to some 1e-11 on the form's
// largest problems; a value of a problem with small integer data that is not zero stays well above
// 1e-9 of the data. Where the data span nine orders of magnitude or more beyond what the units
// take out, genuine values can fall within it; the checks of each ending (Unreliable,
// Unconfirmed) then say so.
inline constexpr double kZeroTolerance = 1e-9;

// Tableau storage of one search is capped at 2^27 floats (1 GiB) by default. A search that has not
// ended by then is one the anti-cycling rule could not stop (a repeat caused by rounding); it ends
// with the memory message instead of taking the machine's memory. A 50 x 50 problem needs a few
// megabytes.
inline constexpr std::size_t kDefaultStorageLimit = std::size_t{1} << 27;

// The settings of one search, held by its TSimpTable: each search has its own, so searches in one
// process do not disturb each other.
struct TSearchSettings {
    // The relative tolerance of the sign tests. 0 gives the bare exact-zero tests, under which
    // rounding residues steer the searches: lets tests reach the repeat guard and the check of a
    // broken plan.
    double ZeroTolerance = kZeroTolerance;
    // Largest number of floats that the tableaux of the search may hold; 0 means no limit beyond
    // the system's. Lets tests and tools make AddTable fail on purpose.
    std::size_t StorageLimit = kDefaultStorageLimit;
};

// How a search ended, or, for a run of both searches, how the run ended.
enum class TOutcome {
    Plan,         // a plan: the basic one after the first search, the optimal one after the second
    Unbounded,    // Unsolvable: "Задача не разрешима"
    Infeasible,   // an artificial variable stayed basic: "Задача не допустима"
    Stalled,      // the repeat guard stopped the search: no answer (kStalledLine)
    OutOfMemory,  // a run only: a search's storage ran out ("Ошибка памяти")
};

// Storage for a tableau could not be obtained; what() is "Ошибка памяти". The search stops; the
// tableaux made so far stay as they were.
class TMemoryError : public std::runtime_error {
public:
    TMemoryError();
};

// Every data member belongs to the one search the object holds and has its initial value in its
// declaration; a load starts from a new object's state, so nothing of an earlier search survives.
class TSimpTable {
public:
    TSimpTable() = default;
    explicit TSimpTable(const TSearchSettings& settings) : Settings(settings) {}

    // The tolerance and the storage limit of this search; kept by LoadData and LoadFromBasic.
    TSearchSettings Settings;
    std::vector<std::vector<double>> Rows;  // every row of every tableau
    std::vector<double> Costs;              // c_j of tableau column j at entry j-1
    std::vector<double> Goal;               // the problem's C; first search only
    std::vector<double> X;                  // X[0] = F(X°), X[k] = value of variable k
    std::int32_t VarCount = 0;              // n
    std::int32_t ColTotal = 0;              // N: n + m in the first search, n in the second
    std::int32_t EqCount = 0;               // m
    std::int32_t KeyCol = 0;                // 1..N, 0 = none (the search ends)
    std::int32_t KeyRow = -1;               // 0..m-1 within the current tableau, -1 = none
    std::int32_t LastRow = -1;              // index in Rows of the current delta row
    std::int32_t FirstRow = 0;              // index in Rows of the current tableau's first row
    bool Unsolvable = false;                // a negative delta and no key column: unbounded
    bool Infeasible = false;                // an artificial variable with a non-zero value is basic
    std::int32_t TableCount = 0;            // tableaux held in Rows

    // Rows (0..m-1 of the last tableau) of a finished first search that hold a zero artificial
    // variable and no non-zero entry in the problem's columns: redundant equations. The second
    // search leaves them out and they do not make the problem infeasible.
    std::vector<std::int32_t> RedundantRows;
    // Set when a step would have returned to a basis the search already had: from tableau
    // BlandFrom (counted from 0) on, ties in the ratio test go to the lowest basis variable number.
    bool BlandRule = false;
    std::int32_t BlandFrom = -1;
    // Set when, with that tie-break already on, a step would again return to a basis of the search
    // since the switch. Without rounding that cannot happen; with it, deltas left a hair below zero
    // can keep two bases alternating. The search stops there without an answer, neither unbounded
    // nor infeasible, and the log says so.
    bool Stalled = false;
    // Set by TakeSolution when the plan it took does not check out against the problem as loaded
    // (see CheckPlan): rounding led the search astray, or genuine values fell within the
    // tolerance. The plan is still reported, followed by kUnreliableLine and Doubt.
    bool Unreliable = false;
    // Set by TakeSolution when the ending the tableau shows is not borne out by its certificate,
    // checked against the problem as loaded in extended precision: for "Задача не допустима" the
    // multipliers that prove no plan exists, for "Задача не разрешима" the ray along which the
    // objective grows, for the optimal plan the deltas of its basis. The ending is still reported,
    // followed by kUnconfirmedLine and Doubt. Not checked for a plan already found broken
    // (Unreliable).
    bool Unconfirmed = false;
    // Set by TakeSolution with Unreliable or Unconfirmed: the log line that says which check
    // failed ("  Проверка плана: уравнение 2 не выполняется, невязка 1.7E-7 ..."); empty when
    // every check passed.
    std::string Doubt;

    void AllocCosts();
    // Appends one tableau of zeros and makes it current; throws TMemoryError (nothing changed) when
    // the storage cannot be obtained. Returns true.
    bool AddTable();
    // First search from the form's counts and cell texts, read in the order C, B, A; throws
    // TConvertError at the first cell that is not a number. An equation with a negative
    // right-hand side is loaded multiplied by -1.
    void LoadData(const TDataSource& form);
    // Second search from a first search that ended with a plan (Outcome() Plan).
    void LoadFromBasic(const TSimpTable& basic);
    // Z and the deltas of the current tableau (those within the tolerance stored as 0); Unsolvable;
    // KeyCol (lowest-numbered column with a negative delta and a positive entry). When a first
    // search ends here (KeyCol 0, Unsolvable false), each artificial variable left basic with value
    // zero is pivoted out on the first non-zero entry of its row in columns 1..n (one more tableau
    // each, deltas filled, KeyCol stays 0), or, when the row has none, its row is recorded in
    // RedundantRows. Negative, positive and zero are all meant within the tolerance.
    void Evaluate();
    // The ratio column of the current tableau and KeyRow: the smallest b / a over rows with a
    // positive key-column entry, the upper row on a tie (the lowest basis variable number once
    // BlandRule is on); ratios within the relative tolerance of each other tie.
    void ChooseRow();
    // Appends the tableau obtained by pivoting on (KeyRow, KeyCol); entries within the tolerance
    // are stored as 0.
    void NextTable();
    // X and F(X°) from the current tableau; Infeasible (not for a stalled search); Unreliable (when
    // a plan was taken); Unconfirmed.
    void TakeSolution(bool optimal);
    // How the search ended, once TakeSolution has run: Plan, Unbounded, Infeasible or Stalled.
    TOutcome Outcome() const;
    // True when X[1..n] is finite, solves every loaded equation i (A and B as loaded, equations
    // with a negative right-hand side multiplied by -1, redundant ones included) within
    // t * (|B_i| + sum over j of |A_ij * X_j|), and has no X_k below zero by more than t times
    // the largest of those sums divided by |A_ik|; t is the search's tolerance (kZeroTolerance
    // for the bare exact-zero tests). The sums are taken in extended precision.
    bool CheckPlan() const;
    // Evaluate; while KeyCol != 0: ChooseRow, NextTable, Evaluate.
    void RunSearch();
    // RunSearch that asks `goOn` before each step (ChooseRow, NextTable, Evaluate) and stops,
    // returning false, when it says no; the tableaux made so far stay.
    bool RunSearch(const std::function<bool()>& goOn);

    // Output (window-free): every tableau into a grid, and the log lines and the status-panel text.
    void ShowInGrid(TTextGrid& grid) const;
    void Report(std::vector<std::string>& log, std::string& panel, bool optimal) const;
    // The warning line of an ending whose check failed, then Doubt; nothing for one that passed.
    void Warn(std::vector<std::string>& log) const;

    // Bytes held by the tableaux (capacity of Rows and its rows).
    std::size_t StorageBytes() const;

private:
    bool IsFirstSearch() const { return ColTotal > VarCount; }
    std::vector<std::int32_t> CurrentBasis() const;
    void ComputeDeltas();
    void ChooseColumn();
    void Pivot(bool zeroKeyValue);
    void DriveOutArtificials();
    // The units of the data, and the zeros of the tests (see above).
    void SetUnits();
    std::vector<double> CostScales(const std::vector<double>& costs) const;
    double UnitB(std::int32_t k) const;
    double ValueSize(const std::vector<double>& scales) const;
    double EntryZero(std::int32_t basis, std::int32_t j) const;
    // The tolerance of Z and of each delta of the current tableau (entry j, 0: Z).
    std::vector<double> DeltaZeros() const;
    double ValueZero() const;
    // The tolerance / u_k for the basis variable k of each row of the current tableau: an entry
    // of column j in row i is zero within RowZeros()[i] * u_j.
    std::vector<double> RowZeros() const;
    // The checks of an ending (see Unreliable and Unconfirmed): each returns the line for Doubt
    // when it fails, an empty text when it passes.
    std::string PlanFault() const;
    bool ColumnChecks(std::int32_t j) const;
    bool SolveWithBasis(bool transposed, std::vector<std::vector<long double>>& columns,
                        long double* condition) const;
    std::string InfeasibleDoubt() const;
    std::string OptimalDoubt() const;
    std::string VertexDoubt() const;
    long double MultiplierScale(const std::vector<long double>& y) const;
    std::string UnboundedDoubt() const;

    std::set<std::vector<std::int32_t>> m_seenBases;   // sorted bases of every tableau so far
    std::set<std::vector<std::int32_t>> m_blandBases;  // those since the tie-break switched
    // The unit of each tableau column (0: the right-hand sides, the largest of the blocks' units).
    std::vector<double> m_units;
    // The block of equations of each variable (entry k: variable k, -1 for one in no equation),
    // the unit of the right-hand sides of each block, and each block's largest cost per unit of
    // column, of this search's costs and of the problem's C (see above).
    std::vector<std::int32_t> m_blocks;
    std::vector<double> m_blockUnitsB;
    std::vector<double> m_costScales;
    std::vector<double> m_valueScales;
    // The problem as loaded, kept for CheckPlan: A row by row (n entries each) and B, every equation.
    std::vector<std::vector<double>> m_loadedA;
    std::vector<double> m_loadedB;
    // The equations (indices into m_loadedA and m_loadedB) the tableaux stand for: all in the
    // first search, those not redundant in the second, in the order of the data.
    std::vector<std::int32_t> m_equations;
    std::size_t m_storedFloats = 0;
};

// The log line written when a search switches its ratio-test tie-break to break a cycle.
extern const char* const kCyclingLine;
// The log and panel text of a search stopped because rounding kept it returning to a basis.
extern const char* const kStalledLine;
// The log line written after a plan that does not satisfy the problem's equations or is negative.
extern const char* const kUnreliableLine;
// The log line written after an ending whose certificate does not check out (Unconfirmed).
extern const char* const kUnconfirmedLine;

}  // namespace simplex
