// GLPK, loaded on first use.
//
// The library brings the sparse-matrix libraries of SuiteSparse, zlib and libltdl along; loading
// and relocating them at every start would cost each run of quarvex-solve address space and time
// (and leave less of a tight memory limit to the run), although only a run that reads an LP or MPS
// file needs them. So the programs are not linked against it: the functions the reader calls are
// defined here, with the library's own declarations (which the compiler checks them against), and
// each passes its call on to the library, loaded by its soname on the first call. The reader asks
// GlpkLibraryFault first and calls none of them when the library is missing.
#include "quarvex/problem/glpk_library.h"

#include <dlfcn.h>
#include <glpk.h>

#include <string>

namespace {

struct CLoaded {
    void* handle = nullptr;
    std::string fault;
};

const CLoaded& Library() {
    static const CLoaded loaded = [] {
        CLoaded result;
        result.handle = dlopen(LP_GLPK_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (result.handle == nullptr) {
            const char* reason = dlerror();
            result.fault = std::string("библиотека GLPK ") + LP_GLPK_SONAME + " не загружается (" +
                           (reason ? reason : "причина неизвестна") + ")";
        }
        return result;
    }();
    return loaded;
}

template <typename Function>
Function* Find(const char* name) {
    const CLoaded& library = Library();
    if (library.handle == nullptr) return nullptr;
    return reinterpret_cast<Function*>(dlsym(library.handle, name));
}

}  // namespace

const char* GlpkLibraryFault() {
    const CLoaded& library = Library();
    return library.handle == nullptr ? library.fault.c_str() : nullptr;
}

// One forwarder per function of the library that the reader calls; `fallback` is returned when
// the library (or the function in it) is missing, which the reader never meets: it asks
// GlpkLibraryFault first.
#define LP_FORWARD(result, name, params, args, fallback)             \
    extern "C" result name params {                                  \
        static auto* const function = Find<decltype(::name)>(#name); \
        if (function == nullptr) return fallback;                    \
        return function args;                                        \
    }
#define LP_FORWARD_VOID(name, params, args)                          \
    extern "C" void name params {                                    \
        static auto* const function = Find<decltype(::name)>(#name); \
        if (function != nullptr) function args;                      \
    }

LP_FORWARD(glp_prob*, glp_create_prob, (void), (), nullptr)
LP_FORWARD_VOID(glp_delete_prob, (glp_prob * P), (P))
LP_FORWARD_VOID(glp_erase_prob, (glp_prob * P), (P))
LP_FORWARD_VOID(glp_term_hook, (int (*func)(void* info, const char* s), void* info), (func, info))
LP_FORWARD(int, glp_read_lp, (glp_prob * P, const glp_cpxcp* parm, const char* fname),
           (P, parm, fname), 1)
LP_FORWARD(int, glp_read_mps, (glp_prob * P, int fmt, const glp_mpscp* parm, const char* fname),
           (P, fmt, parm, fname), 1)
LP_FORWARD(int, glp_get_obj_dir, (glp_prob * P), (P), GLP_MIN)
LP_FORWARD(int, glp_get_num_rows, (glp_prob * P), (P), 0)
LP_FORWARD(int, glp_get_num_cols, (glp_prob * P), (P), 0)
LP_FORWARD(const char*, glp_get_row_name, (glp_prob * P, int i), (P, i), nullptr)
LP_FORWARD(const char*, glp_get_col_name, (glp_prob * P, int j), (P, j), nullptr)
LP_FORWARD(int, glp_get_row_type, (glp_prob * P, int i), (P, i), GLP_FR)
LP_FORWARD(double, glp_get_row_lb, (glp_prob * P, int i), (P, i), 0)
LP_FORWARD(double, glp_get_row_ub, (glp_prob * P, int i), (P, i), 0)
LP_FORWARD(int, glp_get_col_type, (glp_prob * P, int j), (P, j), GLP_FR)
LP_FORWARD(double, glp_get_col_lb, (glp_prob * P, int j), (P, j), 0)
LP_FORWARD(double, glp_get_col_ub, (glp_prob * P, int j), (P, j), 0)
LP_FORWARD(int, glp_get_col_kind, (glp_prob * P, int j), (P, j), GLP_CV)
LP_FORWARD(double, glp_get_obj_coef, (glp_prob * P, int j), (P, j), 0)
LP_FORWARD(int, glp_get_mat_row, (glp_prob * P, int i, int ind[], double val[]), (P, i, ind, val),
           0)
