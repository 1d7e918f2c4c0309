// The two actions of the ribbon group "Cabeçalho e Rodapé": the page header
// and footer, or the page format and margins, of the document type's
// template copied onto the document being edited; its body stays as it is.
#pragma once

#include <string>
#include <string_view>

#include "doc/document.h"
#include "editor/main_form.h"

namespace tav {

inline constexpr std::string_view kMsgCabecalhoImportado = "Cabeçalho Importado com Sucesso!";
inline constexpr std::string_view kMsgMargensAtualizadas = "Margens Atualizadas com Sucesso!";

// The RTF of the current type's template row: DOCUMENTOS_RTF (number 0, key
// "000000/00") in the procurement run mode, read with a query of its own so
// that the open document's dataset stays on the document; WQ_RTF (company,
// type, "9999", 0) through cdsRTF_Modelo otherwise. Empty when the type has
// no template row. Throws the database layer's errors.
std::string TextoModeloPagina(MainForm& form);

// `from`'s header and footer replace `to`'s, their text and paragraph styles
// added to `to`'s style sheet (equal styles reused). Body and page set-up
// of `to` stay.
void CopiaCabecalhoRodape(const Document& from, Document& to);

// `from`'s paper size and four margins go to `to`; orientation and the
// header and footer distances stay.
void CopiaMargens(const Document& from, Document& to);

// actInsertCabecalhoExecute: the template's header and footer on the bound
// document (the view's edits taken first), redrawn and marked changed, then
// "Cabeçalho Importado com Sucesso!". A type without a template gets an
// empty header and footer. A database error is shown as the error box and
// leaves the document as it was.
void actInsertCabecalhoExecute(MainForm& form);

// actMargemModelExecute: the same for the page format and margins, then
// "Margens Atualizadas com Sucesso!" (a type without a template gives the
// margins of an empty document).
void actMargemModelExecute(MainForm& form);

}  // namespace tav
