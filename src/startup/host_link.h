// How the editor reaches the host that started it: find the host's window
// (its class socket), send the request record, wait for the reply record.
// The socket transport is the real one; tests put a fake in its place.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "data/settings_paths.h"
#include "startup/local_socket.h"

namespace tav {

class HostTransport {
 public:
  virtual ~HostTransport() = default;

  // Looks for a host window of the first of `classes` that exists, in order.
  // False: no host window at all. Errors are what went wrong on the way
  // (no usable runtime folder, a host run by another user).
  virtual Result<bool> FindHost(const std::vector<std::string_view>& classes) = 0;

  // The decimal text that stands for the editor's hand-off window.
  virtual std::string HandleText() const = 0;

  // Sends `request` to the host found and waits for its answer. nullopt:
  // no reply came (the host closed without a word, or nothing arrived in
  // time). The reply's bytes are returned as they came, whatever their
  // number, for the caller to judge.
  virtual Result<std::optional<std::string>> Exchange(std::string_view request) = 0;

  // What the user should read about the last failure besides the hand-off's
  // own message (a runtime folder that cannot be used names the folder and
  // its owner); empty when there is nothing to add.
  virtual std::string NotaDaFalha() const { return {}; }
};

// sis.ini "SIS" key with the time the editor waits for the host to take
// the connection and for its reply, in milliseconds; a missing or empty
// value keeps the default, and so does a value that is no whole number
// from 1 to kHandoffEsperaMaximo (then `aviso` says so, for a box).
inline constexpr std::string_view kHandoffEsperaKey = "HANDOFF_ESPERA_MS";
inline constexpr std::chrono::milliseconds kHandoffEsperaPadrao{5000};
inline constexpr long kHandoffEsperaMaximo = 600000;
struct HandoffTimeout {
  std::chrono::milliseconds espera = kHandoffEsperaPadrao;
  std::string aviso;  // empty: the value was used as written, or there was none
};
HandoffTimeout LeHandoffTimeout(const SettingsLocation& where);
std::chrono::milliseconds LoadHandoffTimeout(const SettingsLocation& where);

// The transport over the class sockets. The handle is this process's id.
// The request is written and the writing side closed; the host answers on
// the same connection and closes it. `timeout` bounds each wait: for the
// host to take the connection (a host whose queue stays full counts as
// found but silent: no reply), to take the request, and for the reply.
class SocketHostTransport : public HostTransport {
 public:
  explicit SocketHostTransport(std::chrono::milliseconds timeout) : timeout_(timeout) {}

  Result<bool> FindHost(const std::vector<std::string_view>& classes) override;
  std::string HandleText() const override;
  Result<std::optional<std::string>> Exchange(std::string_view request) override;
  std::string NotaDaFalha() const override { return nota_; }

 private:
  std::chrono::milliseconds timeout_;
  ipc::Fd host_;
  bool sem_resposta_ = false;  // the host's window exists but took no connection
  std::string nota_;
};

}  // namespace tav
