# IN (UTF-8, LF) written to OUT as the suite writes its settings files:
# Windows-1252 with CR LF line ends. ICONV is the converter.
file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}.utf8" "${text}")
execute_process(COMMAND "${ICONV}" -f UTF-8 -t WINDOWS-1252 INPUT_FILE "${OUT}.utf8" OUTPUT_FILE "${OUT}"
  RESULT_VARIABLE rc)
file(REMOVE "${OUT}.utf8")
if(NOT rc EQUAL 0)
  file(REMOVE "${OUT}")
  message(FATAL_ERROR "${IN}: cannot be written as Windows-1252")
endif()
