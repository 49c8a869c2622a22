// mini-gmp and mini-mpq in one unit, as their README suggests: mini-mpq.c then uses the helpers
// and constants of mini-gmp.c (a separate mini-mpq.c misses GMP_LIMB_MAX). Both are the copies
// that web/CMakeLists.txt makes in the build folder.
#include "mini-gmp.c"
#include "mini-mpq.c"
