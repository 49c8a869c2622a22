// The big-M table as integer rows, for the steps whose tables nobody sees before the command ends
// ("Результат", an "Авто" given with a run control, the hidden run of the feasibility check).
// Every row of integers is held over one positive denominator of its own, kept primitive (the
// greatest common divisor of the row's numbers and its denominator is 1). A step then costs two
// products and a difference a cell and one content gcd a row, where fractions pay a gcd a cell;
// ratios are cross products and sign tests read one integer.
//
// Two forms hold the same table (CRowsForm):
//   Tableau   rows 1..m+1 of the table itself, every column: a step updates every cell of the
//             rows whose key-column entry is not zero. Best for a single step, and for tables
//             hardly wider than they are tall.
//   Inverse   the table loaded at the start (T0, its rows 1..m+1 primitive integers, kept by
//             column without its zeros) and the (m+1) x (m+1) matrix E of the row operations
//             since then, each row of it over its own denominator: the table is E·T0. A step
//             updates only E (m+2 numbers a row against N+2); a cell is a sparse dot product
//             of a row of E with a column of T0, worked out when a rule reads it and kept until
//             the next step. Best for many steps on a table much wider than tall, sparse or
//             dense alike (measured by BM_RowsForm in bench/quarvex_engine).
// Chosen picks the form when the rows are loaded, by the steps they are loaded for and the
// table's shape.
//
// The rows make exactly the decisions the store's fractions make (the choice rules read values
// only, see choice_rules.h). What a step of the fraction engine would have written is noted cell
// by cell, so that the table written back is the one that engine leaves, stored forms included:
// a written cell is canonical, as every result of the fraction arithmetic is, and every other
// cell keeps the form it was typed or built in.
#pragma once

#include <gmp.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "quarvex/engine/problem_store.h"

// Raised by Pivot when the interrupt (SetInterrupt) said to stop.
struct CStepInterrupted {};

enum class CRowsForm : unsigned char { Chosen, Tableau, Inverse };

class CIntegerRows {
public:
    // Loads rows 1..m+1, columns 1..N+1 and the basis of the store, which must stay as it is
    // while these rows live (cells no step wrote are read from it), for `steps` steps (-1: as
    // many as it takes), which Chosen weighs. May raise CFractionMemory.
    explicit CIntegerRows(const CProblemStore& store, CRowsForm form = CRowsForm::Chosen,
                          int steps = -1);
    ~CIntegerRows();
    CIntegerRows(const CIntegerRows&) = delete;
    CIntegerRows& operator=(const CIntegerRows&) = delete;

    // What the choice rules read (choice_rules.h).
    int Equations() const { return m_nEquations; }
    int Columns() const { return m_nColumns; }
    int OwnAndSlack() const { return m_nOwnAndSlack; }
    int Basic(int row) const { return m_basis[static_cast<std::size_t>(row)]; }
    bool IsArtificial(int k) const { return k > m_nOwnAndSlack; }
    int Sign(int row, int column) const;
    int CompareInRow(int row, int c1, int c2) const;
    int CompareRatios(int i, int j, int k) const;

    // The simplex step on the non-zero key element [r][k+1], as Pivot does it on fractions.
    // Each row is stepped in place, the key row last: a step stopped by CStepInterrupted or
    // CFractionMemory leaves the rows part stepped, fit only to be thrown away (the store they
    // were loaded from is untouched; a caller steps the store's fractions instead).
    void Pivot(int k, int r);
    // Asked between the rows of each step; false stops the step with CStepInterrupted.
    void SetInterrupt(std::function<bool()> goOn) { m_goOn = std::move(goOn); }

    // The cell as the fraction engine would hold it now.
    CFraction Cell(int row, int column) const;

