# SPDX-License-Identifier: GPL-3.0-or-later
# Our own code builds without warnings; third-party headers are included as system headers.
# WINNOW_WERROR makes every warning an error (on by default, and in CI and `make test`); turn it
# off to build with a compiler that warns of more than the ones we test with.
option(WINNOW_WERROR "Treat compiler warnings in our code as errors" ON)

function(winnow_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
  if(WINNOW_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12 reports false -Wrestrict errors inside libstdc++'s string concatenation at -O2 and
  # above (GCC bug 105329).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
