// The budget tables: the revenue of the budget by category and the expenses
// by organ, by function and by source of funds, each inserted at the caret
// (where the merge removed its tag).
//
// Each call opens its query on a TdmContas of its own and frees it when it
// returns, also after an error. A query without rows inserts nothing and
// changes nothing. Otherwise the table has a light-grey heading row and one
// row per query row, in query order; values are written with
// "#,0.00;-#,0.00" (a null reads as 0), the sub-total and total rows are
// light grey too, and every text takes the tag style. Database errors
// (fb::DbError) propagate, with nothing inserted.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "data/dataset/dataset.h"
#include "data/module/dm_editor.h"
#include "doc/edit.h"

namespace tav::budget {

// The heading and highlighted rows: RGB D1 D1 D1 (13750737).
inline constexpr Color kCinzaClaro{0xD1, 0xD1, 0xD1};

// The size the tag style takes before a table is filled.
struct BudgetTableLayout {
  // vLayoutPadraoKORV of the main window: 7 points.
  bool layout_padrao = false;
  // Otherwise the size the style's number has in the editor's own style
  // sheet; the size is kept when there is none or it lacks that number.
  const StyleSheet* base_styles = nullptr;
};

// One query and one in-memory dataset on the editor's connection, for the
// length of one table.
class TdmContas {
 public:
  explicit TdmContas(TdmEditor& dm);
  ~TdmContas();  // clears the index and closes cdsAux
  TdmContas(const TdmContas&) = delete;
  TdmContas& operator=(const TdmContas&) = delete;

  // Closes cdsAux, sets its text and opens it. Throws fb::DbError.
  void Abre(std::string_view sql);

  data::Dataset cdsAux;

 private:
  TdmEditor& dm_;
};

// "{{LISTA_DE_RECEITA_ORCAMENTARIA}}": CÓDIGO, DESCRIÇÃO DA RECEITA, VALOR.
void tabelaReceitaOrcamentaria(DocCursor& editor, TdmEditor& dm, int tag_style, const BudgetTableLayout& layout);
// "{{LISTA_DE_DESPESAS_ORGAO}}": DESCRIÇÃO DO ORGÃO, FISCAL, SEGURIDADE, TOTAL.
void tabelaDespesasOrgao(DocCursor& editor, TdmEditor& dm, int tag_style, const BudgetTableLayout& layout);
// "{{LISTA_DE_DESPESAS_FUNCAO}}": DESCRIÇÃO DA FUNÇÃO, FISCAL, SEGURIDADE, TOTAL.
void tabelaDespesasFuncao(DocCursor& editor, TdmEditor& dm, int tag_style, const BudgetTableLayout& layout);
// "{{LISTA_DE_DESPESAS_FONTE}}": FONTE DE RECURSO, VALOR.
void tabelaDespesasFonte(DocCursor& editor, TdmEditor& dm, int tag_style, const BudgetTableLayout& layout);

namespace internal {

// The shape of one budget table.
struct LayoutTabela {
  std::vector<double> larguras;         // preferred width of each column, pixels
  std::vector<std::string_view> titulos;  // heading row
  // The dataset's columns, by position, in cell order; the first
  // `colunas_texto` are texts, the rest values.
  std::vector<size_t> colunas;
  size_t colunas_texto = 1;
  std::vector<int> ordens_destacadas;  // "ordem" values of the light-grey rows
};

// The table for the rows of `ds` (from the first), or nullopt when it has
// none. Texts take `tag_style`.
std::optional<Table> MontaTabela(data::Dataset& ds, const LayoutTabela& layout, int tag_style);

// Step of every table: the tag style's size for `layout`.
void AplicaTamanhoDoEstilo(StyleSheet& styles, int tag_style, const BudgetTableLayout& layout);

// What each generator does with its query and layout: opens `query` on a
// TdmContas and, when it has rows, sizes the tag style and inserts the
// table at the caret.
void InsereTabela(DocCursor& editor, TdmEditor& dm, std::string_view query, const LayoutTabela& layout, int tag_style,
                  const BudgetTableLayout& tamanho);

}  // namespace internal

}  // namespace tav::budget
