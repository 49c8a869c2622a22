/*
 * Turns the first search's outcome flags into a translated line, testing infeasible before
 * unsolvable as Outcome() does.
 */
#include "simplex/solver/run_texts.h"

#include "simplex/solver/simp_table.h"
#include "texts/texts.h"

namespace simplex {

std::string NoOptimalSearchText(const TSimpTable& basic) {
    if (basic.Infeasible)
        return lp::texts::Tr("  Плана нет: задача не допустима, оптимальное решение не искалось ");
    if (basic.Unsolvable)
        return lp::texts::Tr("  Задача не разрешима: оптимальное решение не искалось ");
    // A stalled search leaves both flags false, so it also ends here.
    return {};
}

}  // namespace simplex
