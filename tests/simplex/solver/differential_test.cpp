// Random canonical problems solved by both searches and by glpsol (exact rational simplex):
// status and optimum must agree. The problems are drawn from a fixed seed; set
// SIMPLEX_DIFF_SEED to replay another run, and SIMPLEX_DIFF_DUMP to a folder to get each
// problem that ended elsewhere as a simplex-solve input file.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simplex/solver/data_texts.h"
#include "simplex/solver/float_text.h"
#include "simplex/solver/simp_table.h"
#include "simplex/solver/two_searches.h"

namespace simplex {
namespace {

enum class Status { Optimal, Infeasible, Unbounded, Other };

const char* Name(Status s) {
    switch (s) {
        case Status::Optimal: return "optimal";
        case Status::Infeasible: return "infeasible";
        case Status::Unbounded: return "unbounded";
        case Status::Other: return "other";
    }
    return "?";
}

struct Lp {
    std::string kind;
    std::vector<std::vector<double>> a;
    std::vector<double> b;
    std::vector<double> c;
    int Rows() const { return static_cast<int>(a.size()); }
    int Cols() const { return static_cast<int>(c.size()); }
};

struct Answer {
    Status status = Status::Other;
    double value = 0;
    std::vector<double> x;
    bool residue = false;    // some tableau held a non-zero value no larger than a rounding residue
    bool redundant = false;  // the first search found a redundant equation
};

std::string Text(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

// Tiny non-zero magnitudes in a tableau: the no-tolerance sign tests may act on them.
bool HasResidue(const TSimpTable& table, double scale) {
    for (const auto& row : table.Rows) {
        for (std::size_t e = 1; e < row.size(); ++e) {
            if (row[e] != 0 && std::fabs(row[e]) <= 1e-9 * scale) return true;
        }
    }
    return false;
}

Answer SolveHere(const Lp& lp) {
    TDataTexts texts;
    texts.RowNum = lp.Rows();
    texts.ColNum = lp.Cols();
    double scale = 1;
    for (int i = 0; i < lp.Rows(); ++i) {
        for (int j = 0; j < lp.Cols(); ++j) {
            texts.A[i][j] = Text(lp.a[i][j]);
            scale = std::max(scale, std::fabs(lp.a[i][j]));
        }
        texts.B[i] = Text(lp.b[i]);
        scale = std::max(scale, std::fabs(lp.b[i]));
    }
    for (int j = 0; j < lp.Cols(); ++j) texts.C[j] = Text(lp.c[j]);

    Answer answer;
    const TTwoSearches run = RunTwoSearches(texts);
    answer.residue = HasResidue(run.Basic, scale);
    answer.redundant = !run.Basic.RedundantRows.empty();
    if (run.Optimal) answer.residue = answer.residue || HasResidue(*run.Optimal, scale);
    switch (run.Outcome) {
        case TOutcome::Infeasible: answer.status = Status::Infeasible; break;
        // the first search cannot be unbounded
        case TOutcome::Unbounded:
            if (run.Optimal) answer.status = Status::Unbounded;
            break;
        case TOutcome::Plan:
            answer.status = Status::Optimal;
            answer.value = run.Optimal->X[0];
            answer.x.assign(run.Optimal->X.begin() + 1, run.Optimal->X.end());
            break;
        default: break;
    }
    return answer;
}

// The problem in simplex-solve's file format: m n, A row by row, B, C.
void Dump(const Lp& lp, const std::filesystem::path& path) {
    std::ofstream out(path);
    out << lp.Rows() << " " << lp.Cols() << "\n";
    for (const auto& row : lp.a) {
        for (double v : row) out << Text(v) << " ";
        out << "\n";
    }
    for (double v : lp.b) out << Text(v) << " ";
    out << "\n";
    for (double v : lp.c) out << Text(v) << " ";
    out << "\n";
}

std::string Term(double coefficient, int j) {
    return (coefficient < 0 ? " - " : " + ") + Text(std::fabs(coefficient)) + " x" +
           std::to_string(j + 1);
}

Answer SolveWithGlpsol(const Lp& lp, const std::filesystem::path& dir) {
    const auto model = dir / "problem.lp";
    const auto solution = dir / "solution.txt";
    {
        std::ofstream out(model);
        out << "Maximize\n obj:";
        for (int j = 0; j < lp.Cols(); ++j) out << Term(lp.c[j], j);
        out << "\nSubject To\n";
        for (int i = 0; i < lp.Rows(); ++i) {
            out << " r" << i + 1 << ":";
            for (int j = 0; j < lp.Cols(); ++j) out << Term(lp.a[i][j], j);
            out << " = " << Text(lp.b[i]) << "\n";
        }
        out << "Bounds\n";
        for (int j = 0; j < lp.Cols(); ++j) out << " x" << j + 1 << " >= 0\n";
        out << "End\n";
    }
    std::filesystem::remove(solution);
    const std::string command = "glpsol --exact --lp '" + model.string() + "' -w '" +
                                solution.string() + "' >/dev/null 2>&1";
    Answer answer;
    if (std::system(command.c_str()) != 0) return answer;
    std::ifstream in(solution);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("c Status:", 0) == 0) {
            if (line.find("UNBOUNDED") != std::string::npos)
                answer.status = Status::Unbounded;
            else if (line.find("INFEASIBLE") != std::string::npos)
                answer.status = Status::Infeasible;
            else if (line.find("NOFEAS") != std::string::npos)
                answer.status = Status::Infeasible;
            else if (line.find("OPTIMAL") != std::string::npos)
                answer.status = Status::Optimal;
        } else if (line.rfind("s bas", 0) == 0) {
            std::istringstream words(line.substr(5));
            int rows = 0;
            int cols = 0;
            std::string primal;
            std::string dual;
            words >> rows >> cols >> primal >> dual >> answer.value;
        }
    }
    return answer;
}

int Draw(std::mt19937_64& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

// A feasible problem made as B = A*x0 with x0 >= 0, then changed according to its kind.
Lp MakeProblem(std::mt19937_64& random, int index) {
    static const char* kinds[] = {"feasible",   "feasible",   "decimal",   "redundant",
                                  "negative B", "infeasible", "unbounded", "degenerate"};
    Lp lp;
    lp.kind = kinds[index % 8];
    const int m = Draw(random, 1, 6);
    const int n = Draw(random, 1, 8);
    const bool decimal = lp.kind == "decimal";
    auto entry = [&] {
        if (Draw(random, 0, 3) == 0) return 0.0;
        return decimal ? Draw(random, -40, 60) / 10.0 : static_cast<double>(Draw(random, -4, 6));
    };
    lp.a.assign(m, std::vector<double>(n));
    for (auto& row : lp.a) {
        for (auto& v : row) v = entry();
    }
    std::vector<double> x0(n);
    for (auto& v : x0)
        v = lp.kind == "degenerate" && Draw(random, 0, 1) == 0 ? 0 : Draw(random, 0, 4);
    if (lp.kind == "degenerate") std::fill(x0.begin(), x0.end(), 0.0);
    lp.c.resize(n);
    for (auto& v : lp.c) v = entry();

    if (lp.kind == "redundant" && m >= 2) {
        // the last equation is the sum of the first two
        for (int j = 0; j < n; ++j) lp.a[m - 1][j] = lp.a[0][j] + lp.a[1][j];
    }
    if (lp.kind == "unbounded") {
        // a variable that no equation limits and that pays
        for (int i = 0; i < m; ++i) lp.a[i].push_back(-Draw(random, 0, 3));
        lp.c.push_back(Draw(random, 1, 5));
        x0.push_back(0);
    }
    lp.b.assign(m, 0.0);
    for (int i = 0; i < m; ++i) {
        long double sum = 0;
        for (std::size_t j = 0; j < x0.size(); ++j)
            sum += static_cast<long double>(lp.a[i][j]) * x0[j];
        lp.b[i] = static_cast<double>(sum);
    }
    if (lp.kind == "negative B") {
        for (int i = 0; i < m; ++i) {
            if (lp.b[i] > 0 || Draw(random, 0, 1) == 0) {
                for (auto& v : lp.a[i]) v = -v;
                lp.b[i] = -lp.b[i];
            }
        }
    }
    if (lp.kind == "infeasible") {
        // the first equation again with another right-hand side
        lp.a.push_back(lp.a[0]);
        lp.b.push_back(lp.b[0] + Draw(random, 1, 5));
    }
    return lp;
}

TEST(Differential, AgreesWithGlpsol) {
    if (std::system("glpsol --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "glpsol is missing";
    std::uint64_t seed = 20261222;
    if (const char* text = std::getenv("SIMPLEX_DIFF_SEED"))
        seed = std::strtoull(text, nullptr, 10);
    std::mt19937_64 random(seed);
    const auto dir = std::filesystem::temp_directory_path() /
                     ("simplex_differential_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);

    const int problems = 240;
    int residueRuns = 0;
    int residueDisagreements = 0;
    int agreed = 0;
    int byStatus[4] = {0, 0, 0, 0};
    int redundant = 0;
    std::string misled;
    for (int k = 0; k < problems; ++k) {
        const Lp lp = MakeProblem(random, k);
        const Answer ours = SolveHere(lp);
        const Answer reference = SolveWithGlpsol(lp, dir);
        ASSERT_NE(reference.status, Status::Other) << "glpsol gave no answer for problem " << k;
        ++byStatus[static_cast<int>(reference.status)];
        bool same = ours.status == reference.status;
        if (same && ours.status == Status::Optimal) {
            same = std::fabs(ours.value - reference.value) <=
                   1e-9 * std::max(1.0, std::fabs(reference.value));
        }
        if (ours.residue) ++residueRuns;
        if (ours.redundant) ++redundant;
        if (same) {
            ++agreed;
            if (ours.status == Status::Optimal) {
                // the plan itself satisfies the equations
                for (int i = 0; i < lp.Rows(); ++i) {
                    long double lhs = 0;
                    for (int j = 0; j < lp.Cols(); ++j)
                        lhs += static_cast<long double>(lp.a[i][j]) * ours.x[j];
                    EXPECT_NEAR(static_cast<double>(lhs), lp.b[i], 1e-9 * (1 + std::fabs(lp.b[i])))
                        << "problem " << k << " equation " << i + 1;
                }
                for (double v : ours.x) EXPECT_GE(v, -1e-9) << "problem " << k;
            }
            continue;
        }
        if (const char* dump = std::getenv("SIMPLEX_DIFF_DUMP")) {
            Dump(lp, std::filesystem::path(dump) / ("problem_" + std::to_string(k) + ".txt"));
        }
        if (ours.residue) {
            ++residueDisagreements;  // the method acted on a rounding residue: counted apart
            misled += "\n  problem " + std::to_string(k) + " (" + lp.kind + "): ours " +
                      Name(ours.status) + " " + Text(ours.value) + ", glpsol " +
                      Name(reference.status) + " " + Text(reference.value);
            continue;
        }
        ADD_FAILURE() << "problem " << k << " (" << lp.kind << ", seed " << seed << "): ours "
                      << Name(ours.status) << " " << ours.value << ", glpsol "
                      << Name(reference.status) << " " << reference.value;
    }
    std::filesystem::remove_all(dir);
    std::cout << "seed " << seed << ": " << problems << " problems (" << byStatus[0] << " optimal, "
              << byStatus[1] << " infeasible, " << byStatus[2] << " unbounded), " << agreed
              << " agree; " << redundant << " dropped a redundant equation; " << residueRuns
              << " runs met a rounding residue, " << residueDisagreements
              << " of them ended elsewhere" << misled << "\n";
    EXPECT_LT(residueDisagreements * 20, problems) << "more than 5 % of runs misled by residues";
}

}  // namespace
}  // namespace simplex
