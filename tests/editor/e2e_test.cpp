// The secretariat run modes end to end: the host simulator starts the real
// editor program on a copy of the demo, and the rows and files it leaves are
// checked afterwards.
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

// Each test gets its own temporary folder for logs, the run folder and the data folder, plus a
// fresh demo copy, so runs never share database rows or output files.
class SecretariatEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // The run folder is made private (0700) before the host starts.
    fs::create_directory(dir_ / "run");
    chmod((dir_ / "run").c_str(), 0700);
    // The editor binary is linked into the demo copy, and the host is pointed at that link.
    fs::create_symlink(TAV_EDITOR_EXE, demo_.path() / "tavernel-editor");
  }

  // The host in `modo` with these session values; the whole output.
  std::string Host(const std::string& modo, std::vector<std::string> args) {
    // The common arguments go in front and the mode goes last, so Host("ZLQ", {"--tipo", "1"})
    // runs the host with the --editor and session flags, then "--tipo 1", then "ZLQ".
    args.insert(args.begin(), {TAV_HOST_EXE, "--editor", (demo_.path() / "tavernel-editor").string(), "--limite",
                               "50", "--empresa", "1", "--exercicio", "2026", "--ano", "2026"});
    args.push_back(modo);
    // runs_ numbers the logs as host1.log, host2.log and so on, so a later run never overwrites an
    // earlier one's output.
    const fs::path log = dir_ / ("host" + std::to_string(++runs_) + ".log");
    // A nonzero exit fails the test and prints the log, but the output is still returned so the
    // checks below it run.
    EXPECT_EQ(Executa(args, log, dir_ / "run", dir_ / "data", 60s), 0) << ReadFile(log);
    return ReadFile(log);
  }

  // One value of the demo database after the editor has gone.
  std::string Valor(const std::string& sql) {
    // This opens a connection of its own on the copy's SIS.FDB and does not use a data module. A
    // missing row gives "<nenhuma linha>", which fails any comparison with an expected value.
    fb::Connection c;
    fb::ConnectionSettings s;
    s.database = (demo_.path() / "SIS.FDB").string();
    s.user = "SYSDBA";
    c.Open(s);
    fb::Statement st(c, sql);
    st.Open();
    std::string v = st.Fetch() ? st[size_t{0}].AsString() : "<nenhuma linha>";
    st.Close();
    return v;
  }
  std::string Documento(int tipo, int numero) {
    return TextoPlano(Valor("SELECT TEXTO_RTF FROM WQ_RTF WHERE COD_EMP_RTF = 1 AND ANO_RTF = '2026' AND TIPO_RTF = " +
                            std::to_string(tipo) + " AND NUMERO_RTF = " + std::to_string(numero)));
  }

  TempDir dir_;
  DemoFolder demo_;
  int runs_ = 0;
};

// Plain substring test, used for every output and text check.
bool Tem(const std::string& t, const std::string& p) { return t.find(p) != std::string::npos; }

TEST_F(SecretariatEndToEnd, ZlqMergesTemplatesSavesAndPublishes) {
  const std::string out = Host("ZLQ", {"--tipo", "1", "--numero", "12"});
  EXPECT_TRUE(Tem(out, "[janela] titulo: [ 12/2026  (LEI ORDINÁRIA) ] - Editor Tarvenel Software")) << out;
  EXPECT_TRUE(Tem(out, "[Atenção] Deseja Salvar Documento Aberto?")) << out;
  const std::string t = Documento(1, 12);
  EXPECT_TRUE(Tem(t, "LEI Nº 00012, DE 10 de março de 2026")) << t;
  EXPECT_TRUE(Tem(t, "\nHelena Duarte Campos\n")) << t;
  EXPECT_TRUE(Tem(t, "VEREADOR: Ana Lúcia Ferreira\nMESA DIRETORA: MESA DIRETORA\n")) << t;
  // Any "{{" left in the saved text means a field was not merged.
  EXPECT_FALSE(Tem(t, "{{")) << t;
  EXPECT_TRUE(fs::exists(demo_.arquivos() / "2026" / "html" / "LEI12.html"));
  const std::string lei = Valor("SELECT LEI_DOC FROM WQ_DOC WHERE INDICE_DOC = 1");
  EXPECT_TRUE(Tem(lei, "DISPOE SOBRE A DENOMINACAO DE LOGRADOURO PUBLICO")) << lei;

  // The contact block of a letter.
  Host("ZLQ", {"--tipo", "4", "--numero", "4"});
  // The second run saves a document of another type into the same copy.
  const std::string of = Documento(4, 4);
  EXPECT_TRUE(Tem(of, "Gazeta de Vila Serena Ltda")) << of;
  EXPECT_FALSE(Tem(of, "{{CONTATO")) << of;
}

