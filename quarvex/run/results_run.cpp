/*
 * Turns the results of the solving engine into a log, message boxes, shown tables and button
 * states. Each automatic command has a stepping half, which only drives the engine, and a Show
 * half, which updates this model from the result. Steps are logged first and leave their key
 * elements pending; the next ShowTable attaches them to the table it takes. RecordSnapshot marks
 * the table shown last, so it must come after ShowTable. Commands pass their boxes through Raised,
 * which also keeps them in the record.
 */
#include "quarvex/run/results_run.h"

#include <algorithm>

#include "quarvex/engine/key_element.h"
#include "quarvex/engine/stopping_tests.h"
#include "quarvex/problem/validation.h"
#include "quarvex/run/tableau_text.h"
#include "texts/texts.h"

using lp::texts::Fill;
using lp::texts::Tr;

// Kept untranslated here; LogBlandSwitch puts it through Tr when it writes the line.
const char* const kBlandRuleLine = lp::texts::N_(
    "Шаг вернул бы таблицу к уже пройденному базису: далее ключевой элемент выбирается по правилу "
    "Бленда\r\n");

std::string KeyElementLine(int r, int k) {
    return Fill(Tr("Выбран ключевой элемент (%1,%2)\r\n"), {std::to_string(r), std::to_string(k)});
}

// One row number serves the basis, the table and the printed equation number alike, without an
// offset. Column 1 of the table holds the value of the row's basic variable.
std::string NotAPlanText(const CProblemStore& store, int numberMode, int row) {
    return Fill(Tr("Таблица не задаёт план: базисная переменная %1 в %2 уравнении равна %3\nШаги, "
                   "выбранные вручную, вывели таблицу за пределы множества планов, и оптимальный "
                   "план по ней не определить"),
                {RowLabel(store, store.m_basis[static_cast<std::size_t>(row)]), std::to_string(row),
                 NumberText(numberMode, store.m_table[row][1])});
}

// m_record is built by its default initializer from m_engine and the number mode, so both members
// must stay declared before it.
CResultsRun::CResultsRun(CProblemStore& store, const CRunSettings& settings)
    : m_store(store), m_settings(settings), m_engine(store) {}

namespace {

// The box shows the message of the matching exception type; any fault other than a division by
// zero gets the fraction memory text.
std::string FaultText(CArithmeticFault fault) {
    if (fault == CArithmeticFault::DivisionByZero) return CDivisionByZero().what();
    return CFractionMemory().what();
}

}  // namespace

// Each call puts the scroll position back to 0, so a caller that wants the view to follow must
// call ScrollLog after its last LogText.
void CResultsRun::LogText(const std::string& text) {
    m_record.m_strActions += text;
    m_nLogScroll = 0;  // setting the text moves the view to the top
}

void CResultsRun::ScrollLog() { m_nLogScroll = m_nScrollLines; }

// Drops only the record's share of the table. m_grid holds its own, so the texts shown now survive
// even when their entry is released. An index past the end is ignored.
void CResultsRun::ReleaseTable(std::size_t t) {
    if (t < m_record.m_shown.size()) m_record.m_shown[t].m_grid.reset();
}

// The boxes are added to the record and handed back unchanged for the window to show.
CRunMessages CResultsRun::Raised(CRunMessages out) {
    m_record.m_messages.insert(m_record.m_messages.end(), out.begin(), out.end());
    return out;
}

// One snapshot is taken and shared by m_grid, the record and the listener, so no cell text is
// copied for them. The pending key elements move to this entry: they are the steps that led to
// this table from the one shown before.
void CResultsRun::ShowTable() {
    m_grid = std::make_shared<const CSnapshot>(TakeSnapshot(m_store, m_settings.m_nNumberMode));
    m_record.m_shown.push_back({m_grid, std::move(m_record.m_pendingKeys), false});
    // A moved-from vector has no promised content; clearing it makes sure no key element is
    // attached to the next table as well.
    m_record.m_pendingKeys.clear();
    const int indexRow = m_store.IndexRow();
    // Element c matches table column c, so element 0 is not written.
    for (int c = 1; c <= m_store.m_nColumns + 1; ++c)
        m_indexTexts[static_cast<std::size_t>(c)] =
            (*m_grid)[static_cast<std::size_t>(indexRow)][static_cast<std::size_t>(c)];
    if (m_onShow) m_onShow(m_grid);
}

