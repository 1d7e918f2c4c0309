// End to end: the real editor program, started by the host simulator (or
// directly), talking over real sockets in a runtime folder of the test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <thread>

#include "data/fb/connection.h"
#include "data/fb/test_db.h"
#include "data/ini_file.h"
#include "startup/handoff_checks.h"
#include "startup/handoff_records.h"
#include "startup/local_socket.h"
#include "startup/program_entry.h"
#include "support/test_support.h"

namespace tav {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::TempDir;
using test::WriteFile;

// A child process whose stdout and stderr go to one file.
class Process {
 public:
  // Forks at once. The child points both output streams at the log and sets the headless and trace
  // variables before the caller's ones, so the caller can override them. It then runs argv[0] as a
  // path, without searching PATH, and exits with 127 if that fails, a code Wait returns as is.
  Process(const std::vector<std::string>& argv, const std::filesystem::path& log,
          const std::vector<std::pair<std::string, std::string>>& env = {})
      : log_(log) {
    pid_ = fork();
    if (pid_ == 0) {
      // Truncated on open, so Output shows only this process's lines.
      const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
      // Headless even where a display is at hand.
      setenv("TAVERNEL_SEM_TELA", "1", 1);
      // The window's trace lines on stdout as well as in the log.
      setenv("TAVERNEL_RASTRO", "1", 1);
      for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
      std::vector<char*> args;
      for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      // _exit leaves out the exit handlers and buffered output the child inherited through fork.
      _exit(127);
    }
  }
  // A child still running when the object goes is killed and reaped, so a failed assertion leaves
  // no stray editor or host behind.
  ~Process() {
    if (pid_ > 0 && !done_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // The exit code, or -1 when the process had to be killed after `limit`.
  int Wait(std::chrono::milliseconds limit = 30s) {
    const auto until = Clock::now() + limit;
    int status = 0;
    // Polls every 10 ms without blocking until the child ends or the limit passes.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() > until) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        done_ = true;
        return -1;
      }
      std::this_thread::sleep_for(10ms);
    }
    done_ = true;
    // A death by signal is reported as 128 plus its number.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::string Output() const { return test::ReadFile(log_); }

 private:
  std::filesystem::path log_;
  pid_t pid_ = -1;
  bool done_ = false;
};

// "[caption] text" as the editor writes a box on one line.
std::string Box(std::string_view text, std::string_view caption = "Atenção") {
  std::string out = "[" + std::string(caption) + "] ";
  for (char c : text) {
    // Line breaks inside the text become the two characters \r and \n, so a box stays on one line
    // and can be matched whole.
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

// The boxes in an output: the editor's own lines, or the host's "editor! "
// copies of them.
std::vector<std::string> Boxes(const std::string& output) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos < output.size()) {
    size_t end = output.find('\n', pos);
    if (end == std::string::npos) end = output.size();
    std::string line = output.substr(pos, end - pos);
    // Drops the host's 8-character "editor! " prefix, so copies compare equal to the editor's own
    // lines.
    if (line.rfind("editor! ", 0) == 0) line.erase(0, 8);
    // Bracketed lines are boxes, except the "[janela]" trace lines, which the tests look for
    // separately.
    if (line.rfind("[", 0) == 0 && line.rfind("[janela]", 0) != 0) out.push_back(line);
    // After the last line, pos passes the end and the loop stops.
    pos = end + 1;
  }
  return out;
}

// The refusal box that every refused start is expected to show.
const std::string kRecusa = Box(kMsgModuloRecusado);

class EndToEnd : public ::testing::Test {
 protected:
  // Each test gets a private runtime folder with mode 0700 through XDG_RUNTIME_DIR, which every
  // child process inherits; class sockets appear in its "tavernel" subfolder.
  void SetUp() override {
    std::filesystem::create_directory(dir_ / "run");
    chmod((dir_ / "run").c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", (dir_ / "run").c_str(), 1);
    std::filesystem::create_directory(prog_);
    // The editor's folder holds its settings; the program itself is a link.
    std::filesystem::create_symlink(TAV_EDITOR_EXE, editor_);
    // The settings file uses CRLF line ends and a [SIS] section; tests that rewrite it keep the
    // same HANDOFF_ESPERA_MS line.
    WriteFile(prog_ / "sis.ini", "[SIS]\r\nHANDOFF_ESPERA_MS=1500\r\n");
  }
  // Unset so later tests in this process do not inherit the folder.
  void TearDown() override { unsetenv("XDG_RUNTIME_DIR"); }

  // Runs the host with `args` (the editor of the test folder) to its end.
  std::pair<int, std::string> Host(std::vector<std::string> args) {
    // Each run writes a log with a fresh number, so earlier output is not overwritten.
    Process p(HostArgs(std::move(args)), dir_ / ("host" + std::to_string(++runs_) + ".log"));
    const int code = p.Wait();
    return {code, p.Output()};
  }
  std::vector<std::string> HostArgs(std::vector<std::string> args) {
    // The host is told the test's editor link and "--limite 20" ahead of the case's own arguments.
    args.insert(args.begin(), {TAV_HOST_EXE, "--editor", editor_.string(), "--limite", "20"});
    return args;
  }
  std::pair<int, std::string> Editor(std::vector<std::string> args) {
    args.insert(args.begin(), editor_.string());
    Process p(args, dir_ / ("editor" + std::to_string(++runs_) + ".log"));
    const int code = p.Wait();
    return {code, p.Output()};
  }
  // Waits until a socket of `window_class` appears in the runtime folder.
  bool WaitForClass(std::string_view window_class) {
    // The socket file is named after the window class; this polls every 20 ms for up to 20 s.
    const auto path = dir_ / "run" / "tavernel" / std::string(window_class);
    for (auto until = Clock::now() + 20s; Clock::now() < until; std::this_thread::sleep_for(20ms))
      if (std::filesystem::exists(path)) return true;
    return false;
  }

  TempDir dir_;
  // Must stay declared after dir_: members are initialized in declaration order, so these paths
  // are built from a dir_ that already exists.
  std::filesystem::path prog_ = dir_ / "prog";
  std::filesystem::path editor_ = prog_ / "tavernel-editor";
  // One counter shared by Host and Editor, so their log names never collide.
  int runs_ = 0;
};

TEST_F(EndToEnd, StartsThroughTheHost) {
  // Each row holds a name for the trace, the host's arguments, the expected exit code, the exact
  // list of boxes, and lines that must appear somewhere in the output.
  const struct Case {
    std::string name;
    std::vector<std::string> args;
    int exit;
    std::vector<std::string> boxes;
    std::vector<std::string> lines;  // lines the output must hold
  } cases[] = {
      {"secretariat", {"ZLQ", "--usuario", "JOSÉ"}, 0, {},
       {"[janela] criada modo=ZLQ modulo=ZLQ usuario=JOSÉ VISUALIZAR_DOC=0",
        "VISUALIZAR_DOC=0 UsuarioBanco=NVXQXT"}},
      {"view after the window", {"ZLQ_VER"}, 0, {},
       {"modulo=ZLQ_VER usuario=ADMIN VISUALIZAR_DOC=0", "VISUALIZAR_DOC=1 UsuarioBanco=NVXQXT"}},
      {"procurement view", {"KORV_COMPRAS", "--modulo", "KORV_COMPRAS_VER"}, 0, {},
       {"listening as TFrmAlmoxarifado", "modo=KORV_COMPRAS modulo=KORV_COMPRAS_VER usuario=ADMIN VISUALIZAR_DOC=1",
        "VISUALIZAR_DOC=1 UsuarioBanco=\n"}},
      {"procurement through the accounts window", {"KORV_COMPRAS", "--classe", "TFrmPrincipalContas8"}, 0, {},
       {"modo=KORV_COMPRAS modulo=KORV_COMPRAS "}},
      {"accounts asks the secretariat window", {"KORV_CONTAS", "--modulo", "KORV_COMPRAS"}, 0, {},
       {"listening as TFPrincipalSecretaria", "modo=KORV_CONTAS modulo=KORV_COMPRAS "}},
      {"accounts does not ask the accounts window",
       {"KORV_CONTAS", "--modulo", "KORV_COMPRAS", "--classe", "TFrmPrincipalContas8"}, kSaidaRecusada,
       {kRecusa}, {}},
      {"KORV_CONTAS is no module name", {"KORV_CONTAS"}, kSaidaRecusada, {kRecusa}, {}},
      {"wrong echo", {"ZLQ", "--eco-errado"}, kSaidaCancelada, {Box(handoff::kMsgEcoDiferente)}, {}},
      {"user not logged in", {"ZLQ", "--logado", "F"}, kSaidaCancelada, {Box(handoff::kMsgUsuarioNaoLogado)}, {}},
      {"module name over 120 characters", {"ZLQ", "--modulo", std::string(150, 'Z')}, kSaidaRecusada,
       {kRecusa}, {}},
      {"host that never answers", {"ZLQ", "--sem-resposta"}, kSaidaRecusada,
       {Box(handoff::kMsgAtualizaSecretaria), kRecusa}, {}},
      {"budget host that never answers", {"KORV_ORCAMENTO", "--sem-resposta"}, kSaidaRecusada,
       {Box(handoff::kMsgAtualizaOrcamento), kRecusa}, {}},
  };
  // Each case runs the host to its end and must finish within 15 s.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto start = Clock::now();
    const auto [code, output] = Host(c.args);
    EXPECT_LT(Clock::now() - start, 15s);
    EXPECT_EQ(code, c.exit) << output;
    EXPECT_EQ(Boxes(output), c.boxes) << output;
    for (const std::string& line : c.lines) EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
    EXPECT_EQ(output.find("ERROR"), std::string::npos) << output;  // no sanitizer report
  }
}

TEST_F(EndToEnd, NoHostRunning) {
  // With no host listening, both spellings of the instance argument are refused.
  for (const char* instance : {"OK", "ok"}) {
    const auto [code, output] = Editor({instance, "ZLQ"});
    EXPECT_EQ(code, kSaidaRecusada);
    EXPECT_EQ(Boxes(output), std::vector<std::string>{kRecusa}) << output;
  }
  // A host that died and left its socket behind is no host either.
  const auto path = dir_ / "run" / "tavernel" / "TFPrincipalSecretaria";
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The zeroed address keeps sun_path terminated even if the path had to be cut short.
  std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  // Binding and closing leaves a socket file with nobody listening, so a connect to it is refused.
  close(fd);
  const auto [code, output] = Editor({"OK", "ZLQ"});
  EXPECT_EQ(code, kSaidaRecusada);
  EXPECT_EQ(Boxes(output), std::vector<std::string>{kRecusa}) << output;
}

// A host that listens and never takes a connection, its queue full: the
// editor says the host did not answer and ends, instead of waiting for ever.
TEST_F(EndToEnd, HostWhoseQueueIsFull) {
  const auto path = dir_ / "run" / "tavernel" / "TFPrincipalSecretaria";
  // Makes sure the folder for class sockets exists, since no editor has run yet in this test to
  // create it.
  ASSERT_TRUE(ipc::RuntimeFolder().ok());
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  // A backlog of 0 and no accept: connections pile up until the kernel refuses more.
  ASSERT_EQ(listen(listener, 0), 0);
  std::vector<int> queued;
  // Non-blocking connects fill the queue; the first one that fails ends the loop, with 64 as a
  // cap.
  while (queued.size() < 64) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
      close(fd);
      break;
    }
    queued.push_back(fd);
  }
  const auto [code, output] = Editor({"OK", "ZLQ"});
  EXPECT_EQ(code, kSaidaRecusada) << output;  // -1: killed, still waiting
  EXPECT_EQ(Boxes(output), (std::vector<std::string>{Box(handoff::kMsgAtualizaSecretaria), kRecusa})) << output;
  // Closed only after the editor has ended, so the queue stays full the whole time.
  for (int fd : queued) close(fd);
  close(listener);
}

