// What the generators of this folder share beyond the common section code.
#pragma once

#include <vector>

namespace tav::secoes::internal {

// Column widths in pixels.
using Larguras = std::vector<double>;

}  // namespace tav::secoes::internal
