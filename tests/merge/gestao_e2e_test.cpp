// The invisible procurement run end to end: the host simulator writes the
// procurement settings and starts the real editor program on a copy of the
// demo; the stored document is read back once the editor has gone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>

#include "data/fb/statement.h"
#include "editor/demo_fixture.h"
#include "support/processo.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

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
  EXPECT_EQ(Executa(args, log, dir.path() / "run", dir.path() / "data", 90s), 0) << ReadFile(log);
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
