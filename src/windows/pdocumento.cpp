/*
 * Lists every document type for the template picker from one dataset on kSqlListaTipos and reports
 * the CODIGO of the current row. The constructor only sets the connection and the command text;
 * FormShow must open the list before Seleciona or CodigoAtual can report a row.
 */
#include "windows/pdocumento.h"

#include "windows/localizar.h"

namespace tav::windows {

PDocumento::PDocumento(fb::Connection& connection) {
  cdsListPar_.SetConnection(&connection);
  cdsListPar_.SetCommandText(std::string(kSqlListaTipos));
}

void PDocumento::FormShow() {
  cdsListPar_.Close();
  cdsListPar_.Open();
  cdsListPar_.First();
}

// row is 0-based, while MoveTo is given row + 1. A closed list returns false without moving.
bool PDocumento::Seleciona(int row) { return cdsListPar_.Active() && cdsListPar_.MoveTo(row + 1); }

std::optional<int> PDocumento::CodigoAtual() const {
  if (!cdsListPar_.Active() || cdsListPar_.IsEmpty()) return std::nullopt;
  const fb::Value& v = cdsListPar_.Get("CODIGO");
  // A null CODIGO is reported as no code rather than as 0.
  if (v.is_null()) return std::nullopt;
  return static_cast<int>(v.AsInt64());
}

}  // namespace tav::windows
