// The invisible procurement run end to end: the host simulator writes the
// procurement settings and starts the real editor program on a copy of the
// demo; the stored document is read back once the editor has gone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "data/fb/statement.h"
#include "editor/demo_fixture.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs `argv` to its end with stdout and stderr in `log`; the exit code.
int Executa(const std::vector<std::string>& argv, const fs::path& log, const fs::path& runtime, const fs::path& data) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    // Headless even where a display is at hand.
    setenv("TAVERNEL_SEM_TELA", "1", 1);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  const auto until = std::chrono::steady_clock::now() + 90s;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(20ms);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Tem(const std::string& t, const std::string& p) { return t.find(p) != std::string::npos; }

TEST(GestaoEndToEnd, InvisibleProcurementRunMergesSavesAndEnds) {
  TempDir dir;
  DemoFolder demo;
  fs::create_directory(dir.path() / "run");
  chmod((dir.path() / "run").c_str(), 0700);
  fs::create_symlink(TAV_EDITOR_EXE, demo.path() / "tavernel-editor");
  const std::vector<std::string> args = {
      TAV_HOST_EXE, "--editor", (demo.path() / "tavernel-editor").string(), "--limite", "80", "--empresa", "1",
      "--exercicio", "2026", "--ano", "2026", "--tipo", "1", "--numero", "1", "--grava-compras", "--sessao", "1",
      "--licitacao", "1", "--proclic", "000012/26", "--chave", "000012/26", "--fornecedor", "", "--invisivel", "S",
      "KORV_COMPRAS"};
  const fs::path log = dir.path() / "host.log";
  EXPECT_EQ(Executa(args, log, dir.path() / "run", dir.path() / "data"), 0) << ReadFile(log);
  const std::string out = ReadFile(log);
  EXPECT_FALSE(Tem(out, "Deseja Salvar")) << out;

  fb::Connection c;
  fb::ConnectionSettings s;
  s.database = (demo.path() / "ARQ2026" / "KORV2026.FDB").string();
  s.user = "SYSDBA";
  c.Open(s);
  fb::Statement st(c, "SELECT RTF FROM DOCUMENTOS_RTF WHERE ID_DOC = 11");
  st.Open();
  ASSERT_TRUE(st.Fetch());
  const std::string t = TextoPlano(st[size_t{0}].AsString());
  st.Close();
  EXPECT_TRUE(Tem(t, "ATA DA SESSÃO PÚBLICA Nº 1 DO PREGÃO PRESENCIAL Nº 5/2026")) << t;
  EXPECT_TRUE(Tem(t, "Valor total após o encerramento: R$ 25.910,00 (vinte e cinco mil, novecentos e dez reais).")) << t;
  EXPECT_TRUE(Tem(t, "VILA SERENA, 20 de março de 2026.")) << t;
  EXPECT_FALSE(Tem(t, "{{")) << "every value and section merged: " << t;
}

}  // namespace
}  // namespace tav::test
