// tavernel-editor: the editor program. The host that starts it passes the
// instance switch and its run mode on the command line.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "app/composicao_janela.h"
#include "app/console_ui.h"
#include "app/headless_window.h"
#include "data/module/database_logins.h"
#include "startup/program_entry.h"

#ifdef TAV_TELA_QT
#include <QApplication>

#include "ui/editor/idioma.h"
#include "ui/editor/ligacao.h"
#include "ui/editor/qt_ui.h"
#endif

int main(int argc, char** argv) {
  using namespace tav;
  StartupState state;
  state.linha_comando = ParseCommandLine(argc, argv);

  app::ConsoleUi console;
#ifdef TAV_TELA_QT
  // With a screen the editor shows its window; without one it runs headless.
  std::unique_ptr<QApplication> aplicacao;
  std::unique_ptr<qt::QtUi> qt_ui;
  if (qt::TemTela()) {
    aplicacao = std::make_unique<QApplication>(argc, argv);
    // Qt's own buttons and dialogs speak the session's language; without
    // the translation files they stay English, which is no reason to stop.
    if (!qt::TraduzQt(QString::fromLatin1(qt::kIdiomaInicial)))
      std::fprintf(stderr, "tavernel-editor: Qt translations not found; Qt dialogs stay in English\n");
    qt_ui = std::make_unique<qt::QtUi>();
  }
  Ui& ui = qt_ui ? static_cast<Ui&>(*qt_ui) : console;
#else
  Ui& ui = console;
#endif
  const auto hold = app::HeadlessWindow::HoldFromEnvironment();
#ifdef TAV_TELA_QT
  app::ComposicaoJanela composicao(ui, qt_ui.get(), hold);
#else
  app::ComposicaoJanela composicao(ui, nullptr, hold);
#endif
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
  StartupPorts ports{ui, instancia, host, login,
                     [&composicao](StartupState& s) { return composicao.CriaJanela(s); }};
  try {
    const int code = ExecutaEditor(ports, state);
    // For support staff: why the hand-off failed (the user saw the box).
    if (!state.handoff.falha.empty())
      std::fprintf(stderr, "tavernel-editor: hand-off failed: %s\n", state.handoff.falha.c_str());
    return code;
  } catch (const ProgramEndRequested&) {
    return kSaidaErro;  // the user has been told why
  } catch (const std::exception& e) {
    ui.ShowMessage({"Erro", e.what(), MsgIcon::kError, MsgButtons::kOk, false});
    return kSaidaErro;
  }
}
