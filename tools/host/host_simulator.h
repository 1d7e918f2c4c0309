// A host module of the suite, simulated: it writes the procurement
// settings, listens on its window class, starts the editor, answers the
// editor's hand-off request and reports what the editor did.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"

namespace tav::host {

struct HostOptions {
  std::optional<std::string> run_mode;  // command-line position 2; none: not passed
  std::string instance_switch = "OK";
  bool no_parameters = false;  // only the program path
  std::filesystem::path editor;
  std::string window_class;  // empty: the first class the run mode looks up
  bool start_editor = true;
  int answers = 1;        // requests to serve when the editor is not started
  int limit_seconds = 60;  // the editor is stopped after this

  // The reply.
  std::string usuario = "ADMIN";
  std::optional<std::string> modulo;  // none: the run mode
  std::string painel, ano, empresa, entidade, tipo, exercicio, numero, texto, lote;
  std::string logado = "T";
  bool eco_errado = false;
  bool sem_resposta = false;

  // KORV.INI "KORV_DOC_COMPRAS", written when asked.
  bool grava_compras = false;
  std::string nro_sessao, nro_fornecedor, nro_licitacao, nro_proclic, chave, adt_termo, adt_dtlan;
  std::string invisivel = "N";
  std::optional<std::string> carregar_dicionario;
};

// Parses the host's command line (see Usage); errors name the bad option.
Result<HostOptions> ParseHostOptions(const std::vector<std::string>& args,
                                     const std::filesystem::path& self);

void Usage(std::FILE* out);

// Runs the host. Returns the editor's exit code, 124 when it had to be
// stopped, 125 when the host itself could not work; without an editor, 0
// once the answers were given or the time ran out.
int RunHost(const HostOptions& options);

}  // namespace tav::host
