// What the classification tables share beyond the common section code.
#pragma once

#include <string>

#include "procurement/data/lic_doc.h"

namespace tav::secoes::classificacao {

// "% Desconto" (highest discount), "% Acréscimo" (lowest increase), or ""
// when prices are judged.
std::string NomePercentual(const TdmLicDoc& modulo);

}  // namespace tav::secoes::classificacao
