// What the section generator tests share: the management fixture with an
// empty document whose tag style (estilo_) is 12 points, the generator
// context on it, and readers of the tables the generators insert.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "doc/document.h"
#include "doc/edit.h"
#include "doc/table_builder.h"
#include "lic_fixture.h"
#include "procurement/sections/secao.h"

namespace tav::test {

class SecaoFixture : public LicFixture {
 protected:
  void SetUp() override {
    LicFixture::SetUp();
    NovoDocumento();
  }

  // Starts again on an empty document.
  void NovoDocumento() {
    corpo_.reset();
    doc_ = Document();
    // A3 across: wide enough that no column needs widening, so the widths
    // the layouts give stand as they are (FolhaA4 for the fitting cases).
    doc_.page.SetPaper(PaperSize::kA3);
    doc_.page.orientation = Orientation::kLandscape;
    TextStyle doze;
    doze.size_pt = 12;
    estilo_ = doc_.styles.FindOrAddTextStyle(doze);
    corpo_ = std::make_unique<DocCursor>(doc_);
  }

  // The context of a generator call on process `numlic`.
  secoes::SecaoContexto Ctx(int numlic = 10, bool layout_padrao = false) {
    return secoes::SecaoContexto{*editor_, ui_, *corpo_, LicDocContexto{false, "", std::to_string(numlic)},
                                 layout_padrao};
  }

  // The tables of the body, in document order.
  std::vector<const Table*> Tabelas() const {
    std::vector<const Table*> out;
    for (const Block& b : doc_.body.blocks)
      if (const Table* t = b.as_table()) out.push_back(t);
    return out;
  }

