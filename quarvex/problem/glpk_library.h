// GLPK, loaded when the first LP or MPS file is read, not at every start of the programs.
#pragma once

// Why the library could not be loaded, or nullptr once it is (loading it if it is not yet).
const char* GlpkLibraryFault();
