#include "simplex/solver/run_texts.h"

#include "simplex/solver/simp_table.h"

namespace simplex {

std::string NoOptimalSearchText(const TSimpTable& basic) {
    if (basic.Infeasible)
        return "  Плана нет: задача не допустима, оптимальное решение не искалось ";
    if (basic.Unsolvable) return "  Задача не разрешима: оптимальное решение не искалось ";
    return {};
}

}  // namespace simplex
