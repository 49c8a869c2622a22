/*
 * Turns LP and MPS files into the typed problem and writes a typed problem as CPLEX LP text.
 * Reading goes from the format told by the path, through checks of the file and of the GLPK
 * library, to a GLPK problem object, whose columns, rows and bounds are rewritten as rows over
 * non-negative columns and stored as decimal texts in the cells. Writing parses the cells to
 * fractions, picks a distinct name for each column and builds the whole text before a file is
 * touched. Both directions depend on DoubleText: reading fills cells with it, and writing uses it
 * to prove that a number survives the trip through a double.
 */
#include "quarvex/problem/lp_file.h"

#include <glpk.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "quarvex/numbers/fraction.h"
#include "quarvex/problem/glpk_library.h"
#include "quarvex/problem/validation.h"
#include "texts/texts.h"
#include "texts/utf8.h"

using lp::texts::Fill;
using lp::texts::Tr;

namespace {

std::string Shown(const std::string& path) {
    return Fill(lp::texts::TrCtx("имя в кавычках", "«%1»"), {EscapedText(path)});
}

// ---- numbers --------------------------------------------------------------------------------------

// The shortest decimal that reads back as `value`, without an exponent: "0.1", "-464.75", "3",
// "1000000000000000000000" for 1e21. Negative zero is "0".
std::string DoubleText(double value) {
    // Negative zero compares equal to 0 as well, so it leaves here before a minus sign could be
    // printed.
    if (value == 0) return "0";
    char buffer[64];
    // Tries 1, 2, 3... significant digits and stops at the first text that parses back to the same
    // double. 17 digits are enough for any finite double, so the loop needs no failure case.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    // buffer: "-d.ddde+XX"
    std::string text(buffer);
    std::string sign;
    // The sign is set aside so that the digit positions below count from the first digit.
    if (text[0] == '-') {
        sign = "-";
        text.erase(0, 1);
    }
    const std::size_t e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string mantissa = text.substr(0, e);
    // Without the point the mantissa is a plain digit string, and `point` alone says where the
    // point goes. For -464.75 the buffer is "-4.6475e+02": mantissa "46475", exponent 2, point 3,
    // which gives "464" + "." + "75".
    mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
    const int point = exponent + 1;  // digits of the mantissa before the point
    const int length = static_cast<int>(mantissa.size());
    std::string out;
    // Three places for the point: before all digits (0.05 has mantissa "5" and point -1, so one
    // zero goes between "0." and "5"), after all digits (1e21 has point 22 and length 1, so 21
    // zeros follow), or among them.
    if (point <= 0)
        out = "0." + std::string(static_cast<std::size_t>(-point), '0') + mantissa;
    else if (point >= length)
        out = mantissa + std::string(static_cast<std::size_t>(point - length), '0');
    else
        out = mantissa.substr(0, static_cast<std::size_t>(point)) + "." +
              mantissa.substr(static_cast<std::size_t>(point));
    return sign + out;
}

// The exact decimal of a cell's number, or no value when it has none (its reduced denominator has
// a prime factor other than 2 and 5).
std::optional<std::string> ExactDecimal(CFraction value) {
    value.ToImproper();
    // The reduction has to come before the test of the denominator: 3/6 would fail on its factor
    // 3, although it equals 1/2 and has the decimal 0.5.
    value.Reduce();
    value.NormalizeSign();
    if (value.IsLarge()) return std::nullopt;
    const std::string text = value.ToString();  // "N/D" or "N"
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) return text;
    // strtoll stops at the slash, so this reads the numerator alone.
    std::int64_t num = std::strtoll(text.c_str(), nullptr, 10);
    const std::int64_t den = std::strtoll(text.c_str() + slash + 1, nullptr, 10);
    if (den <= 0) return std::nullopt;
    // Divides out the twos and fives; whatever is left over 1 is a factor that no power of ten
    // contains, so the decimal would not end.
    std::int64_t rest = den;
    int places = 0;
    while (rest % 2 == 0) rest /= 2, ++places;
    int fives = 0;
    while (rest % 5 == 0) rest /= 5, ++fives;
    if (rest != 1) return std::nullopt;
    // The larger of the two counts is the number of decimal places: 40 = 2*2*2*5 divides 1000 but
    // not 100, so 7/40 needs three.
    places = std::max(places, fives);
    std::string out;
    // The sign is written first and the division done on the positive number: -1/4 divides to 0,
    // which would lose the minus, and a negative remainder would give characters below '0'.
    if (num < 0) {
        out = "-";
        num = -num;
    }
    out += std::to_string(num / den);
    std::int64_t remainder = num % den;
    if (remainder != 0) out += '.';
    // Long division, one digit a turn. For 7/40 the remainders run 7, 30, 20, 0 and the digits are
    // 1, 7, 5, giving "0.175"; stopping at remainder 0 leaves no trailing zeros.
    for (int k = 0; k < places && remainder != 0; ++k) {
        remainder *= 10;
        out += static_cast<char>('0' + remainder / den);
        remainder %= den;
    }
    return out;
}

