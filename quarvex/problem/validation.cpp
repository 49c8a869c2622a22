#include "quarvex/problem/validation.h"

#include "quarvex/numbers/parse_cell.h"

namespace {

std::string Format(const char* before, int a, const char* after) {
    return before + std::to_string(a) + after;
}

std::string Format(const char* before, int a, const char* middle, int b, const char* after) {
    return before + std::to_string(a) + middle + std::to_string(b) + after;
}

bool IsReadable(const std::string& text) { return !IsParseFailure(ParseCell(text)); }

// The message for a cell that ParseCell cannot read, `cell` naming it ("для 2 переменной 1
// уравнения"): a number beyond what a cell holds says the limit, any other text is of the wrong
// format.
std::string UnreadableMessage(const std::string& text, const std::string& cell) {
    switch (FindCellFault(text)) {
        case CCellFault::OutOfRange:
            return "Слишком большое число " + cell +
                   ": целая часть, числитель и знаменатель должны быть от " +
                   std::to_string(kMinCellInteger) + " до " + std::to_string(kMaxCellInteger);
        case CCellFault::TooManyDecimals:
            return "Слишком много знаков после точки " + cell + ": допускается не больше " +
                   std::to_string(kMaxCellDecimals);
        case CCellFault::None:
        case CCellFault::Format: break;
    }
    return "Неправильный формат данных " + cell;
}

}  // namespace

std::optional<CInputFault> FindInputFault(const CTypedProblem& problem) {
    const int m = problem.m_nEquations;
    const int n = problem.m_nVariables;
    for (int i = 1; i <= m; ++i) {
        for (int c = 0; c <= n + 1; ++c) {
            const std::string& text = problem.MatrixCell(i, c);
            std::string message;
            if (c == n) {
                if (text.empty())
                    message = Format("Введите знак для ", i, " уравнения");
                else if (text != "=" && text != ">=" && text != "<=")
                    message = Format("Введите корректный знак для ", i, " уравнения");
            } else if (c == n + 1) {
                if (text.empty())
                    message = Format("Введите значение правой части для ", i, " уравнения");
                else if (!IsReadable(text))
                    message = UnreadableMessage(text, Format("для правой части ", i, " уравнения"));
            } else {
                if (text.empty())
                    message =
                        Format("Введите значение для ", c + 1, " переменной ", i, " уравнения");
                else if (!IsReadable(text))
                    message = UnreadableMessage(
                        text, Format("для ", c + 1, " переменной ", i, " уравнения"));
            }
            if (!message.empty()) return CInputFault{message, CInputGrid::Matrix, i, c};
        }
    }
    for (int c = 0; c < n; ++c) {
        const std::string& text = problem.FunctionCell(c);
        std::string message;
        if (text.empty())
            message = Format("Введите значение для ", c + 1, " коэффициента целевой функции");
        else if (!IsReadable(text))
            message =
                UnreadableMessage(text, Format("для ", c + 1, " коэффициента целевой функции"));
        if (!message.empty()) return CInputFault{message, CInputGrid::Function, 1, c};
    }
    return std::nullopt;
}
