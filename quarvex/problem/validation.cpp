#include "quarvex/problem/validation.h"

#include <utility>

#include "quarvex/numbers/parse_cell.h"
#include "texts/texts.h"

using lp::texts::Tr;

namespace {

std::string Format(const char* pattern, int a) {
    return lp::texts::Fill(pattern, {std::to_string(a)});
}

std::string Format(const char* pattern, int a, int b) {
    return lp::texts::Fill(pattern, {std::to_string(a), std::to_string(b)});
}

}  // namespace

std::string CellLimitText(const std::string& cell) {
    return lp::texts::Fill(
        Tr("Слишком большое число %1: целая часть, числитель и знаменатель "
           "должны быть от %2 до %3"),
        {cell, std::to_string(kMinCellInteger), std::to_string(kMaxCellInteger)});
}

std::string MatrixCellName(int equation, int variable) {
    return Format(Tr("для %1 переменной %2 уравнения"), variable, equation);
}

std::string RhsCellName(int equation) {
    return Format(Tr("для правой части %1 уравнения"), equation);
}

std::string FunctionCellName(int variable) {
    return Format(Tr("для %1 коэффициента целевой функции"), variable);
}

namespace {

// The message of the sign of equation i, or an empty text when the sign passes.
std::string SignMessage(const std::string& text, int i) {
    if (text.empty()) return Format(Tr("Введите знак для %1 уравнения"), i);
    if (text != "=" && text != ">=" && text != "<=")
        return Format(Tr("Введите корректный знак для %1 уравнения"), i);
    return {};
}

// The message for a cell that ParseCell cannot read, `cell` naming it ("для 2 переменной 1
// уравнения"): a number beyond what a cell holds says the limit, any other text is of the wrong
// format.
std::string UnreadableMessage(const std::string& text, const std::string& cell) {
    switch (FindCellFault(text)) {
        case CCellFault::OutOfRange: return CellLimitText(cell);
        case CCellFault::TooManyDecimals:
            return lp::texts::Fill(
                Tr("Слишком много знаков после точки %1: допускается не больше %2"),
                {cell, std::to_string(kMaxCellDecimals)});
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
            return lp::texts::Fill(Tr("Неправильный формат данных %1: дробная часть отделяется "
                                      "точкой, например %2"),
                                   {cell, withPoint});
    }
    return lp::texts::Fill(Tr("Неправильный формат данных %1"), {cell});
}

// The message of number cell (i, c) of the constraint grid, or an empty text when it reads; its
// number is then in `value`.
std::string MatrixNumberMessage(const std::string& text, int i, int c, int n, CFraction& value) {
    const bool rhs = c == n + 1;
    if (text.empty())
        return rhs ? Format(Tr("Введите значение правой части для %1 уравнения"), i)
                   : Format(Tr("Введите значение для %1 переменной %2 уравнения"), c + 1, i);
    value = ParseCell(text);
    if (IsParseFailure(value))
        return UnreadableMessage(text, rhs ? RhsCellName(i) : MatrixCellName(i, c + 1));
    return {};
}

// The message of objective coefficient c, or an empty text when it reads into `value`.
std::string FunctionMessage(const std::string& text, int c, CFraction& value) {
    if (text.empty())
        return Format(Tr("Введите значение для %1 коэффициента целевой функции"), c + 1);
    value = ParseCell(text);
    if (IsParseFailure(value)) return UnreadableMessage(text, FunctionCellName(c + 1));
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
