#include "procurement/sections/classificacao/linhas.h"

namespace tav::secoes::classificacao {

void EscreveLinha(Table& table, size_t row, const Linha& linha, int estilo) {
  for (size_t c = 0; c < linha.size(); ++c) AddCellText(table, row, c, linha[c].texto, estilo, linha[c].alinhamento);
}

Julgamento CasoJulgamento(const TdmLicDoc& modulo) {
  if (!modulo.vGlobal()) return Julgamento::kItem;
  return modulo.vGlobalPorLote() ? Julgamento::kLote : Julgamento::kGlobal;
}

std::string NomePercentual(const TdmLicDoc& modulo) {
  if (modulo.vMaiorDesconto()) return "% Desconto";
  if (modulo.vMenorAcrescimo()) return "% Acréscimo";
  return {};
}

}  // namespace tav::secoes::classificacao
