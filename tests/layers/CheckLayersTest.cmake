# SPDX-License-Identifier: GPL-3.0-or-later
# Runs cmake/CheckLayers.cmake on small core trees written for each case, and fails when it
# lets an include that reaches up a layer pass, or stops a tree that keeps to its layers.
# Called with -DSCRIPT=<CheckLayers.cmake> and -DWORK_DIR=<a scratch folder of the build>.
cmake_policy(VERSION 3.25)

set(failures "")

# Writes a tree of three layers (app, then worksheet and marketdata on app alone) that keeps to
# them, adds one file, and checks the script's verdict: expected is a regular expression its
# message must match, or empty when the tree is to pass.
function(check_case name file content expected)
  set(tree "${WORK_DIR}/${name}")
  file(REMOVE_RECURSE "${tree}")
  file(WRITE "${tree}/app/Paths.h" "#pragma once\n")
  file(WRITE "${tree}/worksheet/Sheet.h" "#pragma once\n\n#include \"app/Paths.h\"\n")
  file(WRITE "${tree}/marketdata/Lister.h"
       "#pragma once\n\n#include \"app/Paths.h\"\n#include <string>\n")
  file(WRITE "${tree}/marketdata/Lister.cpp"
       "#include \"marketdata/Lister.h\"\n\n#include \"app/Paths.h\"\n")
  file(WRITE "${tree}/${file}" "${content}")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" "-DCORE_DIR=${tree}" "-DSUBSYSTEMS=app,worksheet,marketdata"
            "-DDEPS_app=app" "-DDEPS_worksheet=app,worksheet" "-DDEPS_marketdata=app,marketdata"
            -P "${SCRIPT}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      set(failures "${failures}\n${name}: stopped a tree that keeps to its layers:\n${output}"
          PARENT_SCOPE)
    endif()
  elseif(result EQUAL 0)
    set(failures "${failures}\n${name}: let the tree pass" PARENT_SCOPE)
  elseif(NOT output MATCHES "${expected}")
    set(failures "${failures}\n${name}: the message does not match '${expected}':\n${output}"
        PARENT_SCOPE)
  endif()
endfunction()

check_case(clean "marketdata/Reader.h"
           "#pragma once\n#include <sys/stat.h>\n#include \"Local.h\"\n# include \"marketdata/Lister.h\"\n"
           "")
check_case(upward_from_source "marketdata/Reader.cpp"
           "#include \"marketdata/Lister.h\"\n\n#include \"worksheet/Sheet.h\"\n"
           "marketdata/Reader\\.cpp:3: #include \"worksheet/Sheet\\.h\" \\(marketdata builds on app,marketdata\\)")
check_case(upward_after_a_clean_one_alike "marketdata/Reader.cpp"
           "#include \"app/Paths.h\"\n// #include \"app/Paths.h\"\n#include \"app/Paths.h\"\n  #  include \"worksheet/Sheet.h\"\n"
           "marketdata/Reader\\.cpp:4: #  include \"worksheet/Sheet\\.h\"")
check_case(sideways_from_a_subfolder "worksheet/formula/Formula.h"
           "#pragma once\n#include \"marketdata/Lister.h\"\n"
           "worksheet/formula/Formula\\.h:2: #include \"marketdata/Lister\\.h\"")
check_case(upward_in_angle_brackets "marketdata/Reader.h"
           "#pragma once\n#include <worksheet/Sheet.h>\n"
           "marketdata/Reader\\.h:2: #include <worksheet/Sheet\\.h>")
check_case(out_of_the_core "app/Settings.cpp"
           "#include \"app/Paths.h\"\n#include \"cli/ListCommand.h\"\n"
           "app/Settings\\.cpp:2: #include \"cli/ListCommand\\.h\"")
check_case(every_fault_named "marketdata/Reader.cpp"
           "#include \"worksheet/Sheet.h\"\n#include \"gui/MainWindow.h\"\n"
           "Reader\\.cpp:1: #include \"worksheet/Sheet\\.h\".*Reader\\.cpp:2: #include \"gui/MainWindow\\.h\"")

if(failures)
  message(FATAL_ERROR "The layer check failed its cases:${failures}")
endif()
