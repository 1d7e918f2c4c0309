// The save against what happens to the database behind the editor's back:
// another clerk saving the same document, the attachment being killed or
// the database going away. Embedded on a copy of the demo, and through the
// Firebird server when one runs (scripts/fb-server.sh, TAV_FB_SERVER=1).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "data/fb/statement.h"
#include "data/fb/test_db.h"
#include "editor/demo_fixture.h"
#include "editor/recovery.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;

// The document every case works on: law 13 of 2026 of the demo.
DocumentKey Documento() { return {1, 1, "2026", 13}; }

// One clerk: a data module and a window logic of their own.
// (A budget clerk works on the type 1 template of the management demo.)
struct Escrivao {
  Escrivao(const SettingsLocation& where, const fb::ConnectionSettings& login, const std::string& modo = "ZLQ")
      : session(SessaoDemo(modo, "1", "13")),
        dm(ui, ConnectionRequest{where, modo, login.user, login.password}),
        form(dm, window, ui, session, modo, where) {
    form.estado.EmpresaAtual = "1";
    form.estado.TipoAtual = "1";
    form.estado.ExercicioAtual = "2026";
    form.estado.NumeroAtual = "13";
  }
  void Abre() {
    if (form.Gestao()) {
      form.bound().Bind(&dm.cdsEDITOR, "RTF");
      ASSERT_TRUE(dm.AbreEditor({0, 1, "000000/00"}));
    } else {
      form.bound().Bind(&dm.cdsRTF, "TEXTO_RTF");
      ASSERT_TRUE(dm.AbreRTF(Documento()));
    }
    form.bound().Refresh();
    form.EditaDocumento();
  }
  // Types `texto` at the caret, as the clerk would.
  void Escreve(const std::string& texto) {
    form.EditaDocumento();
    form.bound().cursor().InsertText(texto);
    form.bound().Changed();
  }
  std::string TextoNaTela() { return TextoPlano(form.bound().CurrentRtf()); }

  HostSession session;
  RecordingUi ui;
  RecordingEditorWindow window;
  TdmEditor dm;
  MainForm form;
};

// Where the database is: its settings for the clerks, a login, and a way
// to read the stored text and to kill every attachment but one's own.
struct Base {
  SettingsLocation where;
  fb::ConnectionSettings direta;  // a plain connection of the test's own
  std::string TextoGravado() {
    fb::Connection c;
    c.Open(direta);
    fb::Statement q(c,
                    "SELECT TEXTO_RTF FROM WQ_RTF WHERE COD_EMP_RTF = 1 AND TIPO_RTF = 1 AND ANO_RTF = '2026' AND "
                    "NUMERO_RTF = 13");
    q.Open();
    EXPECT_TRUE(q.Fetch());
    std::string t = TextoPlano(q[0].AsString());
    q.Close();
    return t;
  }
  void DerrubaConexoes() {
    fb::Connection c;
    c.Open(direta);
    c.ExecuteImmediate("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
  }
};

bool Tem(const std::string& t, const std::string& p) { return t.find(p) != std::string::npos; }

// Two clerks open the same document; the first saves, then the second.
void DoisEscrivaes(Base& base) {
  Escrivao a(base.where, base.direta);
  Escrivao b(base.where, base.direta);
  a.Abre();
  b.Abre();
  a.Escreve("Emenda da escriturária Ana. ");
  ASSERT_TRUE(a.form.rvActionSave1Execute());
  b.Escreve("Emenda do escriturário Bruno. ");

  // The second save would overwrite the first one's text: it is refused,
  // and the second clerk's text is kept as a recovery copy.
  EXPECT_FALSE(b.form.rvActionSave1Execute());
  const std::string gravado = base.TextoGravado();
  EXPECT_TRUE(Tem(gravado, "Emenda da escriturária Ana.")) << gravado;
  EXPECT_FALSE(Tem(gravado, "Bruno")) << gravado;
  const std::vector<fs::path> copias = CopiasRecuperacao(b.form);
  ASSERT_EQ(copias.size(), 1u);
  EXPECT_TRUE(Tem(TextoPlano(ReadFile(copias[0])), "Emenda do escriturário Bruno.")) << ReadFile(copias[0]);
  ASSERT_EQ(b.ui.messages.size(), 1u) << b.ui.texts()[0];
  const MessageRequest& aviso = b.ui.messages[0];
  EXPECT_EQ(aviso.icon, MsgIcon::kWarning);
  EXPECT_TRUE(Tem(aviso.text, "alterado por outro usuário")) << aviso.text;
  EXPECT_TRUE(Tem(aviso.text, copias[0].string())) << aviso.text;
  // The clerk's text stays on the screen and pending in the row.
  EXPECT_TRUE(Tem(b.TextoNaTela(), "Emenda do escriturário Bruno."));
  EXPECT_TRUE(b.dm.cdsRTF.UpdatesPending());
  EXPECT_EQ(b.dm.cdsRTF.State(), data::DatasetState::kEdit);
  // Saving again does not get it through either.
  EXPECT_FALSE(b.form.rvActionSave1Execute());
  EXPECT_FALSE(Tem(base.TextoGravado(), "Bruno"));

  // The first clerk saved last: its next save goes through.
  a.Escreve("Segunda emenda de Ana. ");
  EXPECT_TRUE(a.form.rvActionSave1Execute());
  EXPECT_TRUE(Tem(base.TextoGravado(), "Segunda emenda de Ana.")) << base.TextoGravado();
  EXPECT_TRUE(a.ui.messages.empty()) << a.ui.texts()[0];
}

// The clerk's attachment is killed while the clerk writes; the save
// attaches again and goes through.
void ConexaoDerrubada(Base& base) {
  Escrivao e(base.where, base.direta);
  e.Abre();
  e.Escreve("Texto escrito antes da queda. ");
  base.DerrubaConexoes();
  EXPECT_TRUE(e.form.rvActionSave1Execute()) << e.form.UltimaFalha();
  EXPECT_TRUE(Tem(base.TextoGravado(), "Texto escrito antes da queda.")) << base.TextoGravado();
  EXPECT_TRUE(e.ui.messages.empty()) << e.ui.texts()[0];
  // And it stays usable.
  e.Escreve("Depois da queda. ");
  EXPECT_TRUE(e.form.rvActionSave1Execute());
  EXPECT_TRUE(Tem(base.TextoGravado(), "Depois da queda."));
}

class Gravacao : public ::testing::Test {
 protected:
  void SetUp() override { setenv("XDG_DATA_HOME", dados_.path().c_str(), 1); }
  void TearDown() override { unsetenv("XDG_DATA_HOME"); }

