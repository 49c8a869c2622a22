/*
 * Makes the texts and reports of a run when an output first asks for them and keeps them in
 * mutable members behind const methods. The canonical form is read from the engine's starting
 * table, the sensitivity report from the engine as it stands, so a command resets only the latter.
 */
#include "quarvex/run/run_record.h"

#include <new>

#include "quarvex/engine/integer_rows.h"
#include "quarvex/run/tableau_text.h"

const char* IconName(CMessageIcon icon) {
    switch (icon) {
        case CMessageIcon::Information: return "information";
        case CMessageIcon::Warning: return "warning";
        case CMessageIcon::Exclamation: return "exclamation";
    }
    return "information";
}

CCanonicalForm TakeCanonicalForm(const CProblemStore& store, int numberMode) {
    CCanonicalForm form;
    form.m_nOwn = store.m_nVariables;
    form.m_nSlack = store.m_nSlack;
    form.m_bMin = store.IsMin();
    for (int k = 1; k <= store.m_nColumns; ++k) {
        form.m_names.push_back(HeaderName(store, k));
        // Row 0 holds the objective and column 1 the right-hand sides, so variable k is in column
        // k + 1: with 3 variables, each equation below reads columns 2, 3, 4, then 1.
        const CFraction& c = store.m_table[0][k + 1];
        form.m_objective.push_back(store.IsArtificial(k) ? "-M" : NumberText(numberMode, c));
    }
    for (int i = 1; i <= store.m_nEquations; ++i) {
        std::vector<std::string> row;
        for (int k = 1; k <= store.m_nColumns; ++k)
            row.push_back(NumberText(numberMode, store.m_table[i][k + 1]));
        row.push_back(NumberText(numberMode, store.m_table[i][1]));
        form.m_rows.push_back(std::move(row));
    }
    return form;
}

const CCanonicalForm& CRunRecord::CanonicalForm() const {
    if (!m_canonical) {
        // The run changes the store's table in place; the engine keeps the starting table, so
        // the form is made only for an output that shows it.
        if (!m_bOpened) {
            // Not stored in m_canonical, so a call after the run opens still builds the form.
            static const CCanonicalForm kNone;
            return kNone;
        }
        m_canonical = TakeCanonicalForm(m_engine.StartingTable(), m_nNumberMode);
    }
    return *m_canonical;
}

CSnapshotList CRunRecord::ExportedSnapshots() const {
    CSnapshotList out;
    for (const CShownTable& table : m_shown)
        if (table.m_bExported) out.push_back(table.m_grid);
    return out;
}

// Counts by the flag alone, so a grid already let go still counts.
std::size_t CRunRecord::ExportedCount() const {
    std::size_t count = 0;
    for (const CShownTable& table : m_shown) count += table.m_bExported ? 1 : 0;
    return count;
}

const std::optional<CSensitivity>& CRunRecord::Sensitivity() const {
    ComputeSensitivity({});
    return *m_sensitivity;
}

bool CRunRecord::ComputeSensitivity(const std::function<bool()>& goOn) const {
    // The outer optional says the work is done, the inner one whether it gave a report.
    if (m_sensitivity) return true;
    // Memory the exact values of the report could not get leaves the report out, and the run
    // as it is.
    try {
        std::optional<CSensitivity> report = SensitivityOf(m_engine, goOn);
        if (report) report->m_nTable = m_nTable;
        m_sensitivity.emplace(std::move(report));
    } catch (const CStepInterrupted&) {
        // m_sensitivity stays unset, so a later call starts the work again.
        return false;
    } catch (const std::bad_alloc&) {
        // Sets the outer optional around an empty inner one: the failure counts as computed and is
        // not retried until the next reset.
        m_sensitivity.emplace();
    }
    return true;
}
