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
};

// sis.ini "SIS" key with the time the editor waits for the host's reply,
// in milliseconds; a missing, empty or unreadable value keeps the default.
inline constexpr std::string_view kHandoffEsperaKey = "HANDOFF_ESPERA_MS";
inline constexpr std::chrono::milliseconds kHandoffEsperaPadrao{5000};
std::chrono::milliseconds LoadHandoffTimeout(const SettingsLocation& where);

// The transport over the class sockets. The handle is this process's id.
// The request is written and the writing side closed; the host answers on
// the same connection and closes it.
class SocketHostTransport : public HostTransport {
 public:
  explicit SocketHostTransport(std::chrono::milliseconds timeout) : timeout_(timeout) {}

  Result<bool> FindHost(const std::vector<std::string_view>& classes) override;
  std::string HandleText() const override;
  Result<std::optional<std::string>> Exchange(std::string_view request) override;

 private:
  std::chrono::milliseconds timeout_;
  ipc::Fd host_;
};

}  // namespace tav
