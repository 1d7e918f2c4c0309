// The identities of the documents the editor works on.
#pragma once

#include <string>
#include <string_view>

#include "common/result.h"

namespace tav {

// A secretariat document: WQ_RTF (COD_EMP_RTF, TIPO_RTF, ANO_RTF,
// NUMERO_RTF) and WQ_DOC (COD_EMP_DOC, TIPO_DOC, ANO_DOC, NUMERO_DOC).
struct DocumentKey {
  int EMPRESA = 0;        // company code
  int TIPO = 0;           // document type code
  std::string EXERCICIO;  // year, up to 4 characters
  int NUMERO = 0;         // document number
  bool operator==(const DocumentKey&) const = default;

  // The key from the texts the host sends (SessaoEmpresa, SessaoTipo,
  // SessaoExercicio, SessaoNumero). Numbers may have blanks around them;
  // fails, naming the field, for a number that does not parse or a year of
  // more than 4 characters.
  static Result<DocumentKey> FromHost(std::string_view empresa, std::string_view tipo, std::string_view exercicio,
                                      std::string_view numero);
};

// A management document in DOCUMENTOS_RTF.
struct ManagementDocumentKey {
  int NUMERO = 0;
  int TIPO = 0;
  std::string CHAVE;  // up to 9 characters
  bool operator==(const ManagementDocumentKey&) const = default;
};

}  // namespace tav
