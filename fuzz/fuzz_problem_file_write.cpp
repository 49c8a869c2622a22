// The problem-file writer on any problem the editor can save: one that passes validation, with any
// captions (Cyrillic, blanks, characters Windows-1251 lacks, empty ones). The writer either refuses
// with a message or writes a file that reads back to the same problem: the same sizes, goal and
// signs, every number cell as typed or, where the typed text has a blank, a text that reads as the
// same number and still passes validation, and every caption with its blanks as no-break spaces.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

#include "quarvex/numbers/number_helpers.h"
#include "quarvex/numbers/parse_cell.h"
#include "quarvex/problem/problem_file.h"
#include "quarvex/problem/typed_problem.h"
#include "quarvex/problem/validation.h"

namespace {

const CTypedProblem* g_problem = nullptr;  // printed when a check fails

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "failed: %s\n", what);
    if (const CTypedProblem* p = g_problem) {
        std::fprintf(stderr, "problem %d x %d, %s:\n", p->m_nEquations, p->m_nVariables,
                     p->m_strGoal.c_str());
        for (int i = 1; i <= p->m_nEquations; ++i) {
            for (int c = 0; c <= p->m_nVariables + 1; ++c)
                std::fprintf(stderr, " [%s]", p->MatrixCell(i, c).c_str());
            std::fprintf(stderr, "\n");
        }
        for (int c = 0; c < p->m_nVariables; ++c)
            std::fprintf(stderr, " [%s]", p->FunctionCell(c).c_str());
        std::fprintf(stderr, "\ncaptions:");
        for (const std::string& caption : p->m_columnCaptions)
            std::fprintf(stderr, " [%s]", caption.c_str());
        std::fprintf(stderr, "\n");
    }
    std::abort();
}

// A number cell as a user may type it, blanks included.
std::string TypedNumber(FuzzedDataProvider& in) {
    static const char* const edges[] = {
        "2147483647", "-2147483648", "2147483647 1/2", "-2147483648 1/3", " 7 ",
        "-0 1/2",     "1 1/2",       "3/-4",           "0.000000001",     "0/0"};
    switch (in.ConsumeIntegralInRange(0, 5)) {
        case 0: return edges[in.ConsumeIntegralInRange<std::size_t>(0, 9)];
        case 1:
            return std::to_string(in.ConsumeIntegralInRange(-5, 5)) + " " +
                   std::to_string(in.ConsumeIntegralInRange(0, 2147483647)) + "/" +
                   std::to_string(in.ConsumeIntegralInRange(1, 2147483647));
        case 2:
            return std::to_string(in.ConsumeIntegralInRange(-2147483647, 2147483647)) + "/" +
                   std::to_string(in.ConsumeIntegralInRange(-9, 9));
        default:
            return in.ConsumeRandomLengthString(10);  // often not a number: then validation refuses
    }
}

// A caption from pieces that matter to the file: Latin and Cyrillic letters, blanks, a tab, a
// no-break space, characters Windows-1251 has (€, №) and lacks (Ω, 漢).
std::string Caption(FuzzedDataProvider& in) {
    static const char* const pieces[] = {"x", "Цена", " ",  "\t", "\u00A0", "€",
                                         "№", "Ω",    "漢", "b",  "1"};
    std::string caption;
    const int count = in.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < count; ++i)
        caption += pieces[in.ConsumeIntegralInRange<std::size_t>(0, 10)];
    return caption;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    CTypedProblem problem;
    const int m = in.ConsumeIntegralInRange(1, 4);
    const int n = in.ConsumeIntegralInRange(1, 4);
    problem.SetSize(m, n);
    problem.m_strGoal = in.ConsumeBool() ? "Max" : "Min";
    static const char* const signs[] = {"<=", ">=", "="};
    for (int i = 1; i <= m; ++i) {
        for (int j = 0; j < n; ++j) problem.MatrixCell(i, j) = TypedNumber(in);
        problem.MatrixCell(i, n) = signs[in.ConsumeIntegralInRange(0, 2)];
        problem.MatrixCell(i, n + 1) = TypedNumber(in);
    }
    for (int j = 0; j < n; ++j) problem.FunctionCell(j) = TypedNumber(in);
    const int captions = in.ConsumeIntegralInRange(0, n + 2);
    for (int c = 0; c < captions; ++c) problem.m_columnCaptions.push_back(Caption(in));
    problem.RefreshHeaders();
    g_problem = &problem;
    if (FindInputFault(problem))
        return 0;  // the editor saves only a problem that passes validation

    auto written = ProblemToFileText(problem);
    if (const auto* fault = std::get_if<CProblemFileFault>(&written)) {
        Check(!fault->m_strMessage.empty(), "a refusal names its fault");
        return 0;
    }
    // Opened in the editor that saved it: what the file does not carry comes from that problem.
    auto read = ProblemFromFileText(std::get<std::string>(written), problem);
    if (const auto* fault = std::get_if<CProblemFileFault>(&read)) {
        std::fprintf(stderr, "refused: %s\n", fault->m_strMessage.c_str());
        Check(false, "a written file reads back");
    }
    const CTypedProblem& again = std::get<CTypedProblem>(read);
    Check(again.m_nEquations == m && again.m_nVariables == n, "the sizes read back");
    Check(again.m_strGoal == problem.m_strGoal, "the goal reads back");
    Check(again.m_columnCaptions.size() == problem.m_columnCaptions.size(),
          "every caption reads back");
    auto sameNumber = [](const std::string& typed, const std::string& back) {
        if (typed == back) return true;
        const CFraction a = ParseCell(typed);
        const CFraction b = ParseCell(back);
        return !IsParseFailure(b) && SameValue(a, b);
    };
    for (int i = 1; i <= m; ++i) {
        for (int j = 0; j <= n + 1; ++j) {
            if (j == n)
                Check(again.MatrixCell(i, j) == problem.MatrixCell(i, j), "a sign reads back");
            else
                Check(sameNumber(problem.MatrixCell(i, j), again.MatrixCell(i, j)),
                      "a number cell reads back");
        }
    }
    for (int j = 0; j < n; ++j)
        Check(sameNumber(problem.FunctionCell(j), again.FunctionCell(j)),
              "an objective cell reads back");
    Check(!FindInputFault(again), "the problem read back passes validation");
    for (std::size_t c = 0; c < problem.m_columnCaptions.size(); ++c) {
        std::string expected;
        for (char ch : problem.m_columnCaptions[c])
            expected += (ch == ' ' || ch == '\t') ? std::string("\u00A0") : std::string(1, ch);
        if (expected.empty()) expected = "\u00A0";
        if (c <= static_cast<std::size_t>(n))  // the file holds the captions of its columns
            Check(again.m_columnCaptions[c] == expected, "a caption reads back");
        else
            Check(again.m_columnCaptions[c] == problem.m_columnCaptions[c],
                  "a caption beyond the columns stays");
    }
    return 0;
}
