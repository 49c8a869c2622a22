#pragma once
// The catalogs built into the programs: po/<code>.po, written into a source file at build time
// (cmake/EmbedCatalogs.cmake).

#include <cstddef>

namespace lp::texts {

struct CEmbeddedCatalog {
    const char* m_code;  // the file's name without ".po": "en"
    const char* m_text;  // the file's bytes
    std::size_t m_size;
};

extern const CEmbeddedCatalog kEmbeddedCatalogs[];
extern const std::size_t kEmbeddedCatalogCount;

}  // namespace lp::texts
