/*
 * Builds the editor's main window and its logic. CriaJanela picks the Qt window when a QtUi was
 * given, else a HeadlessWindow. Both paths go through CriaLogica, which makes the data module, the
 * MainForm and the ShowSequence in that order and registers the window's show and close handlers.
 * The Qt path then adds the document actions, JanelaPrincipal, spelling and the AcoesJanela
 * callbacks, all capturing references to objects this instance owns through unique_ptr members.
 * EncerraPorSinal uses form_ to save unsaved text before ending the program with kSaidaSinal plus
 * the signal number.
 */
#include "app/composicao_janela.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

#include "app/headless_window.h"
#include "app/registro.h"
#include "app/sinais.h"
#include "data/fb/db_error.h"
#include "data/ini_file.h"
#include "editor/close_sequence.h"
#include "editor/copia_periodica.h"
#include "editor/recovery.h"
#include "merge/gestao.h"

#ifdef TAV_TELA_QT
#include "editor/janela_principal.h"
#include "ui/editor/acoes_documento.h"
#include "ui/editor/janela_ribbon.h"
#include "ui/editor/qt_ui.h"
#include "ui/windows/tf_pdocumento.h"
#ifdef TAV_HAS_ORTOGRAFIA
#include "ui/editor/ortografia_qt.h"
#endif
#endif

