#include "quarvex/engine/dual.h"

#include <algorithm>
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

CDualShape ShapeOfDual(const CTypedProblem& aligned, const CParsedProblem& numbers,
                       const std::vector<std::string>& names) {
    const int m = aligned.m_nEquations;
    const int n = aligned.m_nVariables;
    CDualShape shape;
    for (int k = 1; k <= m; ++k) {
        shape.m_columns.push_back({k, false});
        if (aligned.MatrixCell(k, aligned.SignColumn()) == "=")
            shape.m_columns.push_back({k, true});
    }
    // Columns c and c + 1 that a dual build split (names y2' and y2'') and whose numbers are
    // still exact negatives of each other give the rows a x <= b and -a x <= -b (or an "=" row
    // for a free one): one row a x = b, so that the dual of the dual is the problem again.
    // The names are the headers, so that a dual saved to a file (its names go out as captions)
    // and read again merges too.
    const auto splitPair = [&](int c) {
        if (c + 1 >= n) return false;
        const std::string& first = names[static_cast<std::size_t>(c)];
        if (first.empty() || first.back() != '\'' ||
            names[static_cast<std::size_t>(c + 1)] != first + "'")
            return false;
        if (!(numbers.FunctionCell(c + 1) == numbers.FunctionCell(c) * CFraction(-1))) return false;
        for (int k = 1; k <= m; ++k)
            if (!(numbers.MatrixCell(k, c + 1) == numbers.MatrixCell(k, c) * CFraction(-1)))
                return false;
        return true;
    };
    for (int c = 0; c < n; ++c) {
        const bool merged = splitPair(c);
        shape.m_rows.push_back({c + 1, merged});
        if (merged) ++c;
    }
    return shape;
}

void TransposeIntoTable(const CParsedProblem& numbers, const CDualShape& shape,
                        CProblemStore& store) {
    const int n = numbers.m_nVariables;
    CTable& table = store.m_table;
    static const CFraction kMinusOne(-1);
    const int columns = static_cast<int>(shape.m_columns.size());
    const int rows = static_cast<int>(shape.m_rows.size());
    for (int d = 0; d < columns; ++d) {
        const CDualShape::CColumn& column = shape.m_columns[static_cast<std::size_t>(d)];
        const CFraction b = numbers.MatrixCell(column.m_nRow, n + 1);
        table[0][d + 2] = column.m_bNegated ? b * kMinusOne : b;
    }
    for (int i = 0; i < rows; ++i) {
        const int j = shape.m_rows[static_cast<std::size_t>(i)].m_nVariable;
        table[i + 1][1] = numbers.FunctionCell(j - 1);
        for (int d = 0; d < columns; ++d) {
            const CDualShape::CColumn& column = shape.m_columns[static_cast<std::size_t>(d)];
            const CFraction a = numbers.MatrixCell(column.m_nRow, j - 1);
            table[i + 1][d + 2] = column.m_bNegated ? a * kMinusOne : a;
        }
    }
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
        return CDualRefusal{lp::texts::Tr(kInputFaultCaption), fault->m_strMessage,
                            std::move(*fault)};
    CParsedProblem& numbers = std::get<CParsedProblem>(input);

    // Worked on a copy, so that the editor's problem changes in one piece.
    CTypedProblem dual = problem;
    dual.m_bDual = !dual.m_bDual;
    // A negated cell can leave the range the cell reader takes: refuse it as the check would,
    // before the store is touched, rather than read the unreadable text as a number.
    if (auto fault = AlignInequalities(dual, numbers))
        return CDualRefusal{lp::texts::Tr(kInputFaultCaption), fault->m_strMessage,
                            std::move(*fault)};
    std::vector<std::string> headers;
    for (int c = 0; c < problem.m_nVariables; ++c) headers.push_back(problem.VariableHeader(c));
    const CDualShape shape = ShapeOfDual(dual, numbers, headers);
    const int m = static_cast<int>(shape.m_rows.size());
    const int n = static_cast<int>(shape.m_columns.size());
    // Dual constraint i sits in table row i, and the table's last row is TABLE_ROWS - 1.
    if (m > TABLE_ROWS - 1)
        return CDualRefusal{
            lp::texts::Tr(kInputFaultCaption),
            lp::texts::Fill(lp::texts::Tr("Двойственная задача не помещается в "
                                          "рабочую таблицу: у неё было бы %1 "
                                          "уравнений, а таблица вмещает не более %2"),
                            {std::to_string(m), std::to_string(TABLE_ROWS - 1)}),
            std::nullopt};
    // Every "=" row gives two dual variables; the editor holds at most 100.
    if (n > kMaxProblemSize)
        return CDualRefusal{
            lp::texts::Tr(kInputFaultCaption),
            lp::texts::Fill(lp::texts::Tr("Двойственная задача не помещается в редактор: у неё "
                                          "было бы %1 переменных (каждое уравнение «=» даёт "
                                          "две, y' и y''), а редактор вмещает не более %2"),
                            {std::to_string(n), std::to_string(kMaxProblemSize)}),
            std::nullopt};

    const bool wasMax = !dual.IsMin();
    // The names of the new columns: the dual variable of an "=" row is free, and the method
    // solves only with variables >= 0, so it is written y' - y'' as two columns.
    std::vector<std::string> names;
    if (std::any_of(shape.m_columns.begin(), shape.m_columns.end(),
                    [](const CDualShape::CColumn& c) { return c.m_bNegated; })) {
        for (std::size_t d = 0; d < shape.m_columns.size(); ++d) {
            const CDualShape::CColumn& column = shape.m_columns[d];
            std::string name = dual.m_bDual ? "y" : "x";
            const auto caption = static_cast<std::size_t>(column.m_nRow - 1);
            if (!dual.m_bDual && caption < dual.m_columnCaptions.size() &&
                !dual.m_columnCaptions[caption].empty())
                name = dual.m_columnCaptions[caption];
            else
                name += std::to_string(column.m_nRow);
            const bool split =
                d + 1 < shape.m_columns.size() && shape.m_columns[d + 1].m_nRow == column.m_nRow;
            if (split) name += "'";
            if (column.m_bNegated) name += "''";
            names.push_back(std::move(name));
        }
    }

    store.ClearTable();
    TransposeIntoTable(numbers, shape, store);
    dual.m_nEquations = m;
    dual.m_nVariables = n;
    dual.m_splitNames = std::move(names);
    dual.SetupGrids();
    store.m_nEquations = m;
    store.m_nVariables = n;
    store.m_nColumns = n;
    store.m_nSlack = 0;

    for (int i = 1; i <= m; ++i) {
        const CDualShape::CRow& row = shape.m_rows[static_cast<std::size_t>(i - 1)];
        const bool free =
            dual.m_nVarSign[static_cast<std::size_t>(row.m_nVariable)] == kVarSignFree;
        dual.MatrixCell(i, dual.SignColumn()) = free || row.m_bMerged ? "=" : wasMax ? ">=" : "<=";
    }
    dual.m_strGoal = wasMax ? "Min" : "Max";
    TableToGrids(store, dual);
    problem = std::move(dual);
    return std::nullopt;
}
