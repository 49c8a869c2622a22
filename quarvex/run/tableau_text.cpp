#include "quarvex/run/tableau_text.h"

#include "quarvex/numbers/number_value.h"

namespace {

std::size_t Index(int i) { return static_cast<std::size_t>(i); }

std::string Name(const CProblemStore& store, int k, const char* blank) {
    if (store.IsArtificial(k))
        return "z" + std::string(blank) + std::to_string(k - store.m_nVariables - store.m_nSlack);
    if (k <= store.m_nVariables && Index(k - 1) < store.m_splitNames.size())
        return store.m_splitNames[Index(k - 1)];
    if (store.m_bDual) return "y" + std::string(blank) + std::to_string(k);
    if (k <= store.m_nVariables && Index(k - 1) < store.m_columnCaptions.size())
        return store.m_columnCaptions[Index(k - 1)];
    return "x" + std::string(blank) + std::to_string(k);
}

}  // namespace

int ResultsGridRows(const CProblemStore& store) { return store.m_nEquations + 2; }
int ResultsGridColumns(const CProblemStore& store) { return store.m_nColumns + 2; }

std::string HeaderName(const CProblemStore& store, int k) { return Name(store, k, " "); }

std::string RowLabel(const CProblemStore& store, int k) {
    if (k <= 0) return {};
    return Name(store, k, "");
}

namespace {

// Whether the stored estimates are the index row of the store's table with every artificial
// variable costing -M, as the build makes the big-M table (for Min too, once the objective is
// negated): each estimate is then exactly P·M + Q. Once a table, not once a cell.
bool EstimatesHoldTheParts(const CProblemStore& store) {
    if (!store.m_bIndexRowComputed) return false;
    static const CFraction kMinusM = BIG_M * CFraction(-1);
    for (int k = store.m_nVariables + store.m_nSlack + 1; k <= store.m_nColumns; ++k)
        if (!(store.m_table[0][k + 1] == kMinusM)) return false;
    return true;
}

void IndexPartsOf(const CProblemStore& store, int c, bool fromEstimates, CFraction& mPart,
                  CFraction& plainPart) {
    CFraction p;
    for (int i = 1; i <= store.m_nEquations; ++i) {
        // A zero entry adds nothing (every sum below is canonical, so skipping it changes no field).
        if (store.IsArtificial(store.m_basis[Index(i)]) && !IsZero(store.m_table[i][c]))
            p = p - store.m_table[i][c];
    }
    if (c >= 2 && store.IsArtificial(c - 1)) p = p + CFraction(1);
    mPart = p;
    if (fromEstimates) {
        // q takes one product and one difference instead of a sum over every row (both are
        // canonical, so the forms agree too).
        plainPart = store.m_table[store.IndexRow()][c] - p * BIG_M;
        return;
    }
    CFraction q;
    for (int i = 1; i <= store.m_nEquations; ++i) {
        if (IsZero(store.m_table[i][c])) continue;
        const int v = store.m_basis[Index(i)];
        if (!store.IsArtificial(v)) q = q + store.m_table[i][c] * store.m_table[0][v + 1];
    }
    if (c >= 2 && !store.IsArtificial(c - 1)) q = q - store.m_table[0][c];
    plainPart = q;
}

// "-4M", "-2M-1", "-M-1", "M", "M+3", "1/2M-3", "0", ... appended to `out`.
void AppendIndexText(std::string& out, const CProblemStore& store, int numberMode, int c,
                     bool fromEstimates) {
    CFraction p;
    CFraction q;
    IndexPartsOf(store, c, fromEstimates, p, q);
    if (IsZero(p)) {
        AppendNumberText(out, numberMode, q);
        return;
    }
    const bool one = p == CFraction(1);
    const bool minusOne = p == CFraction(-1);
    if (IsZero(q)) {  // "M", "-1M", "1/2M"
        if (!one) AppendNumberText(out, numberMode, p);
        out += 'M';
        return;
    }
    if (one)
        out += 'M';
    else if (minusOne)
        out += "-M";
    else {
        AppendNumberText(out, numberMode, p);
        out += 'M';
    }
    if (q > CFraction(0)) out += '+';
    AppendNumberText(out, numberMode, q);
}

}  // namespace

void IndexParts(const CProblemStore& store, int c, CFraction& mPart, CFraction& plainPart) {
    IndexPartsOf(store, c, EstimatesHoldTheParts(store), mPart, plainPart);
}

std::string IndexText(const CProblemStore& store, int numberMode, int c) {
    std::string text;
    AppendIndexText(text, store, numberMode, c, EstimatesHoldTheParts(store));
    return text;
}

namespace {

// The header row's texts, each handed to `cell` in order.
template <class Cell>
void WriteHeaderRow(const CProblemStore& store, Cell&& cell) {
    cell(std::string_view(lp::texts::Tr("Базис")));
    cell(std::string_view(lp::texts::TrCtx("столбец значений базисного плана", "БП")));
    for (int k = 1; k <= store.m_nColumns; ++k) cell(std::string_view(HeaderName(store, k)));
}

// Row r's texts, each written by `write(text)` into the string handed to `cell`.
template <class Cell>
void WriteTableRow(const CProblemStore& store, int numberMode, int r, Cell&& cell) {
    const bool indexRow = r == store.IndexRow();
    const std::string label = indexRow ? lp::texts::TrCtx("строка оценок", "ИС")
                                       : RowLabel(store, store.m_basis[Index(r)]);
    cell([&](std::string& out) { out += label; });
    const bool fromEstimates = indexRow && EstimatesHoldTheParts(store);
    // Common fractions, the usual number mode, are written straight into their cells.
    const bool common = numberMode != 1;
    for (int c = 1; c <= store.m_nColumns + 1; ++c) {
        if (indexRow)
            cell([&](std::string& out) {
                AppendIndexText(out, store, numberMode, c, fromEstimates);
            });
        else if (common)
            cell([&](std::string& out) { store.m_table[r][c].AppendText(out); });
        else
            cell([&](std::string& out) { store.m_table[r][c].AppendDecimalText(out); });
    }
}

}  // namespace

CSnapshotRow HeaderRow(const CProblemStore& store) {
    CSnapshotRow row;
    row.reserve(Index(ResultsGridColumns(store)));
    WriteHeaderRow(store, [&](std::string_view text) { row.emplace_back(text); });
    return row;
}

CSnapshotRow TableRow(const CProblemStore& store, int numberMode, int r) {
    CSnapshotRow row;
    row.reserve(Index(ResultsGridColumns(store)));
    WriteTableRow(store, numberMode, r, [&](const auto& write) {
        row.emplace_back();
        write(row.back());
    });
    return row;
}

CSnapshot TakeSnapshot(const CProblemStore& store, int numberMode) {
    CSnapshot grid;
    const std::size_t rows = Index(ResultsGridRows(store));
    const std::size_t columns = Index(ResultsGridColumns(store));
    // Room for texts of a few characters each, which most numbers of a table are.
    grid.reserve(rows, rows * columns, rows * columns * 4);
    grid.AddRow();
    WriteHeaderRow(store, [&](std::string_view text) { grid.AddCell(text); });
    for (int r = 1; r <= store.IndexRow(); ++r) {
        grid.AddRow();
        WriteTableRow(store, numberMode, r, [&](const auto& write) { grid.AppendCell(write); });
    }
    return grid;
}
