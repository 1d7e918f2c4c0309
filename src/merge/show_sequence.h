// The show-time sequence of the main window (FormShow) for every run mode,
// the view-only flow, and the unattended batch ("ZLQ_LOTE") and HTML
// ("ZLQ_HTML") jobs that it starts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/editor_window.h"
#include "editor/main_form.h"
#include "merge/field_catalogue.h"
#include "merge/secretariat_merge.h"

namespace tav {

inline constexpr std::string_view kMsgDocumentosGerados = "Documentos Gerados Com Sucesso!";
inline constexpr std::string_view kCaptionVisualizando = "Visualizando Documento...";
inline constexpr std::string_view kTituloEditor = "Editor Tarvenel Software";
inline constexpr int kIntervaloLote = 500;  // TimerLote, TimerHTML

// The management branches, filled by the procurement and budget work. An
// unset branch does nothing.
struct RamosGestao {
  // Reads the procurement settings (ChaveAtual, LicitacaoAtual...) before
  // the document opens, in "KORV_COMPRAS" runs.
  std::function<void(MainForm&)> parametros_compras;
  // The procurement and the budget merges, run once the document is open.
  std::function<void(MainForm&)> ramo_compras;
  std::function<void(MainForm&)> ramo_orcamento;
  // The procurement "invisible" setting (false when unset).
  std::function<bool(MainForm&)> invisivel;
  // TimerDicionario: loads the spelling dictionary.
  std::function<void(MainForm&)> carrega_dicionario;
};

class ShowSequence {
 public:
  ShowSequence(MainForm& form, RamosGestao ramos = {});

  // Runs the show-time sequence once: status bar, the host's document,
  // caption, settings, the document and its fields, the merge of the run
  // mode, the unattended runs, the data tree and the side panels. Errors (a
  // document number that is not a number, a database error) propagate: the
  // window shows them in its error box and stays open.
  void FormShow();

  // Part of FormShow, callable alone: binds the editor and fills the field
  // list; builds the data tree.
  void CarregaCampos();
  void MontaArvoreDados();

  // The insert button next to the field list: inserts `item` at the caret
  // unless it is empty or a heading; the tree's double-click inserts
  // "{{" + `node` + "}}" unless it is a group (">>"). Outside procurement
  // and budget the bracket form is then normalised in the whole document.
  void BitCopiarClick(const std::string& item);
  void TreeView1DblClick(const std::string& node);

  // The timers of the unattended runs and their jobs. A job that fails
  // shows the error box and leaves the program running; one that ends says
  // "Documentos Gerados Com Sucesso!" and ends the program.
  void TimerLoteTimer();
  void TimerHTMLTimer();
  void btnGerarLoteClick();
  void btnGerarHTMLClick();

  // What the window shows.
  const CoverState& cover() const { return cover_; }
  const std::vector<std::string>& cboInserte() const { return cboInserte_; }
  bool chDicionario() const { return chDicionario_; }
  ContextoMerge& contexto() { return ctx_; }

 private:
  void Visualiza();
  // "CARREGAR_DICIONARIO": anything but "N" starts TimerDicionario and
  // unticks chDicionario; "N" ticks it.
  void Dicionario(const std::string& carregar);
  void Cobre(bool barras, std::string caption);
  void MostraCover();
  void PainelDoc();
  void InsereCampo(const std::string& texto);

  MainForm& form_;
  RamosGestao ramos_;
  ContextoMerge ctx_;
  CoverState cover_;
  std::vector<std::string> cboInserte_;
  bool chDicionario_ = false;
};

}  // namespace tav
