// CFraction arithmetic that is always exact.
//
// Fast path: when both operands fit the 64-bit fields, every product, sum and cross product is
// formed in 128 bits, where it always fits, and reduced there. A reduced result that fits the
// fields is stored in them; one that does not is handed to GMP and kept as a large value. Once an
// operand is large, the operation runs on GMP rationals (mpq_t), and its result goes back to the
// fields whenever it fits, so values that shrink again leave GMP by themselves.
//
// Memory: GMP is given allocation functions that raise CFractionMemory instead of ending the
// program. GMP's C code is built with unwind tables, and the exception only ever leaves it while
// it writes into a temporary of ours, which is then dropped; the operands are never written.
#include "quarvex/numbers/fraction.h"
#include "quarvex/numbers/fraction_gmp.h"
#include "quarvex/numbers/gmp_int64.h"
#include "texts/texts.h"

#include <gmp.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <utility>

// A large value is never changed once made, so its digits need no room to grow: they follow it
// in the same block (one allocation where GMP's own numbers would take three), and `value` is only
// ever read. The block goes with the last reference (CFraction::Release), without mpq_clear.
struct CLargeRational {
    mpq_t value;  // canonical; numerator or denominator beyond 64 bits
    std::atomic<long> refs{1};
};

// The only code that sees a value's large part.
struct CFractionAccess {
    static CLargeRational* Large(const CFraction& f) { return f.m_pLarge; }
    static void Adopt(CFraction& f, CLargeRational* large) { f.m_pLarge = large; }
};