// ---- GLPK ---------------------------------------------------------------------------------------

struct CGlpProblemDeleter {
    void operator()(glp_prob* problem) const { glp_delete_prob(problem); }
};
using CGlpProblem = std::unique_ptr<glp_prob, CGlpProblemDeleter>;

// What GLPK says while it reads, kept from the terminal; the last line is the reason of a
// failure ("afiro.mps:12: invalid indicator record").
class CGlpMessages {
public:
    // GLPK keeps this object's address and hands it back to Take with each piece of text, so the
    // object must stay where it is while the hook is set; that is why it cannot be copied.
    CGlpMessages() { glp_term_hook(&CGlpMessages::Take, this); }
    // Takes the hook off before the address it holds goes stale. GLPK has one hook at a time, so
    // two of these objects must not overlap.
    ~CGlpMessages() { glp_term_hook(nullptr, nullptr); }
    CGlpMessages(const CGlpMessages&) = delete;
    CGlpMessages& operator=(const CGlpMessages&) = delete;

    // Drops the line ends at the tail first, since otherwise the text after the last '\n' would be
    // empty. Returns an empty string when GLPK said nothing.
    std::string LastLine() const {
        std::string text = m_text;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        const std::size_t start = text.rfind('\n');
        return start == std::string::npos ? text : text.substr(start + 1);
    }

private:
    // Static because GLPK takes a plain function pointer. Text is appended, not replaced, since a
    // line may arrive in several calls.
    static int Take(void* self, const char* text) {
        static_cast<CGlpMessages*>(self)->m_text += text;
        return 1;  // nothing on the terminal
    }
    std::string m_text;
};

// ---- reading --------------------------------------------------------------------------------------

// One row of the typed problem, with its coefficients by form column and where it came from.
struct CFormRow {
    // One entry per form column, counted from 0, zeros included; a split variable takes two
    // entries.
    std::vector<double> m_coefficients;
    std::string m_strSign;
    double m_rhs = 0;
    std::string m_strOrigin;  // "строка «R09»", "граница переменной «X05»"
};

std::string RowName(glp_prob* lp, int i) {
    const char* name = glp_get_row_name(lp, i);
    return name != nullptr ? name : "r_" + std::to_string(i);
}

// A column without a name in GLPK gets one from its number, counted from 1. The result is also the
// caption of the form's column, not just text for messages.
std::string ColumnName(glp_prob* lp, int j) {
    const char* name = glp_get_col_name(lp, j);
    return name != nullptr ? name : "x_" + std::to_string(j);
}