namespace tav::app {

namespace {

// Settings that name no database (a bare program folder): the window runs
// without opening a document.
bool BaseConfigurada(const StartupState& s) {
  // kModoCompras, kModoOrcamento and kModoContas take their database path from KORV.INI's KORV
  // section; every other mode reads BANCO from sis.ini's SIS section. An empty value counts as no
  // database.
  const std::string& modo = s.linha_comando.run_mode;
  if (modo == kModoCompras || modo == kModoOrcamento || modo == kModoContas)
    return !IniFile(KorvIniPath(s.where())).ReadString("KORV", "Caminho_Base_Dados").empty();
  return !IniFile(SisIniPath(s.where())).ReadString("SIS", "BANCO").empty();
}

}  // namespace

ComposicaoJanela::ComposicaoJanela(Ui& ui, qt::QtUi* qt_ui, std::chrono::milliseconds hold)
    : ui_(ui), qt_ui_(qt_ui), hold_(hold) {}

ComposicaoJanela::~ComposicaoJanela() = default;

std::unique_ptr<EditorWindow> ComposicaoJanela::CriaJanela(StartupState& s) {
#ifdef TAV_TELA_QT
  if (qt_ui_) return CriaJanelaQt(s);
#endif
  auto janela = std::make_unique<HeadlessWindow>(s, hold_);
  CriaLogica(*janela, s);
  return janela;
}

void ComposicaoJanela::CriaLogica(EditorWindow& janela, StartupState& s) {
  // Returning here leaves dm_, form_ and show_ null, so the window gets no form handlers and
  // CriaJanelaQt stops right after this call.
  if (!BaseConfigurada(s)) {
    Rastro("janela", "nenhuma base de dados nas configuracoes: nenhum documento aberto");
    return;
  }
  ConnectionRequest request;
  request.where = s.where();
  request.modo = s.linha_comando.run_mode;
  // dm_ comes first because MainForm is built on a reference to it.
  dm_ = std::make_unique<TdmEditor>(ui_, request);
  form_ = std::make_unique<MainForm>(*dm_, janela, ui_, s.handoff.session, s.linha_comando.run_mode, s.where());
  RamosGestao ramos = RamosGestaoEditor(*form_);
#ifdef TAV_TELA_QT
  // TimerDicionario: the spelling of the Qt window.
  ramos.carrega_dicionario = [this](MainForm&) {
#ifdef TAV_HAS_ORTOGRAFIA
    if (ortografia_) ortografia_->TimerDicionarioTimer();
#endif
  };
#endif
  show_ = std::make_unique<ShowSequence>(*form_, std::move(ramos));
  // The show handler captures s and janela by reference, so both must still exist when the window
  // runs it.
  janela.SetFormHandlers(
      [this, &s, &janela] {
        // The login and the view-only flag are decided after the window
        // is made, before it is shown.
        dm_->UsuarioBanco = s.UsuarioBanco;
        dm_->SenhaBanco = s.SenhaBanco;
        dm_->VISUALIZAR_DOC = s.VISUALIZAR_DOC;
        try {
          show_->FormShow();
#ifdef TAV_TELA_QT
          if (principal_) principal_->AposFormShow();
#endif
        } catch (const ProgramEndRequested&) {
          // ProgramEndRequested ends the run with kSaidaErro and shows no further box.
          janela.EndProgram(kSaidaErro);
        } catch (const fb::DbError& e) {
          // The database cannot be reached or refuses the start: one box
          // with its reason, and the run ends without the close sequence
          // (nothing was opened to save or publish).
          dm_->MostraErroBanco(e.what());
          janela.EndProgram(kSaidaErro);
        } catch (const std::exception& e) {
          // Any other error only shows a box; the window is not ended and stays open.
          ui_.ShowMessage({"Erro", e.what(), MsgIcon::kError, MsgButtons::kOk, true});
        }
      },
      // False: the user cancelled a question and the window stays open.
      [this] {
#ifdef TAV_TELA_QT
        // With the Qt window, JanelaPrincipal decides the close and is given the dictionary
        // checkbox as the user left it. Otherwise the free FormClose decides, using the show
        // sequence's chDicionario.
        if (principal_) return principal_->FormClose(nao_carregar_());
#endif
        return FormClose(*form_, show_->chDicionario());
      });
}

void ComposicaoJanela::EncerraPorSinal(EditorWindow& janela, int signo) {
  (void)Registra("sinal", "recebido o sinal " + std::to_string(signo) + ": o editor termina");
  if (form_) {
    try {
      // Only a document with unsaved text gets a recovery copy. Any failure, whether returned or
      // thrown, is logged and written to stderr, and the program still ends below.
      if (DocumentoNaoGravado(*form_)) {
        const Result<std::filesystem::path> copia = GravaCopiaRecuperacao(*form_);
        if (copia.ok()) {
          (void)Registra("recuperacao", "cópia do texto não salvo em " + copia->string());
        } else {
          (void)Registra("erro", "cópia de recuperação não gravada: " + copia.message());
          std::fprintf(stderr, "tavernel-editor: cópia de recuperação não gravada: %s\n", copia.message().c_str());
        }
      }
    } catch (const std::exception& e) {
      (void)Registra("erro", std::string("cópia de recuperação não gravada: ") + e.what());
      std::fprintf(stderr, "tavernel-editor: cópia de recuperação não gravada: %s\n", e.what());
    }
  }
  // EndProgram runs whatever happened to the copy.
  janela.EndProgram(kSaidaSinal + signo);
}

#ifdef TAV_TELA_QT
std::unique_ptr<EditorWindow> ComposicaoJanela::CriaJanelaQt(StartupState& s) {
  auto janela = std::make_unique<qt::JanelaRibbon>(s.linha_comando.run_mode);
  qt_ui_->SetOwner(janela.get());
  // A positive hold is also handed to the Qt window's FechaApos, together with TAVERNEL_CAPTURA
  // (an empty string when unset).
  if (hold_.count() > 0) {
    const char* captura = std::getenv("TAVERNEL_CAPTURA");
    janela->FechaApos(static_cast<int>(hold_.count()), captura ? captura : "");
  }
  CriaLogica(*janela, s);
  // With no database in the settings, the window is returned bare, with none of the wiring below.
  if (!form_) return janela;
  MainForm& form = *form_;
  ShowSequence& show = *show_;
  qt::JanelaRibbon& j = *janela;

  // The tabs and close logic, with the document actions' file dialogs.
  acoes_ = std::make_unique<qt::AcoesDocumento>(j, form);
  PortasJanela portas;
  portas.arquivos = acoes_->Dialogos();
  // The lambdas below capture form, show and j by reference; j is owned by the returned
  // unique_ptr, so they must not run after the window is destroyed.
  portas.escolhe_tipo = [&form, &j]() -> std::optional<int> {
    return windows::TFPDocumento::Escolhe(form.ui(), form.dm().Conexao(), &j);
  };
  principal_ = std::make_unique<JanelaPrincipal>(form, std::move(portas));
  principal_->FormCreate();
  nao_carregar_ = [&j] { return j.NaoCarregarDicionario(); };

  // What the window hands to its logic.
  qt::AcoesJanela a;
  // The view's edits are in the document; the field goes where the caret is.
  a.inserir_campo = [&form, &show](const std::string& item, const Position& caret) {
    // Refresh comes before SetCaret, so the caret is placed against the document as the view left
    // it; the insertion then goes through the show sequence.
    form.bound().cursor().Refresh();
    form.bound().cursor().SetCaret(caret);
    show.BitCopiarClick(item);
  };
  a.inserir_no = [&form, &show](const std::string& node, const Position& caret) {
    form.bound().cursor().Refresh();
    form.bound().cursor().SetCaret(caret);
    show.TreeView1DblClick(node);
  };
  // Only when form.Secretaria() holds does the window get a model chooser; otherwise
  // escolher_modelo stays empty.
  if (form.Secretaria()) {
    a.escolher_modelo = [this] { principal_->BitAcharClick(); };
  }
#ifdef TAV_HAS_ORTOGRAFIA
  DictionarySettings dicionarios;
  dicionarios.program_folder = form.where().program_folder;
  ortografia_ = std::make_unique<qt::OrtografiaJanela>(j.vista(), form.ui(), std::move(dicionarios));
  // Without TAV_HAS_ORTOGRAFIA, ortografia and desativa_ortografia stay empty.
  a.ortografia = [this] { ortografia_->actOrtografiaExecute(); };
  a.desativa_ortografia = [this] { ortografia_->Desativa(); };
#endif
  a.gerar_lote = [&show] { show.btnGerarLoteClick(); };
  a.gerar_html = [&show] { show.btnGerarHTMLClick(); };
  // form.estado is read at each call, not at wiring time. procurement is true only in
  // kModoCompras.
  a.numeracao = [&form] {
    render::PageNumbering n;
    n.numero_pagina = form.estado.NumeroPagina;
    n.posicao_numero = form.estado.PosicaoNumero;
    n.procurement = form.modo() == kModoCompras;
    return n;
  };
  // Liga is called before the move below, while a still holds the callbacks.
  acoes_->Liga(a, *principal_);
  j.SetAcoes(std::move(a));
  return janela;
}
#endif

}  // namespace tav::app
