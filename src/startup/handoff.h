// The hand-off with the host, step by step: ask the host who the user is
// and which document to open, check its answer, keep the session.
#pragma once

#include <string>
#include <string_view>

#include "common/ui.h"
#include "startup/handoff_checks.h"
#include "startup/host_link.h"
#include "startup/host_session.h"

namespace tav {

// What the exchange leaves behind. Flags and session are only written here.
struct HandoffState {
  handoff::HandoffFlags flags;
  HostSession session;
  // Why the exchange failed, for the log; never shown to the user.
  std::string falha;
};

// Runs the exchange with the host of `run_mode` (the command-line run mode)
// and returns true when start-up may go on:
//   - no host window: all flags true, no message; the module name stays
//     empty (start-up then refuses it);
//   - no reply: the update message (by run mode), and true;
//   - a reply that does not release the user (wrong echo, "F"): its
//     message, and false;
//   - anything that goes wrong on the way (bad secrets in sis.ini, a host
//     of another user, a reply of the wrong length, a slot longer than its
//     N): the "any error" message, and false; what the transport has for
//     the user about the failure (NotaDaFalha) follows it in the box.
// Every message: caption "Atenção", warning icon, owned by the application.
bool MODULO_LIBERADO(std::string_view run_mode, const HandoffSecrets& secrets, HostTransport& host,
                     Ui& ui, HandoffState& state);

// The handler of the host's reply: decodes `reply` against the `request`
// this editor sent, sets the flags, shows why a user is not released and
// stores the session. Fails (touching nothing but RespostaRecebida) when
// the reply cannot be decoded.
Status WMCopyData(std::string_view reply, std::string_view request, const TEvCriptografa& cipher,
                  Ui& ui, HandoffState& state);

}  // namespace tav
