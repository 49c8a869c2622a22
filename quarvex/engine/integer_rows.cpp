#include "quarvex/engine/integer_rows.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>

#include "quarvex/engine/limb_division.h"
#include "quarvex/engine/limb_products.h"
#include "quarvex/numbers/fraction_gmp.h"
#include "quarvex/numbers/gmp_int64.h"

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
// small when it fits, else in `large` (false), or, when `large` is null, nowhere (false).

bool StoreWide(std::vector<Int128>& wide, std::int64_t* small, mpz_ptr* large) {
    // Usual case: every number fits 64 bits already, where gcd and division are far cheaper.
    bool narrow = true;
    for (const Int128 v : wide) narrow = narrow && FitsSmall(v);
    if (narrow) {
        auto g = static_cast<std::uint64_t>(Magnitude(wide[0]));
        for (std::size_t c = 1; c < wide.size() && g != 1; ++c)
            if (wide[c] != 0) g = static_cast<std::uint64_t>(WideGcd(g, Magnitude(wide[c])));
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
    if (large == nullptr) return false;
    for (std::size_t c = 0; c < wide.size(); ++c) SetWideInteger(large[c], wide[c]);
    return false;
}

// A GMP integer of a function's own, cleared however the function is left.
struct CLocalInteger {
    mpz_t z;
    CLocalInteger() { mpz_init(z); }
    ~CLocalInteger() { mpz_clear(z); }
    CLocalInteger(const CLocalInteger&) = delete;
    CLocalInteger& operator=(const CLocalInteger&) = delete;
};

bool FitsSmall(mpz_srcptr z) {
    return gmp_int64::FitsInt64(z) && gmp_int64::CompareInt64(z, -kSmallMax) >= 0;
}

// z ← 0 without giving it room: GMP's own setters give a number that has none a limb even for
// 0, and most numbers of a step's scratch that are 0 stay so. (No limb is written: the size
// alone says 0.)
void SetZero(mpz_ptr z) {
    if (mpz_sgn(z) != 0) mpz_limbs_finish(z, 0);
}

// g ← gcd(g, n), for g > 0. A g of two limbs with a longer n costs a remainder by g's reciprocal
// and a gcd of two 128-bit numbers, where GMP's gcd takes scratch room from the heap each time.
void GcdInto(mpz_ptr g, mpz_srcptr n) {
    if (mpz_size(g) != 2 || mpz_size(n) <= 2) {
        mpz_gcd(g, g, n);
        return;
    }
    const CLimbPair value = (CLimbPair(mpz_getlimbn(g, 1)) << kLimbBits) | mpz_getlimbn(g, 0);
    const CLimbPair rest = CTwoLimbDivisor(g).Remainder(n);
    const CLimbPair gcd = rest == 0 ? value : static_cast<CLimbPair>(WideGcd(value, rest));
    mp_limb_t* limbs = mpz_limbs_write(g, 2);
    limbs[0] = static_cast<mp_limb_t>(gcd);
    limbs[1] = static_cast<mp_limb_t>(gcd >> kLimbBits);
    mpz_limbs_finish(g, 2);  // one limb when the top one is 0; a gcd with g > 0 is not 0
}

// q ← n / d for a d that divides n, with `rest` for scratch. GMP's exact division takes scratch
// room from the heap each time; a divisor of one or two limbs (nearly every one here) needs none.
void DivideExactly(mpz_ptr q, mpz_srcptr n, mpz_srcptr d, mpz_ptr rest) {
    const std::size_t limbs = mpz_size(d);
    if (limbs == 1) {
        gmp_int64::DivExactUInt64(q, n, mpz_getlimbn(d, 0));
    } else if (limbs == 2) {
        mpz_set(q, n);
        CTwoLimbDivisor(d).Divide(q, rest);
    } else {
        mpz_divexact(q, n, d);
    }
}

// Room for numbers of the size these tables reach (a few hundred bits), given at a number's first
// large value, so that a number does not grow limb by limb through the steps. z keeps its value.
constexpr int kReservedLimbs = 6;
void Reserve(mpz_ptr z) { mpz_limbs_modify(z, kReservedLimbs); }

void InitAll(std::vector<__mpz_struct>& numbers, std::size_t count) {
    numbers.resize(count);
    for (__mpz_struct& z : numbers) mpz_init(&z);  // no memory until a value needs it
}

void ClearAll(std::vector<__mpz_struct>& numbers) {
    for (__mpz_struct& z : numbers) mpz_clear(&z);
    numbers.clear();
}

}  // namespace

