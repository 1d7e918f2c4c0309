// The rest of the main window's logic without Qt: what FormCreate sets up,
// the document tabs, the close sequence with the added tabs, the template
// picker of the top bar (BitAcharClick) and the periodic recovery copy. The
// Qt window calls these handlers and reads what to show from here; it
// decides nothing itself.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "doc/document.h"
#include "editor/abas.h"
#include "editor/copia_periodica.h"
#include "editor/main_form.h"

namespace tav {

// What FormCreate gives the view, the rulers and the application.
inline constexpr int kZoomInicial = 100;
inline constexpr std::string_view kUnidadeInicial = "mm";
inline constexpr int kPausaDicaMs = 700;

// The caption of the template group GroupBox2 by system.
inline constexpr std::string_view kGroupBox2Gestao = "Titulo do Documento:";
inline constexpr std::string_view kGroupBox2Secretaria = "Selecione o Titulo do Documento:";

// Whether a type's template row exists (BitAcharClick).
inline constexpr std::string_view kSqlModeloExiste =
    "SELECT * FROM WQ_RTF WHERE COD_EMP_RTF = :EMPRESA AND TIPO_RTF = :TIPO AND ANO_RTF = '9999' AND "
    "NUMERO_RTF = 0";

// What the window lends its logic beyond EditorWindow and Ui.
struct PortasJanela {
  DialogosArquivo arquivos;
  // TFPDocumento shown modally: the CODIGO of the picked type, nullopt when
  // it closed without OK or without a current row.
  std::function<std::optional<int>()> escolhe_tipo;
};

class JanelaPrincipal {
 public:
  // `form` must outlive the window logic.
  JanelaPrincipal(MainForm& form, PortasJanela portas);
  JanelaPrincipal(const JanelaPrincipal&) = delete;
  JanelaPrincipal& operator=(const JanelaPrincipal&) = delete;

  AbasDocumento& abas() { return abas_; }
  CopiaPeriodica& copia() { return copia_; }

  // FormCreate: the bound tab alone and active, unmodified; the management
  // system shows the data panel and hides the field group (the secretariat
  // keeps both as designed). The page, zoom, unit and hint pause are the
  // constants above and PaginaPadrao().
  void FormCreate();

  // After the show-time sequence, in an interactive run: starts the
  // periodic recovery copy (nothing in a view-only run).
  void AposFormShow();

  // FormClose: stops the periodic copy, offers the modified file tabs for
  // saving, then runs the close sequence (close_sequence.h) on the bound
  // document; unless the save failed, the periodic copy is removed (the
  // text was saved, or the user chose not to). False when the user
  // cancelled a question: the window stays open and the copies go on.
  // Never throws.
  [[nodiscard]] bool FormClose(bool nao_carregar_dicionario);

  // What the top bar shows: the caption of GroupBox2 and whether BitAchar
  // is visible (secretariat only); the template label lblModelo and the
  // title edit edTitulo show lblModelo().
  std::string GroupBox2Caption() const;
  bool BitAcharVisivel() const { return form_.Secretaria(); }
  const std::string& lblModelo() const { return form_.estado.TituloDocumento; }

  // The user changed the text of the active tab. The bound tab's row goes
  // into edit state, as every edit of a bound text does: the save, the
  // close question and the recovery copy follow that state.
  void DocumentoEditado();

  // BitAcharClick (secretariat only): the user picks a type; its template
  // row (company, type, "9999", 0) is created when missing, given
  // "Escreva Aqui..." when empty and saved, and opened for editing in the
  // bound tab. A template kept as a file in PastaModelos (DOCMODELO) is
  // loaded into that row ("  " + folder + file in status panel 4) and
  // saved; the file is deleted once the row holds it. Unsaved changes of the
  // document open before are offered for saving first. Database errors
  // show the error box and leave the state as it was reached.
  void BitAcharClick();

 private:
  void AbreModelo(int codigo);

  MainForm& form_;
  PortasJanela portas_;
  AbasDocumento abas_;
  CopiaPeriodica copia_;
};

}  // namespace tav
