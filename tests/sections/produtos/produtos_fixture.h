// Process 10 of the management fixture with what the product and
// commission generators read, a document whose tag style is 12 points, and
// readers of the tables the generators insert.
//
// Products: P1 ARROZ with detailed description "Tipo 1", P2 FEIJÃO whose
// detailed description is ".". Process 10's items: 1 P1 qty 10 (brand
// TIO JOÃO, prices 1234.5 / 12345), 2 P2 qty 2.5, 3 P3 qty 2 (reserved
// quota), 4 P1 qty 5. Commission 3, ordinance "12/2026" of 15/01/2026:
// members 1 Presidente ANA, 2 Membro JOSÉ, 3 Membro RUI, linked to process
// 10. Contract "001/2026" with the orders and signatories each test adds.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "doc/document.h"
#include "doc/edit.h"
#include "lic_fixture.h"
#include "procurement/sections/produtos/produtos.h"

namespace tav::test {

class ProdutosFixture : public LicFixture {
 protected:
  void SetUp() override {
    LicFixture::SetUp();
    ProcessoPorItem();
    Run("UPDATE CADEST SET DISCR1 = 'Tipo 1' WHERE CADPRO = 'P1'");
    Run("UPDATE CADEST SET DISCR1 = '.' WHERE CADPRO = 'P2'");
    Run("UPDATE CADPROLIC SET MARCA = 'TIO JOÃO', VAMED1 = 1234.5, VATOMED1 = 12345 WHERE NUMLIC = 10 AND ITEM = 1");
    Run("UPDATE CADPROLIC SET QUAN1 = 2.5 WHERE NUMLIC = 10 AND ITEM = 2");
    Run("UPDATE CADPROLIC SET ITEM_LC147 = 1 WHERE NUMLIC = 10 AND ITEM = 3");
    Ins("COMISSAO", "CODCOMISS, PORTARIA, DATA", "3, '12/2026', '2026-01-15'");
    Membro(1, "Presidente", "ANA");
    Membro(2, "Membro", "JOSÉ");
    Membro(3, "Membro", "RUI");
    Ins("LICITCOMISS", "NUMLIC, CODCOMISS", "10, 3");
    Ins("CONTRATOS", "CODIGO", "'001/2026'");
    NovoDocumento();
  }

  // Member `codigo` of commission 3, with CPF "CPF<codigo>" and RG "RG<codigo>".
  void Membro(int codigo, const std::string& cargo, const std::string& nome, int comissao = 3) {
    const std::string c = std::to_string(codigo);
    Ins("MEMBROS", "CODCOMISS, CODIGO, CARGO, NOME, CPF, RG",
        std::to_string(comissao) + ", " + c + ", '" + cargo + "', '" + nome + "', 'CPF" + c + "', 'RG" + c + "'");
  }

  // Lots of process 10: items 1 and 2 in lot 1, item 3 in lot 2, item 4 none.
  void Lotes() {
    Ins("CADLOTELIC", "NUMLIC, LOTELIC, DESCR", "10, '1', 'LOTE UM'");
    Ins("CADLOTELIC", "NUMLIC, LOTELIC, DESCR", "10, '2', 'LOTE DOIS'");
    Run("UPDATE CADPROLIC SET LOTELIC = '1' WHERE NUMLIC = 10 AND ITEM IN (1, 2)");
    Run("UPDATE CADPROLIC SET LOTELIC = '2' WHERE NUMLIC = 10 AND ITEM = 3");
  }

  // An empty document whose tag style (estilo_) is 12 points.
  void NovoDocumento() {
    corpo_.reset();
    doc_ = Document();
    TextStyle doze;
    doze.size_pt = 12;
    estilo_ = doc_.styles.FindOrAddTextStyle(doze);
    corpo_ = std::make_unique<DocEditor>(doc_);
  }

  secoes::SecaoContexto Ctx(bool layout_padrao = false) {
    return secoes::SecaoContexto{*editor_, ui_, *corpo_, LicDocContexto{false, "", "10"}, layout_padrao};
  }

  // The tables of the body, in document order.
  std::vector<const Table*> Tabelas() const {
    std::vector<const Table*> out;
    for (const Block& b : doc_.body.blocks)
      if (const Table* t = b.as_table()) out.push_back(t);
    return out;
  }

  Document doc_;
  std::unique_ptr<DocEditor> corpo_;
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

// The paragraph style of each cell of `row`; -1 when the lines of a cell
// disagree.
inline std::vector<int> RowParas(const Table& t, size_t row) {
  std::vector<int> out;
  for (const Cell& c : t.rows.at(row).cells) {
    int para = -2;
    for (const Block& b : c.content.blocks) {
      const int s = b.as_paragraph() ? b.as_paragraph()->style : -1;
      para = para == -2 || para == s ? s : -1;
    }
    out.push_back(para);
  }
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
