/*
 * Implements the class sockets on Linux: the private runtime folder, a peer check, a listener, and
 * connects, reads and writes that each turn a timeout into one deadline. Each wait works out what
 * is left of its deadline again after an interruption. BindPath takes over a path only when a
 * zero-timeout connect finds nobody listening and the file is a socket, and it does so under a
 * lock file. The listener later unlinks the path only while its device and inode still match.
 */
#include "startup/local_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tav::ipc {
namespace {

using Clock = std::chrono::steady_clock;

std::string Errno(std::string_view what) {
  return std::string(what) + ": " + std::strerror(errno);
}

// Milliseconds left until `deadline`, never negative.
int MsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  // Clamped at zero so that poll, given a deadline that has passed, checks readiness without
  // waiting.
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// "name" (uid N), or uid N for a user the system does not name.
std::string DescribeUser(uid_t uid) {
  std::string out = "uid " + std::to_string(uid);
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 4096);
  passwd pw {};
  passwd* found = nullptr;
  // A sysconf result of -1 (no fixed bound) starts the buffer at 4096 bytes; each ERANGE doubles
  // it, to 8192 and so on, until the entry fits or the buffer reaches 1 MiB.
  while (getpwuid_r(uid, &pw, buf.data(), buf.size(), &found) == ERANGE && buf.size() < (1u << 20))
    buf.resize(buf.size() * 2);
  if (found && found->pw_name && *found->pw_name) out = "\"" + std::string(found->pw_name) + "\" (" + out + ")";
  return out;
}

// An existing folder we may trust: a real folder, ours, closed to others.
// The messages reach the user's box: they say which folder and why.
Status CheckPrivateFolder(const std::filesystem::path& folder) {
  const std::string name = "A pasta de comunicação entre os módulos " + folder.string();
  struct stat st {};
  if (lstat(folder.c_str(), &st) != 0)
    return Status::Error("Não foi possível verificar a pasta de comunicação entre os módulos " +
                         folder.string() + ": " + std::strerror(errno) + ".");
  if (S_ISLNK(st.st_mode)) return Status::Error(name + " é um link simbólico.");
  if (!S_ISDIR(st.st_mode)) return Status::Error(name + " não é uma pasta.");
  if (st.st_uid != geteuid())
    return Status::Error(name + " pertence ao usuário " + DescribeUser(st.st_uid) +
                         ", e não ao usuário " + DescribeUser(geteuid()) + " que abriu o editor.");
  // Any group or other bit fails the check; mode 0750 is reported as permissions 0750, with
  // setuid, setgid and sticky bits included in the text.
  if ((st.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof(mode), "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return Status::Error(name + " está aberta a outros usuários (permissões " + mode + ").");
  }
  return Status::Ok();
}

Status EnsurePrivateFolder(const std::filesystem::path& folder) {
  // EEXIST falls through, so a folder made now and one already there get the same checks. Only the
  // last component is created, so a missing parent fails here.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return Status::Error("Não foi possível criar a pasta de comunicação entre os módulos " +
                         folder.string() + ": " + std::strerror(errno) + ".");
  return CheckPrivateFolder(folder);
}

Result<sockaddr_un> AddressOf(const std::filesystem::path& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string& text = path.native();
  // One byte is kept for the terminating NUL, which the memcpy copies along with the path.
  if (text.size() >= sizeof(addr.sun_path))
    return Result<sockaddr_un>::Error("socket path too long: " + text);
  std::memcpy(addr.sun_path, text.c_str(), text.size() + 1);
  return addr;
}

Fd NewSocket() { return Fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)); }

}  // namespace

void Fd::Reset() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

Result<std::filesystem::path> RuntimeFolder() {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  std::filesystem::path folder;
  if (xdg && *xdg) {
    folder = std::filesystem::path(xdg) / "tavernel";
  } else {
    folder = "/tmp/tavernel-" + std::to_string(geteuid());
  }
  // This runs on every call, so the folder is judged again each time.
  if (Status st = EnsurePrivateFolder(folder); !st.ok()) return st;
  return folder;
}

Result<std::filesystem::path> ClassSocketPath(std::string_view window_class) {
  // Keeps the name a single entry inside the folder: no separator, no "." or "..", and no hidden
  // name.
  if (window_class.empty() || window_class.find('/') != std::string_view::npos || window_class[0] == '.')
    return Result<std::filesystem::path>::Error("not a window class: \"" + std::string(window_class) + "\"");
  auto folder = RuntimeFolder();
  if (!folder.ok()) return folder.status();
  std::filesystem::path path = *folder / std::string(window_class);
  if (auto addr = AddressOf(path); !addr.ok()) return addr.status();
  return path;
}

Result<Connection> ConnectToClass(std::string_view window_class, std::chrono::milliseconds timeout) {
  auto path = ClassSocketPath(window_class);
  if (!path.ok()) return path.status();
  return ConnectToPath(*path, timeout);
}

