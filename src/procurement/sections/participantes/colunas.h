// What the bidder and process-record sections share: a column layout
// (width, heading, fields) that writes both the heading and the records,
// the shaded list table and the one-row line tables built from it, the
// client-side filters and the closing of a list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/dataset/dataset.h"
#include "doc/document.h"
#include "procurement/data/lic_doc.h"

namespace tav::secoes::participantes {


// One column: its preferred width in pixels, its heading text, and the
// fields whose texts, joined by `separador`, fill a record's cell.
struct Coluna {
  double largura;
  std::string_view titulo;
  std::vector<std::string_view> campos;
  std::string_view separador = "\n";
};
using Colunas = std::vector<Coluna>;

// The current record's text for `coluna`.
std::string TextoRegistro(const data::Dataset& ds, const Coluna& coluna);

// A list table: the grey heading row, then one row per record of `ds` from
// the first (the dataset ends past its last record); every second data row
// is grey. All cells left-aligned, in text style `estilo`. The heading row
// is the table's heading row (SetHeadingRows).
Table TabelaLista(const Colunas& colunas, data::Dataset& ds, int estilo);

// One-row tables: the headings (grey), or the current record of `ds`.
Table LinhaTitulos(const Colunas& colunas, int estilo);
Table LinhaRegistro(const Colunas& colunas, const data::Dataset& ds, int estilo);

// Switches on the filter `filtro` of an open dataset, combined with AND
// with a filter already on.
void Filtra(data::Dataset& ds, const std::string& filtro);

// The filter that keeps supplier `codif` (trimmed). The code goes into the
// filter text as a number, so that no other text becomes part of the
// expression; throws data::DatasetError when it is not a whole number.
std::string FiltroFornecedor(std::string_view codif);

// Filter off, index cleared, closed: how the sections leave a list.
void Encerra(data::Dataset& ds);

// The process is an auction: LICIT of the process record, trimmed, is
// "PREGÃO PRESENCIAL" or "LEILÃO".
bool ModalidadeLeilao(const TdmLicDoc& modulo);

}  // namespace tav::secoes::participantes
