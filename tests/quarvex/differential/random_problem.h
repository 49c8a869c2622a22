// Random problems for the tests against glpsol: each written as the editor's typed problem and as
// a model for glpsol, from one seed series (QUARVEX_DIFFERENTIAL_SEED replays another).
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "quarvex/problem/typed_problem.h"
#include "tests/support/glpsol.h"

// A coefficient in halves: value = halves / 2, typed as an integer or as "k/2".
struct CHalf {
    int halves = 0;
    std::string Typed() const {
        return halves % 2 == 0 ? std::to_string(halves / 2) : std::to_string(halves) + "/2";
    }
    double Value() const { return halves / 2.0; }  // exact in a double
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

    // The same problem for glpsol.
    CLinearProgram Program() const {
        auto values = [](const std::vector<CHalf>& halves) {
            std::vector<double> out;
            for (const CHalf& h : halves) out.push_back(h.Value());
            return out;
        };
        CLinearProgram lp;
        lp.maximize = max;
        lp.objective = values(c);
        for (const auto& row : a) lp.rows.push_back(values(row));
        lp.relations = signs;
        lp.rhs = values(b);
        return lp;
    }
};

inline CRandomProblem MakeRandomProblem(std::mt19937_64& random) {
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

// A dense size x size problem with integer coefficients -9..9 in every cell, each relation sign
// and goal at random. Three problems in four get right-hand sides that leave room around a chosen
// non-negative plan, so that they have plans; the others take right-hand sides -9..9 and mostly
// have none. Their exact values outgrow 64 bits within a few steps.
inline CRandomProblem MakeDenseProblem(std::mt19937_64& random, int size) {
    auto draw = [&random](int low, int high) {
        return low + static_cast<int>(random() % static_cast<std::uint64_t>(high - low + 1));
    };
    CRandomProblem p;
    p.m = p.n = size;
    p.max = draw(0, 1) == 1;
    const bool feasible = draw(0, 3) != 0;
    std::vector<int> plan;
    for (int j = 0; j < p.n; ++j) plan.push_back(draw(0, 2) == 0 ? draw(1, 3) : 0);
    static const char* const kSigns[] = {"<=", ">=", "="};
    for (int i = 0; i < p.m; ++i) {
        std::vector<CHalf> row;
        int activity = 0;
        for (int j = 0; j < p.n; ++j) {
            row.push_back(CHalf{2 * draw(-9, 9)});
            activity += row.back().halves * plan[static_cast<std::size_t>(j)];
        }
        p.a.push_back(row);
        const std::string sign = kSigns[draw(0, 2)];
        p.signs.push_back(sign);
        const int room = 2 * draw(0, 5);
        p.b.push_back(!feasible      ? CHalf{2 * draw(-9, 9)}
                      : sign == "="  ? CHalf{activity}
                      : sign == "<=" ? CHalf{activity + room}
                                     : CHalf{activity - room});
    }
    for (int j = 0; j < p.n; ++j) p.c.push_back(CHalf{2 * draw(-9, 9)});
    return p;
}

inline std::uint64_t SeriesSeed() {
    std::uint64_t seed = 20261222;
    if (const char* text = std::getenv("QUARVEX_DIFFERENTIAL_SEED"))
        seed = std::strtoull(text, nullptr, 10);
    return seed;
}

// A folder of its own for glpsol's files, removed at the end.
struct CScratch {
    CScratch()
        : dir(std::filesystem::temp_directory_path() /
              ("quarvex_differential_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir);
    }
    ~CScratch() { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};