// Settings the editor cannot read end it with a box that says which file
// and why, and a failed exit, whatever the run mode the host chose.
TEST_F(EndToEnd, UnreadableSettings) {
  // A UTF-16 LE file with a byte order mark, built by following each ASCII byte with a zero.
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("[SIS]\r\nBANCO=X.FDB\r\n")) utf16 += {c, '\0'};
  const auto sis = prog_ / "sis.ini";
  // Three module names, each with two bad forms of sis.ini: a folder in its place, or UTF-16 text.
  for (const char* modulo : {"ZLQ", "ZLQ_LOTE", "KORV_COMPRAS_VER"}) {
    for (bool pasta : {true, false}) {
      SCOPED_TRACE(std::string(modulo) + (pasta ? " folder" : " UTF-16"));
      // remove_all clears either form left by the previous round.
      std::filesystem::remove_all(sis);
      if (pasta) std::filesystem::create_directory(sis);
      else WriteFile(sis, utf16);
      const auto [code, output] = Host({"ZLQ", "--modulo", modulo});
      EXPECT_EQ(code, kSaidaConfiguracao) << output;
      const auto boxes = Boxes(output);
      ASSERT_EQ(boxes.size(), 1u) << output;
      // The box must begin with the error caption and the full path in quotes; the reason follows
      // it.
      EXPECT_EQ(boxes[0].rfind("[Erro] O arquivo de configurações \"" + sis.string() + "\"", 0), 0u) << output;
      EXPECT_NE(boxes[0].find(pasta ? "é uma pasta" : "UTF-16 LE"), std::string::npos) << output;
      // No window is ever created.
      EXPECT_EQ(output.find("[janela]"), std::string::npos) << output;
    }
  }
}

