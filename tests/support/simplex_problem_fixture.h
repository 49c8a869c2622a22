// Problems for the classic solver as the data form holds them: cell texts of A, B and C.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simplex/solver/data_texts.h"

// A row by row, B, C.
inline simplex::TDataTexts Problem(const std::vector<std::vector<std::string>>& a,
                                   const std::vector<std::string>& b,
                                   const std::vector<std::string>& c) {
    simplex::TDataTexts texts;
    texts.RowNum = static_cast<std::int32_t>(a.size());
    texts.ColNum = static_cast<std::int32_t>(c.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < a[i].size(); ++j) texts.A[i][j] = a[i][j];
        texts.B[i] = b[i];
    }
    for (std::size_t j = 0; j < c.size(); ++j) texts.C[j] = c[j];
    return texts;
}

// What a sample button of the data form fills in.
inline simplex::TDataTexts Sample(const simplex::TSampleProblem& sample) {
    simplex::TDataTexts texts;
    simplex::LoadSample(texts, sample);
    return texts;
}
