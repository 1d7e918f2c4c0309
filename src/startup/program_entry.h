// Program entry: one editor per user unless told otherwise, the hand-off
// with the host, the start-up branch chosen by the module name, the
// secretariat's database login, and the main window.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/editor_window.h"
#include "common/ui.h"
#include "data/settings_paths.h"
#include "startup/handoff.h"
#include "startup/host_link.h"
#include "startup/run_modes.h"
#include "startup/single_instance.h"

namespace tav {

inline constexpr std::string_view kTituloAplicacao = "Editor Tavernel 3.0 - TRichView";
inline constexpr std::string_view kMsgModuloRecusado =
    "Esse módulo não tem permissão para ser executado diretamente \r\npelo seu EXE.";

// Exit codes of the editor program.
inline constexpr int kSaidaNormal = 0;     // window closed, or handed to the running editor
inline constexpr int kSaidaErro = 1;       // the start failed (database, client library); the user was told why
inline constexpr int kSaidaCancelada = 2;  // the hand-off cancelled the start
inline constexpr int kSaidaRecusada = 3;   // the module name is not accepted
inline constexpr int kSaidaConfiguracao = 4;  // a settings file cannot be read

inline constexpr std::string_view kCaptionErro = "Erro";
inline constexpr std::string_view kMsgSistemaFinalizado = "O Sistema será finalizado.";

// The process-wide start-up state, alive until the program ends.
struct StartupState {
  CommandLine linha_comando;
  HandoffState handoff;  // the host's session and the hand-off flags
  // Secretariat login for the connection set-up; empty for the others.
  std::string UsuarioBanco;
  std::string SenhaBanco;
  std::string NomeBanco;  // sis.ini "SIS"/"BANCO"
  // View-only start (a flag of the editor data module).
  bool VISUALIZAR_DOC = false;
  std::string titulo_aplicacao;
  bool botao_na_barra_de_tarefas = false;

  SettingsLocation where() const { return {linha_comando.ProgramFolder()}; }
};

struct LoginBanco {
  std::string usuario;
  std::string senha;
};

// The default-login test of the secretariat modules. The data module
// provides all four; tests put their own.
struct LoginPadraoPorts {
  // The text the database file name is appended to (CaminhoSis("B")).
  std::function<std::string(const SettingsLocation&)> prefixo_base;
  // True when the administrator login opens `base_dados`; never raises.
  std::function<bool(const SettingsLocation&, std::string_view base_dados)> verifica_usu_padrao;
  // The administrator login and the secretariat login (settings).
  std::function<LoginBanco(const SettingsLocation&)> login_admin;
  std::function<LoginBanco(const SettingsLocation&)> login_secretaria;
};

struct StartupPorts {
  Ui& ui;
  SingleInstance& instancia;
  HostTransport& host;
  LoginPadraoPorts login;
  // Creates the main window. `state` holds everything decided before it;
  // the window keeps a reference (the secretariat login and "ZLQ_VER"'s
  // VISUALIZAR_DOC are set after creation, before the window runs).
  std::function<std::unique_ptr<EditorWindow>(StartupState& state)> cria_janela;
};

// Before anything else: sis.ini (and, for the management run modes, the
// KORV.INI in use) must be readable settings; one that is not (a folder,
// UTF-16, binary data...) gets a box without owner, caption "Erro", that
// names the file and what is wrong, and the program ends with
// kSaidaConfiguracao. A setting with an unusable value (HANDOFF_ESPERA_MS)
// gets a warning box and its default.
Status VerificaConfiguracoes(Ui& ui, const StartupState& state);

// Runs start-up for `state.linha_comando` and, when a window is created,
// the window until it closes. Returns the exit code. Errors that the
// window does not catch propagate.
int ExecutaEditor(StartupPorts& ports, StartupState& state);

}  // namespace tav
