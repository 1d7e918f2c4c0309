# Runs EXE with ARGS ("|"-separated) and checks EXPECT_RC, EXPECT_OUT (the
# whole standard output minus its final newline) and EXPECT_ERR (a pattern).
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND "${EXE}" ${args}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc STREQUAL "${EXPECT_RC}")
  message(FATAL_ERROR "exit code ${rc}, expected ${EXPECT_RC}\nstdout: ${out}\nstderr: ${err}")
endif()
if(DEFINED EXPECT_OUT AND NOT out STREQUAL "${EXPECT_OUT}\n")
  message(FATAL_ERROR "stdout [${out}], expected [${EXPECT_OUT}\\n]")
endif()
if(DEFINED EXPECT_ERR AND NOT err MATCHES "${EXPECT_ERR}")
  message(FATAL_ERROR "stderr [${err}] does not match [${EXPECT_ERR}]")
endif()