// Works in an order that matters: the columns are laid out first, because every row is spread over
// them; then all rows are collected, because bounds and ranges add to their number; only then is
// the size checked and the problem filled.
std::variant<CTypedProblem, CProblemFileFault> ProblemOf(glp_prob* lp, const std::string& shown) {
    auto fault = [&shown](const std::string& why) {
        return CProblemFileFault{Fill(Tr("Задачу из файла %1 нельзя открыть: %2"), {shown, why})};
    };
    const int fileRows = glp_get_num_rows(lp);
    const int fileColumns = glp_get_num_cols(lp);

    // Columns: a variable that may be negative is split into x' - x''.
    std::vector<std::string> columns;  // the captions
    // GLPK counts columns from 1, so entry 0 stays unused. first[j] is the form column, from 0,
    // where file column j starts. With a >= 0, b free and c >= 0 the form columns are a, b', b'',
    // c and first[1..3] is 0, 1, 3.
    std::vector<int> first(static_cast<std::size_t>(fileColumns) + 1, 0);
    std::vector<bool> split(static_cast<std::size_t>(fileColumns) + 1, false);
    for (int j = 1; j <= fileColumns; ++j) {
        const std::string name = ColumnName(lp, j);
        if (glp_get_col_kind(lp, j) != GLP_CV)
            return fault(Fill(Tr("переменная «%1» целочисленная, а симплекс-метод решает задачу "
                                 "без условия целочисленности"),
                              {EscapedText(name)}));
        const int type = glp_get_col_type(lp, j);
        // A variable with just an upper bound has no lower one, so it may be negative whatever the
        // sign of that upper bound. The last test catches negative lower bounds, including
        // variables fixed at a negative value.
        const bool negative = type == GLP_FR || type == GLP_UP || glp_get_col_lb(lp, j) < 0;
        const auto index = static_cast<std::size_t>(j);
        first[index] = static_cast<int>(columns.size());
        split[index] = negative;
        if (negative) {
            columns.push_back(name + "'");
            columns.push_back(name + "''");
        } else {
            columns.push_back(name);
        }
    }
    // GLPK keeps the constant term of the objective as the coefficient of column 0.
    if (glp_get_obj_coef(lp, 0) != 0)
        return fault(Fill(Tr("у целевой функции есть постоянное слагаемое %1, а форма задачи его "
                             "не хранит"),
                          {DoubleText(glp_get_obj_coef(lp, 0))}));

    const std::size_t n = columns.size();
    std::vector<CFormRow> rows;
    // The coefficients are copied into the row, so a caller can pass the same vector twice, as a
    // ranged row does.
    auto addRow = [&](const std::vector<double>& coefficients, const char* sign, double rhs,
                      const std::string& origin) {
        rows.push_back({coefficients, sign, rhs, origin});
    };
    // The coefficients of a file row or a variable, spread over the form's columns.
    auto place = [&](std::vector<double>& into, int j, double value) {
        const auto index = static_cast<std::size_t>(j);
        // Since x = x' - x'', a coefficient v becomes v on x' and -v on x'': 3b turns into 3b' -
        // 3b''.
        into[static_cast<std::size_t>(first[index])] += value;
        if (split[index]) into[static_cast<std::size_t>(first[index]) + 1] -= value;
    };

    // glp_get_mat_row fills entries 1 to count and leaves entry 0 alone, hence the extra place.
    // The buffers are reused by each row, and only the first `count` entries belong to the current
    // one.
    std::vector<int> indices(static_cast<std::size_t>(fileColumns) + 1);
    std::vector<double> values(static_cast<std::size_t>(fileColumns) + 1);
    for (int i = 1; i <= fileRows; ++i) {
        const int type = glp_get_row_type(lp, i);
        if (type == GLP_FR) continue;
        std::vector<double> coefficients(n, 0.0);
        const int count = glp_get_mat_row(lp, i, indices.data(), values.data());
        for (int k = 1; k <= count; ++k)
            place(coefficients, indices[static_cast<std::size_t>(k)],
                  values[static_cast<std::size_t>(k)]);
        const std::string origin = Fill(Tr("строка «%1»"), {EscapedText(RowName(lp, i))});
        const double lb = glp_get_row_lb(lp, i), ub = glp_get_row_ub(lp, i);
        switch (type) {
            case GLP_LO: addRow(coefficients, ">=", lb, origin); break;
            case GLP_UP: addRow(coefficients, "<=", ub, origin); break;
            case GLP_FX: addRow(coefficients, "=", lb, origin); break;
            // 2 <= x + y <= 8 becomes x + y >= 2 followed by x + y <= 8, both with the same origin
            // for messages.
            case GLP_DB:
                addRow(coefficients, ">=", lb, origin);
                addRow(coefficients, "<=", ub, origin);
                break;
            default: break;
        }
    }
    for (int j = 1; j <= fileColumns; ++j) {
        const int type = glp_get_col_type(lp, j);
        const double lb = glp_get_col_lb(lp, j), ub = glp_get_col_ub(lp, j);
        std::vector<double> unit(n, 0.0);
        // The left side of a bound row is the variable itself: a single 1, or 1 and -1 for a split
        // one.
        place(unit, j, 1.0);
        const std::string origin =
            Fill(Tr("граница переменной «%1»"), {EscapedText(ColumnName(lp, j))});
        const bool isSplit = split[static_cast<std::size_t>(j)];
        // Even a variable fixed at 0 needs its row, because the form by itself says no more than x
        // >= 0.
        if (type == GLP_FX) {
            addRow(unit, "=", lb, origin);
            continue;
        }
        // A lower bound of 0 gives no row, as the form's columns are non-negative already. A
        // negative one does need a row, because the split has removed every limit below: -5 <= x
        // <= 7 gives x' - x'' >= -5 and then x' - x'' <= 7.
        if ((type == GLP_LO || type == GLP_DB) && (lb > 0 || (isSplit && lb < 0)))
            addRow(unit, ">=", lb, origin);
        if (type == GLP_UP || type == GLP_DB) addRow(unit, "<=", ub, origin);
    }

    const int m = static_cast<int>(rows.size());
    const int variables = static_cast<int>(n);
    if (variables == 0) return fault(Tr("в ней нет ни одной переменной"));
    // m counts the rows made from bounds too, so a problem without rows of its own passes when
    // some variable has a bound that makes one.
    if (m == 0) return fault(Tr("в ней нет ни одного ограничения"));
    // Checked before the grids are set up, so an oversized problem is refused without building its
    // cells.
    if (m > kMaxProblemSize || variables > kMaxProblemSize)
        return fault(Fill(Tr("в ней %1 уравнений и %2 переменных (в файле %3 строк и %4 столбцов; "
                             "свободные переменные и переменные с отрицательной границей разбиты "
                             "на две, границы и двусторонние строки записаны уравнениями), а "
                             "допускается не более %5 уравнений и %5 переменных"),
                          {std::to_string(m), std::to_string(variables), std::to_string(fileRows),
                           std::to_string(fileColumns), std::to_string(kMaxProblemSize)}));

    CTypedProblem problem;
    problem.m_nEquations = m;
    problem.m_nVariables = variables;
    problem.m_strGoal = glp_get_obj_dir(lp) == GLP_MAX ? "Max" : "Min";
    problem.m_columnCaptions = columns;
    problem.SetupGrids();
    for (int i = 1; i <= m; ++i) {
        // The form counts its equations from 1, the vector from 0.
        const CFormRow& row = rows[static_cast<std::size_t>(i - 1)];
        for (int c = 0; c < variables; ++c)
            problem.MatrixCell(i, c) = DoubleText(row.m_coefficients[static_cast<std::size_t>(c)]);
        problem.MatrixCell(i, problem.SignColumn()) = row.m_strSign;
        problem.MatrixCell(i, problem.RhsColumn()) = DoubleText(row.m_rhs);
    }
    // The objective goes through the same spreading as the rows, so both columns of a split
    // variable get their coefficients, with opposite signs.
    std::vector<double> objective(n, 0.0);
    for (int j = 1; j <= fileColumns; ++j) place(objective, j, glp_get_obj_coef(lp, j));
    for (int c = 0; c < variables; ++c)
        problem.FunctionCell(c) = DoubleText(objective[static_cast<std::size_t>(c)]);

    // A number no cell holds is refused as the editor refuses it, with where it stood in the file.
    if (const std::optional<CInputFault> cell = FindInputFault(problem)) {
        std::string where;
        if (cell->m_grid == CInputGrid::Function) {
            where = Fill(Tr("целевая функция, столбец «%1»"),
                         {EscapedText(problem.VariableHeader(cell->m_nCol))});
        } else {
            // The cell's row leads back to the CFormRow it was filled from, so the message can
            // name a file row or a variable's bound instead of a row number of the form.
            const std::string& origin =
                rows[static_cast<std::size_t>(cell->m_nRow - 1)].m_strOrigin;
            where = cell->m_nCol == problem.RhsColumn()
                        ? Fill(Tr("%1, правая часть"), {origin})
                        : Fill(Tr("%1, столбец «%2»"),
                               {origin, EscapedText(problem.VariableHeader(cell->m_nCol))});
        }
        return fault(where + ": " + cell->m_strMessage);
    }
    return problem;
}

