# `tavernel diagnostico` on a good site folder (the demo) and on broken
# copies of it: exit code 0 only when every item is OK, and each fault named.
# EXE is the tool, DEMO the script that makes the demo, WORK a scratch folder.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${DEMO}" "${WORK}/bom" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the demo could not be made: ${err}")
endif()

function(diagnostico folder expect_rc)
  execute_process(COMMAND "${EXE}" diagnostico "${folder}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc STREQUAL "${expect_rc}")
    message(FATAL_ERROR "diagnostico ${folder}: exit code ${rc}, expected ${expect_rc}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()
function(expect_line pattern)
  if(NOT out MATCHES "${pattern}")
    message(FATAL_ERROR "no line matching [${pattern}] in:\n${out}")
  endif()
endfunction()

diagnostico("${WORK}/bom" 0)
expect_line("OK +banco da Secretaria: conectado a [^\n]*SIS.FDB \\(usuário SYSDBA\\)")
expect_line("OK +banco da Gestão 2026: tabelas")
expect_line("Tudo certo")

# sis.ini (Windows-1252, CR LF) rewritten with these lines.
function(sis folder)
  file(COPY "${WORK}/bom/" DESTINATION "${folder}")
  string(ASCII 13 CR)
  set(text "")
  foreach(line IN LISTS ARGN)
    string(APPEND text "${line}${CR}\n")
  endforeach()
  file(WRITE "${folder}/sis.ini" "${text}")
endfunction()

# A key a site must set is missing.
sis("${WORK}/sem_banco" "[SIS]" "EMBARCADO=S" "Caminho_Base_Dados=${WORK}/bom/")
diagnostico("${WORK}/sem_banco" 1)
expect_line("FALHA +sis.ini \\[SIS\\] BANCO: chave ausente")
expect_line("1 problema encontrado")

# The embedded database file is not there.
sis("${WORK}/sem_arquivo" "[SIS]" "EMBARCADO=S" "Caminho_Base_Dados=${WORK}/nada/" "BANCO=SIS.FDB")
diagnostico("${WORK}/sem_arquivo" 1)
expect_line("FALHA +banco da Secretaria: arquivo de banco de dados não encontrado: [^\n]*nada/SIS.FDB")

# A server that does not answer; the password is never printed.
sis("${WORK}/sem_servidor" "[SIS]" "Servidor=127.0.0.1" "PORTA=1" "Caminho_Base_Dados=/srv/" "BANCO=SIS.FDB"
  "USUARIO_SIS=CLERK" "SENHA_ADMIN=Segredo-9x" "SENHA_SIS=Segredo-9x")
diagnostico("${WORK}/sem_servidor" 1)
expect_line("FALHA +banco da Secretaria: não abre 127.0.0.1/1:/srv/SIS.FDB \\(usuário CLERK\\)[^\n]*\n[^\n]*SQLCODE -902")
expect_line("como resolver: ")
if(out MATCHES "Segredo")
  message(FATAL_ERROR "the password is in the report:\n${out}")
endif()

# `tavernel documento` on the same demo: a saved document comes out as RTF;
# a key that names none fails.
execute_process(COMMAND "${EXE}" documento --pasta "${WORK}/bom" --empresa 1 --ano 2026 --tipo 1 --numero 12
    "${WORK}/lei.rtf" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS "${WORK}/lei.rtf")
  message(FATAL_ERROR "documento: exit code ${rc}: ${err}")
endif()
file(READ "${WORK}/lei.rtf" rtf LIMIT 5 HEX)
if(NOT rtf STREQUAL "7b5c727466")  # "{\rtf"
  message(FATAL_ERROR "documento wrote no RTF: [${rtf}]")
endif()
execute_process(COMMAND "${EXE}" documento --pasta "${WORK}/bom" --compras --tipo 1 --numero 99 --chave X
    "${WORK}/nada.rtf" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "nenhum documento" OR EXISTS "${WORK}/nada.rtf")
  message(FATAL_ERROR "documento with no such row: exit code ${rc}: ${err}")
endif()
