// The big-M table as integer rows, for the steps whose tables nobody sees before the command ends
// ("Результат", an "Авто" given with a run control, the hidden run of the feasibility check): each row 1..m+1 is held as GMP integers over one positive denominator of
// its own, kept primitive (the greatest common divisor of the row's numbers and its denominator
// is 1). A step then costs two products and a difference a cell and one content gcd a row,
// where fractions pay a gcd a cell; ratios are cross products and sign tests read one integer.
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
#include <vector>

#include "quarvex/engine/problem_store.h"

// Raised by Pivot when the interrupt (SetInterrupt) said to stop; the rows are as they were.
struct CStepInterrupted {};

class CIntegerRows {
public:
    // Loads rows 1..m+1, columns 1..N+1 and the basis of the store, which must stay as it is
    // while these rows live (cells no step wrote are read from it). May raise CFractionMemory.
    explicit CIntegerRows(const CProblemStore& store);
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
    // Computed aside and committed whole: on CFractionMemory the rows are as they were.
    void Pivot(int k, int r);
    // Asked between the rows of each step; false stops the step with CStepInterrupted.
    void SetInterrupt(std::function<bool()> goOn) { m_goOn = std::move(goOn); }

    // The cell as the fraction engine would hold it now.
    CFraction Cell(int row, int column) const;

    // Writes every cell a step wrote, and the basis, into `store` (the store loaded from).
    // Computed aside and committed whole: on CFractionMemory the store is as it was.
    void WriteBack(CProblemStore& store) const;

private:
    std::size_t Slot(int row, int column) const {
        return static_cast<std::size_t>(row * m_nWidth + column);
    }
    // Row `row`'s slot `column`: 0 holds the denominator, 1..N+1 the numerators; in m_small
    // when the row is small, else in the GMP integers.
    mpz_ptr At(int row, int column) { return m_cells[Slot(row, column)]; }
    mpz_srcptr At(int row, int column) const { return m_cells[Slot(row, column)]; }
    std::int64_t Small(int row, int column) const { return m_small[Slot(row, column)]; }
    bool IsSmall(int row) const { return m_isSmall[static_cast<std::size_t>(row)] != 0; }
    bool IsWritten(int row, int column) const { return m_written[Slot(row, column)] != 0; }
    // The cell as a GMP integer, into `out`.
    void Load(mpz_ptr out, int row, int column) const;
    // Moves a small row into its GMP integers (the values stay the same).
    void Promote(int row);
    // Divides the GMP numbers of slots 0..N+1 by their common divisor.
    void MakePrimitive(mpz_ptr* cells);
    bool LoadSmall(const CProblemStore& store, int row);
    // True, with the numbers copied into `small`, when every one of `cells` fits 64 bits.
    bool FitsSmall(mpz_ptr* cells, std::int64_t* small) const;
    // The new row i of a step on (r, k) from small rows, into the small scratch when the result
    // fits 64 bits (true), else into the GMP scratch (false).
    bool StepSmallRow(int i, int r, int k);
    bool KeyRowSmall(int r, int k);

    const CProblemStore& m_store;
    std::function<bool()> m_goOn;
    int m_nEquations = 0;
    int m_nColumns = 0;
    int m_nOwnAndSlack = 0;
    int m_nWidth = 0;  // slots a row: N + 2
    std::vector<int> m_basis;
    // Rows 0..m+1 (row 0 is unused), m_nWidth slots each, and the scratch of a step beside them.
    std::vector<mpz_ptr> m_cells;
    std::vector<mpz_ptr> m_scratch;
    std::vector<__mpz_struct> m_storage;  // both blocks
    std::vector<std::int64_t> m_small, m_smallScratch;
    std::vector<std::uint8_t> m_isSmall, m_isSmallScratch;
    std::vector<std::uint8_t> m_written;
    __extension__ std::vector<__int128> m_wide;  // one row of a small step, in 128 bits
    mpz_t m_gcd, m_product, m_key, m_factor;
    mutable mpz_t m_left, m_right;
};
