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

# lp_add_test(NAME name SOURCES ... [LIBS ...] [GUI])
# One GoogleTest program per unit. GUI tests link the Qt test main (a QApplication on the
# offscreen platform) instead of gtest_main and write their pictures to ${LP_PICTURE_DIR}.
set(LP_PICTURE_DIR "${CMAKE_BINARY_DIR}/pictures" CACHE INTERNAL "Where window tests save PNGs")
function(lp_add_test)
  cmake_parse_arguments(T "GUI" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE lp_warnings ${T_LIBS} GTest::gmock)
  if(T_GUI)
    target_link_libraries(${T_NAME} PRIVATE lp_qt_test_main Qt6::Widgets Qt6::Test)
  else()
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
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