namespace {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

constexpr Int128 kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr Int128 kInt64Max = std::numeric_limits<std::int64_t>::max();
// 2^63, the magnitude of INT64_MIN: the largest |field| a 64-bit value can have.
constexpr Int128 kTwoTo63 = -kInt64Min;

bool FitsInt64(Int128 v) { return v >= kInt64Min && v <= kInt64Max; }

UInt128 Magnitude(Int128 v) { return v < 0 ? UInt128(0) - UInt128(v) : UInt128(v); }

std::uint64_t Magnitude64(std::int64_t v) {
    return v < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

// Binary gcd (Stein). Both arguments non-zero.
std::uint64_t Gcd64(std::uint64_t u, std::uint64_t v) {
    const int shift = __builtin_ctzll(u | v);
    u >>= __builtin_ctzll(u);
    while (v != 0) {
        v >>= __builtin_ctzll(v);
        if (u > v) std::swap(u, v);
        v -= u;
    }
    return u << shift;
}

int Ctz128(UInt128 x) {
    const auto low = static_cast<std::uint64_t>(x);
    return low != 0 ? __builtin_ctzll(low)
                    : 64 + __builtin_ctzll(static_cast<std::uint64_t>(x >> 64));
}

// gcd on 128-bit magnitudes; drops to 64 bits as soon as both fit. Both arguments non-zero.
UInt128 Gcd128(UInt128 u, UInt128 v) {
    constexpr UInt128 kMax64 = std::numeric_limits<std::uint64_t>::max();
    if (u <= kMax64 && v <= kMax64)
        return Gcd64(static_cast<std::uint64_t>(u), static_cast<std::uint64_t>(v));
    const int shift = std::min(Ctz128(u), Ctz128(v));
    u >>= Ctz128(u);
    while (v != 0) {
        v >>= Ctz128(v);
        if (u > v) std::swap(u, v);
        v -= u;
        if (u <= kMax64 && v <= kMax64 && v != 0)
            return UInt128(Gcd64(static_cast<std::uint64_t>(u), static_cast<std::uint64_t>(v)))
                   << shift;
    }
    return u << shift;
}

// ---- GMP side -------------------------------------------------------------------------------

std::atomic<CGmpMemoryEnd> g_memoryEnd{nullptr};

// The reserve of KeepGmpMemoryReserve, and whether it has been spent.
std::mutex g_reserveLock;
void* g_reserve = nullptr;
std::size_t g_reserveBytes = 0;
std::atomic<bool> g_reserveSpent{false};

// Gives the reserve back to the system heap; true when there was one to give.
bool SpendReserve() {
    const std::lock_guard<std::mutex> lock(g_reserveLock);
    if (g_reserve == nullptr) return false;
    std::free(g_reserve);
    g_reserve = nullptr;
    g_reserveSpent = true;
    return true;
}

[[noreturn]] void NoMemoryForLimbs() {
    if (const CGmpMemoryEnd end = g_memoryEnd.load()) {
        end();
        std::_Exit(1);  // an end that returned
    }
    throw CFractionMemory();
}

void* AllocateLimbs(std::size_t size) {
    void* p = std::malloc(size);
    if (p == nullptr && SpendReserve()) p = std::malloc(size);
    if (p == nullptr) NoMemoryForLimbs();
    return p;
}

void* ReallocateLimbs(void* old, std::size_t, std::size_t size) {
    void* p = std::realloc(old, size);
    if (p == nullptr && SpendReserve()) p = std::realloc(old, size);
    if (p == nullptr) NoMemoryForLimbs();  // `old` is still GMP's, unchanged
    return p;
}

void FreeLimbs(void* p, std::size_t) { std::free(p); }

// Installs the allocation functions before GMP allocates anything of ours.
void UseOurAllocation() {
    static const bool installed = [] {
        mp_set_memory_functions(AllocateLimbs, ReallocateLimbs, FreeLimbs);
        return true;
    }();
    (void)installed;
}

// A temporary GMP rational, cleared on every way out.
class CRational {
public:
    CRational() {
        UseOurAllocation();
        mpq_init(q);
    }
    ~CRational() { mpq_clear(q); }
    CRational(const CRational&) = delete;
    CRational& operator=(const CRational&) = delete;
    mpq_t q;
};

void SetInt128(mpz_ptr z, Int128 v) {
    if (FitsInt64(v)) {
        gmp_int64::SetInt64(z, static_cast<std::int64_t>(v));
        return;
    }
    const UInt128 m = Magnitude(v);
    const std::uint64_t words[2] = {static_cast<std::uint64_t>(m),
                                    static_cast<std::uint64_t>(m >> 64)};
    mpz_import(z, 2, -1, sizeof(std::uint64_t), 0, 0, words);
    if (v < 0) mpz_neg(z, z);
}

// The value of f as the numerator and denominator its improper form would have, computed in 128
// bits so that it cannot overflow: |W·D ± N| <= 2^126 + 2^63 < 2^127. Same rules as ToImproper.
// Only for values in the fields (not large).
struct Wide {
    Int128 num;
    Int128 den;
};

Wide ImproperWide(const CFraction& f) {
    if (f.m_nNum == 0 && f.m_nDen == 0) return {f.m_nWhole, 1};
    if (f.m_nWhole > 0) return {Int128(f.m_nWhole) * f.m_nDen + f.m_nNum, f.m_nDen};
    if (f.m_nWhole < 0) return {Int128(f.m_nWhole) * f.m_nDen - f.m_nNum, f.m_nDen};
    return {f.m_nNum, f.m_nDen};
}

// A canonical num/den (den > 0, gcd 1, not zero) beyond 64 bits, taken over from `r`.
CFraction AdoptLarge(CRational& r) {
    mpz_srcptr num = mpq_numref(r.q);
    mpz_srcptr den = mpq_denref(r.q);
    const std::size_t numLimbs = mpz_size(num), denLimbs = mpz_size(den);
    void* block =
        ::operator new(sizeof(CLargeRational) + (numLimbs + denLimbs) * sizeof(mp_limb_t));
    auto* large = new (block) CLargeRational;
    auto* limbs = reinterpret_cast<mp_limb_t*>(static_cast<char*>(block) + sizeof(CLargeRational));
    std::copy_n(mpz_limbs_read(num), numLimbs, limbs);
    std::copy_n(mpz_limbs_read(den), denLimbs, limbs + numLimbs);
    // Read-only GMP integers on the block's limbs: GMP never writes or frees them.
    const auto numSize = static_cast<mp_size_t>(numLimbs);
    mpz_roinit_n(mpq_numref(large->value), limbs, mpz_sgn(num) < 0 ? -numSize : numSize);
    mpz_roinit_n(mpq_denref(large->value), limbs + numLimbs, static_cast<mp_size_t>(denLimbs));
    CFraction f(0, mpq_sgn(large->value), 0);
    CFractionAccess::Adopt(f, large);
    return f;
}

// The canonical CFraction of a canonical GMP rational: in the fields when it fits them.
CFraction FromRational(CRational& r) {
    if (mpq_sgn(r.q) == 0) return CFraction();
    if (gmp_int64::FitsInt64(mpq_numref(r.q)) && gmp_int64::FitsInt64(mpq_denref(r.q)))
        return CFraction(0, gmp_int64::GetInt64(mpq_numref(r.q)),
                         gmp_int64::GetInt64(mpq_denref(r.q)));
    return AdoptLarge(r);
}

// num/den (den != 0) brought to canonical form by GMP.
CFraction FromWide(Int128 num, Int128 den) {
    CRational r;
    SetInt128(mpq_numref(r.q), num);
    SetInt128(mpq_denref(r.q), den);
    mpq_canonicalize(r.q);
    return FromRational(r);
}

// A value as a canonical GMP rational: a large value's own, or a temporary for one in the fields.
class CRationalView {
public:
    explicit CRationalView(const CFraction& f) {
        if (CLargeRational* large = CFractionAccess::Large(f)) {
            m_pValue = large->value;
            return;
        }
        const Wide w = ImproperWide(f);
        if (w.den == 0) throw CDivisionByZero();
        SetInt128(mpq_numref(m_temp.q), w.num);
        SetInt128(mpq_denref(m_temp.q), w.den);
        mpq_canonicalize(m_temp.q);
        m_pValue = m_temp.q;
    }
    mpq_srcptr Get() const { return m_pValue; }

private:
    CRational m_temp;
    mpq_srcptr m_pValue = nullptr;
};

enum class COp { Mul, Div, Add, Sub };

// The exact result of a op b on GMP rationals; neither operand is changed.
CFraction LargeOperation(COp op, const CFraction& a, const CFraction& b) {
    const CRationalView x(a);
    const CRationalView y(b);
    CRational r;
    switch (op) {
        case COp::Mul: mpq_mul(r.q, x.Get(), y.Get()); break;
        case COp::Div: mpq_div(r.q, x.Get(), y.Get()); break;
        case COp::Add: mpq_add(r.q, x.Get(), y.Get()); break;
        case COp::Sub: mpq_sub(r.q, x.Get(), y.Get()); break;
    }
    return FromRational(r);
}

// The digits of 00..99, two at a time: a table's texts are most of what a short run does.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the digits of v, `width` of them at least (zeros in front), ending at `end`; returns
// where they start.
char* WriteDigitsBack(char* end, std::uint64_t v, int width) {
    char* p = end;
    while (v >= 100) {
        const auto pair = static_cast<std::size_t>(v % 100) * 2;
        v /= 100;
        *--p = kPairs[pair + 1];
        *--p = kPairs[pair];
    }
    if (v >= 10) {
        const auto pair = static_cast<std::size_t>(v) * 2;
        *--p = kPairs[pair + 1];
        *--p = kPairs[pair];
    } else {
        *--p = static_cast<char>('0' + v);
    }
    while (end - p < width) *--p = '0';
    return p;
}

// Eight digits of v < 10^8 ending at `end`, two a step in 32 bits.
void WriteEightDigits(char* end, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) {
        std::memcpy(end -= 2, kPairs + 2 * (v % 100), 2);
        v /= 100;
    }
}

// The nineteen digits of v < 10^19, zeros in front, ending at `end`: three parts of three, eight
// and eight digits, the two long ones written side by side.
char* WriteNineteenDigits(char* end, std::uint64_t v) {
    constexpr std::uint64_t k8 = 100000000;
    const std::uint64_t low16 = v % (k8 * k8);
    WriteEightDigits(end, static_cast<std::uint32_t>(low16 % k8));
    WriteEightDigits(end - 8, static_cast<std::uint32_t>(low16 / k8));
    const auto top = static_cast<std::uint32_t>(v / (k8 * k8));  // below 1000
    end[-17] = static_cast<char>('0' + top % 10);
    std::memcpy(end - 19, kPairs + 2 * (top / 10), 2);
    return end - 19;
}

// Division of limbs by 10^19, whose top bit is set, by its reciprocal found once (the 2/1
// division of Möller and Granlund, "Improved division by invariant integers", 2011): each limb
// costs two multiplications, and GMP's own division would find the reciprocal again each call.
constexpr std::uint64_t kPiece = 10000000000000000000U;  // 10^19
constexpr std::uint64_t kPieceReciprocal =
    static_cast<std::uint64_t>(((UInt128(~kPiece) << 64) | ~std::uint64_t{0}) / kPiece);
static_assert(kPiece >> 63 == 1, "10^19 is normalized");

// a ← a / 10^19 over `size` limbs, from the top; returns the remainder.
std::uint64_t DividePiece(std::uint64_t* a, mp_size_t size) {
    std::uint64_t r = 0;
    for (mp_size_t l = size - 1; l >= 0; --l) {
        const std::uint64_t u0 = a[l];
        const UInt128 q = UInt128(kPieceReciprocal) * r + ((UInt128(r) << 64) | u0);
        auto q1 = static_cast<std::uint64_t>(q >> 64) + 1;
        const auto q0 = static_cast<std::uint64_t>(q);
        std::uint64_t rest = u0 - q1 * kPiece;
        if (rest > q0) {
            --q1;
            rest += kPiece;
        }
        if (rest >= kPiece) {
            ++q1;
            rest -= kPiece;
        }
        a[l] = q1;
        r = rest;
    }
    return r;
}

// Appends z in decimal to `out`. A number of up to kShortLimbs limbs (every number of a table
// but the longest) is cut into pieces of nineteen digits by dividing its limbs by 10^19, each
// piece written in three parts, the last first, into room on the stack; a longer one is written
// by GMP's conversion, in place.
constexpr std::size_t kShortLimbs = 16;
void AppendMpzText(std::string& out, mpz_srcptr z) {
    const std::size_t limbs = mpz_size(z);
    if (limbs <= kShortLimbs && GMP_NUMB_BITS == 64) {
        std::uint64_t rest[kShortLimbs];
        std::copy_n(mpz_limbs_read(z), limbs, rest);
        char text[kShortLimbs * 20 + 2];
        char* const end = text + sizeof text;
        char* p = end;
        auto size = static_cast<mp_size_t>(limbs);
        while (size > 1) {
            const std::uint64_t piece = DividePiece(rest, size);
            if (rest[size - 1] == 0) --size;
            p = WriteNineteenDigits(p, piece);
        }
        p = WriteDigitsBack(p, size == 1 ? rest[0] : 0, 1);
        if (mpz_sgn(z) < 0) *--p = '-';
        out.append(p, end);
        return;
    }
    const std::size_t at = out.size();
    // GMP's size may be one digit too many; with the sign and its end mark.
    out.resize(at + mpz_sizeinbase(z, 10) + 2);
    mpz_get_str(out.data() + at, 10, z);
    out.resize(at + std::strlen(out.data() + at));
}

// ---- 64-bit side ----------------------------------------------------------------------------

bool IsLargeValue(const CFraction& f) { return CFractionAccess::Large(f) != nullptr; }

// The improper form of an integer form or of an improper value in the fields, without the
// 128-bit path; false for mixed forms and large values.
inline bool SimpleImproper(const CFraction& f, std::int64_t& num, std::int64_t& den) {
    if (f.m_nNum == 0 && f.m_nDen == 0) {  // integer form (a large value's numerator is its sign)
        num = f.m_nWhole;
        den = 1;
        return true;
    }
    num = f.m_nNum;
    den = f.m_nDen;
    return f.m_nWhole == 0 && !IsLargeValue(f);
}

// An improper operand of the arithmetic must have a denominator; N/0 is not a number.
void RequireDenominator(const CFraction& f) {
    if (f.m_nDen == 0 && !IsLargeValue(f)) throw CDivisionByZero();
}

// Turns an exact 128-bit quotient num/den (den != 0) into the canonical CFraction: the all-zero
// triple for zero, else reduced with a positive denominator. The canonical form of a rational is
// unique, so this is the value the 64-bit formulas would give whenever they do not wrap. When the
// reduced numerator or denominator leaves the 64-bit range, no form with a positive denominator
// fits the fields, and the value is held large. (1/INT64_MIN is such a value: storable as typed,
// but -1/2^63 is not.)
CFraction Canonical(Int128 num, Int128 den) {
    if (num == 0) return CFraction();
    if (den < 0) {  // |num|, |den| <= 2^127 - 1 here (see the callers), so negation is safe
        num = -num;
        den = -den;
    }
    if (FitsInt64(num) && den <= kInt64Max) {
        // Usual case: everything fits 64 bits already; 64-bit division is far cheaper.
        auto n = static_cast<std::int64_t>(num);
        auto d = static_cast<std::int64_t>(den);
        const auto g =
            static_cast<std::int64_t>(Gcd64(Magnitude64(n), static_cast<std::uint64_t>(d)));
        if (g != 1) {  // g <= d < 2^63
            n /= g;
            d /= g;
        }
        return CFraction(0, n, d);
    }
    const UInt128 g = Gcd128(Magnitude(num), UInt128(den));
    if (g != 1) {
        num /= Int128(g);
        den /= Int128(g);
    }
    if (FitsInt64(num) && den <= kInt64Max)
        return CFraction(0, static_cast<std::int64_t>(num), static_cast<std::int64_t>(den));
    CRational r;  // already canonical: reduced, positive denominator
    SetInt128(mpq_numref(r.q), num);
    SetInt128(mpq_denref(r.q), den);
    return AdoptLarge(r);
}

// Sign of a/b − c/d for exact 128-bit values with non-zero denominators; never overflows.
int CompareWide(Wide a, Wide b) {
    if (a.den < 0) {
        a.num = -a.num;
        a.den = -a.den;
    }
    if (b.den < 0) {
        b.num = -b.num;
        b.den = -b.den;
    }
    // Now 0 < den <= 2^63. When both |num| <= 2^63 (every value already in improper form), the
    // cross products are at most 2^126 and the comparison is a.num·b.den against b.num·a.den.
    if (Magnitude(a.num) <= UInt128(kTwoTo63) && Magnitude(b.num) <= UInt128(kTwoTo63)) {
        const Int128 p = a.num * b.den;
        const Int128 q = b.num * a.den;
        return p < q ? -1 : (p > q ? 1 : 0);
    }
    // A mixed form with a huge whole part: compare the floors first, then the remainders
    // r/den in [0, 1), whose cross products are below 2^63 · 2^63.
    auto floorDiv = [](Wide& w) {
        Int128 q = w.num / w.den;
        Int128 r = w.num % w.den;
        if (r < 0) {
            q -= 1;
            r += w.den;
        }
        w.num = r;
        return q;
    };
    const Int128 qa = floorDiv(a);
    const Int128 qb = floorDiv(b);
    if (qa != qb) return qa < qb ? -1 : 1;
    const Int128 p = a.num * b.den;
    const Int128 q = b.num * a.den;
    return p < q ? -1 : (p > q ? 1 : 0);
}

int Compare(const CFraction& a, const CFraction& b) {
    // Integer forms and improper ones with positive denominators (every canonical value): one
    // cross product each.
    std::int64_t an, ad, bn, bd;
    if (SimpleImproper(a, an, ad) && SimpleImproper(b, bn, bd) && ad > 0 && bd > 0) {
        const Int128 p = Int128(an) * bd;
        const Int128 q = Int128(bn) * ad;
        return p < q ? -1 : (p > q ? 1 : 0);
    }
    if (IsLargeValue(a) || IsLargeValue(b)) {
        const CRationalView x(a);
        const CRationalView y(b);
        const int sign = mpq_cmp(x.Get(), y.Get());
        return sign < 0 ? -1 : (sign > 0 ? 1 : 0);
    }
    const Wide wa = ImproperWide(a);
    const Wide wb = ImproperWide(b);
    if (wa.den == 0 || wb.den == 0) throw CDivisionByZero();
    return CompareWide(wa, wb);
}

// Appends a count of thousandths in three decimals, "0.005" for 5, "185.603" for 185603, with a
// minus when asked: the digits are written from the last one back into room taken at once.
void AppendThousandths(std::string& out, bool negative, UInt128 thousandths) {
    char text[48];
    char* const end = text + sizeof text;
    char* p = end;
    int digits = 0;
    do {
        if (digits == 3) *--p = '.';
        *--p = static_cast<char>('0' + static_cast<int>(thousandths % 10));
        thousandths /= 10;
        ++digits;
    } while (thousandths != 0 || digits < 4);
    if (negative) *--p = '-';
    out.append(p, end);
}

}  // namespace

