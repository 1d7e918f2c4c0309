/*
 * Builds the documents the benchmarks share, in memory. This is a one-run paragraph helper, a
 * justified filler sentence, and the list document. The list has a two-line header, a footer, a
 * title, 238 filler paragraphs, a 1,001-row table and a closing line. The returned styles are
 * indices into the document's own style tables.
 */
#include "documentos.h"

namespace tav::bench {

// The whole text becomes a single run in text_style, and para_style is stored as given.
Paragraph Para(std::string text, int text_style, int para_style) {
  Paragraph p;
  p.style = para_style;
  p.runs.push_back(Run::Text(std::move(text), text_style));
  return p;
}

const char* kLorem =
    "A Comissão Permanente de Licitação, no uso de suas atribuições legais, reuniu-se para "
    "examinar as propostas apresentadas pelos licitantes, observadas as condições do edital e "
    "a legislação aplicável, registrando em ata as ocorrências da sessão pública.";

Document ListDocument(bool grid) {
  Document doc;
  const int bold = doc.styles.FindOrAddTextStyle(TextStyle{.size_pt = 12, .bold = true});
  const int justify = doc.styles.FindOrAddParaStyle(ParaStyle{.alignment = Alignment::kJustify, .space_after = 120});
  doc.header.blocks = {Para("PREFEITURA MUNICIPAL DE EXEMPLO", bold, 1), Para("Comissão Permanente de Licitação", 0, 1)};
  doc.footer.blocks = {Para("Praça da Matriz, 100 - Centro", 0, 2)};
  doc.body.blocks = {Para("ATA DE JULGAMENTO DAS PROPOSTAS", bold, 1)};
  // Fills the pages of text before the table starts.
  for (int i = 0; i < 238; ++i) doc.body.blocks.push_back(Para(kLorem, 0, justify));

  Table t;
  const double widths[] = {40, 60, 300, 60, 90, 90};
  const char* heads[] = {"Item", "Código", "Descrição", "Unid.", "Quantidade", "Valor Unit."};
  // r runs from 0 to 1000: row 0 holds the headings, then come 1,000 data rows.
  for (int r = 0; r <= 1000; ++r) {
    Row row;
    for (int c = 0; c < 6; ++c) {
      Cell cell;
      cell.width = PreferredWidth::Pixels(widths[c]);
      std::string text;
      if (r == 0) text = heads[c];
      else if (c == 0) text = std::to_string(r);
      else if (c == 1) text = std::to_string(100000 + r * 7);
      else if (c == 2) text = "Material de consumo, item " + std::to_string(r);
      else if (c == 3) text = "UN";
      else if (c == 4) text = std::to_string(r % 50 + 1) + ",00";
      else text = std::to_string(r % 997 + 3) + ",50";
      // The heading row is bold, and the two numeric columns get paragraph style 2.
      cell.content.blocks = {Para(text, r == 0 ? bold : 0, c >= 4 ? 2 : 0)};
      // The heading row and every even row are shaded.
      if (r == 0 || r % 2 == 0) cell.background = Color::Grey();
      row.cells.push_back(std::move(cell));
    }
    t.rows.push_back(std::move(row));
  }
  t.cell_spacing_h = 1;
  t.cell_padding_h = 1;
  if (grid) t.cell_border = Border{BorderStyle::kSingle, 1};
  doc.body.blocks.push_back(std::move(t));
  doc.body.blocks.push_back(Para("Nada mais havendo a tratar, encerrou-se a sessão."));
  return doc;
}

}  // namespace tav::bench
