# SPDX-License-Identifier: GPL-3.0-or-later
# Fails the build when a source file of the core library includes a Qt header.
# Called with -DCORE_DIR=<path to src/core>.
file(GLOB_RECURSE core_files "${CORE_DIR}/*.h" "${CORE_DIR}/*.cpp")
foreach(file IN LISTS core_files)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|qt)")
  if(lines)
    message(FATAL_ERROR "The core library must not use Qt: ${file}: ${lines}")
  endif()
endforeach()
