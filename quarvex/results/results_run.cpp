#include "quarvex/results/results_run.h"

#include <algorithm>

#include "quarvex/engine/key_element.h"
#include "quarvex/engine/stopping_tests.h"
#include "quarvex/problem/validation.h"
#include "quarvex/results/tableau_text.h"

const char* const kBlandRuleLine =
    "Шаг вернул бы таблицу к уже пройденному базису: далее ключевой элемент выбирается по правилу "
    "Бленда\r\n";

const char* IconName(CMessageIcon icon) {
    switch (icon) {
        case CMessageIcon::Information: return "information";
        case CMessageIcon::Warning: return "warning";
        case CMessageIcon::Exclamation: return "exclamation";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new icon is not handled.
    return "information";
}

const char* OutcomeName(CRunOutcome outcome) {
    switch (outcome) {
        case CRunOutcome::Open: return "open";
        case CRunOutcome::Unique: return "unique";
        case CRunOutcome::Many: return "many";
        case CRunOutcome::Unbounded: return "unbounded";
        case CRunOutcome::Artificial: return "artificial";
        case CRunOutcome::Fault: return "fault";
    }
    return "open";
}

std::string KeyElementLine(int r, int k) {
    return "Выбран ключевой элемент (" + std::to_string(r) + "," + std::to_string(k) + ")\r\n";
}

// The row is a 1-based equation number that indexes both m_basis and m_table; the value quoted is
// the one in table column 1.
std::string NotAPlanText(const CProblemStore& store, int row) {
    return "Таблица не задаёт план: базисная переменная " +
           RowLabel(store, store.m_basis[static_cast<std::size_t>(row)]) + " в " +
           std::to_string(row) + " уравнении равна " + NumberText(store, store.m_table[row][1]) +
           "\nШаги, выбранные вручную, вывели таблицу за пределы множества планов, и оптимальный "
           "план по "
           "ней не определить";
}

CResultsRun::CResultsRun(CProblemStore& store) : m_store(store) {}

// Runs one piece of a command; a fault (memory that the exact values or the step's work table
// could not get, or a division by zero) ends the run with the fault's text. Steps commit whole,
// so the table is the one before the failed step. Returns false after a fault.
template <typename Work>
bool CResultsRun::Guard(CRunMessages& out, Work work) {
    try {
        work();
        return true;
    } catch (const CDivisionByZero& fault) {
        ReportFault(out, fault.what());
    } catch (const std::bad_alloc&) {
        ReportFault(out, CFractionMemory().what());
    }
    return false;
}

void CResultsRun::LogText(const std::string& text) {
    m_strActions += text;
    m_nLogScroll = 0;  // setting the text moves the view to the top
}

void CResultsRun::ScrollLog() { m_nLogScroll = m_nScrollLines; }

void CResultsRun::ShowTable() {
    m_grid = TakeSnapshot(m_store);
    const int indexRow = m_store.IndexRow();
    for (int c = 1; c <= m_store.m_nColumns + 1; ++c)
        m_indexTexts[static_cast<std::size_t>(c)] =
            m_grid[static_cast<std::size_t>(indexRow)][static_cast<std::size_t>(c)];
    if (m_onShow) m_onShow(m_grid);
}

void CResultsRun::RecordSnapshot() {
    if (m_store.m_settings.m_bExcelOutput) m_snapshots.push_back(m_grid);
}

// A run that ends in a fault has no answer, so "Результат" goes out with "Авто".
void CResultsRun::EndRun(CRunOutcome outcome) {
    m_bAutoEnabled = false;
    if (outcome == CRunOutcome::Fault) m_bResultEnabled = false;
    m_outcome = outcome;
}

// A hand-chosen step can leave a basic variable negative. The solution of such a table breaks the
// constraints, so its estimates show neither an optimum nor an unbounded objective; when the run
// would end on such a table, it ends without an answer instead. Returns true when it did.
bool CResultsRun::ReportNotAPlan(CRunMessages& out) {
    const int row = FindNegativeValueRow(m_store);
    if (row == 0) return false;
    ReportFault(out, NotAPlanText(m_store, row));
    return true;
}

void CResultsRun::ReportUnbounded(CRunMessages& out, int k) {
    if (ReportNotAPlan(out)) return;
    // An unbounded column while an artificial variable still has a value shows only that the
    // problem is unbounded or has no plan at all; an empty set of plans is reported as such.
    if (HasArtificialWithValue(m_store) && m_start && !HasFeasibleStart()) {
        out.push_back({kFailureCaption, CMessageIcon::Warning, kArtificialText});
        EndRun(CRunOutcome::Artificial);
        return;
    }
    // Along the column the objective grows without end, but an artificial variable basic in a
    // row where the column is not zero grows with it: that ray leaves the plans of the problem,
    // and its estimate is negative only because M = 10000 is too small against the objective.
    if (ArtificialMovesAlong(m_store, k)) {
        ReportFault(out, kSmallMText);
        return;
    }
    out.push_back({kFailureCaption, CMessageIcon::Warning, kUnboundedText});
    EndRun(CRunOutcome::Unbounded);
}

void CResultsRun::ReportFault(CRunMessages& out, const std::string& text) {
    out.push_back({kFailureCaption, CMessageIcon::Warning, text});
    EndRun(CRunOutcome::Fault);
}

bool CResultsRun::CheckUnbounded(CRunMessages& out) {
    const int k = FindUnboundedColumn(m_store);
    if (k == 0) return true;
    ReportUnbounded(out, k);
    return false;
}

std::vector<int> CResultsRun::BasisAfter(int k, int r) const {
    std::vector<int> basis(m_store.m_basis.begin() + 1,
                           m_store.m_basis.begin() + 1 + m_store.m_nEquations);
    if (k != 0) basis[static_cast<std::size_t>(r - 1)] = k;
    std::sort(basis.begin(), basis.end());
    return basis;
}

CResultsRun::CChoice CResultsRun::ChooseAutomatic(int& k, int& r) {
    if (!m_bBlandRule) {
        k = ChooseKeyColumn(m_store);
        if (k == 0) return CChoice::End;
        r = ChooseKeyRow(m_store, k);
        if (r == 0) return CChoice::Unbounded;
        if (m_bases.count(BasisAfter(k, r)) == 0) return CChoice::Step;
        m_bBlandRule = true;
        ++m_nScrollLines;  // one more line for the view to follow
        LogText(kBlandRuleLine);
    }
    k = ChooseBlandColumn(m_store);
    if (k == 0) return CChoice::End;
    r = ChooseBlandRow(m_store, k);
    return r == 0 ? CChoice::Unbounded : CChoice::Step;
}

void CResultsRun::Step(int k, int r) {
    // The basis is noted first, so that a step that fails leaves nothing of itself behind.
    const auto [noted, isNew] = m_bases.insert(BasisAfter(k, r));
    try {
        Pivot(m_store, k, r);
    } catch (...) {
        if (isNew) m_bases.erase(noted);
        throw;
    }
    if (m_onTable) m_onTable(m_store);
}

bool CResultsRun::HasFeasibleStart() const {
    CProblemStore start = *m_start;
    const int rows = start.m_nEquations + 2, columns = start.m_nColumns + 2;
    auto cell = m_startCells.begin();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) start.m_table[r][c] = *cell++;
    return HasFeasiblePlan(start);
}