void SetGmpMemoryEnd(CGmpMemoryEnd end) { g_memoryEnd.store(end); }

void KeepGmpMemoryReserve(std::size_t bytes) {
    const std::lock_guard<std::mutex> lock(g_reserveLock);
    std::free(g_reserve);
    g_reserveBytes = bytes;
    g_reserve = bytes > 0 ? std::malloc(bytes) : nullptr;
    g_reserveSpent = g_reserve == nullptr && bytes > 0;
}

void CheckGmpMemory() {
    if (!g_reserveSpent) return;
    const std::lock_guard<std::mutex> lock(g_reserveLock);
    if (g_reserve == nullptr) g_reserve = std::malloc(g_reserveBytes);
    if (g_reserve == nullptr) throw CFractionMemory();
    g_reserveSpent = false;
}

const char* CFractionMemory::what() const noexcept {
    // Tr looks the text up without taking memory.
    return lp::texts::Tr(
        "Недостаточно памяти: для точного значения дроби не хватило памяти компьютера. "
        "Шаг не выполнен, таблица осталась такой, какой была до него.");
}

CDivisionByZero::CDivisionByZero() : std::domain_error("Division by zero") {}

void CFraction::Retain(CLargeRational* large) noexcept {
    large->refs.fetch_add(1, std::memory_order_relaxed);
}

