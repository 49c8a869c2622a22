#pragma once
// A problem solved by both searches of the classic solver, as the menu command "Исходные данные"
// runs them, without the windows.

#include <functional>
#include <optional>

#include "simplex/solver/simp_table.h"

namespace simplex {

class TDataSource;

struct TTwoSearches {
    TSimpTable Basic;                   // the first search: the basic (reference) solution
    std::optional<TSimpTable> Optimal;  // the second search, when it started
    // Plan: both searches ended and Optimal holds the optimal plan. Infeasible, Unbounded or
    // Stalled: the search that ended so (the first, when Optimal is empty). OutOfMemory: the search
    // that ran out (the first, when Optimal is empty) holds the tableaux it made, without
    // TakeSolution; a search before it is complete.
    TOutcome Outcome = TOutcome::Plan;
    // The control stopped the run before it ended: nothing of it is an answer, and a window shows
    // nothing of it.
    bool Stopped = false;
};

// What a caller gives RunTwoSearches to follow a run and stop it: asked before every step of
// either search with the number of tableaux both searches have made so far; false stops the run.
// It is asked on the thread the run runs on.
struct TRunControl {
    std::function<bool(int tableaux)> GoOn;
};

// The first search from the data; TakeSolution; then, only when it ended with a plan, the second
// search from the basis it reached, and TakeSolution. Both searches take the given settings. A cell
// that is not a number throws TConvertError from the first search's LoadData, before anything has
// run.
TTwoSearches RunTwoSearches(const TDataSource& data, const TSearchSettings& settings = {});
// The same run, which `control` follows and can stop (Stopped). Unstopped, it is the run above.
TTwoSearches RunTwoSearches(const TDataSource& data, const TSearchSettings& settings,
                            const TRunControl& control);

}  // namespace simplex
