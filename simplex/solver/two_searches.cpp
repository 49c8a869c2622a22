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
    return RunTwoSearches(data, settings, {});
}

TTwoSearches RunTwoSearches(const TDataSource& data, const TSearchSettings& settings,
                            const TRunControl& control) {
    TTwoSearches run;
    run.Basic.Settings = settings;
    // Asked before each step; a stop leaves the search where it is and the run marked.
    auto goOn = [&]() {
        if (!control.GoOn) return true;
        const int tableaux = run.Basic.TableCount + (run.Optimal ? run.Optimal->TableCount : 0);
        return control.GoOn(tableaux);
    };
    std::function<bool()> asked;
    if (control.GoOn) asked = goOn;
    run.Outcome = TOutcome::OutOfMemory;
    if (!Stored([&] {
            run.Basic.LoadData(data);
            run.Stopped = !run.Basic.RunSearch(asked);
        })) {
        return run;
    }
    if (run.Stopped) return run;
    run.Basic.TakeSolution(false);
    run.Outcome = run.Basic.Outcome();
    if (run.Outcome != TOutcome::Plan) return run;

    TSimpTable& optimal = run.Optimal.emplace(settings);
    if (!Stored([&] {
            optimal.LoadFromBasic(run.Basic);
            run.Stopped = !optimal.RunSearch(asked);
        })) {
        run.Outcome = TOutcome::OutOfMemory;
        return run;
    }
    if (run.Stopped) return run;
    optimal.TakeSolution(true);
    run.Outcome = optimal.Outcome();
    return run;
}

}  // namespace simplex
