// tavernel-editor: the editor program. The host that starts it passes the
// instance switch and its run mode on the command line.
#include <cstdio>
#include <exception>

#include "app/console_ui.h"
#include "app/headless_window.h"
#include "data/module/connection_setup.h"
#include "data/module/database_logins.h"
#include "startup/program_entry.h"

int main(int argc, char** argv) {
  using namespace tav;
  StartupState state;
  state.linha_comando = ParseCommandLine(argc, argv);

  app::ConsoleUi ui;
  SocketSingleInstance instancia;
  SocketHostTransport host(LoadHandoffTimeout(state.where()));
  LoginPadraoPorts login{
      .prefixo_base = [](const SettingsLocation& where) { return PrefixoBaseSis(where); },
      .verifica_usu_padrao = [](const SettingsLocation& where,
                                std::string_view base) { return VerificaUsuPadraoQXT(where, base); },
      .login_admin =
          [](const SettingsLocation& where) {
            const DatabaseLogin l = LoadDatabaseLogins(where).admin;
            return LoginBanco{l.user, l.password};
          },
      .login_secretaria =
          [](const SettingsLocation& where) {
            const DatabaseLogin l = LoadDatabaseLogins(where).secretaria;
            return LoginBanco{l.user, l.password};
          },
  };
  const auto hold = app::HeadlessWindow::HoldFromEnvironment();
  StartupPorts ports{ui, instancia, host, login, [hold](StartupState& s) -> std::unique_ptr<EditorWindow> {
                       return std::make_unique<app::HeadlessWindow>(s, hold);
                     }};
  try {
    const int code = ExecutaEditor(ports, state);
    // For support staff: why the hand-off failed (the user saw the box).
    if (!state.handoff.falha.empty())
      std::fprintf(stderr, "tavernel-editor: hand-off failed: %s\n", state.handoff.falha.c_str());
    return code;
  } catch (const std::exception& e) {
    ui.ShowMessage({"Erro", e.what(), MsgIcon::kError, MsgButtons::kOk, false});
    return 1;
  }
}
