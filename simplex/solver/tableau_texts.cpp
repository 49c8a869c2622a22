#include "simplex/solver/tableau_texts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "simplex/solver/float_text.h"
#include "simplex/solver/simp_table.h"

namespace simplex {

namespace {

constexpr std::string_view kBasisPrefix = "A";  // "A" and the basis variable's number
constexpr std::string_view kDeltaLabel = "D";
constexpr std::string_view kValueLabel = "Z=";

std::vector<std::string> HeaderTexts(std::int32_t varCount) {
    std::vector<std::string> header{"B", "C"};
    for (std::int32_t j = 0; j <= varCount; ++j) header.push_back("A" + std::to_string(j));
    header.emplace_back("O");
    return header;
}

// Widths of the characters a number's text is made of, for bounding the width of a text that has
// not been written.
struct TGlyphs {
    double digit = 0;  // the widest of the ten digits
    double minus = 0;
    double separator = 0;
    double exponent = 0;  // the letter E
};

// Decimal digits of a whole number 1 <= a < 1e15.
int WholeDigits(double a) {
    int digits = 1;
    for (double limit = 10; a >= limit && digits < 15; limit *= 10) ++digits;
    return digits;
}

// At least as wide as FloatToStr(v) with any separator, for each branch of its general format: a
// whole number below 1e15 is its digits; any other finite value has at most 15 significant digits,
// and where it falls decides the leading zeros, the separator and the exponent. Rounding to 15
// digits may carry a value into the next decade (0.09999999999999999 reads 0.1), which only
// shortens its text.
class TNumberBound {
public:
    explicit TNumberBound(const TGlyphs& glyphs)
        : g(glyphs), m_fraction(15 * glyphs.digit + glyphs.separator) {}

    // Zero, whole numbers and fractions of at least 1 come first: they are most of a tableau.
    double operator()(double v) const {
        if (v == 0) return g.digit;
        const double a = std::fabs(v);
        const double sign = v < 0 ? g.minus : 0.0;
        if (a >= 1 && a < 1e15) {
            if (static_cast<double>(static_cast<std::int64_t>(a)) == a) {
                return sign + WholeDigits(a) * g.digit;
            }
            return sign + m_fraction;
        }
        return sign + Rest(a);
    }

private:
    double Rest(double a) const {
        if (!std::isfinite(a)) return std::numeric_limits<double>::infinity();  // measured instead
        if (a >= 1e-4 && a < 1) {
            const int zeros = a >= 0.1 ? 0 : a >= 0.01 ? 1 : a >= 0.001 ? 2 : 3;
            return (1 + zeros) * g.digit + m_fraction;  // "0." zeros digits
        }
        // Scientific: d.dddddddddddddd E, a minus for a small value, and two or three exponent
        // digits from 1E15 up, one to three below 1E-4.
        const bool small = a < 1;
        const int exponentDigits = small ? (a >= 1e-9    ? 1
                                            : a >= 1e-99 ? 2
                                                         : 3)
                                         : (a < 1e99 ? 2 : 3);
        return m_fraction + exponentDigits * g.digit + g.exponent + (small ? g.minus : 0);
    }

