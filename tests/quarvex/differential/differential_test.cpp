// The engine against an independent solver: random small problems with all three relation signs,
// both goals, feasible, infeasible and unbounded ones, solved by the big-M run ("Результат") and by
// glpsol in exact arithmetic. Status and optimum must agree; the only disagreement the method
// allows is big-M calling the objective unbounded on a problem that has no plan at all.
//
// Replay: QUARVEX_DIFFERENTIAL_SEED=<seed> picks another series; a failure prints the seed, the
// case number, the problem file (for quarvex-solve) and the LP file (for glpsol).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "quarvex/engine/problem_store.h"
#include "quarvex/problem/problem_file.h"
#include "quarvex/results/results_run.h"
#include "tests/quarvex/cli/run_program.h"

namespace {

// A coefficient in halves: value = halves / 2, typed as an integer or as "k/2".
struct CHalf {
    int halves = 0;
    std::string Typed() const {
        return halves % 2 == 0 ? std::to_string(halves / 2) : std::to_string(halves) + "/2";
    }
    std::string Decimal() const {
        std::ostringstream out;
        out << halves / 2;
        if (halves % 2) out << ".5";
        std::string text = out.str();
        if (halves < 0 && halves / 2 == 0) text = "-" + text;  // -1/2 is "-0.5"
        return text;
    }
};

struct CRandomProblem {
    int m = 0, n = 0;
    bool max = true;
    std::vector<std::vector<CHalf>> a;
    std::vector<std::string> signs;
    std::vector<CHalf> b, c;

    CTypedProblem Typed() const {
        CTypedProblem p;
        p.m_nEquations = m;
        p.m_nVariables = n;
        p.SetupGrids();
        for (int i = 0; i < m; ++i) {
            for (int j = 0; j < n; ++j) p.MatrixCell(i + 1, j) = a[i][j].Typed();
            p.MatrixCell(i + 1, n) = signs[i];
            p.MatrixCell(i + 1, n + 1) = b[i].Typed();
        }
        for (int j = 0; j < n; ++j) p.FunctionCell(j) = c[j].Typed();
        p.m_strGoal = max ? "Max" : "Min";
        return p;
    }

    std::string Lp() const {
        std::ostringstream out;
        auto terms = [&](const std::vector<CHalf>& row) {
            for (int j = 0; j < n; ++j) {
                const bool negative = row[j].halves < 0;
                out << (negative ? " - "
                        : j      ? " + "
                                 : " ")
                    << CHalf{std::abs(row[j].halves)}.Decimal() << " x" << j + 1;
            }
        };
        out << (max ? "Maximize\n obj:" : "Minimize\n obj:");
        terms(c);
        out << "\nSubject To\n";
        for (int i = 0; i < m; ++i) {
            out << " c" << i + 1 << ":";
            terms(a[i]);
            out << " " << signs[i] << " " << b[i].Decimal() << "\n";
        }
        out << "End\n";
        return out.str();
    }
};

CRandomProblem MakeRandomProblem(std::mt19937_64& random) {
    auto draw = [&random](int low, int high) {
        return low + static_cast<int>(random() % static_cast<std::uint64_t>(high - low + 1));
    };
    auto half = [&](int low, int high) {
        // Mostly integers, now and then a half.
        const int whole = draw(low, high);
        return CHalf{2 * whole + (draw(0, 5) == 0 ? (whole < 0 ? -1 : 1) : 0)};
    };
    CRandomProblem p;
    p.m = draw(1, 4);
    p.n = draw(1, 4);
    p.max = draw(0, 1) == 1;
    // Two problems in three get right-hand sides that leave room around a chosen plan, so that
    // they have plans; the others are left to chance and mostly have none.
    const bool feasible = draw(0, 2) != 0;
    std::vector<int> plan;
    for (int j = 0; j < p.n; ++j) plan.push_back(draw(0, 3));
    static const char* const kSigns[] = {"<=", ">=", "="};
    for (int i = 0; i < p.m; ++i) {
        std::vector<CHalf> row;
        int activity = 0;  // in halves
        for (int j = 0; j < p.n; ++j) {
            row.push_back(draw(0, 3) == 0 ? CHalf{0} : half(-4, 5));
            activity += row.back().halves * plan[static_cast<std::size_t>(j)];
        }
        p.a.push_back(row);
        const char* sign = kSigns[draw(0, 2)];
        p.signs.push_back(sign);
        const int room = 2 * draw(0, 2);
        const std::string s = sign;
        p.b.push_back(!feasible ? half(-4, 9)
                                : CHalf{s == "="    ? activity
                                        : s == "<=" ? activity + room
                                                    : activity - room});
    }
    for (int j = 0; j < p.n; ++j) p.c.push_back(half(-4, 5));
    return p;
}

enum class CStatus { Optimal, Unbounded, Infeasible, Other };
const char* StatusName(CStatus s) {
    switch (s) {
        case CStatus::Optimal: return "optimal";
        case CStatus::Unbounded: return "unbounded";
        case CStatus::Infeasible: return "infeasible";
        default: return "other";
    }
}

struct CAnswer {
    CStatus status = CStatus::Other;
    long double value = 0;  // the optimum, when there is one
    std::string exact;      // the engine's fraction text
    std::string detail;
};

CAnswer SolveWithEngine(const CRandomProblem& random) {
    CTypedProblem problem = random.Typed();
    CProblemStore store;
    if (auto refusal = store.Build(problem)) return {CStatus::Other, 0, "", refusal->m_strText};
    CResultsRun run(store);
    run.Open();
    run.OnResult();
    CAnswer answer;
    switch (run.Outcome()) {
        case CRunOutcome::Unique:
        case CRunOutcome::Many: {
            answer.status = CStatus::Optimal;
            CFraction f = store.m_table[store.IndexRow()][1];
            if (!random.max) f = f * CFraction(-1);
            answer.exact = f.ToString();
            f.ToImproper();
            answer.value = f.m_nDen == 0 ? 0
                                         : static_cast<long double>(f.m_nNum) /
                                               static_cast<long double>(f.m_nDen);
            break;
        }
        case CRunOutcome::Unbounded: answer.status = CStatus::Unbounded; break;
        case CRunOutcome::Artificial: answer.status = CStatus::Infeasible; break;
        default:
            answer.status = CStatus::Other;
            answer.detail = OutcomeName(run.Outcome());
            break;
    }
    return answer;
}

// glpsol --exact writes its basic solution with -w: "s bas ROWS COLS PRIM DUAL OBJ", where PRIM
// and DUAL are f (feasible), i (infeasible), n (no feasible solution) or u (undefined), and OBJ is
// printed with 15 significant digits.
CAnswer SolveWithGlpsol(const CRandomProblem& random, const std::filesystem::path& dir) {
    const auto lp = dir / "problem.lp";
    const auto sol = dir / "problem.sol";
    std::filesystem::remove(sol);
    std::ofstream(lp) << random.Lp();
    const CProgramRun run =
        RunProgram("glpsol", {"--lp", lp.string(), "--exact", "-w", sol.string()});
    CAnswer answer;
    std::ifstream in(sol);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("s bas ", 0) != 0) continue;
        std::istringstream words(line.substr(6));
        int rows = 0, cols = 0;
        std::string prim, dual;
        long double value = 0;
        words >> rows >> cols >> prim >> dual >> value;
        answer.value = value;
        if (prim == "f" && dual == "f")
            answer.status = CStatus::Optimal;
        else if (prim == "f" && dual == "n")
            answer.status = CStatus::Unbounded;
        else if (prim == "n" || prim == "i")
            answer.status = CStatus::Infeasible;
        answer.detail = line;
    }
    if (answer.detail.empty())
        answer.detail = "no solution file; glpsol said: " + run.m_strOut + run.m_strErr;
    return answer;
}

