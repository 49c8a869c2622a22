// A snapshot is the text of every cell of the results grid at one moment: rows from the top (the
// header row first), each row from the leftmost column. It is what the spreadsheet export writes.
#pragma once

#include <string>
#include <vector>

using CSnapshotRow = std::vector<std::string>;
using CSnapshot = std::vector<CSnapshotRow>;
