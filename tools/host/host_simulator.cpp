/*
 * Plays the host side of the editor's startup hand-off for testing. It loads the hand-off secrets
 * from the editor's folder, optionally writes procurement settings to that folder's INI file, and
 * binds a local listener named after a window class. It then either starts the editor as a child
 * or only waits for connections. For each connection, Host checks that the peer runs as the same
 * user, reads and decodes one request with the authentication key, and writes a reply built from
 * the command-line options. While the editor runs, its output and error pipes are forwarded line
 * by line with prefixes, and the editor's exit status becomes the host's.
 */
#include "host_simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>
#include <map>

#include "data/ini_file.h"
#include "data/settings_paths.h"
#include "startup/handoff_records.h"
#include "startup/handoff_secrets.h"
#include "startup/local_socket.h"
#include "startup/run_modes.h"

namespace tav::host {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// These exit codes are reserved for the host itself, as the usage text states. Otherwise the
// editor's own codes pass through.
constexpr int kHostFailed = 125;
constexpr int kEditorStopped = 124;

// Each line is flushed so host messages stay in order with forwarded editor output when stdout is
// a pipe.
void Report(const std::string& line) {
  std::printf("tavernel-host: %s\n", line.c_str());
  std::fflush(stdout);
}

// Prefers an editor next to this program. When none exists, it uses the build's path if one was
// compiled in, otherwise the missing sibling path, whose exec then fails and is reported.
std::filesystem::path DefaultEditor(const std::filesystem::path& self) {
  std::error_code ec;
  const auto next_to_me = std::filesystem::absolute(self, ec).parent_path() / "tavernel-editor";
  if (std::filesystem::exists(next_to_me, ec)) return next_to_me;
#ifdef TAV_EDITOR_IN_BUILD
  return TAV_EDITOR_IN_BUILD;
#else
  return next_to_me;
#endif
}

// Writes each key into the KORV_DOC_COMPRAS section of the INI in the editor's folder, stopping at
// the first failed write. The dictionary key is written only when it was given.
Status WriteProcurementSettings(const HostOptions& o) {
  const SettingsLocation where{o.editor.parent_path()};
  const IniFile ini(KorvIniPath(where));
  std::vector<std::pair<std::string_view, std::string>> keys = {
      {"NRO_SESSAO", o.nro_sessao}, {"NRO_FORNECEDOR", o.nro_fornecedor},
      {"NRO_LICITACAO", o.nro_licitacao}, {"NRO_PROCLIC", o.nro_proclic},
      {"CHAVE", o.chave}, {"INVISIVEL", o.invisivel},
      {"ADT_TERMO", o.adt_termo}, {"ADT_DTLAN", o.adt_dtlan}};
  if (o.carregar_dicionario) keys.emplace_back("CARREGAR_DICIONARIO", *o.carregar_dicionario);
  for (const auto& [key, value] : keys)
    if (Status st = ini.WriteString("KORV_DOC_COMPRAS", key, value); !st.ok()) return st;
  Report("wrote KORV_DOC_COMPRAS to " + ini.path().string());
  return Status::Ok();
}

// The reply to one request, as the suite's hosts give it: slot 6 echoes
// request slot 1, slot 7 the login state, the rest the session.
std::string BuildAnswer(const HostOptions& o, const handoff::HostRequest& request,
                        const TEvCriptografa& cipher) {
  std::array<std::string, handoff::kReplySlots> v;
  v[handoff::kSlotHost0] = o.window_class;
  v[handoff::kSlotHost1] = std::to_string(getpid());
  v[handoff::kSlotUsuario] = o.usuario;
  v[handoff::kSlotPainel] = o.painel;
  // With --eco-errado the echo gets an extra X, so it no longer equals what the editor sent.
  v[handoff::kSlotEcho] = o.eco_errado ? request.autenticacao + "X" : request.autenticacao;
  v[handoff::kSlotLogin] = o.logado;
  v[handoff::kSlotAno] = o.ano;
  v[handoff::kSlotEmpresa] = o.empresa;
  v[handoff::kSlotEntidade] = o.entidade;
  // The module defaults to the run mode, and to an empty text when neither was given.
  v[handoff::kSlotModulo] = o.modulo ? *o.modulo : o.run_mode.value_or("");
  v[handoff::kSlotTipo] = o.tipo;
  v[handoff::kSlotExercicio] = o.exercicio;
  v[handoff::kSlotNumero] = o.numero;
  v[handoff::kSlotTexto] = o.texto;
  v[handoff::kSlotLote] = o.lote;
  return handoff::BuildReply(v, cipher);
}

class Host {
 public:
  Host(const HostOptions& o, HandoffSecrets secrets, ipc::Listener listener)
      : o_(o), secrets_(std::move(secrets)), listener_(std::move(listener)) {}

