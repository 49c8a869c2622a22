#include "quarvex/cli/problem_input.h"

#include <iostream>
#include <optional>

#include "quarvex/problem/problem_file.h"
#include "quarvex/problem/validation.h"
#include "quarvex/results/results_run.h"

std::variant<CTypedProblem, std::string> ReadProblemArgument(const std::string& file) {
    std::variant<CTypedProblem, CProblemFileFault> read;
    if (file == "-") {
        std::string bytes(kMaxProblemFileBytes + 1, '\0');
        std::cin.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (std::cin.bad()) return std::string("cannot read standard input");
        bytes.resize(static_cast<std::size_t>(std::cin.gcount()));
        read = ProblemFromFileText(bytes, CTypedProblem());
    } else {
        read = ReadProblemFile(file, CTypedProblem());
    }
    if (auto* fault = std::get_if<CProblemFileFault>(&read)) return fault->m_strMessage;
    return std::get<CTypedProblem>(std::move(read));
}

std::string ManualPressRefusal(const CResultsRun& run, const Press& press) {
    const std::optional<std::string> refusal = run.ManualRefusal(press.equation, press.variable);
    if (!refusal) return {};
    return "--press manual:" + std::to_string(press.equation) + ":" +
           std::to_string(press.variable) + ": " + kInputFaultCaption + ": " + *refusal;
}
