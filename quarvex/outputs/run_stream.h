// Outputs written while a run is made, a table at a time, so that a whole run never has to be
// held as texts: a stream is told that the run has opened, then of each table shown once the key
// element chosen on it is known (when the next table is shown, or at the end), then of the end.
// Each output that writes a run (text, JSON, handouts, workbook) is such a stream; a whole record
// is written through the same stream by WriteRecord, so both ways give the same bytes.
#pragma once

#include <cstddef>
#include <vector>

#include "quarvex/run/results_run.h"

class CRunStream {
public:
    virtual ~CRunStream() = default;
    // The run has opened: the problem as typed and the canonical form are known.
    virtual void Begin(const CRunRecord& run) = 0;
    // Table t of the run's shown tables (run.Shown()[t]); the table before it is still held, the
    // ones before that may have been let go.
    virtual void Table(const CRunRecord& run, std::size_t t) = 0;
    // The presses are over: the log, the boxes, the outcome and the report are final.
    virtual void End(const CRunRecord& run) = 0;
};

// Every part of a whole record into one stream.
void WriteRecord(const CRunRecord& run, CRunStream& stream);

// Hands a run's tables to streams as the run goes, and lets each table go once every stream has
// written it (the record keeps its key elements and whether "Excel" exports it).
class CRunStreamer {
public:
    CRunStreamer(CResultsRun& run, std::vector<CRunStream*> streams);
    // After the run has opened and after each command: the tables that are ready.
    void Follow();
    // After the last command: the rest, and the end.
    void Finish();

private:
    void Write(std::size_t t);

    CResultsRun& m_run;
    std::vector<CRunStream*> m_streams;
    bool m_bBegun = false;
    std::size_t m_nWritten = 0;
};