  // Serves one waiting connection. Returns true when a reply was sent.
  bool ServeOne() {
    // Accept separates a failure from having no pending connection. The second case is an empty
    // value and returns quietly.
    auto conn = listener_.Accept();
    if (!conn.ok()) {
      Report("accept failed: " + conn.message());
      return false;
    }
    if (!conn->has_value()) return false;
    ipc::Fd fd = std::move(**conn);
    auto peer = ipc::PeerOf(fd.get());
    // Connections from another user are dropped before anything is read from them.
    if (Status st = ipc::CheckSameUser(fd.get()); !st.ok()) {
      Report("refused a connection: " + st.message());
      return false;
    }
    // Reads until the peer closes its side, taking at most one request's size and waiting at most
    // five seconds.
    const ipc::Received got = ipc::ReadUntilEof(fd.get(), handoff::kRequestSize, 5000ms);
    // Request and reply use the same cipher, keyed by the secrets' authentication key.
    const TEvCriptografa cipher(secrets_.chave_autentica);
    auto request = handoff::DecodeRequest(got.data, cipher);
    if (!request.ok()) {
      Report("bad request from process " + std::to_string(peer.ok() ? peer->pid : 0) + ": " +
             request.message());
      return false;
    }
    Report("request from process " + std::to_string(peer->pid) + " (handle " + request->handle + ")");
    // A mismatched authentication text is only reported, and the reply is still sent.
    if (request->autenticacao != secrets_.autenticacao + request->handle)
      Report("the request's authentication text is not the suite's");
    // With --sem-resposta the connection stays open as long as the Host lives, so the editor waits
    // for a reply that never comes. Returning false keeps it out of the answered count.
    if (o_.sem_resposta) {
      Report("not answering (--sem-resposta)");
      silent_.push_back(std::move(fd));  // kept open, never written
      return false;
    }
    const std::string reply = BuildAnswer(o_, *request, cipher);
    if (Status st = ipc::WriteAll(fd.get(), reply, 5000ms); !st.ok()) {
      Report("reply not delivered: " + st.message());
      return false;
    }
    Report("reply sent (module \"" + (o_.modulo ? *o_.modulo : o_.run_mode.value_or("")) +
           "\", user \"" + o_.usuario + "\", logged in \"" + o_.logado + "\"" +
           (o_.eco_errado ? ", wrong echo" : "") + ")");
    return true;
  }

  int listener_fd() const { return listener_.fd(); }

