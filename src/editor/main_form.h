// The main window's logic without a screen: the current document state,
// the bound editor, and the storage operations of each system (where a
// document's row lies, opening it, giving it its type's template, saving
// it). The show-time sequence, the batch runs and the close sequence work
// on one MainForm; the Qt window draws it through `EditorWindow`.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/editor_window.h"
#include "common/ui.h"
#include "data/module/dm_editor.h"
#include "editor/bound_document.h"
#include "editor/document_state.h"
#include "startup/host_session.h"

namespace tav {

// Command-line run modes of the management system.
inline constexpr std::string_view kModoCompras = "KORV_COMPRAS";
inline constexpr std::string_view kModoOrcamento = "KORV_ORCAMENTO";
inline constexpr std::string_view kModoContas = "KORV_CONTAS";

inline constexpr std::string_view kInserirTexto = "INSERIR TEXTO";
inline constexpr std::string_view kEscrevaAqui = "Escreva Aqui...";

// The message when the budget message body "MENPRO.rvf" is missing;
// `caminho` is CaminhoSis("D").
std::string MensagemMenproAusente(std::string_view caminho);

// A text the suite converts to an integer (blanks around it allowed).
// Throws ConversionError "'x' is not a valid integer value" otherwise.
int ParaInteiro(std::string_view text);

class MainForm {
 public:
  // `modo` is the command-line run mode; `session` the host's values. All
  // references must outlive the form.
  MainForm(TdmEditor& dm, EditorWindow& window, Ui& ui, const HostSession& session, std::string modo,
             SettingsLocation where);
  MainForm(const MainForm&) = delete;
  MainForm& operator=(const MainForm&) = delete;

  TdmEditor& dm() { return dm_; }
  EditorWindow& window() { return window_; }
  Ui& ui() { return ui_; }
  const HostSession& session() const { return session_; }
  const std::string& modo() const { return modo_; }
  const SettingsLocation& where() const { return where_; }
  // Management system: KORV_COMPRAS, KORV_ORCAMENTO or KORV_CONTAS.
  bool Gestao() const;
  bool Secretaria() const { return !Gestao(); }

  DocumentoAtual estado;
  BoundDocument& bound() { return editor_; }
  // The dataset the editor is bound to in this system (cdsRTF / cdsEDITOR).
  data::Dataset& DatasetDocumento();

  // sis.ini "SIS" key, read now.
  std::string LeSis(std::string_view key) const;

  // --- Storage -------------------------------------------------------------

  // The query of cdsEDITOR; "AND NUMLIC = :NUMLIC" (bound to
  // LicitacaoAtual) for a procurement document of a non-contract type when
  // LicitacaoAtual is not blank. The dataset is left closed.
  void PreparaConsultaEditor();

  // Reads the parameters of type `tipo` and opens the current document (see
  // the system's rules); no parameter row: nothing is opened. Throws
  // fb::DbError and ConversionError.
  void AbreDocumento(const std::string& tipo);

  // Copies the template of type `tipo` into the open document when it is in
  // edit or insert state (budget: loads "MENPRO.rvf", or says it is missing).
  void AplicaModelo(const std::string& tipo);

  // The save action: posts the document row, applies it and commits. On
  // failure rolls back, keeps the edits in the dataset and the editor, and
  // returns false (the database text was shown by the dataset handlers;
  // `UltimaFalha()` tells what happened). The row is left in edit state.
  // A row another clerk changed since it was read is not written over: the
  // text goes to a recovery copy, a box says where, and the save fails. A
  // lost attachment is made again and the save tried once more.
  [[nodiscard]] bool rvActionSave1Execute();
  const std::string& UltimaFalha() const { return ultima_falha_; }
  // True when the last save failed and nothing saved since.
  bool SalvamentoPendente() const { return salvamento_falhou_; }

  // Puts the document row into edit state when it has one.
  void EditaDocumento();

 private:
  TdmEditor& dm_;
  EditorWindow& window_;
  Ui& ui_;
  const HostSession& session_;
  std::string modo_;
  SettingsLocation where_;
  BoundDocument editor_;
  std::string ultima_falha_;
  bool salvamento_falhou_ = false;
};

}  // namespace tav
