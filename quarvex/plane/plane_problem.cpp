/*
 * Turns a typed two-variable problem into exact numbers and writes its points, constraints and
 * objective as text. The reading stops at the first check that fails and then carries a refusal
 * text instead of a problem. Constraints and the objective share one path for their left side,
 * which appends both terms to a single string, so the second term knows whether anything precedes
 * it. The number mode only reaches the number formatting; tests for zero, one and sign work on the
 * fractions themselves.
 */
#include "quarvex/plane/plane_problem.h"

#include <variant>

#include "quarvex/numbers/number_value.h"
#include "quarvex/problem/validation.h"

namespace {

const CFraction kZero(0);
const CFraction kOne(1);
const CFraction kMinusOne(-1);

// Any text other than the two inequality signs, an empty one included, gives Equal.
CRelation RelationOf(const std::string& sign) {
    if (sign == "<=") return CRelation::LessEqual;
    if (sign == ">=") return CRelation::GreaterEqual;
    return CRelation::Equal;
}

// "3x1", "-x2", "1/2·x1", "8·Столы" for the first term; later terms carry their sign as " + " or " - ".
void AppendTerm(std::string& text, const CFraction& coefficient, const std::string& name,
                int numberMode) {
    if (SameValue(coefficient, kZero)) return;
    const bool negative = coefficient < kZero;
    const CFraction size = negative ? coefficient * kMinusOne : coefficient;
    // An empty text, not the position of the variable, marks the first term: with coefficients 0
    // and -2 the result is "-2x2", without blanks round the minus.
    if (text.empty())
        text += negative ? "-" : "";
    else
        text += negative ? " - " : " + ";
    if (!SameValue(size, kOne)) {
        // "3x1", but "1/2·x1" and "8·Столы": a dot where the number and the name would run
        // together.
        const std::string number = NumberText(numberMode, size);
        // Only bare digits count as whole, so "1/2" and "3.000" both get the dot.
        const bool whole = number.find_first_not_of("0123456789") == std::string::npos;
        // The length check guards name[0] and requires a digit after the letter: a bare "x" gives
        // "3·x".
        const bool shortName = name.size() >= 2 && (name[0] == 'x' || name[0] == 'y') &&
                               name.find_first_not_of("0123456789", 1) == std::string::npos;
        text += number + (whole && shortName ? "" : "·");
    }
    text += name;
}

std::string LeftSide(const CPlaneProblem& problem, const CFraction& a1, const CFraction& a2,
                     int numberMode) {
    std::string text;
    AppendTerm(text, a1, problem.m_strAxis1, numberMode);
    AppendTerm(text, a2, problem.m_strAxis2, numberMode);
    // Both coefficients are zero here, and the relation still needs a left side: "0 ≤ 5".
    return text.empty() ? "0" : text;
}

}  // namespace

CPlaneReading ReadPlaneProblem(const CTypedProblem& typed) {
    CPlaneReading reading;
    // Checked before the cells are read, so three variables and a bad cell give this refusal, not
    // the cell's message.
    if (typed.m_nVariables != 2) {
        reading.m_strRefusal = lp::texts::Tr(kPlaneTwoVariablesText);
        return reading;
    }
    const std::variant<CParsedProblem, CInputFault> input = ReadInput(typed);
    if (const auto* fault = std::get_if<CInputFault>(&input)) {
        reading.m_strRefusal = fault->m_strMessage;
        return reading;
    }
    const CParsedProblem& numbers = std::get<CParsedProblem>(input);
    CPlaneProblem problem;
    // Constraint rows count from 1, columns from 0.
    for (int i = 1; i <= typed.m_nEquations; ++i) {
        CPlaneRow row;
        row.m_a1 = numbers.MatrixCell(i, 0);
        row.m_a2 = numbers.MatrixCell(i, 1);
        row.m_relation = RelationOf(typed.MatrixCell(i, typed.SignColumn()));
        row.m_b = numbers.MatrixCell(i, typed.RhsColumn());
        problem.m_rows.push_back(row);
    }
    problem.m_c1 = numbers.FunctionCell(0);
    problem.m_c2 = numbers.FunctionCell(1);
    problem.m_bMax = !typed.IsMin();
    problem.m_strAxis1 = typed.VariableHeader(0);
    problem.m_strAxis2 = typed.VariableHeader(1);
    problem.m_bDual = typed.m_bDual;
    // Set only on success, so a refused reading has no problem in it.
    reading.m_problem = std::move(problem);
    return reading;
}

std::string PlanePointText(const CFraction& x, const CFraction& y, int numberMode) {
    // Appended piece by piece: GCC 12 at -O3 takes "(" + std::string&& for an overlapping copy and
    // warns (-Wrestrict), a false positive of its string header.
    std::string text = "(";
    text += NumberText(numberMode, x);
    text += ", ";
    text += NumberText(numberMode, y);
    text += ")";
    return text;
}

std::string PlaneRowText(const CPlaneProblem& problem, const CPlaneRow& row, int numberMode) {
    const char* relation = row.m_relation == CRelation::LessEqual      ? " ≤ "
                           : row.m_relation == CRelation::GreaterEqual ? " ≥ "
                                                                       : " = ";
    return LeftSide(problem, row.m_a1, row.m_a2, numberMode) + relation +
           NumberText(numberMode, row.m_b);
}

std::string PlaneObjectiveText(const CPlaneProblem& problem, int numberMode) {
    // For coefficients 1 and -1/2 this gives "x1 - 1/2·x2 → max".
    return LeftSide(problem, problem.m_c1, problem.m_c2, numberMode) +
           (problem.m_bMax ? " → max" : " → min");
}
