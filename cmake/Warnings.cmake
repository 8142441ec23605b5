# Our own code builds without warnings; third-party headers are included as system headers.
function(winnow_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Werror)
  # GCC 12 reports false -Wrestrict errors inside libstdc++'s string concatenation at -O2 and
  # above (GCC bug 105329).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
