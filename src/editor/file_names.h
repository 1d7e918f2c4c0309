// File names the editor builds from database values (type abbreviation,
// exercise, document number): they must name a file inside the folder they
// are joined to.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.h"

namespace tav {

// `part` as one component of a file or folder name: refused when it is
// empty, holds "/" or "\" or is "." or "..", or holds "..".
Status ComponenteSeguro(std::string_view what, std::string_view part);

// `folder` / (`sigla` + `numero` + `extensao`), e.g. "LEI15.html"; fails
// with a clear message when the name would leave the folder.
Result<std::filesystem::path> ArquivoDoDocumento(const std::filesystem::path& folder, std::string_view sigla,
                                                 std::string_view numero, std::string_view extensao);

// A folder text from the settings followed by `sub`, joined as the suite
// joins them: the settings' folders end with their separator; an empty
// folder text leaves `sub` relative to the current folder.
std::filesystem::path JuntaPasta(std::string_view pasta, std::string_view sub);

}  // namespace tav
