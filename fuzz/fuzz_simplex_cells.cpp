// The classic solver reading the data form's cell texts. Input: two bytes for the counts (1..4
// each), then the cell texts separated by line breaks in the order the solver reads them: C, B,
// then A column by column (missing cells read "1"). Each text either reads as a number or is refused
// with TConvertError; LoadData refuses exactly at the first text that does not read and otherwise
// loads what StrToFloat reads; a number's shown text reads back to a number that shows the same.
// A problem that loads is then solved to its end, whatever magnitudes it holds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/simplex_road.h"
#include "simplex/solver/float_text.h"

namespace {

using fuzz::Check;

std::optional<double> Read(const std::string& text) {
    try {
        return simplex::StrToFloat(text);
    } catch (const simplex::TConvertError& error) {
        Check(error.Text() == text, "the refusal names the text");
        return std::nullopt;
    }
}

void CheckShownText(double value) {
    const std::string shown = simplex::FloatToStr(value);
    Check(!shown.empty(), "a number has a text");
    // Fifteen significant digits read back to a value that shows the same digits; the ends of
    // the double range are left out, where the rounded text may fall outside it.
    const double magnitude = std::fabs(value);
    if (!std::isfinite(value) || magnitude > 1e300 || (magnitude < 1e-300 && value != 0)) return;
    const std::optional<double> again = Read(shown);
    Check(again.has_value(), "a number's text reads back");
    Check(simplex::FloatToStr(*again) == shown, "a number's text reads back to the same text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    simplex::TDataTexts texts;
    texts.RowNum = 1 + data[0] % 4;
    texts.ColNum = 1 + data[1] % 4;
    const std::int32_t m = texts.RowNum;
    const std::int32_t n = texts.ColNum;

    std::vector<std::string> cells;
    std::string current;
    for (std::size_t i = 2; i < size; ++i) {
        if (data[i] == '\n') {
            cells.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    cells.push_back(current);
    std::size_t next = 0;
    auto take = [&]() { return next < cells.size() ? cells[next++] : std::string("1"); };

    // The texts in the order LoadData reads them: C, B, then A column by column.
    std::vector<std::string> order;
    for (std::int32_t j = 0; j < n; ++j) order.push_back(texts.C[j] = take());
    for (std::int32_t i = 0; i < m; ++i) order.push_back(texts.B[i] = take());
    for (std::int32_t j = 0; j < n; ++j)
        for (std::int32_t i = 0; i < m; ++i) order.push_back(texts.A[i][j] = take());
    fuzz::CurrentProblem() = &texts;

    std::optional<std::string> firstBad;
    for (const std::string& text : order) {
        const std::optional<double> value = Read(text);
        if (value)
            CheckShownText(*value);
        else if (!firstBad)
            firstBad = text;
    }

    // Room for one tableau per basis: a search that runs out of it has returned to a basis it had.
    simplex::TSearchSettings settings;
    settings.StorageLimit = fuzz::SearchTableauBound(m, n) * fuzz::TableauFloats(m, n);
    if (firstBad) {
        simplex::TSimpTable table(settings);
        try {
            table.LoadData(texts);
        } catch (const simplex::TConvertError& error) {
            Check(error.Text() == *firstBad, "LoadData stops at the first text that does not read");
            return 0;
        }
        Check(false, "a text that does not read was loaded");
    }

    fuzz::TSimplexRun run;
    fuzz::RunBothSearches(texts, run, settings);
    Check(!run.MemoryError(), "a search returned to a basis it had (ran out of room)");
    for (std::int32_t j = 0; j < n; ++j)
        Check(run.searches.Basic.Goal[j] == *Read(texts.C[j]), "C is loaded as read");
    return 0;
}