void CFraction::Release(CLargeRational* large) noexcept {
    if (large->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        large->~CLargeRational();  // its digits are in its own block
        ::operator delete(large);
    }
}

void CFraction::ToImproper() {
    if (m_nWhole == 0 && !(m_nNum == 0 && m_nDen == 0)) return;  // large values too
    const Wide w = ImproperWide(*this);
    if (!FitsInt64(w.num)) {
        if (w.den == 0) throw CDivisionByZero();  // (W, N, 0) is no number
        *this = FromWide(w.num, w.den);           // W·D ± N beyond 64 bits
        return;
    }
    m_nNum = static_cast<std::int64_t>(w.num);
    m_nDen = static_cast<std::int64_t>(w.den);
    m_nWhole = 0;
}

void CFraction::Reduce() {
    if (m_nNum == 0 || IsLarge()) return;
    if (m_nDen == 0) throw CDivisionByZero();
    const std::uint64_t g = Gcd64(Magnitude64(m_nNum), Magnitude64(m_nDen));
    if (g == 1) return;
    // g may be 2^63 (both fields INT64_MIN), which has no int64; divide in 128 bits. The
    // quotients keep their signs and are no larger in magnitude, so they fit.
    m_nNum = static_cast<std::int64_t>(Int128(m_nNum) / Int128(g));
    m_nDen = static_cast<std::int64_t>(Int128(m_nDen) / Int128(g));
}

