#include "quarvex/outputs/run_json.h"

#include "quarvex/outputs/json_text.h"
#include "quarvex/outputs/sensitivity_output.h"

namespace {

void AppendGrid(std::string& out, const CSnapshot& grid) {
    out += '[';
    for (std::size_t r = 0; r < grid.size(); ++r) {
        out += r > 0 ? ",[" : "[";
        const CSnapshotRowView row = grid[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) out += ',';
            AppendJsonString(out, row[c]);
        }
        out += ']';
    }
    out += ']';
}

}  // namespace

void CRunJsonStream::Begin(const CRunRecord&) {
    std::string out = "{\"tableaux\":[";
    m_write(out);
}

void CRunJsonStream::Table(const CRunRecord& run, std::size_t t) {
    std::string out = t > 0 ? "," : "";
    AppendGrid(out, *run.Shown()[t].m_grid);
    m_write(out);
}

void CRunJsonStream::End(const CRunRecord& run) {
    std::string out = "],\"log\":";
    AppendJsonString(out, run.Actions());
    out += ",\"messages\":[";
    const CRunMessages& messages = run.Messages();
    for (std::size_t m = 0; m < messages.size(); ++m) {
        out += m > 0 ? ",{\"caption\":" : "{\"caption\":";
        AppendJsonString(out, messages[m].m_strCaption);
        out += ",\"icon\":";
        AppendJsonString(out, IconName(messages[m].m_icon));
        out += ",\"text\":";
        AppendJsonString(out, messages[m].m_strText);
        out += '}';
    }
    out += "],\"outcome\":";
    AppendJsonString(out, OutcomeName(run.Outcome()));
    const std::size_t exported = run.IsExportEnabled() ? run.ExportedCount() : 0;
    out += ",\"snapshots\":" + std::to_string(exported);
    if (m_bRanges)
        out += ",\"sensitivity\":" + SensitivityJson(run.Store(), run.Sensitivity());
    out += "}\n";
    m_write(out);
}

std::string RunJson(const CRunRecord& run, bool ranges) {
    std::string whole;
    CRunJsonStream stream(ranges, [&whole](std::string& piece) { whole += piece; });
    WriteRecord(run, stream);
    return whole;
}
