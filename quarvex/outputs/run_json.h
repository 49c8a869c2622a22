// A run's record as quarvex-solve --json prints it, one object in one line:
//   {"tableaux": [[[cell, ...], ...], ...],   the grid's texts each time the table was shown
//    "log": text,                             the action log, with its "\r\n" line ends
//    "messages": [{"caption", "icon", "text"}, ...],
//    "outcome": "unique" | "many" | "unbounded" | "artificial" | "small_m" | "not_a_plan" |
//               "open" | "fault",
//    "snapshots": N,                          what the "Excel" button would export (0 while off)
//    "sensitivity": ...,                      with the report asked for (sensitivity_output.h)
//    "solution": {"plan", "objective", "vertices", "ray_column", "ray_variable", "reason",
//                 "reason_row"},              the answer as data (run_json.cpp, AppendSolution)
//    "log_lines": [line, ...]}                the action log's lines without their "\r\n"
// The keys after "sensitivity" came later and stay last, so that a reader of the first form of
// the object finds every byte of its keys as before. docs/quarvex-solve.schema.json describes the
// object; the CLI test validates the output against it, so a key changed here is changed there.
#pragma once

#include <functional>
#include <string>

#include "quarvex/outputs/run_stream.h"
#include "quarvex/run/run_record.h"

// The object and its line end, written as the run goes: each piece is handed to `write` as it is
// made; `ranges` adds "sensitivity".
class CRunJsonStream : public CRunStream {
public:
    CRunJsonStream(bool ranges, std::function<void(std::string&)> write)
        : m_bRanges(ranges), m_write(std::move(write)) {}
    void Begin(const CRunRecord& run) override;
    void Table(const CRunRecord& run, std::size_t t) override;
    void End(const CRunRecord& run) override;

private:
    bool m_bRanges;
    std::function<void(std::string&)> m_write;
};

// The same object for a whole record, in one text.
std::string RunJson(const CRunRecord& run, bool ranges);
