// A GMP integer of a test's own, and its text for a failure's message: what the tests of the limb
// arithmetic (limb_division_test.cpp, limb_products_test.cpp) compare with GMP's own results.
#pragma once

#include <gmp.h>

#include <cstddef>
#include <string>

struct CInteger {
    mpz_t z;
    CInteger() { mpz_init(z); }
    explicit CInteger(const char* text) { mpz_init_set_str(z, text, 0); }
    ~CInteger() { mpz_clear(z); }
    CInteger(const CInteger&) = delete;
    CInteger& operator=(const CInteger&) = delete;
};

// The number in hexadecimal.
inline std::string Text(mpz_srcptr z) {
    char* text = mpz_get_str(nullptr, 16, z);
    std::string out(text);
    void (*release)(void*, std::size_t) = nullptr;
    mp_get_memory_functions(nullptr, nullptr, &release);
    release(text, out.size() + 1);
    return out;
}
