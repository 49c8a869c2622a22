// A shared library loaded on first use (dlopen), for the libraries a run needs only when it writes
// a workbook or reads an LP file: loading and relocating them at every start would cost each run
// more than the whole solution of a small problem. A unit that passes calls on to such a library
// defines the functions the program calls, with the library's own declarations (which the
// compiler checks them against), through LP_FORWARD and LP_FORWARD_VOID below, each looking its
// function up on its first call.
#pragma once

#include <string>

class CLoadedLibrary {
public:
    // Loads the library by its soname.
    explicit CLoadedLibrary(const char* soname);
    CLoadedLibrary(const CLoadedLibrary&) = delete;
    CLoadedLibrary& operator=(const CLoadedLibrary&) = delete;

    bool IsLoaded() const { return m_handle != nullptr; }
    // The system's reason when it could not be loaded (empty when it gave none).
    const std::string& Reason() const { return m_strReason; }
    // A function of the library by its name; null when the library or the function is missing.
    void* Symbol(const char* name) const;

private:
    void* m_handle = nullptr;
    std::string m_strReason;
};

// The definition of `name` that passes its call on to the function of that name in `library` (an
// expression giving a const CLoadedLibrary&), or returns `fallback` when it is missing.
#define LP_FORWARD(library, result, name, params, args, fallback)         \
    extern "C" result name params {                                       \
        static auto* const function =                                     \
            reinterpret_cast<decltype(::name)*>((library).Symbol(#name)); \
        if (function == nullptr) return fallback;                         \
        return function args;                                             \
    }
// The same for a function that returns nothing: a missing one does nothing.
#define LP_FORWARD_VOID(library, name, params, args)                      \
    extern "C" void name params {                                         \
        static auto* const function =                                     \
            reinterpret_cast<decltype(::name)*>((library).Symbol(#name)); \
        if (function != nullptr) function args;                           \
    }
