// A problem with two variables as the plane picture of the graphical method reads it: every
// constraint a1·x1 + a2·x2 (<=|>=|=) b as exact numbers, the objective c1·x1 + c2·x2 with its
// goal, and the names of the two axes. The variables are x1, x2 >= 0 as in every problem of the
// editor.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "quarvex/numbers/fraction.h"
#include "quarvex/problem/typed_problem.h"
#include "texts/texts.h"

// Caption of the window and of every message about the picture (in Russian; shown translated).
inline constexpr const char* kPlaneCaption = lp::texts::N_("Графический метод");
// The refusal of a problem that has not exactly two variables (in Russian; the reading gives it
// translated).
inline constexpr const char* kPlaneTwoVariablesText =
    lp::texts::N_("Графический метод строится для задачи с двумя переменными");

enum class CRelation { LessEqual, GreaterEqual, Equal };

// One constraint a1·x1 + a2·x2 (relation) b; constraint i of the problem is row i - 1.
struct CPlaneRow {
    CFraction m_a1;
    CFraction m_a2;
    CRelation m_relation = CRelation::LessEqual;
    CFraction m_b;
};

struct CPlaneProblem {
    std::vector<CPlaneRow> m_rows;
    CFraction m_c1;
    CFraction m_c2;
    bool m_bMax = true;
    // Names of the axes: the column headers of the editor (captions, "x1", "x2", or "y1", "y2"
    // for a dual).
    std::string m_strAxis1 = "x1";
    std::string m_strAxis2 = "x2";
    // The editor holds a dual problem: its plan is called y*.
    bool m_bDual = false;
};

// The plane problem of a typed problem, or the refusal text: a problem that has not exactly two
// variables, or a cell that does not pass the editor's check (its message).
struct CPlaneReading {
    std::optional<CPlaneProblem> m_problem;
    std::string m_strRefusal;
};
CPlaneReading ReadPlaneProblem(const CTypedProblem& typed);

// "(3, 1)" or "(3.000, 1.000)".
std::string PlanePointText(const CFraction& x, const CFraction& y, int numberMode);
// "x1 + 3x2 ≤ 6" with the axis names and "≤", "≥", "=" as relation signs; a dot stands between a
// coefficient and a name that would run together: "1/2·x1", "8·Столы".
std::string PlaneRowText(const CPlaneProblem& problem, const CPlaneRow& row, int numberMode);
// "3x1 + 2x2 → max".
std::string PlaneObjectiveText(const CPlaneProblem& problem, int numberMode);
