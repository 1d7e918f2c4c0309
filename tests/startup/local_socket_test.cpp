// The class sockets, the transport to the host and the single instance,
// with both ends in this process.
#include "startup/local_socket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <pwd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

#include "startup/handoff.h"
#include "startup/handoff_format.h"
#include "startup/host_link.h"
#include "startup/single_instance.h"
#include "support/recording_editor_window.h"
#include "support/recording_ui.h"
#include "support/test_support.h"

namespace tav {
namespace {

using namespace std::chrono_literals;
using test::TempDir;

// Each test gets its own runtime folder.
class SocketTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("XDG_RUNTIME_DIR", dir_.path().c_str(), 1); }
  void TearDown() override { unsetenv("XDG_RUNTIME_DIR"); }
  TempDir dir_;
};

TEST_F(SocketTest, RuntimeFolderIsPrivate) {
  auto folder = ipc::RuntimeFolder();
  ASSERT_TRUE(folder.ok()) << folder.message();
  EXPECT_EQ(*folder, dir_.path() / "tavernel");
  struct stat st {};
  ASSERT_EQ(lstat(folder->c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A folder others may enter, or a link put in its place, is refused.
  chmod(folder->c_str(), 0755);
  EXPECT_FALSE(ipc::RuntimeFolder().ok());
  EXPECT_FALSE(ipc::ConnectToClass(ipc::kClasseSecretaria, 500ms).ok());
  std::filesystem::remove(*folder);
  std::filesystem::create_directory(dir_ / "elsewhere");
  chmod((dir_ / "elsewhere").c_str(), 0700);
  std::filesystem::create_directory_symlink(dir_ / "elsewhere", *folder);
  EXPECT_FALSE(ipc::RuntimeFolder().ok());
}

TEST_F(SocketTest, ClassNamesStayInTheFolder) {
  for (const char* bad : {"", "../TFPrincipalSecretaria", "a/b", ".hidden"})
    EXPECT_FALSE(ipc::ClassSocketPath(bad).ok()) << bad;
  EXPECT_FALSE(ipc::ClassSocketPath(std::string(200, 'T')).ok());  // no room in a socket address
  EXPECT_TRUE(ipc::ClassSocketPath(ipc::kClasseEditor).ok());
}

// What a crashed process leaves: a socket file nobody listens on.
void LeaveStaleSocket(const std::filesystem::path& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  ASSERT_EQ(listen(fd, 1), 0);
  close(fd);
}

TEST_F(SocketTest, StaleSocketMeansNoWindowAndIsReplaced) {
  EXPECT_EQ(ipc::ConnectToClass(ipc::kClasseSecretaria, 500ms)->state, ipc::ConnectState::kNoWindow);  // nothing there
  auto path = ipc::ClassSocketPath(ipc::kClasseSecretaria);
  ASSERT_TRUE(path.ok());
  LeaveStaleSocket(*path);
  ASSERT_TRUE(std::filesystem::exists(*path));

  SocketHostTransport host(500ms);
  auto found = host.FindHost({ipc::kClasseSecretaria});
  ASSERT_TRUE(found.ok()) << found.message();
  EXPECT_FALSE(*found);

  {
    auto l = ipc::Listener::Bind(ipc::kClasseSecretaria);
    ASSERT_TRUE(l.ok()) << l.message();
    EXPECT_FALSE(ipc::Listener::Bind(ipc::kClasseSecretaria).ok());  // taken while it listens
    EXPECT_EQ(ipc::ConnectToClass(ipc::kClasseSecretaria, 500ms)->state, ipc::ConnectState::kConnected);
  }
  EXPECT_FALSE(std::filesystem::exists(*path));  // removed on the way out

  // Something that is not a socket is never removed.
  test::WriteFile(*path, "data");
  EXPECT_FALSE(ipc::Listener::Bind(ipc::kClasseSecretaria).ok());
  EXPECT_EQ(test::ReadFile(*path), "data");
}

// A host in a thread that answers one request with `reply` (after reading
// it whole), or keeps silent.
struct ThreadHost {
  explicit ThreadHost(std::string_view window_class) : listener(ipc::Listener::Bind(window_class).value()) {}
  void Serve(std::optional<std::string> reply, std::chrono::milliseconds hold = 0ms) {
    worker = std::thread([this, reply, hold] {
      auto conn = listener.Accept(3000ms);
      if (!conn.ok() || !conn->has_value()) return;
      request = ipc::ReadUntilEof((*conn)->get(), handoff::kRequestSize, 3000ms).data;
      if (reply) (void)ipc::WriteAll((*conn)->get(), *reply, 3000ms);
      std::this_thread::sleep_for(hold);
    });
  }
  ~ThreadHost() {
    if (worker.joinable()) worker.join();
  }
  ipc::Listener listener;
  std::thread worker;
  std::string request;
};

TEST_F(SocketTest, ExchangeCarriesTheRecords) {
  ThreadHost host(ipc::kClasseContas);
  host.Serve(std::string(handoff::kReplySize, 'r'));
  SocketHostTransport transport(3000ms);
  auto found = transport.FindHost({ipc::kClasseAlmoxarifado, ipc::kClasseContas});
  ASSERT_TRUE(found.ok()) << found.message();
  ASSERT_TRUE(*found);
  EXPECT_EQ(transport.HandleText(), std::to_string(getpid()));
  auto reply = transport.Exchange(std::string(handoff::kRequestSize, 'q'));
  ASSERT_TRUE(reply.ok()) << reply.message();
  ASSERT_TRUE(reply->has_value());
  EXPECT_EQ(**reply, std::string(handoff::kReplySize, 'r'));
  host.worker.join();
  EXPECT_EQ(host.request, std::string(handoff::kRequestSize, 'q'));
}

TEST_F(SocketTest, RepliesOfTheWrongSizeComeBackAsTheyAre) {
  const size_t sizes[] = {1, 100, handoff::kReplySize - 1, handoff::kReplySize + 1, 10000};
  for (size_t size : sizes) {
    ThreadHost host(ipc::kClasseSecretaria);
    host.Serve(std::string(size, 'x'));
    SocketHostTransport transport(3000ms);
    ASSERT_TRUE(*transport.FindHost({ipc::kClasseSecretaria}));
    auto reply = transport.Exchange(std::string(handoff::kRequestSize, 'q'));
    ASSERT_TRUE(reply.ok() && reply->has_value()) << size;
    // Anything beyond one byte too many is not read.
    EXPECT_EQ((*reply)->size(), std::min(size, handoff::kReplySize + 1));
  }
}

TEST_F(SocketTest, SilentHostIsNoReplyWithinTheTimeout) {
  ThreadHost host(ipc::kClasseSecretaria);
  host.Serve(std::nullopt, 1500ms);  // accepts, reads, never answers
  SocketHostTransport transport(300ms);
  ASSERT_TRUE(*transport.FindHost({ipc::kClasseSecretaria}));
  const auto start = std::chrono::steady_clock::now();
  auto reply = transport.Exchange(std::string(handoff::kRequestSize, 'q'));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1200ms);
  ASSERT_TRUE(reply.ok());
  EXPECT_FALSE(reply->has_value());

  // A host that never even accepts.
  auto idle = ipc::Listener::Bind(ipc::kClasseOrcamento);
  ASSERT_TRUE(idle.ok());
  SocketHostTransport t2(300ms);
  ASSERT_TRUE(*t2.FindHost({ipc::kClasseOrcamento}));
  auto none = t2.Exchange(std::string(handoff::kRequestSize, 'q'));
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none->has_value());
}

