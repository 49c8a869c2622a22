/*
 * Opens the library once in the constructor and keeps the failure reason; after a failed load,
 * symbol lookups return null.
 */
#include "quarvex/files/loaded_library.h"

#include <dlfcn.h>

CLoadedLibrary::CLoadedLibrary(const char* soname)
    : m_handle(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
    if (m_handle == nullptr) {
        const char* reason = dlerror();
        if (reason != nullptr) m_strReason = reason;
    }
}

void* CLoadedLibrary::Symbol(const char* name) const {
    return m_handle == nullptr ? nullptr : dlsym(m_handle, name);
}
