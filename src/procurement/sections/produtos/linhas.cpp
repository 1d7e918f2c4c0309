/*
 * Turns a column layout (widths and paragraph styles) into document tables. NovaTabela sizes a
 * table from the layout's widths, and EscreveLinha fills one row, text n into column n, and can
 * shade it. AcrescentaLinha uses both to make a one-row table and append it to a list of tables.
 * TabelaLista uses them to build a heading row plus one row per record of a dataset.
 */
#include "procurement/sections/produtos/linhas.h"


#include "text/number_mask.h"

namespace tav::secoes::produtos {

namespace {

// The widths in layout order, one per column.
std::vector<double> Larguras(const Colunas& colunas) {
  std::vector<double> larguras;
  larguras.reserve(colunas.size());
  for (const Coluna& c : colunas) larguras.push_back(c.largura);
  return larguras;
}

}  // namespace

Table NovaTabela(size_t linhas, const Colunas& colunas, TableGrid grade) {
  return MakeTable(linhas, Larguras(colunas), grade);
}

void EscreveLinha(Table& tabela, size_t linha, const Colunas& colunas, const std::vector<std::string>& textos,
                  int estilo, bool cinza) {
  // Stops at the shorter of the texts and the layout: extra texts are dropped, and extra columns
  // stay empty.
  for (size_t c = 0; c < textos.size() && c < colunas.size(); ++c)
    AddCellText(tabela, linha, c, textos[c], estilo, colunas[c].paragrafo);
  if (cinza) ShadeRow(tabela, linha);
}

void AcrescentaLinha(std::vector<Table>& linhas, const Colunas& colunas, const std::vector<std::string>& textos,
                     int estilo, bool cinza) {
  // Uses the default grid of NovaTabela.
  Table linha = NovaTabela(1, colunas);
  EscreveLinha(linha, 0, colunas, textos, estilo, cinza);
  linhas.push_back(std::move(linha));
}

Table TabelaLista(const Colunas& colunas, const std::vector<std::string>& cabecalho, data::Dataset& ds, int estilo,
                  const TextosDoRegistro& textos) {
  // One row per record plus the heading; 4 records make 5 rows.
  Table tabela = NovaTabela(static_cast<size_t>(ds.RecordCount()) + 1, colunas);
  EscreveLinha(tabela, 0, colunas, cabecalho, estilo, true);
  // Makes row 0 the table's heading row.
  SetHeadingRows(tabela, 1);
  // NextDataRow is asked once per data row and decides whether that row is grey.
  RowShading sombra;
  size_t linha = 1;
  // The row bound stops writing when the dataset yields more records than RecordCount counted.
  for (ds.First(); !ds.Eof() && linha < tabela.rows.size(); ds.Next(), ++linha)
    EscreveLinha(tabela, linha, colunas, textos(ds), estilo, sombra.NextDataRow());
  return tabela;
}

}  // namespace tav::secoes::produtos