TEST_F(SocketTest, HandoffTimeoutSetting) {
  const SettingsLocation where{dir_.path()};
  EXPECT_EQ(LoadHandoffTimeout(where), 5000ms);
  const struct {
    const char* value;
    std::chrono::milliseconds expected;
  } cases[] = {{"1500", 1500ms}, {" 800 ", 800ms}, {"", 5000ms}, {"abc", 5000ms},
               {"-3", 5000ms},   {"0", 5000ms},    {"12x", 5000ms}, {"99999999999999999999", 5000ms}};
  for (const auto& c : cases) {
    test::WriteFile(dir_ / "sis.ini", std::string("[SIS]\r\nHANDOFF_ESPERA_MS=") + c.value + "\r\n");
    EXPECT_EQ(LoadHandoffTimeout(where), c.expected) << c.value;
  }
}

TEST_F(SocketTest, SecondStartRaisesTheRunningEditor) {
  SocketSingleInstance running;
  test::RecordingEditorWindow window;
  EXPECT_FALSE(SocketSingleInstance().ActivateRunning());  // nobody yet
  running.Listen(window);
  ASSERT_EQ(window.watched.size(), 1u);

  bool activated = false;
  std::thread second([&] { activated = SocketSingleInstance(3000ms).ActivateRunning(); });
  // The window's loop: serve what the watched socket brings.
  for (int i = 0; i < 500 && window.raised == 0; ++i) {
    window.watched[0].second();
    std::this_thread::sleep_for(20ms);
  }
  second.join();
  EXPECT_TRUE(activated);
  EXPECT_EQ(window.raised, 1);

  // A peer that sends something else is dropped without a raise.
  auto conn = ipc::ConnectToClass(ipc::kClasseEditor, 1000ms);
  ASSERT_TRUE(conn.ok() && conn->state == ipc::ConnectState::kConnected);
  ASSERT_TRUE(ipc::WriteAll(conn->fd.get(), "LIXO", 1000ms).ok());
  shutdown(conn->fd.get(), SHUT_WR);
  window.watched[0].second();
  EXPECT_EQ(window.raised, 1);
  EXPECT_TRUE(ipc::ReadUntilEof(conn->fd.get(), 8, 1000ms).data.empty());

  // A second window (an "OK" start) cannot take the class: the first stays.
  SocketSingleInstance other;
  test::RecordingEditorWindow other_window;
  other.Listen(other_window);
  EXPECT_TRUE(other_window.watched.empty());
}

