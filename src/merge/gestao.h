// The management branches of the show-time sequence: the procurement
// settings, the procurement merge (document values, entity, contract,
// process, session, supplier and representative blocks with their section
// tags), the budget merge with its totals, and the invisible run.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "editor/main_form.h"
#include "merge/show_sequence.h"

namespace tav {

// KORV.INI section "KORV_DOC_COMPRAS", as the procurement host wrote it.
struct ParametrosCompras {
  std::string NRO_SESSAO;
  std::string NRO_FORNECEDOR;
  std::string NRO_LICITACAO;
  std::string NRO_PROCLIC;
  std::string CHAVE;
  std::string INVISIVEL = "N";
  std::string ADT_TERMO;
  std::string ADT_DTLAN;  // d/m/y
  // The invisible run: merge, save, end, no window.
  bool Invisivel() const;
};

// Reads the eight keys now (the file is never cached).
ParametrosCompras LeParametrosCompras(const SettingsLocation& where);

// What the procurement branches keep between the settings step and the
// merge, owned by the window logic.
struct EstadoGestao {
  ParametrosCompras parametros;
  bool lido = false;
  // korvComprasMostraPrecoMedio.
  bool korvComprasMostraPrecoMedio = false;
  // The settings keys already reported as not being numbers.
  std::set<std::string> avisados;
};

// korvComprasMostraPrecoMedio from PARAMCOPRAS's LIC_LANCE_PRCMEDIO ("" when
// there is no row) and the process's judgement criterion DISCR7: "S" shows
// the average price; "N" shows it for the discount and surcharge criteria
// only; anything else hides it. Both are trimmed.
bool MostraPrecoMedio(std::string_view lic_lance_prcmedio, std::string_view discr7);

// The settings step of the procurement start: reads the settings, takes ChaveAtual and LicitacaoAtual from
// them, and clears vLayoutPadraoKORV.
void ParametrosComprasShow(MainForm& form, EstadoGestao& estado);

// The procurement merge, up to the side menu: opens the procurement document, gives an
// "INSERIR TEXTO" row its template (saved), and merges the blocks. A
// settings value that must be a number and is not is reported through Ui
// once and the blocks that need it are skipped. Database errors and dates
// that cannot be read propagate.
void MesclaCompras(MainForm& form, EstadoGestao& estado);

// The budget merge: the budget document's values, totals and tables.
void MesclaOrcamento(MainForm& form);

// The branches on a state of their own (shared by the returned functions).
RamosGestao RamosGestaoCom(std::shared_ptr<EstadoGestao> estado);

// The branches ShowSequence runs for `form` in the editor program.
RamosGestao RamosGestaoEditor(MainForm& form);

}  // namespace tav
