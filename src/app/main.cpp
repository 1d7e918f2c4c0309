// tavernel-editor: the editor program. The host that starts it passes the
// instance switch and its run mode on the command line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "app/composicao_janela.h"
#include "app/console_ui.h"
#include "app/headless_window.h"
#include "app/registro.h"
#include "app/sinais.h"
#include "data/module/database_logins.h"
#include "startup/program_entry.h"

#ifdef TAV_TELA_QT
#include <QApplication>

#include "app/avisos_qt.h"
#include "common/log.h"
#include "formats/html/html_writer.h"
#include "render/picture_image.h"
#include "ui/editor/idioma.h"
#include "ui/editor/ligacao.h"
#include "ui/editor/qt_ui.h"
#endif

namespace {

void Ajuda(std::FILE* out) {
  std::fputs(
      "uso: tavernel-editor CHAVE_INSTANCIA MODO\n"
      "\n"
      "O editor de documentos do sistema. Normalmente é aberto por um módulo do sistema\n"
      "(ou por tavernel-host), que lhe entrega o usuário e o documento a abrir.\n"
      "\n"
      "  CHAVE_INSTANCIA  \"OK\" abre sempre um novo editor; outro valor reaproveita o\n"
      "                   editor já aberto pelo mesmo usuário\n"
      "  MODO             ZLQ, ZLQ_VER, ZLQ_LOTE, ZLQ_HTML (Secretaria), KORV_COMPRAS,\n"
      "                   KORV_ORCAMENTO, KORV_CONTAS (Gestão), ...\n"
      "\n"
      "Configurações: sis.ini e KORV.INI na pasta do programa.\n"
      "Registro: $XDG_STATE_HOME/tavernel/editor.log (ou ~/.local/state/tavernel/editor.log).\n"
      "Diagnóstico da instalação: tavernel diagnostico\n"
      "\n"
      "Códigos de saída:\n"
      "  0    janela fechada, ou documento entregue ao editor já aberto\n"
      "  1    falha na abertura (banco de dados, biblioteca cliente); o usuário viu o motivo\n"
      "  2    a entrega do módulo cancelou a abertura\n"
      "  3    módulo não autorizado a abrir o editor diretamente\n"
      "  4    arquivo de configurações ilegível\n"
      "  130  interrompido por SIGINT (Ctrl+C); texto não salvo fica numa cópia de recuperação\n"
      "  143  terminado por SIGTERM; texto não salvo fica numa cópia de recuperação\n"
      "\n"
      "  --help     mostra esta ajuda\n"
      "  --version  mostra a versão\n",
      out);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tav;
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    Ajuda(stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? kSaidaNormal : kSaidaErro;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("tavernel-editor %s\n", TAV_VERSAO);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? kSaidaNormal : kSaidaErro;
  }

  app::AbreRegistro();
  StartupState state;
  state.linha_comando = ParseCommandLine(argc, argv);
  (void)Registra("inicio", std::string("tavernel-editor ") + TAV_VERSAO + " chave=" +
                               state.linha_comando.instance_switch + " modo=" + state.linha_comando.run_mode +
                               " pasta=" + state.linha_comando.ProgramFolder().string());

  app::ConsoleUi console;
  app::UiRegistrada ui(console);
#ifdef TAV_TELA_QT
  // With a screen the editor shows its window; without one it runs headless.
  std::unique_ptr<QApplication> aplicacao;
  std::unique_ptr<qt::QtUi> qt_ui;
  if (qt::TemTela()) {
    app::SilenciaAvisosPastaExecucao();
    aplicacao = std::make_unique<QApplication>(argc, argv);
    // The window takes the name and icon of the installed menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("tavernel-editor"));
    // Qt's own buttons and dialogs speak the session's language; without
    // the translation files they stay English, which is no reason to stop.
    if (!qt::TraduzQt(QString::fromLatin1(qt::kIdiomaInicial))) {
      (void)Registra("qt", "traduções do Qt não encontradas; as caixas do Qt ficam em inglês");
    }
    qt_ui = std::make_unique<qt::QtUi>();
    ui.Troca(*qt_ui);
    // HTML pages show metafiles and cropped pictures as PNG drawn here.
    SetDefaultPictureToPng(render::PicturePng);
  }
#endif
  const auto hold = app::HeadlessWindow::HoldFromEnvironment();
#ifdef TAV_TELA_QT
  app::ComposicaoJanela composicao(ui, qt_ui.get(), hold);
#else
  app::ComposicaoJanela composicao(ui, nullptr, hold);
#endif
  // Installed before the first database call: Firebird's client library
  // then leaves SIGTERM and SIGINT to us instead of shutting its engine
  // down under the open document. A signal that comes before the window
  // exists waits in the pipe and ends the run as soon as the window runs.
  app::SinaisTermino sinais;
  const bool sinais_instalados = sinais.Instala();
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
  // Once the window exists, SIGTERM and SIGINT end the run through it:
  // a recovery copy of unsaved text first (app/sinais.h).
  auto cria_janela = [&composicao, &sinais, sinais_instalados](StartupState& s) {
    const HostSession& sessao = s.handoff.session;
    (void)Registra("entrega", "modulo=" + sessao.SessaoModulo + " usuario=" + sessao.SessaoUsuario +
                                  " empresa=" + sessao.SessaoEmpresa + " ano=" + sessao.SessaoAno);
    std::unique_ptr<EditorWindow> janela = composicao.CriaJanela(s);
    if (janela && sinais_instalados) {
      EditorWindow& j = *janela;
      j.WatchReadable(sinais.fd(), [&composicao, &sinais, &j] {
        if (const int signo = sinais.Recebido(); signo != 0) composicao.EncerraPorSinal(j, signo);
      });
    }
    return janela;
  };
  StartupPorts ports{ui, instancia, host, login, cria_janela};
  int code = kSaidaErro;
  try {
    code = ExecutaEditor(ports, state);
    // For support staff: why the hand-off failed (the user saw the box).
    if (!state.handoff.falha.empty()) {
      std::fprintf(stderr, "tavernel-editor: hand-off failed: %s\n", state.handoff.falha.c_str());
      (void)Registra("erro", "entrega falhou: " + state.handoff.falha);
    }
  } catch (const ProgramEndRequested&) {
    code = kSaidaErro;  // the user has been told why
  } catch (const std::exception& e) {
    ui.ShowMessage({"Erro", e.what(), MsgIcon::kError, MsgButtons::kOk, false});
    code = kSaidaErro;
  }
  // A signal that came when no window was there to take it still names
  // the exit.
  if (const int signo = sinais.Recebido(); signo != 0) code = app::kSaidaSinal + signo;
  sinais.Desinstala();
  (void)Registra("fim", "código de saída " + std::to_string(code));
  return code;
}
