// One editor window per user, unless the host asks for another: a running
// editor listens on the socket of its window class, and a later start asks
// it to come forward instead of opening a second window.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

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

  // An editor whose socket takes no connection within the timeout (hung,
  // its queue full) cannot be activated: false, and this start goes on.
  bool ActivateRunning() override;
  // The window watches one descriptor that is readable whenever the
  // listener or any waiting connection has something.
  void Listen(EditorWindow& window) override;

  // Serves what is there now and never waits: takes every waiting start,
  // reads what each has sent so far, and for each complete request of a
  // peer of this user raises the window and answers. A start that has not
  // finished its request keeps its place (it costs the window nothing);
  // one that sends anything else, closes early, or waits longer than the
  // timeout is dropped unanswered, and so are the oldest beyond
  // kMaxEsperando.
  void Serve(EditorWindow& window);

 private:
  static constexpr size_t kMaxEsperando = 16;

  struct Pending {
    ipc::Fd fd;
    ipc::Received got;
    std::chrono::steady_clock::time_point since;
  };
  std::vector<int> Accept();  // the connections taken
  void Drop(int fd);
  void Read(EditorWindow& window, int fd);

  std::chrono::milliseconds timeout_;
  std::optional<ipc::Listener> listener_;
  ipc::Fd events_;  // epoll set of the listener and the waiting connections
  std::map<int, Pending> pending_;
};

}  // namespace tav