Result<Connection> ConnectToPath(const std::filesystem::path& path, std::chrono::milliseconds timeout) {
  using R = Result<Connection>;
  auto addr = AddressOf(path);
  if (!addr.ok()) return addr.status();
  // With a zero timeout the socket is non-blocking, so a full queue fails at once with EAGAIN.
  const bool wait = timeout.count() > 0;
  Fd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | (wait ? 0 : SOCK_NONBLOCK), 0));
  if (!fd.valid()) return R::Error(Errno("socket"));
  // A Unix-domain connect returns at once while the listener's queue has
  // room, accepted or not; a full queue (a process that listens and never
  // accepts) makes it wait. A non-blocking connect then fails with EAGAIN
  // and poll has nothing to wait on, so the kernel's send timeout bounds
  // the wait instead.
  const auto deadline = Clock::now() + timeout;
  while (true) {
    if (wait) {
      // At least 1 ms, since a zero SO_SNDTIMEO would mean no limit at all; 2500 ms left becomes
      // {2, 500000}.
      const int left = std::max(MsLeft(deadline), 1);
      timeval tv{left / 1000, static_cast<suseconds_t>((left % 1000) * 1000)};
      if (setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv)) != 0)
        return R::Error(Errno("SO_SNDTIMEO"));
    }
    if (connect(fd.get(), reinterpret_cast<const sockaddr*>(&*addr), sizeof(sockaddr_un)) == 0) break;
    // No file (ENOENT) and a file nobody listens on (ECONNREFUSED) both give kNoWindow.
    if (errno == ENOENT || errno == ECONNREFUSED) return Connection{};
    if (errno == EINTR && wait && MsLeft(deadline) > 0) continue;
    // The send timeout, the non-blocking EAGAIN, ETIMEDOUT and an interruption after the deadline
    // all mean a listener that took no connection in time.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ETIMEDOUT)
      return Connection{ConnectState::kNoAnswer, Fd()};
    return R::Error(Errno("connect " + path.string()));
  }
  if (wait) {
    // Cleared so that the connect timeout does not linger on later sends.
    const timeval none{0, 0};
    if (setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &none, sizeof(none)) != 0)
      return R::Error(Errno("SO_SNDTIMEO"));
  }
  return Connection{ConnectState::kConnected, std::move(fd)};
}

Result<PeerCredentials> PeerOf(int fd) {
  ucred cred{};
  socklen_t len = sizeof(cred);
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
    return Result<PeerCredentials>::Error(Errno("SO_PEERCRED"));
  return PeerCredentials{cred.pid, cred.uid};
}

Status CheckSameUser(int fd) {
  auto peer = PeerOf(fd);
  if (!peer.ok()) return peer.status();
  // Compared with the effective uid; the message names the peer's pid and uid, for example "peer
  // process 4321 runs as user 1001".
  if (peer->uid != geteuid())
    return Status::Error("peer process " + std::to_string(peer->pid) + " runs as user " +
                         std::to_string(peer->uid));
  return Status::Ok();
}

