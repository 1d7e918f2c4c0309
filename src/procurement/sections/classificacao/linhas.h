// What the classification tables share: a row written as a list of cells
// (text and alignment) and the judgement case of the process.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "doc/document.h"
#include "doc/table_builder.h"
#include "procurement/data/lic_doc.h"

namespace tav::secoes::classificacao {

struct Celula {
  std::string texto;
  int alinhamento = kParaLeft;
};
using Linha = std::vector<Celula>;

// Writes every cell of `linha` into row `row` of `table`, in text style
// `estilo`. Cells get their text even when it is empty (one empty line in
// the tag style), as the other rows' cells do.
void EscreveLinha(Table& table, size_t row, const Linha& linha, int estilo);

// Judgement by lot (global and every item in a lot), global, or by item.
enum class Julgamento : uint8_t { kLote, kGlobal, kItem };
Julgamento CasoJulgamento(const TdmLicDoc& modulo);

// "% Desconto" (highest discount), "% Acréscimo" (lowest increase), or ""
// when prices are judged.
std::string NomePercentual(const TdmLicDoc& modulo);

}  // namespace tav::secoes::classificacao
