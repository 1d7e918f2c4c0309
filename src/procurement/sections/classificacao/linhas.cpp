/*
 * Names the percentage column from the module's criterion, testing highest discount before lowest
 * increase.
 */
#include "procurement/sections/classificacao/linhas.h"

namespace tav::secoes::classificacao {

std::string NomePercentual(const TdmLicDoc& modulo) {
  if (modulo.vMaiorDesconto()) return "% Desconto";
  if (modulo.vMenorAcrescimo()) return "% Acréscimo";
  return {};
}

}  // namespace tav::secoes::classificacao
