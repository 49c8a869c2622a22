# Writes the catalogs po/<code>.po into one C++ source, as byte arrays, so that every program (the
# web page's included) carries its languages without looking for files at run time.
#
# Run as: cmake -DLP_CATALOGS="a.po;b.po" -DLP_OUTPUT=<file.cpp> -P EmbedCatalogs.cmake

cmake_minimum_required(VERSION 3.25)

set(body "// Written by cmake/EmbedCatalogs.cmake from the catalogs in po/; do not edit.\n")
string(APPEND body "#include \"texts/embedded_catalogs.h\"\n\nnamespace lp::texts {\nnamespace {\n")
set(table "")
set(index 0)
list(SORT LP_CATALOGS)
foreach(catalog IN LISTS LP_CATALOGS)
  get_filename_component(code "${catalog}" NAME_WE)
  file(READ "${catalog}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  # Every byte as an escape, sixteen to a line: "\x41\x42...". A string literal keeps the table
  # a constant, made before any code runs.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" bytes "${hex}")
  string(REGEX REPLACE "(([\\]x[0-9a-f][0-9a-f]){16})" "\\1\"\n    \"" bytes "${bytes}")
  string(APPEND body "constexpr const char kCatalog${index}[] =\n    \"${bytes}\";\n")
  string(APPEND table "    {\"${code}\", kCatalog${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
if(index EQUAL 0)
  string(APPEND table "    {\"\", nullptr, 0},\n")
endif()
string(APPEND body "}  // namespace\n\nconst CEmbeddedCatalog kEmbeddedCatalogs[] = {\n${table}};\n")
string(APPEND body "const std::size_t kEmbeddedCatalogCount = ${index};\n\n}  // namespace lp::texts\n")
# Written only when it changes, so that an unchanged catalog rebuilds nothing.
file(CONFIGURE OUTPUT "${LP_OUTPUT}" CONTENT "${body}" @ONLY)