void CResultsRun::RecordSnapshot() {
    if (m_settings.m_bExcelOutput) m_record.m_shown.back().m_bExported = true;
}

void CResultsRun::LogBlandSwitch() {
    ++m_nScrollLines;  // one more line for the view to follow
    LogText(Tr(kBlandRuleLine));
}

// Logs a step without showing its table. Several calls in a row gather their key elements, and the
// next ShowTable takes them all together.
void CResultsRun::LogStep(const CBigMStep& step) {
    if (step.m_bBlandSwitch) LogBlandSwitch();
    LogText(KeyElementLine(step.m_nRow, step.m_nColumn));
    ScrollLog();
    m_record.m_pendingKeys.push_back({step.m_nRow, step.m_nColumn});
    ++m_record.m_nTable;
}

// The log line of a stopped command, one pattern per command (%1: the table that stayed). Short
// enough to read whole in the results window's log.
static std::string StoppedLine(const char* pattern, int table) {
    return Fill(Tr(pattern), {std::to_string(table)});
}

// The table number is only read, not advanced: the line names the table that stayed.
void CResultsRun::LogStopped(const char* pattern) {
    ++m_nScrollLines;
    LogText(StoppedLine(pattern, m_record.m_nTable));
    ScrollLog();
}

void CResultsRun::ReportStopped() {
    ++m_nScrollLines;
    LogText(StoppedLine(lp::texts::N_("Остановлено: анализ, таблица %1 без изменений\r\n"),
                        m_record.m_nTable));
    ScrollLog();
}

// A run that ends without an answer by a fault has none to give, so "Результат" goes out with
// "Авто".
void CResultsRun::ReportFault(CRunMessages& out, const std::string& text) {
    out.push_back({Tr(kFailureCaption), CMessageIcon::Warning, text});
    m_bAutoEnabled = false;
    m_bResultEnabled = false;
}

