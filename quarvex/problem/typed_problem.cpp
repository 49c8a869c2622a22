#include "quarvex/problem/typed_problem.h"

#include <algorithm>

CTypedProblem::CTypedProblem() { SetupGrids(); }

std::string CTypedProblem::VariableHeader(int c) const {
    if (m_bDual) return "y" + std::to_string(c + 1);
    if (c >= 0 && static_cast<std::size_t>(c) < m_columnCaptions.size())
        return m_columnCaptions[static_cast<std::size_t>(c)];
    return "x" + std::to_string(c + 1);
}

std::string CTypedProblem::RhsHeader() const {
    if (!m_bDual && static_cast<std::size_t>(m_nVariables) < m_columnCaptions.size())
        return m_columnCaptions[static_cast<std::size_t>(m_nVariables)];
    return "b";
}

void CTypedProblem::RefreshHeaders() {
    for (int c = 0; c < m_nVariables; ++c) {
        m_matrix.at(0).at(Index(c)) = VariableHeader(c);
        m_function.at(0).at(Index(c)) = VariableHeader(c);
    }
    m_matrix.at(0).at(Index(SignColumn())) = "Знак";
    m_matrix.at(0).at(Index(RhsColumn())) = RhsHeader();
}

void CTypedProblem::SetupGrids() {
    m_nEquations = std::clamp(m_nEquations, kMinProblemSize, kMaxProblemSize);
    m_nVariables = std::clamp(m_nVariables, kMinProblemSize, kMaxProblemSize);
    m_matrix.assign(Index(m_nEquations + 1), std::vector<std::string>(Index(m_nVariables + 2)));
    m_function.assign(2, std::vector<std::string>(Index(m_nVariables)));
    RefreshHeaders();
}

bool CTypedProblem::SetSize(int equations, int variables) {
    if (equations < kMinProblemSize || equations > kMaxProblemSize || variables < kMinProblemSize ||
        variables > kMaxProblemSize)
        return false;
    if (variables != m_nVariables) m_columnCaptions.clear();
    m_nEquations = equations;
    m_nVariables = variables;
    SetupGrids();
    return true;
}
