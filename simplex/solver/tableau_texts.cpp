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
double NumberBound(double v, const TGlyphs& g) {
    if (v == 0) return g.digit;
    if (!std::isfinite(v)) return std::numeric_limits<double>::infinity();  // measured instead
    const double sign = v < 0 ? g.minus : 0;
    const double a = std::fabs(v);
    if (a < 1e15) {
        if (a >= 1) {
            if (static_cast<double>(static_cast<std::int64_t>(a)) == a) {
                return sign + WholeDigits(a) * g.digit;
            }
            return sign + 15 * g.digit + g.separator;
        }
        if (a >= 1e-4) {
            const int zeros = a >= 0.1 ? 0 : a >= 0.01 ? 1 : a >= 0.001 ? 2 : 3;
            return sign + (1 + zeros + 15) * g.digit + g.separator;  // "0." zeros digits
        }
    }
    // Scientific: d.dddddddddddddd E, a minus for a small value, and two or three exponent digits
    // from 1E15 up, one to three below 1E-4.
    const bool small = a < 1;
    const int exponentDigits = small ? (a >= 1e-9 ? 1 : a >= 1e-99 ? 2 : 3) : (a < 1e99 ? 2 : 3);
    return sign + (15 + exponentDigits) * g.digit + g.separator + g.exponent +
           (small ? g.minus : 0);
}

}  // namespace

TTableauTexts::TTableauTexts() : m_separator(DecimalSeparator()), m_header(HeaderTexts(0)) {}

TTableauTexts::TTableauTexts(const TSimpTable& table)
    : m_colCount(table.ColTotal + 4),
      m_rowCount(std::max<std::int32_t>(table.LastRow + table.TableCount + 1, 1)),
      m_varCount(table.ColTotal),
      m_stride(table.ColTotal + 5),
      m_separator(DecimalSeparator()),
      m_header(HeaderTexts(table.ColTotal)),
      m_row(static_cast<std::size_t>(m_rowCount), -1),
      m_delta(static_cast<std::size_t>(m_rowCount), false) {
    const std::int32_t m = table.EqCount;
    const std::int32_t shown =
        std::min<std::int32_t>(table.LastRow + 1, static_cast<std::int32_t>(table.Rows.size()));
    m_numbers.assign(static_cast<std::size_t>(std::max(shown, 0)) * m_stride, 0.0);
    // Grid rows from 1 down: a tableau's rows, and after its delta row one blank row.
    std::int32_t r = 1;
    for (std::int32_t i = 0; i < shown; ++i) {
        const auto& row = table.Rows[i];
        std::copy_n(row.begin(), std::min<std::size_t>(row.size(), m_stride),
                    m_numbers.begin() + static_cast<std::ptrdiff_t>(i) * m_stride);
        const bool delta = i % (m + 1) == m;
        if (r < m_rowCount) {
            m_row[r] = i;
            m_delta[r] = delta;
        }
        r += delta ? 2 : 1;
    }
}

TTableauTexts::TParts TTableauTexts::Parts(std::int32_t col, std::int32_t row) const {
    if (col < 0 || row < 0 || col >= m_colCount || row >= m_rowCount) return {};
    if (row == 0) return {m_header[col]};
    const std::int32_t i = m_row[row];
    if (i < 0) return {};
    const double* entry = m_numbers.data() + static_cast<std::ptrdiff_t>(i) * m_stride;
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
    std::string text(parts.literal);
    if (parts.number) text += FloatToStr(parts.value, m_separator);
    return text;
}

std::vector<double> TTableauTexts::WidestTexts(std::int32_t firstRow,
                                               const TMeasure& measure) const {
    TGlyphs glyphs;
    for (char d = '0'; d <= '9'; ++d) glyphs.digit = std::max(glyphs.digit, measure({&d, 1}));
    glyphs.minus = measure("-");
    glyphs.separator = measure(m_separator);
    glyphs.exponent = measure("E");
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
        return literalWidth(parts.literal) + (parts.number ? NumberBound(parts.value, glyphs) : 0);
    };
    auto exact = [&](const TParts& parts) {
        if (!parts.number) return literalWidth(parts.literal);
        return literalWidth(parts.literal) + measure(FloatToStr(parts.value, m_separator));
    };

    // The cell of the widest bound in each column is measured first; most often its text is as
    // wide as its bound and nothing else in the column can be wider. Where it is narrower (a short
    // number such as 0.5 bounded as fifteen digits), every cell whose bound beats the widest text
    // measured so far is measured too.
    const std::int32_t first = std::max(firstRow, 0);
    std::vector<double> widest(static_cast<std::size_t>(m_colCount), 0.0);
    std::vector<double> topBound(static_cast<std::size_t>(m_colCount), 0.0);
    std::vector<std::int32_t> topRow(static_cast<std::size_t>(m_colCount), -1);
    for (std::int32_t row = first; row < m_rowCount; ++row) {
        for (std::int32_t col = 0; col < m_colCount; ++col) {
            const double b = bound(Parts(col, row));
            if (b > topBound[col]) {
                topBound[col] = b;
                topRow[col] = row;
            }
        }
    }
    for (std::int32_t col = 0; col < m_colCount; ++col) {
        if (topRow[col] < 0) continue;
        widest[col] = exact(Parts(col, topRow[col]));
        if (widest[col] >= topBound[col]) continue;
        for (std::int32_t row = first; row < m_rowCount; ++row) {
            const TParts parts = Parts(col, row);
            if (bound(parts) > widest[col]) widest[col] = std::max(widest[col], exact(parts));
        }
    }
    return widest;
}

}  // namespace simplex