CIntegerRows::CIntegerRows(const CProblemStore& store, CRowsForm form, int steps)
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
    mpz_init(m_rest);
    mpz_init(m_less);
    mpz_init(m_gone);
    const std::size_t slots = Slot(m_nEquations + 2, 0);
    m_basis.assign(store.m_basis.begin(), store.m_basis.begin() + m_nEquations + 1);
    m_written.assign(TableSlot(m_nEquations + 2, 0), 0);
    m_small.assign(slots, 0);
    m_loadScratch.assign(static_cast<std::size_t>(m_nWidth), 0);
    m_isSmall.assign(static_cast<std::size_t>(m_nEquations + 2), 0);
    m_wide.resize(static_cast<std::size_t>(m_nWidth));
    InitAll(m_keyLarge, static_cast<std::size_t>(m_nEquations + 2));
    m_keySmall.assign(static_cast<std::size_t>(m_nEquations + 2), 0);
    m_keyIsSmall.assign(static_cast<std::size_t>(m_nEquations + 2), 0);
    if (form == CRowsForm::Chosen) {
        // A step updates N+2 numbers of a changed row in the tableau, m+2 in the inverse form,
        // which also pays for a few short dot products a step and for its setup and the dot
        // products of the table written back: the inverse form wins unless the rows are loaded
        // for one step or the problem has few variables of its own beside its rows (measured
        // by BM_RowsForm on Netlib instances and dense problems up to 98 x 98).
        form = steps != 1 && 4 * (m_nEquations + 2) <= 3 * m_nWidth ? CRowsForm::Inverse
                                                                    : CRowsForm::Tableau;
    }
    // Each row over the least common multiple of its denominators, which keeps it primitive
    // when the values are reduced; unreduced typed values are made primitive below. The GMP
    // numbers of the loaded width are made only for a row that does not fit 64 bits: the
    // inverse form does not keep them, and memory first touched is much of a short run's time.
    mpz_ptr num = m_left;
    mpz_ptr den = m_right;
    for (int row = 1; row <= m_nEquations + 1; ++row) {
        if (LoadSmall(store, row)) continue;
        if (m_storage.empty()) MakeLargeStorage();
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
    std::vector<std::int64_t>().swap(m_loadScratch);
    if (form == CRowsForm::Inverse)
        MakeInverse();
    else if (m_storage.empty())
        MakeLargeStorage();
}

void CIntegerRows::MakeLargeStorage() {
    const std::size_t slots = Slot(m_nEquations + 2, 0);
    // The room of another width goes too.
    ClearAll(m_storage);
    std::vector<__mpz_struct>().swap(m_storage);
    std::vector<mpz_ptr>().swap(m_cells);
    std::vector<mpz_ptr>().swap(m_rowScratch);
    const auto width = static_cast<std::size_t>(m_nWidth);
    InitAll(m_storage, slots + width);
    m_cells.resize(slots);
    m_rowScratch.resize(width);
    for (std::size_t s = 0; s < slots; ++s) m_cells[s] = &m_storage[s];
    for (std::size_t c = 0; c < width; ++c) m_rowScratch[c] = &m_storage[slots + c];
}

void CIntegerRows::MakeInverse() {
    const int rows = m_nEquations + 1, width = m_nWidth;
    // T0 by columns, without its zeros.
    m_columnStart.assign(static_cast<std::size_t>(width + 1), 0);
    m_columnSmall.assign(static_cast<std::size_t>(width), 1);
    std::vector<__mpz_struct> entries;
    try {
        for (int c = 1; c < width; ++c) {
            m_columnStart[static_cast<std::size_t>(c)] = static_cast<int>(m_entryRow.size());
            for (int row = 1; row <= rows; ++row) {
                const bool small = IsSmall(row);
                if (small ? Small(row, c) == 0 : mpz_sgn(At(row, c)) == 0) continue;
                m_entryRow.push_back(row);
                entries.emplace_back();
                mpz_init(&entries.back());
                Load(&entries.back(), row, c);
                const bool fits = small || ::FitsSmall(&entries.back());
                m_entrySmall.push_back(fits ? gmp_int64::GetInt64(&entries.back()) : 0);
                m_entryFits.push_back(fits ? 1 : 0);
                if (!fits) m_columnSmall[static_cast<std::size_t>(c)] = 0;
            }
        }
        m_columnStart[static_cast<std::size_t>(width)] = static_cast<int>(m_entryRow.size());
        // Which rows of T0 each column fills, 64 to a word.
        const std::size_t words = static_cast<std::size_t>(rows) / 64 + 1;
        m_columnBits.assign(static_cast<std::size_t>(width) * words, 0);
        for (int c = 1; c < width; ++c)
            for (int e = m_columnStart[static_cast<std::size_t>(c)];
                 e < m_columnStart[static_cast<std::size_t>(c) + 1]; ++e) {
                const auto row = static_cast<std::size_t>(m_entryRow[static_cast<std::size_t>(e)]);
                m_columnBits[static_cast<std::size_t>(c) * words + row / 64] |= std::uint64_t{1}
                                                                                << (row % 64);
            }
    } catch (...) {
        ClearAll(entries);
        throw;
    }
    m_entryLarge = std::move(entries);
    // The denominators of the loaded rows, before the rows make room for E.
    std::vector<__mpz_struct> dens;
    InitAll(dens, static_cast<std::size_t>(rows + 1));
    try {
        for (int row = 1; row <= rows; ++row) Load(&dens[static_cast<std::size_t>(row)], row, 0);
    } catch (...) {
        ClearAll(dens);
        throw;
    }
    // E starts as the identity: row l is the unit row over the loaded row's denominator, which
    // makes E·T0 the loaded table.
    m_bInverse = true;
    m_nWidth = rows + 1;
    const std::size_t slots = Slot(rows + 1, 0);
    MakeLargeStorage();
    std::vector<std::int64_t>(slots, 0).swap(m_small);
    m_wide.assign(static_cast<std::size_t>(m_nWidth), 0);
    for (int row = 1; row <= rows; ++row) {
        mpz_srcptr den = &dens[static_cast<std::size_t>(row)];
        const bool small = ::FitsSmall(den);
        m_isSmall[static_cast<std::size_t>(row)] = small ? 1 : 0;
        if (small) {
            m_small[Slot(row, 0)] = gmp_int64::GetInt64(den);
            m_small[Slot(row, row)] = 1;
        } else {
            mpz_set(At(row, 0), den);
            mpz_set_ui(At(row, row), 1);
        }
    }
    ClearAll(dens);
    const std::size_t tableSlots = TableSlot(m_nEquations + 2, 0);
    m_valueStep.assign(tableSlots, 0);
    m_sign.assign(tableSlots, kSignUnknown);
    m_valueSmall.assign(tableSlots, 0);
    m_valueIsSmall.assign(tableSlots, 0);
}

