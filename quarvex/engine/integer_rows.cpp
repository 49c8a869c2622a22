#include "quarvex/engine/integer_rows.h"

#include <limits>
#include <utility>

#include "quarvex/numbers/fraction_gmp.h"

namespace {

using Int128 = CWideInteger;
using UInt128 = CWideMagnitude;

// Small numbers stay within ±(2^63 − 1), so that every negation and magnitude is an int64 too.
constexpr std::int64_t kSmallMax = std::numeric_limits<std::int64_t>::max();

bool FitsSmall(Int128 v) { return v >= -Int128(kSmallMax) && v <= Int128(kSmallMax); }

UInt128 Magnitude(Int128 v) { return v < 0 ? UInt128(0) - UInt128(v) : UInt128(v); }

int SignOf(Int128 v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

int Order(int comparison) { return comparison < 0 ? -1 : (comparison > 0 ? 1 : 0); }

// Takes the row in m_wide (slots 0..N+1, denominator positive) to its primitive form; stores it
// small when it fits, else in the GMP scratch of `row`.

bool StoreWide(std::vector<Int128>& wide, std::int64_t* small, mpz_ptr* large) {
    // Usual case: every number fits 64 bits already, where gcd and division are far cheaper.
    bool narrow = true;
    for (const Int128 v : wide) narrow = narrow && FitsSmall(v);
    if (narrow) {
        auto g = static_cast<std::uint64_t>(Magnitude(wide[0]));
        for (std::size_t c = 1; c < wide.size() && g != 1; ++c)
            if (wide[c] != 0)
                g = static_cast<std::uint64_t>(WideGcd(g, Magnitude(wide[c])));
        const auto divisor = static_cast<std::int64_t>(g);
        for (std::size_t c = 0; c < wide.size(); ++c) {
            const auto v = static_cast<std::int64_t>(wide[c]);
            small[c] = divisor == 1 || v == 0 ? v : v / divisor;
        }
        return true;
    }
    UInt128 g = Magnitude(wide[0]);
    for (std::size_t c = 1; c < wide.size() && g != 1; ++c)
        if (wide[c] != 0) g = WideGcd(g, Magnitude(wide[c]));
    bool fits = true;
    for (Int128& v : wide) {
        if (g != 1) v /= Int128(g);
        fits = fits && FitsSmall(v);
    }
    if (fits) {
        for (std::size_t c = 0; c < wide.size(); ++c) small[c] = static_cast<std::int64_t>(wide[c]);
        return true;
    }
    for (std::size_t c = 0; c < wide.size(); ++c) SetWideInteger(large[c], wide[c]);
    return false;
}

}  // namespace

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
    mpz_init(m_key);
    mpz_init(m_factor);
    const std::size_t slots = Slot(m_nEquations + 2, 0);
    m_basis.assign(store.m_basis.begin(), store.m_basis.begin() + m_nEquations + 1);
    m_written.assign(slots, 0);
    m_small.assign(slots, 0);
    m_smallScratch.assign(slots, 0);
    m_isSmall.assign(static_cast<std::size_t>(m_nEquations + 2), 0);
    m_isSmallScratch = m_isSmall;
    m_wide.resize(static_cast<std::size_t>(m_nWidth));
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
        if (LoadSmall(store, row)) continue;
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
        mpz_ptr* cells = &m_cells[Slot(row, 0)];
        MakePrimitive(cells);
        m_isSmall[static_cast<std::size_t>(row)] = FitsSmall(cells, &m_small[Slot(row, 0)]);
    }
}

// A row whose values and common denominator fit 64 bits, loaded without GMP: the numbers over
// the least common multiple of the denominators, made primitive. False, with nothing loaded,
// when anything leaves 64 bits.
bool CIntegerRows::LoadSmall(const CProblemStore& store, int row) {
    std::vector<Int128>& wide = m_wide;
    std::int64_t* dens = &m_smallScratch[Slot(row, 0)];  // a free row of scratch
    Int128 lcm = 1;
    for (int c = 1; c < m_nWidth; ++c) {
        std::int64_t n = 0, d = 1;
        if (!FractionToIntegers(store.m_table[row][c], n, d)) return false;
        wide[static_cast<std::size_t>(c)] = n;
        dens[c] = d;
        if (n == 0 || d == 1) continue;
        lcm = lcm / Int128(WideGcd(static_cast<UInt128>(lcm), static_cast<UInt128>(d))) * d;
        if (!::FitsSmall(lcm)) return false;
    }
    wide[0] = lcm;
    for (int c = 1; c < m_nWidth; ++c) {
        Int128& v = wide[static_cast<std::size_t>(c)];
        if (v == 0) continue;
        v *= lcm / dens[c];
        if (!::FitsSmall(v)) return false;
    }
    if (!StoreWide(wide, &m_small[Slot(row, 0)], &m_cells[Slot(row, 0)])) return false;
    m_isSmall[static_cast<std::size_t>(row)] = 1;
    return true;
}

