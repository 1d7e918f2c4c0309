// The editor program's log and signals, through the host simulator: SIGTERM
// to a running editor keeps the merged text the database does not hold yet
// as a recovery copy and ends the program with 128 + 15; a log that cannot
// be written does not stop the run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <thread>

#include "editor/demo_fixture.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The editor's pid once its window runs, from the host's output: the
// hand-off request names the process, the window's trace says it runs.
pid_t EditorNaJanela(const fs::path& saida) {
  static const std::regex kPedido(R"(request from process (\d+))");
  const std::string texto = fs::exists(saida) ? ReadFile(saida) : "";
  std::smatch m;
  if (texto.find("[janela] executa") == std::string::npos || !std::regex_search(texto, m, kPedido)) return 0;
  return static_cast<pid_t>(std::stol(m[1]));
}

// The host opening Lei 12/2026 of a demo copy without a screen, its output
// in `saida`; `estado` is XDG_STATE_HOME, `espera_ms` TAVERNEL_JANELA_MS.
pid_t IniciaHost(const TempDir& dir, const DemoFolder& demo, const fs::path& saida, const fs::path& estado,
                 const char* espera_ms) {
  fs::create_symlink(TAV_EDITOR_EXE, demo.path() / "tavernel-editor");
  fs::create_directory(dir / "run");
  chmod((dir / "run").c_str(), 0700);
  const pid_t host = fork();
  if (host == 0) {
    const int fd = open(saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir / "dados").c_str(), 1);
    setenv("XDG_STATE_HOME", estado.c_str(), 1);
    setenv("TAVERNEL_SEM_TELA", "1", 1);
    setenv("TAVERNEL_RASTRO", "1", 1);
    setenv("TAVERNEL_JANELA_MS", espera_ms, 1);
    const std::string editor = (demo.path() / "tavernel-editor").string();
    execl(TAV_HOST_EXE, TAV_HOST_EXE, "--editor", editor.c_str(), "--limite", "60", "--empresa", "1",
          "--exercicio", "2026", "--ano", "2026", "--tipo", "1", "--numero", "12", "ZLQ", nullptr);
    _exit(127);
  }
  return host;
}

TEST(SinalEndToEnd, SigtermKeepsARecoveryCopyAndEndsWith143) {
  TempDir dir;
  DemoFolder demo;
  const fs::path saida = dir / "host.log";
  const fs::path registro = dir / "estado/tavernel/editor.log";
  // The window waits for a user who never comes.
  const pid_t host = IniciaHost(dir, demo, saida, dir / "estado", "600000");
  ASSERT_GT(host, 0);
  // The signal comes while the window merges or waits: either way the
  // window's loop handles it.
  pid_t editor = 0;
  for (int i = 0; i < 1200 && editor == 0; ++i) {
    std::this_thread::sleep_for(50ms);
    editor = EditorNaJanela(saida);
  }
  if (editor == 0) kill(host, SIGKILL);
  ASSERT_NE(editor, 0) << ReadFile(saida);
  ASSERT_EQ(kill(editor, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(waitpid(host, &status, 0), host);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 143) << ReadFile(saida);

  // No question was asked, nothing was saved, the merged text is in the copy.
  const std::string saida_host = ReadFile(saida);
  EXPECT_EQ(saida_host.find("Deseja Salvar"), std::string::npos) << saida_host;
  std::vector<fs::path> copias;
  if (fs::exists(dir / "dados/Tavernel/recuperacao"))
    for (const auto& e : fs::directory_iterator(dir / "dados/Tavernel/recuperacao")) copias.push_back(e.path());
  ASSERT_EQ(copias.size(), 1u) << ReadFile(registro);
  EXPECT_NE(TextoPlano(ReadFile(copias[0])).find("LEI Nº 00012, DE 10 de março de 2026"), std::string::npos);
  const std::string log = ReadFile(registro);
  EXPECT_NE(log.find("recuperacao: cópia do texto não salvo em " + copias[0].string()), std::string::npos) << log;
  EXPECT_NE(log.find("fim: código de saída 143"), std::string::npos) << log;
}

// The state folder is a file: no log can be written. The editor says so
// once on stderr and does its work all the same (merge, save, publication).
TEST(RegistroEndToEnd, ALogThatCannotBeWrittenDoesNotStopTheRun) {
  TempDir dir;
  DemoFolder demo;
  WriteFile(dir / "estado", "não é uma pasta");
  const fs::path saida = dir / "host.log";
  const pid_t host = IniciaHost(dir, demo, saida, dir / "estado", "0");
  ASSERT_GT(host, 0);
  int status = 0;
  ASSERT_EQ(waitpid(host, &status, 0), host);
  const std::string out = ReadFile(saida);
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  size_t avisos = 0;
  for (size_t at = 0; (at = out.find("não foi possível escrever o registro", at)) != std::string::npos; ++at) ++avisos;
  EXPECT_EQ(avisos, 1u) << out;
  EXPECT_TRUE(fs::exists(demo.arquivos() / "2026/html/LEI12.html")) << out;
}

}  // namespace
}  // namespace tav::test