// A row whose values and common denominator fit 64 bits, loaded without GMP: the numbers over
// the least common multiple of the denominators, made primitive. False, with nothing loaded,
// when anything leaves 64 bits.
bool CIntegerRows::LoadSmall(const CProblemStore& store, int row) {
    std::vector<Int128>& wide = m_wide;
    std::int64_t* dens = m_loadScratch.data();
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
    // Every number fits 64 bits here, so the row is stored small (the GMP numbers of the row
    // may not have been made yet).
    if (!StoreWide(wide, &m_small[Slot(row, 0)], nullptr)) return false;
    m_isSmall[static_cast<std::size_t>(row)] = 1;
    return true;
}

CIntegerRows::~CIntegerRows() {
    ClearAll(m_storage);
    ClearAll(m_keyLarge);
    ClearAll(m_entryLarge);
    for (std::size_t k = 0; k < m_valuePool.size() * kPoolBlock; ++k) mpz_clear(PoolNumber(k));
    mpz_clear(m_gcd);
    mpz_clear(m_product);
    mpz_clear(m_left);
    mpz_clear(m_right);
    mpz_clear(m_key);
    mpz_clear(m_factor);
    mpz_clear(m_rest);
    mpz_clear(m_less);
    mpz_clear(m_gone);
}

void CIntegerRows::Load(mpz_ptr out, int row, int column) const {
    if (IsSmall(row))
        gmp_int64::SetInt64(out, Small(row, column));
    else
        mpz_set(out, At(row, column));
}

void CIntegerRows::Promote(int row) {
    if (!IsSmall(row)) return;
    for (int c = 0; c < m_nWidth; ++c) {
        const std::int64_t v = Small(row, c);
        if (v == 0) {
            SetZero(At(row, c));
            continue;
        }
        Reserve(At(row, c));
        gmp_int64::SetInt64(At(row, c), v);
    }
    m_isSmall[static_cast<std::size_t>(row)] = 0;
}

bool CIntegerRows::NumeratorOf(int row, int column, std::int64_t& small, mpz_srcptr& large) const {
    if (!m_bInverse) {
        if (IsSmall(row)) {
            small = Small(row, column);
            return true;
        }
        large = At(row, column);
        return false;
    }
    const std::size_t t = TableSlot(row, column);
    if (m_valueStep[t] != m_nStep) {
        if (m_nPoolUsed == m_valuePool.size() * kPoolBlock) {
            m_valuePool.reserve(m_valuePool.size() + 1);  // a failure leaves the pool whole
            auto block = std::make_unique<__mpz_struct[]>(kPoolBlock);
            for (std::size_t k = 0; k < kPoolBlock; ++k) mpz_init(&block[k]);  // no memory yet
            m_valuePool.push_back(std::move(block));
        }
        mpz_ptr out = PoolNumber(m_nPoolUsed);
        const bool fits = Dot(out, m_valueSmall[t], row, column);
        m_valueIsSmall[t] = fits ? 1 : 0;
        if (!fits) m_valueSmall[t] = static_cast<std::int64_t>(m_nPoolUsed++);
        m_valueStep[t] = m_nStep;
    }
    if (m_valueIsSmall[t] != 0) {
        small = m_valueSmall[t];
        return true;
    }
    large = PoolNumber(static_cast<std::size_t>(m_valueSmall[t]));
    return false;
}