CIntegerRows::~CIntegerRows() {
    for (__mpz_struct& z : m_storage) mpz_clear(&z);
    mpz_clear(m_gcd);
    mpz_clear(m_product);
    mpz_clear(m_left);
    mpz_clear(m_right);
    mpz_clear(m_key);
    mpz_clear(m_factor);
}

void CIntegerRows::Load(mpz_ptr out, int row, int column) const {
    if (IsSmall(row))
        mpz_set_si(out, static_cast<long>(Small(row, column)));
    else
        mpz_set(out, At(row, column));
}

void CIntegerRows::Promote(int row) {
    if (!IsSmall(row)) return;
    for (int c = 0; c < m_nWidth; ++c) mpz_set_si(At(row, c), static_cast<long>(Small(row, c)));
    m_isSmall[static_cast<std::size_t>(row)] = 0;
}

int CIntegerRows::Sign(int row, int column) const {
    if (IsSmall(row)) {
        const std::int64_t v = Small(row, column);
        return v < 0 ? -1 : (v > 0 ? 1 : 0);
    }
    return mpz_sgn(At(row, column));
}

int CIntegerRows::CompareInRow(int row, int c1, int c2) const {
    // One positive denominator for the whole row: the numerators compare as the values do.
    if (IsSmall(row)) {
        const std::int64_t a = Small(row, c1), b = Small(row, c2);
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    return Order(mpz_cmp(At(row, c1), At(row, c2)));
}

int CIntegerRows::CompareRatios(int i, int j, int k) const {
    // [i][1]/[i][k+1] is n_i1 / n_ik (the row's denominator cancels); with both entries
    // positive the ratios compare as the cross products n_i1·n_jk and n_j1·n_ik.
    if (IsSmall(i) && IsSmall(j))
        return SignOf(Int128(Small(i, 1)) * Small(j, k + 1) -
                      Int128(Small(j, 1)) * Small(i, k + 1));
    mpz_t a, b;
    mpz_init(a);
    mpz_init(b);
    try {
        Load(a, i, 1);
        Load(b, j, k + 1);
        mpz_mul(m_left, a, b);
        Load(a, j, 1);
        Load(b, i, k + 1);
        mpz_mul(m_right, a, b);
    } catch (...) {
        mpz_clear(a);
        mpz_clear(b);
        throw;
    }
    mpz_clear(a);
    mpz_clear(b);
    return Order(mpz_cmp(m_left, m_right));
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

bool CIntegerRows::FitsSmall(mpz_ptr* cells, std::int64_t* small) const {
    for (int c = 0; c < m_nWidth; ++c)
        if (!mpz_fits_slong_p(cells[c]) || mpz_cmp_si(cells[c], -kSmallMax) < 0) return false;
    for (int c = 0; c < m_nWidth; ++c) small[c] = mpz_get_si(cells[c]);
    return true;
}


bool CIntegerRows::StepSmallRow(int i, int r, int k) {
    // |n| <= 2^63 − 1, so each product is below 2^126 and their difference below 2^127.
    // The common divisor of the two entries comes out first, as in the GMP step.
    const std::int64_t a = Small(r, k + 1), b = Small(i, k + 1);
    const auto g = static_cast<std::int64_t>(WideGcd(Magnitude(a), Magnitude(b)));
    const Int128 key = a / g;
    const Int128 factor = b / g;
    for (int c = 1; c < m_nWidth; ++c) {
        const std::int64_t keyRow = Small(r, c);
        Int128 v = Int128(Small(i, c)) * key;
        if (keyRow != 0) v -= factor * keyRow;
        m_wide[static_cast<std::size_t>(c)] = v;
    }
    m_wide[0] = Int128(Small(i, 0)) * key;
    if (key < 0)
        for (Int128& v : m_wide) v = -v;
    return StoreWide(m_wide, &m_smallScratch[Slot(i, 0)], &m_scratch[Slot(i, 0)]);
}

bool CIntegerRows::KeyRowSmall(int r, int k) {
    const std::int64_t key = Small(r, k + 1);
    for (int c = 1; c < m_nWidth; ++c)
        m_wide[static_cast<std::size_t>(c)] = key < 0 ? -Int128(Small(r, c)) : Int128(Small(r, c));
    m_wide[0] = key < 0 ? -Int128(key) : Int128(key);
    return StoreWide(m_wide, &m_smallScratch[Slot(r, 0)], &m_scratch[Slot(r, 0)]);
}

void CIntegerRows::Pivot(int k, int r) {
    const int keySign = Sign(r, k + 1);
    if (keySign == 0) throw CDivisionByZero();
    std::vector<int> rows;  // rows 1..m+1 other than r with a non-zero key-column entry
    for (int i = 1; i <= m_nEquations + 1; ++i)
        if (i != r && Sign(i, k + 1) != 0) rows.push_back(i);
    // When the key row or a changed row is large, the whole step runs in GMP.
    bool large = !IsSmall(r);
    for (int i : rows) large = large || !IsSmall(i);
    if (large) {
        Promote(r);
        for (int i : rows) Promote(i);
    }

    // Row i becomes (n_i·a − n_ik·n_r) over d_i·a, a = n_rk: the value a_ij − a_ik·a_rj / a_rk.
    for (int i : rows) {
        // Nothing of the rows has changed before the commit below, so a stop here leaves them.
        if (m_goOn && !m_goOn()) throw CStepInterrupted{};
        std::uint8_t& small = m_isSmallScratch[static_cast<std::size_t>(i)];
        if (IsSmall(i) && IsSmall(r)) {
            small = StepSmallRow(i, r, k);
            continue;
        }
        // Their common divisor g comes out first: (n_i·(a/g) − (n_ik/g)·n_r) over d_i·(a/g),
        // which leaves the content gcd little to find.
        mpz_gcd(m_gcd, At(r, k + 1), At(i, k + 1));
        mpz_divexact(m_key, At(r, k + 1), m_gcd);
        mpz_divexact(m_factor, At(i, k + 1), m_gcd);
        mpz_ptr* out = &m_scratch[Slot(i, 0)];
        for (int c = 1; c < m_nWidth; ++c) {
            mpz_mul(out[c], At(i, c), m_key);
            if (mpz_sgn(At(r, c)) != 0) mpz_submul(out[c], m_factor, At(r, c));
        }
        mpz_mul(out[0], At(i, 0), m_key);
        if (keySign < 0)
            for (int c = 0; c < m_nWidth; ++c) mpz_neg(out[c], out[c]);
        MakePrimitive(out);
        small = FitsSmall(out, &m_smallScratch[Slot(i, 0)]);
    }
    // The key row becomes n_r over n_rk: the row's denominator cancels.
    std::uint8_t& keySmall = m_isSmallScratch[static_cast<std::size_t>(r)];
    if (IsSmall(r)) {
        keySmall = KeyRowSmall(r, k);
    } else {
        mpz_ptr* out = &m_scratch[Slot(r, 0)];
        for (int c = 1; c < m_nWidth; ++c) {
            if (keySign < 0)
                mpz_neg(out[c], At(r, c));
            else
                mpz_set(out[c], At(r, c));
        }
        mpz_abs(out[0], At(r, k + 1));
        MakePrimitive(out);
        keySmall = FitsSmall(out, &m_smallScratch[Slot(r, 0)]);
    }

    // Commit, which cannot fail: the cells the fraction engine writes are those of the changed
    // rows in columns whose key-row entry is not zero, and the whole key row. Then the rows swap
    // in.
    for (int c = 1; c < m_nWidth; ++c) {
        m_written[Slot(r, c)] = 1;
        if (Sign(r, c) == 0) continue;
        for (int i : rows) m_written[Slot(i, c)] = 1;
    }
    rows.push_back(r);
    for (int i : rows) {
        const std::size_t row = static_cast<std::size_t>(i);
        m_isSmall[row] = m_isSmallScratch[row];
        for (int c = 0; c < m_nWidth; ++c) {
            const std::size_t s = Slot(i, c);
            if (m_isSmall[row])
                m_small[s] = m_smallScratch[s];
            else
                std::swap(m_cells[s], m_scratch[s]);
        }
    }
    m_basis[static_cast<std::size_t>(r)] = k;
}

CFraction CIntegerRows::Cell(int row, int column) const {
    if (!IsWritten(row, column)) return m_store.m_table[row][column];
    if (IsSmall(row)) return FractionFromIntegers(Small(row, column), Small(row, 0));
    return FractionFromIntegers(At(row, column), At(row, 0));
}

void CIntegerRows::WriteBack(CProblemStore& store) const {
    for (int row = 1; row <= m_nEquations + 1; ++row) store.m_table[row];  // every row made
    std::vector<CFraction> values;
    for (int row = 1; row <= m_nEquations + 1; ++row)
        for (int c = 1; c < m_nWidth; ++c)
            if (IsWritten(row, c)) values.push_back(Cell(row, c));
    auto next = values.begin();
    for (int row = 1; row <= m_nEquations + 1; ++row)
        for (int c = 1; c < m_nWidth; ++c)
            if (IsWritten(row, c)) store.m_table[row][c] = std::move(*next++);
    for (int i = 1; i <= m_nEquations; ++i) store.m_basis[static_cast<std::size_t>(i)] = Basic(i);
}
