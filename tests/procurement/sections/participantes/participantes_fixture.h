// Process 10 of the procurement fixture with accredited bidders worked out
// by hand, a document body to write into, and readers of the tables the
// generators insert.
//
// Bidders of session 1 (in name order):
//   101 ALFA, CNPJ 11.111.111/0001-11, ME without a stated preference
//     (so "Sim"), representative ANA, CPF 111, RG 11; qualified.
//   102 BETA, CNPJ 22.222.222/0001-22, LTDA, preference "N" ("Não"),
//     representative BRUNO, CPF 222, RG 22; qualified.
//   103 GAMA, CNPJ 33.333.333/0001-33, EPP, preference "N", no
//     representative, status I ("Inabilitado"), reason "CND vencida";
//     disqualified.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "doc/document.h"
#include "doc/edit.h"
#include "doc/table_builder.h"
#include "lic_fixture.h"
#include "procurement/sections/participantes/participantes.h"

namespace tav::test {

class ParticipantesFixture : public LicFixture {
 protected:
  void SetUp() override {
    LicFixture::SetUp();
    ProcessoPorItem();
    Run("UPDATE DESFOR SET INSMF = '11.111.111/0001-11' WHERE CODIF = 101");
    Run("UPDATE DESFOR SET INSMF = '22.222.222/0001-22' WHERE CODIF = 102");
    Run("UPDATE DESFOR SET INSMF = '33.333.333/0001-33' WHERE CODIF = 103");
    Run("UPDATE PROLICS SET TIPO_EMPRESA = 'ME', REPRESENTANTE = 'ANA', CPF = '111', RG = '11' WHERE CODIF = 101");
    Run("UPDATE PROLICS SET TIPO_EMPRESA = 'LTDA', USA_PREFERENCIA = 'N', REPRESENTANTE = 'BRUNO', CPF = '222', "
        "RG = '22' WHERE CODIF = 102");
    Run("UPDATE PROLICS SET TIPO_EMPRESA = 'EPP', USA_PREFERENCIA = 'N', STATUS = 'I', OBS = 'CND vencida' "
        "WHERE CODIF = 103");
    NovoDocumento();
  }

  // An empty document whose style sheet has the tag style: 12 points.
  void NovoDocumento() {
    doc_ = Document();
    // A3 across: wide enough that no column needs widening, so the widths
    // the layouts give stand as they are (FolhaA4 for the fitting cases).
    doc_.page.SetPaper(PaperSize::kA3);
    doc_.page.orientation = Orientation::kLandscape;
    ed_.Refresh();
    ed_.MoveToStart();
    TextStyle doze;
    doze.size_pt = 12;
    estilo_ = doc_.styles.FindOrAddTextStyle(doze);
  }

  secoes::SecaoContexto Ctx() {
    return secoes::SecaoContexto{*editor_, ui_, ed_, LicDocContexto{false, "", "10"}, layout_padrao_};
  }

  // The tables of the body, in document order.
  std::vector<const Table*> Tabelas() const {
    std::vector<const Table*> out;
    for (const Block& b : doc_.body.blocks) {
      if (const Table* t = b.as_table()) out.push_back(t);
    }
    return out;
  }

  // A cell's lines joined by "\n".
  static std::string Celula(const Table& t, size_t linha, size_t coluna) {
    std::string texto;
    const Story& s = t.rows.at(linha).cells.at(coluna).content;
    for (size_t i = 0; i < s.blocks.size(); ++i) {
      if (i > 0) texto += "\n";
      if (const Paragraph* p = s.blocks[i].as_paragraph()) texto += p->PlainText();
    }
    return texto;
  }

  static std::vector<std::string> Linha(const Table& t, size_t linha) {
    std::vector<std::string> out;
    for (size_t c = 0; c < t.rows.at(linha).cells.size(); ++c) out.push_back(Celula(t, linha, c));
    return out;
  }

  static std::vector<double> Larguras(const Table& t) {
    std::vector<double> out;
    for (const Cell& c : t.rows.at(0).cells) {
      EXPECT_EQ(c.width.unit, PreferredWidth::Unit::kPixels);
      out.push_back(c.width.value);
    }
    return out;
  }

  // Per row: true when every cell is grey, false when none is (a row with
  // some grey cells fails the test).
  static std::vector<bool> Cinzas(const Table& t) {
    std::vector<bool> out;
    for (const Row& r : t.rows) {
      size_t cinzas = 0;
      for (const Cell& c : r.cells) cinzas += c.background == Color::Grey() ? 1 : 0;
      EXPECT_TRUE(cinzas == 0 || cinzas == r.cells.size());
      out.push_back(cinzas > 0);
    }
    return out;
  }

  // The (paragraph style, text style) pairs of every line of every cell.
  static std::set<std::pair<int, int>> Estilos(const Table& t) {
    std::set<std::pair<int, int>> out;
    for (const Row& r : t.rows)
      for (const Cell& c : r.cells)
        for (const Block& b : c.content.blocks)
          if (const Paragraph* p = b.as_paragraph())
            for (const tav::Run& run : p->runs) out.insert({p->style, run.style});
    return out;
  }

  Document doc_;
  DocCursor ed_{doc_};
  bool layout_padrao_ = false;
  int estilo_ = 0;
};

}  // namespace tav::test
