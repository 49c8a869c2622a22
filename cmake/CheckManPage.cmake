# Checks that a program's manual page (its scdoc source) and its --help agree, so that neither can
# go stale alone:
#   1. The options --help lists (its lines "  --name ..." and "  --a, --b") are the options the
#      page's OPTIONS section lists (its lines "*--name* ..." and "*--a*, *--b*"), both ways.
#   2. Every "--name" either text mentions anywhere (usage, synopsis, prose) is one of those
#      options; "--option" (the generic "--option=VALUE") is no option.
#   3. With LP_SOURCES (the sources of a windowed program's windows, and the headers that hold
#      some of their texts as constants): every button, radio button, check box and menu item
#      those sources create is named in the page, in quotes, without its access-key "&".
# Each fault is one line; the check fails when there is one.
#
# Run as: cmake -DLP_PROGRAM=<program> -DLP_PAGE=<docs/man/NAME.1.scd> [-DLP_SOURCES=<a|b|...>]
#               -P CheckManPage.cmake

cmake_minimum_required(VERSION 3.25)

get_filename_component(name "${LP_PAGE}" NAME)
set(faults "")

# --help needs no display: the windowed programs answer it before the toolkit starts.
execute_process(COMMAND "${LP_PROGRAM}" --help OUTPUT_VARIABLE help ERROR_VARIABLE help_error
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${LP_PROGRAM} --help exited with ${status}: ${help_error}")
endif()
file(READ "${LP_PAGE}" page)
# Square brackets (the usage's optional parts) would hold a CMake list together: made blanks.
string(REGEX REPLACE "[][]" " " help "${help}")
string(REGEX REPLACE "[][]" " " page_text "${page}")

# Splits a text into a list of lines; the semicolons of the text (a CMake list's separator) are
# taken out first.
function(lp_lines text out)
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# The options an option line lists at its start: "--a, --b VALUE" gives --a and --b.
function(lp_leading_options line out)
  set(options "")
  string(REGEX MATCH "^(--[a-z][a-z0-9-]*)((, --[a-z][a-z0-9-]*)*)" lead "${line}")
  string(REGEX MATCHALL "--[a-z][a-z0-9-]*" options "${lead}")
  set(${out} "${options}" PARENT_SCOPE)
endfunction()

function(lp_mentions text out)
  string(REGEX MATCHALL "--[a-z][a-z0-9-]*" found "${text}")
  set(mentions "")
  foreach(item IN LISTS found)
    if(NOT item STREQUAL "--option")
      list(APPEND mentions "${item}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES mentions)
  set(${out} "${mentions}" PARENT_SCOPE)
endfunction()

# The options of --help.
lp_lines("${help}" help_lines)
set(help_options "")
foreach(line IN LISTS help_lines)
  if(line MATCHES "^  --")
    string(SUBSTRING "${line}" 2 -1 line)
    lp_leading_options("${line}" options)
    list(APPEND help_options ${options})
  endif()
endforeach()

# The options of the page's OPTIONS section (from "# OPTIONS" to the next section).
lp_lines("${page_text}" page_lines)
set(page_options "")
set(in_options FALSE)
foreach(line IN LISTS page_lines)
  if(line MATCHES "^# ")
    set(in_options FALSE)
    if(line STREQUAL "# OPTIONS")
      set(in_options TRUE)
    endif()
  elseif(in_options AND line MATCHES "^\\*--")
    string(REPLACE "*" "" plain "${line}")
    lp_leading_options("${plain}" options)
    list(APPEND page_options ${options})
  endif()
endforeach()

if(NOT help_options)
  list(APPEND faults "--help of ${LP_PROGRAM} lists no option")
endif()
foreach(option IN LISTS help_options)
  if(NOT option IN_LIST page_options)
    list(APPEND faults "${option}: in --help, missing from the OPTIONS of ${name}")
  endif()
endforeach()
foreach(option IN LISTS page_options)
  if(NOT option IN_LIST help_options)
    list(APPEND faults "${option}: in the OPTIONS of ${name}, missing from --help")
  endif()
endforeach()

lp_mentions("${help}" help_mentions)
foreach(option IN LISTS help_mentions)
  if(NOT option IN_LIST help_options)
    list(APPEND faults "${option}: --help mentions it but lists no such option")
  endif()
endforeach()
lp_mentions("${page_text}" page_mentions)
foreach(option IN LISTS page_mentions)
  if(NOT option IN_LIST page_options)
    list(APPEND faults "${option}: ${name} mentions it but its OPTIONS list no such option")
  endif()
endforeach()

# The windows' controls and menu items, as their sources create them.
set(patterns
    "ControlKind::(PushButton|RadioButton|CheckBox), QStringLiteral\\(\"[^\"]+\"\\)"
    "ControlKind::(PushButton|RadioButton|CheckBox), QString::fromUtf8\\(k[A-Za-z0-9]+\\)"
    "new (QPushButton|TButton)\\(([a-zA-Z_]+, )?QStringLiteral\\(\"[^\"]+\"\\)"
    "\\{QStringLiteral\\(\"&[^\"]+\"\\)"
    "->Add\\(QStringLiteral\\(\"[^\"]+\"\\)\\)")
string(REPLACE "|" ";" sources "${LP_SOURCES}")
# Labels kept as named constants (constexpr const char* kAnalysisButtonText = "Анализ", or
# = lp::texts::N_("Анализ") for one marked for the catalog) in any of the files given, headers
# included: lp_label_<name> holds the text.
set(lp_constant "^constexpr const char\\* (k[A-Za-z0-9]+) = (lp::texts::N_\\()?\"([^\"]+)\"$")
foreach(source IN LISTS sources)
  file(READ "${source}" code)
  string(REGEX MATCHALL "constexpr const char\\* k[A-Za-z0-9]+ = (lp::texts::N_\\()?\"[^\"]+\""
         constants "${code}")
  foreach(constant IN LISTS constants)
    string(REGEX REPLACE "${lp_constant}" "\\1" key "${constant}")
    string(REGEX REPLACE "${lp_constant}" "\\3" "lp_label_${key}" "${constant}")
  endforeach()
endforeach()
foreach(source IN LISTS sources)
  file(READ "${source}" code)
  # A template's entries may wrap after the kind; join such lines.
  string(REGEX REPLACE ",[ \n]+" ", " code "${code}")
  # A caption in the user's language, QString::fromUtf8(Tr("...")), is read as its Russian text.
  string(REGEX REPLACE "QString::fromUtf8\\((lp::texts::)?Tr\\((\"[^\"]+\")\\)\\)"
                       "QStringLiteral(\\2)" code "${code}")
  foreach(pattern IN LISTS patterns)
    string(REGEX MATCHALL "${pattern}" found "${code}")
    foreach(item IN LISTS found)
      if(item MATCHES "QString::fromUtf8\\((k[A-Za-z0-9]+)\\)")
        if(NOT DEFINED lp_label_${CMAKE_MATCH_1})
          get_filename_component(file "${source}" NAME)
          list(APPEND faults "${file}: the text of ${CMAKE_MATCH_1} is in none of the files given")
          continue()
        endif()
        set(item "QStringLiteral(\"${lp_label_${CMAKE_MATCH_1}}\")")
      endif()
      string(REGEX REPLACE ".*QStringLiteral\\(\"([^\"]+)\"\\).*" "\\1" label "${item}")
      string(REPLACE "&" "" label "${label}")
      if(label STREQUAL "-")
        continue()  # a menu's separator line
      endif()
      string(FIND "${page}" "\"${label}\"" at)
      if(at EQUAL -1)
        get_filename_component(file "${source}" NAME)
        list(APPEND faults "\"${label}\" (${file}): not named in ${name}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${name} and --help of ${LP_PROGRAM} disagree:\n${text}")
endif()
list(LENGTH help_options count)
message(STATUS "${name}: the ${count} options of --help are those of the page")
