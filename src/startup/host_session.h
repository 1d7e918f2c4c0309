// What the host hands over: the logged-in user and the document to work
// on. Filled once by the hand-off and read-only afterwards.
#pragma once

#include <array>
#include <string>

namespace tav {

struct HostSession {
  std::string SessaoUsuario;    // user name for the status bar
  std::string SessaoPainel;     // short text of the ninth status-bar panel
  std::string SessaoAno;        // document year shown in the caption
  std::string SessaoEmpresa;    // company code of the document
  std::string SessaoEntidade;   // entity name for the last status-bar panel
  std::string SessaoModulo;     // module name: selects the start-up branch
  std::string SessaoTipo;       // document type code
  std::string SessaoExercicio;  // exercise year
  std::string SessaoNumero;     // document number
  std::string SessaoTexto;      // words to highlight, or the document title
  std::string SessaoLote;       // batch number
  // Host values kept but not used, from reply slots 0, 1, 3, 4, 12, 13.
  std::array<std::string, 6> ValoresHost;
};

}  // namespace tav