// ---- writing --------------------------------------------------------------------------------------

bool IsLpKeyword(std::string name) {
    // Keywords are compared in lower case, so "End" and "FREE" count as well. The lambda takes
    // unsigned char because tolower is undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    static const std::set<std::string> keywords = {
        "max",     "maximize", "maximise", "maximum",  "min",      "minimize", "minimise",
        "minimum", "st",       "s.t.",     "st.",      "subject",  "such",     "bound",
        "bounds",  "free",     "inf",      "infinity", "general",  "generals", "gen",
        "integer", "integers", "int",      "binary",   "binaries", "bin",      "end"};
    return keywords.count(name) != 0;
}

// A name that CPLEX LP readers take: ASCII letters, digits and the symbols of the format, not
// starting with a digit or a point, nor with "e" as the exponent of a number would.
bool IsLpName(const std::string& name) {
    if (name.empty() || name.size() > 255) return false;
    static const std::string symbols = "!\"#$%&()/,.;?@_`'{}|~";
    for (const char ch : name) {
        const auto byte = static_cast<unsigned char>(ch);
        // Bytes outside ASCII are turned away before isalnum, whose answer for them depends on the
        // locale.
        if (byte >= 0x80) return false;
        if (!std::isalnum(byte) && symbols.find(ch) == std::string::npos) return false;
    }
    if (std::isdigit(static_cast<unsigned char>(name[0])) || name[0] == '.') return false;
    // "e" and "E7" are refused, while "extra" passes.
    if ((name[0] == 'e' || name[0] == 'E') &&
        (name.size() == 1 || std::isdigit(static_cast<unsigned char>(name[1]))))
        return false;
    return !IsLpKeyword(name);
}

