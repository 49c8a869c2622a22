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

#include <glpk.h>

#include <string>

#include "quarvex/files/loaded_library.h"
#include "texts/texts.h"

namespace {

const CLoadedLibrary& Library() {
    static const CLoadedLibrary library(LP_GLPK_SONAME);
    return library;
}

}  // namespace

const char* GlpkLibraryFault() {
    if (Library().IsLoaded()) return nullptr;
    static const std::string fault =
        lp::texts::Fill(lp::texts::Tr("библиотека GLPK %1 не загружается (%2)"),
                        {LP_GLPK_SONAME, Library().Reason().empty()
                                             ? std::string(lp::texts::Tr("причина неизвестна"))
                                             : Library().Reason()});
    return fault.c_str();
}

// One forwarder per function of the library that the reader calls; `fallback` is returned when
// the library (or the function in it) is missing, which the reader never meets: it asks
// GlpkLibraryFault first.
LP_FORWARD(Library(), glp_prob*, glp_create_prob, (void), (), nullptr)
LP_FORWARD_VOID(Library(), glp_delete_prob, (glp_prob * P), (P))
LP_FORWARD_VOID(Library(), glp_erase_prob, (glp_prob * P), (P))
LP_FORWARD_VOID(Library(), glp_term_hook, (int (*func)(void* info, const char* s), void* info),
                (func, info))
LP_FORWARD(Library(), int, glp_read_lp, (glp_prob * P, const glp_cpxcp* parm, const char* fname),
           (P, parm, fname), 1)
LP_FORWARD(Library(), int, glp_read_mps,
           (glp_prob * P, int fmt, const glp_mpscp* parm, const char* fname), (P, fmt, parm, fname),
           1)
LP_FORWARD(Library(), int, glp_get_obj_dir, (glp_prob * P), (P), GLP_MIN)
LP_FORWARD(Library(), int, glp_get_num_rows, (glp_prob * P), (P), 0)
LP_FORWARD(Library(), int, glp_get_num_cols, (glp_prob * P), (P), 0)
LP_FORWARD(Library(), const char*, glp_get_row_name, (glp_prob * P, int i), (P, i), nullptr)
LP_FORWARD(Library(), const char*, glp_get_col_name, (glp_prob * P, int j), (P, j), nullptr)
LP_FORWARD(Library(), int, glp_get_row_type, (glp_prob * P, int i), (P, i), GLP_FR)
LP_FORWARD(Library(), double, glp_get_row_lb, (glp_prob * P, int i), (P, i), 0)
LP_FORWARD(Library(), double, glp_get_row_ub, (glp_prob * P, int i), (P, i), 0)
LP_FORWARD(Library(), int, glp_get_col_type, (glp_prob * P, int j), (P, j), GLP_FR)
LP_FORWARD(Library(), double, glp_get_col_lb, (glp_prob * P, int j), (P, j), 0)
LP_FORWARD(Library(), double, glp_get_col_ub, (glp_prob * P, int j), (P, j), 0)
LP_FORWARD(Library(), int, glp_get_col_kind, (glp_prob * P, int j), (P, j), GLP_CV)
LP_FORWARD(Library(), double, glp_get_obj_coef, (glp_prob * P, int j), (P, j), 0)
LP_FORWARD(Library(), int, glp_get_mat_row, (glp_prob * P, int i, int ind[], double val[]),
           (P, i, ind, val), 0)