    // Writes every cell a step wrote, and the basis, into `store` (the store loaded from).
    // Computed aside and committed whole: on CFractionMemory the store is as it was.
    void WriteBack(CProblemStore& store) const;

private:
    // Slot `column` (0..m_nWidth-1) of stored row `row`.
    std::size_t Slot(int row, int column) const {
        return static_cast<std::size_t>(row * m_nWidth + column);
    }
    // Cell [row][column] of the table, 1..N+1 (for the written marks and the kept values).
    std::size_t TableSlot(int row, int column) const {
        return static_cast<std::size_t>(row * (m_nColumns + 2) + column);
    }
    // Stored row `row`'s slot `column`: 0 holds the denominator, the others the numerators (of
    // table columns 1..N+1, or of the columns 1..m+1 of E); in m_small when the row is small,
    // else in the GMP integers.
    mpz_ptr At(int row, int column) { return m_cells[Slot(row, column)]; }
    mpz_srcptr At(int row, int column) const { return m_cells[Slot(row, column)]; }
    std::int64_t Small(int row, int column) const { return m_small[Slot(row, column)]; }
    bool IsSmall(int row) const { return m_isSmall[static_cast<std::size_t>(row)] != 0; }
    bool IsWritten(int row, int column) const { return m_written[TableSlot(row, column)] != 0; }
    // The stored number as a GMP integer, into `out`.
    void Load(mpz_ptr out, int row, int column) const;
    // Moves a small row into its GMP integers (the values stay the same).
    void Promote(int row);
    // The GMP numbers of every slot, and the row of scratch beside them, for the present width.
    void MakeLargeStorage();
    // Divides the GMP numbers of slots 0..m_nWidth-1 by their common divisor, or by its greatest
    // common divisor with `bound` when that is given.
    void MakePrimitive(mpz_ptr* cells, mpz_srcptr bound = nullptr);
    bool LoadSmall(const CProblemStore& store, int row);
    // True, with the numbers copied into `small`, when every one of `cells` fits 64 bits.
    bool FitsSmall(mpz_ptr* cells, std::int64_t* small) const;
    // The new row i of a step with key row r, in its small numbers when the result fits 64
    // bits (true), else in its GMP numbers (false); the key-column numerators are m_key*.
    bool StepSmallRow(int i, int r);
    bool KeyRowSmall(int r);
    // The inverse form: the loaded rows become the columns of T0 and the rows of E start as the
    // unit rows over the loaded denominators.
    void MakeInverse();
    // Numerator of cell [row][column] over the row's denominator: the stored number (tableau)
    // or the dot product, worked out once a step (inverse). True with it in `small` when it is
    // held in 64 bits (a small row of the tableau, a dot product that fits), else false with
    // it in `large`.
    bool NumeratorOf(int row, int column, std::int64_t& small, mpz_srcptr& large) const;
    // True with the dot product in `value` when it fits 64 bits, else false with it in `out`.
    bool Dot(mpz_ptr out, std::int64_t& value, int row, int column) const;
    // The same numerator worked out afresh, not kept: true with it in `small` when it fits 64
    // bits, else false with it in `large` (the stored number, or `scratch`).
    bool FreshNumerator(int row, int column, std::int64_t& small, mpz_srcptr& large,
                        mpz_ptr scratch) const;
    // True, with the cell's numerator, when it and the row's denominator fit 64 bits: the cell
    // then becomes a fraction without any allocation. Else false with the numerator in `large`.
    bool SmallCell(int row, int column, std::int64_t& numerator, mpz_srcptr& large,
                   mpz_ptr scratch) const;
    // The cell of the given numerator over the row's denominator.
    CFraction CellOf(int row, mpz_srcptr numerator) const;
    // The table columns 1..N+1 where the row's cell is not zero.
    std::vector<int> NonZeroColumns(int row) const;
    // The numerators of the key column, for every row, into m_keyLarge (and m_keySmall).
    void LoadKeyColumn(int k);

    const CProblemStore& m_store;
    std::function<bool()> m_goOn;
    int m_nEquations = 0;
    int m_nColumns = 0;
    int m_nOwnAndSlack = 0;
    int m_nWidth = 0;  // slots a stored row: N + 2 (tableau), m + 2 (inverse)
    bool m_bInverse = false;
    std::vector<int> m_basis;
    // Rows 0..m+1 (row 0 is unused), m_nWidth slots each, and one row of scratch beside them,
    // into which a step works out a row before the row's numbers and the scratch's swap.
    std::vector<mpz_ptr> m_cells;
    std::vector<mpz_ptr> m_rowScratch;
    std::vector<__mpz_struct> m_storage;  // both blocks
    std::vector<std::int64_t> m_small;
    std::vector<std::int64_t> m_loadScratch;  // one row of denominators while the rows load
    std::vector<std::uint8_t> m_isSmall;
    std::vector<std::uint8_t> m_written;         // by TableSlot
    __extension__ std::vector<__int128> m_wide;  // one row of a small step, in 128 bits
    // The key column's numerators of the step being taken, rows 0..m+1.
    std::vector<__mpz_struct> m_keyLarge;
    std::vector<std::int64_t> m_keySmall;
    std::vector<std::uint8_t> m_keyIsSmall;
    // The inverse form: T0 by columns (entries m_columnStart[c]..m_columnStart[c+1]-1 of
    // column c, with their rows), and the numerators worked out since the last step.
    std::vector<int> m_columnStart, m_entryRow;
    std::vector<std::int64_t> m_entrySmall;
    std::vector<std::uint8_t> m_entryFits;    // the entry fits 64 bits (in m_entrySmall)
    std::vector<std::uint8_t> m_columnSmall;  // every entry of the column fits 64 bits
    std::vector<std::uint64_t> m_columnBits;  // the rows each column fills, as bits
    std::vector<__mpz_struct> m_entryLarge;
    // A worked-out numerator that fits 64 bits is kept in m_valueSmall (m_valueIsSmall set),
    // so that the many small ones cost no GMP number; the others in a GMP number of the pool,
    // whose place m_valueSmall then holds. A step reads a few hundred cells, not the whole
    // table, so the pool is handed out again at each step. It grows by blocks of kPoolBlock
    // numbers, so that a number once given keeps its place.
    static constexpr std::size_t kPoolBlock = 64;
    mpz_ptr PoolNumber(std::size_t k) const { return &m_valuePool[k / kPoolBlock][k % kPoolBlock]; }
    mutable std::vector<std::unique_ptr<__mpz_struct[]>> m_valuePool;
    mutable std::size_t m_nPoolUsed = 0;
    mutable std::vector<std::int64_t> m_valueSmall;  // by TableSlot
    mutable std::vector<std::uint8_t> m_valueIsSmall;
    mutable std::vector<std::uint32_t> m_valueStep;
    // The sign of every cell once known (kSignUnknown until then), kept across steps: a step
    // changes no cell of a row whose key-column entry is 0, and in the other rows only the
    // cells of the columns where the key row is not 0, so those alone are forgotten.
    static constexpr std::int8_t kSignUnknown = 2;
    mutable std::vector<std::int8_t> m_sign;  // by TableSlot
    std::uint32_t m_nStep = 1;
    mpz_t m_gcd, m_product, m_key, m_factor;
    mpz_t m_rest, m_less, m_gone;   // MakePrimitive's own
    mutable mpz_t m_left, m_right;  // CompareRatios' own
};
