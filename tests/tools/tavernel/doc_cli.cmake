# The document subcommands as a user runs them: replace placeholders in an
# RTF file, then convert the result to text and HTML and look at the files.
# EXE is the tool, SRC the RTF file, WORK a scratch folder.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run expect_rc)
  execute_process(COMMAND "${EXE}" ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc STREQUAL "${expect_rc}")
    message(FATAL_ERROR "${ARGN}: exit code ${rc}, expected ${expect_rc}\nstdout: ${out}\nstderr: ${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

run(0 substituir "${SRC}" "${WORK}/out.rtf" "{{prefeito}}=Ana\\nBia" "{{X}}=<&>" "{{NADA}}=x")
if(NOT out STREQUAL "{{prefeito}}: substituído\n{{X}}: substituído\n{{NADA}}: não encontrado\n")
  message(FATAL_ERROR "substituir printed [${out}]")
endif()

# The output type follows the extension, whatever its case.
run(0 converter "${WORK}/out.rtf" "${WORK}/out.TXT")
# Compared as hex, so that the CR LF line ends count.
file(READ "${WORK}/out.TXT" text HEX)
string(ASCII 13 CR)
string(HEX "Sr. Ana${CR}\nBia, olá <&>${CR}\nFim <&>${CR}\n" expected)
if(NOT text STREQUAL expected)
  message(FATAL_ERROR "text file [${text}], expected [${expected}]")
endif()

run(0 converter "${WORK}/out.rtf" "${WORK}/Lei.html")
file(READ "${WORK}/Lei.html" html)
foreach(part "<title>Lei</title>" "font-weight:bold" "<span class=\"t1\">Bia</span><span class=\"t0\">, olá &lt;&amp;&gt;")
  string(FIND "${html}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no [${part}] in ${html}")
  endif()
endforeach()

# RTF out reads back with the same text.
run(0 converter "${WORK}/out.rtf" "${WORK}/again.rtf")
run(0 converter "${WORK}/again.rtf" "${WORK}/again.txt")
file(READ "${WORK}/again.txt" again HEX)
if(NOT again STREQUAL expected)
  message(FATAL_ERROR "RTF round trip gave [${again}]")
endif()
