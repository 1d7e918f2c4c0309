#include "procurement/sections/secao.h"

#include <cstdio>

#include "common/ci_string.h"
#include "doc/table_builder.h"
#include "text/extenso.h"
#include "text/number_mask.h"
#include "text/text_helpers.h"

namespace tav::secoes {

bool TemDados(const TdmLicDoc& modulo, const data::Dataset& dataset) {
  return modulo.cdsLIC.Active() && !modulo.cdsLIC.IsEmpty() && dataset.Active() && !dataset.IsEmpty();
}

void InsereTabela(SecaoContexto& ctx, Table table, int estilo) {
  ApplyStandardLayoutSize(ctx.editor.styles(), estilo, ctx.layout_padrao);
  ctx.editor.InsertTable(std::move(table));
}

void InsereTexto(SecaoContexto& ctx, std::string_view texto, int estilo) { ctx.editor.InsertText(texto, estilo); }

namespace {

std::string DataCurta(const fb::Date& d) {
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

std::string TextoExibicao(const fb::Value& v) {
  switch (v.kind()) {
    case fb::Value::Kind::kDate:
      return DataCurta(v.date());
    case fb::Value::Kind::kTime:
      return Hora(v.time());
    case fb::Value::Kind::kTimestamp: {
      // A moment at midnight shows as its date alone.
      const fb::Timestamp& t = v.timestamp();
      if (t.time.hour == 0 && t.time.minute == 0 && t.time.second == 0) return DataCurta(t.date);
      return DataCurta(t.date) + " " + Hora(t.time);
    }
    case fb::Value::Kind::kDouble:
      return text::FormatNumber("", v.double_value());
    default:
      return v.AsString();
  }
}

std::string Texto(const data::Dataset& ds, std::string_view campo) { return TextoExibicao(ds.Get(campo)); }

std::string TextoAparado(const data::Dataset& ds, std::string_view campo) {
  return Trim(Texto(ds, campo));
}

double Numero(const data::Dataset& ds, std::string_view campo) {
  const auto& v = ds.Get(campo);
  return v.is_null() ? 0.0 : v.AsDouble();
}

bool Nulo(const data::Dataset& ds, std::string_view campo) { return ds.Get(campo).is_null(); }

std::string Formata(std::string_view mascara, double valor, int decimais) {
  return text::FormatNumber(mascara, text::Arredonda(valor, decimais));
}

std::string FormataCampo(const data::Dataset& ds, std::string_view campo, std::string_view mascara, int decimais) {
  if (Nulo(ds, campo)) return {};
  return Formata(mascara, Numero(ds, campo), decimais);
}

void EscreveLinha(Table& table, size_t row, const Linha& linha, int estilo) {
  for (size_t c = 0; c < linha.size(); ++c) AddCellText(table, row, c, linha[c].texto, estilo, linha[c].alinhamento);
}

Julgamento CasoJulgamento(const TdmLicDoc& modulo) {
  if (!modulo.vGlobal()) return Julgamento::kItem;
  return modulo.vGlobalPorLote() ? Julgamento::kLote : Julgamento::kGlobal;
}

std::string Extenso(double valor) {
  text::TEvExtenso extenso;
  extenso.SetValue(valor < 0 ? -valor : valor);
  return extenso.Text();
}

}  // namespace tav::secoes
