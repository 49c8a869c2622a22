#include "quarvex/engine/problem_store.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

const CFraction* CTable::ZeroRow() {
    static const std::array<CFraction, TABLE_COLS> zeros{};
    return zeros.data();
}

void CTable::CopyRows(const CTable& other) {
    m_nWidth = other.m_nWidth;
    const auto width = static_cast<std::size_t>(m_nWidth);
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        if (!other.m_rows[r]) continue;
        m_rows[r] = std::make_unique<CFraction[]>(width);
        std::copy(other.m_rows[r].get(), other.m_rows[r].get() + width, m_rows[r].get());
    }
}

void CTable::SetWidth(int width) {
    Clear();
    m_nWidth = std::clamp(width, 1, TABLE_COLS);
}

std::string TableLimitText(int equations, int variables) {
    return lp::texts::Fill(
        lp::texts::Tr("Задача не помещается в симплекс-таблицу: допускается не более %1 уравнений "
                      "и не более %2 переменных вместе с дополнительными и искусственными (в "
                      "задаче %3 уравнений, %4 переменных)"),
        {std::to_string(kMaxTableEquations), std::to_string(kMaxTableVariables),
         std::to_string(equations), std::to_string(variables)});
}

namespace {

const CFraction kMinusOne{-1};

bool IsNegative(const CFraction& value) { return value < CFraction(0); }

}  // namespace

bool CProblemStore::IsBasic(int k) const {
    for (int i = 1; i <= m_nEquations; ++i)
        if (m_basis[static_cast<std::size_t>(i)] == k) return true;
    return false;
}

std::optional<CInputFault> CProblemStore::NormalizeRowSigns(CTypedProblem& problem,
                                                            CParsedProblem& numbers) {
    const int n = problem.m_nVariables;
    std::vector<int> negated;
    for (int i = 1; i <= problem.m_nEquations; ++i) {
        if (!IsNegative(numbers.MatrixCell(i, n + 1))) continue;
        // The table holds what the new texts read as, the form a later reading of the typed
        // problem gives too.
        if (auto fault = NegateMatrixRow(problem, numbers, i)) return fault;
        std::string& sign = problem.MatrixCell(i, n);
        if (sign == ">=")
            sign = "<=";
        else if (sign == "<=")
            sign = ">=";
    }
    return std::nullopt;
}

void CProblemStore::CountSlack(const CTypedProblem& problem) {
    m_nSlack = 0;
    for (int i = 1; i <= problem.m_nEquations; ++i) {
        const std::string& sign = problem.MatrixCell(i, problem.SignColumn());
        if (sign == "<=" || sign == ">=") ++m_nSlack;
    }
}

void CProblemStore::ClearTable() {
    m_table.Clear();
    m_basis.fill(0);
}

void CProblemStore::ReadTable(const CParsedProblem& numbers) {
    const int n = numbers.m_nVariables;
    for (int i = 1; i <= numbers.m_nEquations; ++i) {
        CFraction* row = m_table[i];
        for (int k = 1; k <= n; ++k) row[k + 1] = numbers.MatrixCell(i, k - 1);
        row[1] = numbers.MatrixCell(i, n + 1);
    }
    for (int k = 1; k <= n; ++k) m_table[0][k + 1] = numbers.FunctionCell(k - 1);
}

void CProblemStore::AddSlackColumns(const CTypedProblem& problem) {
    for (int i = 1; i <= m_nEquations; ++i) {
        const std::string& sign = problem.MatrixCell(i, problem.SignColumn());
        if (sign != "<=" && sign != ">=") continue;
        ++m_nColumns;
        for (int j = 1; j <= m_nEquations; ++j) m_table[j][m_nColumns + 1] = CFraction();
        m_table[i][m_nColumns + 1] = CFraction(sign == "<=" ? 1 : -1);
    }
}