TEST_F(EndToEnd, SecondStartActivatesTheRunningEditor) {
  // The first host keeps running, and TAVERNEL_JANELA_MS is set only for this process.
  Process first(HostArgs({"ZLQ"}), dir_ / "first.log", {{"TAVERNEL_JANELA_MS", "4000"}});
  // Waits until the running editor listens under TFrmEditorRibbon.
  ASSERT_TRUE(WaitForClass("TFrmEditorRibbon"));
  // An editor started with no arguments while one runs ends with 0 and prints nothing.
  const auto [code, output] = Editor({});
  EXPECT_EQ(code, 0);
  EXPECT_EQ(output, "");  // ends silently
  EXPECT_EQ(first.Wait(), 0);
  EXPECT_NE(first.Output().find("[janela] restaurada e trazida para frente"), std::string::npos)
      << first.Output();
}

TEST_F(EndToEnd, LowerCaseOkStartsASecondInstance) {
  Process first(HostArgs({"KORV_ORCAMENTO"}), dir_ / "first.log", {{"TAVERNEL_JANELA_MS", "3000"}});
  ASSERT_TRUE(WaitForClass("TFrmEditorRibbon"));
  // Lower-case "ok" starts a window of its own instead of activating the first, so the first never
  // logs a restore.
  const auto [code, output] = Host({"ZLQ", "--instancia", "ok"});
  EXPECT_EQ(code, 0) << output;
  EXPECT_NE(output.find("[janela] executa"), std::string::npos) << output;
  EXPECT_EQ(first.Wait(), 0);
  EXPECT_EQ(first.Output().find("restaurada"), std::string::npos) << first.Output();
}

