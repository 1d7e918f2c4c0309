# `tavernel pdf --pdfa`: the file declares PDF/A-1b in its XMP metadata,
# carries the title and the author there, and embeds every font.
# EXE is the tool, SRC an RTF file, WORK a scratch folder.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(pdf "${WORK}/lei.pdf")
execute_process(COMMAND "${EXE}" pdf --pdfa --titulo "Lei nº 12 & <anexo>" --autor "Câmara Municipal de Vila Serena"
    "${SRC}" "${pdf}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pdf --pdfa: exit code ${rc}\n${out}\n${err}")
endif()

execute_process(COMMAND pdfinfo -meta "${pdf}" RESULT_VARIABLE rc OUTPUT_VARIABLE xmp)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pdfinfo -meta failed on ${pdf}")
endif()
foreach(part "<pdfaid:part>1</pdfaid:part>" "<pdfaid:conformance>B</pdfaid:conformance>"
    "<rdf:li xml:lang='x-default'>Lei nº 12 &amp; &lt;anexo&gt;</rdf:li>"
    "<dc:creator><rdf:Seq><rdf:li>Câmara Municipal de Vila Serena</rdf:li></rdf:Seq></dc:creator>")
  string(FIND "${xmp}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no [${part}] in the XMP metadata:\n${xmp}")
  endif()
endforeach()

# The Info dictionary agrees with the XMP.
execute_process(COMMAND pdfinfo "${pdf}" OUTPUT_VARIABLE info)
if(NOT info MATCHES "Title: +Lei nº 12 & <anexo>\n")
  message(FATAL_ERROR "pdfinfo:\n${info}")
endif()

# pdffonts: two header lines, then one line per font whose "emb" column
# (the fourth from the right) must say yes.
execute_process(COMMAND pdffonts "${pdf}" OUTPUT_VARIABLE fonts)
string(REPLACE "\n" ";" lines "${fonts}")
list(REMOVE_AT lines 0 1)
set(count 0)
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  math(EXPR count "${count} + 1")
  if(NOT line MATCHES " yes +(yes|no) +(yes|no) +[0-9]+ +[0-9]+ *$")
    message(FATAL_ERROR "a font is not embedded:\n${fonts}")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "no fonts listed:\n${fonts}")
endif()