int CProblemStore::UnitRow(int k) const {
    int row = 0;
    for (int j = 1; j <= m_nEquations; ++j) {
        const CFraction& entry = m_table[j][k + 1];
        if (entry == CFraction(1) && row == 0)
            row = j;
        else if (!(entry == CFraction(0)))
            return 0;
    }
    return row;
}

bool CProblemStore::AddArtificialColumns(const CTypedProblem& problem) {
    // Each column is looked at once: the row it is a unit column of. The artificial columns added
    // below are unit columns of their own (earlier) rows only, so they never serve a later row.
    const int present = m_nColumns;
    std::vector<int> unitRow(static_cast<std::size_t>(present) + 1, 0);
    for (int k = 1; k <= present; ++k) unitRow[static_cast<std::size_t>(k)] = UnitRow(k);
    for (int i = 1; i <= m_nEquations; ++i) {
        // Every unit column of the row is looked at; the highest-numbered one wins, so the slack
        // variable of a "<=" row is chosen over an own variable's unit column.
        for (int k = 1; k <= present; ++k)
            if (unitRow[static_cast<std::size_t>(k)] == i) m_basis[static_cast<std::size_t>(i)] = k;
        if (m_basis[static_cast<std::size_t>(i)] != 0) continue;
        if (m_nColumns + 1 > kMaxTableVariables) return false;
        ++m_nColumns;
        for (int j = 1; j <= m_nEquations; ++j) m_table[j][m_nColumns + 1] = CFraction();
        m_table[i][m_nColumns + 1] = CFraction(1);
        m_basis[static_cast<std::size_t>(i)] = m_nColumns;
        m_table[0][m_nColumns + 1] = problem.IsMin() ? BIG_M : BIG_M * kMinusOne;
    }
    return true;
}

void CProblemStore::NegateForMin() {
    if (!IsMin()) return;
    for (int k = 1; k <= m_nColumns; ++k) m_table[0][k + 1] = m_table[0][k + 1] * kMinusOne;
}

void ApplyRewrittenRows(CTypedProblem& problem, const std::vector<CRewrittenRow>& rows) {
    for (const CRewrittenRow& row : rows)
        problem.m_matrix.at(static_cast<std::size_t>(row.m_nRow)) = row.m_cells;
}

CBuildResult CProblemStore::Build(const CTypedProblem& problem) {
    auto refused = [](std::string text) {
        return CBuildResult{CBuildRefusal{lp::texts::Tr(kInputFaultCaption), std::move(text)}, {}};
    };
    std::variant<CParsedProblem, CInputFault> input = ReadInput(problem);
    if (const auto* fault = std::get_if<CInputFault>(&input)) return refused(fault->m_strMessage);
    CParsedProblem& numbers = std::get<CParsedProblem>(input);
    const int m = problem.m_nEquations;
    const int n = problem.m_nVariables;
    if (m > kMaxTableEquations || n > kMaxTableVariables) return refused(TableLimitText(m, n));

    // Everything is built aside, on a fresh store and (when rows with a negative right-hand side
    // are to be rewritten) a copy of the typed problem, and taken over only when the whole build
    // succeeded. Without such rows the typed problem is read as it is.
    auto next = std::make_unique<CProblemStore>();
    next->m_columnCaptions = problem.m_columnCaptions;
    next->m_splitNames = problem.m_splitNames;
    next->m_bDual = problem.m_bDual;
    next->m_strGoal = problem.m_strGoal;
    next->m_nEquations = m;
    next->m_nVariables = n;

    next->m_nSlack = 0;
    bool rewrites = false;
    for (int i = 1; i <= m; ++i) {
        const bool negated = numbers.MatrixCell(i, n + 1) < CFraction();
        next->m_negatedRows[static_cast<std::size_t>(i)] = negated;
        rewrites = rewrites || negated;
    }
    std::optional<CTypedProblem> rewritten;
    if (rewrites) {
        rewritten = problem;
        // A negated cell can leave the range the cell reader takes (-2147483648 becomes
        // 2147483648): refuse rather than read the unreadable text as a number.
        if (auto fault = NormalizeRowSigns(*rewritten, numbers))
            return refused(fault->m_strMessage);
    }
    const CTypedProblem& typed = rewrites ? *rewritten : problem;
    next->CountSlack(typed);
    if (n + next->m_nSlack > kMaxTableVariables) return refused(TableLimitText(m, n));
    next->ClearTable();
    // Only a row without a "<=" (whose slack variable is a unit column) can get an artificial
    // variable, one at most: the rows need no more columns than that.
    int withoutUnitSlack = 0;
    for (int i = 1; i <= m; ++i)
        withoutUnitSlack += typed.MatrixCell(i, typed.SignColumn()) != "<=";
    next->m_table.SetWidth(n + next->m_nSlack + withoutUnitSlack + 2);
    next->m_nColumns = n;
    next->ReadTable(numbers);
    next->AddSlackColumns(typed);
    if (!next->AddArtificialColumns(typed)) return refused(TableLimitText(m, n));
    next->NegateForMin();

    CBuildResult result;
    for (int i = 1; i <= m; ++i)
        if (next->m_negatedRows[static_cast<std::size_t>(i)])
            result.m_rewrittenRows.push_back(
                {i, std::move(rewritten->m_matrix.at(static_cast<std::size_t>(i)))});
    *this = std::move(*next);
    return result;
}

