#pragma once
// The problem as the data form holds it: the row and column counts and the cell texts of the grids
// A, B and C, and the operations of the form's three buttons ("Пример 2.6", "Задание 2.6",
// "Случайные") on them. Texts become numbers only when the solver loads them.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace simplex {

inline constexpr std::int32_t kMaxEquations = 50;  // rows of A and B
inline constexpr std::int32_t kMaxVariables = 50;  // columns of A and C

// What the solver's LoadData reads: the counts and the cell texts, counted from 0.
class TDataSource {
public:
    virtual ~TDataSource() = default;
    virtual std::int32_t RowCount() const = 0;                                // m
    virtual std::int32_t ColCount() const = 0;                                // n
    virtual std::string TextA(std::int32_t col, std::int32_t row) const = 0;  // a(row+1, col+1)
    virtual std::string TextB(std::int32_t row) const = 0;                    // b(row+1)
    virtual std::string TextC(std::int32_t col) const = 0;                    // c(col+1)
};

// The form's counts and every cell text up to the largest size, so that cells hidden by a smaller
// count keep their texts and show them again when the count grows.
struct TDataTexts : TDataSource {
    std::int32_t RowNum = 1;  // m, as last set by the rows spin edit
    std::int32_t ColNum = 1;  // n, as last set by the columns spin edit
    std::vector<std::vector<std::string>> A = std::vector<std::vector<std::string>>(
        kMaxEquations, std::vector<std::string>(kMaxVariables));
    std::vector<std::string> B = std::vector<std::string>(kMaxEquations);  // B[row]
    std::vector<std::string> C = std::vector<std::string>(kMaxVariables);  // C[col]

    std::int32_t RowCount() const override { return RowNum; }
    std::int32_t ColCount() const override { return ColNum; }
    std::string TextA(std::int32_t col, std::int32_t row) const override { return A[row][col]; }
    std::string TextB(std::int32_t row) const override { return B[row]; }
    std::string TextC(std::int32_t col) const override { return C[col]; }
};

// The generator behind "Случайные": a linear congruential generator seeded with 0, never reseeded.
//   seed := seed * 134775813 + 1 (mod 2^32);  Random(n) := (seed * n) div 2^32.
class TRandomGenerator {
public:
    std::int32_t Random(std::int32_t n);  // 0 .. n-1
    // Moves the seed on as `draws` calls of Random would, in time logarithmic in `draws`.
    void Skip(std::uint64_t draws);
    std::uint32_t RandSeed = 0;
};

// The one generator of the program, seeded with 0 at start.
TRandomGenerator& ProgramRandom();

enum class TGridId { A, B, C };
// Receives one cell text: grid, column and row counted from 0 (B: column 0; C: row 0).
using TCellWriter =
    std::function<void(TGridId grid, std::int32_t col, std::int32_t row, const std::string& text)>;

// A built-in sample: its counts and cell texts.
struct TSampleProblem {
    std::int32_t Rows = 0;                    // m
    std::int32_t Cols = 0;                    // n
    std::vector<std::vector<std::string>> A;  // A[row][col]
    std::vector<std::string> B;
    std::vector<std::string> C;
};
const TSampleProblem& Example26();  // "Пример 2.6": 2 x 3
const TSampleProblem& Task26();     // "Задание 2.6": 3 x 7

// Writes a sample's texts in the form's order: A's row 1 left to right, B of row 1, A's row 2, B of
// row 2, ..., then C left to right. Setting the counts is the caller's (spin edits) business.
void WriteSample(const TSampleProblem& sample, const TCellWriter& write);
// Fills an m x n problem with random integers 0..99 in the form's order: for each column j (outer)
// and each row i: A(j,i), then B(i), then C(j), each from its own draw. 3*m*n draws in all.
void WriteRandom(std::int32_t rows, std::int32_t cols, TRandomGenerator& random,
                 const TCellWriter& write);

// The same operations on a TDataTexts: the samples also set RowNum and ColNum; random data keeps
// the counts.
void LoadSample(TDataTexts& texts, const TSampleProblem& sample);
void FillRandom(TDataTexts& texts, TRandomGenerator& random);

}  // namespace simplex
