// Row writing shared by the product and commission generators: column
// layouts, rows of texts, one-row "line" tables, shaded list tables, the
// text form of a field, and queries on the editor data module's vehicles.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/dataset/dataset.h"
#include "doc/table_builder.h"
#include "procurement/sections/secao.h"

namespace tav::secoes::produtos {

// One column of a layout: its preferred width in pixels and the paragraph
// style (alignment) of its texts.
struct Coluna {
  double largura;
  int paragrafo = kParaLeft;
};
using Colunas = std::vector<Coluna>;

// An emptied table of `linhas` rows in the columns of `colunas`.
Table NovaTabela(size_t linhas, const Colunas& colunas, TableGrid grade = TableGrid::kPlain);

// Writes `textos` into row `linha`, the n-th text into the n-th column, in
// text style `estilo` and the column's paragraph style; columns beyond the
// texts stay empty. `cinza` paints the whole row grey.
void EscreveLinha(Table& tabela, size_t linha, const Colunas& colunas, const std::vector<std::string>& textos,
                  int estilo, bool cinza = false);

// One line of a line list: a one-row plain-grid table holding `textos`,
// added at the end of `linhas` (InsereTabelas inserts the list).
void AcrescentaLinha(std::vector<Table>& linhas, const Colunas& colunas, const std::vector<std::string>& textos,
                     int estilo, bool cinza = false);

// The texts of the current record of a list.
using TextosDoRegistro = std::function<std::vector<std::string>(const data::Dataset&)>;

// A shaded list table: a grey heading row (the table's heading row), then
// the records of `ds` from the first, the n-th record in row n, every
// second data row grey.
Table TabelaLista(const Colunas& colunas, const std::vector<std::string>& cabecalho, data::Dataset& ds, int estilo,
                  const TextosDoRegistro& textos);


// Texts compared with a key column go to the server as a parameter cast to
// this size, so that a value longer than the column finds no row instead of
// failing; a longer value cannot match any key and needs no query.
inline constexpr size_t kMaxChave = 1000;

// Runs `sql` with `parametros` on `ds`, a query vehicle of the editor data
// module (the connection is set up when needed; no index or filter left by
// an earlier use applies), calls `corpo`(ds) and closes `ds` again, also
// when `corpo` or the query throws.
template <typename Corpo>
void ComConsulta(TdmEditor& dm, data::Dataset& ds, std::string sql,
                 std::initializer_list<std::pair<std::string_view, fb::Value>> parametros, Corpo&& corpo);

// ------------------------------------------------------------------ details

struct FechaAoSair {
  data::Dataset& ds;
  ~FechaAoSair() { ds.Close(); }
};

template <typename Corpo>
void ComConsulta(TdmEditor& dm, data::Dataset& ds, std::string sql,
                 std::initializer_list<std::pair<std::string_view, fb::Value>> parametros, Corpo&& corpo) {
  FechaAoSair fecha{ds};
  ds.SetQuery(std::move(sql), parametros);
  ds.SetIndexFieldNames("");
  ds.SetFiltered(false);
  ds.SetFilter("");
  dm.Abre(ds);
  std::forward<Corpo>(corpo)(ds);
}

}  // namespace tav::secoes::produtos
