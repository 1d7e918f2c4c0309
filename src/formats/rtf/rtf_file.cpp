/*
 * Loads a whole file as bytes and hands them to ReadRtf, putting the path in front of any parse
 * error.
 */
#include "formats/rtf/rtf_file.h"

#include <fstream>
#include <sstream>

#include "formats/rtf/rtf_reader.h"

namespace tav {

Result<Document> ReadRtfFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result<Document>::Error("Não foi possível abrir o arquivo " + path.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // A read that fails partway gives the same message as a file that cannot be opened.
  if (in.bad()) return Result<Document>::Error("Não foi possível abrir o arquivo " + path.string());
  Result<Document> doc = ReadRtf(bytes.str());
  if (!doc.ok()) return Result<Document>::Error(path.string() + ": " + doc.message());
  return doc;
}

}  // namespace tav
