# Debian's hardening flags (dpkg-buildflags with every hardening feature on: stack protector,
# fortified calls, format checks, read-only relocations bound at start), added to every target of
# the project, the packaged programs with them. The optimisation and debug levels stay those of the
# build type. Left out of the sanitizer and fuzzing builds, whose instrumentation the fortified
# calls would partly hide, and where dpkg-buildflags is missing (not a Debian system).
option(LP_DEBIAN_BUILDFLAGS "Add the hardening flags of dpkg-buildflags" ON)
if(LP_DEBIAN_BUILDFLAGS AND NOT LP_SANITIZE AND NOT LP_FUZZ)
  find_program(LP_DPKG_BUILDFLAGS dpkg-buildflags)
  if(LP_DPKG_BUILDFLAGS)
    set(lp_hardening "")
    foreach(kind IN ITEMS CPPFLAGS CXXFLAGS CFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${LP_DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE lp_flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE lp_status)
      if(NOT lp_status EQUAL 0)
        continue()
      endif()
      separate_arguments(lp_flags UNIX_COMMAND "${lp_flags}")
      list(FILTER lp_flags EXCLUDE REGEX "^(-g|-O[0-9s]?|-ffile-prefix-map=.*)$")
      list(APPEND lp_hardening_${kind} ${lp_flags})
    endforeach()
    list(REMOVE_DUPLICATES lp_hardening_CXXFLAGS)
    list(REMOVE_DUPLICATES lp_hardening_CFLAGS)
    add_compile_options(${lp_hardening_CPPFLAGS}
                        "$<$<COMPILE_LANGUAGE:CXX>:${lp_hardening_CXXFLAGS}>"
                        "$<$<COMPILE_LANGUAGE:C>:${lp_hardening_CFLAGS}>")
    add_link_options(${lp_hardening_LDFLAGS})
    string(JOIN " " lp_shown ${lp_hardening_CPPFLAGS} ${lp_hardening_CXXFLAGS}
           ${lp_hardening_LDFLAGS})
    message(STATUS "Hardening flags of dpkg-buildflags: ${lp_shown}")
  endif()
endif()
