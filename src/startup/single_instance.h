// One editor window per user, unless the host asks for another: a running
// editor listens on the socket of its window class, and a later start asks
// it to come forward instead of opening a second window.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "common/editor_window.h"
#include "startup/local_socket.h"

namespace tav {

class SingleInstance {
 public:
  virtual ~SingleInstance() = default;

  // True when an editor of this user runs and was asked to restore and
  // raise its window; the caller then ends quietly.
  virtual bool ActivateRunning() = 0;

  // Makes `window` the one that later starts activate, for as long as this
  // object and the window live. Quietly does nothing when another editor
  // answers for the class already (a start with "OK").
  virtual void Listen(EditorWindow& window) = 0;
};

// What a later start sends, and what the running editor answers.
inline constexpr std::string_view kPedidoRestaura = "RESTAURA";
inline constexpr std::string_view kRespostaRestaura = "OK";

class SocketSingleInstance : public SingleInstance {
 public:
  explicit SocketSingleInstance(std::chrono::milliseconds timeout = std::chrono::milliseconds(2000))
      : timeout_(timeout) {}

  bool ActivateRunning() override;
  void Listen(EditorWindow& window) override;

  // Serves one waiting start: a peer of this user that sends the request
  // gets the window raised and the answer. Others are dropped unanswered.
  void ServeOne(EditorWindow& window);

 private:
  std::chrono::milliseconds timeout_;
  std::optional<ipc::Listener> listener_;
};

}  // namespace tav
