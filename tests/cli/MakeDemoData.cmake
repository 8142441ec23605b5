# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the demo data set the command-line tests share into DIR afresh, with the winnow2-cli
# at CLI: the set-up of the cli_demo_data test fixture.
file(REMOVE_RECURSE "${DIR}")
execute_process(COMMAND "${CLI}" demo -q "${DIR}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "winnow2-cli demo ${DIR} failed: ${status}")
endif()
