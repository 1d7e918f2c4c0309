// Publication of a secretariat document when it is closed: an HTML page in
// the yearly "html" folder of the document files, and an upper-case,
// accent-free plain text in the document's WQ_DOC row (LEI_DOC).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "editor/main_form.h"

namespace tav {

// The lines of the publication text from a plain-text file: the first line
// is skipped; every other line that is not blank is trimmed, each "  " is
// replaced by " " in one pass, accents are removed and letters upper-cased.
// Throws std::runtime_error when the file cannot be read.
std::vector<std::string> PreparaTextoPublicacao(const std::filesystem::path& arquivo);

// Publishes the open document of `form`, in this order:
//   1. H = PastaArquivos + ExercicioAtual + "/html/", created with parents;
//   2. "1.jpg" in H is deleted;
//   3. the document as HTML to H + SiglaDocumento + NumeroAtual + ".html",
//      titled TituloDocumento (a name that would leave H is refused);
//   4. the plain text to PastaArquivos + "texto.txt" (left in place);
//   5. the publication text from it goes to LEI_DOC of cdsDados when that
//      has a row: posted, applied, committed; errors there are rolled back
//      silently.
// Errors while writing the files (1 to 4) throw std::runtime_error (LEI_DOC
// is then not written). Returns the publication lines.
std::vector<std::string> PublicaDocumento(MainForm& form);

}  // namespace tav
