#include "simplex/solver/two_searches.h"

#include <new>

namespace simplex {

namespace {

// Runs a load and its search; false when the storage ran out on the way ("Ошибка памяти").
template <class Steps>
bool Stored(Steps steps) {
    try {
        steps();
        return true;
    } catch (const TMemoryError&) {
    } catch (const std::bad_alloc&) {}
    return false;
}

}  // namespace

TTwoSearches RunTwoSearches(const TDataSource& data, const TSearchSettings& settings) {
    TTwoSearches run;
    run.Basic.Settings = settings;
    run.Outcome = TOutcome::OutOfMemory;
    if (!Stored([&] {
            run.Basic.LoadData(data);
            run.Basic.RunSearch();
        })) {
        return run;
    }
    run.Basic.TakeSolution(false);
    run.Outcome = run.Basic.Outcome();
    if (run.Outcome != TOutcome::Plan) return run;

    TSimpTable& optimal = run.Optimal.emplace(settings);
    if (!Stored([&] {
            optimal.LoadFromBasic(run.Basic);
            optimal.RunSearch();
        })) {
        run.Outcome = TOutcome::OutOfMemory;
        return run;
    }
    optimal.TakeSolution(true);
    run.Outcome = optimal.Outcome();
    return run;
}

}  // namespace simplex