TEST_F(SecretariatEndToEnd, BatchHtmlAndViewOnly) {
  const std::string lote = Host("ZLQ", {"--modulo", "ZLQ_LOTE", "--tipo", "2", "--lote", "1"});
  const size_t n3 = lote.find("lblDoc: Tipo: 2   - Número: 3");
  const size_t n5 = lote.find("lblDoc: Tipo: 2   - Número: 5");
  const size_t n7 = lote.find("lblDoc: Tipo: 2   - Número: 7");
  // n7 must be found, but n3 or n5 may be missing. A missing one is npos, the largest size_t, so
  // the EXPECT_LT that uses it fails.
  ASSERT_NE(n7, std::string::npos) << lote;
  EXPECT_LT(n3, n5);
  EXPECT_LT(n5, n7);
  EXPECT_TRUE(Tem(lote, "ProgressLote: 3 de 3")) << lote;
  EXPECT_TRUE(Tem(lote, "Documentos Gerados Com Sucesso!")) << lote;
  for (int n : {3, 5, 7}) {
    const std::string t = Documento(2, n);
    EXPECT_TRUE(Tem(t, "DECRETO LEGISLATIVO Nº 0000" + std::to_string(n) + "/2026")) << t;
    EXPECT_FALSE(Tem(t, "{{")) << t;
  }

  const std::string html = Host("ZLQ", {"--modulo", "ZLQ_HTML", "--tipo", "1"});
  EXPECT_TRUE(Tem(html, "Documentos Gerados Com Sucesso!")) << html;
  // Batch HTML files go under the html folder, not under arquivos.
  for (const char* f : {"LEI12.html", "LEI13.html"}) EXPECT_TRUE(fs::exists(demo_.html() / "2026" / "html" / f)) << f;

  // The row is read before the run so that the view-only run can be shown to leave it unchanged.
  const std::string antes = Valor("SELECT TEXTO_RTF FROM WQ_RTF WHERE TIPO_RTF = 1 AND NUMERO_RTF = 13");
  const std::string ver = Host("ZLQ", {"--modulo", "ZLQ_VER", "--tipo", "1", "--numero", "13", "--texto", "Semana água"});
  EXPECT_TRUE(Tem(ver, "fundo: visivel Visualizando Documento...")) << ver;
  EXPECT_TRUE(Tem(ver, "[janela] visualizacao:")) << ver;
  EXPECT_FALSE(Tem(ver, "Deseja Salvar")) << ver;
  EXPECT_EQ(Valor("SELECT TEXTO_RTF FROM WQ_RTF WHERE TIPO_RTF = 1 AND NUMERO_RTF = 13"), antes);
  EXPECT_EQ(Valor("SELECT COALESCE(LEI_DOC, '') FROM WQ_DOC WHERE INDICE_DOC = 2"), "");
  // The view-only run must not create the year folder under arquivos at all.
  EXPECT_FALSE(fs::exists(demo_.arquivos() / "2026"));
}

}  // namespace
}  // namespace tav::test
