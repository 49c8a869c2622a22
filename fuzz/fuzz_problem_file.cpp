// The problem-file reader on any bytes: it returns a problem or a fault with a message, never
// throws. A problem it returns has sizes in range and grids of those sizes, can be written again,
// and the written file reads back to the very same problem, text for text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz/typed_problem_road.h"
#include "quarvex/problem/problem_file.h"
#include "quarvex/problem/typed_problem.h"

namespace {

using fuzz::typed::Check;

bool SameProblem(const CTypedProblem& a, const CTypedProblem& b) {
    return a.m_nEquations == b.m_nEquations && a.m_nVariables == b.m_nVariables &&
           a.m_matrix == b.m_matrix && a.m_function == b.m_function && a.m_strGoal == b.m_strGoal &&
           a.m_columnCaptions == b.m_columnCaptions && a.m_bDual == b.m_bDual &&
           a.m_nVarSign == b.m_nVarSign;
}

void CheckShape(const CTypedProblem& p) {
    Check(p.m_nEquations >= kMinProblemSize && p.m_nEquations <= kMaxProblemSize,
          "equations in range");
    Check(p.m_nVariables >= kMinProblemSize && p.m_nVariables <= kMaxProblemSize,
          "variables in range");
    const auto rows = static_cast<std::size_t>(p.m_nEquations) + 1;
    const auto cols = static_cast<std::size_t>(p.m_nVariables);
    Check(p.m_matrix.size() == rows, "constraint grid rows");
    for (const auto& row : p.m_matrix) Check(row.size() == cols + 2, "constraint grid columns");
    Check(p.m_function.size() == 2, "objective grid rows");
    for (const auto& row : p.m_function) Check(row.size() == cols, "objective grid columns");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const CTypedProblem current;
    auto read = ProblemFromFileText(bytes, current);
    if (const auto* fault = std::get_if<CProblemFileFault>(&read)) {
        Check(!fault->m_strMessage.empty(), "a refusal names its fault");
        return 0;
    }
    const CTypedProblem& problem = std::get<CTypedProblem>(read);
    CheckShape(problem);
    fuzz::typed::CurrentProblem() = &problem;  // its grids are whole: a failed check prints it

    auto written = ProblemToFileText(problem);
    if (const auto* fault = std::get_if<CProblemFileFault>(&written)) {
        std::fprintf(stderr, "refused: %s\n", fault->m_strMessage.c_str());
        Check(false, "a problem read from a file can be written again");
    }
    auto again = ProblemFromFileText(std::get<std::string>(written), current);
    if (const auto* fault = std::get_if<CProblemFileFault>(&again)) {
        std::fprintf(stderr, "refused: %s\n", fault->m_strMessage.c_str());
        Check(false, "a written file reads back");
    }
    Check(SameProblem(problem, std::get<CTypedProblem>(again)),
          "a written file reads back to the same problem");
    return 0;
}
