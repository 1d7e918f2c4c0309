# `EXE OPTION` as support staff run it: exit code 0, nothing on stderr, and
# standard output matching EXPECT_OUT. A refusal box, or a help text that
# went to stderr, fails here.
execute_process(COMMAND "${EXE}" "${OPTION}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
# The leak checker's list of suppressions of a sanitizer build is not ours.
string(REGEX REPLACE "-+\nSuppressions used:.*" "" err "${err}")
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "${OPTION}: exit code ${rc}\nstdout: ${out}\nstderr: ${err}")
endif()
if(NOT out MATCHES "${EXPECT_OUT}")
  message(FATAL_ERROR "${OPTION}: stdout [${out}] does not match [${EXPECT_OUT}]")
endif()
if(NOT err STREQUAL "")
  message(FATAL_ERROR "${OPTION}: stderr [${err}]")
endif()
