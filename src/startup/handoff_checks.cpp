/*
 * Pure decisions of the hand-off: the verdict on a host reply, and the final outcome from the
 * flags.
 */
#include "startup/handoff_checks.h"

namespace tav::handoff {

ReplyVerdict VerificaResposta(const HostReply& reply, std::string_view request_record,
                              const TEvCriptografa& cipher) {
  const auto request = DecodeRequest(request_record, cipher);
  if (!request.ok() || request->autenticacao != reply.eco)
    return {false, std::string(kMsgEcoDiferente)};
  if (reply.situacao_login == "F") return {false, std::string(kMsgUsuarioNaoLogado)};
  return {true, {}};
}

HandoffOutcome ConcluiHandoff(const HandoffFlags& flags, std::string_view run_mode) {
  HandoffOutcome outcome;
  if (!flags.RespostaRecebida)
    outcome.mensagem = run_mode == "KORV_ORCAMENTO" ? kMsgAtualizaOrcamento : kMsgAtualizaSecretaria;
  // Refuses only a processed reply that did not release the user. No host (all flags true) and no
  // reply (all false) both give true.
  outcome.liberado = !(flags.RespostaProcessada && !flags.UsuarioLiberado);
  return outcome;
}

HandoffOutcome FalhaNoHandoff() { return {false, std::string(kMsgErroNaTroca)}; }

}  // namespace tav::handoff