  Base Embarcada() {
    fb::ConnectionSettings s;
    s.database = (demo_.path() / "SIS.FDB").string();
    s.user = "SYSDBA";
    return {demo_.where(), s};
  }

  TempDir dados_;
  DemoFolder demo_;
};

TEST_F(Gravacao, TwoClerksOnOneDocumentNeverLoseTheFirstText) {
  Base base = Embarcada();
  DoisEscrivaes(base);
}

TEST_F(Gravacao, TwoClerksOnAManagementDocument) {
  fb::ConnectionSettings korv;
  korv.database = (demo_.path() / "ARQ2026" / "KORV2026.FDB").string();
  korv.user = "SYSDBA";
  const auto gravado = [&] {
    fb::Connection c;
    c.Open(korv);
    fb::Statement q(c, "SELECT RTF FROM DOCUMENTOS_RTF WHERE ID_DOC = 1");
    q.Open();
    EXPECT_TRUE(q.Fetch());
    std::string t = TextoPlano(q[0].AsString());
    q.Close();
    return t;
  };
  Escrivao a(demo_.where(), korv, "KORV_ORCAMENTO");
  Escrivao b(demo_.where(), korv, "KORV_ORCAMENTO");
  a.Abre();
  b.Abre();
  a.Escreve("Mensagem de Ana. ");
  ASSERT_TRUE(a.form.rvActionSave1Execute());
  b.Escreve("Mensagem de Bruno. ");
  EXPECT_FALSE(b.form.rvActionSave1Execute());
  EXPECT_TRUE(Tem(gravado(), "Mensagem de Ana.")) << gravado();
  EXPECT_FALSE(Tem(gravado(), "Bruno"));
  ASSERT_EQ(CopiasRecuperacao(b.form).size(), 1u);
  EXPECT_TRUE(Tem(TextoPlano(ReadFile(CopiasRecuperacao(b.form)[0])), "Mensagem de Bruno."));
}

TEST_F(Gravacao, AKilledAttachmentIsMadeAgainBySave) {
  Base base = Embarcada();
  ConexaoDerrubada(base);
}

TEST_F(Gravacao, WhileTheDatabaseIsGoneTheSaveFailsAndKeepsTheText) {
  Base base = Embarcada();
  Escrivao e(base.where, base.direta);
  e.Abre();
  e.Escreve("Texto que espera a base voltar. ");
  base.DerrubaConexoes();
  const fs::path arquivo = demo_.path() / "SIS.FDB";
  const fs::path fora = demo_.path() / "SIS.fora";
  fb::test::WaitUntilTheEngineClosed(arquivo);
  fs::rename(arquivo, fora);
  EXPECT_FALSE(e.form.rvActionSave1Execute());
  // The reason is shown: the database that cannot be opened.
  ASSERT_EQ(e.ui.messages.size(), 1u);
  EXPECT_EQ(e.ui.messages[0].caption, "Erro");
  EXPECT_TRUE(Tem(e.ui.messages[0].text, "Ocorreram Problemas...\r")) << e.ui.messages[0].text;
  EXPECT_TRUE(Tem(e.ui.messages[0].text, "SIS.FDB")) << e.ui.messages[0].text;
  EXPECT_TRUE(Tem(e.TextoNaTela(), "Texto que espera a base voltar."));
  EXPECT_TRUE(e.dm.cdsRTF.UpdatesPending());
  EXPECT_EQ(e.dm.cdsRTF.State(), data::DatasetState::kEdit);
  EXPECT_TRUE(e.form.SalvamentoPendente());

  // Back again: the same window saves it.
  fs::rename(fora, arquivo);
  e.Escreve("Voltou. ");
  EXPECT_TRUE(e.form.rvActionSave1Execute()) << e.form.UltimaFalha();
  const std::string gravado = base.TextoGravado();
  EXPECT_TRUE(Tem(gravado, "Texto que espera a base voltar.")) << gravado;
  EXPECT_TRUE(Tem(gravado, "Voltou.")) << gravado;
}

// The same through the server: a database of the server's folder with the
// document table and the demo's document.
class GravacaoNoServidor : public Gravacao {
 protected:
  void SetUp() override {
    if (!fb::test::ServerTestsEnabled()) GTEST_SKIP() << "TAV_FB_SERVER is not 1";
    Gravacao::SetUp();
    const char* pasta = std::getenv("TAV_FB_SERVER_DIR");
    pasta_ = std::string(pasta && *pasta ? pasta : "/tmp/tav-fb-server") + "/";
    nome_ = "gravacao-" + std::to_string(::getpid()) + ".fdb";
    direta_ = fb::test::ServerSettings(pasta_ + nome_);
    const std::string texto = LeTextoDemo();
    fb::Connection c;
    c.Create(direta_);
    criada_ = true;
    c.ExecuteImmediate(
        "CREATE TABLE WQ_RTF (COD_EMP_RTF INTEGER NOT NULL, NUMERO_RTF INTEGER NOT NULL, ANO_RTF VARCHAR(4) NOT "
        "NULL, TIPO_RTF INTEGER NOT NULL, TEXTO_RTF BLOB SUB_TYPE TEXT, "
        "CONSTRAINT PK_WQ_RTF PRIMARY KEY (COD_EMP_RTF, TIPO_RTF, ANO_RTF, NUMERO_RTF))");
    fb::Statement ins(c, "INSERT INTO WQ_RTF VALUES (1, 13, '2026', 1, :TEXTO)");
    ins.SetParam("TEXTO", texto);
    ins.Execute();
    WriteFile(demo_.path() / "sis.ini", "[SIS]\r\nServidor=localhost\r\nPORTA=3050\r\nSO_Servidor=LINUX\r\n"
                                        "Caminho_Base_Dados=" + pasta_ + "\r\nBANCO=" + nome_ + "\r\n");
  }
  void TearDown() override {
    if (criada_) {
      fb::Connection c;
      c.Open(direta_);
      c.DropDatabase();
    }
    Gravacao::TearDown();
  }
  // The demo document's stored text, read from the embedded copy.
  std::string LeTextoDemo() {
    fb::Connection c;
    c.Open(Embarcada().direta);
    fb::Statement q(c, "SELECT TEXTO_RTF FROM WQ_RTF WHERE COD_EMP_RTF = 1 AND TIPO_RTF = 1 AND NUMERO_RTF = 13");
    q.Open();
    EXPECT_TRUE(q.Fetch());
    std::string t = q[0].AsString();
    q.Close();
    return t;
  }
  Base NoServidor() { return {demo_.where(), direta_}; }

  std::string pasta_, nome_;
  fb::ConnectionSettings direta_;
  bool criada_ = false;
};

TEST_F(GravacaoNoServidor, TwoClerksOnOneDocumentNeverLoseTheFirstText) {
  Base base = NoServidor();
  DoisEscrivaes(base);
}

TEST_F(GravacaoNoServidor, AKilledAttachmentIsMadeAgainBySave) {
  Base base = NoServidor();
  ConexaoDerrubada(base);
}

}  // namespace
}  // namespace tav::test
