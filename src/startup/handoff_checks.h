// What the hand-off decides and shows, as pure functions: the transport
// calls them and shows `mensagem` (when not empty) in a message box with
// caption kCaptionAtencao and a warning icon.
#pragma once

#include <string>
#include <string_view>

#include "startup/handoff_records.h"

namespace tav::handoff {

inline constexpr std::string_view kCaptionAtencao = "Atenção";

inline constexpr std::string_view kMsgEcoDiferente =
    "Este Módulo só poderá ser aberto pelo Módulo Principal!!!\rOperação Cancelada!!!";
inline constexpr std::string_view kMsgUsuarioNaoLogado =
    "Entre com o Usuário e Senha no Módulo Principal!!!\rOperação Cancelada!!!";
inline constexpr std::string_view kMsgErroNaTroca =
    "Este Módulo só poderá ser aberto por um Módulo Principal!!!\rOperação Cancelada!!!";
inline constexpr std::string_view kMsgAtualizaOrcamento =
    "Efetue a atualização do Módulo Orçamento para a Versão 3.21.16.645 ou superior!!!";
inline constexpr std::string_view kMsgAtualizaSecretaria =
    "Efetue a atualização do Módulo Secretaria para a Versão 3.21.14.377 ou superior!!!";

// The verdict on a reply: whether the user is released, and what to show
// (empty: nothing).
struct ReplyVerdict {
  bool usuario_liberado = false;
  std::string mensagem;
};

// The reply's echo (slot 6) must equal the decoded slot 1 of the request
// the editor sent; then a login state of exactly "F" cancels; anything
// else releases the user. A request that cannot be decoded counts as a
// mismatch.
ReplyVerdict VerificaResposta(const HostReply& reply, std::string_view request_record,
                              const TEvCriptografa& cipher);

// The hand-off flags, false until set. With no host window all three are
// set to true.
struct HandoffFlags {
  bool RespostaRecebida = false;
  bool RespostaProcessada = false;
  bool UsuarioLiberado = false;
};

struct HandoffOutcome {
  bool liberado = false;  // start-up may go on
  std::string mensagem;   // to show first; empty: nothing
};

// The end of the exchange, once the request was sent (or no host was
// found): no reply asks for the host's update (by command-line run mode)
// and lets start-up go on, to be refused for its empty module name; a
// processed reply that did not release the user cancels the start.
HandoffOutcome ConcluiHandoff(const HandoffFlags& flags, std::string_view run_mode);

// Any error during the exchange: cancel with this message.
HandoffOutcome FalhaNoHandoff();

}  // namespace tav::handoff