// Row `row` of E times column `column` of T0, over the entries of the column that are not zero.
bool CIntegerRows::Dot(mpz_ptr out, std::int64_t& value, int row, int column) const {
    const auto begin = static_cast<std::size_t>(m_columnStart[static_cast<std::size_t>(column)]);
    const auto end = static_cast<std::size_t>(m_columnStart[static_cast<std::size_t>(column) + 1]);
    const bool small = IsSmall(row);
    if (small && m_columnSmall[static_cast<std::size_t>(column)]) {
        // Usual case: 128 bits hold the sum, unless it leaves them.
        Int128 sum = 0;
        bool fits = true;
        for (std::size_t e = begin; e < end && fits; ++e) {
            const std::int64_t n = Small(row, m_entryRow[e]);
            if (n != 0) fits = !__builtin_add_overflow(sum, Int128(n) * m_entrySmall[e], &sum);
        }
        if (fits && ::FitsSmall(sum)) {
            value = static_cast<std::int64_t>(sum);
            return true;
        }
        if (fits) {
            SetWideInteger(out, sum);
            return false;
        }
    }
    SetZero(out);
    for (std::size_t e = begin; e < end; ++e) {
        const int l = m_entryRow[e];
        if (small) {
            const std::int64_t n = Small(row, l);
            if (n > 0)
                gmp_int64::AddMulUInt64(out, &m_entryLarge[e], static_cast<std::uint64_t>(n));
            if (n < 0)
                gmp_int64::SubMulUInt64(out, &m_entryLarge[e], static_cast<std::uint64_t>(-n));
            continue;
        }
        mpz_srcptr n = At(row, l);
        if (mpz_sgn(n) == 0) continue;
        const std::int64_t v = m_entrySmall[e];
        if (!m_entryFits[e])
            mpz_addmul(out, n, &m_entryLarge[e]);
        else if (v > 0)
            gmp_int64::AddMulUInt64(out, n, static_cast<std::uint64_t>(v));
        else
            gmp_int64::SubMulUInt64(out, n, static_cast<std::uint64_t>(-v));
    }
    if (!::FitsSmall(out)) return false;
    value = gmp_int64::GetInt64(out);
    return true;
}

int CIntegerRows::Sign(int row, int column) const {
    std::int8_t* known = m_bInverse ? &m_sign[TableSlot(row, column)] : nullptr;
    if (known != nullptr && *known != kSignUnknown) return *known;
    std::int64_t v = 0;
    mpz_srcptr n = nullptr;
    const int sign = NumeratorOf(row, column, v, n) ? (v < 0 ? -1 : (v > 0 ? 1 : 0)) : mpz_sgn(n);
    if (known != nullptr) *known = static_cast<std::int8_t>(sign);
    return sign;
}

int CIntegerRows::CompareInRow(int row, int c1, int c2) const {
    // One positive denominator for the whole row: the numerators compare as the values do.
    std::int64_t a = 0, b = 0;
    mpz_srcptr largeA = nullptr, largeB = nullptr;
    const bool smallA = NumeratorOf(row, c1, a, largeA);
    const bool smallB = NumeratorOf(row, c2, b, largeB);
    if (smallA && smallB) return a < b ? -1 : (a > b ? 1 : 0);
    if (smallA) return -Order(gmp_int64::CompareInt64(largeB, a));
    if (smallB) return Order(gmp_int64::CompareInt64(largeA, b));
    return Order(mpz_cmp(largeA, largeB));
}

int CIntegerRows::CompareRatios(int i, int j, int k) const {
    // [i][1]/[i][k+1] is n_i1 / n_ik (the row's denominator cancels); with both entries
    // positive the ratios compare as the cross products n_i1·n_jk and n_j1·n_ik.
    std::int64_t i1 = 0, jk = 0, j1 = 0, ik = 0;
    mpz_srcptr large = nullptr;
    if (NumeratorOf(i, 1, i1, large) && NumeratorOf(j, k + 1, jk, large) &&
        NumeratorOf(j, 1, j1, large) && NumeratorOf(i, k + 1, ik, large))
        return SignOf(Int128(i1) * jk - Int128(j1) * ik);
    // The products from the numerators where they are kept, a small one as a factor of 64 bits.
    auto product = [this](mpz_ptr out, int r1, int c1, int r2, int c2) {
        std::int64_t a = 0, b = 0;
        mpz_srcptr largeA = nullptr, largeB = nullptr;
        const bool smallA = NumeratorOf(r1, c1, a, largeA);
        const bool smallB = NumeratorOf(r2, c2, b, largeB);
        if (smallA && smallB)
            SetWideInteger(out, Int128(a) * b);
        else if (smallA)
            gmp_int64::MulInt64(out, largeB, a);
        else if (smallB)
            gmp_int64::MulInt64(out, largeA, b);
        else
            mpz_mul(out, largeA, largeB);
    };
    product(m_left, i, 1, j, k + 1);
    product(m_right, j, 1, i, k + 1);
    return Order(mpz_cmp(m_left, m_right));
}

std::vector<int> CIntegerRows::NonZeroColumns(int row) const {
    std::vector<int> columns;
    if (!m_bInverse) {
        for (int c = 1; c <= m_nColumns + 1; ++c)
            if (Sign(row, c) != 0) columns.push_back(c);
        return columns;
    }
    // A cell of the row is a sum over the columns of E where both the row and T0's column are
    // not zero: none, and the cell is 0; one, and it is a product of two non-zero numbers; only
    // two or more can cancel, and those are worked out.
    const std::size_t words = m_columnBits.size() / static_cast<std::size_t>(m_nColumns + 2);
    std::vector<std::uint64_t> rowBits(words, 0);
    for (int l = 1; l < m_nWidth; ++l)
        if (IsSmall(row) ? Small(row, l) != 0 : mpz_sgn(At(row, l)) != 0)
            rowBits[static_cast<std::size_t>(l) / 64] |= std::uint64_t{1} << (l % 64);
    for (int c = 1; c <= m_nColumns + 1; ++c) {
        const std::uint64_t* columnBits = &m_columnBits[static_cast<std::size_t>(c) * words];
        int common = 0;
        // None, one or more than one bit in common (without a count of them, which is a
        // library call on a processor of the baseline).
        for (std::size_t w = 0; w < words && common < 2; ++w) {
            const std::uint64_t both = rowBits[w] & columnBits[w];
            if (both != 0) common += (both & (both - 1)) != 0 ? 2 : 1;
        }
        if (common == 1 || (common > 1 && Sign(row, c) != 0)) columns.push_back(c);
    }
    return columns;
}

