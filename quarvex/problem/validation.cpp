#include "quarvex/problem/validation.h"

#include <utility>

#include "quarvex/numbers/parse_cell.h"

std::string CellLimitText(const std::string& cell) {
    return "Слишком большое число " + cell +
           ": целая часть, числитель и знаменатель должны быть от " +
           std::to_string(kMinCellInteger) + " до " + std::to_string(kMaxCellInteger);
}

namespace {

std::string Format(const char* before, int a, const char* after) {
    return before + std::to_string(a) + after;
}

std::string Format(const char* before, int a, const char* middle, int b, const char* after) {
    return before + std::to_string(a) + middle + std::to_string(b) + after;
}

// The message of the sign of equation i, or an empty text when the sign passes.
std::string SignMessage(const std::string& text, int i) {
    if (text.empty()) return Format("Введите знак для ", i, " уравнения");
    if (text != "=" && text != ">=" && text != "<=")
        return Format("Введите корректный знак для ", i, " уравнения");
    return {};
}

// The message for a cell that ParseCell cannot read, `cell` naming it ("для 2 переменной 1
// уравнения"): a number beyond what a cell holds says the limit, any other text is of the wrong
// format.
std::string UnreadableMessage(const std::string& text, const std::string& cell) {
    switch (FindCellFault(text)) {
        case CCellFault::OutOfRange: return CellLimitText(cell);
        case CCellFault::TooManyDecimals:
            return "Слишком много знаков после точки " + cell + ": допускается не больше " +
                   std::to_string(kMaxCellDecimals);
        case CCellFault::None:
        case CCellFault::Format: break;
    }
    // A number written with a decimal comma ("0,5") is read with the point only; the message says
    // so, with the text as it would be written.
    if (const std::size_t comma = text.find(',');
        comma != std::string::npos && text.find(',', comma + 1) == std::string::npos) {
        std::string withPoint = text;
        withPoint[comma] = '.';
        if (!IsParseFailure(ParseCell(withPoint)))
            return "Неправильный формат данных " + cell +
                   ": дробная часть отделяется точкой, например " + withPoint;
    }
    return "Неправильный формат данных " + cell;
}

// The message of number cell (i, c) of the constraint grid, or an empty text when it reads; its
// number is then in `value`.
std::string MatrixNumberMessage(const std::string& text, int i, int c, int n, CFraction& value) {
    const bool rhs = c == n + 1;
    if (text.empty())
        return rhs ? Format("Введите значение правой части для ", i, " уравнения")
                   : Format("Введите значение для ", c + 1, " переменной ", i, " уравнения");
    value = ParseCell(text);
    if (IsParseFailure(value))
        return UnreadableMessage(text,
                                 rhs ? Format("для правой части ", i, " уравнения")
                                     : Format("для ", c + 1, " переменной ", i, " уравнения"));
    return {};
}

// The message of objective coefficient c, or an empty text when it reads into `value`.
std::string FunctionMessage(const std::string& text, int c, CFraction& value) {
    if (text.empty())
        return Format("Введите значение для ", c + 1, " коэффициента целевой функции");
    value = ParseCell(text);
    if (IsParseFailure(value))
        return UnreadableMessage(text, Format("для ", c + 1, " коэффициента целевой функции"));
    return {};
}

// Walks both grids in order and stops at the first faulty cell. When `numbers` is given, every
// number read is kept there, sized for the problem.
std::optional<CInputFault> Check(const CTypedProblem& problem, CParsedProblem* numbers) {
    const int m = problem.m_nEquations;
    const int n = problem.m_nVariables;
    if (numbers != nullptr) {
        numbers->m_nEquations = m;
        numbers->m_nVariables = n;
        numbers->m_matrix.assign(static_cast<std::size_t>(m) + 1,
                                 std::vector<CFraction>(static_cast<std::size_t>(n) + 2));
        numbers->m_function.assign(static_cast<std::size_t>(n), CFraction());
    }
    CFraction value;
    for (int i = 1; i <= m; ++i) {
        for (int c = 0; c <= n + 1; ++c) {
            const std::string& text = problem.MatrixCell(i, c);
            const std::string message =
                c == n ? SignMessage(text, i) : MatrixNumberMessage(text, i, c, n, value);
            if (!message.empty()) return CInputFault{message, CInputGrid::Matrix, i, c};
            if (c != n && numbers != nullptr) numbers->MatrixCell(i, c) = std::move(value);
        }
    }
    for (int c = 0; c < n; ++c) {
        const std::string message = FunctionMessage(problem.FunctionCell(c), c, value);
        if (!message.empty()) return CInputFault{message, CInputGrid::Function, 1, c};
        if (numbers != nullptr) numbers->m_function[static_cast<std::size_t>(c)] = std::move(value);
    }
    return std::nullopt;
}

}  // namespace

std::optional<CInputFault> FindInputFault(const CTypedProblem& problem) {
    return Check(problem, nullptr);
}

std::variant<CParsedProblem, CInputFault> ReadInput(const CTypedProblem& problem) {
    CParsedProblem numbers;
    if (std::optional<CInputFault> fault = Check(problem, &numbers)) return *std::move(fault);
    return numbers;
}

std::optional<CInputFault> ReadMatrixNumber(const CTypedProblem& problem, int row, int col,
                                            CFraction& value) {
    const std::string message =
        MatrixNumberMessage(problem.MatrixCell(row, col), row, col, problem.m_nVariables, value);
    if (message.empty()) return std::nullopt;
    return CInputFault{message, CInputGrid::Matrix, row, col};
}

std::optional<CInputFault> NegateMatrixRow(CTypedProblem& problem, CParsedProblem& numbers,
                                           int row) {
    const CFraction minusOne(-1);
    const int n = problem.m_nVariables;
    for (int c = 0; c <= n + 1; ++c) {
        if (c == n) continue;
        CFraction& number = numbers.MatrixCell(row, c);
        problem.MatrixCell(row, c) = (number * minusOne).ToString();
        if (auto fault = ReadMatrixNumber(problem, row, c, number)) return fault;
    }
    return std::nullopt;
}
