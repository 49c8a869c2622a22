// The texts in another language for the length of a scope: a test that reads the English texts
// chooses English, and the code's own language comes back at the scope's end, also when the test
// fails, so that the tests after it read the Russian texts they expect.
#pragma once

#include <string_view>

#include <gtest/gtest.h>

#include "texts/texts.h"

namespace lp_test {

class ScopedLanguage {
public:
    explicit ScopedLanguage(std::string_view code) {
        EXPECT_TRUE(lp::texts::UseLanguage(code)) << "no catalog for " << code;
    }
    ~ScopedLanguage() { lp::texts::UseLanguage(lp::texts::kSourceLanguage); }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;
};

}  // namespace lp_test
