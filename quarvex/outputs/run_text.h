// A run's record as quarvex-solve prints it in text: "Таблица t" over each table shown, in
// aligned columns, then "Действия" and the action log, then each message box (caption, text),
// and, with the report asked for at an optimum, the sensitivity tables (sensitivity_output.h).
// Line ends are "\n".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "quarvex/outputs/run_stream.h"
#include "quarvex/run/run_record.h"

// The text written as the run goes, a piece at a time to `write`: a table's block is made into
// room of its own size, where one growing text would copy every table before it each time it
// grew.
class CRunTextStream : public CRunStream {
public:
    CRunTextStream(bool ranges, std::function<void(std::string&)> write)
        : m_bRanges(ranges), m_write(std::move(write)) {}
    void Begin(const CRunRecord&) override {}
    void Table(const CRunRecord& run, std::size_t t) override;
    void End(const CRunRecord& run) override;

private:
    bool m_bRanges;
    std::function<void(std::string&)> m_write;
};

// The text of a whole record, in the pieces the stream makes.
std::vector<std::string> RunTextPieces(const CRunRecord& run, bool ranges);

// The line ends of the log and the message texts as a terminal wants them: "\r\n" and "\r" as
// "\n".
std::string UnixLines(const std::string& text);
