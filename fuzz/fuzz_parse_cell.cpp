// ParseCell on any text: it returns a number or the failure marker and never throws, and
// FindCellFault tells a fault for the text exactly when it is refused. A number is
// in improper form and reduced, its texts can be made, and when its parts fit the 32 bits a cell
// piece may hold, its own text reads back as the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <string>

#include "quarvex/numbers/fraction.h"
#include "quarvex/numbers/number_value.h"
#include "quarvex/numbers/parse_cell.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

bool FitsCellPiece(std::int64_t v) {
    return v >= std::numeric_limits<std::int32_t>::min() &&
           v <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CFraction value = ParseCell(text);
    // The fault told for a text is there exactly when the text is refused.
    Check((FindCellFault(text) == CCellFault::None) == !IsParseFailure(value));
    if (IsParseFailure(value)) return 0;

    Check(value.m_nWhole == 0);
    Check(value.m_nDen != 0);
    if (value.m_nNum != 0) {
        const std::int64_t g = std::gcd(value.m_nNum, value.m_nDen);
        Check(g == 1 || g == -1);
    }

    const std::string shown = NumberText(0, value);
    const std::string decimal = NumberText(1, value);
    Check(!shown.empty() && !decimal.empty());

    if (FitsCellPiece(value.m_nNum) && FitsCellPiece(value.m_nDen)) {
        const CFraction again = ParseCell(shown);
        Check(!IsParseFailure(again));
        Check(SameValue(value, again));
    }
    return 0;
}
