# Checks that includes run one way between the layers, reading the sources as text:
#   1. A file of the window-free quarvex folders includes only from its own folder or from one
#      below it (numbers, files, problem, engine, run, outputs, plane, layout, from the bottom up):
#      never from the platform, the dialogs, the windows or the terminal programs.
#   2. No file of a core library or of those three folders, nor any project header that such a
#      file includes (directly or through other headers), includes a Qt header or a file of a
#      window library.
#   3. A folder holds one kind of code: its sources are all in core libraries or all in window
#      libraries, never some of each.
# Each fault is one line naming the file and what it includes; the check fails when there is one.
#
# Run as: cmake -DLP_SOURCE_DIR=<project> -DLP_LAYER_LISTS=<file> -P CheckLayers.cmake
# LP_LAYER_LISTS is written at configure time (tests/CMakeLists.txt) from the build's own targets:
# it sets LP_CORE_SOURCES and LP_WINDOW_SOURCES, the .cpp files of each kind, as absolute paths.

cmake_minimum_required(VERSION 3.25)

include("${LP_LAYER_LISTS}")

set(faults "")

macro(lp_fault text)
  list(APPEND faults "${text}")
endmacro()

function(lp_rel path out)
  file(RELATIVE_PATH rel "${LP_SOURCE_DIR}" "${path}")
  set(${out} "${rel}" PARENT_SCOPE)
endfunction()

# The includes of a file: the project files its quoted includes name (found from the project's
# root or beside the file), and the Qt headers among its angle-bracket includes.
function(lp_read_includes file out_project out_qt)
  set(project "")
  set(qt "")
  get_filename_component(dir "${file}" DIRECTORY)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "include[ \t]*\"([^\"]+)\"")
      set(name "${CMAKE_MATCH_1}")
      if(EXISTS "${LP_SOURCE_DIR}/${name}")
        get_filename_component(found "${LP_SOURCE_DIR}/${name}" ABSOLUTE)
        list(APPEND project "${found}")
      elseif(EXISTS "${dir}/${name}")
        get_filename_component(found "${dir}/${name}" ABSOLUTE)
        list(APPEND project "${found}")
      endif()
    elseif(line MATCHES "include[ \t]*<(Q[A-Za-z0-9_/.]*)>")
      list(APPEND qt "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out_project} "${project}" PARENT_SCOPE)
  set(${out_qt} "${qt}" PARENT_SCOPE)
endfunction()

# The sources and the headers beside them (same name, .h).
function(lp_with_headers sources out)
  set(files "")
  foreach(source IN LISTS sources)
    list(APPEND files "${source}")
    string(REGEX REPLACE "\\.cpp$" ".h" header "${source}")
    if(NOT header STREQUAL source AND EXISTS "${header}")
      list(APPEND files "${header}")
    endif()
  endforeach()
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

# 1. The order of the window-free quarvex folders.
set(order numbers files problem engine run outputs plane layout)
set(lowest "")
list(LENGTH order folders)
math(EXPR last "${folders} - 1")
foreach(index RANGE ${last})
  list(GET order ${index} folder)
  list(SUBLIST order 0 ${index} below)
  list(APPEND below ${folder})
  file(GLOB files "${LP_SOURCE_DIR}/quarvex/${folder}/*.h"
                  "${LP_SOURCE_DIR}/quarvex/${folder}/*.cpp")
  list(APPEND lowest ${files})
  foreach(file IN LISTS files)
    lp_rel("${file}" rel)
    lp_read_includes("${file}" included qt)
    foreach(header IN LISTS included)
      lp_rel("${header}" header_rel)
      if(header_rel MATCHES "^quarvex/([^/]+)/")
        set(included_folder "${CMAKE_MATCH_1}")
        if(NOT included_folder IN_LIST below)
          list(JOIN below ", " allowed)
          lp_fault("${rel} includes ${header_rel}: quarvex/${folder} includes only from ${allowed}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

# 2. The core libraries, the lowest folders, and every header they reach.
lp_with_headers("${LP_CORE_SOURCES}" core)
list(APPEND core ${lowest})
lp_with_headers("${LP_WINDOW_SOURCES}" windows)
if(NOT LP_CORE_SOURCES)
  lp_fault("no core sources in ${LP_LAYER_LISTS}")
endif()
set(todo ${core})
set(seen "")
while(todo)
  list(POP_FRONT todo file)
  if(file IN_LIST seen)
    continue()
  endif()
  list(APPEND seen "${file}")
  lp_rel("${file}" rel)
  lp_read_includes("${file}" included qt)
  foreach(header IN LISTS qt)
    lp_fault("${rel} includes <${header}>: a core file includes no Qt header")
  endforeach()
  foreach(header IN LISTS included)
    if(header IN_LIST windows)
      lp_rel("${header}" header_rel)
      lp_fault("${rel} includes ${header_rel}: a core file includes nothing of the windows")
    else()
      list(APPEND todo "${header}")
    endif()
  endforeach()
endwhile()

# 3. No folder has sources of both kinds.
set(core_folders "")
foreach(source IN LISTS LP_CORE_SOURCES)
  get_filename_component(folder "${source}" DIRECTORY)
  list(APPEND core_folders "${folder}")
endforeach()
set(mixed "")
foreach(source IN LISTS LP_WINDOW_SOURCES)
  get_filename_component(folder "${source}" DIRECTORY)
  if(folder IN_LIST core_folders AND NOT folder IN_LIST mixed)
    list(APPEND mixed "${folder}")
    lp_rel("${folder}" folder_rel)
    lp_fault("${folder_rel} holds sources of a core library and of a window library")
  endif()
endforeach()

if(faults)
  foreach(fault IN LISTS faults)
    message(NOTICE "${fault}")
  endforeach()
  list(LENGTH faults count)
  message(FATAL_ERROR "${count} include(s) above run against the layers")
endif()
list(LENGTH seen checked)
message(STATUS "Layers kept: ${checked} core files include no Qt and nothing of the windows")