void CIntegerRows::LoadKeyColumn(int k) {
    for (int i = 1; i <= m_nEquations + 1; ++i) {
        const auto row = static_cast<std::size_t>(i);
        std::int64_t v = 0;
        mpz_srcptr n = nullptr;
        if (NumeratorOf(i, k + 1, v, n)) {
            m_keySmall[row] = v;
            m_keyIsSmall[row] = 1;
            gmp_int64::SetInt64(&m_keyLarge[row], m_keySmall[row]);
            continue;
        }
        mpz_set(&m_keyLarge[row], n);
        m_keyIsSmall[row] = ::FitsSmall(n) ? 1 : 0;
        m_keySmall[row] = m_keyIsSmall[row] ? gmp_int64::GetInt64(n) : 0;
    }
}

void CIntegerRows::MakePrimitive(mpz_ptr* cells, mpz_srcptr bound) {
    mpz_abs(m_gcd, cells[0]);
    // A row changed by a step has a content that divides the key row's old denominator (so it
    // was on every table we counted, Netlib's and random ones): starting from their gcd leaves
    // fewer numbers to try. Should a content not divide it, the row only stays larger than it
    // need be, never wrong: every use of the rows reads values, not forms.
    if (bound != nullptr) mpz_gcd(m_gcd, m_gcd, bound);
    if (mpz_cmp_ui(m_gcd, 1) == 0) return;
    if (mpz_size(m_gcd) == 1) {
        // A content of one limb: the remainders by it shrink it to the content at the cost of a
        // short division a number (by its reciprocal, found again only when it shrinks), then
        // one exact division (a multiplication by an inverse modulo a limb's base) takes it out.
        mp_limb_t g = mpz_getlimbn(m_gcd, 0);
        COneLimbDivisor divisor(g);
        for (int c = 1; c < m_nWidth && g != 1; ++c) {
            if (mpz_sgn(cells[c]) == 0) continue;
            const mp_limb_t rest = divisor.Remainder(cells[c]);
            if (rest == 0) continue;
            g = std::gcd(g, rest);
            divisor = COneLimbDivisor(g);
        }
        if (g == 1) return;
        for (int c = 0; c < m_nWidth; ++c)
            if (mpz_sgn(cells[c]) != 0) gmp_int64::DivExactUInt64(cells[c], cells[c], g);
        return;
    }
    // The content is found from the candidate and the first two numbers that are not zero;
    // it rarely shrinks after that. Every later number is then divided by it at once, the
    // remainder telling whether it divides: one division a number where a gcd and an exact
    // division would be two. Should a remainder shrink the content, the quotients taken so far
    // are multiplied back by the factor that no longer divides.
    int c = 1, found = 0;
    for (; c < m_nWidth && found < 2; ++c) {
        if (mpz_sgn(cells[c]) == 0) continue;
        ++found;
        GcdInto(m_gcd, cells[c]);
        if (mpz_cmp_ui(m_gcd, 1) == 0) return;
    }
    const int divideFrom = c;  // cells from here on hold quotients by m_gcd once passed
    // A content of one or two limbs (nearly always) gets its reciprocal once, for every number;
    // a longer one its inverse for an exact division from the low limbs, which also tests that
    // it divides (it nearly always does), GMP's division giving the remainder where it does not.
    std::optional<COneLimbDivisor> oneLimb;
    std::optional<CTwoLimbDivisor> twoLimbs;
    std::optional<CLongExactDivisor> longer;
    auto prepare = [&] {
        oneLimb.reset();
        twoLimbs.reset();
        longer.reset();
        if (mpz_size(m_gcd) == 1) oneLimb.emplace(mpz_getlimbn(m_gcd, 0));
        if (mpz_size(m_gcd) == 2) twoLimbs.emplace(m_gcd);
        if (mpz_size(m_gcd) > 2) longer.emplace(m_gcd);
    };
    // n ← n / candidate; false, with the remainder in m_rest, when the candidate does not divide
    // n. GMP's exact division would take scratch room from the heap each time, the divisors need
    // none. Inlined: it is the body of both loops.
    auto divide = [&](mpz_ptr n) __attribute__((always_inline)) {
        if (oneLimb) return oneLimb->Divide(n, m_rest);
        if (twoLimbs) return twoLimbs->Divide(n, m_rest);
        if (longer->Divide(n)) return true;
        mpz_tdiv_qr(n, m_rest, n, m_gcd);
        return false;
    };
    prepare();
    for (; c < m_nWidth; ++c) {
        if (mpz_sgn(cells[c]) == 0) continue;
        if (divide(cells[c])) continue;
        // cells[c] = q·g + rem: the content is gcd(g, rem) and the quotients so far are too
        // small by the factor g / gcd(g, rem).
        mpz_gcd(m_less, m_gcd, m_rest);
        mpz_divexact(m_gone, m_gcd, m_less);  // the factor that went
        mpz_mul(cells[c], cells[c], m_gcd);
        mpz_add(cells[c], cells[c], m_rest);  // back to the number
        for (int back = divideFrom; back < c; ++back)
            if (mpz_sgn(cells[back]) != 0) mpz_mul(cells[back], cells[back], m_gone);
        mpz_swap(m_gcd, m_less);
        if (mpz_cmp_ui(m_gcd, 1) == 0) return;
        prepare();
        mpz_divexact(cells[c], cells[c], m_gcd);
    }
    for (int d = 0; d < divideFrom; ++d)
        if (mpz_sgn(cells[d]) != 0) divide(cells[d]);
}

