/*
 * Runs the editor's start-up in a fixed order. The settings files are checked, and a running
 * editor is activated unless a new instance is forced. Then the hand-off secrets are loaded, the
 * module is cleared, and a branch is chosen from the module name. Last, the window is created,
 * registered for later instances, given the secretariat login when the branch asks for it, and
 * run.
 */
#include "startup/program_entry.h"

#include "data/ini_file.h"
#include "startup/handoff_secrets.h"

namespace tav {
namespace {

// A box of its own: no window exists to own it.
void Recusa(Ui& ui) {
  ui.ShowMessage({std::string(handoff::kCaptionAtencao), std::string(kMsgModuloRecusado),
                  MsgIcon::kWarning, MsgButtons::kOk, false});
}

// Picks the administrator login when it opens the database named by the prefix plus sis.ini's
// BANCO, and the secretariat login otherwise; NomeBanco is kept either way.
void EscolheLoginSecretaria(const LoginPadraoPorts& login, StartupState& state) {
  const SettingsLocation where = state.where();
  state.NomeBanco = IniFile(SisIniPath(where)).ReadString("SIS", "BANCO");
  const std::string base_dados = login.prefixo_base(where) + state.NomeBanco;
  const LoginBanco chosen = login.verifica_usu_padrao(where, base_dados)
                                ? login.login_admin(where)
                                : login.login_secretaria(where);
  state.UsuarioBanco = chosen.usuario;
  state.SenhaBanco = chosen.senha;
}

bool Gestao(std::string_view run_mode) {
  return run_mode == "KORV_COMPRAS" || run_mode == "KORV_ORCAMENTO" || run_mode == "KORV_CONTAS";
}

}  // namespace

Status VerificaConfiguracoes(Ui& ui, const StartupState& state) {
  const SettingsLocation where = state.where();
  std::vector<std::filesystem::path> arquivos = {SisIniPath(where)};
  if (Gestao(state.linha_comando.run_mode)) arquivos.push_back(KorvIniPath(where));
  // The first unreadable file stops the check, and the files after it are not read.
  for (const auto& arquivo : arquivos) {
    if (Status st = IniFile(arquivo).CheckReadable(); !st.ok()) {
      ui.ShowMessage({std::string(kCaptionErro), st.message() + "\r\r" + std::string(kMsgSistemaFinalizado),
                      MsgIcon::kError, MsgButtons::kOk, false});
      return st;
    }
  }
  // Only a warning: the start goes on with the default wait.
  if (const HandoffTimeout espera = LeHandoffTimeout(where); !espera.aviso.empty())
    ui.ShowMessage({std::string(handoff::kCaptionAtencao), espera.aviso, MsgIcon::kWarning, MsgButtons::kOk, false});
  return Status::Ok();
}

int ExecutaEditor(StartupPorts& ports, StartupState& state) {
  const CommandLine& cl = state.linha_comando;
  if (!VerificaConfiguracoes(ports.ui, state).ok()) return kSaidaConfiguracao;
  if (!ForcesNewInstance(cl.instance_switch) && ports.instancia.ActivateRunning()) return kSaidaNormal;

  auto secrets = LoadHandoffSecrets(state.where());
  if (!secrets.ok()) {
    // The detailed message, which names the key, is kept in state; the box shows the general
    // hand-off failure text.
    state.handoff.falha = secrets.message();
    ports.ui.ShowMessage({std::string(handoff::kCaptionAtencao),
                          handoff::FalhaNoHandoff().mensagem, MsgIcon::kWarning, MsgButtons::kOk,
                          true});
    return kSaidaCancelada;
  }
  if (!MODULO_LIBERADO(cl.run_mode, *secrets, ports.host, ports.ui, state.handoff))
    return kSaidaCancelada;

  const std::optional<RunModeRow> ramo = EscolheRamo(state.handoff.session.SessaoModulo);
  if (!ramo) {
    Recusa(ports.ui);
    return kSaidaRecusada;
  }

  state.titulo_aplicacao = kTituloAplicacao;
  state.botao_na_barra_de_tarefas = true;
  // The row decides whether VISUALIZAR_DOC is set before the window is created, or only after it
  // is listening and has its login.
  if (ramo->visualizar == VisualizarQuando::kAntesDaJanela) state.VISUALIZAR_DOC = true;
  std::unique_ptr<EditorWindow> janela = ports.cria_janela(state);
  ports.instancia.Listen(*janela);
  if (ramo->login_padrao) EscolheLoginSecretaria(ports.login, state);
  if (ramo->visualizar == VisualizarQuando::kDepoisDaJanela) state.VISUALIZAR_DOC = true;
  return janela->Run();
}

}  // namespace tav