// The column names of the file: each header that is an LP name and no other column's, else x_K.
std::vector<std::string> LpColumnNames(const CTypedProblem& problem) {
    // Two passes: usable headers are reserved first, and generated names are fitted around them
    // afterwards. In a single pass a generated x_1 could take the name that a later column has as
    // its header.
    const int n = problem.m_nVariables;
    std::vector<std::string> headers, names(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c) headers.push_back(problem.VariableHeader(c));
    std::set<std::string> taken;
    for (int c = 0; c < n; ++c) {
        const std::string& header = headers[static_cast<std::size_t>(c)];
        // A header used twice is kept by neither column; both get a generated name.
        if (IsLpName(header) && std::count(headers.begin(), headers.end(), header) == 1) {
            names[static_cast<std::size_t>(c)] = header;
            taken.insert(header);
        }
    }
    for (int c = 0; c < n; ++c) {
        std::string& name = names[static_cast<std::size_t>(c)];
        if (!name.empty()) continue;
        name = "x_" + std::to_string(c + 1);
        while (taken.count(name) != 0) name += '_';
        taken.insert(name);
    }
    return names;
}

// Appends terms to a line of the file, starting a new line (indented) before it grows too long.
class CLpLine {
public:
    // Holds a reference to the text, so the text must outlive the object, and nothing else should
    // append to it until End. End does not reset the length: each row of the file gets an object
    // of its own.
    explicit CLpLine(std::string& out) : m_out(out) {}
    void Add(const std::string& piece) {
        // The 1 is the space before the piece: 70 characters and a piece of 8 make 79, so the
        // piece moves to a new line. A piece is not cut, and the test for a length above 0 keeps
        // an overlong first piece from leaving an empty line before it.
        if (m_nLength > 0 && m_nLength + 1 + piece.size() > 78) {
            m_out += "\n";
            m_nLength = 0;
        }
        m_out += ' ';
        m_out += piece;
        m_nLength += 1 + piece.size();
    }
    void End() { m_out += '\n'; }

private:
    std::string& m_out;
    std::size_t m_nLength = 0;
};

}  // namespace

