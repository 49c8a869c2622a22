// A whole run of the results window's model, with the problem as typed given to its record, as
// the terminal program and the window give it, and the parts of the record the tests read.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "quarvex/outputs/handout_document.h"
#include "quarvex/run/results_run.h"

struct HandoutRun {
    // Builds the problem, opens the run and calls `press` with it (no presses: "Авто" to the end).
    explicit HandoutRun(CTypedProblem problem, std::function<void(HandoutRun&)> press = {},
                        int mode = 0)
        : typed(problem) {
        built = !store.Build(problem).m_refusal.has_value();
        if (!built) return;
        run = std::make_unique<CResultsRun>(store, CRunSettings{.m_nNumberMode = mode});
        run->SetTypedProblem(typed);
        run->Open();
        if (press) {
            press(*this);
        } else {
            for (int i = 0; i < 1000 && run->IsAutoEnabled(); ++i) run->OnAuto();
        }
        const CRunRecord& record = run->Record();
        for (const CShownTable& table : record.Shown()) {
            shown.push_back(*table.m_grid);
            keys.push_back(table.m_ledTo);
        }
        messages = record.Messages();
        canonical = record.CanonicalForm();
    }
    CHandout Make(const std::vector<CHandoutSection>& extra = {}) const {
        return MakeHandout(run->Record(), extra);
    }

    CTypedProblem typed;
    CProblemStore store;
    bool built = false;
    std::unique_ptr<CResultsRun> run;
    // From the record at the end of the presses: every table shown, the key elements that led
    // to each, the message boxes and the canonical form.
    std::vector<CSnapshot> shown;
    std::vector<std::vector<CKeyElement>> keys;
    CRunMessages messages;
    CCanonicalForm canonical;
};

// The tableaux of a handout, in order.
inline std::vector<const CHandoutTable*> Tableaux(const CHandout& handout) {
    std::vector<const CHandoutTable*> out;
    for (const CHandoutSection& section : handout.m_sections)
        for (const CHandoutBlock& block : section.m_blocks)
            if (block.m_table && block.m_table->m_bTableau) out.push_back(&*block.m_table);
    return out;
}