void CResultsRun::ReportEnd(const CBigMEnding& ending, CRunMessages& out) {
    if (ending.m_bBlandSwitch) LogBlandSwitch();
    switch (ending.m_end) {
        case CBigMEnd::Unique:
            out.push_back({Tr(kResultCaption), CMessageIcon::Information,
                           UniqueOptimumBoxText(m_store, m_settings.m_nNumberMode)});
            LogText(UniqueOptimumLogText(m_store, m_settings.m_nNumberMode));
            // The answer is read from the store, which still holds the optimal table.
            m_record.m_answer = CRunAnswer{PlanValues(m_store), ObjectiveValue(m_store)};
            break;
        // The store already holds the second optimal table, so the first plan has to come from the
        // ending. The key element is logged and made pending before ShowTable, which attaches it
        // to this second table. The box and the log then give both plans, and the recorded answer
        // is that of the second.
        case CBigMEnd::Many: {
            ++m_nScrollLines;
            LogText(KeyElementLine(ending.m_step.m_nRow, ending.m_step.m_nColumn));
            ScrollLog();
            m_record.m_pendingKeys.push_back({ending.m_step.m_nRow, ending.m_step.m_nColumn});
            ++m_record.m_nTable;
            ShowTable();
            const std::string joined =
                FirstOptimumText(m_store, m_settings.m_nNumberMode, ending.m_firstPlan) +
                kManyOptimaJoint + PlanText(m_store, m_settings.m_nNumberMode, true) + "\r\n";
            out.push_back(
                {Tr(kResultCaption), CMessageIcon::Information, Tr(kManyOptimaText) + joined});
            m_record.m_answer = CRunAnswer{PlanValues(m_store), ObjectiveValue(m_store)};
            LogText(joined);
            ScrollLog();
            break;
        }
        case CBigMEnd::Unbounded:
            out.push_back({Tr(kFailureCaption), CMessageIcon::Warning, Tr(kUnboundedText)});
            break;
        case CBigMEnd::Artificial:
            out.push_back({Tr(kFailureCaption), CMessageIcon::Warning, Tr(kArtificialText)});
            break;
        case CBigMEnd::SmallM: ReportFault(out, Tr(kSmallMText)); break;
        case CBigMEnd::NotAPlan:
            ReportFault(out, NotAPlanText(m_store, m_settings.m_nNumberMode, ending.m_nRow));
            break;
        case CBigMEnd::Fault:
            // The step that failed was already chosen: its key element is in the log.
            if (ending.m_bSecondVertexStep) ++m_nScrollLines;
            // Row 0 means that no step had been chosen when the fault came, as equations count
            // from 1; there is then no key element to log.
            if (ending.m_step.m_nRow != 0) {
                LogText(KeyElementLine(ending.m_step.m_nRow, ending.m_step.m_nColumn));
                ScrollLog();
                m_record.m_pendingKeys.push_back({ending.m_step.m_nRow, ending.m_step.m_nColumn});
            }
            ReportFault(out, FaultText(ending.m_fault));
            break;
    }
    // Holds for every kind of ending. "Результат" is switched off here only by way of ReportFault;
    // otherwise the calling command decides.
    m_bAutoEnabled = false;
}

CRunMessages CResultsRun::Open() {
    m_record.m_sensitivity.reset();
    CRunMessages out;
    // The engine has to start before ShowTable, which copies the index row. After a fault the
    // table is still shown, but the export stays off and no snapshot is marked.
    const std::optional<CBigMEnding> fault = m_engine.Start();
    m_record.m_bOpened = true;
    if (fault) ReportEnd(*fault, out);
    ShowTable();
    LogText(m_store.ShowAddedVariables());
    m_record.m_bExportEnabled = !fault && m_settings.m_bExcelOutput;
    if (m_record.m_bExportEnabled) RecordSnapshot();
    return Raised(std::move(out));
}

CRunMessages CResultsRun::OnAuto() {
    if (!m_bAutoEnabled) return {};
    return ShowAuto(m_engine.Auto());
}

CRunMessages CResultsRun::OnAuto(const CRunControl& control) {
    return ShowAuto(AutoSteps(control));
}

// A disabled command gives a stopped result without touching the engine. ShowAuto tests the button
// before it looks at that flag, so no line about a stop reaches the log.
CBigMResult CResultsRun::AutoSteps(const CRunControl& control) {
    if (!m_bAutoEnabled) return Stopped();
    return m_engine.Auto(control);
}

CBigMResult CResultsRun::Stopped() {
    CBigMResult nothing;
    nothing.m_bStopped = true;
    return nothing;
}

CRunMessages CResultsRun::ShowAuto(const CBigMResult& result) {
    CRunMessages out;
    if (!m_bAutoEnabled) return out;
    // Returns before the report is dropped and "Результат" goes off, so a stopped command leaves
    // both as they were.
    if (result.m_bStopped) {
        LogStopped(lp::texts::N_("Остановлено: «Авто», таблица %1 без изменений\r\n"));
        return out;
    }
    m_record.m_sensitivity.reset();
    m_bResultEnabled = false;
    ++m_nScrollLines;
    // Each step gets its log line, its own shown table, a count and, if output is on, an export
    // mark. The result may also hold an end and no step, and then only ReportEnd has work to do.
    for (const CBigMStep& step : result.m_steps) {
        LogStep(step);
        ShowTable();
        ++m_nTableaux;
        RecordSnapshot();
    }
    if (result.m_end) ReportEnd(*result.m_end, out);
    return Raised(std::move(out));
}

