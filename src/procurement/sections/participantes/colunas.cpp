/*
 * Turns a Colunas layout into document tables. Each column's heading fills a grey heading row, and
 * its fields, joined by the separator, fill each record's cell. The result is either one shaded
 * list or single-row tables. Alongside this, it narrows an open dataset with filters that stack
 * with AND, builds a numeric supplier filter, and resets and closes a dataset. It also checks the
 * trimmed LICIT of cdsLIC against two process types.
 */
#include "procurement/sections/participantes/colunas.h"

#include "common/ci_string.h"
#include "doc/table_builder.h"
#include "procurement/sections/secao.h"

namespace tav::secoes::participantes {

namespace {

std::vector<double> Larguras(const Colunas& colunas) {
  std::vector<double> larguras;
  larguras.reserve(colunas.size());
  for (const Coluna& c : colunas) larguras.push_back(c.largura);
  return larguras;
}

void EscreveTitulos(Table& tabela, size_t linha, const Colunas& colunas, int estilo) {
  for (size_t c = 0; c < colunas.size(); ++c) AddCellText(tabela, linha, c, colunas[c].titulo, estilo, kParaLeft);
  ShadeRow(tabela, linha);
}

void EscreveRegistro(Table& tabela, size_t linha, const Colunas& colunas, const data::Dataset& ds, int estilo) {
  for (size_t c = 0; c < colunas.size(); ++c)
    AddCellText(tabela, linha, c, TextoRegistro(ds, colunas[c]), estilo, kParaLeft);
}

}  // namespace

std::string TextoRegistro(const data::Dataset& ds, const Coluna& coluna) {
  std::string texto;
  // The separator goes only between fields: fields A and B with "\n" give "A\nB", and no fields
  // give an empty text.
  for (size_t i = 0; i < coluna.campos.size(); ++i) {
    if (i > 0) texto += coluna.separador;
    texto += Texto(ds, coluna.campos[i]);
  }
  return texto;
}

Table TabelaLista(const Colunas& colunas, data::Dataset& ds, int estilo) {
  const size_t linhas = static_cast<size_t>(ds.RecordCount()) + 1;
  Table tabela = MakeTable(linhas, Larguras(colunas));
  EscreveTitulos(tabela, 0, colunas, estilo);
  SetHeadingRows(tabela, 1);
  RowShading sombra;
  size_t linha = 1;
  // Stops at the end of the data or once RecordCount + 1 rows are filled; rows not reached stay
  // empty.
  for (ds.First(); !ds.Eof() && linha < linhas; ds.Next(), ++linha) {
    EscreveRegistro(tabela, linha, colunas, ds, estilo);
    if (sombra.NextDataRow()) ShadeRow(tabela, linha);
  }
  return tabela;
}

Table LinhaTitulos(const Colunas& colunas, int estilo) {
  Table tabela = MakeTable(1, Larguras(colunas));
  EscreveTitulos(tabela, 0, colunas, estilo);
  return tabela;
}

Table LinhaRegistro(const Colunas& colunas, const data::Dataset& ds, int estilo) {
  Table tabela = MakeTable(1, Larguras(colunas));
  EscreveRegistro(tabela, 0, colunas, ds, estilo);
  return tabela;
}

void Filtra(data::Dataset& ds, const std::string& filtro) {
  // A blank active filter is replaced, not wrapped; otherwise "X = 1" plus "CODIF = 5" becomes "(X
  // = 1) AND (CODIF = 5)".
  if (ds.Filtered() && !TrimView(ds.FilterText()).empty()) {
    ds.SetFilter("(" + ds.FilterText() + ") AND (" + filtro + ")");
  } else {
    ds.SetFilter(filtro);
  }
  ds.SetFiltered(true);
}

std::string FiltroFornecedor(std::string_view codif) {
  int64_t numero = 0;
  if (!fb::ParseInteger(TrimView(codif), &numero))
    throw data::DatasetError("O código do fornecedor não é um número: \"" + std::string(codif) + "\".");
  // A code " 42 " gives " CODIF = 42".
  return " CODIF = " + std::to_string(numero);
}

void Encerra(data::Dataset& ds) {
  // Only an active dataset has its filter switched off; clearing the filter text and index and
  // closing happen regardless.
  if (ds.Active()) ds.SetFiltered(false);
  ds.SetFilter("");
  ds.SetIndexFieldNames("");
  ds.Close();
}

bool ModalidadeLeilao(const TdmLicDoc& modulo) {
  // False when the process record is closed or empty.
  if (!modulo.cdsLIC.Active() || modulo.cdsLIC.IsEmpty()) return false;
  const std::string licit = Trim(modulo.cdsLIC.Get("LICIT").AsString());
  return licit == "PREGÃO PRESENCIAL" || licit == "LEILÃO";
}

}  // namespace tav::secoes::participantes
