#include "procurement/sections/secao.h"

#include <cstdio>

#include "common/ci_string.h"
#include "doc/table_builder.h"
#include "text/extenso.h"
#include "text/number_mask.h"
#include "text/text_helpers.h"
#include "data/fb/display_text.h"

namespace tav::secoes {

bool TemDados(const TdmLicDoc& modulo, const data::Dataset& dataset) {
  return modulo.cdsLIC.Active() && !modulo.cdsLIC.IsEmpty() && dataset.Active() && !dataset.IsEmpty();
}

void InsereTabela(SecaoContexto& ctx, Table table, int estilo) {
  ApplyStandardLayoutSize(ctx.editor.styles(), estilo, ctx.layout_padrao);
  ctx.editor.InsertTable(std::move(table));
}

void InsereTexto(SecaoContexto& ctx, std::string_view texto, int estilo) { ctx.editor.InsertText(texto, estilo); }

std::string TextoExibicao(const fb::Value& v) { return fb::DisplayText(v, fb::kSectionDisplay); }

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
