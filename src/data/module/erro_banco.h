// Database server messages turned into the suite's Portuguese error boxes.
#pragma once

#include <string>
#include <string_view>

#include "common/ui.h"
#include "data/settings_paths.h"

namespace tav {

// '"' followed by the characters of `mensagem` from the 1-based position
// `posicao` up to and including the next '"', or to the end of the message
// when none follows. A position before the start counts as 1; one past the
// end gives just the opening '"'.
std::string ExtraiNomeRestricao(int posicao, std::string_view mensagem);

// Shows the boxes that `mensagem` (the server's text, unchanged) calls for
// and returns true. Every box has the caption "Erro", the error icon and one
// OK button, and is owned by the application window.
//
// U is the message with only a..z upper-cased. Each check below runs in this
// order and shows its box when its pattern occurs in U, so one message may
// give several boxes:
//   1. "VALOR_MENOR_ANULADO": negative-value check, with the constraint name;
//   2. "FK_": foreign key, with the constraint name from the first "FK_";
//   3. "UNIQUE INDEX" or "PK_": primary key, followed by U;
//   4. "MUST HAVE A VALUE": required field;
//   5. the maintenance lock ("OPERAçãO NãO PERMITIDA, BANCO DE DADOS
//      BLOQUEADO!" or "FALHA CATASTRóFICA"): reads BLOQBANCO, BLOQNOME and
//      BLOQMSG of CADCLI on a fresh connection to PrefixoBaseSis + "KORV" +
//      Ano + ".FDB" with the lock login (KORV.INI "Ano" and "DLL"); "S" gives
//      the lock box, anything else the message unchanged;
//   6. "Ocorreram Problemas...\r" + the message, when no check showed a box
//      or the lock check failed (anything went wrong reading the lock).
// Never raises: a Ui that throws ends the boxes, not the caller.
bool TraduzErroBanco(Ui& ui, const SettingsLocation& where, std::string_view mensagem);

}  // namespace tav