void CFraction::NormalizeSign() {
    if (m_nNum == 0) m_nDen = 0;
    if (m_nDen < 0) {
        if (m_nNum == std::numeric_limits<std::int64_t>::min() ||
            m_nDen == std::numeric_limits<std::int64_t>::min()) {
            // 2^63 has no int64: the positive-denominator form is the canonical one.
            *this = FromWide(ImproperWide(*this).num, m_nDen);
            return;
        }
        m_nNum = -m_nNum;
        m_nDen = -m_nDen;
    }
}

// In the four operations below both operands are in improper form with 0 < |den| <= 2^63 and
// |num| <= 2^63 unless one is large, so every 64 x 64-bit product is at most 2^126 in magnitude
// and fits Int128.

CFraction CFraction::operator*(CFraction& b) {
    if (IsZeroTriple() || b.IsZeroTriple()) return CFraction();
    ToImproper();
    b.ToImproper();
    RequireDenominator(*this);
    RequireDenominator(b);
    if (IsLarge() || b.IsLarge()) return LargeOperation(COp::Mul, *this, b);
    return Canonical(Int128(m_nNum) * b.m_nNum, Int128(m_nDen) * b.m_nDen);
}

CFraction CFraction::operator/(CFraction& b) {
    if (IsZeroTriple()) return CFraction();
    if (b.IsZeroTriple()) throw CDivisionByZero();
    ToImproper();
    b.ToImproper();
    RequireDenominator(*this);
    RequireDenominator(b);
    if (b.m_nNum == 0) {  // a large value's numerator field is its sign, never 0
        if (m_nNum == 0) return CFraction();
        throw CDivisionByZero();
    }
    if (m_nNum == 0) return CFraction();
    if (IsLarge() || b.IsLarge()) return LargeOperation(COp::Div, *this, b);
    return Canonical(Int128(m_nNum) * b.m_nDen, Int128(m_nDen) * b.m_nNum);
}