bool CIntegerRows::FitsSmall(mpz_ptr* cells, std::int64_t* small) const {
    for (int c = 0; c < m_nWidth; ++c)
        if (!::FitsSmall(cells[c])) return false;
    for (int c = 0; c < m_nWidth; ++c) small[c] = gmp_int64::GetInt64(cells[c]);
    return true;
}

bool CIntegerRows::StepSmallRow(int i, int r) {
    // |n| <= 2^63 − 1, so each product is below 2^126 and their difference below 2^127.
    // The common divisor of the two entries comes out first, as in the GMP step.
    const std::int64_t a = m_keySmall[static_cast<std::size_t>(r)];
    const std::int64_t b = m_keySmall[static_cast<std::size_t>(i)];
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
    return StoreWide(m_wide, &m_small[Slot(i, 0)], &m_cells[Slot(i, 0)]);
}

bool CIntegerRows::KeyRowSmall(int r) {
    const std::int64_t key = m_keySmall[static_cast<std::size_t>(r)];
    for (int c = 1; c < m_nWidth; ++c)
        m_wide[static_cast<std::size_t>(c)] = key < 0 ? -Int128(Small(r, c)) : Int128(Small(r, c));
    m_wide[0] = key < 0 ? -Int128(key) : Int128(key);
    return StoreWide(m_wide, &m_small[Slot(r, 0)], &m_cells[Slot(r, 0)]);
}

