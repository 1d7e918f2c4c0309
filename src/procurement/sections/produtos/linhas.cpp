#include "procurement/sections/produtos/linhas.h"

#include <cstdio>

#include "text/number_mask.h"

namespace tav::secoes::produtos {

namespace {

std::vector<double> Larguras(const Colunas& colunas) {
  std::vector<double> larguras;
  larguras.reserve(colunas.size());
  for (const Coluna& c : colunas) larguras.push_back(c.largura);
  return larguras;
}

std::string Data(const fb::Date& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day, d.month, d.year);
  return buf;
}

std::string Hora(const fb::Time& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return buf;
}

}  // namespace

Table NovaTabela(size_t linhas, const Colunas& colunas, TableGrid grade) {
  return MakeTable(linhas, Larguras(colunas), grade);
}

void EscreveLinha(Table& tabela, size_t linha, const Colunas& colunas, const std::vector<std::string>& textos,
                  int estilo, bool cinza) {
  for (size_t c = 0; c < textos.size() && c < colunas.size(); ++c)
    AddCellText(tabela, linha, c, textos[c], estilo, colunas[c].paragrafo);
  if (cinza) ShadeRow(tabela, linha);
}

void InsereLinha(SecaoContexto& ctx, const Colunas& colunas, const std::vector<std::string>& textos, int estilo,
                 bool cinza) {
  Table linha = NovaTabela(1, colunas);
  EscreveLinha(linha, 0, colunas, textos, estilo, cinza);
  InsereTabela(ctx, std::move(linha), estilo);
}

Table TabelaLista(const Colunas& colunas, const std::vector<std::string>& cabecalho, data::Dataset& ds, int estilo,
                  const TextosDoRegistro& textos) {
  Table tabela = NovaTabela(static_cast<size_t>(ds.RecordCount()) + 1, colunas);
  EscreveLinha(tabela, 0, colunas, cabecalho, estilo, true);
  RowShading sombra;
  size_t linha = 1;
  for (ds.First(); !ds.Eof() && linha < tabela.rows.size(); ds.Next(), ++linha)
    EscreveLinha(tabela, linha, colunas, textos(ds), estilo, sombra.NextDataRow());
  return tabela;
}

std::string TextoCampo(const data::Dataset& ds, std::string_view campo) {
  const fb::Value& v = ds.Get(campo);
  switch (v.kind()) {
    case fb::Value::Kind::kNull:
      return {};
    case fb::Value::Kind::kDate:
      return Data(v.date());
    case fb::Value::Kind::kTime:
      return Hora(v.time());
    case fb::Value::Kind::kTimestamp: {
      const fb::Timestamp& ts = v.timestamp();
      if (ts.time == fb::Time{}) return Data(ts.date);
      return Data(ts.date) + " " + Hora(ts.time);
    }
    case fb::Value::Kind::kDouble:
      return text::FormatNumber("", v.double_value());
    default:
      return v.AsString();
  }
}

}  // namespace tav::secoes::produtos