 private:
  // Held by reference, so the options must outlive the Host, as they do in RunHost.
  const HostOptions& o_;
  HandoffSecrets secrets_;
  ipc::Listener listener_;
  // Connections accepted under --sem-resposta, held only so their descriptors stay open.
  std::vector<ipc::Fd> silent_;
};

// Forwards complete lines from `fd` with `prefix`; false at end of file.
bool Forward(int fd, std::string& pending, const char* prefix) {
  // Each call does a single read, and a line split across reads waits in pending. For example,
  // pending "ab" plus a read of "c", newline, "d" prints "abc" and keeps "d".
  char buf[4096];
  const ssize_t n = read(fd, buf, sizeof(buf));
  if (n > 0) pending.append(buf, static_cast<size_t>(n));
  size_t nl;
  while ((nl = pending.find('\n')) != std::string::npos) {
    std::printf("%s%s\n", prefix, pending.substr(0, nl).c_str());
    pending.erase(0, nl + 1);
  }
  // At end of file or on a read error the unterminated rest is printed too, so a last line without
  // a newline is not lost.
  if (n <= 0 && !pending.empty()) {
    std::printf("%s%s\n", prefix, pending.c_str());
    pending.clear();
  }
  std::fflush(stdout);
  // Only an interrupted read keeps the pipe open for the caller. End of file and other errors
  // close it.
  return n > 0 || (n < 0 && errno == EINTR);
}

int RunWithoutEditor(Host& host, const HostOptions& o) {
  // Serves until the requested number of replies has been sent or the time limit passes. It polls
  // in 100 ms steps so the limit is checked even when nobody connects, and it always returns 0.
  const auto until = Clock::now() + std::chrono::seconds(o.limit_seconds);
  int answered = 0;
  while (answered < o.answers && Clock::now() < until) {
    pollfd p{host.listener_fd(), POLLIN, 0};
    // A reply is counted only when ServeOne actually sent one.
    if (poll(&p, 1, 100) > 0 && host.ServeOne()) ++answered;
  }
  Report("answered " + std::to_string(answered) + " request(s)");
  return 0;
}

int RunWithEditor(Host& host, const HostOptions& o) {
  // Unless --sem-parametros is given, the editor gets the instance switch followed by the run
  // mode, if there is one.
  std::vector<std::string> argv = {o.editor.string()};
  if (!o.no_parameters) {
    argv.push_back(o.instance_switch);
    if (o.run_mode) argv.push_back(*o.run_mode);
  }
  std::string shown;
  // Empty arguments are shown as "" so they stay visible in the report.
  for (const auto& a : argv) shown += (shown.empty() ? "" : " ") + (a.empty() ? "\"\"" : a);
  Report("starting " + shown);

  int out[2], err[2];
  // Close-on-exec keeps the original pipe ends out of the editor. The dup2 copies do not carry the
  // flag, so the editor's stdout and stderr survive the exec.
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    Report(std::string("pipe: ") + std::strerror(errno));
    return kHostFailed;
  }
  const pid_t child = fork();
  if (child < 0) {
    Report(std::string("fork: ") + std::strerror(errno));
    return kHostFailed;
  }
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    execv(cargv[0], cargv.data());
    // execv returns only on failure. The message then goes down the error pipe, and _exit skips
    // the copied stdio buffers and exit handlers.
    std::fprintf(stderr, "tavernel-host: cannot start %s: %s\n", cargv[0], std::strerror(errno));
    _exit(127);
  }
  // The parent drops its write ends so the pipes report end of file once the editor and anything
  // else holding them are gone.
  close(out[1]);
  close(err[1]);

  std::string out_pending, err_pending;
  bool out_open = true, err_open = true, running = true, stopped = false;
  int status = 0;
  const auto until = Clock::now() + std::chrono::seconds(o.limit_seconds);
  // Loops until the child has been reaped and both pipes have ended, or until the break below.
  while (running || out_open || err_open) {
    // A pipe that has ended is passed as -1, which poll skips.
    std::vector<pollfd> fds = {{host.listener_fd(), POLLIN, 0},
                               {out_open ? out[0] : -1, POLLIN, 0},
                               {err_open ? err[0] : -1, POLLIN, 0}};
    // The 50 ms timeout bounds the wait before the child and the limit are checked again.
    poll(fds.data(), fds.size(), 50);
    if (fds[0].revents & POLLIN) host.ServeOne();
    if (fds[1].revents & (POLLIN | POLLHUP)) out_open = Forward(out[0], out_pending, "editor: ");
    if (fds[2].revents & (POLLIN | POLLHUP)) err_open = Forward(err[0], err_pending, "editor! ");
    // WNOHANG keeps the loop from blocking. Once the child is reaped, status holds its wait
    // status.
    if (running && waitpid(child, &status, WNOHANG) == child) running = false;
    // The child is killed only once, after the limit; the stopped flag later selects exit code
    // 124.
    if (running && !stopped && Clock::now() > until) {
      Report("the editor did not end within " + std::to_string(o.limit_seconds) + " s; stopping it");
      kill(child, SIGKILL);
      stopped = true;
    }
    // A grandchild may keep the pipes open; do not wait for it.
    if (!running && Clock::now() > until + 2s) break;
  }
  close(out[0]);
  close(err[0]);
  // A stopped editor gives 124 even though SIGKILL ended it. Otherwise a signal maps to 128 plus
  // its number, so signal 9 gives 137.
  if (stopped) return kEditorStopped;
  if (WIFSIGNALED(status)) {
    Report("the editor ended by signal " + std::to_string(WTERMSIG(status)));
    return 128 + WTERMSIG(status);
  }
  const int code = WEXITSTATUS(status);
  Report("the editor exited with code " + std::to_string(code));
  return code;
}

}  // namespace

