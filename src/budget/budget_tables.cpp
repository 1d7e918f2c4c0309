/*
 * Turns the budget query results into document tables. Each public generator pairs a query with a
 * static LayoutTabela and calls InsereTabela. InsereTabela opens the query on a short-lived
 * TdmContas, resizes the tag style, and has MontaTabela turn the rows into a Table inserted at the
 * caret. Layouts address dataset columns by zero-based position, so they must follow each query's
 * SELECT list. The TdmContas destructor closes the dataset whether InsereTabela returns or throws.
 */
#include "budget/budget_tables.h"

#include <algorithm>
#include <string>

#include "budget/budget_sql.h"
#include "common/ci_string.h"
#include "doc/table_builder.h"
#include "text/number_mask.h"

namespace tav::budget {

namespace {

using internal::LayoutTabela;

const LayoutTabela& LayoutReceita() {
  // Two text columns, then the value. The ordem values 2, 4, 6 and 7 are the revenue query's three
  // sub-totals and its grand total, and those rows are shaded.
  static const LayoutTabela l{{60, 200, 90},
                              {"CÓDIGO", "DESCRIÇÃO DA RECEITA", "VALOR"},
                              {1, 2, 3},  // CODRE, NOMRE, SUM( T.TOTOR)
                              2,
                              {2, 4, 6, 7}};
  return l;
}

const LayoutTabela& LayoutOrgao() {
  // Only NOME is text; ORDEM 2, the TOTAL GERAL row, is the one shaded row.
  static const LayoutTabela l{{300, 90, 90, 90},
                              {"DESCRIÇÃO DO ORGÃO", "FISCAL", "SEGURIDADE", "TOTAL"},
                              {3, 4, 5, 6},  // NOME, FISCAL, SEGURIDADE, TOTAL
                              1,
                              {2}};
  return l;
}

const LayoutTabela& LayoutFuncao() {
  static const LayoutTabela l{{300, 90, 90, 90},
                              {"DESCRIÇÃO DA FUNÇÃO", "FISCAL", "SEGURIDADE", "TOTAL"},
                              {2, 3, 4, 5},  // NOMEFUNCAO, FISCAL, SEGURIDADE, TOTAL
                              1,
                              {2}};
  return l;
}

const LayoutTabela& LayoutFonte() {
  // Same pattern with one value column: ORDEM 2 is shaded.
  static const LayoutTabela l{{300, 90}, {"FONTE DE RECURSO", "VALOR"}, {2, 3}, 1, {2}};  // FONGRUPODESC, DOTAC
  return l;
}

}  // namespace

TdmContas::TdmContas(TdmEditor& dm) : dm_(dm) {}

TdmContas::~TdmContas() {
  cdsAux.SetIndexFieldNames("");
  cdsAux.Close();
}

void TdmContas::Abre(std::string_view sql) {
  cdsAux.Close();
  // The connection is set again on every open, taken from the editor module at that moment.
  cdsAux.SetConnection(&dm_.Conexao());
  cdsAux.SetCommandText(std::string(sql));
  cdsAux.Open();
}

namespace internal {

void AplicaTamanhoDoEstilo(StyleSheet& styles, int tag_style, const BudgetTableLayout& layout) {
  // The fixed layout takes precedence over base_styles and always sets 7 points.
  if (layout.layout_padrao) {
    SetTextStyleSize(styles, tag_style, 7);
    return;
  }
  // A number the editor's own sheet lacks would be out of its range: the
  // style then keeps the size it has.
  const StyleSheet* base = layout.base_styles;
  // For example, tag_style 3 with a sheet of 5 styles copies style 3's size_pt; -1 or 5 leaves the
  // size as it is.
  if (base && tag_style >= 0 && static_cast<size_t>(tag_style) < base->text_styles.size())
    SetTextStyleSize(styles, tag_style, base->text_styles[static_cast<size_t>(tag_style)].size_pt);
}

std::optional<Table> MontaTabela(data::Dataset& ds, const LayoutTabela& layout, int tag_style) {
  // Returning nullopt here also covers callers that did not test IsEmpty themselves.
  if (!ds.Active() || ds.IsEmpty()) return std::nullopt;
  const auto& campos = ds.Fields();
  // A negative index (no such column) fails the ordem >= 0 test below, so no row is shaded.
  const int ordem = ds.FieldIndex("ordem");

  // RecordCount rows plus the heading row; for example, 8 records give a 9-row table.
  Table t = MakeTable(static_cast<size_t>(ds.RecordCount()) + 1, layout.larguras);
  // No rules at all: borders cleared, not merely black of width 0.
  t.border = Border{};
  t.cell_border = Border{};

  for (size_t c = 0; c < layout.titulos.size(); ++c) AddCellText(t, 0, c, layout.titulos[c], tag_style);
  ShadeRow(t, 0, kCinzaClaro);

  size_t linha = 1;
  // linha advances with Next, so table row 1 holds the first record.
  for (ds.First(); !ds.Eof(); ds.Next(), ++linha) {
    for (size_t c = 0; c < layout.colunas.size(); ++c) {
      const data::Value& v = ds.Get(campos.at(layout.colunas[c]).name);
      std::string texto;
      // For example, colunas_texto 1 with colunas {3,4,5,6}: cell 0 is text, and cells 1 to 3 are
      // formatted as numbers.
      if (c < layout.colunas_texto) {
        texto = v.is_null() ? std::string() : v.AsString();
      } else {
        // A null value is formatted as 0 with the signed money mask.
        texto = text::FormatNumber(text::kMascaraMoedaComSinal, v.is_null() ? 0.0 : v.AsDouble());
      }
      AddCellText(t, linha, c, texto, tag_style);
    }
    if (ordem >= 0) {
      const data::Value& o = ds.Get(campos[static_cast<size_t>(ordem)].name);
      if (!o.is_null() && std::ranges::find(layout.ordens_destacadas, o.AsInt64()) != layout.ordens_destacadas.end())
        ShadeRow(t, linha, kCinzaClaro);
    }
  }
  t.width = PreferredWidth::Percent(100);
  return t;
}

void InsereTabela(DocCursor& editor, TdmEditor& dm, std::string_view query, const LayoutTabela& layout, int tag_style,
                  const BudgetTableLayout& tamanho) {
  TdmContas contas(dm);
  contas.Abre(query);
  // Returning here, before the style sheet is touched, means an empty query leaves the document
  // unchanged.
  if (contas.cdsAux.IsEmpty()) return;
  // The tag style is resized before the table that uses it is built and inserted.
  AplicaTamanhoDoEstilo(editor.styles(), tag_style, tamanho);
  std::optional<Table> tabela = MontaTabela(contas.cdsAux, layout, tag_style);
  if (tabela) editor.InsertTable(std::move(*tabela));
}

}  // namespace internal

void tabelaReceitaOrcamentaria(DocCursor& editor, TdmEditor& dm, int tag_style, const BudgetTableLayout& layout) {
  // ReceitaOrcamentaria returns a static string, so the union text is built only on the first
  // revenue table.
  internal::InsereTabela(editor, dm, sql::ReceitaOrcamentaria(), LayoutReceita(), tag_style, layout);
}

void tabelaDespesasOrgao(DocCursor& editor, TdmEditor& dm, int tag_style, const BudgetTableLayout& layout) {
  internal::InsereTabela(editor, dm, sql::kDespesasOrgao, LayoutOrgao(), tag_style, layout);
}

void tabelaDespesasFuncao(DocCursor& editor, TdmEditor& dm, int tag_style, const BudgetTableLayout& layout) {
  internal::InsereTabela(editor, dm, sql::kDespesasFuncao, LayoutFuncao(), tag_style, layout);
}

void tabelaDespesasFonte(DocCursor& editor, TdmEditor& dm, int tag_style, const BudgetTableLayout& layout) {
  internal::InsereTabela(editor, dm, sql::kDespesasFonte, LayoutFonte(), tag_style, layout);
}

}  // namespace tav::budget