void CProblemStore::ComputeIndexRow() {
    const int m = m_nEquations;
    std::vector<CFraction> row(static_cast<std::size_t>(m_nColumns + 2));
    auto cost = [this](int i) -> const CFraction& {
        return m_table[0][m_basis[static_cast<std::size_t>(i)] + 1];
    };
    // A factor stored as the zero triple makes the product that triple, which the sum keeps as
    // it was: such terms are left out, with the same result, stored form and all.
    auto counts = [](const CFraction& a, const CFraction& b) {
        return !a.IsZeroTriple() && !b.IsZeroTriple();
    };
    CFraction value;
    for (int i = 1; i <= m; ++i)
        if (counts(m_table[i][1], cost(i))) value = value + m_table[i][1] * cost(i);
    row[1] = value;
    for (int k = 1; k <= m_nColumns; ++k) {
        CFraction sum;
        for (int i = 1; i <= m; ++i)
            if (counts(m_table[i][k + 1], cost(i))) sum = sum + m_table[i][k + 1] * cost(i);
        row[static_cast<std::size_t>(k + 1)] = sum - m_table[0][k + 1];
    }
    for (int c = 1; c <= m_nColumns + 1; ++c) m_table[m + 1][c] = row[static_cast<std::size_t>(c)];
    m_bIndexRowComputed = true;
}

std::string CProblemStore::ShowAddedVariables() const {
    const int s = m_nSlack;
    const int a = m_nColumns - m_nVariables - m_nSlack;
    using lp::texts::Fill;
    using lp::texts::Tr;
    // The counts take their words by this rule of their own (21 takes the form of 5), so each
    // form is a text of its own rather than a plural entry.
    std::string text;
    if (s == 1)
        text += Tr("Добавленa 1 дополнительная переменная\r\n");  // the "a" is the Latin letter
    else if (s >= 2 && s <= 4)
        text += Fill(Tr("Добавлено %1 дополнительные переменные\r\n"), {std::to_string(s)});
    else if (s >= 5)
        text += Fill(Tr("Добавлено %1 дополнительных переменных\r\n"), {std::to_string(s)});
    if (a == 1)
        text += Tr("Добавлен 1 искусственный базис\r\n");
    else if (a >= 2 && a <= 4)
        text += Fill(Tr("Добавлено %1 искусственных базиса\r\n"), {std::to_string(a)});
    else if (a >= 5)
        text += Fill(Tr("Добавлено %1 искусственных базисов\r\n"), {std::to_string(a)});
    return text;
}