CRunMessages CResultsRun::Open() {
    CRunMessages out;
    m_bases.insert(BasisAfter(0, 0));
    {
        CTable table = std::move(m_store.m_table);
        m_start = std::make_unique<CProblemStore>(m_store);
        m_store.m_table = std::move(table);
        const int rows = m_store.m_nEquations + 2, columns = m_store.m_nColumns + 2;
        m_startCells.reserve(static_cast<std::size_t>(rows * columns));
        const CTable& start = m_store.m_table;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) m_startCells.push_back(start[r][c]);
    }
    const bool computed = Guard(out, [this] { m_store.ComputeIndexRow(); });
    if (m_onTable) m_onTable(m_store);
    ShowTable();
    LogText(m_store.ShowAddedVariables());
    m_bExcelEnabled = computed && m_store.m_settings.m_bExcelOutput;
    if (m_bExcelEnabled) RecordSnapshot();
    return out;
}

void CResultsRun::EndOfRun(CRunMessages& out) {
    if (ReportNotAPlan(out)) return;
    if (HasArtificialWithValue(m_store)) {
        // The big-M optimum keeps an artificial variable with a value. That shows an empty set
        // of plans only when M outweighs the objective; it is checked exactly from the start.
        if (m_start && HasFeasibleStart()) {
            ReportFault(out, kSmallMText);
            return;
        }
        out.push_back({kFailureCaption, CMessageIcon::Warning, kArtificialText});
        EndRun(CRunOutcome::Artificial);
        return;
    }
    // An artificial variable still basic at value 0 leaves a feasible plan, optimal since no
    // estimate is negative; it is reported as the optimum, without a search for a second one.
    const int k = HasArtificialBasic(m_store) ? 0 : FindAlternativeColumn(m_store);
    if (k == 0) {
        out.push_back({kResultCaption, CMessageIcon::Information, UniqueOptimumBoxText(m_store)});
        EndRun(CRunOutcome::Unique);
        LogText(UniqueOptimumLogText(m_store));
        return;
    }
    ++m_nScrollLines;
    const std::string first = FirstOptimumText(m_store);
    const int r = ChooseKeyRow(m_store, k);
    if (r == 0) {
        ReportUnbounded(out, k);
        return;
    }
    LogText(KeyElementLine(r, k));
    ScrollLog();
    Step(k, r);
    ShowTable();
    const std::string joined = first + kManyOptimaJoint + PlanText(m_store, true) + "\r\n";
    out.push_back({kResultCaption, CMessageIcon::Information, kManyOptimaText + joined});
    LogText(joined);
    ScrollLog();
    EndRun(CRunOutcome::Many);
}