CProblemFormat ProblemFormatOfPath(const std::string& path) {
    // Only the last extension counts, so "a.lp.txt" is a text file. A file named just ".lp" has no
    // extension for std::filesystem and is text too.
    const std::string extension = std::filesystem::path(path).extension().string();
    std::string lower = extension;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    if (lower == ".lp") return CProblemFormat::Lp;
    if (lower == ".mps") return CProblemFormat::Mps;
    return CProblemFormat::Text;
}

// Any format other than Lp is read as MPS, so callers send Text elsewhere, as
// ReadProblemFileOfAnyFormat does.
std::variant<CTypedProblem, CProblemFileFault> ReadLpFile(const std::string& path,
                                                          CProblemFormat format) {
    const std::string shown = Shown(path);
    // The file is opened here first, so that a missing or unreadable file gets the problem file's
    // messages, and a very large one is refused before GLPK reads it whole.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return CProblemFileFault{
            Fill(Tr("Не удаётся открыть файл %1: %2"), {shown, std::strerror(errno)})};
    // Opening can succeed where reading does not, as with a directory on Linux, so one byte is
    // tried. An empty file sets no error here and goes on to GLPK.
    std::fgetc(file);
    const bool failed = std::ferror(file) != 0;
    // Kept before fclose, which may change errno.
    const int error = errno;
    std::fclose(file);
    if (failed)
        return CProblemFileFault{
            Fill(Tr("Не удаётся прочитать файл %1: %2"), {shown, std::strerror(error)})};
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(path, sizeError);
    // When the size cannot be told, the file is let through and GLPK decides.
    if (!sizeError && size > kMaxProblemFileBytes)
        return CProblemFileFault{Fill(Tr("Файл %1 слишком велик для файла задачи"), {shown})};

    // Has to come before glp_create_prob: without the library the forwarders return their
    // fallbacks, and there would be no problem object to read into.
    if (const char* missing = GlpkLibraryFault())
        return CProblemFileFault{Fill(Tr("Не удаётся прочитать файл %1: %2"), {shown, missing})};
    CGlpProblem lp(glp_create_prob());
    std::string why;
    bool read = false;
    {
        // The block limits the hook to the reading itself. LastLine is asked inside it, as the
        // messages go with the object.
        CGlpMessages messages;
        if (format == CProblemFormat::Lp) {
            read = glp_read_lp(lp.get(), nullptr, path.c_str()) == 0;
            if (!read) why = Fill(Tr("как файл LP: %1"), {messages.LastLine()});
        } else {
            read = glp_read_mps(lp.get(), GLP_MPS_DECK, nullptr, path.c_str()) == 0;
            if (!read) {
                // Saved now, because after the second attempt LastLine speaks of the free form. If
                // both fail, the user sees both reasons; if the second succeeds, `why` is not
                // used.
                why = Fill(Tr("как файл MPS фиксированного формата: %1"), {messages.LastLine()});
                // Clears whatever the failed attempt left, so the second starts from an empty
                // problem.
                glp_erase_prob(lp.get());
                read = glp_read_mps(lp.get(), GLP_MPS_FILE, nullptr, path.c_str()) == 0;
                if (!read) why = Fill(Tr("%1; свободного формата: %2"), {why, messages.LastLine()});
            }
        }
    }
    if (!read) return CProblemFileFault{Fill(Tr("Не удаётся прочитать файл %1 %2"), {shown, why})};
    return ProblemOf(lp.get(), shown);
}

