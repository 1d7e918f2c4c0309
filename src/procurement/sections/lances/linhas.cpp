/*
 * Maps the module's global and by-lot flags to a judgement case, and writes a row's cells into a
 * table one cell at a time.
 */
#include "procurement/sections/lances/linhas.h"

namespace tav::secoes::internal {

Julgamento JulgamentoDe(const TdmLicDoc& modulo) {
  if (!modulo.vGlobal()) return Julgamento::kItem;
  return modulo.vGlobalPorLote() ? Julgamento::kLote : Julgamento::kGlobal;
}

void EscreveLinha(Table& table, size_t row, const Linha& linha, int estilo) {
  for (size_t c = 0; c < linha.size(); ++c) AddCellText(table, row, c, linha[c].texto, estilo, linha[c].para);
}

}  // namespace tav::secoes::internal