// Prints the option summary to the given stream.
void Usage(std::FILE* out) {
  std::fputs(
      "usage: tavernel-host [options] [RUN_MODE]\n"
      "Plays the host module of RUN_MODE (the editor's command-line run mode): listens on\n"
      "its window class, starts the editor and answers its hand-off request.\n"
      "\n"
      "session (the reply):\n"
      "  --usuario T --modulo T (default: RUN_MODE) --empresa T --tipo T --exercicio T\n"
      "  --numero T --texto T (highlight words or title) --lote T --ano T --entidade T\n"
      "  --painel T --logado T|F (default T)\n"
      "  --eco-errado      answer with a wrong echo\n"
      "  --sem-resposta    accept the request and never answer\n"
      "procurement settings (KORV.INI \"KORV_DOC_COMPRAS\" of the editor's folder):\n"
      "  --grava-compras   write them, with --sessao --fornecedor --licitacao --proclic\n"
      "                    --chave --invisivel (default N) --adt-termo --adt-dtlan\n"
      "                    --carregar-dicionario\n"
      "start:\n"
      "  --editor PATH     the editor (default: tavernel-editor next to this program,\n"
      "                    else the one of the build)\n"
      "  --instancia T     instance switch (default OK); --sem-parametros: none at all\n"
      "  --classe C        window class to play (default: the first the run mode looks up)\n"
      "  --nao-inicia      do not start the editor; serve --respostas N requests (default 1)\n"
      "  --limite S        seconds before the editor is stopped (default 60)\n"
      "Exit code: the editor's; 124 when it had to be stopped; 125 when the host failed.\n",
      out);
}

