#include "procurement/sections/secao.h"

#include <algorithm>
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

// Gives `p` its paragraph style with keep-with-next.
void MantemComSeguinte(StyleSheet& estilos, Paragraph& p) {
  if (p.style < 0 || static_cast<size_t>(p.style) >= estilos.para_styles.size()) return;
  if (estilos.para_styles[static_cast<size_t>(p.style)].keep_with_next) return;
  ParaStyle mantido = estilos.para_styles[static_cast<size_t>(p.style)];
  mantido.keep_with_next = true;
  p.style = estilos.FindOrAddParaStyle(mantido);
}

// The heading of a table that starts at `block` of `story`: the empty lines
// right before it and the one-line paragraph above them are kept with the
// table, so that no page ends with a heading whose table starts on the
// next. A longer paragraph is running text and is left alone, and so is
// anything above another table.
void MantemTitulo(StyleSheet& estilos, Story& story, size_t block, double largura_px) {
  std::vector<Paragraph*> titulo;
  while (block > 0) {
    Paragraph* p = story.blocks[--block].as_paragraph();
    if (!p) return;
    titulo.push_back(p);
    const bool vazio = std::all_of(p->runs.begin(), p->runs.end(),
                                   [](const Run& r) { return r.is_text() && r.text.empty(); });
    if (!vazio) {
      if (TextWidthPt(*p, estilos) * 96.0 / 72.0 > largura_px) return;
      break;
    }
  }
  for (Paragraph* p : titulo) MantemComSeguinte(estilos, *p);
}

}  // namespace

void InsereTabela(SecaoContexto& ctx, Table table, int estilo) {
  std::vector<Table> tables;
  tables.push_back(std::move(table));
  InsereTabelas(ctx, std::move(tables), estilo);
}

void InsereTabelas(SecaoContexto& ctx, std::vector<Table> tables, int estilo) {
  ApplyStandardLayoutSize(ctx.editor.styles(), estilo, ctx.layout_padrao);
  const double largura = LarguraDisponivel(ctx.editor);
  FitColumnsToWords(tables, ctx.editor.styles(), largura);
  for (size_t i = 0; i < tables.size(); ++i) {
    ctx.editor.InsertTable(std::move(tables[i]));
    if (i > 0) continue;
    // The caret stands in the paragraph after the table just inserted.
    Story* story = StoryAt(ctx.editor.document(), ctx.editor.caret());
    if (story && ctx.editor.caret().block > 0)
      MantemTitulo(ctx.editor.styles(), *story, ctx.editor.caret().block - 1, largura);
  }
}

void MarcaTitulos(std::vector<Table>& linhas, size_t titulos) {
  for (size_t i = 0; i < titulos && i < linhas.size(); ++i) SetHeadingRows(linhas[i], linhas[i].rows.size());
  if (titulos < linhas.size())
    for (Row& r : linhas[titulos].rows) r.keep = true;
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
