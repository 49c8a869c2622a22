// GMP for the web build: GMP's own portable mini-gmp and mini-mpq (from Debian's GMP source),
// under the name the core includes.
#pragma once

#include "mini-gmp.h"
#include "mini-mpq.h"

#ifndef GMP_NUMB_BITS
#define GMP_NUMB_BITS (8 * (int)sizeof(mp_limb_t))
#endif
#ifndef GMP_NAIL_BITS
#define GMP_NAIL_BITS 0
#endif
