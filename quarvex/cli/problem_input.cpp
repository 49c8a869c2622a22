/*
 * Carries a problem from a file or standard input to a checked CTypedProblem, and presses from the
 * command line to a CResultsRun. Reading faults come back as a message from ReadProblemArgument,
 * which ReadProblem turns into a thrown Refused. Opening and pressing both go through Checked,
 * which looks at the engine's ending after each command. OpenRun has to come before PressButton.
 */
#include "quarvex/cli/problem_input.h"

#include <iostream>
#include <optional>

#include "quarvex/cli/program_end.h"
#include "quarvex/numbers/fraction.h"
#include "quarvex/problem/lp_file.h"
#include "quarvex/problem/problem_file.h"
#include "quarvex/problem/validation.h"
#include "quarvex/run/results_run.h"

std::variant<CTypedProblem, std::string> ReadProblemArgument(const std::string& file) {
    std::variant<CTypedProblem, CProblemFileFault> read;
    if (file == "-") {
        std::string bytes(kMaxProblemFileBytes + 1, '\0');
        std::cin.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Input shorter than the buffer sets the end and fail bits, which is the normal case; only
        // the bad bit means a reading error. gcount then cuts off the unused zero bytes.
        if (std::cin.bad()) return std::string("cannot read standard input");
        bytes.resize(static_cast<std::size_t>(std::cin.gcount()));
        read = ProblemFromFileText(bytes, CTypedProblem());
    } else {
        read = ReadProblemFileOfAnyFormat(file, CTypedProblem());
    }
    if (auto* fault = std::get_if<CProblemFileFault>(&read)) return fault->m_strMessage;
    return std::get<CTypedProblem>(std::move(read));
}

std::string ManualPressRefusal(const CResultsRun& run, const Press& press) {
    const std::optional<std::string> refusal = run.ManualRefusal(press.equation, press.variable);
    if (!refusal) return {};
    // For equation 2 and variable 3 the message starts with "--press manual:2:3: ", then the
    // caption and the run's reason.
    return "--press manual:" + std::to_string(press.equation) + ":" +
           std::to_string(press.variable) + ": " + lp::texts::Tr(kInputFaultCaption) + ": " +
           *refusal;
}

CTypedProblem ReadProblem(const std::string& file) {
    std::variant<CTypedProblem, std::string> read = ReadProblemArgument(file);
    if (auto* refusal = std::get_if<std::string>(&read)) throw Refused{*refusal};
    return std::get<CTypedProblem>(std::move(read));
}

CTypedProblem ReadCheckedProblem(const std::string& file) {
    CTypedProblem problem = ReadProblem(file);
    if (std::optional<CInputFault> fault = FindInputFault(problem))
        throw Refused{std::string(lp::texts::Tr(kInputFaultCaption)) + ": " + fault->m_strMessage};
    return problem;
}

namespace {

// The boxes of a command; a run that ran out of memory ends the program (see OpenRun).
CRunMessages Checked(const CResultsRun& run, CRunMessages raised) {
    // The run keeps a memory fault as its ending, so it has to be looked up after the command and
    // turned into an exception here.
    const std::optional<CBigMEnding>& ending = run.Engine().Ending();
    if (ending && ending->m_end == CBigMEnd::Fault && ending->m_fault == CArithmeticFault::Memory)
        throw CFractionMemory();
    return raised;
}

}  // namespace

// The argument run.Open() is evaluated before the body of Checked, so the ending read there is the
// one after opening.
CRunMessages OpenRun(CResultsRun& run) { return Checked(run, run.Open()); }

CRunMessages PressButton(const char* program, CResultsRun& run, const Press& press) {
    switch (press.kind) {
        case PressKind::Auto:
            if (!run.IsAutoEnabled()) {
                std::cerr << program << ": \"" << lp::texts::TrCtx("кнопка", "Авто")
                          << "\" is disabled; the press does nothing\n";
                // Returning no boxes instead of throwing lets the caller go on with its next
                // press.
                return {};
            }
            return Checked(run, run.OnAuto());
        case PressKind::Result:
            if (!run.IsResultEnabled()) {
                std::cerr << program << ": \"" << lp::texts::TrCtx("кнопка", "Результат")
                          << "\" is disabled; the press does nothing\n";
                return {};
            }
            return Checked(run, run.OnResult());
        case PressKind::Manual:
            // Asked before OnManual, so a refused key element leaves without the press being made.
            if (std::string refusal = ManualPressRefusal(run, press); !refusal.empty())
                throw Refused{refusal};
            return Checked(run, run.OnManual(press.equation, press.variable));
    }
    return {};
}