void CIntegerRows::Pivot(int k, int r) {
    LoadKeyColumn(k);
    auto key = [this](int i) { return &m_keyLarge[static_cast<std::size_t>(i)]; };
    auto keySmall = [this](int i) { return m_keyIsSmall[static_cast<std::size_t>(i)] != 0; };
    const int keySign = mpz_sgn(key(r));
    if (keySign == 0) throw CDivisionByZero();
    std::vector<int> rows;  // rows 1..m+1 other than r with a non-zero key-column entry
    for (int i = 1; i <= m_nEquations + 1; ++i)
        if (i != r && mpz_sgn(key(i)) != 0) rows.push_back(i);
    const std::vector<int> keyRowColumns = NonZeroColumns(r);
    // A row steps in 64 and 128 bits when it, the key row and both their key-column entries are
    // small, else in GMP; a promoted key row keeps its small numbers for the rows after.
    const bool smallKeyRow = IsSmall(r) && keySmall(r);

    // Row i becomes (n_i·a − n_ik·n_r) over d_i·a, a = n_rk: the value a_ij − a_ik·a_rj / a_rk.
    // It reads its own numbers and the key row's, which steps last.
    for (int i : rows) {
        if (m_goOn && !m_goOn()) throw CStepInterrupted{};
        std::uint8_t& small = m_isSmall[static_cast<std::size_t>(i)];
        if (smallKeyRow && IsSmall(i) && keySmall(i)) {
            small = StepSmallRow(i, r);
            continue;
        }
        Promote(r);
        Promote(i);
        // Their common divisor g comes out first: (n_i·(a/g) − (n_ik/g)·n_r) over d_i·(a/g),
        // which leaves the content gcd little to find.
        mpz_gcd(m_gcd, key(r), key(i));
        DivideExactly(m_key, key(r), m_gcd, m_rest);
        DivideExactly(m_factor, key(i), m_gcd, m_rest);
        // With a negative key the row's signs turn, so that its denominator stays positive.
        mpz_ptr* out = m_rowScratch.data();
        if (keySign < 0)
            mpz_neg(m_key, m_key);
        else
            mpz_neg(m_factor, m_factor);
        // The rows' numbers by pointer, and the width held here: every GMP call could change
        // the members as far as the compiler knows, which would be read again each time.
        mpz_ptr* ownRow = &m_cells[Slot(i, 0)];
        mpz_ptr const* keyRowCells = &m_cells[Slot(r, 0)];
        const int width = m_nWidth;
        // Factors of one limb each step on GMP's limb loops directly (two-limb factors measured
        // no faster that way than GMP's own multiply-add).
        const bool limbFactors = mpz_size(m_key) == 1 && mpz_size(m_factor) == 1;
        const CLimbFactor keyLimb{mpz_getlimbn(m_key, 0), mpz_sgn(m_key) < 0};
        const CLimbFactor factorLimb{mpz_getlimbn(m_factor, 0), mpz_sgn(m_factor) < 0};
        // A new value is made in a scratch number, which then takes the cell's place, the old
        // number becoming scratch for the next row; a cell that stays 0 keeps its number.
        for (int c = 1; c < width; ++c) {
            mpz_srcptr own = ownRow[c], keyRow = keyRowCells[c];
            const bool keyRowZero = mpz_sgn(keyRow) == 0;
            if (mpz_sgn(own) == 0 && keyRowZero) continue;
            if (!limbFactors ||
                !LimbMultiplyAdd(out[c], own, keyLimb, keyRow, factorLimb, kReservedLimbs - 2)) {
                if (!limbFactors) Reserve(out[c]);  // the multiply-add on the limbs gives it room
                if (mpz_sgn(own) == 0) {
                    mpz_mul(out[c], m_factor, keyRow);
                } else {
                    mpz_mul(out[c], own, m_key);
                    if (!keyRowZero) mpz_addmul(out[c], m_factor, keyRow);
                }
            }
            std::swap(out[c], ownRow[c]);
        }
        mpz_mul(out[0], ownRow[0], m_key);
        std::swap(out[0], ownRow[0]);
        MakePrimitive(ownRow, At(r, 0));
        small = FitsSmall(ownRow, &m_small[Slot(i, 0)]);
    }
    // The key row becomes n_r over n_rk: the row's denominator cancels.
    std::uint8_t& keyRowSmall = m_isSmall[static_cast<std::size_t>(r)];
    if (IsSmall(r)) {
        keyRowSmall = KeyRowSmall(r);
    } else {
        mpz_ptr* out = &m_cells[Slot(r, 0)];
        if (keySign < 0)
            for (int c = 1; c < m_nWidth; ++c) mpz_neg(out[c], out[c]);
        mpz_abs(out[0], key(r));
        MakePrimitive(out);
        keyRowSmall = FitsSmall(out, &m_small[Slot(r, 0)]);
    }

    // The cells the fraction engine writes are those of the changed rows in columns whose
    // key-row entry is not zero, and the whole key row.
    const int columns = m_nColumns + 1;
    std::fill_n(&m_written[TableSlot(r, 1)], columns, std::uint8_t{1});
    for (int i : rows) {
        std::uint8_t* written = &m_written[TableSlot(i, 0)];
        for (int c : keyRowColumns) written[c] = 1;
    }
    rows.push_back(r);
    m_basis[static_cast<std::size_t>(r)] = k;
    // The signs of the cells this step changed are not known any more: the key row's, and
    // those of the changed rows in the columns where the key row is not 0. Every other cell
    // kept its value.
    if (m_bInverse) {
        for (int i : rows) {
            std::int8_t* sign = &m_sign[TableSlot(i, 0)];
            for (int c : keyRowColumns) sign[c] = kSignUnknown;
        }
        std::fill_n(&m_sign[TableSlot(r, 1)], columns, kSignUnknown);
    }
    // The numerators worked out for this table are stale now, and their pool free again.
    m_nPoolUsed = 0;
    if (++m_nStep == 0) {
        std::fill(m_valueStep.begin(), m_valueStep.end(), 0);
        m_nStep = 1;
    }
}

bool CIntegerRows::FreshNumerator(int row, int column, std::int64_t& small, mpz_srcptr& large,
                                  mpz_ptr scratch) const {
    if (!m_bInverse) return NumeratorOf(row, column, small, large);
    large = scratch;
    return Dot(scratch, small, row, column);
}

bool CIntegerRows::SmallCell(int row, int column, std::int64_t& numerator, mpz_srcptr& large,
                             mpz_ptr scratch) const {
    if (FreshNumerator(row, column, numerator, large, scratch)) {
        if (IsSmall(row)) return true;
        gmp_int64::SetInt64(scratch, numerator);
        large = scratch;
        return false;
    }
    if (!IsSmall(row) || !::FitsSmall(large)) return false;
    numerator = gmp_int64::GetInt64(large);
    return true;
}

CFraction CIntegerRows::CellOf(int row, mpz_srcptr numerator) const {
    if (!IsSmall(row)) return FractionFromIntegers(numerator, At(row, 0));
    CLocalInteger den;
    gmp_int64::SetInt64(den.z, Small(row, 0));
    return FractionFromIntegers(numerator, den.z);
}

CFraction CIntegerRows::Cell(int row, int column) const {
    if (!IsWritten(row, column)) return m_store.m_table[row][column];
    CLocalInteger scratch;
    std::int64_t numerator = 0;
    mpz_srcptr large = nullptr;
    if (SmallCell(row, column, numerator, large, scratch.z))
        return FractionFromIntegers(numerator, Small(row, 0));
    return CellOf(row, large);
}

// The reduction of one row's numerators over its denominator d, for writing them back as
// fractions: the product of the row's numerators modulo d has a gcd G with d, and G holds every
// prime that any numerator shares with d. d = S·H with S made of G's primes alone and H prime to
// G, so gcd(n, d) = gcd(n, S) for each numerator n. With G = 1 (S = 1) no cell takes a gcd, and
// with S of one limb (the small primes a row's denominator mostly shares) a cell takes a
// remainder and a gcd of 64 bits: in place of a gcd of n and d, a number of a few limbs each, for
// every cell, the row takes a product and a remainder a cell and a few gcds.
class CRowReduction {
public:
    CRowReduction() {
        for (mpz_ptr z : {m_product, m_gcd, m_shared, m_rest, m_common, m_num, m_den}) mpz_init(z);
    }
    ~CRowReduction() {
        for (mpz_ptr z : {m_product, m_gcd, m_shared, m_rest, m_common, m_num, m_den}) mpz_clear(z);
    }
    CRowReduction(const CRowReduction&) = delete;
    CRowReduction& operator=(const CRowReduction&) = delete;