  Document doc_;
  std::unique_ptr<DocCursor> corpo_;
  int estilo_ = 0;
};

// A cell's lines joined by "\n".
inline std::string CellText(const Cell& cell) {
  std::string out;
  for (size_t i = 0; i < cell.content.blocks.size(); ++i) {
    if (i) out += "\n";
    if (const Paragraph* p = cell.content.blocks[i].as_paragraph()) out += p->PlainText();
  }
  return out;
}

inline std::vector<std::string> RowTexts(const Table& t, size_t row) {
  std::vector<std::string> out;
  for (const Cell& c : t.rows.at(row).cells) out.push_back(CellText(c));
  return out;
}

// One column of texts, top to bottom.
inline std::vector<std::string> ColumnTexts(const Table& t, size_t column) {
  std::vector<std::string> out;
  for (const Row& r : t.rows) out.push_back(CellText(r.cells.at(column)));
  return out;
}

// The built-in paragraph style of `estilos` with the alignment of style
// `style` (left, centred or right): styles that differ from those only in
// something else (keep-with-next) read as them.
inline int Alinhamento(const StyleSheet& estilos, int style) {
  if (style < 0 || static_cast<size_t>(style) >= estilos.para_styles.size()) return style;
  switch (estilos.para_styles[static_cast<size_t>(style)].alignment) {
    case Alignment::kLeft: return kParaLeft;
    case Alignment::kCenter: return kParaCentered;
    case Alignment::kRight: return kParaRight;
    default: return style;
  }
}

// The paragraph style of each cell of `row`; -1 when the lines of a cell
// disagree. With `estilos`, each style as its alignment (Alinhamento).
inline std::vector<int> RowParas(const Table& t, size_t row, const StyleSheet* estilos = nullptr) {
  std::vector<int> out;
  for (const Cell& c : t.rows.at(row).cells) {
    int para = -2;
    for (const Block& b : c.content.blocks) {
      int s = b.as_paragraph() ? b.as_paragraph()->style : -1;
      if (estilos && s >= 0) s = Alinhamento(*estilos, s);
      para = para == -2 || para == s ? s : -1;
    }
    out.push_back(para);
  }
  return out;
}

// How the rows of `t` break across pages, one entry a row, "|" between:
// "H" a heading row (repeated on each page), "K" not broken, "N" every
// paragraph kept with what follows; "-" none of these.
inline std::string PageMarks(const Table& t, const StyleSheet& estilos) {
  std::string out;
  for (const Row& r : t.rows) {
    if (!out.empty()) out += '|';
    bool next = true;
    size_t paragraphs = 0;
    for (const Cell& c : r.cells) {
      for (const Block& b : c.content.blocks) {
        const Paragraph* p = b.as_paragraph();
        if (!p) continue;
        ++paragraphs;
        next = next && p->style >= 0 && estilos.para_styles.at(static_cast<size_t>(p->style)).keep_with_next;
      }
    }
    std::string m = std::string(r.header ? "H" : "") + (r.keep ? "K" : "") + (next && paragraphs ? "N" : "");
    out += m.empty() ? "-" : m;
  }
  return out;
}

inline std::vector<bool> RowGrey(const Table& t, size_t row) {
  std::vector<bool> out;
  for (const Cell& c : t.rows.at(row).cells) out.push_back(c.background == Color::Grey());
  return out;
}

// Which rows are grey: 'G' for a row grey in every cell, '-' for one with
// no grey cell, '?' for a mix.
inline std::string GreyRows(const Table& t) {
  std::string out;
  for (const Row& r : t.rows) {
    size_t grey = 0;
    for (const Cell& c : r.cells) grey += c.background == Color::Grey() ? 1 : 0;
    out += grey == r.cells.size() ? 'G' : grey == 0 ? '-' : '?';
  }
  return out;
}

inline std::vector<double> Widths(const Table& t) {
  std::vector<double> out;
  for (const Cell& c : t.rows.at(0).cells) out.push_back(c.width.value);
  return out;
}

// The words of `t` (texts between blanks) wider than their column when the
// table is laid out in `largura_px` with padding, spacing and rules taken
// off: "column <c>: <word>" each, for a failure to show.
inline std::vector<std::string> PalavrasQueNaoCabem(const Table& t, const StyleSheet& estilos, double largura_px) {
  std::vector<std::string> out;
  if (t.rows.empty()) return out;
  std::vector<double> preferidas;
  for (const Cell& c : t.rows.front().cells) preferidas.push_back(c.width.value);
  const std::vector<double> colunas = ShareWidths(preferidas, largura_px);
  const double regras = t.cell_border.visible() ? 2.0 * t.cell_border.width : 0;
  const double fora = 2.0 * t.cell_padding_h + t.cell_spacing_h + regras;
  for (const Row& r : t.rows) {
    for (size_t c = 0; c < r.cells.size() && c < colunas.size(); ++c) {
      for (const Block& b : r.cells[c].content.blocks) {
        const Paragraph* p = b.as_paragraph();
        if (!p) continue;
        for (const tav::Run& run : p->runs) {
          const TextStyle& ts = estilos.text_styles.at(static_cast<size_t>(run.style));
          size_t inicio = 0;
          while (inicio <= run.text.size()) {
            size_t fim = run.text.find(' ', inicio);
            if (fim == std::string::npos) fim = run.text.size();
            const std::string palavra = run.text.substr(inicio, fim - inicio);
            const double px = TextWidthPt(palavra, ts.size_pt, ts.bold, ts.all_caps) * 96.0 / 72.0;
            if (!palavra.empty() && px + fora > colunas[c]) out.push_back("column " + std::to_string(c) + ": " + palavra);
            inicio = fim + 1;
          }
        }
      }
    }
  }
  return out;
}

// The width between the margins of an A4 sheet upright with the default
// margins (30 and 20 mm), in pixels: where the fitting cases lay out.
inline constexpr double kLarguraA4Px = 160 * 96 / 25.4;

// True when every text run of every cell has text style `style`.
inline bool AllRunsInStyle(const Table& t, int style) {
  for (const Row& r : t.rows)
    for (const Cell& c : r.cells)
      for (const Block& b : c.content.blocks)
        if (const Paragraph* p = b.as_paragraph())
          for (const Run& run : p->runs)
            if (run.style != style) return false;
  return true;
}

}  // namespace tav::test