std::variant<std::string, CProblemFileFault> ProblemToLpText(const CTypedProblem& problem) {
    std::variant<CParsedProblem, CInputFault> input = ReadInput(problem);
    if (const auto* cell = std::get_if<CInputFault>(&input))
        return CProblemFileFault{cell->m_strMessage};
    const CParsedProblem& numbers = std::get<CParsedProblem>(input);
    const int m = problem.m_nEquations, n = problem.m_nVariables;
    const std::vector<std::string> names = LpColumnNames(problem);

    // A number goes into the file only when a reader gets the same number back from it.
    std::optional<CProblemFileFault> refusal;
    auto number = [&refusal](const CFraction& value, const std::string& cell) -> std::string {
        std::optional<std::string> text = ExactDecimal(value);
        if (!text) {
            refusal = CProblemFileFault{Fill(Tr("Задачу нельзя записать в файл LP: число %1 %2 не "
                                                "записывается конечной десятичной дробью"),
                                             {value.ToString(), cell})};
            return {};
        }
        // Compares texts, which works because both sides are plain decimals without an exponent or
        // trailing zeros. 0.1 comes back as "0.1" and passes; 9007199254740993 reads as the double
        // 9007199254740992 and is refused.
        if (DoubleText(std::strtod(text->c_str(), nullptr)) != *text) {
            refusal = CProblemFileFault{
                Fill(Tr("Задачу нельзя записать в файл LP: в числе %1 %2 больше значащих цифр, чем "
                        "сохраняет число с плавающей точкой, которым его читают (17)"),
                     {*text, cell})};
            return {};
        }
        return *text;
    };
    auto term = [&](const CFraction& value, int c, const std::string& cell) {
        std::string text = number(value, cell);
        // The sign becomes an operator between terms: -3/4 in column x gives "- 0.75 x". The text
        // is empty after a refusal, so it is tested before its first character is read.
        const bool negative = !text.empty() && text[0] == '-';
        if (negative) text.erase(0, 1);
        return std::string(negative ? "- " : "+ ") + text + " " +
               names[static_cast<std::size_t>(c)];
    };

    std::string out = "\\* Problem: quarvex *\\\n\n";
    out += problem.IsMin() ? "Minimize\n" : "Maximize\n";
    {
        CLpLine line(out);
        line.Add("obj:");
        for (int c = 0; c < n && !refusal; ++c)
            line.Add(term(numbers.FunctionCell(c), c, FunctionCellName(c + 1)));
        line.End();
    }
    out += "\nSubject To\n";
    for (int i = 1; i <= m && !refusal; ++i) {
        CLpLine line(out);
        line.Add("r_" + std::to_string(i) + ":");
        bool any = false;
        for (int c = 0; c < n && !refusal; ++c) {
            const CFraction& value = numbers.MatrixCell(i, c);
            // Zero is the value neither below nor above 0. Leaving it out loses no column, since
            // the objective has named them all.
            if (!(value < CFraction(0)) && !(value > CFraction(0))) continue;
            line.Add(term(value, c, MatrixCellName(i, c + 1)));
            any = true;
        }
        // A row of zeros still needs a term.
        if (!any) line.Add("+ 0 " + names[0]);
        // The sign comes from the typed problem, the numbers around it from the parsed one.
        line.Add(problem.MatrixCell(i, problem.SignColumn()));
        line.Add(number(numbers.MatrixCell(i, n + 1), RhsCellName(i)));
        line.End();
    }
    // A refusal ends the loops early but returns only here, before the text is closed and handed
    // out.
    if (refusal) return *refusal;
    out += "\nEnd\n";
    return out;
}

std::optional<CProblemFileFault> WriteLpFile(const std::string& path,
                                             const CTypedProblem& problem) {
    // The text is complete before writing starts, so a refused problem leaves a file already at
    // `path` as it was.
    std::variant<std::string, CProblemFileFault> text = ProblemToLpText(problem);
    if (auto* fault = std::get_if<CProblemFileFault>(&text)) return *fault;
    return WriteProblemBytes(path, std::get<std::string>(text));
}

std::variant<CTypedProblem, CProblemFileFault> ReadProblemFileOfAnyFormat(
    const std::string& path, const CTypedProblem& current) {
    const CProblemFormat format = ProblemFormatOfPath(path);
    if (format == CProblemFormat::Text) return ReadProblemFile(path, current);
    return ReadLpFile(path, format);
}
