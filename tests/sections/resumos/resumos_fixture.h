// The procurement fixture with a document to insert into and the call
// context of a section generator, plus readers of the inserted tables.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "doc/document.h"
#include "doc/edit.h"
#include "lic_fixture.h"
#include "procurement/sections/secao.h"

namespace tav::test {

class ResumosFixture : public LicFixture {
 protected:
  void SetUp() override {
    LicFixture::SetUp();
    doc_ = std::make_unique<Document>();
    TextStyle doze;
    doze.size_pt = 12;
    estilo_ = doc_->styles.FindOrAddTextStyle(doze);
    editor_doc_ = std::make_unique<DocEditor>(*doc_);
  }

  // A call context on the fixture's database; `numlic` is NRO_LICITACAO.
  secoes::SecaoContexto& Ctx(int numlic = 10, bool layout_padrao = false) {
    ctx_ = std::make_unique<secoes::SecaoContexto>(secoes::SecaoContexto{
        *editor_, ui_, *editor_doc_, LicDocContexto{false, "", std::to_string(numlic)}, layout_padrao, false});
    return *ctx_;
  }

  std::vector<const Table*> Tables() const {
    std::vector<const Table*> out;
    for (const Block& b : doc_->body.blocks)
      if (b.is_table()) out.push_back(&b.table());
    return out;
  }

  // The lines of a cell joined by "\n".
  static std::string CellText(const Cell& cell) {
    std::string out;
    for (size_t i = 0; i < cell.content.blocks.size(); ++i) {
      if (i > 0) out += "\n";
      if (const Paragraph* p = cell.content.blocks[i].as_paragraph()) out += p->PlainText();
    }
    return out;
  }

  static std::vector<std::string> RowTexts(const Table& t, size_t row) {
    std::vector<std::string> out;
    for (const Cell& c : t.rows.at(row).cells) out.push_back(CellText(c));
    return out;
  }

  static std::vector<std::vector<std::string>> AllTexts(const Table& t) {
    std::vector<std::vector<std::string>> out;
    for (size_t r = 0; r < t.rows.size(); ++r) out.push_back(RowTexts(t, r));
    return out;
  }

  // Paragraph style of the last line of a cell (alignment by style number).
  static int Alinhamento(const Cell& cell) {
    const Paragraph* p = cell.content.blocks.back().as_paragraph();
    return p ? p->style : -1;
  }

  static bool Cinza(const Table& t, size_t row) {
    for (const Cell& c : t.rows.at(row).cells)
      if (c.background != Color::Grey()) return false;
    return true;
  }

  static std::vector<double> Larguras(const Table& t) {
    std::vector<double> out;
    for (const Cell& c : t.rows.at(0).cells) out.push_back(c.width.value);
    return out;
  }

  // True when every text run of the table is in style `estilo`.
  static bool TudoNoEstilo(const Table& t, int estilo) {
    for (const Row& r : t.rows)
      for (const Cell& c : r.cells)
        for (const Block& b : c.content.blocks)
          if (const Paragraph* p = b.as_paragraph())
            for (const tav::Run& run : p->runs)
              if (run.is_text() && !run.text.empty() && run.style != estilo) return false;
    return true;
  }

  std::unique_ptr<Document> doc_;
  std::unique_ptr<DocEditor> editor_doc_;
  std::unique_ptr<secoes::SecaoContexto> ctx_;
  int estilo_ = 0;
};

}  // namespace tav::test
