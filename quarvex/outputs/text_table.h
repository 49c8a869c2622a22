// The texts of a results grid as a block of aligned columns for the terminal.
#pragma once

#include <string>

#include "quarvex/run/snapshot.h"

// One line per grid row, columns separated by two spaces: the first column (the basis names)
// left-aligned, the numbers right-aligned, each column as wide as its widest text in characters.
// The block is made in room of its exact size.
std::string AlignedColumns(const CSnapshot& grid);
