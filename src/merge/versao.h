// The program's version, from the build's project version.
#pragma once

#include <string>

namespace tav {

// Four decimal numbers joined by ".": major, minor, release, build.
std::string VersaoExe();

}  // namespace tav
