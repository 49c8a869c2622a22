// The bridge between CFraction and GMP integers, for engines that keep whole rows of a table as
// integers over one common denominator instead of a fraction per cell.
#pragma once

#include <gmp.h>

#include <cstdint>

#include "quarvex/numbers/fraction.h"

// Gives GMP the allocation functions of the fractions, which raise CFractionMemory instead of
// ending the program. Call before the first GMP integer of your own is made.
void UseFractionAllocation();

// The value of f as num / den with den > 0 (not necessarily reduced). Raises CDivisionByZero for
// a value N/0.
void FractionToIntegers(const CFraction& f, mpz_ptr num, mpz_ptr den);

// The value of f as num / den with den > 0 in 64 bits (not necessarily reduced), when a value in
// the fields has an improper form that fits them; false for a large value or one that does not
// fit. Raises CDivisionByZero for a value N/0.
bool FractionToIntegers(const CFraction& f, std::int64_t& num, std::int64_t& den);

// The canonical CFraction of num / den (den != 0): the one the fraction arithmetic gives for this
// value, the all-zero triple for zero, reduced in the fields when it fits them, else large.
CFraction FractionFromIntegers(mpz_srcptr num, mpz_srcptr den);

// The same for num / den already in lowest terms with den > 0 (the caller knows their gcd is 1):
// no gcd is taken.
CFraction FractionFromCoprime(mpz_srcptr num, mpz_srcptr den);

// The same for num / den in 64 bits (den != 0), without GMP.
CFraction FractionFromIntegers(std::int64_t num, std::int64_t den);

// Exact 128-bit helpers of the fractions' fast path, for engines that step in 128 bits too.
__extension__ typedef __int128 CWideInteger;
__extension__ typedef unsigned __int128 CWideMagnitude;
// The greatest common divisor of two non-zero magnitudes.
CWideMagnitude WideGcd(CWideMagnitude u, CWideMagnitude v);
// Sets z to v.
void SetWideInteger(mpz_ptr z, CWideInteger v);
