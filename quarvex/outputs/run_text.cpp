#include "quarvex/outputs/run_text.h"

#include "quarvex/outputs/sensitivity_output.h"
#include "quarvex/outputs/text_table.h"

std::string UnixLines(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<std::string> RunTextPieces(const CRunRecord& run, bool ranges) {
    std::vector<std::string> pieces;
    std::string text;  // what stands between two tables, and at last what follows them
    const std::vector<CShownTable>& shown = run.Shown();
    for (std::size_t t = 0; t < shown.size(); ++t) {
        text += "Таблица " + std::to_string(t + 1) + "\n";
        pieces.push_back(std::move(text));
        pieces.push_back(AlignedColumns(*shown[t].m_grid));
        text = "\n";
    }
    text += "Действия\n" + UnixLines(run.Actions());
    if (!text.empty() && text.back() != '\n') text += '\n';
    for (const CRunMessage& message : run.Messages()) {
        text += "\n" + message.m_strCaption + "\n" + UnixLines(message.m_strText);
        if (text.back() != '\n') text += '\n';
    }
    if (ranges)
        if (const std::optional<CSensitivity>& report = run.Sensitivity())
            text += SensitivityText(run.Store(), run.NumberMode(), *report);
    pieces.push_back(std::move(text));
    return pieces;
}
