// The web page's session of quarvex: the editor's typed problem and settings, and at most one run
// of the results window over it. The page sends each command as one JSON object and shows what
// comes back; every decision of the method and every text of a number, a table, a log line, a box,
// the sensitivity report and the handout is made here by the core's own units, never by the page.
//
// Commands ("cmd"), each answered with one JSON object:
//   "language"   {prefer}                  the first language of `prefer` (browser tags) that has
//                                          a catalog, for the page and the runs; the page's texts
//                                          in it (web/binding/page_language.h)
//   "new"        {m, n}                    an empty problem of that size (the size dialog's OK)
//   "captions"   {problem, captions}       the problem with new column captions and headers
//   "check"      {problem}                 {"fault": null | fault}: the check before a command
//   "unsaved"    {problem, saved}          {"unsaved": bool}: whether leaving loses typing
//   "compute"    {problem, numberMode}     "Вычислить": {"fault"} or {"refusal"}, or the run's
//                                          view and the problem as the build rewrote it
//   "auto", "result", "manual" {r, k}      the results window's buttons: the view and the boxes
//   "view"                                 the results window as it stands
//   "shown"      {from}                    the tables the run has shown, from number `from` on
//   "sensitivity"                          the tables of "Анализ"
//   "handout"    {format: "html"|"latex"}  the handout of the run so far, as text
//   "workbook"                             "Excel": the workbook's bytes (in the byte buffer), its name
//   "runJson"    {ranges}                  the run's record as quarvex-solve --json prints it
//   "dual"       {problem, signs}          "Составить двойственную": the dual problem or the refusal
//   "toFile"     {problem}                 "Сохранить как": the file's bytes (in the byte buffer)
//   "fromFile"                             "Открыть" on the bytes of the byte buffer
//   "plane"      {problem, numberMode, width, height, path}
//                                          the graphical method as an SVG picture
// A fault of the request itself (a missing field, a size outside what the editor holds) is
// answered with {"error": text}.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "quarvex/engine/problem_store.h"
#include "quarvex/plane/plane_path.h"
#include "quarvex/problem/typed_problem.h"
#include "quarvex/run/results_run.h"

class CWebSession {
public:
    CWebSession();
    ~CWebSession();

    // Answers one command (see above); never throws.
    std::string Command(const std::string& request);

    // The bytes a command reads ("fromFile") or wrote ("toFile"): a problem file's bytes are not
    // text in any one encoding, so they travel beside the JSON.
    std::string& Bytes() { return m_bytes; }

    // Called with the number of steps taken so far while "Авто" or "Результат" steps; the worker
    // forwards it to the page as its progress line.
    void SetProgress(std::function<void(int)> progress) { m_progress = std::move(progress); }

private:
    std::string Dispatch(const std::string& request);

    std::string m_bytes;
    std::function<void(int)> m_progress;
    // The store and run of the results window; rebuilt by every "compute".
    std::unique_ptr<CProblemStore> m_store;
    std::unique_ptr<CResultsRun> m_run;
    // The path of the run in the plane, for a problem of two variables.
    std::unique_ptr<CRunPath> m_path;
};
