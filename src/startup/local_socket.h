// The suite's windows find each other by window class. Here every class is a
// Unix-domain stream socket in a folder only the user can enter, so that a
// host, the editor and a second editor of the same user meet, and nobody
// else. Every wait has a deadline: nothing here blocks for ever.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace tav::ipc {

// Window classes of the suite.
inline constexpr std::string_view kClasseSecretaria = "TFPrincipalSecretaria";
inline constexpr std::string_view kClasseOrcamento = "TFrmPrincipalOrc8";
inline constexpr std::string_view kClasseAlmoxarifado = "TFrmAlmoxarifado";
inline constexpr std::string_view kClasseContas = "TFrmPrincipalContas8";
inline constexpr std::string_view kClasseEditor = "TFrmEditorRibbon";

// The folder of the class sockets: $XDG_RUNTIME_DIR/tavernel, or, when
// XDG_RUNTIME_DIR is unset or empty, /tmp/tavernel-<uid>. The folder is
// created with mode 0700 when missing; an existing one must be a real
// folder (not a symbolic link) owned by the user and closed to others,
// otherwise this fails and nothing is created or used there. The error
// is written for the user: it names the folder and, when another user
// owns it, that user.
Result<std::filesystem::path> RuntimeFolder();

// RuntimeFolder()/`window_class`. Fails when the folder fails, the class
// is no plain name, or the path does not fit a socket address.
Result<std::filesystem::path> ClassSocketPath(std::string_view window_class);

// An owned file descriptor; closed on destruction.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(Fd&& other) noexcept : fd_(other.Release()) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = other.Release();
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset();

 private:
  int fd_ = -1;
};

// What a connect found at a class socket.
enum class ConnectState {
  kNoWindow,   // no socket there, or one nobody listens on (a process that died)
  kConnected,  // `fd` is the connection
  kNoAnswer,   // a process listens but took no connection before the deadline
};
struct Connection {
  ConnectState state = ConnectState::kNoWindow;
  Fd fd;  // valid only when kConnected
};

// Connects to the socket of `window_class`, waiting at most `timeout` for
// room in the listener's queue (a listener that never accepts fills it).
// A zero timeout does not wait at all. Other failures are errors.
Result<Connection> ConnectToClass(std::string_view window_class, std::chrono::milliseconds timeout);

// The same, for a socket path.
Result<Connection> ConnectToPath(const std::filesystem::path& path, std::chrono::milliseconds timeout);

// Process and user at the other end of a connected socket (as the kernel
// recorded them at connect or listen time).
struct PeerCredentials {
  pid_t pid = 0;
  uid_t uid = 0;
};
Result<PeerCredentials> PeerOf(int fd);

// Fails unless the peer runs as the same user as this process.
Status CheckSameUser(int fd);

// Writes all of `data` before `timeout` runs out. A peer that went away is
// an error, never a signal.
Status WriteAll(int fd, std::string_view data, std::chrono::milliseconds timeout);

// What arrived on a connection.
struct Received {
  std::string data;
  bool eof = false;        // the peer closed its side
  bool timed_out = false;  // the deadline passed first
  bool overflow = false;   // more than `limit` bytes came (data holds limit + 1)
};

// Reads until the peer closes its side, more than `limit` bytes arrived, or
// `timeout` passed, whichever comes first.
Received ReadUntilEof(int fd, size_t limit, std::chrono::milliseconds timeout);

// Appends to `into` what has arrived on `fd` so far, never waiting: for a
// record read piece by piece as the event loop reports data. Sets `eof`
// when the peer closed (or reset) its side, `overflow` past `limit` bytes.
void ReadAvailable(int fd, size_t limit, Received& into);

// A listening socket for one window class. A socket left behind by a
// process that died is removed and bound again; a socket somebody still
// listens on makes Bind fail (the class is taken). The destructor removes
// the socket file when it is still the one this object bound.
class Listener {
 public:
  static Result<Listener> Bind(std::string_view window_class);
  static Result<Listener> BindPath(const std::filesystem::path& path);

  Listener(Listener&&) noexcept = default;
  Listener& operator=(Listener&&) noexcept;
  ~Listener();

  // For an event loop: readable when a connection waits.
  int fd() const { return fd_.get(); }
  const std::filesystem::path& path() const { return path_; }

  // A waiting connection, or nullopt when none is waiting (never blocks
  // beyond `timeout`; zero polls).
  Result<std::optional<Fd>> Accept(std::chrono::milliseconds timeout = std::chrono::milliseconds(0));

 private:
  Listener(Fd fd, std::filesystem::path path, dev_t dev, ino_t ino)
      : fd_(std::move(fd)), path_(std::move(path)), dev_(dev), ino_(ino) {}
  void RemoveSocketFile();

  Fd fd_;
  std::filesystem::path path_;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
};

}  // namespace tav::ipc
