#include "quarvex/engine/dual.h"

#include <utility>
#include <variant>

std::optional<CInputFault> AlignInequalities(CTypedProblem& problem, CParsedProblem& numbers) {
    const bool min = problem.IsMin();
    for (int i = 1; i <= problem.m_nEquations; ++i) {
        std::string& sign = problem.MatrixCell(i, problem.SignColumn());
        const bool against = (min && sign == "<=") || (!min && sign == ">=");
        if (!against) continue;
        sign = min ? ">=" : "<=";
        if (auto fault = NegateMatrixRow(problem, numbers, i)) return fault;
    }
    return std::nullopt;
}

void TransposeIntoTable(const CParsedProblem& numbers, CProblemStore& store) {
    const int m = numbers.m_nEquations;
    const int n = numbers.m_nVariables;
    CTable& table = store.m_table;
    for (int k = 1; k <= m; ++k) table[0][k + 1] = numbers.MatrixCell(k, n + 1);
    for (int j = 1; j <= n; ++j) table[j][1] = numbers.FunctionCell(j - 1);
    for (int k = 1; k <= m; ++k)
        for (int j = 1; j <= n; ++j) table[j][k + 1] = numbers.MatrixCell(k, j - 1);
}

void TableToGrids(const CProblemStore& store, CTypedProblem& problem) {
    const int m = problem.m_nEquations;
    const int n = problem.m_nVariables;
    const CTable& table = store.m_table;
    for (int i = 1; i <= m; ++i) {
        for (int c = 0; c < n; ++c) problem.MatrixCell(i, c) = table[i][c + 2].ToString();
        problem.MatrixCell(i, n + 1) = table[i][1].ToString();
    }
    for (int c = 0; c < n; ++c) problem.FunctionCell(c) = table[0][c + 2].ToString();
}

std::optional<CDualRefusal> MakeDual(CTypedProblem& problem, CProblemStore& store) {
    std::variant<CParsedProblem, CInputFault> input = ReadInput(problem);
    if (auto* fault = std::get_if<CInputFault>(&input))
        return CDualRefusal{kInputFaultCaption, fault->m_strMessage, std::move(*fault)};
    CParsedProblem& numbers = std::get<CParsedProblem>(input);
    // The transposition puts dual constraint j (one per primal variable) in table row j, and the
    // table's last row is TABLE_ROWS - 1.
    if (problem.m_nVariables > TABLE_ROWS - 1)
        return CDualRefusal{kInputFaultCaption,
                            "Двойственная задача не помещается в рабочую таблицу: у неё было бы " +
                                std::to_string(problem.m_nVariables) +
                                " уравнений, а таблица вмещает не более " +
                                std::to_string(TABLE_ROWS - 1),
                            std::nullopt};

    // Worked on a copy, so that the editor's problem changes in one piece.
    CTypedProblem dual = problem;
    dual.m_bDual = !dual.m_bDual;
    // A negated cell can leave the range the cell reader takes: refuse it as the check would,
    // before the store is touched, rather than read the unreadable text as a number.
    if (auto fault = AlignInequalities(dual, numbers))
        return CDualRefusal{kInputFaultCaption, fault->m_strMessage, std::move(*fault)};
    const bool wasMax = !dual.IsMin();
    store.ClearTable();
    TransposeIntoTable(numbers, store);

    const int m = dual.m_nVariables;
    const int n = dual.m_nEquations;
    dual.m_nEquations = m;
    dual.m_nVariables = n;
    dual.SetupGrids();
    store.m_nEquations = m;
    store.m_nVariables = n;
    store.m_nColumns = n;
    store.m_nSlack = 0;

    for (int i = 1; i <= m; ++i) {
        const bool free = dual.m_nVarSign[static_cast<std::size_t>(i)] == kVarSignFree;
        dual.MatrixCell(i, dual.SignColumn()) = free ? "=" : wasMax ? ">=" : "<=";
    }
    dual.m_strGoal = wasMax ? "Min" : "Max";
    TableToGrids(store, dual);
    problem = std::move(dual);
    return std::nullopt;
}