namespace {

// v / g for a divisor g of |v|, in 64-bit unsigned division (also for v = INT64_MIN, g = 1).
Int128 DivideBy(std::int64_t v, std::uint64_t g) {
    const Int128 q = Magnitude64(v) / g;
    return v < 0 ? -q : q;
}

// a/b ± c/d with b, d != 0. As in a careful rational addition, the denominators are first divided
// by g = gcd(|b|, |d|):
//     a/b ± c/d = (a·(d/g) ± c·(b/g)) / (b·(d/g)),
// which is the same quotient with smaller factors. It also proves that the numerator fits Int128:
// if g = 1, at most one of |b|, |d| can be 2^63 (else g would be 2^63), so
//     |a·(d/g)| + |c·(b/g)| <= 2^63·(2^63 − 1) + 2^63·2^63 < 2^127;
// if g >= 2, each term is at most 2^63·2^62 and the sum at most 2^126. The denominator
// |b·(d/g)| <= 2^126. Canonical then reduces fully (the operands need not be reduced) and
// decides whether the result fits 64 bits.
CFraction AddImproper(const CFraction& x, const CFraction& y, bool subtract) {
    RequireDenominator(x);
    RequireDenominator(y);
    if (IsLargeValue(x) || IsLargeValue(y))
        return LargeOperation(subtract ? COp::Sub : COp::Add, x, y);
    const std::uint64_t g = Gcd64(Magnitude64(x.m_nDen), Magnitude64(y.m_nDen));
    const Int128 xd = DivideBy(x.m_nDen, g);
    const Int128 yd = DivideBy(y.m_nDen, g);
    const Int128 left = Int128(x.m_nNum) * yd;
    const Int128 right = Int128(y.m_nNum) * xd;
    return Canonical(subtract ? left - right : left + right, Int128(x.m_nDen) * yd);
}

}  // namespace

CFraction CFraction::operator+(CFraction& b) {
    if (IsZeroTriple()) return b;
    if (b.IsZeroTriple()) return *this;
    ToImproper();
    b.ToImproper();
    return AddImproper(*this, b, false);
}

CFraction CFraction::operator-(CFraction& b) {
    ToImproper();
    b.ToImproper();
    return AddImproper(*this, b, true);
}

CFraction CFraction::operator*(const CFraction& b) const {
    CFraction a = *this, c = b;
    return a * c;
}

CFraction CFraction::operator/(const CFraction& b) const {
    CFraction a = *this, c = b;
    return a / c;
}

CFraction CFraction::operator+(const CFraction& b) const {
    CFraction a = *this, c = b;
    return a + c;
}

CFraction CFraction::operator-(const CFraction& b) const {
    CFraction a = *this, c = b;
    return a - c;
}

bool CFraction::operator>(const CFraction& b) const { return Compare(*this, b) > 0; }
bool CFraction::operator>=(const CFraction& b) const { return Compare(*this, b) >= 0; }
bool CFraction::operator<(const CFraction& b) const { return Compare(*this, b) < 0; }

bool CFraction::operator==(const CFraction& b) const {
    std::int64_t an, ad, bn, bd;
    if (SimpleImproper(*this, an, ad) && SimpleImproper(b, bn, bd)) return an == bn && ad == bd;
    if (!IsLarge() && !b.IsLarge()) {
        const Wide wa = ImproperWide(*this);
        const Wide wb = ImproperWide(b);
        return wa.num == wb.num && wa.den == wb.den;
    }
    if (IsLarge() && b.IsLarge()) return mpq_equal(m_pLarge->value, b.m_pLarge->value) != 0;
    // A large value against one in the fields: the stored numbers of the latter's improper form
    // (only a mixed form with a huge whole part can reach beyond 64 bits and match).
    const CFraction& large = IsLarge() ? *this : b;
    const Wide w = ImproperWide(IsLarge() ? b : *this);
    CRational other;
    SetInt128(mpq_numref(other.q), w.num);
    SetInt128(mpq_denref(other.q), w.den);
    return mpz_cmp(mpq_numref(large.m_pLarge->value), mpq_numref(other.q)) == 0 &&
           mpz_cmp(mpq_denref(large.m_pLarge->value), mpq_denref(other.q)) == 0;
}

