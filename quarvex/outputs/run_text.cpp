/*
 * Turns a run record into terminal text and hands each finished block to the callback the stream
 * was built with. A table goes out in two writes, title then aligned grid, while the log, the
 * messages and the optional sensitivity report are gathered into one last write. RunTextPieces
 * collects these writes in a vector, so its pieces joined in order are the whole text.
 */
#include "quarvex/outputs/run_text.h"

#include "quarvex/outputs/sensitivity_output.h"
#include "quarvex/outputs/text_table.h"

std::string UnixLines(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            // Stepping over the "\n" of a pair keeps one line end from becoming two: "a\r\n\rb"
            // gives "a\n\nb".
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void CRunTextStream::Table(const CRunRecord& run, std::size_t t) {
    std::string title =
        (t > 0 ? "\n" : "") +
        lp::texts::Fill(lp::texts::TrCtx("заголовок таблицы в тексте прогона", "Таблица %1"),
                        {std::to_string(t + 1)}) +
        "\n";
    m_write(title);
    std::string table = AlignedColumns(*run.Shown()[t].m_grid);
    m_write(table);
}

void CRunTextStream::End(const CRunRecord& run) {
    std::string text = run.Shown().empty() ? "" : "\n";
    text += std::string(lp::texts::TrCtx("заголовок журнала", "Действия")) + "\n" +
            UnixLines(run.Actions());
    if (!text.empty() && text.back() != '\n') text += '\n';
    for (const CRunMessage& message : run.Messages()) {
        text += "\n" + message.m_strCaption + "\n" + UnixLines(message.m_strText);
        if (text.back() != '\n') text += '\n';
    }
    if (m_bRanges)
        if (const std::optional<CSensitivity>& report = run.Sensitivity())
            text += SensitivityText(run.Store(), run.NumberMode(), *report);
    m_write(text);
}

std::vector<std::string> RunTextPieces(const CRunRecord& run, bool ranges) {
    std::vector<std::string> pieces;
    CRunTextStream stream(ranges,
                          [&pieces](std::string& piece) { pieces.push_back(std::move(piece)); });
    WriteRecord(run, stream);
    return pieces;
}
