/*
 * Returns the version string the build defines, and compilation stops if the build does not define
 * it.
 */
#include "merge/versao.h"

#ifndef TAV_VERSAO_EXE
#error "TAV_VERSAO_EXE comes from the build's project version"
#endif

namespace tav {

std::string VersaoExe() { return TAV_VERSAO_EXE; }

}  // namespace tav
