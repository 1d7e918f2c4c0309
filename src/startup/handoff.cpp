/*
 * Runs the start-up exchange with the host and turns its outcome into a yes or no. MODULO_LIBERADO
 * wraps Troca, which finds the host window, sends the ciphered request and passes any reply to
 * WMCopyData. The flags that step leaves in HandoffState then decide the result through
 * ConcluiHandoff. Any error status or exception on the way ends as a refusal with the generic
 * failure message.
 */
#include "startup/handoff.h"

#include <exception>

#include "startup/handoff_records.h"
#include "startup/run_modes.h"

namespace tav {
namespace {

void Avisa(Ui& ui, std::string_view text) {
  ui.ShowMessage({std::string(handoff::kCaptionAtencao), std::string(text), MsgIcon::kWarning,
                  MsgButtons::kOk, true});
}

// Finds the host window, sends the request, checks the reply and decides
// whether the module may run. An error returned here is a failed hand-off:
// MODULO_LIBERADO tells the user and refuses the run.
Result<bool> Troca(std::string_view run_mode, const HandoffSecrets& secrets, HostTransport& host,
                   Ui& ui, HandoffState& state) {
  auto found = host.FindHost(HostWindowClasses(run_mode));
  if (!found.ok()) return found.status();
  if (!*found) {
    // With no host window all three flags are set, so ConcluiHandoff shows nothing and releases.
    state.flags = {true, true, true};
  } else {
    const std::string request = handoff::BuildRequest(host.HandleText(), secrets);
    auto reply = host.Exchange(request);
    if (!reply.ok()) return reply.status();
    // An empty reply leaves every flag false, so ConcluiHandoff asks for the host's update and
    // still releases.
    if (reply->has_value()) {
      const TEvCriptografa cipher(secrets.chave_autentica);
      if (Status st = WMCopyData(**reply, request, cipher, ui, state); !st.ok()) return st;
    }
  }
  const handoff::HandoffOutcome outcome = handoff::ConcluiHandoff(state.flags, run_mode);
  if (!outcome.mensagem.empty()) Avisa(ui, outcome.mensagem);
  return outcome.liberado;
}

}  // namespace

Status WMCopyData(std::string_view reply, std::string_view request, const TEvCriptografa& cipher,
                  Ui& ui, HandoffState& state) {
  // Set before decoding, so it stays set even when decoding fails.
  state.flags.RespostaRecebida = true;
  auto decoded = handoff::DecodeReply(reply, cipher);
  if (!decoded.ok()) return decoded.status();
  const handoff::ReplyVerdict verdict = handoff::VerificaResposta(*decoded, request, cipher);
  state.flags.UsuarioLiberado = verdict.usuario_liberado;
  if (!verdict.mensagem.empty()) Avisa(ui, verdict.mensagem);
  state.session = std::move(decoded->session);
  // Marked last, so that only a fully handled reply lets ConcluiHandoff refuse an unreleased user.
  state.flags.RespostaProcessada = true;
  return Status::Ok();
}

bool MODULO_LIBERADO(std::string_view run_mode, const HandoffSecrets& secrets, HostTransport& host,
                     Ui& ui, HandoffState& state) {
  Result<bool> result = Status::Error("not run");
  try {
    result = Troca(run_mode, secrets, host, ui, state);
  } catch (const std::exception& e) {
    result = Status::Error(e.what());
  }
  if (result.ok()) return *result;
  state.falha = result.message();
  std::string mensagem = handoff::FalhaNoHandoff().mensagem;
  if (const std::string nota = host.NotaDaFalha(); !nota.empty()) mensagem += "\r\r" + nota;
  Avisa(ui, mensagem);
  return false;
}

}  // namespace tav
