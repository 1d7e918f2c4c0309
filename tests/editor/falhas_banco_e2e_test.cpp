// A database that cannot be used at start, in every run mode: the host
// simulator starts the real editor on a copy of the demo whose database is
// missing, read-only, or (through the Firebird server) refuses the login or
// cannot be reached. The editor shows one box with the reason and exits
// with the failure code.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "data/fb/test_db.h"
#include "editor/demo_fixture.h"
#include "startup/program_entry.h"
#include "support/processo.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kBaseNaoEncontrada =
    "[Erro na Base de Dados] Base de Dados do sistema não encontrada !!! O Sistema será finalizado.";

struct Modo {
  std::string nome;
  bool gestao;
  std::vector<std::string> args;  // the host's, the run mode last
};

std::vector<std::string> Compras(std::vector<std::string> antes) {
  for (const char* a : {"--tipo", "1", "--numero", "1", "--grava-compras", "--sessao", "1", "--licitacao", "1",
                        "--proclic", "000012/26", "--chave", "000012/26", "KORV_COMPRAS"})
    antes.push_back(a);
  return antes;
}

const Modo kModos[] = {
    {"ZLQ", false, {"--tipo", "1", "--numero", "12", "ZLQ"}},
    {"ZLQ_LOTE", false, {"--modulo", "ZLQ_LOTE", "--tipo", "2", "--lote", "1", "ZLQ"}},
    {"ZLQ_HTML", false, {"--modulo", "ZLQ_HTML", "--tipo", "1", "ZLQ"}},
    {"ZLQ_VER", false, {"--modulo", "ZLQ_VER", "--tipo", "1", "--numero", "13", "ZLQ"}},
    {"KORV_COMPRAS", true, Compras({})},
    {"KORV_COMPRAS_VER", true, Compras({"--modulo", "KORV_COMPRAS_VER"})},
    {"KORV_ORCAMENTO", true, {"--tipo", "1", "--numero", "1", "--texto", "Mensagem", "KORV_ORCAMENTO"}},
};

// The boxes the editor showed: the host's "editor! " copies of them.
std::vector<std::string> Caixas(const std::string& saida) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos < saida.size()) {
    size_t fim = saida.find('\n', pos);
    if (fim == std::string::npos) fim = saida.size();
    const std::string linha = saida.substr(pos, fim - pos);
    if (linha.rfind("editor! [", 0) == 0) out.push_back(linha.substr(8));
    pos = fim + 1;
  }
  return out;
}

bool Tem(const std::string& t, const std::string& p) { return t.find(p) != std::string::npos; }