Status WriteAll(int fd, std::string_view data, std::chrono::milliseconds timeout) {
  // One deadline covers the whole write, and each poll waits only for the time that remains.
  const auto deadline = Clock::now() + timeout;
  while (!data.empty()) {
    pollfd p{fd, POLLOUT, 0};
    const int ready = poll(&p, 1, MsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return Status::Error(Errno("poll"));
    if (ready == 0) return Status::Error("timed out writing to the peer");
    // MSG_NOSIGNAL turns a peer that went away into an EPIPE error rather than SIGPIPE; a partial
    // send leaves the rest for the next round.
    const ssize_t n = send(fd, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return Status::Error(Errno("send"));
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return Status::Ok();
}

Received ReadUntilEof(int fd, size_t limit, std::chrono::milliseconds timeout) {
  Received r;
  const auto deadline = Clock::now() + timeout;
  char buf[4096];
  while (true) {
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, MsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    // A poll failure other than EINTR also counts as timed out; the data read so far stays in r.
    if (ready <= 0) {
      r.timed_out = true;
      return r;
    }
    // At most one byte past limit is read. With limit 10 and 8 bytes held, room is 3, and 3 more
    // bytes make 11, which sets overflow.
    const size_t room = limit + 1 - r.data.size();
    const ssize_t n = recv(fd, buf, std::min(room, sizeof(buf)), MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {  // a reset counts as the end of what the peer said
      r.eof = true;
      return r;
    }
    r.data.append(buf, static_cast<size_t>(n));
    if (r.data.size() > limit) {
      r.overflow = true;
      return r;
    }
  }
}

void ReadAvailable(int fd, size_t limit, Received& into) {
  char buf[4096];
  while (!into.eof && !into.overflow) {
    // min keeps room from wrapping when into already holds more than limit; with 4 bytes held and
    // limit 10, room is 7.
    const size_t room = limit + 1 - std::min(into.data.size(), limit);
    const ssize_t n = recv(fd, buf, std::min(room, sizeof(buf)), MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    // Nothing more has arrived yet: the flags stay unset, and the caller reads again when the
    // event loop reports data.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n <= 0) {  // a reset counts as the end of what the peer said
      into.eof = true;
      return;
    }
    into.data.append(buf, static_cast<size_t>(n));
    if (into.data.size() > limit) into.overflow = true;
  }
}

Result<Listener> Listener::Bind(std::string_view window_class) {
  auto path = ClassSocketPath(window_class);
  if (!path.ok()) return path.status();
  return BindPath(*path);
}

Result<Listener> Listener::BindPath(const std::filesystem::path& path) {
  using R = Result<Listener>;
  auto addr = AddressOf(path);
  if (!addr.ok()) return addr.status();

  // Two processes that both find a dead socket must not remove each
  // other's fresh one: the check and the bind happen under a lock.
  const std::string lock_path = path.native() + ".lock";
  // O_NOFOLLOW refuses a lock path that is a symbolic link. The lock file stays on disk, and the
  // lock ends when lock closes as BindPath returns.
  Fd lock(open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!lock.valid()) return R::Error(Errno("cannot open " + lock_path));
  if (flock(lock.get(), LOCK_EX) != 0) return R::Error(Errno("cannot lock " + lock_path));

  Fd fd = NewSocket();
  if (!fd.valid()) return R::Error(Errno("socket"));
  const auto* sa = reinterpret_cast<const sockaddr*>(&*addr);
  if (bind(fd.get(), sa, sizeof(sockaddr_un)) != 0) {
    if (errno != EADDRINUSE) return R::Error(Errno("bind " + path.string()));
    // Only asks whether somebody listens: a full queue also means yes.
    auto live = ConnectToPath(path, std::chrono::milliseconds(0));
    if (!live.ok()) return live.status();
    // kConnected and kNoAnswer both mean a live listener; only kNoWindow lets the file be
    // replaced.
    if (live->state != ConnectState::kNoWindow) return R::Error("another process listens on " + path.string());
    struct stat st {};
    // A symbolic link or any other file that is not a socket is never removed.
    if (lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode))
      return R::Error(path.string() + " is in the way and is not a socket");
    if (unlink(path.c_str()) != 0) return R::Error(Errno("cannot remove " + path.string()));
    if (bind(fd.get(), sa, sizeof(sockaddr_un)) != 0) return R::Error(Errno("bind " + path.string()));
  }
  if (listen(fd.get(), 8) != 0) return R::Error(Errno("listen"));
  // Non-blocking, so an accept4 after poll fails with EAGAIN instead of waiting if the connection
  // went away.
  if (fcntl(fd.get(), F_SETFL, fcntl(fd.get(), F_GETFL) | O_NONBLOCK) != 0)
    return R::Error(Errno("fcntl"));
  struct stat st {};
  // The device and inode of the file just bound let RemoveSocketFile recognise it later.
  if (stat(path.c_str(), &st) != 0) return R::Error(Errno("stat " + path.string()));
  return Listener(std::move(fd), path, st.st_dev, st.st_ino);
}

Listener& Listener::operator=(Listener&& other) noexcept {
  if (this != &other) {
    RemoveSocketFile();
    fd_ = std::move(other.fd_);
    path_ = std::move(other.path_);
    dev_ = other.dev_;
    ino_ = other.ino_;
    // The other's descriptor is already invalid after the move; clearing its path as well keeps
    // its destructor from unlinking.
    other.path_.clear();
  }
  return *this;
}

Listener::~Listener() { RemoveSocketFile(); }

void Listener::RemoveSocketFile() {
  // A moved-from listener returns here, so its destructor leaves the file alone.
  if (!fd_.valid() || path_.empty()) return;
  struct stat st {};
  // Only our own socket: a later editor may have replaced it.
  if (stat(path_.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_) unlink(path_.c_str());
  fd_.Reset();
}

Result<std::optional<Fd>> Listener::Accept(std::chrono::milliseconds timeout) {
  using R = Result<std::optional<Fd>>;
  pollfd p{fd_.get(), POLLIN, 0};
  int ready;
  do {
    // An interrupted poll starts again with the full timeout, not the time that remains.
    ready = poll(&p, 1, static_cast<int>(timeout.count()));
  } while (ready < 0 && errno == EINTR);
  if (ready < 0) return R::Error(Errno("poll"));
  if (ready == 0) return std::optional<Fd>();
  Fd conn(accept4(fd_.get(), nullptr, nullptr, SOCK_CLOEXEC));
  if (!conn.valid()) {
    // A connection that vanished between poll and accept4, or an interruption, counts as none
    // waiting.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED || errno == EINTR)
      return std::optional<Fd>();
    return R::Error(Errno("accept"));
  }
  return std::optional<Fd>(std::move(conn));
}

}  // namespace tav::ipc