// Accepts both --name=value and --name value. Any argument not starting with -- is the run mode,
// which may appear only once.
Result<HostOptions> ParseHostOptions(const std::vector<std::string>& args,
                                     const std::filesystem::path& self) {
  using R = Result<HostOptions>;
  HostOptions o;
  std::optional<std::string> editor;
  std::map<std::string, std::string*> text = {
      {"--usuario", &o.usuario},         {"--empresa", &o.empresa},     {"--tipo", &o.tipo},
      {"--exercicio", &o.exercicio},     {"--numero", &o.numero},       {"--texto", &o.texto},
      {"--lote", &o.lote},               {"--ano", &o.ano},             {"--entidade", &o.entidade},
      {"--painel", &o.painel},           {"--logado", &o.logado},       {"--instancia", &o.instance_switch},
      {"--classe", &o.window_class},     {"--sessao", &o.nro_sessao},   {"--fornecedor", &o.nro_fornecedor},
      {"--licitacao", &o.nro_licitacao}, {"--proclic", &o.nro_proclic}, {"--chave", &o.chave},
      {"--invisivel", &o.invisivel},     {"--adt-termo", &o.adt_termo}, {"--adt-dtlan", &o.adt_dtlan},
  };
  // A flag is set to true, and any =value attached to it is not looked at.
  std::map<std::string, bool*> flags = {
      {"--eco-errado", &o.eco_errado},         {"--sem-resposta", &o.sem_resposta},
      {"--grava-compras", &o.grava_compras},   {"--sem-parametros", &o.no_parameters},
  };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    if (name.rfind("--", 0) == 0) {
      if (const size_t eq = name.find('='); eq != std::string::npos) {
        value = name.substr(eq + 1);
        name.resize(eq);
      }
    } else {
      if (o.run_mode) return R::Error("more than one run mode: \"" + name + "\"");
      o.run_mode = name;
      continue;
    }
    if (auto f = flags.find(name); f != flags.end()) {
      *f->second = true;
      continue;
    }
    if (name == "--nao-inicia") {
      o.start_editor = false;
      continue;
    }
    if (!value) {
      // A value-taking option given as the last argument is an error, instead of reading past the
      // end.
      if (i + 1 >= args.size()) return R::Error(name + " needs a value");
      value = args[++i];
    }
    if (auto t = text.find(name); t != text.end()) *t->second = *value;
    else if (name == "--modulo") o.modulo = *value;
    else if (name == "--carregar-dicionario") o.carregar_dicionario = *value;
    else if (name == "--editor") editor = *value;
    else if (name == "--limite" || name == "--respostas") {
      // --limite and --respostas share one parse: a non-number or a value of zero or less is
      // refused.
      int n = 0;
      try {
        n = std::stoi(*value);
      } catch (const std::exception&) {
        return R::Error(name + " needs a number");
      }
      if (n <= 0) return R::Error(name + " needs a positive number");
      (name == "--limite" ? o.limit_seconds : o.answers) = n;
    } else {
      return R::Error("unknown option " + name);
    }
  }
  std::error_code ec;
  // The error-code overload is used, so a failure leaves an empty path instead of throwing.
  o.editor = std::filesystem::absolute(editor ? std::filesystem::path(*editor) : DefaultEditor(self), ec);
  // Without --classe, the host plays the first window class the run mode looks up, as the usage
  // text says.
  if (o.window_class.empty()) o.window_class = std::string(HostWindowClasses(o.run_mode.value_or("")).front());
  return o;
}

int RunHost(const HostOptions& o) {
  // SIGPIPE is ignored so writing to a peer that has gone away fails inside WriteAll instead of
  // ending the host.
  signal(SIGPIPE, SIG_IGN);
  const SettingsLocation where{o.editor.parent_path()};
  // Secrets come from the settings of the editor's folder, the same folder the procurement
  // settings are written to.
  auto secrets = LoadHandoffSecrets(where);
  if (!secrets.ok()) {
    Report(secrets.message());
    return kHostFailed;
  }
  if (o.grava_compras) {
    if (Status st = WriteProcurementSettings(o); !st.ok()) {
      Report("cannot write KORV.INI: " + st.message());
      return kHostFailed;
    }
  }
  // The listener is bound before the editor starts, so the editor's first lookup already finds it.
  auto listener = ipc::Listener::Bind(o.window_class);
  if (!listener.ok()) {
    Report("cannot listen as " + o.window_class + ": " + listener.message());
    return kHostFailed;
  }
  Report("listening as " + o.window_class + " (" + listener->path().string() + ")");
  Host host(o, std::move(*secrets), std::move(listener).value());
  return o.start_editor ? RunWithEditor(host, o) : RunWithoutEditor(host, o);
}

}  // namespace tav::host
