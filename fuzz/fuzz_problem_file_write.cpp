// The problem-file writer on any problem the editor can save: one that passes validation, with any
// captions (Cyrillic, blanks, characters Windows-1251 lacks, empty ones). The writer either refuses
// with a message or writes a file that reads back to the same problem: the same sizes, goal and
// signs, every number cell as typed or, where the typed text has a blank, a text that reads as the
// same number and still passes validation, and every caption with its blanks as no-break spaces.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <variant>

#include "fuzz/typed_problem_road.h"
#include "quarvex/numbers/number_value.h"
#include "quarvex/numbers/parse_cell.h"
#include "quarvex/problem/problem_file.h"
#include "quarvex/problem/typed_problem.h"
#include "quarvex/problem/validation.h"

namespace {

using fuzz::typed::Check;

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

std::string AnySign(FuzzedDataProvider& in) {
    static const char* const signs[] = {"<=", ">=", "="};
    return signs[in.ConsumeIntegralInRange(0, 2)];
}

// Up to two captions more than the problem has columns, drawn after the cells.
void Captions(FuzzedDataProvider& in, CTypedProblem& problem) {
    const int captions = in.ConsumeIntegralInRange(0, problem.m_nVariables + 2);
    for (int c = 0; c < captions; ++c) problem.m_columnCaptions.push_back(Caption(in));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    CTypedProblem problem;
    fuzz::typed::DrawProblem(
        in,
        {.number = TypedNumber, .sign = AnySign, .beforeCells = nullptr, .afterCells = Captions},
        problem);
    const int m = problem.m_nEquations;
    const int n = problem.m_nVariables;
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