    // A row over `den` (> 0), whose numerators follow by Add and then are asked for by Cell.
    void Begin(mpz_srcptr den) {
        m_pDen = den;
        mpz_set_ui(m_product, 1);
    }
    void Add(mpz_srcptr n) {
        if (mpz_sgn(n) == 0) return;
        mpz_mul(m_product, m_product, n);
        mpz_tdiv_r(m_product, m_product, m_pDen);
    }
    void Finish() {
        mpz_gcd(m_gcd, m_product, m_pDen);
        mpz_set_ui(m_shared, 1);
        mpz_set(m_rest, m_pDen);
        for (;;) {  // each turn takes at least one prime factor of G out of the rest
            mpz_gcd(m_common, m_rest, m_gcd);
            if (mpz_cmp_ui(m_common, 1) == 0) break;
            mpz_mul(m_shared, m_shared, m_common);
            mpz_divexact(m_rest, m_rest, m_common);
        }
        m_nShared = mpz_size(m_shared) == 1 ? mpz_getlimbn(m_shared, 0) : 0;
    }
    // The canonical fraction of n over the row's denominator, as FractionFromIntegers gives it.
    CFraction Cell(mpz_srcptr n) {
        if (m_nShared == 1) return FractionFromCoprime(n, m_pDen);
        if (m_nShared == 0 || mpz_sgn(n) == 0) return FractionFromIntegers(n, m_pDen);
        const mp_limb_t g = std::gcd(mpz_fdiv_ui(n, m_nShared), m_nShared);
        if (g == 1) return FractionFromCoprime(n, m_pDen);
        mpz_divexact_ui(m_num, n, g);
        mpz_divexact_ui(m_den, m_pDen, g);
        return FractionFromCoprime(m_num, m_den);
    }

private:
    mpz_srcptr m_pDen = nullptr;
    mpz_t m_product, m_gcd, m_shared, m_rest, m_common, m_num, m_den;
    mp_limb_t m_nShared = 0;  // S when it has one limb, else 0
};

void CIntegerRows::WriteBack(CProblemStore& store) const {
    for (int row = 1; row <= m_nEquations + 1; ++row) store.m_table[row];  // every row made
    // Every value is made aside first, in the order of the cells written: a value of 64-bit
    // numbers as its numerator alone (it becomes a fraction at the commit without any
    // allocation), the others, which may fail for memory, as fractions. Each cell is worked
    // out afresh into one number: kept, the numbers of a whole table would take more room than
    // the rows themselves. The lists get room for every written cell at once: room a list does
    // not use is never touched, where doubling would hold the old room and the new at once.
    const auto written =
        static_cast<std::size_t>(std::count(m_written.begin(), m_written.end(), std::uint8_t{1}));
    std::vector<CFraction> large;
    std::vector<std::int64_t> small;
    std::vector<bool> isLarge;
    large.reserve(written);
    small.reserve(written);
    isLarge.reserve(written);
    {
        CLocalInteger scratch;
        std::int64_t numerator = 0;
        mpz_srcptr value = nullptr;
        // A row of GMP numbers in the tableau form is reduced as a row (its numerators are held,
        // so reading them twice costs nothing); the inverse form works each one out afresh.
        CRowReduction reduction;
        for (int row = 1; row <= m_nEquations + 1; ++row) {
            const bool asRow = !m_bInverse && !IsSmall(row) && mpz_sgn(At(row, 0)) > 0;
            if (asRow) {
                reduction.Begin(At(row, 0));
                for (int c = 1; c <= m_nColumns + 1; ++c)
                    if (IsWritten(row, c)) reduction.Add(At(row, c));
                reduction.Finish();
            }
            for (int c = 1; c <= m_nColumns + 1; ++c) {
                if (!IsWritten(row, c)) continue;
                const bool fits = SmallCell(row, c, numerator, value, scratch.z);
                isLarge.push_back(!fits);
                if (fits)
                    small.push_back(numerator);
                else
                    large.push_back(asRow ? reduction.Cell(value) : CellOf(row, value));
            }
        }
    }
    auto nextLarge = large.begin();
    auto nextSmall = small.begin();
    auto kind = isLarge.begin();
    for (int row = 1; row <= m_nEquations + 1; ++row)
        for (int c = 1; c <= m_nColumns + 1; ++c) {
            if (!IsWritten(row, c)) continue;
            if (*kind++)
                store.m_table[row][c] = std::move(*nextLarge++);
            else
                store.m_table[row][c] = FractionFromIntegers(*nextSmall++, Small(row, 0));
        }
    for (int i = 1; i <= m_nEquations; ++i) store.m_basis[static_cast<std::size_t>(i)] = Basic(i);
}
