// The section fixture with a call context that lives as long as the test,
// plus readers of the inserted tables that these tests add.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../secao_fixture.h"

namespace tav::test {

class ResumosFixture : public SecaoFixture {
 protected:
  // A call context on the fixture's database; `numlic` is NRO_LICITACAO.
  secoes::SecaoContexto& Ctx(int numlic = 10, bool layout_padrao = false) {
    ctx_ = std::make_unique<secoes::SecaoContexto>(SecaoFixture::Ctx(numlic, layout_padrao));
    return *ctx_;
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

  // True when every non-empty text run of the table is in style `estilo`.
  static bool TudoNoEstilo(const Table& t, int estilo) {
    for (const Row& r : t.rows)
      for (const Cell& c : r.cells)
        for (const Block& b : c.content.blocks)
          if (const Paragraph* p = b.as_paragraph())
            for (const tav::Run& run : p->runs)
              if (run.is_text() && !run.text.empty() && run.style != estilo) return false;
    return true;
  }

  std::unique_ptr<secoes::SecaoContexto> ctx_;
};

}  // namespace tav::test
