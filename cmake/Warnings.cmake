# Our own code builds without warnings; third-party headers are included as system headers.
function(winnow_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Werror)
endfunction()
