// glpsol (GLPK), the reference solver of the differential tests: a linear program written as a
// model in the CPLEX LP format, glpsol run on it (or on an MPS file) in exact arithmetic with no
// shell in between, and its status and objective value read back from the solution it writes.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <istream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_program.h"

// What a solver concluded of a linear program.
enum class CLpStatus { Optimal, Unbounded, Infeasible, Other };

inline const char* LpStatusName(CLpStatus status) {
    switch (status) {
        case CLpStatus::Optimal: return "optimal";
        case CLpStatus::Unbounded: return "unbounded";
        case CLpStatus::Infeasible: return "infeasible";
        case CLpStatus::Other: break;
    }
    return "other";
}

// Maximise or minimise c.x subject to a_i.x (relation_i) b_i, x >= 0.
struct CLinearProgram {
    bool maximize = true;
    std::vector<double> objective;          // c_1..c_n
    std::vector<std::vector<double>> rows;  // a_i1..a_in
    std::vector<std::string> relations;     // "<=", ">=" or "=" for each row
    std::vector<double> rhs;                // b_i
};

// A number as the model holds it: every digit of the double, so that glpsol reads the same value.
inline std::string LpNumber(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

// The model in the CPLEX LP format: variables x1..xn, rows c1..cm. The format's default bounds
// are x >= 0.
inline std::string LpText(const CLinearProgram& lp) {
    std::ostringstream out;
    auto terms = [&out](const std::vector<double>& coefficients) {
        for (std::size_t j = 0; j < coefficients.size(); ++j)
            out << (coefficients[j] < 0 ? " - " : " + ") << LpNumber(std::fabs(coefficients[j]))
                << " x" << j + 1;
    };
    out << (lp.maximize ? "Maximize\n obj:" : "Minimize\n obj:");
    terms(lp.objective);
    out << "\nSubject To\n";
    for (std::size_t i = 0; i < lp.rows.size(); ++i) {
        out << " c" << i + 1 << ":";
        terms(lp.rows[i]);
        out << " " << lp.relations[i] << " " << LpNumber(lp.rhs[i]) << "\n";
    }
    out << "End\n";
    return out.str();
}

struct CGlpsolAnswer {
    CLpStatus status = CLpStatus::Other;
    long double value = 0;  // the objective value, with the 15 significant digits glpsol writes
    std::string detail;     // the solution's status line, or what glpsol said when it wrote none
};

// The answer in a basic solution written by glpsol -w, from its line "s bas ROWS COLS PRIM DUAL
// OBJ": PRIM and DUAL are f (feasible), i (infeasible), n (no feasible solution) or u
// (undefined). Other when the text has no such line.
inline CGlpsolAnswer ReadGlpsolSolution(std::istream& in) {
    CGlpsolAnswer answer;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("s bas ", 0) != 0) continue;
        std::istringstream words(line.substr(6));
        int rows = 0, cols = 0;
        std::string prim, dual;
        words >> rows >> cols >> prim >> dual >> answer.value;
        if (prim == "f" && dual == "f")
            answer.status = CLpStatus::Optimal;
        else if (prim == "f" && dual == "n")
            answer.status = CLpStatus::Unbounded;
        else if (prim == "n" || prim == "i")
            answer.status = CLpStatus::Infeasible;
        answer.detail = line;
        break;
    }
    return answer;
}

// glpsol in a folder of its own for its model and solution files, removed with it.
class CGlpsol {
public:
    // `timeLimit` seconds a problem at the most (0: no limit); a problem that takes longer gets
    // the answer Other. The exact simplex can work for hours on numbers of thousands of digits.
    explicit CGlpsol(int timeLimit = 0)
        : m_nTimeLimit(timeLimit),
          m_folder(
              std::filesystem::temp_directory_path() /
              ("lp_glpsol_" + std::to_string(::getpid()) + "_" + std::to_string(Instances()++))) {
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    ~CGlpsol() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    CGlpsol(const CGlpsol&) = delete;
    CGlpsol& operator=(const CGlpsol&) = delete;

    // glpsol is installed (glpk-utils) and starts.
    static bool Runs() { return RunProgram("glpsol", {"--version"}).m_nStatus == 0; }

    CGlpsolAnswer Solve(const CLinearProgram& lp) const { return SolveAll({lp}).front(); }

    // Every program, `jobs` glpsol processes at a time; the answers in the programs' order.
    std::vector<CGlpsolAnswer> SolveAll(const std::vector<CLinearProgram>& programs,
                                        int jobs = 1) const {
        std::vector<CGlpsolAnswer> answers(programs.size());
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            for (std::size_t k = next++; k < programs.size(); k = next++) {
                const auto model = m_folder / (std::to_string(k) + ".lp");
                std::ofstream(model) << LpText(programs[k]);
                try {
                    answers[k] = SolveFile("--lp", model);
                } catch (const std::exception& error) {  // no pipe or process to be had
                    answers[k].detail = std::string("glpsol did not start: ") + error.what();
                }
            }
        };
        std::vector<std::thread> threads;
        for (int t = 1; t < std::min<int>(jobs, static_cast<int>(programs.size())); ++t)
            threads.emplace_back(work);
        work();
        for (std::thread& t : threads) t.join();
        return answers;
    }

    // A model in the CPLEX LP format, as another program wrote it.
    CGlpsolAnswer SolveLp(const std::filesystem::path& model) const {
        return SolveFile("--lp", model);
    }

    // The folder of the models and solutions.
    const std::filesystem::path& Folder() const { return m_folder; }

    // An instance in free MPS format.
    CGlpsolAnswer SolveMps(const std::filesystem::path& mps) const {
        return SolveFile("--freemps", mps);
    }

private:
    int m_nTimeLimit = 0;
    static int& Instances() {
        static int count = 0;
        return count;
    }

    CGlpsolAnswer SolveFile(const std::string& format, const std::filesystem::path& model) const {
        std::filesystem::path solution = m_folder / model.filename();
        solution.replace_extension(".sol");
        std::filesystem::remove(solution);  // a run that writes none must not read an old one
        std::vector<std::string> arguments = {"--exact", format, model.string(), "-w",
                                              solution.string()};
        const CProgramRun run =
            m_nTimeLimit > 0
                ? RunProgram("timeout",
                             [&] {
                                 arguments.insert(arguments.begin(),
                                                  {std::to_string(m_nTimeLimit), "glpsol"});
                                 return arguments;
                             }())
                : RunProgram("glpsol", arguments);
        std::ifstream in(solution);
        CGlpsolAnswer answer = ReadGlpsolSolution(in);
        if (answer.detail.empty())
            answer.detail = "no solution file; glpsol said: " + run.m_strOut + run.m_strErr;
        return answer;
    }

    std::filesystem::path m_folder;
};
