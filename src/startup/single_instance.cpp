#include "startup/single_instance.h"

#include <sys/epoll.h>
#include <sys/socket.h>

#include <vector>

namespace tav {

bool SocketSingleInstance::ActivateRunning() {
  auto conn = ipc::ConnectToClass(ipc::kClasseEditor, timeout_);
  // No usable runtime folder: no way to find another editor either.
  if (!conn.ok() || conn->state != ipc::ConnectState::kConnected) return false;
  const ipc::Fd fd = std::move(conn->fd);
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
  ipc::Fd events(epoll_create1(EPOLL_CLOEXEC));
  if (!events.valid()) return;
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.fd = bound->fd();
  if (epoll_ctl(events.get(), EPOLL_CTL_ADD, bound->fd(), &ev) != 0) return;
  listener_.emplace(std::move(*bound));
  events_ = std::move(events);
  window.WatchReadable(events_.get(), [this, &window] { Serve(window); });
}

void SocketSingleInstance::Serve(EditorWindow& window) {
  if (!listener_) return;
  // Starts that have waited too long go first, so they never pile up.
  const auto now = std::chrono::steady_clock::now();
  std::vector<int> stale;
  for (const auto& [fd, p] : pending_)
    if (now - p.since > timeout_) stale.push_back(fd);
  for (int fd : stale) Drop(fd);

  epoll_event ready[32];
  const int n = epoll_wait(events_.get(), ready, 32, 0);
  std::vector<int> fresh;
  for (int i = 0; i < n; ++i) {
    const int fd = ready[i].data.fd;
    if (fd == listener_->fd()) fresh = Accept();
    else if (pending_.count(fd)) Read(window, fd);
  }
  // What a new start sent before it was taken is there already.
  for (int fd : fresh)
    if (pending_.count(fd)) Read(window, fd);
}

std::vector<int> SocketSingleInstance::Accept() {
  std::vector<int> fresh;
  while (true) {
    auto conn = listener_->Accept();
    if (!conn.ok() || !conn->has_value()) return fresh;
    ipc::Fd fd = std::move(**conn);
    if (!ipc::CheckSameUser(fd.get()).ok()) continue;  // closed unanswered
    if (pending_.size() >= kMaxEsperando) {
      auto oldest = pending_.begin();
      for (auto it = pending_.begin(); it != pending_.end(); ++it)
        if (it->second.since < oldest->second.since) oldest = it;
      std::erase(fresh, oldest->first);
      Drop(oldest->first);
    }
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP;
    ev.data.fd = fd.get();
    if (epoll_ctl(events_.get(), EPOLL_CTL_ADD, fd.get(), &ev) != 0) continue;
    const int key = fd.get();
    pending_[key] = Pending{std::move(fd), {}, std::chrono::steady_clock::now()};
    fresh.push_back(key);
  }
}

void SocketSingleInstance::Drop(int fd) {
  (void)epoll_ctl(events_.get(), EPOLL_CTL_DEL, fd, nullptr);
  pending_.erase(fd);  // closes it
}

void SocketSingleInstance::Read(EditorWindow& window, int fd) {
  Pending& p = pending_.at(fd);
  ipc::ReadAvailable(fd, kPedidoRestaura.size(), p.got);
  if (!p.got.eof && !p.got.overflow && kPedidoRestaura.starts_with(p.got.data)) return;  // more to come
  // The request ends where the peer closes its side.
  const bool pedido = p.got.eof && p.got.data == kPedidoRestaura;
  if (pedido) {
    window.Raise();
    // Two bytes into an empty socket buffer: no wait.
    (void)ipc::WriteAll(fd, kRespostaRestaura, std::chrono::milliseconds(0));
  }
  Drop(fd);
}

}  // namespace tav
