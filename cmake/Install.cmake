# Installation and the Debian package.
#   bin/                                   quarvex, simplex, quarvex-solve, simplex-solve,
#                                          quarvex-plot
#   share/applications/                    a menu entry for each windowed program
#   share/icons/hicolor/*/apps/            their icons (SVG, and PNG drawn from it)
#   share/quarvex/examples/                example problem files (the folder examples/)
#   share/man/man1/                        a manual page for each program (docs/man/*.scd, made
#                                          with scdoc at build time)
#   share/metainfo/                        AppStream metadata of the windowed programs
#   share/doc/lp-teaching-tools/           README (packaging/README.installed: where the installed
#                                          files are), copyright (machine-readable) and
#                                          changelog.Debian.gz (LP_INSTALL_PACKAGE_DOCS), the manual
#                                          (manual/index.html, docs/manual)
# A program that is not built in this configuration (windows off, or not written yet) is left out
# instead of breaking the build.
# `cmake --install build --prefix DIR` installs; `cpack -G DEB` in the build folder makes the .deb.
include(GNUInstallDirs)

set(lp_programs "")
foreach(program IN ITEMS quarvex simplex quarvex-solve simplex-solve quarvex-plot)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    list(APPEND lp_programs ${program})
  endif()
endforeach()

foreach(program IN ITEMS quarvex simplex)
  if(TARGET ${program})
    install(FILES "${PROJECT_SOURCE_DIR}/packaging/${program}.desktop"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES "${PROJECT_SOURCE_DIR}/packaging/icons/${program}.svg"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    foreach(size IN ITEMS 48 128)
      install(FILES "${PROJECT_SOURCE_DIR}/packaging/icons/${program}-${size}.png"
              DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
              RENAME ${program}.png)
    endforeach()
  endif()
endforeach()

foreach(program IN ITEMS quarvex simplex)
  if(TARGET ${program})
    # Named after the component's id, as AppStream wants it.
    install(FILES "${PROJECT_SOURCE_DIR}/packaging/${program}.metainfo.xml"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
            RENAME io.github.quarvex_simplex.${program}.metainfo.xml)
  endif()
endforeach()

# Manual pages: scdoc turns each docs/man/PROGRAM.1.scd into a page, compressed as Debian ships
# them. Without scdoc the build goes on without them (scripts/bootstrap.sh installs it).
find_program(LP_SCDOC scdoc)
if(NOT LP_SCDOC)
  message(WARNING "scdoc not found: the manual pages are not made")
endif()
# The date in a page's footer: scdoc takes it from SOURCE_DATE_EPOCH, which dpkg-buildpackage sets
# from debian/changelog; another build takes the same date from that file, so that the pages are
# the same whenever and wherever they are made.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(LP_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  file(STRINGS "${PROJECT_SOURCE_DIR}/debian/changelog" lp_trailer REGEX "^ -- .*  " LIMIT_COUNT 1)
  string(REGEX REPLACE "^.*>  " "" lp_date "${lp_trailer}")
  execute_process(COMMAND date -u -d "${lp_date}" +%s OUTPUT_VARIABLE LP_SOURCE_DATE_EPOCH
                  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE lp_status)
  if(NOT lp_status EQUAL 0 OR NOT LP_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "No date in the last entry of debian/changelog: '${lp_trailer}'")
  endif()
endif()
set(lp_man_pages "")
foreach(program IN LISTS lp_programs)
  set(source "${PROJECT_SOURCE_DIR}/docs/man/${program}.1.scd")
  if(LP_SCDOC AND EXISTS "${source}")
    set(page "${CMAKE_BINARY_DIR}/man/${program}.1.gz")
    add_custom_command(
      OUTPUT "${page}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/man"
      COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${LP_SOURCE_DATE_EPOCH} sh -c
              "\"$1\" < \"$2\" | gzip -9n > \"$3\"" sh "${LP_SCDOC}" "${source}" "${page}"
      DEPENDS "${source}"
      COMMENT "Manual page ${program}(1)"
      VERBATIM)
    list(APPEND lp_man_pages "${page}")
  endif()
endforeach()
# Named as a package with a Debian revision carries it (the version is 1.0.0-1).
set(lp_changelog "${CMAKE_BINARY_DIR}/doc/changelog.Debian.gz")
add_custom_command(
  OUTPUT "${lp_changelog}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/doc"
  COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" sh "${PROJECT_SOURCE_DIR}/debian/changelog"
          "${lp_changelog}"
  DEPENDS "${PROJECT_SOURCE_DIR}/debian/changelog"
  COMMENT "Debian changelog"
  VERBATIM)
add_custom_target(lp_docs ALL DEPENDS ${lp_man_pages} "${lp_changelog}")
if(lp_man_pages)
  install(FILES ${lp_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
# The README of the repository is for the developer (building, testing, the source tree): the
# installed one says where the installed programs, pages, manual and examples are.
install(FILES "${PROJECT_SOURCE_DIR}/packaging/README.installed"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lp-teaching-tools RENAME README)
if(LP_INSTALL_PACKAGE_DOCS)
  install(FILES "${PROJECT_SOURCE_DIR}/debian/copyright" "${lp_changelog}"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lp-teaching-tools)
endif()

# libxlsxwriter and GLPK are loaded with dlopen (quarvex/outputs/workbook_library.cpp,
# quarvex/problem/glpk_library.cpp), so no packaged program names them and dpkg-shlibdeps cannot
# see them. This program, linked to both and never installed, is what debian/rules hands
# dpkg-shlibdeps instead, so that the package's dependencies on them are computed from the
# libraries' own shlibs/symbols files, versions and all.
add_executable(lp_xlsxwriter_probe "${PROJECT_SOURCE_DIR}/packaging/xlsxwriter_probe.c")
target_include_directories(lp_xlsxwriter_probe PRIVATE "${GLPK_INCLUDE_DIR}")
target_link_libraries(lp_xlsxwriter_probe PRIVATE PkgConfig::XLSXWRITER "${GLPK_LIBRARY}")
set_target_properties(lp_xlsxwriter_probe PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)

# The user manual, one web page per program with pictures of the windows (docs/manual), which
# "Помощь" -> "О Программе" -> "Документация" opens.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/docs/manual/"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lp-teaching-tools/manual)

# The JSON Schema of quarvex-solve --json, for scripts that read the object; beside the examples
# rather than under doc/, which an installation may leave out.
install(FILES "${PROJECT_SOURCE_DIR}/docs/quarvex-solve.schema.json"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/quarvex)

if(IS_DIRECTORY "${PROJECT_SOURCE_DIR}/examples")
  install(DIRECTORY "${PROJECT_SOURCE_DIR}/examples/"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/quarvex/examples
          PATTERN ".*" EXCLUDE)
endif()

# Each manual page against its program's --help, and a windowed program's page against the
# buttons and menu items of its windows (cmake/CheckManPage.cmake).
if(LP_BUILD_TESTS)
  set(lp_window_sources_quarvex "")
  set(lp_window_sources_simplex "")
  file(GLOB lp_window_sources_quarvex "${PROJECT_SOURCE_DIR}/quarvex/editor/*.cpp"
       "${PROJECT_SOURCE_DIR}/quarvex/dialogs/*.cpp" "${PROJECT_SOURCE_DIR}/quarvex/results/*.cpp"
       "${PROJECT_SOURCE_DIR}/quarvex/graphical/*.cpp" "${PROJECT_SOURCE_DIR}/quarvex/*/*.h")
  file(GLOB lp_window_sources_simplex "${PROJECT_SOURCE_DIR}/simplex/forms/*.cpp"
       "${PROJECT_SOURCE_DIR}/simplex/platform/progress_panel.cpp")
  foreach(program IN LISTS lp_programs)
    set(sources "")
    if(DEFINED lp_window_sources_${program})
      list(JOIN lp_window_sources_${program} "|" sources)
    endif()
    add_test(NAME man_page_${program}
             COMMAND ${CMAKE_COMMAND} "-DLP_PROGRAM=$<TARGET_FILE:${program}>"
                     "-DLP_PAGE=${PROJECT_SOURCE_DIR}/docs/man/${program}.1.scd"
                     "-DLP_SOURCES=${sources}" -P "${PROJECT_SOURCE_DIR}/cmake/CheckManPage.cmake")
  endforeach()
endif()

# The user manual: a page for each program, no picture or link missing.
if(LP_BUILD_TESTS)
  list(JOIN lp_programs "|" lp_program_list)
  add_test(NAME user_manual
           COMMAND ${CMAKE_COMMAND} "-DLP_MANUAL=${PROJECT_SOURCE_DIR}/docs/manual"
                   "-DLP_PROGRAMS=${lp_program_list}" -P "${PROJECT_SOURCE_DIR}/cmake/CheckManual.cmake")
endif()

# The package of this build, unpacked and run (packaging/check_install.sh): the windowed programs
# start offscreen, the terminal programs answer and solve the examples.
if(LP_BUILD_TESTS)
  add_test(NAME installed_programs
           COMMAND "${PROJECT_SOURCE_DIR}/packaging/check_install.sh" "${CMAKE_BINARY_DIR}"
                   ${lp_programs})
  set_tests_properties(installed_programs PROPERTIES TIMEOUT 180)
  if(LP_BUILD_GUI)
    set_property(TEST installed_programs APPEND PROPERTY LABELS windows)
  endif()
  if(LP_SANITIZE)
    # On an X display the toolkit's keyboard library (libxkbcommon-x11) reads past a buffer of its
    # own, which AddressSanitizer stops at; the sanitizer build checks the programs offscreen only.
    # Its package is never shipped: lintian judges the plain build's.
    set_tests_properties(installed_programs PROPERTIES
                         ENVIRONMENT "LP_CHECK_ON_XVFB=0;LP_CHECK_LINTIAN=0")
  endif()
endif()

# The Debian source package, built from a clone of the checked-out commit and checked
# (packaging/check_debian.sh, about a minute with 5 jobs): off by default.
option(LP_CHECK_DEBIAN_PACKAGE "Test the Debian packages of dpkg-buildpackage" OFF)
if(LP_BUILD_TESTS AND LP_CHECK_DEBIAN_PACKAGE)
  add_test(NAME debian_packages COMMAND "${PROJECT_SOURCE_DIR}/packaging/check_debian.sh"
                                        "${PROJECT_SOURCE_DIR}")
  set_tests_properties(debian_packages PROPERTIES TIMEOUT 600 RUN_SERIAL ON)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lp-teaching-tools)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The Debian revision of the last entry of debian/changelog: lp-teaching-tools_1.0.0-1_amd64.deb.
file(STRINGS "${PROJECT_SOURCE_DIR}/debian/changelog" lp_entry REGEX "^lp-teaching-tools " LIMIT_COUNT 1)
string(REGEX REPLACE "^[^(]*\\(([^)]*)\\).*$" "\\1" lp_debian_version "${lp_entry}")
if(NOT lp_debian_version MATCHES "^${PROJECT_VERSION}-([0-9]+)$")
  message(FATAL_ERROR "debian/changelog's last version ${lp_debian_version} is not ${PROJECT_VERSION}-N")
endif()
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_1})
set(CPACK_PACKAGE_VENDOR "The Quarvex and simplex developers")
set(CPACK_PACKAGE_CONTACT
    "The Quarvex and simplex developers <quarvex-simplex@users.noreply.github.com>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Step-by-step simplex method: big-M in exact fractions and the two-phase method")
