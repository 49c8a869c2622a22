# Checks the user manual (docs/manual): a page for each program, and every picture and page that
# a page names is there, so that the installed manual shows no broken picture or link.
# Each fault is one line; the check fails when there is one.
#
# Run as: cmake -DLP_MANUAL=<docs/manual> -DLP_PROGRAMS=<a|b|...> -P CheckManual.cmake

cmake_minimum_required(VERSION 3.25)

set(faults "")
string(REPLACE "|" ";" programs "${LP_PROGRAMS}")
foreach(program IN ITEMS index ${programs})
  if(NOT EXISTS "${LP_MANUAL}/${program}.html")
    list(APPEND faults "${program}.html is missing")
  endif()
endforeach()

file(GLOB pages "${LP_MANUAL}/*.html")
foreach(page IN LISTS pages)
  get_filename_component(name "${page}" NAME)
  file(READ "${page}" text)
  string(REGEX MATCHALL "(src|href)=\"[^\"#:]+\"" targets "${text}")
  foreach(target IN LISTS targets)
    string(REGEX REPLACE "^(src|href)=\"([^\"]+)\"$" "\\2" path "${target}")
    if(NOT EXISTS "${LP_MANUAL}/${path}")
      list(APPEND faults "${name}: ${path} is not there")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "The user manual in ${LP_MANUAL}:\n${text}")
endif()
