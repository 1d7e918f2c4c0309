/*
 * Runs a program in a child process with stdout and stderr sent to a file and its XDG folders
 * pointed at test paths. The parent polls it until it exits or its time limit passes.
 */
#include "support/processo.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace tav::test {

int Executa(const std::vector<std::string>& argv, const std::filesystem::path& log,
            const std::filesystem::path& runtime, const std::filesystem::path& data, std::chrono::seconds limite) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    // The runtime, data and state folders are redirected so the child never uses the user's own.
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("TAVERNEL_SEM_TELA", "1", 1);
    // The window's trace lines on stdout as well as in a log of the test.
    setenv("TAVERNEL_RASTRO", "1", 1);
    setenv("XDG_STATE_HOME", data.c_str(), 1);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    // Reached only when execv fails, so the parent sees exit code 127.
    _exit(127);
  }
  int status = 0;
  const auto until = std::chrono::steady_clock::now() + limite;
  // Polling with WNOHANG every 20 ms lets the parent watch the deadline. On timeout the child is
  // killed and then reaped so it leaves no zombie.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tav::test