    TGlyphs g;
    double m_fraction;  // fifteen digits and the separator
};

}  // namespace

TTableauTexts::TTableauTexts(const TSimpTable& table)
    : m_colCount(table.ColTotal + 4),
      m_rowCount(std::max<std::int32_t>(table.LastRow + table.TableCount + 1, 1)),
      m_varCount(table.ColTotal),
      m_separator(DecimalSeparator()),
      m_header(HeaderTexts(table.ColTotal)),
      m_offset(static_cast<std::size_t>(m_rowCount), -1),
      m_delta(static_cast<std::size_t>(m_rowCount), false) {
    const std::int32_t m = table.EqCount;
    const std::int32_t N = m_varCount;
    const std::int32_t shown =
        std::min<std::int32_t>(table.LastRow + 1, static_cast<std::int32_t>(table.Rows.size()));
    m_numbers.reserve(static_cast<std::size_t>(std::max(shown, 0)) * (N + 5));
    // Grid rows from 1 down: a tableau's rows, and after its delta row one blank row.
    std::int32_t r = 1;
    for (std::int32_t i = 0; i < shown; ++i) {
        const auto& row = table.Rows[i];
        const bool delta = i % (m + 1) == m;
        const std::size_t width = static_cast<std::size_t>(delta ? N + 1 : N + 5);
        const std::size_t offset = m_numbers.size();
        m_numbers.insert(m_numbers.end(), row.begin(),
                         row.begin() + static_cast<std::ptrdiff_t>(std::min(row.size(), width)));
        m_numbers.resize(offset + width, 0.0);
        if (r < m_rowCount) {
            m_offset[r] = static_cast<std::int64_t>(offset);
            m_delta[r] = delta;
        }
        r += delta ? 2 : 1;
    }
}

TTableauTexts::TParts TTableauTexts::Parts(std::int32_t col, std::int32_t row) const {
    if (col < 0 || row < 0 || col >= m_colCount || row >= m_rowCount) return {};
    if (row == 0) return {m_header[col]};
    if (m_offset[row] < 0) return {};
    const double* entry = m_numbers.data() + m_offset[row];
    const std::int32_t N = m_varCount;
    if (m_delta[row]) {
        // "D", "Z=", Z, delta_1..delta_N, and nothing under "O".
        if (col == 0) return {kDeltaLabel};
        if (col == 1) return {kValueLabel};
        if (col <= N + 2) return {{}, true, entry[col - 2]};
        return {};
    }
    // "A" and the basis variable, c_b, b, a_1..a_N, and theta unless the row has no ratio.
    if (col == 0) return {kBasisPrefix, true, entry[0]};
    if (col <= N + 2) return {{}, true, entry[col]};
    if (entry[N + 4] == 1) return {};
    return {{}, true, entry[N + 3]};
}

std::string TTableauTexts::Cell(std::int32_t col, std::int32_t row) const {
    const TParts parts = Parts(col, row);
    if (!parts.number) return std::string(parts.literal);
    if (parts.literal.empty()) return FloatToStr(parts.value, m_separator);
    return std::string(parts.literal) + FloatToStr(parts.value, m_separator);
}

std::vector<double> TTableauTexts::WidestTexts(std::int32_t firstRow,
                                               const TMeasure& measure) const {
    TGlyphs glyphs;
    for (char d = '0'; d <= '9'; ++d) glyphs.digit = std::max(glyphs.digit, measure({&d, 1}));
    glyphs.minus = measure("-");
    glyphs.separator = measure(m_separator);
    glyphs.exponent = measure("E");
    const TNumberBound number(glyphs);
    const double basisPrefix = measure(kBasisPrefix);
    const double deltaLabel = measure(kDeltaLabel);
    const double valueLabel = measure(kValueLabel);
    auto literalWidth = [&](std::string_view literal) {
        if (literal.empty()) return 0.0;
        if (literal.data() == kBasisPrefix.data()) return basisPrefix;
        if (literal.data() == kDeltaLabel.data()) return deltaLabel;
        if (literal.data() == kValueLabel.data()) return valueLabel;
        return measure(literal);  // a header text
    };
    auto bound = [&](const TParts& parts) {
        return literalWidth(parts.literal) + (parts.number ? number(parts.value) : 0);
    };
    auto exact = [&](const TParts& parts) {
        if (!parts.number) return literalWidth(parts.literal);
        return literalWidth(parts.literal) + measure(FloatToStr(parts.value, m_separator));
    };

    // In each column the first few cells of the widest bound are measured first; most often one of
    // them is as wide as its bound (a number of fifteen digits), and then nothing else in the
    // column can be wider. Where none is (each lost a trailing zero, or is a short number such as
    // 0.5 bounded as fifteen digits), every cell whose bound beats the widest text measured so far
    // is measured too.
    constexpr int kCandidates = 4;
    struct TTop {
        double bound = 0;
        int count = 0;
        std::int32_t rows[kCandidates] = {};
    };
    std::vector<TTop> top(static_cast<std::size_t>(m_colCount));
    auto offer = [&top](std::int32_t col, std::int32_t row, double b) {
        TTop& t = top[col];
        if (b < t.bound) return;
        if (b > t.bound) {
            t.bound = b;
            t.count = 0;
        }
        if (t.count < kCandidates) t.rows[t.count++] = row;
    };
    // The bounds of every cell, row by row. This walks the cells as Parts lays them out, without
    // asking it cell by cell: it is the one loop over the whole grid.
    const std::int32_t first = std::max(firstRow, 0);
    const std::int32_t N = m_varCount;
    for (std::int32_t row = first; row < m_rowCount; ++row) {
        if (row == 0) {
            for (std::int32_t col = 0; col < m_colCount; ++col) offer(col, 0, bound(Parts(col, 0)));
            continue;
        }
        if (m_offset[row] < 0) continue;
        const double* entry = m_numbers.data() + m_offset[row];
        if (m_delta[row]) {
            offer(0, row, deltaLabel);
            offer(1, row, valueLabel);
            for (std::int32_t col = 2; col <= N + 2; ++col) offer(col, row, number(entry[col - 2]));
        } else {
            offer(0, row, basisPrefix + number(entry[0]));
            for (std::int32_t col = 1; col <= N + 2; ++col) offer(col, row, number(entry[col]));
            if (entry[N + 4] != 1) offer(N + 3, row, number(entry[N + 3]));
        }
    }
    std::vector<double> widest(static_cast<std::size_t>(m_colCount), 0.0);
    for (std::int32_t col = 0; col < m_colCount; ++col) {
        const TTop& t = top[col];
        for (int k = 0; k < t.count; ++k) {
            widest[col] = std::max(widest[col], exact(Parts(col, t.rows[k])));
        }
        if (widest[col] >= t.bound) continue;
        for (std::int32_t row = first; row < m_rowCount; ++row) {
            const TParts parts = Parts(col, row);
            if (bound(parts) > widest[col]) widest[col] = std::max(widest[col], exact(parts));
        }
    }
    return widest;
}

}  // namespace simplex
