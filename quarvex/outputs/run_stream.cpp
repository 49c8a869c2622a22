#include "quarvex/outputs/run_stream.h"

void WriteRecord(const CRunRecord& run, CRunStream& stream) {
    stream.Begin(run);
    for (std::size_t t = 0; t < run.Shown().size(); ++t) stream.Table(run, t);
    stream.End(run);
}

CRunStreamer::CRunStreamer(CResultsRun& run, std::vector<CRunStream*> streams)
    : m_run(run), m_streams(std::move(streams)) {}

void CRunStreamer::Write(std::size_t t) {
    for (CRunStream* stream : m_streams) stream->Table(m_run.Record(), t);
    // A stream may still look at the table before the one it writes (a handout prints a table
    // shown twice once): the one before that is done with.
    if (t >= 1) m_run.ReleaseTable(t - 1);
}

void CRunStreamer::Follow() {
    if (!m_bBegun) {
        for (CRunStream* stream : m_streams) stream->Begin(m_run.Record());
        m_bBegun = true;
    }
    // A table is ready once the next one is shown: the key element chosen on it is known then.
    const std::size_t shown = m_run.Record().Shown().size();
    while (m_nWritten + 1 < shown) Write(m_nWritten++);
}

void CRunStreamer::Finish() {
    Follow();
    const std::size_t shown = m_run.Record().Shown().size();
    while (m_nWritten < shown) Write(m_nWritten++);
    for (CRunStream* stream : m_streams) stream->End(m_run.Record());
}