// A process that listens on a class socket and never accepts, its queue
// filled by starts that came before: the next connect finds no room.
class FullQueue {
 public:
  explicit FullQueue(const std::filesystem::path& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
    listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
    EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    EXPECT_EQ(listen(listener_, 0), 0);
    for (int i = 0; i < 64; ++i) {
      const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
      if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        EXPECT_EQ(errno, EAGAIN);
        close(fd);
        full_ = true;
        break;
      }
      queued_.push_back(fd);
    }
  }
  ~FullQueue() {
    Close();
    for (int fd : queued_) close(fd);
  }
  bool full() const { return full_; }
  // Closing the listener releases a connect that still waits.
  void Close() {
    if (listener_ >= 0) close(listener_);
    listener_ = -1;
  }

 private:
  int listener_ = -1;
  bool full_ = false;
  std::vector<int> queued_;
};

// Runs `work` in a thread; a call that has not returned after a generous
// bound counts as hung, and `release` frees it so that the test can end.
template <typename T>
T Bounded(std::function<T()> work, const std::function<void()>& release) {
  auto done = std::async(std::launch::async, std::move(work));
  if (done.wait_for(30s) != std::future_status::ready) {
    ADD_FAILURE() << "still waiting after 30 s";
    release();
  }
  return done.get();
}