TEST(Differential, EngineAgreesWithGlpsolOnRandomSmallProblems) {
    ASSERT_EQ(RunProgram("glpsol", {"--version"}).m_nStatus, 0) << "glpsol (glpk-utils) is needed";
    std::uint64_t seed = 20261222;
    if (const char* text = std::getenv("QUARVEX_DIFFERENTIAL_SEED"))
        seed = std::strtoull(text, nullptr, 10);
    const auto dir = std::filesystem::temp_directory_path() /
                     ("quarvex_differential_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);

    constexpr int kProblems = 300;
    int counts[4] = {0, 0, 0, 0};
    int allowed = 0;
    int signs[3] = {0, 0, 0};
    int goals[2] = {0, 0};
    for (int index = 0; index < kProblems; ++index) {
        std::mt19937_64 random(seed * 1000003u + static_cast<std::uint64_t>(index));
        const CRandomProblem problem = MakeRandomProblem(random);
        for (const std::string& s : problem.signs) ++signs[s == "<=" ? 0 : s == ">=" ? 1 : 2];
        ++goals[problem.max ? 0 : 1];
        const CAnswer engine = SolveWithEngine(problem);
        const CAnswer glpk = SolveWithGlpsol(problem, dir);
        ++counts[static_cast<int>(glpk.status)];

        const auto file = std::get<std::string>(ProblemToFileText(problem.Typed()));
        const std::string replay =
            "seed " + std::to_string(seed) + ", case " + std::to_string(index) +
            "\nproblem file:\n" + file + "\nLP file:\n" + problem.Lp() + "glpsol: " + glpk.detail +
            "\nengine: " + StatusName(engine.status) + " " + engine.exact + " " + engine.detail;
        if (engine.status == CStatus::Unbounded && glpk.status == CStatus::Infeasible) {
            ++allowed;  // big-M's own weakness: no plan, yet a column with no positive entry
            continue;
        }
        ASSERT_NE(glpk.status, CStatus::Other) << replay;
        ASSERT_EQ(engine.status, glpk.status) << replay;
        if (engine.status == CStatus::Optimal) {
            const long double tolerance = 1e-12L * std::max<long double>(1, std::fabs(glpk.value));
            EXPECT_LE(std::fabs(engine.value - glpk.value), tolerance) << replay;
        }
    }
    std::filesystem::remove_all(dir);
    std::printf(
        "seed %llu: %d optimal, %d unbounded, %d infeasible; big-M called %d problems without a "
        "plan "
        "unbounded\n",
        static_cast<unsigned long long>(seed), counts[0], counts[1], counts[2], allowed);
    // The series must reach every kind of problem it is meant to compare.
    EXPECT_GT(counts[0], 0);
    EXPECT_GT(counts[1], 0);
    EXPECT_GT(counts[2], 0);
    EXPECT_GT(signs[0] * signs[1] * signs[2], 0);
    EXPECT_GT(goals[0] * goals[1], 0);
}

}  // namespace
