// The problem store of the big-M method and the build of its starting table.
//
// The engine always maximises. A typed problem  max/min c·x  subject to rows  a_i·x (<=|>=|=) b_i,
// x >= 0  is brought into the canonical big-M form:
//   - a row with b_i < 0 is first multiplied by -1 (its "<=" and ">=" swap); the build hands the
//     rewritten rows back, and the editor shows them so;
//   - each "<=" row gets a slack variable with +1, each ">=" row one with -1 (objective 0);
//   - each row that then has no unit column (1 in that row, 0 in every other constraint row)
//     gets an artificial variable with a unit column and objective coefficient -M;
//   - a "Min" objective is negated, so row 0 always holds the maximisation form.
// M is the number BIG_M = 10000 in every calculation; only the display splits it out.
//
// Table layout (entry [r][c]):
//   row 0        objective coefficients: [0][k+1] for variable k
//   rows 1..m    constraints: [i][1] right-hand side (value of the basic variable of row i),
//                [i][k+1] coefficient of variable k
//   row m+1      index row: [m+1][1] objective value F, [m+1][k+1] estimate of variable k
//   column 0     unused
// Variables are numbered 1..N: own 1..n, slack n+1..n+s (in row order), artificial n+s+1..N.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "quarvex/numbers/fraction.h"
#include "quarvex/numbers/number_value.h"
#include "quarvex/problem/typed_problem.h"
#include "quarvex/problem/validation.h"

inline constexpr int TABLE_ROWS = 100;
inline constexpr int TABLE_COLS = 200;
// The table holds rows 0..m+1 and columns 0..N+1.
inline constexpr int kMaxTableEquations = TABLE_ROWS - 2;  // 98
inline constexpr int kMaxTableVariables = TABLE_COLS - 2;  // 198

inline const CFraction BIG_M{10000};

