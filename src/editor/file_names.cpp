/*
 * Checks name parts taken from the database before they are joined to a folder, so a type
 * abbreviation, number or exercise cannot carry a separator or ".." out of it. ArquivoDoDocumento
 * applies that check to both parts of a document file name, and JuntaPasta joins a settings folder
 * by plain text.
 */
#include "editor/file_names.h"

namespace tav {

Status ComponenteSeguro(std::string_view what, std::string_view part) {
  // A name is refused if it contains ".." anywhere, even inside as in "a..b". The separate test
  // for "." catches the one-dot name, which the substring tests miss.
  if (part.empty() || part.find('/') != std::string_view::npos || part.find('\\') != std::string_view::npos ||
      part.find("..") != std::string_view::npos || part == ".")
    return Status::Error("O nome de arquivo não foi aceito: " + std::string(what) + " \"" + std::string(part) +
                         "\" não pode estar vazio nem conter separadores de pasta ou \"..\".");
  return Status::Ok();
}

Result<std::filesystem::path> ArquivoDoDocumento(const std::filesystem::path& folder, std::string_view sigla,
                                                 std::string_view numero, std::string_view extensao) {
  if (Status s = ComponenteSeguro("a sigla do documento", sigla); !s.ok())
    return Result<std::filesystem::path>::Error(s.message());
  if (Status s = ComponenteSeguro("o número do documento", numero); !s.ok())
    return Result<std::filesystem::path>::Error(s.message());
  return folder / (std::string(sigla) + std::string(numero) + std::string(extensao));
}

std::filesystem::path JuntaPasta(std::string_view pasta, std::string_view sub) {
  // The two texts are concatenated, not joined as paths. So "arq/" + "texto.txt" gives
  // "arq/texto.txt", while "arq" + "texto.txt" gives "arqtexto.txt".
  return std::filesystem::path(std::string(pasta) + std::string(sub));
}

}  // namespace tav