namespace {

// Writes the decimal digits of v, with a minus when negative, at `out`; returns the end. At most
// 20 characters.

char* WriteInt64(char* out, std::int64_t value) {
    std::uint64_t magnitude = Magnitude64(value);  // INT64_MIN has no positive int64
    if (value < 0) *out++ = '-';
    int digits = 1;
    for (std::uint64_t bound = 10; digits < 20 && magnitude >= bound; bound *= 10) ++digits;
    // Written from its last digit back, two digits a division.
    char* const end = out + digits;
    char* p = end;
    while (magnitude >= 100) {
        const auto pair = static_cast<std::size_t>(magnitude % 100) * 2;
        magnitude /= 100;
        *--p = kPairs[pair + 1];
        *--p = kPairs[pair];
    }
    if (magnitude >= 10) {
        const auto pair = static_cast<std::size_t>(magnitude) * 2;
        *--p = kPairs[pair + 1];
        *--p = kPairs[pair];
    } else {
        *--p = static_cast<char>('0' + magnitude);
    }
    return end;
}

}  // namespace

std::string CFraction::Int64ToText(std::int64_t value) {
    char text[24];
    return std::string(text, WriteInt64(text, value));
}

std::string CFraction::ToString() const {
    std::string text;
    AppendText(text);
    return text;
}

void CFraction::AppendText(std::string& out) const {
    if (IsLarge()) {
        AppendMpzText(out, mpq_numref(m_pLarge->value));
        if (mpz_cmp_ui(mpq_denref(m_pLarge->value), 1) != 0) {
            out += '/';
            AppendMpzText(out, mpq_denref(m_pLarge->value));
        }
        return;
    }
    if (m_nNum == 0 && m_nWhole == 0) {  // a zero, the commonest cell of a table
        out += '0';
        return;
    }
    // One buffer for the whole text: three numbers and two separators at most.
    char text[72];
    char* end = text;
    if (m_nNum == 0) {
        end = WriteInt64(end, m_nWhole);
    } else if (m_nWhole == 0) {
        end = WriteInt64(end, m_nNum);
        if (m_nDen != 1) {
            *end++ = '/';
            end = WriteInt64(end, m_nDen);
        }
    } else {
        end = WriteInt64(end, m_nWhole);
        *end++ = ' ';
        end = WriteInt64(end, m_nNum);
        *end++ = '/';
        end = WriteInt64(end, m_nDen);
    }
    out.append(text, end);
}

// Thousandths by integer arithmetic: t = |num|·1000 div |den|, one more when twice the remainder
// reaches |den| (a tie goes away from zero), and a minus for every negative value, also one that
// rounds to zero. No floating point and no C locale is involved.
std::string CFraction::ToDecimalString() {
    ToImproper();
    std::string text;
    AppendDecimalText(text);
    return text;
}

void CFraction::AppendDecimalText(std::string& out) const {
    if (IsLarge()) {
        CRational r;  // numerator: thousandths, denominator: remainder
        mpz_ptr t = mpq_numref(r.q);
        mpz_ptr rest = mpq_denref(r.q);
        mpz_abs(t, mpq_numref(m_pLarge->value));
        mpz_mul_ui(t, t, 1000);
        mpz_tdiv_qr(t, rest, t, mpq_denref(m_pLarge->value));
        mpz_mul_2exp(rest, rest, 1);
        if (mpz_cmp(rest, mpq_denref(m_pLarge->value)) >= 0) mpz_add_ui(t, t, 1);
        // The digits of t written in place, then padded to four and given their point.
        if (mpq_sgn(m_pLarge->value) < 0) out += '-';
        const std::size_t at = out.size();
        AppendMpzText(out, t);
        if (out.size() - at < 4) out.insert(at, 4 - (out.size() - at), '0');
        out.insert(out.size() - 3, 1, '.');
        return;
    }
    const Wide w = ImproperWide(*this);
    if (!FitsInt64(w.num)) {  // a mixed form beyond 64 bits: the large value it stands for
        CFraction copy = *this;
        copy.ToImproper();
        copy.AppendDecimalText(out);
        return;
    }
    const auto num = static_cast<std::int64_t>(w.num);
    if (num == 0) {  // zero in any form, also 0/-5
        out += "0.000";
        return;
    }
    if (w.den == 0) throw CDivisionByZero();
    const auto den64 = static_cast<std::int64_t>(w.den);  // a field or 1
    const UInt128 den = Magnitude64(den64);
    const UInt128 scaled = UInt128(Magnitude64(num)) * 1000;  // < 2^73
    UInt128 thousandths = scaled / den;
    if (2 * (scaled % den) >= den) ++thousandths;
    AppendThousandths(out, (num < 0) != (den64 < 0), thousandths);
}

