// TSimpTable: its texts, every tableau into a grid and the log lines and the status-panel text of
// an ending.
#include "simplex/solver/simp_table.h"

#include "simplex/solver/float_text.h"
#include "simplex/solver/tableau_texts.h"
#include "simplex/solver/text_grid.h"
#include "texts/texts.h"

namespace simplex {

using lp::texts::N_;
using lp::texts::Tr;

const char* const kCyclingLine =
    N_("  Обнаружено зацикливание: при равных отношениях выбирается меньший номер базисной "
       "переменной ");

const char* const kStalledLine =
    N_("  Поиск остановлен: ошибки округления возвращают его к уже пройденному базису ");

const char* const kUnreliableLine =
    N_("  Внимание: из-за ошибок округления найденный план не удовлетворяет ограничениям задачи ");

const char* const kUnconfirmedLine =
    N_("  Внимание: из-за ошибок округления этот ответ не подтверждается проверкой ");

// Borrows the table's own rows instead of copying them, unless some row is too short and needs
// zero padding; the texts live only for this call.
void TSimpTable::ShowInGrid(TTextGrid& grid) const {
    const TTableauTexts texts = TTableauTexts::InPlace(*this);
    grid.Cells.clear();
    grid.ColWidths.assign(1, kResultColWidth);
    grid.RowHeights.assign(1, kResultRowHeight);
    grid.SetSize(texts.ColCount(), texts.RowCount());
    grid.FixedRows = texts.FixedRows();
    grid.FixedCols = 0;
    // Blank cells are written too, such as the row after a delta row. With EqCount 2, the first
    // tableau fills grid rows 1 to 3, row 4 is blank and the next starts at row 5.
    for (std::int32_t row = 0; row < grid.RowCount; ++row) {
        for (std::int32_t col = 0; col < grid.ColCount; ++col) {
            grid.SetCell(col, row, texts.Cell(col, row));
        }
    }
}

// Appends to log but replaces panel. The flags are tested in a fixed order, so Stalled hides
// Infeasible, which hides Unsolvable; the plan is printed only when none is set.
void TSimpTable::Report(std::vector<std::string>& log, std::string& panel, bool optimal) const {
    log.emplace_back(optimal ? Tr(" Поиск оптимального решения :")
                             : Tr(" Поиск опорного решения :"));
    // Not an ending: the line precedes whichever outcome follows.
    if (BlandRule) log.emplace_back(Tr(kCyclingLine));
    if (Stalled) {
        log.emplace_back(Tr(kStalledLine));
        panel = Tr(kStalledLine);
        return;
    }
    if (Infeasible) {
        log.emplace_back(Tr("  Задача не допустима "));
        panel = Tr("  Задача не допустима ");
        Warn(log);
        return;
    }
    if (Unsolvable) {
        log.emplace_back(Tr("  Задача не разрешима "));
        panel = Tr("  Задача не разрешима ");
        Warn(log);
        return;
    }
    // X[0] holds the value of F and X[1] to X[VarCount] the variables; an index past the end reads
    // as 0.
    auto x = [this](std::int32_t k) {
        return FloatToStr(static_cast<std::size_t>(k) < X.size() ? X[k] : 0.0);
    };
    std::string line = " X°=(";
    // Stops one short so that the last value closes the bracket: X = {7, 3, 4} gives "( 3 ;  4 )"
    // and F = 7.
    for (std::int32_t k = 1; k <= VarCount - 1; ++k) line += " " + x(k) + " ; ";
    line += " " + x(VarCount) + " ) ";
    log.push_back(line);
    panel = line + "  ,  ";
    const std::string value = " F(X°)= " + x(0);
    log.push_back(value);
    panel += value;
    Warn(log);
}

void TSimpTable::Warn(std::vector<std::string>& log) const {
    if (Unreliable) log.emplace_back(Tr(kUnreliableLine));
    if (Unconfirmed) log.emplace_back(Tr(kUnconfirmedLine));
    // Doubt is logged untranslated, and only beneath a warning.
    if ((Unreliable || Unconfirmed) && !Doubt.empty()) log.push_back(Doubt);
}

}  // namespace simplex
