#pragma once
// What the files of TSimpTable share about the stored entries of a tableau: the type every entry
// is evaluated in, its one rounding when stored, and the basis variable number of a row.

#include <cstdint>
#include <vector>

namespace simplex::table_internal {

using Wide = long double;  // every stored entry is evaluated in this type and rounded once

// Stores a value computed in extended precision as a 64-bit float: the one rounding.
inline double Store(Wide value) { return static_cast<double>(value); }

inline std::int32_t BasisNumber(const std::vector<double>& row) {
    return static_cast<std::int32_t>(row[0]);  // stored as a float, read back by truncation
}

}  // namespace simplex::table_internal
