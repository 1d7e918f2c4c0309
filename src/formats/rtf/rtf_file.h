// An RTF file read into a document.
#pragma once

#include <filesystem>

#include "common/result.h"
#include "doc/document.h"

namespace tav {

// Reads and parses `path`. Fails with "Não foi possível abrir o arquivo
// <path>" when it cannot be read, or "<path>: <reason>" when it does not parse.
Result<Document> ReadRtfFile(const std::filesystem::path& path);

}  // namespace tav
