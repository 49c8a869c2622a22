# Small helpers shared by every folder.

# Adds every immediate sub-folder of the current source folder that has a CMakeLists.txt, in name
# order. Lets each part of the project keep its own list of sources and tests without touching a
# shared file.
function(lp_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}"
       "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}"
       AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()

# lp_add_test(NAME name SOURCES ... [LIBS ...] [GUI] [OPTIMIZED])
# One GoogleTest program per unit. GUI tests link the Qt test main (a QApplication on the
# offscreen platform) instead of gtest_main and write their pictures to ${LP_PICTURE_DIR}.
# OPTIMIZED keeps the build type's optimisation for a test whose own code computes much (its own
# reference answers), where -Og would make the test itself the slow part.
set(LP_PICTURE_DIR "${CMAKE_BINARY_DIR}/pictures" CACHE INTERNAL "Where window tests save PNGs")
function(lp_add_test)
  cmake_parse_arguments(T "GUI;OPTIMIZED" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE lp_warnings ${T_LIBS} GTest::gmock)
  if(T_GUI)
    target_link_libraries(${T_NAME} PRIVATE lp_qt_test_main Qt6::Widgets Qt6::Test)
  else()
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
    # No moc for a test without windows: its compile lines stay the same whether the build has Qt
    # or not, so that scripts/test.sh can add the windows to a window-free tree without compiling
    # the other tests again.
    set_target_properties(${T_NAME} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  endif()
  # The test's own sources are compiled with -Og: a test object at -O2 spends two thirds of its
  # compile time in the optimiser (cli_test.cpp 14 s at -O2 -g, 8.5 s at -Og -g), and the test
  # program's speed comes from the libraries it drives, which keep the build type's level.
  # Precompiled headers were measured and left out: parsing is 15-35 % of a test object, and a
  # header of GoogleTest (with QtWidgets and QTest for the window tests) saved 2-12 % per object,
  # about what building it once in each tree costs.
  if(LP_TEST_OPTIMIZE_DEBUG AND NOT T_OPTIMIZED)
    target_compile_options(${T_NAME} PRIVATE $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-Og>)
  endif()
  target_compile_definitions(${T_NAME} PRIVATE
    LP_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    LP_BINARY_DIR="${CMAKE_BINARY_DIR}"
    LP_PICTURE_DIR="${LP_PICTURE_DIR}")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT})
  if(T_GUI)
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  # The programs show the language the environment asks for; a test expects the code's own
  # (Russian) texts unless it chooses a language itself, whatever the developer's desktop uses.
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT_MODIFICATION
    "LANGUAGE=unset:;LC_MESSAGES=unset:;LC_ALL=unset:;LANG=set:C.UTF-8")
  if(T_GUI OR T_LIBS MATCHES "Qt6::|quarvex_ui|quarvex_picture|simplex_ui")
    # Needs the toolkit: what scripts/test.sh runs once the windows are added to a tree.
    set_property(TEST ${T_NAME} APPEND PROPERTY LABELS windows)
  endif()
endfunction()

# lp_add_benchmark(NAME name SOURCES ... [LIBS ...]): built by the normal build, never run by ctest.
function(lp_add_benchmark)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE lp_warnings ${B_LIBS} benchmark::benchmark
                                          benchmark::benchmark_main)
  target_compile_definitions(${B_NAME} PRIVATE LP_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                               LP_BINARY_DIR="${CMAKE_BINARY_DIR}")
endfunction()
