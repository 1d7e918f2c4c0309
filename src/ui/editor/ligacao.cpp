#include "ui/editor/ligacao.h"

#include <cstdlib>
#include <cstring>

#include "editor/janela_principal.h"
#include "ui/editor/acoes_documento.h"
#include "ui/windows/tf_pdocumento.h"

#ifdef TAV_HAS_ORTOGRAFIA
#include "ui/editor/ortografia_qt.h"
#endif

namespace tav::qt {

namespace {

bool Definida(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

}  // namespace

bool TemTela() {
  const char* sem = std::getenv("TAVERNEL_SEM_TELA");
  if (sem && std::strcmp(sem, "1") == 0) return false;
  return Definida("QT_QPA_PLATFORM") || Definida("DISPLAY") || Definida("WAYLAND_DISPLAY");
}

LigacaoJanela::LigacaoJanela(JanelaEditor& janela, EditorForm& form, ShowSequence& show) {
  acoes_ = std::make_unique<AcoesDocumento>(janela, form);
  PortasJanela portas;
  portas.arquivos = acoes_->Dialogos();
  portas.escolhe_tipo = [&form, &janela]() -> std::optional<int> {
    return windows::TFPDocumento::Escolhe(form.ui(), form.dm().Conexao(), &janela);
  };
  principal_ = std::make_unique<JanelaPrincipal>(form, std::move(portas));
  principal_->FormCreate();

  AcoesJanela a;
  // The view's edits are in the document; the field goes where the caret is.
  a.inserir_campo = [&form, &show](const std::string& item, const Position& caret) {
    form.editor().editor().Refresh();
    form.editor().editor().SetCaret(caret);
    show.BitCopiarClick(item);
  };
  a.inserir_no = [&form, &show](const std::string& node, const Position& caret) {
    form.editor().editor().Refresh();
    form.editor().editor().SetCaret(caret);
    show.TreeView1DblClick(node);
  };
  if (form.Secretaria()) {
    a.escolher_modelo = [this] { principal_->BitAcharClick(); };
  }
#ifdef TAV_HAS_ORTOGRAFIA
  DictionarySettings dicionarios;
  dicionarios.program_folder = form.where().program_folder;
  ortografia_ = std::make_unique<OrtografiaJanela>(janela.editor(), form.ui(), std::move(dicionarios));
  a.ortografia = [this] { ortografia_->actOrtografiaExecute(); };
  a.desativa_ortografia = [this] { ortografia_->Desativa(); };
#endif
  a.gerar_lote = [&show] { show.btnGerarLoteClick(); };
  a.gerar_html = [&show] { show.btnGerarHTMLClick(); };
  a.numeracao = [&form] {
    render::PageNumbering n;
    n.numero_pagina = form.estado.NumeroPagina;
    n.posicao_numero = form.estado.PosicaoNumero;
    n.procurement = form.modo() == kModoCompras;
    return n;
  };
  acoes_->Liga(a, *principal_);
  janela.SetAcoes(std::move(a));
}

LigacaoJanela::~LigacaoJanela() = default;

void LigacaoJanela::TimerDicionarioTimer() {
#ifdef TAV_HAS_ORTOGRAFIA
  ortografia_->TimerDicionarioTimer();
#endif
}

}  // namespace tav::qt
