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

namespace {

constexpr double kPixelsPerMm = 96.0 / 25.4;

// The width a table inserted at the caret is laid out in: the page's text
// width, narrowed by each table cell the caret stands in.
double LarguraDisponivel(const DocCursor& editor) {
  const Document& doc = editor.document();
  double largura = doc.page.text_width_mm() * kPixelsPerMm;
  const Story* story = &doc.body;
  for (const CellStep& passo : editor.caret().cells) {
    if (passo.block >= story->blocks.size()) break;
    const Table* t = story->blocks[passo.block].as_table();
    if (!t || passo.row >= t->rows.size() || passo.column >= t->rows[passo.row].cells.size()) break;
    const Row& linha = t->rows[passo.row];
    std::vector<double> preferidas;
    for (const Cell& c : linha.cells)
      preferidas.push_back(c.width.unit == PreferredWidth::Unit::kPixels ? c.width.value : 0);
    largura = ShareWidths(preferidas, largura)[passo.column];
    story = &linha.cells[passo.column].content;
  }
  return largura;
}

}  // namespace

void InsereTabela(SecaoContexto& ctx, Table table, int estilo) {
  std::vector<Table> tables;
  tables.push_back(std::move(table));
  InsereTabelas(ctx, std::move(tables), estilo);
}

void InsereTabelas(SecaoContexto& ctx, std::vector<Table> tables, int estilo) {
  ApplyStandardLayoutSize(ctx.editor.styles(), estilo, ctx.layout_padrao);
  FitColumnsToWords(tables, ctx.editor.styles(), LarguraDisponivel(ctx.editor));
  for (Table& table : tables) ctx.editor.InsertTable(std::move(table));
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