set(CPACK_PACKAGE_DESCRIPTION
    "quarvex solves a linear program by the big-M method in exact fractions,
tableau by tableau, with a dual builder, the graphical method for two
variables, problem files and spreadsheet export; simplex runs the two-phase
method of the artificial basis on canonical problems. quarvex-solve,
quarvex-plot and simplex-solve run the same engines in a terminal (text or
JSON, pictures as PNG or SVG).")
set(CPACK_PACKAGE_INSTALL_DIRECTORY lp-teaching-tools)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Shared libraries (Qt 6 with its SVG module, GMP, the C++ runtime) are found by dpkg-shlibdeps;
# the fonts the windows name are not linked and are listed by hand (the X11 and offscreen platform
# plugins and the JPEG reader of the splash come with libqt6gui6).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libxlsxwriter is loaded on first use rather than linked (quarvex/outputs/workbook_library.cpp),
# so its package (named after its soname, libxlsxwriter.so.4 -> libxlsxwriter4) is listed too.
string(REGEX REPLACE "^lib(.*)\\.so\\.([0-9]+)$" "lib\\1\\2" LP_XLSXWRITER_PACKAGE
       "${LP_XLSXWRITER_SONAME}")
# GLPK, which reads LP and MPS files, is loaded on first use too (quarvex/problem/glpk_library.cpp).
string(REGEX REPLACE "^lib(.*)\\.so\\.([0-9]+)$" "lib\\1\\2" LP_GLPK_PACKAGE "${LP_GLPK_SONAME}")
# The toolkit's own Russian texts (file dialogs, standard answers) come with qt6-translations-l10n.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-dejavu-core, fonts-liberation, fonts-comic-neue, ${LP_XLSXWRITER_PACKAGE}, \
${LP_GLPK_PACKAGE}, qt6-translations-l10n")
# xdg-open hands links and workbooks to the desktop; a spreadsheet program opens the workbooks.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libreoffice-calc | gnumeric")
include(CPack)
