// What every procurement section generator shares: what it is handed by
// the management merge, the life of one call (a fresh procurement data
// module, freed on every exit), and the insertion of a finished table.
//
// Two kinds of generator:
//   - a table generator inserts its tables or paragraphs at the caret (the
//     tag is already gone and the caret stands where its last occurrence
//     was) and returns nothing;
//   - a text generator returns one plain text (possibly empty) that replaces
//     every occurrence of its tag.
// Every generator is a free function whose first argument is the
// SecaoContexto; the rest follow in the order the merge's dispatch gives.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/ui.h"
#include "data/dataset/dataset.h"
#include "data/module/dm_editor.h"
#include "doc/document.h"
#include "doc/edit.h"
#include "doc/table_builder.h"
#include "procurement/data/lic_doc.h"

namespace tav::secoes {

struct SecaoContexto {
  TdmEditor& dm;
  Ui& ui;
  // The document body being merged; table generators insert at its caret.
  DocCursor& editor;
  // CHAVE, NRO_LICITACAO and whether the document is a contract document.
  LicDocContexto compras;
  // vLayoutPadraoKORV: tables set the tag style to 7 points.
  bool layout_padrao = false;
  // korvComprasMostraPrecoMedio: item-situation tables show the average price.
  bool mostra_preco_medio = false;
};

// The life of one generator call: a fresh data module for `corpo`, which
// is destroyed when `corpo` returns or throws (the error goes on to the
// merge). Whatever `corpo` returns is returned.
template <typename Corpo>
auto ComModulo(SecaoContexto& ctx, Corpo&& corpo) {
  TdmLicDoc modulo(ctx.dm, ctx.ui, ctx.compras);
  return std::forward<Corpo>(corpo)(modulo);
}

// True when the module's process is open and `dataset` is open and holds
// at least one row: the condition for a generator to write anything.
bool TemDados(const TdmLicDoc& modulo, const data::Dataset& dataset);

// Applies the standard-layout text size for `estilo`, widens the columns
// whose short values would break in the middle (FitColumnsToWords, in the
// width the page or the enclosing cell gives the table) and inserts `table`
// at the caret, in one insertion (the caret ends after it). The section's
// heading before the table (the empty lines right above it and the one-line
// paragraph above those) gets keep-with-next, through a paragraph style
// equal to its own but for that.
void InsereTabela(SecaoContexto& ctx, Table table, int estilo);

// Inserts `tables` at the caret one after another, each as InsereTabela
// does; tables of one column layout (equal preferred widths) are widened
// together and keep equal widths, so a list of one-row line tables stays
// aligned.
void InsereTabelas(SecaoContexto& ctx, std::vector<Table> tables, int estilo);

// Marks the first `titulos` tables of a list of line tables as its heading
// lines (SetHeadingRows on each) and keeps the line after them from
// breaking across pages.
void MarcaTitulos(std::vector<Table>& linhas, size_t titulos);

// Inserts `texto` at the caret as paragraphs in text style `estilo` (CR LF
// or LF starts a new paragraph).
void InsereTexto(SecaoContexto& ctx, std::string_view texto, int estilo);

// A value as the documents print it: dates dd/mm/yyyy, times hh:mm:ss, a
// timestamp at midnight as its date, numbers in plain decimal with a
// decimal comma, texts as stored (blanks kept); null gives "".
std::string TextoExibicao(const fb::Value& v);

// Field values as the tables print them. A null field gives "" (Texto) or 0.
std::string Texto(const data::Dataset& ds, std::string_view campo);
std::string TextoAparado(const data::Dataset& ds, std::string_view campo);
double Numero(const data::Dataset& ds, std::string_view campo);
bool Nulo(const data::Dataset& ds, std::string_view campo);

// `valor` rounded with Arredonda to `decimais` and written with `mascara`
// (Brazilian separators).
std::string Formata(std::string_view mascara, double valor, int decimais = 5);
// The same for a field; "" when the field is null (TextoSeNaoNulo).
std::string FormataCampo(const data::Dataset& ds, std::string_view campo, std::string_view mascara,
                         int decimais = 5);

// One table row as a list of cells: text and paragraph alignment.
struct Celula {
  std::string texto;
  int alinhamento = kParaLeft;
};
using Linha = std::vector<Celula>;
inline Celula Direita(std::string texto) { return {std::move(texto), kParaRight}; }
inline Celula Centro(std::string texto) { return {std::move(texto), kParaCentered}; }

// Writes cell c of `linha` into column c of row `row`, in text style
// `estilo`; an empty text still gives its cell one line in that style.
void EscreveLinha(Table& table, size_t row, const Linha& linha, int estilo);

// The judgement that picks a layout: global proposals by lot, one global
// proposal for all items, or item by item.
enum class Julgamento : uint8_t { kLote, kGlobal, kItem };
Julgamento CasoJulgamento(const TdmLicDoc& modulo);

// Judged by a percentage (highest discount or lowest increase).
inline bool PorPercentual(const TdmLicDoc& modulo) { return modulo.vMaiorDesconto() || modulo.vMenorAcrescimo(); }

// Amount in words of `valor` (evExtenso: negative values are made positive).
std::string Extenso(double valor);

}  // namespace tav::secoes