// The 100 x 200 table of fractions. m_table[r][c] reads as in a two-dimensional array, but only
// the rows that have been written take memory: a row is made (all zeros) the first time it is
// reached through a non-const table, and a row never made reads as all zeros. So a small problem
// does not pay for three full tables (the store, the build's, the run's copy of the start) in
// memory, page faults and copies.
// A row holds columns 0..Width()-1: all 200 unless SetWidth said fewer (the build does, for the
// widest table its problem can reach); a column past the width of a made row must not be reached.
class CTable {
public:
    CTable() = default;
    CTable(const CTable& other) { CopyRows(other); }
    CTable& operator=(const CTable& other) {
        if (this != &other) {
            CTable copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    CTable(CTable&&) noexcept = default;
    CTable& operator=(CTable&&) noexcept = default;

    CFraction* operator[](int row) {
        std::unique_ptr<CFraction[]>& cells = m_rows[static_cast<std::size_t>(row)];
        if (!cells) cells = std::make_unique<CFraction[]>(static_cast<std::size_t>(m_nWidth));
        return cells.get();
    }
    const CFraction* operator[](int row) const {
        const std::unique_ptr<CFraction[]>& cells = m_rows[static_cast<std::size_t>(row)];
        return cells ? cells.get() : ZeroRow();
    }
    // Empties the table; its rows are all 200 columns wide again.
    void Clear() {
        for (auto& cells : m_rows) cells.reset();
        m_nWidth = TABLE_COLS;
    }
    int Width() const { return m_nWidth; }
    // Clears the table and makes its rows `width` columns wide from now on (1..200).
    void SetWidth(int width);

private:
    static const CFraction* ZeroRow();
    void CopyRows(const CTable& other);
    std::array<std::unique_ptr<CFraction[]>, TABLE_ROWS> m_rows;
    int m_nWidth = TABLE_COLS;
};

// Why a build did not happen. Nothing was built or rewritten.
struct CBuildRefusal {
    std::string m_strCaption;
    std::string m_strText;
};

// A constraint row the build multiplied by -1 for its negative right-hand side, as it reads
// afterwards: its row number (1..m) and its n + 2 cell texts, each number negated in
// common-fraction form and "<=" and ">=" swapped in the sign cell.
struct CRewrittenRow {
    int m_nRow = 0;
    std::vector<std::string> m_cells;

    bool operator==(const CRewrittenRow&) const = default;
};

// What a build gives back. Refused: m_refusal says why, and nothing was built. Built: the rows
// the build rewrote, in row order (none when no right-hand side is negative); the table holds
// them as rewritten, and the typed problem given to the build is as it was.
struct CBuildResult {
    std::optional<CBuildRefusal> m_refusal;
    std::vector<CRewrittenRow> m_rewrittenRows;
};

// Writes the rows a build rewrote into the typed problem it was built from, which then reads as
// the table holds it (the editor shows the rows so, and a problem saved afterwards keeps them).
void ApplyRewrittenRows(CTypedProblem& problem, const std::vector<CRewrittenRow>& rows);

class CProblemStore {
public:
    // Sizes of the problem in the table; set by each build.
    int m_nEquations = 3;                       // m
    int m_nVariables = 3;                       // n
    int m_nColumns = 3;                         // N: own, slack and artificial variables
    int m_nSlack = 0;                           // s
    std::array<int, TABLE_ROWS + 1> m_basis{};  // m_basis[i], i = 1..m; 0 means none
    CTable m_table;
    // m_negatedRows[i], i = 1..m: the build multiplied row i by -1 for its negative right-hand
    // side, so the table's row is the negation of the row as typed.
    std::array<bool, TABLE_ROWS + 1> m_negatedRows{};

    // What the answer texts and the tableau names need from the problem; copied by each build
    // from the typed problem (which cannot change while a run is open).
    std::vector<std::string> m_columnCaptions;
    std::vector<std::string> m_splitNames;
    bool m_bDual = false;
    std::string m_strGoal = "Max";
    // The index row holds the estimates of the table: set by ComputeIndexRow and kept by every
    // step, which updates the index row as it does every row; a build starts without it.
    bool m_bIndexRowComputed = false;

    // Runs the whole build of the starting table on the typed problem, in this order:
    // ReadInput, NormalizeRowSigns, CountSlack, ClearTable, N <- n, ReadTable, AddSlackColumns,
    // AddArtificialColumns, NegateForMin. Each cell is read once, by ReadInput; rows with a
    // negative right-hand side are rewritten on a copy of the typed problem (negated, in
    // common-fraction text, "<=" and ">=" swapped), only their new texts are read again, and they
    // come back in the result for the caller to show or keep (ApplyRewrittenRows).
    // Refuses, and leaves the store as it was, when a cell does not pass validation (also a
    // rewritten one) or when the table would not hold the problem (more than 98 equations or more
    // than 198 variables once slack and artificial variables are counted).
    [[nodiscard]] CBuildResult Build(const CTypedProblem& problem);

    // Fills the index row from the basis: F = sum of b_i * c(basis i), estimate of k =
    // sum of a_ik * c(basis i) - c_k. Computed aside and stored whole; may raise CFractionMemory.
    void ComputeIndexRow();

    // First text of the action log: how many slack and artificial variables the build added.
    std::string ShowAddedVariables() const;

    bool IsArtificial(int k) const { return k > m_nVariables + m_nSlack; }
    bool IsMin() const { return m_strGoal == "Min"; }
    int IndexRow() const { return m_nEquations + 1; }
    // Estimate of variable k, [m+1][k+1].
    const CFraction& Estimate(int k) const { return m_table[IndexRow()][k + 1]; }
    bool IsBasic(int k) const;

    // The build's steps, public so that each can be checked on its own. They work on this store,
    // the given typed problem and its numbers (ReadInput) and check no bounds.
    // NormalizeRowSigns rewrites each row whose right-hand side is negative, in the typed problem
    // and in its numbers alike: a cell's text becomes its negated number in common-fraction form,
    // and its number what that new text reads as. Returns the fault of the first rewritten cell,
    // in the order of the check, whose new text does not read (-2147483648 negated leaves the
    // range of a cell piece).
    static std::optional<CInputFault> NormalizeRowSigns(CTypedProblem& problem,
                                                        CParsedProblem& numbers);
    void CountSlack(const CTypedProblem& problem);
    void ClearTable();
    void ReadTable(const CParsedProblem& numbers);
    void AddSlackColumns(const CTypedProblem& problem);
    // Returns false, having added nothing further, when an artificial column would not fit.
    bool AddArtificialColumns(const CTypedProblem& problem);
    void NegateForMin();

private:
    // The row 1..m that column k is a unit column of (1 there, 0 in every other row), or 0.
    int UnitRow(int k) const;
};

// The text of the refusal of a problem that does not fit the table.
std::string TableLimitText(int equations, int variables);
