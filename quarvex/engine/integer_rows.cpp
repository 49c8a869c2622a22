#include "quarvex/engine/integer_rows.h"

#include <utility>

#include "quarvex/numbers/fraction_gmp.h"

CIntegerRows::CIntegerRows(const CProblemStore& store)
    : m_store(store),
      m_nEquations(store.m_nEquations),
      m_nColumns(store.m_nColumns),
      m_nOwnAndSlack(store.m_nVariables + store.m_nSlack),
      m_nWidth(store.m_nColumns + 2) {
    UseFractionAllocation();
    mpz_init(m_gcd);
    mpz_init(m_product);
    mpz_init(m_left);
    mpz_init(m_right);
    const std::size_t slots = static_cast<std::size_t>((m_nEquations + 2) * m_nWidth);
    m_basis.assign(store.m_basis.begin(), store.m_basis.begin() + m_nEquations + 1);
    m_written.assign(slots, 0);
    m_storage.resize(2 * slots);
    for (__mpz_struct& z : m_storage) mpz_init(&z);  // no memory until a value needs it
    m_cells.resize(slots);
    m_scratch.resize(slots);
    for (std::size_t s = 0; s < slots; ++s) {
        m_cells[s] = &m_storage[s];
        m_scratch[s] = &m_storage[slots + s];
    }
    // Each row over the least common multiple of its denominators, which keeps it primitive
    // when the values are reduced; unreduced typed values are made primitive below.
    mpz_ptr num = m_left;
    mpz_ptr den = m_right;
    for (int row = 1; row <= m_nEquations + 1; ++row) {
        mpz_ptr rowDen = At(row, 0);
        mpz_set_ui(rowDen, 1);
        for (int c = 1; c < m_nWidth; ++c) {
            FractionToIntegers(store.m_table[row][c], num, den);
            mpz_lcm(rowDen, rowDen, den);
        }
        for (int c = 1; c < m_nWidth; ++c) {
            FractionToIntegers(store.m_table[row][c], num, den);
            mpz_divexact(m_product, rowDen, den);
            mpz_mul(At(row, c), num, m_product);
        }
        MakePrimitive(&m_cells[static_cast<std::size_t>(row * m_nWidth)]);
    }
}

CIntegerRows::~CIntegerRows() {
    for (__mpz_struct& z : m_storage) mpz_clear(&z);
    mpz_clear(m_gcd);
    mpz_clear(m_product);
    mpz_clear(m_left);
    mpz_clear(m_right);
}

int CIntegerRows::CompareInRow(int row, int c1, int c2) const {
    // One positive denominator for the whole row: the numerators compare as the values do.
    const int order = mpz_cmp(At(row, c1), At(row, c2));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int CIntegerRows::CompareRatios(int i, int j, int k) const {
    // [i][1]/[i][k+1] is n_i1 / n_ik (the row's denominator cancels); with both entries
    // positive the ratios compare as the cross products n_i1·n_jk and n_j1·n_ik.
    mpz_mul(m_left, At(i, 1), At(j, k + 1));
    mpz_mul(m_right, At(j, 1), At(i, k + 1));
    const int order = mpz_cmp(m_left, m_right);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

void CIntegerRows::MakePrimitive(mpz_ptr* cells) {
    mpz_abs(m_gcd, cells[0]);
    if (mpz_cmp_ui(m_gcd, 1) == 0) return;
    for (int c = 1; c < m_nWidth; ++c) {
        if (mpz_sgn(cells[c]) == 0) continue;
        mpz_gcd(m_gcd, m_gcd, cells[c]);
        if (mpz_cmp_ui(m_gcd, 1) == 0) return;
    }
    for (int c = 0; c < m_nWidth; ++c)
        if (mpz_sgn(cells[c]) != 0) mpz_divexact(cells[c], cells[c], m_gcd);
}

void CIntegerRows::Pivot(int k, int r) {
    mpz_srcptr key = At(r, k + 1);
    const int keySign = mpz_sgn(key);
    if (keySign == 0) throw CDivisionByZero();
    std::vector<int> rows;  // rows 1..m+1 other than r with a non-zero key-column entry
    for (int i = 1; i <= m_nEquations + 1; ++i)
        if (i != r && mpz_sgn(At(i, k + 1)) != 0) rows.push_back(i);

    // Row i becomes (n_i·a − n_ik·n_r) over d_i·a, a = n_rk: the value a_ij − a_ik·a_rj / a_rk.
    for (int i : rows) {
        mpz_srcptr factor = At(i, k + 1);
        for (int c = 1; c < m_nWidth; ++c) {
            mpz_ptr out = Scratch(i, c);
            mpz_mul(out, At(i, c), key);
            if (mpz_sgn(At(r, c)) != 0) mpz_submul(out, factor, At(r, c));
        }
        mpz_mul(Scratch(i, 0), At(i, 0), key);
        if (keySign < 0)
            for (int c = 0; c < m_nWidth; ++c) mpz_neg(Scratch(i, c), Scratch(i, c));
        MakePrimitive(&m_scratch[static_cast<std::size_t>(i * m_nWidth)]);
    }
    // The key row becomes n_r over n_rk: the row's denominator cancels.
    for (int c = 1; c < m_nWidth; ++c) {
        if (keySign < 0)
            mpz_neg(Scratch(r, c), At(r, c));
        else
            mpz_set(Scratch(r, c), At(r, c));
    }
    mpz_abs(Scratch(r, 0), key);
    MakePrimitive(&m_scratch[static_cast<std::size_t>(r * m_nWidth)]);

    // Commit: the cells the fraction engine writes are those of the changed rows in columns
    // whose key-row entry is not zero, and the whole key row. Then the rows swap in.
    for (int c = 1; c < m_nWidth; ++c) {
        m_written[static_cast<std::size_t>(r * m_nWidth + c)] = 1;
        if (mpz_sgn(At(r, c)) == 0) continue;
        for (int i : rows) m_written[static_cast<std::size_t>(i * m_nWidth + c)] = 1;
    }
    rows.push_back(r);
    for (int i : rows)
        for (int c = 0; c < m_nWidth; ++c) {
            const std::size_t s = static_cast<std::size_t>(i * m_nWidth + c);
            std::swap(m_cells[s], m_scratch[s]);
        }
    m_basis[static_cast<std::size_t>(r)] = k;
}

CFraction CIntegerRows::Cell(int row, int column) const {
    if (!IsWritten(row, column)) return m_store.m_table[row][column];
    return FractionFromIntegers(At(row, column), At(row, 0));
}

void CIntegerRows::WriteBack(CProblemStore& store) const {
    for (int row = 1; row <= m_nEquations + 1; ++row) store.m_table[row];  // every row made
    std::vector<CFraction> values;
    for (int row = 1; row <= m_nEquations + 1; ++row)
        for (int c = 1; c < m_nWidth; ++c)
            if (IsWritten(row, c)) values.push_back(FractionFromIntegers(At(row, c), At(row, 0)));
    auto next = values.begin();
    for (int row = 1; row <= m_nEquations + 1; ++row)
        for (int c = 1; c < m_nWidth; ++c)
            if (IsWritten(row, c)) store.m_table[row][c] = std::move(*next++);
    for (int i = 1; i <= m_nEquations; ++i) store.m_basis[static_cast<std::size_t>(i)] = Basic(i);
}
