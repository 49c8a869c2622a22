#include "quarvex/problem/typed_problem.h"

#include <algorithm>

#include "texts/texts.h"

CTypedProblem::CTypedProblem() { SetupGrids(); }

std::string CTypedProblem::VariableHeader(int c) const {
    if (c >= 0 && static_cast<std::size_t>(c) < m_splitNames.size())
        return m_splitNames[static_cast<std::size_t>(c)];
    if (!m_bDual && c >= 0 && static_cast<std::size_t>(c) < m_columnCaptions.size())
        return m_columnCaptions[static_cast<std::size_t>(c)];
    // Appended rather than written "y" + std::to_string(...): GCC 12 at -O3 takes that operator+
    // for an overlapping copy and warns (-Wrestrict), a false positive of its string header.
    std::string name(1, m_bDual ? 'y' : 'x');
    name += std::to_string(c + 1);
    return name;
}

std::string CTypedProblem::RhsHeader() const {
    // The right-hand side's caption follows those of the variables: with 3 variables it is entry
    // 3.
    if (!m_bDual && static_cast<std::size_t>(m_nVariables) < m_columnCaptions.size())
        return m_columnCaptions[static_cast<std::size_t>(m_nVariables)];
    return "b";
}

void CTypedProblem::RefreshHeaders() {
    for (int c = 0; c < m_nVariables; ++c) {
        m_matrix.at(0).at(Index(c)) = VariableHeader(c);
        m_function.at(0).at(Index(c)) = VariableHeader(c);
    }
    m_matrix.at(0).at(Index(SignColumn())) = lp::texts::TrCtx("столбец", "Знак");
    m_matrix.at(0).at(Index(RhsColumn())) = RhsHeader();
}

void CTypedProblem::SetupGrids() {
    m_nEquations = std::clamp(m_nEquations, kMinProblemSize, kMaxProblemSize);
    m_nVariables = std::clamp(m_nVariables, kMinProblemSize, kMaxProblemSize);
    // Row 0 holds headers, so equation i is row i; the two extra columns are the sign and the
    // right-hand side. assign discards every typed cell.
    m_matrix.assign(Index(m_nEquations + 1), std::vector<std::string>(Index(m_nVariables + 2)));
    m_function.assign(2, std::vector<std::string>(Index(m_nVariables)));
    RefreshHeaders();
}

bool CTypedProblem::SetSize(int equations, int variables) {
    if (equations < kMinProblemSize || equations > kMaxProblemSize || variables < kMinProblemSize ||
        variables > kMaxProblemSize)
        return false;
    if (variables != m_nVariables) m_columnCaptions.clear();
    m_splitNames.clear();
    m_nEquations = equations;
    m_nVariables = variables;
    SetupGrids();
    return true;
}

bool HasUnsavedWork(const CTypedProblem& now, const CTypedProblem& saved) {
    // The typed texts, header rows left out.
    auto typed = [](const CTypedProblem& p) {
        std::vector<std::string> texts;
        for (std::size_t r = 1; r < p.m_matrix.size(); ++r)
            texts.insert(texts.end(), p.m_matrix[r].begin(), p.m_matrix[r].end());
        if (p.m_function.size() > 1)
            texts.insert(texts.end(), p.m_function[1].begin(), p.m_function[1].end());
        return texts;
    };
    const std::vector<std::string> cells = typed(now);
    // A caption is work of the user's when it is neither its column's own name (x1, ..., b) nor
    // the one the problem was started, opened or saved with: an editor emptied by a size change
    // keeps the captions of the file it opened, and has nothing to lose.
    const auto typedCaption = [&now, &saved](std::size_t i) {
        const std::string& text = now.m_columnCaptions[i];
        const auto n = static_cast<std::size_t>(now.m_nVariables);
        const std::string own = i < n ? "x" + std::to_string(i + 1) : std::string("b");
        const bool kept = i < saved.m_columnCaptions.size() && saved.m_columnCaptions[i] == text;
        return !text.empty() && text != own && !kept;
    };
    bool somethingToLose =
        std::any_of(cells.begin(), cells.end(), [](const std::string& t) { return !t.empty(); });
    for (std::size_t i = 0; i < now.m_columnCaptions.size() && !somethingToLose; ++i)
        somethingToLose = typedCaption(i);
    if (!somethingToLose) return false;
    return now.m_nEquations != saved.m_nEquations || now.m_nVariables != saved.m_nVariables ||
           cells != typed(saved) || now.m_strGoal != saved.m_strGoal ||
           now.m_columnCaptions != saved.m_columnCaptions || now.m_bDual != saved.m_bDual;
}
