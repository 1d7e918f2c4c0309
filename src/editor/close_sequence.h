// What the main window does when the user closes it (FormClose).
#pragma once

#include <filesystem>
#include <string>

#include "editor/main_form.h"
#include "editor/recovery.h"

namespace tav {

inline constexpr std::string_view kPerguntaSalvar = "Deseja Salvar Documento Aberto?";

// The buttons of the close question: Esc answers "Cancelar".
MessageRequest PerguntaSalvarAoFechar();

// The close sequence. `nao_carregar_dicionario` is the check box "Não
// Carregar Dicionário".
//
// Secretariat: sis.ini "SIS"/"CARREGAR_DICIONARIO" := "N" or "S"; when the
// document row is being edited, or its text is not what the database holds
// (copia_periodica.h DocumentoNaoGravado), asks "Deseja Salvar Documento
// Aberto?" and saves on Yes; a document (NumeroAtual > 0) is then published.
// Management: KORV.INI "KORV_DOC_COMPRAS"/"CARREGAR_DICIONARIO" the same
// way; an edited document gets DIGITADO "1" before the question.
//
// "Cancelar" (or Esc) on the question returns false: nothing is saved or
// published and the window stays open. Otherwise returns true and the
// window closes.
//
// No work is lost: when the save on close fails (or an earlier one failed
// and the user does not save now), the document is kept as an RTF recovery
// copy and a box says where. Any error shows "Ocorreram Problemas:\r\r" +
// its text; the window closes anyway.
[[nodiscard]] bool FormClose(MainForm& form, bool nao_carregar_dicionario);

// After a failed save: keeps the document as a recovery copy and says where
// (or that not even the copy could be written). Nothing when the last save
// succeeded. True when the document is safe (saved, or copied).
bool GuardaSeNaoGravado(MainForm& form);

}  // namespace tav
