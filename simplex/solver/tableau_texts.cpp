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

TTableauTexts::TTableauTexts(const TSimpTable& table) : TTableauTexts(table, true) {}

TTableauTexts TTableauTexts::InPlace(const TSimpTable& table) { return {table, false}; }

// Grid rows from 1 down hold the tableau rows in order, with one blank row after each delta row:
// tableau row i stands in grid row GridRow(i), and rows that fall past the grid are not shown.
TTableauTexts::TTableauTexts(const TSimpTable& table, bool copy)
    : m_colCount(table.ColTotal + 4),
      m_rowCount(std::max<std::int32_t>(table.LastRow + table.TableCount + 1, 1)),
      m_varCount(table.ColTotal),
      m_eqCount(std::max(table.EqCount, 0)),
      m_shown(std::clamp<std::int32_t>(table.LastRow + 1, 0,
                                       static_cast<std::int32_t>(table.Rows.size()))),
      m_stride(static_cast<std::size_t>(table.ColTotal) + 5),
      m_separator(DecimalSeparator()),
      m_header(HeaderTexts(table.ColTotal)) {
    for (const std::string& text : m_header)
        m_longestLiteral = std::max(m_longestLiteral, text.size());
    while (m_shown > 0 && GridRow(m_shown - 1) >= m_rowCount) --m_shown;
    auto width = [this](std::int32_t i) { return IsDelta(i) ? m_stride - 4 : m_stride; };
    // A row shorter than its kind (no search makes one) is read from a copy padded with zeros.
    for (std::int32_t i = 0; i < m_shown && !copy; ++i) copy = table.Rows[i].size() < width(i);
    if (!copy) {
        m_rows = &table.Rows;
        return;
    }
    m_numbers.reserve(static_cast<std::size_t>(m_shown) * m_stride);
    for (std::int32_t i = 0; i < m_shown; ++i) {
        const auto& row = table.Rows[i];
        const std::size_t n = std::min(row.size(), width(i));
        m_numbers.insert(m_numbers.end(), row.data(), row.data() + n);
        m_numbers.resize(m_numbers.size() + (m_stride - n), 0.0);
    }
}

std::int32_t TTableauTexts::TableRow(std::int32_t row) const {
    const std::int32_t tableau = (row - 1) / (m_eqCount + 2);
    const std::int32_t within = (row - 1) % (m_eqCount + 2);
    if (within > m_eqCount) return -1;  // the blank row after a delta row
    const std::int32_t i = tableau * (m_eqCount + 1) + within;
    return i < m_shown ? i : -1;
}

TTableauTexts::TRowRef TTableauTexts::Row(std::int32_t row) const {
    if (row < 0 || row >= m_rowCount) return {};
    if (row == 0) return {0};
    const std::int32_t i = TableRow(row);
    if (i < 0) return {};
    return {row, Entries(i), IsDelta(i)};
}

TTableauTexts::TParts TTableauTexts::Parts(std::int32_t col, const TRowRef& row) const {
    if (col < 0 || col >= m_colCount || row.row < 0) return {};
    if (row.row == 0) return {m_header[col]};
    if (row.entry == nullptr) return {};
    const double* entry = row.entry;
    const std::int32_t N = m_varCount;
    if (row.delta) {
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

std::string TTableauTexts::Text(const TParts& parts) const {
    std::string text;
    AppendText(text, parts);
    return text;
}

void TTableauTexts::AppendText(std::string& out, const TParts& parts) const {
    out += parts.literal;
    if (parts.number) AppendFloat(out, parts.value, m_separator);
}

std::string TTableauTexts::Cell(std::int32_t col, std::int32_t row) const {
    return Text(Parts(col, Row(row)));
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
    // The bounds of every cell, tableau row by tableau row: the one walk over the whole grid. It
    // follows the cells as Parts lays them out, without asking it cell by cell, which would take
    // three times as long.
    const std::int32_t first = std::max(firstRow, 0);
    const std::int32_t N = m_varCount;
    if (first == 0) {
        const TRowRef header = Row(0);
        for (std::int32_t col = 0; col < m_colCount; ++col)
            offer(col, 0, bound(Parts(col, header)));
    }
    for (std::int32_t i = 0; i < m_shown; ++i) {
        const std::int32_t row = GridRow(i);
        if (row < first) continue;
        const double* entry = Entries(i);
        if (IsDelta(i)) {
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
            widest[col] = std::max(widest[col], exact(Parts(col, Row(t.rows[k]))));
        }
        if (widest[col] >= t.bound) continue;
        for (std::int32_t row = first; row < m_rowCount; ++row) {
            const TParts parts = Parts(col, Row(row));
            if (bound(parts) > widest[col]) widest[col] = std::max(widest[col], exact(parts));
        }
    }
    return widest;
}

}  // namespace simplex