TEST_F(SocketTest, HostThatTakesNoConnectionIsNoReply) {
  auto path = ipc::ClassSocketPath(ipc::kClasseSecretaria);
  ASSERT_TRUE(path.ok()) << path.message();
  FullQueue host(*path);
  ASSERT_TRUE(host.full());

  test::RecordingUi ui;
  HandoffState state;
  SocketHostTransport transport(300ms);
  const bool liberado = Bounded<bool>(
      [&] { return MODULO_LIBERADO("ZLQ", HandoffSecrets{}, transport, ui, state); }, [&] { host.Close(); });
  // The window exists but never answered: the "no reply" box, and start-up
  // goes on to refuse the empty module name.
  EXPECT_TRUE(liberado);
  EXPECT_FALSE(state.flags.RespostaRecebida);
  EXPECT_EQ(ui.texts(), std::vector<std::string>{std::string(handoff::kMsgAtualizaSecretaria)});

  // The same for a running editor that is hung: this start goes on.
  auto editor = ipc::ClassSocketPath(ipc::kClasseEditor);
  ASSERT_TRUE(editor.ok());
  FullQueue hung(*editor);
  ASSERT_TRUE(hung.full());
  EXPECT_FALSE(Bounded<bool>([] { return SocketSingleInstance(300ms).ActivateRunning(); }, [&] { hung.Close(); }));
}

TEST_F(SocketTest, StartsThatSendNothingDoNotHoldUpTheWindow) {
  SocketSingleInstance running;
  test::RecordingEditorWindow window;
  running.Listen(window);
  ASSERT_EQ(window.watched.size(), 1u);
  auto connect = [] {
    auto c = ipc::ConnectToClass(ipc::kClasseEditor, 1000ms);
    EXPECT_TRUE(c.ok() && c->state == ipc::ConnectState::kConnected);
    return c.ok() ? std::move(c->fd) : ipc::Fd();
  };
  // In the queue in this order: one that says nothing, one that has sent
  // half its request, one whose request is complete.
  const ipc::Fd idle = connect();
  const ipc::Fd half = connect();
  ASSERT_TRUE(ipc::WriteAll(half.get(), kPedidoRestaura.substr(0, 3), 1000ms).ok());
  const ipc::Fd whole = connect();
  ASSERT_TRUE(ipc::WriteAll(whole.get(), kPedidoRestaura, 1000ms).ok());
  shutdown(whole.get(), SHUT_WR);

  // One turn of the window's loop serves the complete one.
  window.watched[0].second();
  EXPECT_EQ(window.raised, 1);
  EXPECT_EQ(ipc::ReadUntilEof(whole.get(), 8, 1000ms).data, kRespostaRestaura);

  // The rest of the half request arrives: the next turn serves it.
  ASSERT_TRUE(ipc::WriteAll(half.get(), kPedidoRestaura.substr(3), 1000ms).ok());
  shutdown(half.get(), SHUT_WR);
  window.watched[0].second();
  EXPECT_EQ(window.raised, 2);
  EXPECT_EQ(ipc::ReadUntilEof(half.get(), 8, 1000ms).data, kRespostaRestaura);
  EXPECT_EQ(window.raised, 2);  // the idle one got nothing and raised nothing
}

TEST_F(SocketTest, RuntimeFolderOfAnotherUserIsNamedInTheBox) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the folder to another user";
  const auto folder = dir_ / "tavernel";
  std::filesystem::create_directory(folder);
  chmod(folder.c_str(), 0700);
  ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
  const passwd* other = getpwuid(65534);

  test::RecordingUi ui;
  HandoffState state;
  SocketHostTransport transport(300ms);
  EXPECT_FALSE(MODULO_LIBERADO("ZLQ", HandoffSecrets{}, transport, ui, state));
  ASSERT_EQ(ui.messages.size(), 1u);
  const std::string& text = ui.messages[0].text;
  EXPECT_EQ(text.rfind(handoff::kMsgErroNaTroca, 0), 0u) << text;
  EXPECT_NE(text.find(folder.string()), std::string::npos) << text;
  EXPECT_NE(text.find(other ? "\"" + std::string(other->pw_name) + "\"" : "uid 65534"), std::string::npos)
      << text;
}

}  // namespace
}  // namespace tav