// The test plays a broken host: whatever it sends, the editor ends with a
// known message, quickly.
TEST_F(EndToEnd, BadRepliesNeverCrashOrHang) {
  const HandoffSecrets secrets;
  const TEvCriptografa cipher(secrets.chave_autentica);
  // A fixed seed, so the "random" reply is the same on every run.
  std::mt19937 rng(5);
  using Make = std::function<std::string(const handoff::HostRequest&)>;
  // A well-formed reply: the request's autenticacao echoed back, "T" in the login slot and ZLQ as
  // module, built with the key from HandoffSecrets.
  const auto good = [&](const handoff::HostRequest& r) {
    std::array<std::string, handoff::kReplySlots> v;
    v[handoff::kSlotEcho] = r.autenticacao;
    v[handoff::kSlotLogin] = "T";
    v[handoff::kSlotModulo] = "ZLQ";
    return handoff::BuildReply(v, cipher);
  };
  const std::string erro = Box(handoff::kMsgErroNaTroca);
  const struct Case {
    std::string name;
    Make make;
    std::vector<std::string> boxes;
  } cases[] = {
      {"short", [](auto&) { return std::string(100, 'A'); }, {erro}},
      {"long", [&](auto& r) { return good(r) + "A"; }, {erro}},
      {"truncated", [&](auto& r) { return good(r).substr(0, 2000); }, {erro}},
      {"one byte", [](auto&) { return std::string("\x05"); }, {erro}},
      {"random", [&](auto&) {
         std::string s(handoff::kReplySize, '\0');
         for (char& c : s) c = static_cast<char>(rng());
         s[0] = 3;  // keep the first slot valid, so later slots are read
         return s;
       }, {erro}},
      {"non-hex slots", [&](auto& r) {
         std::string s = good(r);
         // Puts 'q', which is no hex digit, two bytes into every slot; the expected result is the
         // differing-echo box, not the exchange error.
         for (size_t slot = 0; slot < handoff::kReplySlots; ++slot) s[handoff::ReplySlotOffset(slot) + 2] = 'q';
         return s;
       }, {Box(handoff::kMsgEcoDiferente)}},
      {"slot longer than N", [&](auto& r) {
         std::string s = good(r);
         // The first byte of a slot holds its length; 121 in the module slot is more than a slot
         // may hold, so the reply counts as malformed.
         s[handoff::ReplySlotOffset(handoff::kSlotModulo)] = static_cast<char>(121);
         return s;
       }, {erro}},
      {"all zero", [](auto&) { return std::string(handoff::kReplySize, '\0'); }, {Box(handoff::kMsgEcoDiferente)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh listener on the secretariat class for each case plays the host.
    auto listener = ipc::Listener::Bind(ipc::kClasseSecretaria);
    ASSERT_TRUE(listener.ok()) << listener.message();
    // Accepts one connection within 10 s, reads the whole request, decodes it with the same cipher
    // and answers with the case's bytes. On any failure it just returns.
    std::thread host([&] {
      auto conn = listener->Accept(10s);
      if (!conn.ok() || !conn->has_value()) return;
      const auto got = ipc::ReadUntilEof((*conn)->get(), handoff::kRequestSize, 5s);
      const auto request = handoff::DecodeRequest(got.data, cipher);
      if (request.ok()) (void)ipc::WriteAll((*conn)->get(), c.make(*request), 5s);
    });
    const auto start = Clock::now();
    const auto [code, output] = Editor({"OK", "ZLQ"});
    // Joined before the checks, so the thread never outlives the case data and the listener it
    // uses.
    host.join();
    EXPECT_LT(Clock::now() - start, 10s);
    EXPECT_EQ(code, kSaidaCancelada) << output;
    EXPECT_EQ(Boxes(output), c.boxes) << output;
    // Replacing the listener with an error status drops the bound one before the next case binds
    // the same class.
    listener = Status::Error("closed");
  }
}

TEST_F(EndToEnd, HostOfAnotherUserIsRefused) {
  if (geteuid() != 0 || !std::filesystem::exists("/usr/bin/setpriv")) GTEST_SKIP() << "needs root and setpriv";
  // The other user's runtime folder; the editor's class socket is a link
  // to the other user's socket, so only the peer check can tell.
  const auto other = dir_ / "other";
  std::filesystem::create_directory(other);
  // The test folder must be passable for the other user to reach its own runtime folder, which is
  // 0700 and owned by uid 65534.
  chmod(dir_.path().c_str(), 0755);
  chmod(other.c_str(), 0700);
  ASSERT_EQ(chown(other.c_str(), 65534, 65534), 0);
  // setpriv runs the host as uid and gid 65534, with no extra groups.
  std::vector<std::string> args = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  for (const auto& a : HostArgs({"ZLQ", "--nao-inicia", "--limite", "15"})) args.push_back(a);
  Process host(args, dir_ / "other.log", {{"XDG_RUNTIME_DIR", other.string()}});
  const auto socket_path = other / "tavernel" / "TFPrincipalSecretaria";
  // Waits up to 20 s for the other user's host to create its socket.
  for (auto until = Clock::now() + 20s; !std::filesystem::exists(socket_path) && Clock::now() < until;)
    std::this_thread::sleep_for(20ms);
  ASSERT_TRUE(std::filesystem::exists(socket_path)) << host.Output();
  ASSERT_TRUE(ipc::RuntimeFolder().ok());
  // The link sits in the test user's own runtime folder, so the editor connects to the other
  // user's host through it.
  std::filesystem::create_symlink(socket_path, dir_ / "run" / "tavernel" / "TFPrincipalSecretaria");

  const auto [code, output] = Editor({"OK", "ZLQ"});
  EXPECT_EQ(code, kSaidaCancelada);
  EXPECT_EQ(Boxes(output), std::vector<std::string>{Box(handoff::kMsgErroNaTroca)}) << output;
  // The refusal names the user the peer runs as.
  EXPECT_NE(output.find("runs as user 65534"), std::string::npos) << output;
  // The host gets 1 s more, and its log must show it never sent a reply.
  host.Wait(1s);
  EXPECT_EQ(host.Output().find("reply sent"), std::string::npos) << host.Output();
}

// The default-login test against an embedded database: the administrator
// login opens it, so the administrator's login is chosen; with the database
// gone, the secretariat login.
TEST_F(EndToEnd, DefaultLoginChoice) {
  const auto db_folder = dir_ / "dados";
  std::filesystem::create_directory(db_folder);
  // An embedded setup: EMBARCADO=S, a data folder ending in a slash, and the file name in BANCO.
  WriteFile(prog_ / "sis.ini", "[SIS]\r\nHANDOFF_ESPERA_MS=1500\r\nEMBARCADO=S\r\nCaminho_Base_Dados=" +
                                   db_folder.string() + "/\r\nBANCO=CAMARA.FDB\r\n");
  {
    // Scoped, so the connection object is gone before the host starts.
    fb::ConnectionSettings s;
    s.database = (db_folder / "CAMARA.FDB").string();
    s.user = "SYSDBA";
    fb::Connection c;
    c.Create(s);
  }
  auto [code, output] = Host({"ZLQ_LOTE"});
  EXPECT_EQ(code, 0) << output;
  EXPECT_NE(output.find("UsuarioBanco=SYSDBA\n"), std::string::npos) << output;

  std::filesystem::remove(db_folder / "CAMARA.FDB");
  std::tie(code, output) = Host({"ZLQ_LOTE"});
  EXPECT_EQ(code, 0) << output;
  EXPECT_NE(output.find("UsuarioBanco=NVXQXT\n"), std::string::npos) << output;
  // No password ever reaches the output.
  EXPECT_EQ(output.find("pelorwind"), std::string::npos);
  EXPECT_EQ(output.find("brelun"), std::string::npos);
}

// Through a server, where passwords count: the configured administrator
// login is chosen while its password opens the database, the secretariat
// login once it does not.
TEST_F(EndToEnd, DefaultLoginChoiceOnAServer) {
  // Needs a running server and skips unless TAV_FB_SERVER is 1.
  if (!fb::test::ServerTestsEnabled()) GTEST_SKIP() << "TAV_FB_SERVER is not 1";
  const char* folder_env = std::getenv("TAV_FB_SERVER_DIR");
  const std::filesystem::path folder = folder_env && *folder_env ? folder_env : "/tmp/tav-fb-server";
  // The process id in the name keeps concurrent runs apart.
  const std::string name = "tav_startup_" + std::to_string(getpid()) + ".fdb";
  fb::ConnectionSettings s = fb::test::ServerSettings((folder / name).string());
  fb::Connection c;
  c.Create(s);
  c.Close();
  const char* host_env = std::getenv("TAV_FB_HOST");
  // TAV_FB_HOST has the form "server/port"; without a slash the port defaults to 3050.
  const std::string host = host_env && *host_env ? host_env : "localhost/3050";
  const size_t slash = host.find('/');
  const std::string servidor = host.substr(0, slash);
  const std::string porta = slash == std::string::npos ? "3050" : host.substr(slash + 1);
  // Rewrites sis.ini with the server's address and the admin user, together with the password to
  // try.
  const auto settings = [&](const std::string& senha) {
    WriteFile(prog_ / "sis.ini", "[SIS]\r\nHANDOFF_ESPERA_MS=1500\r\nServidor=" + servidor + "\r\nPORTA=" + porta +
                                     "\r\nCaminho_Base_Dados=" + folder.string() + "/\r\nBANCO=" + name +
                                     "\r\nUSUARIO_ADMIN=" + s.user + "\r\nSENHA_ADMIN=" + senha + "\r\n");
  };
  settings(s.password);
  auto [code, output] = Host({"ZLQ"});
  EXPECT_EQ(code, 0) << output;
  EXPECT_NE(output.find("UsuarioBanco=" + s.user + "\n"), std::string::npos) << output;

  // A wrong admin password stops the admin login from opening the database, so the secretariat
  // login is chosen.
  settings("changed-" + s.password);
  std::tie(code, output) = Host({"ZLQ"});
  EXPECT_EQ(code, 0) << output;
  EXPECT_NE(output.find("UsuarioBanco=NVXQXT\n"), std::string::npos) << output;
  EXPECT_EQ(output.find("changed-" + s.password), std::string::npos);  // never shown

  // Reopens with the right settings to drop the test database.
  c.Open(s);
  c.DropDatabase();
}

TEST_F(EndToEnd, HostWritesTheProcurementSettings) {
  // A file that already exists, with CHAVE in the procurement section and Ano in another section.
  WriteFile(prog_ / "KORV.INI", "[KORV]\r\nAno=2024\r\n[KORV_DOC_COMPRAS]\r\nCHAVE=old\r\n");
  const auto [code, output] = Host({"KORV_COMPRAS", "--grava-compras", "--licitacao", "42", "--sessao", "3",
                                    "--chave", "DOC-7", "--carregar-dicionario", "N"});
  EXPECT_EQ(code, 0) << output;
  const IniFile ini(prog_ / "KORV.INI");
  const struct {
    const char* key;
    const char* value;
  } expected[] = {{"NRO_LICITACAO", "42"}, {"NRO_SESSAO", "3"}, {"CHAVE", "DOC-7"}, {"INVISIVEL", "N"},
                  {"CARREGAR_DICIONARIO", "N"}, {"NRO_FORNECEDOR", ""}, {"ADT_TERMO", ""}};
  for (const auto& e : expected) {
    EXPECT_TRUE(ini.ValueExists("KORV_DOC_COMPRAS", e.key)) << e.key;
    EXPECT_EQ(ini.ReadString("KORV_DOC_COMPRAS", e.key, "?"), e.value) << e.key;
  }
  EXPECT_EQ(ini.ReadString("KORV", "Ano"), "2024");  // the rest of the file stays
}

}  // namespace
}  // namespace tav
