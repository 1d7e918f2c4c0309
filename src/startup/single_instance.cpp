#include "startup/single_instance.h"

#include <sys/socket.h>

namespace tav {

bool SocketSingleInstance::ActivateRunning() {
  auto conn = ipc::ConnectToClass(ipc::kClasseEditor);
  // No usable runtime folder: no way to find another editor either.
  if (!conn.ok() || !conn->has_value()) return false;
  const ipc::Fd fd = std::move(**conn);
  if (!ipc::CheckSameUser(fd.get()).ok()) return false;
  // The window exists; whether it manages to answer in time or not, this
  // start ends.
  if (ipc::WriteAll(fd.get(), kPedidoRestaura, timeout_).ok()) {
    shutdown(fd.get(), SHUT_WR);
    (void)ipc::ReadUntilEof(fd.get(), kRespostaRestaura.size(), timeout_);
  }
  return true;
}

void SocketSingleInstance::Listen(EditorWindow& window) {
  auto bound = ipc::Listener::Bind(ipc::kClasseEditor);
  if (!bound.ok()) return;
  listener_.emplace(std::move(*bound));
  window.WatchReadable(listener_->fd(), [this, &window] { ServeOne(window); });
}

void SocketSingleInstance::ServeOne(EditorWindow& window) {
  if (!listener_) return;
  auto conn = listener_->Accept();
  if (!conn.ok() || !conn->has_value()) return;
  const ipc::Fd fd = std::move(**conn);
  if (!ipc::CheckSameUser(fd.get()).ok()) return;
  // Short waits: this runs on the window's thread.
  const auto wait = std::chrono::milliseconds(500);
  const ipc::Received got = ipc::ReadUntilEof(fd.get(), kPedidoRestaura.size(), wait);
  if (got.data != kPedidoRestaura) return;
  window.Raise();
  (void)ipc::WriteAll(fd.get(), kRespostaRestaura, wait);
}

}  // namespace tav
