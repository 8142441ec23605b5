# SPDX-License-Identifier: GPL-3.0-or-later
# Fails the build, naming the file and the line, when a source file of a core subsystem
# includes a header of a subsystem it does not build on, or reaches out of the core.
# Called with -DCORE_DIR=<path to src/core>, -DSUBSYSTEMS=<a,b,...> and, for each subsystem,
# -DDEPS_<subsystem>=<the subsystems it builds on, itself included, comma-separated>.
#
# In a file of src/core/<subsystem>/ (folders below it too), an #include "<first>/..." must
# name one of the subsystem's own dependencies as <first>; an #include <<first>/...> is
# checked as well when <first> is a core subsystem. Includes without a folder are left to the
# compiler.
cmake_policy(VERSION 3.25)
string(REPLACE "," ";" subsystems "${SUBSYSTEMS}")
if(NOT CORE_DIR OR NOT subsystems)
  message(FATAL_ERROR "CheckLayers.cmake needs CORE_DIR and SUBSYSTEMS")
endif()

set(include_pattern "(^|\n)[ \t]*#[ \t]*include[ \t]*([\"<])([^\"<>\n/]*)/[^\"<>\n]*[\">]")
set(violations "")
foreach(subsystem IN LISTS subsystems)
  string(REPLACE "," ";" allowed "${DEPS_${subsystem}}")
  file(GLOB_RECURSE files "${CORE_DIR}/${subsystem}/*.h" "${CORE_DIR}/${subsystem}/*.cpp")
  list(SORT files)
  foreach(file IN LISTS files)
    file(READ "${file}" content)
    # The text before each include, to count the lines up to it.
    set(rest "${content}")
    set(line 1)
    while(TRUE)
      string(REGEX MATCH "${include_pattern}" include "${rest}")
      if(NOT include)
        break()
      endif()
      set(delimiter "${CMAKE_MATCH_2}")
      set(first "${CMAKE_MATCH_3}")
      string(FIND "${rest}" "${include}" position)
      string(LENGTH "${include}" length)
      string(SUBSTRING "${rest}" 0 ${position} before)
      string(REGEX MATCHALL "\n" breaks "${before}")
      list(LENGTH breaks count)
      math(EXPR line "${line} + ${count}")
      string(REGEX REPLACE "^\n" "" shown "${include}")
      if(NOT include STREQUAL shown)
        math(EXPR line "${line} + 1")
      endif()
      math(EXPR next "${position} + ${length}")
      string(SUBSTRING "${rest}" ${next} -1 rest)

      set(checked TRUE)
      if(delimiter STREQUAL "<" AND NOT first IN_LIST subsystems)
        set(checked FALSE)
      endif()
      if(checked AND NOT first IN_LIST allowed)
        string(STRIP "${shown}" shown)
        file(RELATIVE_PATH relative "${CORE_DIR}" "${file}")
        string(APPEND violations
               "\n  ${relative}:${line}: ${shown} (${subsystem} builds on ${DEPS_${subsystem}})")
      endif()
    endwhile()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "A core file includes a layer it does not build on:${violations}")
endif()
