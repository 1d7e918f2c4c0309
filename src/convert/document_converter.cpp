/*
 * Converts a document to RTF by running the external converter as a child process. ConverteParaRtf
 * first turns the input into an absolute, readable path and finds the program with FindConverter.
 * It then makes a ScratchFolder holding an output folder and a profile folder, builds the argument
 * list and hands it to RunWithTimeout. RunWithTimeout spawns the converter in its own process
 * group, with output going to a log file in the scratch folder, and kills that group when it
 * finishes or runs out of time. The RTF is read back from the output folder under the input's stem
 * plus ".rtf", and the scratch folder goes when ConverteParaRtf returns.
 */
#include "convert/document_converter.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace tav {

namespace {

// True only for a regular file this process may execute; an error from is_regular_file is kept in
// `ec` and counts as false instead of throwing.
bool Executable(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

// A private folder, removed with everything in it when the object goes.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::filesystem::path& root) {
    std::error_code ec;
    std::filesystem::path base = root.empty() ? std::filesystem::temp_directory_path(ec) : root;
    // Only temp_directory_path can set `ec` here, so "/tmp" is the fallback just for the system
    // folder, never for a given `root`.
    if (ec) base = "/tmp";
    std::string pattern = (base / "tav-import-XXXXXX").string();
    // mkdtemp rewrites the "XXXXXX" in place. On failure `path_` stays empty, so ok() is false and
    // the destructor removes nothing.
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;  // mode 0700
  }
  ~ScratchFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  bool ok() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A local path as a file URL: bytes other than letters, digits, "/-._~"
// are percent-encoded, so a folder with blanks or accents stays one path.
std::string FileUrl(const std::filesystem::path& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out = "file://";
  for (unsigned char c : path.string()) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

enum class RunOutcome { kExited, kFailedToStart, kTimedOut };

// Runs `argv` in a process group of its own, output to `log`; waits at most
// `timeout`, then kills the whole group.
RunOutcome RunWithTimeout(const std::vector<std::string>& args, const std::filesystem::path& log,
                          std::chrono::milliseconds timeout, int& exit_status) {
  std::vector<char*> argv;
  // `argv` points into `args`' strings, so `args` must outlive posix_spawn.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Stdin comes from /dev/null so the converter cannot wait on input. Stdout truncates the log
  // with mode 0600, and stderr is then duplicated from the already opened descriptor 1, so this
  // order is needed.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // A group id of 0 makes the child lead a new group whose id is its pid, which is what kill(-pid)
  // reaches. The empty mask and default dispositions keep the child from inheriting this process's
  // blocked or ignored signals.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setpgroup(&attr, 0);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);

  pid_t pid = 0;
  // posix_spawn does not search PATH; argv[0] is the full path found by FindConverter.
  const int rc = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return RunOutcome::kFailedToStart;

  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // Looks without reaping: while the leader is a zombie its group id
    // cannot be taken by another process, so killing the group is safe.
    siginfo_t info{};
    const int r = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
    // With WNOHANG, si_pid stays 0 (from the zeroed `info`) while the child still runs, so a match
    // means it has exited.
    if (r == 0 && info.si_pid == pid) break;
    // Any other waitid error ends the wait as if the child had exited.
    if (r < 0 && errno != EINTR) break;
    // The deadline is checked only after the exit check, with a poll every 20 ms; a 2-minute
    // timeout means about 6000 polls.
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(-pid, SIGKILL);
      int ignored = 0;
      // This reaps the leader after the kill, retrying on EINTR; its status is not used.
      while (::waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
      }
      return RunOutcome::kTimedOut;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Helpers the converter left behind in its group go with it.
  ::kill(-pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  exit_status = status;
  return RunOutcome::kExited;
}

}  // namespace

// A given `soffice` is used alone, with no fallback. Otherwise each PATH entry is tried in order,
// skipping empty ones, so "/usr/local/bin::/usr/bin" tries /usr/local/bin/soffice and then
// /usr/bin/soffice before the two fixed install paths.
std::optional<std::filesystem::path> FindConverter(const ConverterOptions& options) {
  if (!options.soffice.empty()) {
    if (Executable(options.soffice)) return options.soffice;
    return std::nullopt;
  }
  if (const char* path = std::getenv("PATH")) {
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
      if (dir.empty()) continue;
      const std::filesystem::path candidate = std::filesystem::path(dir) / "soffice";
      if (Executable(candidate)) return candidate;
    }
  }
  for (const char* p : {"/usr/lib/libreoffice/program/soffice", "/opt/libreoffice/program/soffice"}) {
    if (Executable(p)) return std::filesystem::path(p);
  }
  return std::nullopt;
}

std::string MensagemConversorAusente() {
  return "O conversor de documentos (LibreOffice) não está instalado.\r"
         "Instale-o para importar arquivos deste formato.";
}

std::string MensagemFalhaConversao(const std::filesystem::path& file) {
  return "Não foi possível converter o arquivo:\r" + file.string();
}

std::string MensagemTempoEsgotado(const std::filesystem::path& file) {
  return "O conversor de documentos não terminou a tempo:\r" + file.string();
}

Result<std::string> ConverteParaRtf(const std::filesystem::path& file_in, const ConverterOptions& options) {
  std::error_code ec;
  // The absolute path is both the argument the converter gets and the source of the output file's
  // stem.
  const std::filesystem::path file = std::filesystem::absolute(file_in, ec);
  // The file is checked before the converter is looked for, so a missing file reports
  // kMsgArquivoNaoEncontrado even when no converter is installed.
  if (ec || !std::filesystem::is_regular_file(file, ec) || ::access(file.c_str(), R_OK) != 0) {
    return Result<std::string>::Error(std::string(kMsgArquivoNaoEncontrado));
  }
  const std::optional<std::filesystem::path> soffice = FindConverter(options);
  if (!soffice) return Result<std::string>::Error(MensagemConversorAusente());

  ScratchFolder scratch(options.temp_root);
  if (!scratch.ok()) return Result<std::string>::Error(MensagemFalhaConversao(file));
  const std::filesystem::path out = scratch.path() / "out";
  const std::filesystem::path profile = scratch.path() / "profile";
  // Errors are ignored here; a folder that could not be made shows up later as a missing RTF.
  std::filesystem::create_directory(out, ec);
  std::filesystem::create_directory(profile, ec);

  // The absolute path starts with "/", so no file name reads as an option.
  const std::vector<std::string> args = {soffice->string(),
                                         "-env:UserInstallation=" + FileUrl(profile),
                                         "--headless",
                                         "--norestore",
                                         "--convert-to",
                                         "rtf",
                                         "--outdir",
                                         out.string(),
                                         file.string()};
  int status = 0;
  switch (RunWithTimeout(args, scratch.path() / "converter.log", options.timeout, status)) {
    case RunOutcome::kFailedToStart:
      // A spawn failure is reported the same way as a converter that is not there.
      return Result<std::string>::Error(MensagemConversorAusente());
    case RunOutcome::kTimedOut:
      return Result<std::string>::Error(MensagemTempoEsgotado(file));
    case RunOutcome::kExited:
      break;
  }
  // The converter may end with 0 and still have written nothing.
  const std::filesystem::path rtf = out / (file.stem().string() + ".rtf");
  std::ifstream in(rtf, std::ios::binary);
  // Success needs a normal exit with code 0 and an openable file; a child killed by a signal fails
  // WIFEXITED.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !in) {
    return Result<std::string>::Error(MensagemFalhaConversao(file));
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An RTF file that exists but is empty also counts as a failed conversion.
  if (bytes.empty()) return Result<std::string>::Error(MensagemFalhaConversao(file));
  return bytes;
}

}  // namespace tav
