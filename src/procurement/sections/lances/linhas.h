// What the generators of this folder share: the judgement case that picks
// a layout, and the writing of one table row from a list of cell texts.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "doc/document.h"
#include "doc/table_builder.h"
#include "procurement/data/lic_doc.h"

namespace tav::secoes::internal {

// Lot judgement: global proposals by lot; global: one proposal for all
// items; item: everything else.
enum class Julgamento : uint8_t { kLote, kGlobal, kItem };

Julgamento JulgamentoDe(const TdmLicDoc& modulo);

// Judged by a percentage (highest discount or lowest increase).
inline bool PorPercentual(const TdmLicDoc& modulo) {
  return modulo.vMaiorDesconto() || modulo.vMenorAcrescimo();
}

struct Celula {
  std::string texto;
  int para = kParaLeft;
};
using Linha = std::vector<Celula>;

// Writes cell c of `linha` into column c of row `row` (text style `estilo`).
void EscreveLinha(Table& table, size_t row, const Linha& linha, int estilo);

// Column widths in pixels.
using Larguras = std::vector<double>;

}  // namespace tav::secoes::internal