CRunMessages CResultsRun::OnAuto() {
    CRunMessages out;
    if (!m_bAutoEnabled) return out;
    m_bResultEnabled = false;
    ++m_nScrollLines;
    Guard(out, [&] {
        if (!CheckUnbounded(out)) return;
        int k = 0;
        int r = 0;
        switch (ChooseAutomatic(k, r)) {
            case CChoice::Unbounded: ReportUnbounded(out, k); break;
            case CChoice::Step:
                LogText(KeyElementLine(r, k));
                ScrollLog();
                Step(k, r);
                ShowTable();
                ++m_nTableaux;
                RecordSnapshot();
                break;
            case CChoice::End: EndOfRun(out); break;
        }
    });
    return out;
}

std::optional<std::string> CResultsRun::ManualRefusal(int equation, int variable) const {
    if (equation < 1 || equation > m_store.m_nEquations)
        return "Номер уравнения должен быть от 1 до " + std::to_string(m_store.m_nEquations);
    if (variable < 1 || variable > m_store.m_nColumns)
        return "Номер переменной должен быть от 1 до " + std::to_string(m_store.m_nColumns);
    if (IsZero(m_store.m_table[equation][variable + 1]))
        return "Ключевой элемент (" + std::to_string(equation) + "," + std::to_string(variable) +
               ") равен нулю: выберите другой элемент";
    return std::nullopt;
}

CRunMessages CResultsRun::OnManual(int equation, int variable) {
    CRunMessages out;
    if (std::optional<std::string> refusal = ManualRefusal(equation, variable)) {
        out.push_back({kInputFaultCaption, CMessageIcon::Exclamation, std::move(*refusal)});
        return out;
    }
    ++m_nScrollLines;
    LogText(KeyElementLine(equation, variable));
    ScrollLog();
    Guard(out, [&] {
        Step(variable, equation);
        ShowTable();
        ++m_nTableaux;
        RecordSnapshot();
    });
    return out;
}

CRunMessages CResultsRun::OnResult() {
    CRunMessages out;
    if (!m_bResultEnabled) return out;
    m_bExcelEnabled = false;
    m_nScrollLines = 0;
    m_nTableaux = 1;
    Guard(out, [&] {
        for (;;) {
            ++m_nScrollLines;
            if (!CheckUnbounded(out)) break;
            int k = 0;
            int r = 0;
            const CChoice choice = ChooseAutomatic(k, r);
            if (choice == CChoice::End) {
                EndOfRun(out);
                break;
            }
            if (choice == CChoice::Unbounded) {
                ReportUnbounded(out, k);
                break;
            }
            LogText(KeyElementLine(r, k));
            ScrollLog();
            Step(k, r);
            ++m_nTableaux;
        }
    });
    ShowTable();
    m_bResultEnabled = false;
    m_bAutoEnabled = false;
    return out;
}
