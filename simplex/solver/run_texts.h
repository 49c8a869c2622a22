#pragma once
// What a result window says about a run that gave it nothing to show.

#include <string>

namespace simplex {

class TSimpTable;

// The line of the window "Оптимальное решение" when the first search of a run ended without a
// plan to start the second from: the problem has no plan (infeasible), or the first search found
// it unsolvable. Empty when the first search ended with a plan.
std::string NoOptimalSearchText(const TSimpTable& basic);

}  // namespace simplex