namespace {

int Bits(std::int64_t v) { return v == 0 ? 0 : 64 - __builtin_clzll(Magnitude64(v)); }

}  // namespace

// When every term is small, a·(b.d·c.d) + (b.n·c.n)·a.d over a.d·b.d·c.d fits 64 bits and one
// reduction gives the canonical result, which is unique, so it is the one the two operators give.
CFraction MultiplyAdd(const CFraction& a, const CFraction& b, const CFraction& c) {
    std::int64_t an, ad, bn, bd, cn, cd;
    if (SimpleImproper(a, an, ad) && SimpleImproper(b, bn, bd) && SimpleImproper(c, cn, cd) &&
        ad > 0 && bd > 0 && cd > 0 && an != 0 && bn != 0 && cn != 0 && !a.IsZeroTriple() &&
        Bits(an) + Bits(bd) + Bits(cd) <= 61 && Bits(bn) + Bits(cn) + Bits(ad) <= 61 &&
        Bits(ad) + Bits(bd) + Bits(cd) <= 62) {
        const std::int64_t den = ad * bd * cd;
        const std::int64_t num = an * (bd * cd) + bn * cn * ad;
        return Canonical(num, den);
    }
    // Where a value is large, one exact computation with one reduction instead of the two of
    // a product and a sum. The operators' own shortcuts are kept first, so the stored form is
    // theirs: a zero product leaves a as it is; every other result is canonical.
    if (IsLargeValue(a) || IsLargeValue(b) || IsLargeValue(c)) {
        auto isZero = [](const CFraction& f) {
            return !IsLargeValue(f) && ImproperWide(f).num == 0;
        };
        if (isZero(b) || isZero(c)) {
            (void)(b * c);  // raises CDivisionByZero for an operand N/0, as the operators do
            return a;
        }
        const CRationalView x(a);
        const CRationalView y(b);
        const CRationalView z(c);
        // b·c, then a + b·c, as GMP's own product and sum make them: each takes its gcds of
        // numbers the size of the operands' (the cross gcds of the product, the gcd of the two
        // denominators in the sum), where one reduction of the whole sum over x.d·y.d·z.d would
        // take a gcd of numbers three times as long, which costs about nine times as much.
        CRational r;
        mpq_mul(r.q, y.Get(), z.Get());
        mpq_add(r.q, r.q, x.Get());
        return FromRational(r);
    }
    return a + b * c;
}

// ---- Bridge for integer-row engines (fraction_gmp.h) ------------------------------------------

void UseFractionAllocation() { UseOurAllocation(); }

void FractionToIntegers(const CFraction& f, mpz_ptr num, mpz_ptr den) {
    if (CLargeRational* large = CFractionAccess::Large(f)) {
        mpz_set(num, mpq_numref(large->value));
        mpz_set(den, mpq_denref(large->value));
        return;
    }
    Wide w = ImproperWide(f);
    if (w.den == 0) throw CDivisionByZero();
    if (w.den < 0) {
        w.num = -w.num;
        w.den = -w.den;
    }
    SetInt128(num, w.num);
    SetInt128(den, w.den);
}

bool FractionToIntegers(const CFraction& f, std::int64_t& num, std::int64_t& den) {
    if (IsLargeValue(f)) return false;
    Wide w = ImproperWide(f);
    if (w.den == 0) throw CDivisionByZero();
    if (w.den < 0) {
        w.num = -w.num;
        w.den = -w.den;
    }
    if (!FitsInt64(w.num) || w.num == kInt64Min || w.den > kInt64Max) return false;
    num = static_cast<std::int64_t>(w.num);
    den = static_cast<std::int64_t>(w.den);
    return true;
}

CFraction FractionFromIntegers(mpz_srcptr num, mpz_srcptr den) {
    if (mpz_sgn(num) == 0) return CFraction();
    CRational r;
    mpz_set(mpq_numref(r.q), num);
    mpz_set(mpq_denref(r.q), den);
    mpq_canonicalize(r.q);
    return FromRational(r);
}

CFraction FractionFromCoprime(mpz_srcptr num, mpz_srcptr den) {
    if (mpz_sgn(num) == 0) return CFraction();
    CRational r;
    mpz_set(mpq_numref(r.q), num);
    mpz_set(mpq_denref(r.q), den);
    return FromRational(r);
}

CFraction FractionFromIntegers(std::int64_t num, std::int64_t den) { return Canonical(num, den); }

CWideMagnitude WideGcd(CWideMagnitude u, CWideMagnitude v) { return Gcd128(u, v); }

void SetWideInteger(mpz_ptr z, CWideInteger v) { SetInt128(z, v); }
