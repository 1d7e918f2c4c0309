// tavernel-editor: the editor program. The host that starts it passes the
// instance switch and its run mode on the command line.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "app/console_ui.h"
#include "app/headless_window.h"
#include "data/fb/db_error.h"
#include "data/ini_file.h"
#include "data/module/connection_setup.h"
#include "data/module/database_logins.h"
#include "data/module/dm_editor.h"
#include "editor/close_sequence.h"
#include "editor/editor_form.h"
#include "merge/gestao.h"
#include "merge/show_sequence.h"
#include "startup/program_entry.h"

#ifdef TAV_TELA_QT
#include <QApplication>

#include "ui/editor/janela_editor.h"
#include "editor/janela_principal.h"
#include "ui/editor/ligacao.h"
#include "ui/editor/qt_ui.h"
#endif

namespace {

// The main window's logic: the data module, the current document and the
// show-time sequence, made with the window and wired to its handlers.
struct LogicaJanela {
  std::unique_ptr<tav::TdmEditor> dm;
  std::unique_ptr<tav::EditorForm> form;
  std::unique_ptr<tav::ShowSequence> show;
  // The window's "Não Carregar Dicionário" as the user left it, when the
  // window has the check box.
  std::function<bool()> nao_carregar;
  // The window logic's steps after the show handler and at close (the
  // tabs' files, the periodic copy), when the window has them.
  std::function<void()> apos_show;
  std::function<bool(bool)> fecha;
#ifdef TAV_TELA_QT
  std::unique_ptr<tav::qt::LigacaoJanela> ligacao;
#endif

  // Settings that name no database (a bare program folder): the window
  // runs without opening a document.
  static bool BaseConfigurada(const tav::StartupState& s) {
    using namespace tav;
    const std::string& modo = s.linha_comando.run_mode;
    if (modo == kModoCompras || modo == kModoOrcamento || modo == kModoContas)
      return !IniFile(KorvIniPath(s.where())).ReadString("KORV", "Caminho_Base_Dados").empty();
    return !IniFile(SisIniPath(s.where())).ReadString("SIS", "BANCO").empty();
  }

  void Cria(tav::Ui& ui, tav::EditorWindow& janela, tav::StartupState& s) {
    using namespace tav;
    if (!BaseConfigurada(s)) {
      std::printf("[janela] nenhuma base de dados nas configuracoes: nenhum documento aberto\n");
      std::fflush(stdout);
      return;
    }
    ConnectionRequest request;
    request.where = s.where();
    request.modo = s.linha_comando.run_mode;
    dm = std::make_unique<TdmEditor>(ui, request);
    form = std::make_unique<EditorForm>(*dm, janela, ui, s.handoff.session, s.linha_comando.run_mode, s.where());
    RamosGestao ramos = RamosGestaoEditor(*form);
#ifdef TAV_TELA_QT
    // TimerDicionario: the spelling of the Qt window.
    ramos.carrega_dicionario = [this](EditorForm&) {
      if (ligacao) ligacao->TimerDicionarioTimer();
    };
#endif
    show = std::make_unique<ShowSequence>(*form, std::move(ramos));
    janela.SetFormHandlers(
        [this, &s, &ui, &janela] {
          // The login and the view-only flag are decided after the window
          // is made, before it is shown.
          dm->UsuarioBanco = s.UsuarioBanco;
          dm->SenhaBanco = s.SenhaBanco;
          dm->VISUALIZAR_DOC = s.VISUALIZAR_DOC;
          try {
            show->FormShow();
            if (apos_show) apos_show();
          } catch (const ProgramEndRequested&) {
            janela.EndProgram(kSaidaErro);
          } catch (const fb::DbError& e) {
            // The database cannot be reached or refuses the start: one box
            // with its reason, and the run ends without the close sequence
            // (nothing was opened to save or publish).
            dm->MostraErroBanco(e.what());
            janela.EndProgram(kSaidaErro);
          } catch (const std::exception& e) {
            ui.ShowMessage({"Erro", e.what(), MsgIcon::kError, MsgButtons::kOk, true});
          }
        },
        [this] {
          const bool nao = nao_carregar ? nao_carregar() : show->chDicionario();
          return fecha ? fecha(nao) : FormClose(*form, nao);
        });
  }
};

}  // namespace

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
    qt_ui = std::make_unique<qt::QtUi>();
  }
  Ui& ui = qt_ui ? static_cast<Ui&>(*qt_ui) : console;
#else
  Ui& ui = console;
#endif
  LogicaJanela logica;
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
  StartupPorts ports{ui, instancia, host, login, [&, hold](StartupState& s) -> std::unique_ptr<EditorWindow> {
#ifdef TAV_TELA_QT
                       if (qt_ui) {
                         auto janela = std::make_unique<qt::JanelaEditor>(s.linha_comando.run_mode);
                         qt_ui->SetOwner(janela.get());
                         if (hold.count() > 0) {
                           const char* captura = std::getenv("TAVERNEL_CAPTURA");
                           janela->FechaApos(static_cast<int>(hold.count()), captura ? captura : "");
                         }
                         logica.Cria(ui, *janela, s);
                         if (logica.form) {
                           logica.ligacao = std::make_unique<qt::LigacaoJanela>(*janela, *logica.form, *logica.show);
                           logica.nao_carregar = [j = janela.get()] { return j->NaoCarregarDicionario(); };
                           logica.apos_show = [l = logica.ligacao.get()] { l->principal().AposFormShow(); };
                           logica.fecha = [l = logica.ligacao.get()](bool nao) { return l->principal().FormClose(nao); };
                         }
                         return janela;
                       }
#endif
                       auto janela = std::make_unique<app::HeadlessWindow>(s, hold);
                       logica.Cria(ui, *janela, s);
                       return janela;
                     }};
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