// Makes `arquivo` unwritable also for root (the immutable attribute) while
// it lives. ok() is false where the file system does not allow that.
class SomenteLeitura {
 public:
  explicit SomenteLeitura(fs::path arquivo) : arquivo_(std::move(arquivo)) {
    fs::permissions(arquivo_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    ok_ = geteuid() != 0 || Imutavel(true);
  }
  ~SomenteLeitura() {
    if (geteuid() == 0) Imutavel(false);
    fs::permissions(arquivo_, fs::perms::owner_write, fs::perm_options::add);
  }
  bool ok() const { return ok_; }

 private:
  bool Imutavel(bool on) {
    const int fd = open(arquivo_.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return ok;
  }

  fs::path arquivo_;
  bool ok_ = false;
};

class FalhaDeBanco : public ::testing::Test {
 protected:
  // Runs the host with `args` on `demo` to its end: the editor's exit code
  // and the host's whole output.
  std::pair<int, std::string> Roda(const DemoFolder& demo, std::vector<std::string> args) {
    const fs::path editor = demo.path() / "tavernel-editor";
    if (!fs::exists(editor)) fs::create_symlink(TAV_EDITOR_EXE, editor);
    const fs::path run = dir_.path() / ("run" + std::to_string(++runs_));
    fs::create_directory(run);
    chmod(run.c_str(), 0700);
    args.insert(args.begin(), {TAV_HOST_EXE, "--editor", editor.string(), "--limite", "40", "--empresa", "1",
                               "--exercicio", "2026", "--ano", "2026"});
    const fs::path log = dir_.path() / ("host" + std::to_string(runs_) + ".log");
    const int code = Executa(args, log, run, dir_.path() / "data", 60s);
    return {code, ReadFile(log)};
  }

  // One box with the reason, the failure code, and the run went no further.
  void EsperaUmaCaixa(const Modo& m, const std::pair<int, std::string>& r, const std::string& caixa_gestao,
                      const std::string& motivo_secretaria) {
    const auto& [code, saida] = r;
    EXPECT_EQ(code, kSaidaErro) << saida;
    const std::vector<std::string> caixas = Caixas(saida);
    ASSERT_EQ(caixas.size(), 1u) << saida;
    if (m.gestao) {
      EXPECT_EQ(caixas[0], caixa_gestao);
    } else {
      EXPECT_EQ(caixas[0].rfind("[Erro] Ocorreram Problemas...\\r", 0), 0u) << caixas[0];
      EXPECT_TRUE(Tem(caixas[0], motivo_secretaria)) << caixas[0];
    }
    EXPECT_FALSE(Tem(saida, "Documentos Gerados")) << saida;
    EXPECT_FALSE(Tem(saida, "Deseja Salvar")) << saida;
    EXPECT_FALSE(Tem(saida, "ERROR")) << saida;  // no sanitizer report
  }

  TempDir dir_;
  int runs_ = 0;
};

TEST_F(FalhaDeBanco, MissingDatabaseFileInEveryRunMode) {
  for (const Modo& m : kModos) {
    SCOPED_TRACE(m.nome);
    DemoFolder demo;
    const fs::path base = m.gestao ? demo.path() / "ARQ2026" / "KORV2026.FDB" : demo.path() / "SIS.FDB";
    fs::rename(base, demo.path() / "fora.fdb");
    EsperaUmaCaixa(m, Roda(demo, m.args), kBaseNaoEncontrada, "No such file or directory");
  }
}

TEST_F(FalhaDeBanco, ReadOnlyDatabaseFileInEveryRunMode) {
  for (const Modo& m : kModos) {
    SCOPED_TRACE(m.nome);
    DemoFolder demo;
    SomenteLeitura trava(m.gestao ? demo.path() / "ARQ2026" / "KORV2026.FDB" : demo.path() / "SIS.FDB");
    if (!trava.ok()) GTEST_SKIP() << "this file system cannot make a file read-only for root";
    EsperaUmaCaixa(m, Roda(demo, m.args), kBaseNaoEncontrada, "no permission for read-write access");
  }
}

// A port of the loopback where nothing listens.
int PortaLivre() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  close(s);
  return ntohs(a.sin_port);
}

// Through the Firebird server (scripts/fb-server.sh): a login the server
// refuses, and a port where no server listens.
TEST_F(FalhaDeBanco, ServerRefusesTheLoginOrCannotBeReached) {
  if (!fb::test::ServerTestsEnabled()) GTEST_SKIP() << "TAV_FB_SERVER is not 1";
  const char* pasta_env = std::getenv("TAV_FB_SERVER_DIR");
  const std::string pasta = std::string(pasta_env && *pasta_env ? pasta_env : "/tmp/tav-fb-server") + "/";
  const std::string usuario = fb::test::ServerSettings("x").user;
  const std::string senha_errada = "senha-que-nao-vale-7Q";
  const struct Caso {
    std::string nome;
    Modo modo;
    int porta;
    std::string motivo;
  } casos[] = {
      {"wrong password", kModos[0], 3050, "user name and password are not defined"},
      {"wrong password, batch", kModos[1], 3050, "user name and password are not defined"},
      {"wrong password, management", kModos[4], 3050, ""},
      {"nothing listens on the port", kModos[0], PortaLivre(), "Unable to complete network request"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    DemoFolder demo;
    const std::string porta = std::to_string(c.porta);
    WriteFile(demo.path() / "sis.ini", "[SIS]\r\nServidor=localhost\r\nPORTA=" + porta +
                                           "\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=" + pasta +
                                           "\r\nBANCO=SIS.FDB\r\nUSUARIO_ADMIN=" + usuario + "\r\nSENHA_ADMIN=" +
                                           senha_errada + "\r\nUSUARIO_SIS=" + usuario + "\r\nSENHA_SIS=" +
                                           senha_errada + "\r\nCARREGAR_DICIONARIO=N\r\n");
    WriteFile(demo.path() / "KORV.INI", "[KORV]\r\nAno=2026\r\nServidor=localhost/" + porta +
                                            "\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=" + pasta +
                                            "\r\nUSUARIO_BANCO=" + usuario + "\r\nSENHA_BANCO=" + senha_errada +
                                            "\r\n");
    const auto r = Roda(demo, c.modo.args);
    EsperaUmaCaixa(c.modo, r, kBaseNaoEncontrada, c.motivo);
    EXPECT_FALSE(Tem(r.second, senha_errada)) << r.second;
  }
}

}  // namespace
}  // namespace tav::test
