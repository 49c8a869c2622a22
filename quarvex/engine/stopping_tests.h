// The tests that end a run of the big-M method and the texts that report its outcome.
//
// The plan of a table is the vector of the own variables 1..n: a variable basic in row i has the
// value [i][1], every other one 0. The objective value is [m+1][1] for "Max" and its negation for
// "Min" (the table holds the maximisation form).
#pragma once

#include <string>
#include <vector>

#include "quarvex/engine/problem_store.h"
#include "texts/texts.h"

// Captions of the outcome boxes, and their texts: marked for the catalog here, translated (Tr)
// where a box is made.
inline constexpr const char* kFailureCaption = lp::texts::N_("Ошибка");    // warning icon
inline constexpr const char* kResultCaption = lp::texts::N_("Результат");  // information icon

inline constexpr const char* kUnboundedText =
    lp::texts::N_("Нет оптимального плана\nФункция не ограничена на множестве планов");
inline constexpr const char* kArtificialText =
    lp::texts::N_("Нет оптимального плана\nСреди базисов содержится искусственный базис");
// An artificial variable left in the basis although the problem has plans: the penalty
// M = 10000 is too small against the problem's own coefficients, so the big-M table cannot
// tell the answer.
inline constexpr const char* kSmallMText = lp::texts::N_(
    "Нет ответа при M = 10000\nИскусственная переменная осталась в базисе, хотя у задачи есть "
    "планы: "
    "число M = 10000 слишком мало по сравнению с коэффициентами задачи. Уменьшите коэффициенты "
    "(например, разделите целевую функцию на общий множитель) и вычислите снова");
inline constexpr const char* kManyOptimaText =
    lp::texts::N_("Бесконечное множество оптимальных планов \n");
inline constexpr const char* kManyOptimaJoint = " + (1-k) ";

// First variable k with a negative estimate whose column is strictly negative in every row
// 1..m (a zero entry keeps it from counting), or 0. Such a column shows at once that the
// objective is unbounded, before any step is chosen.
int FindUnboundedColumn(const CProblemStore& store);

// True when some row has an artificial basic variable with a non-zero value: no plan of the
// problem exists. An artificial variable basic at value 0 leaves a feasible plan.
bool HasArtificialWithValue(const CProblemStore& store);
// True when some row has an artificial basic variable, whatever its value.
bool HasArtificialBasic(const CProblemStore& store);
// True when some row 1..m with an artificial basic variable has a non-zero entry in column k:
// a step along k would change that artificial variable, so an unbounded ray along k is no ray
// of the problem's own plans.
bool ArtificialMovesAlong(const CProblemStore& store, int k);
// The first row 1..m whose basic variable has a negative value, or 0. Only steps on key elements
// chosen by hand can lead there; the basic solution of such a table is no plan at all, so no
// estimate row says anything about an optimum.
int FindNegativeValueRow(const CProblemStore& store);

// Whether the constraints of the problem have a plan at all (x >= 0 with every row satisfied),
// decided exactly from a starting table of the build: the sum of the artificial variables is
// minimised by the simplex method with Bland's rule, and a plan exists when it reaches 0.
// The big-M run cannot tell an empty set of plans from an unbounded objective when it finds an
// unbounded column while an artificial variable still has a value; this settles it.
// May raise CFractionMemory.
bool HasFeasiblePlan(const CProblemStore& start);

// The first own or slack variable that is not basic, has a zero estimate, has a positive entry
// in its column, no negative entry in a row of an artificial basic variable (which is 0 at an
// optimum that is a plan) and whose step (on the key row ChooseKeyRow gives) changes the plan: a step on it
// moves to another optimal vertex. 0 when there is none, and the plan is then reported as the
// optimum. (A zero-estimate column without a positive entry only leads along an unbounded edge of
// optimal plans of the same value, not to a second vertex; one whose key row has a zero
// right-hand side gives a degenerate step that leaves the plan as it is.) May raise
// CFractionMemory.
int FindAlternativeColumn(const CProblemStore& store);

// The plan of the table as it stands: the values of the own variables 1..n.
std::vector<CFraction> PlanValues(const CProblemStore& store);
// The objective value of the table's plan, for the problem's own goal ("Min" negated back).
CFraction ObjectiveValue(const CProblemStore& store);

// The answer texts show numbers in the run's number mode (0 common fractions, 1 decimals).
// "(v1, v2, ..., vn)", with "\r\nf(x*)= " and the objective value when asked.
std::string PlanText(const CProblemStore& store, int numberMode, bool withValue);
// "(v1, v2, ..., vn)" of the given values of the own variables.
std::string PlanText(int numberMode, const std::vector<CFraction>& plan);

// "x" or, for a dual in the editor, "y".
std::string PlanLetter(const CProblemStore& store);
// "План оптимален x* = " + plan with value.
std::string UniqueOptimumBoxText(const CProblemStore& store, int numberMode);
// "Получен оптимальный план x* = " + plan with value + "\r\n".
std::string UniqueOptimumLogText(const CProblemStore& store, int numberMode);
// "x* = k" + plan without value: the first end of the segment of optimal plans.
std::string FirstOptimumText(const CProblemStore& store, int numberMode);
// The same for a plan the table held before a step.
std::string FirstOptimumText(const CProblemStore& store, int numberMode,
                             const std::vector<CFraction>& plan);
