// A whole run of the results window's model with everything a handout is made of kept, as the
// terminal program and the window keep it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "quarvex/outputs/handout.h"
#include "quarvex/run/results_run.h"

struct HandoutRun {
    // Builds the problem, opens the run and calls `press` with it (no presses: "Авто" to the end).
    explicit HandoutRun(CTypedProblem problem, std::function<void(HandoutRun&)> press = {},
                        int mode = 0)
        : typed(problem) {
        store.m_settings.m_nNumberMode = mode;
        built = !store.Build(problem).m_refusal.has_value();
        if (!built) return;
        canonical = TakeCanonicalForm(store);
        run = std::make_unique<CResultsRun>(store);
        run->SetShowListener(
            [this](const std::shared_ptr<const CSnapshot>& grid) { shown.push_back(*grid); });
        Keep(run->Open());
        if (press) {
            press(*this);
        } else {
            for (int i = 0; i < 1000 && run->IsAutoEnabled(); ++i) Keep(run->OnAuto());
        }
    }
    void Keep(const CRunMessages& raised) {
        messages.insert(messages.end(), raised.begin(), raised.end());
    }
    CHandout Make(std::vector<CHandoutSection> extra = {}) const {
        std::vector<const CSnapshot*> grids;
        for (const CSnapshot& grid : shown) grids.push_back(&grid);
        // As the terminal program and the window make it: with the sensitivity report of an
        // optimum.
        CHandoutRun record =
            WithSensitivity(HandoutRunOf(&typed, canonical, *run, std::move(grids), messages), *run);
        record.m_extraSections.insert(record.m_extraSections.end(), extra.begin(), extra.end());
        return MakeHandout(record);
    }

    CTypedProblem typed;
    CProblemStore store;
    bool built = false;
    CCanonicalForm canonical;
    std::unique_ptr<CResultsRun> run;
    std::vector<CSnapshot> shown;
    CRunMessages messages;
};

// The tableaux of a handout, in order.
inline std::vector<const CHandoutTable*> Tableaux(const CHandout& handout) {
    std::vector<const CHandoutTable*> out;
    for (const CHandoutSection& section : handout.m_sections)
        for (const CHandoutBlock& block : section.m_blocks)
            if (block.m_table && block.m_table->m_bTableau) out.push_back(&*block.m_table);
    return out;
}
