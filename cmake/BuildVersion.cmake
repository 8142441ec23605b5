# SPDX-License-Identifier: GPL-3.0-or-later
# The version a build carries (the programs' --version and the package): the project version,
# and, in a git checkout, the number of commits and the commit it was built from, so two
# packages built from different commits never share a version. A tag vX.Y.Z on the commit
# names the version itself.
function(winnow_build_version out)
  set(version "${PROJECT_VERSION}")
  find_package(Git QUIET)
  if(GIT_FOUND AND EXISTS "${PROJECT_SOURCE_DIR}/.git")
    execute_process(COMMAND "${GIT_EXECUTABLE}" describe --tags --match "v[0-9]*" --long
                    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                    OUTPUT_VARIABLE described RESULT_VARIABLE described_result
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(described_result EQUAL 0 AND described MATCHES "^v([0-9][0-9.]*)-([0-9]+)-g([0-9a-f]+)$")
      if(CMAKE_MATCH_2 STREQUAL "0")
        set(version "${CMAKE_MATCH_1}")
      else()
        set(version "${CMAKE_MATCH_1}+${CMAKE_MATCH_2}.g${CMAKE_MATCH_3}")
      endif()
    else()
      execute_process(COMMAND "${GIT_EXECUTABLE}" rev-list --count HEAD
                      WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                      OUTPUT_VARIABLE count RESULT_VARIABLE count_result
                      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --short HEAD
                      WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                      OUTPUT_VARIABLE commit RESULT_VARIABLE commit_result
                      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(count_result EQUAL 0 AND commit_result EQUAL 0)
        set(version "${PROJECT_VERSION}+git${count}.g${commit}")
      endif()
    endif()
  endif()
  set(${out} "${version}" PARENT_SCOPE)
endfunction()