// No value means that the step may go ahead. The texts give the upper limits from the store, so
// with 3 equations the first one asks for 1 to 3.
std::optional<std::string> CResultsRun::ManualRefusal(int equation, int variable) const {
    switch (m_engine.CheckManual(equation, variable)) {
        case CManualRefusal::None: return std::nullopt;
        case CManualRefusal::EquationRange:
            return Fill(Tr("Номер уравнения должен быть от 1 до %1"),
                        {std::to_string(m_store.m_nEquations)});
        case CManualRefusal::VariableRange:
            return Fill(Tr("Номер переменной должен быть от 1 до %1"),
                        {std::to_string(m_store.m_nColumns)});
        case CManualRefusal::ZeroKeyElement:
            return Fill(Tr("Ключевой элемент (%1,%2) равен нулю: выберите другой элемент"),
                        {std::to_string(equation), std::to_string(variable)});
    }
    return std::nullopt;
}

CRunMessages CResultsRun::OnManual(int equation, int variable) {
    m_record.m_sensitivity.reset();
    CRunMessages out;
    if (std::optional<std::string> refusal = ManualRefusal(equation, variable)) {
        out.push_back({Tr(kInputFaultCaption), CMessageIcon::Exclamation, std::move(*refusal)});
        return Raised(std::move(out));
    }
    ++m_nScrollLines;
    // Logged before the engine steps, so a step that fails on a fault still leaves its key element
    // in the log. The table number and the count of tableaux rise only after success.
    LogText(KeyElementLine(equation, variable));
    ScrollLog();
    m_record.m_pendingKeys.push_back({equation, variable});
    const CBigMResult result = m_engine.Manual(equation, variable);
    if (result.m_end) {
        ReportFault(out, FaultText(result.m_end->m_fault));
        return Raised(std::move(out));
    }
    ++m_record.m_nTable;
    ShowTable();
    ++m_nTableaux;
    RecordSnapshot();
    return Raised(std::move(out));
}

CRunMessages CResultsRun::OnResult() { return OnResult(CRunControl{}); }

CRunMessages CResultsRun::OnResult(const CRunControl& control) {
    return ShowResult(ResultSteps(control));
}

CBigMResult CResultsRun::ResultSteps(const CRunControl& control) {
    if (!m_bResultEnabled) return Stopped();
    return m_engine.ToEnd(control);
}

// The tests come in the same order as in ShowAuto: a disabled button first, then a stop, and only
// then the changes to the model.
CRunMessages CResultsRun::ShowResult(const CBigMResult& result) {
    CRunMessages out;
    if (!m_bResultEnabled) return out;
    if (result.m_bStopped) {
        LogStopped(lp::texts::N_("Остановлено: «Результат», таблица %1 без изменений\r\n"));
        return out;
    }
    m_record.m_sensitivity.reset();
    m_record.m_bExportEnabled = false;
    // The counters are set anew and built up from the steps. Three steps without a switch of rule
    // give 3 + 1 = 4 scroll lines, before any that ReportEnd adds, and 1 + 3 = 4 tableaux.
    m_nScrollLines = 0;
    m_nTableaux = 1;
    for (const CBigMStep& step : result.m_steps) {
        ++m_nScrollLines;
        LogStep(step);
        ++m_nTableaux;
    }
    ++m_nScrollLines;  // the pass that found the end
    if (result.m_end) ReportEnd(*result.m_end, out);
    // The loop above shows no table, so key elements still pending here all go to this one. It is
    // not marked for export.
    ShowTable();
    // Off after any unstopped pass, whatever its ending, unlike ReportEnd, which turns this button
    // off for faults only.
    m_bResultEnabled = false;
    m_bAutoEnabled = false;
    return Raised(std::move(out));
}
