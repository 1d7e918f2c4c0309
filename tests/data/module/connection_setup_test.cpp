/*
 * Tests of the module's connection setup, on top of the fb layer. SistemaDoModo chooses kGestao or
 * kSecretaria from the mode code, and LoadDatabaseLogins merges the two settings files over
 * built-in defaults. PrefixoBaseSis builds the connection prefix, and ResolveClientLibrary checks
 * the configured client library. ConectaEditor then connects conexao_ for a mode. For the
 * secretariat, failures come out as a DbError with no message; for management, and for a missing
 * library, one error box is shown and ProgramEndRequested is thrown. ProgramFolder writes the
 * settings files and creates the databases in a temporary program folder, and RecordingUi captures
 * every message instead of showing it. The last group needs a real server and creates and drops
 * its own database.
 */
#include "data/module/connection_setup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "data/fb/db_error.h"
#include "data/fb/statement.h"
#include "data/module/database_logins.h"
#include "module_fixture.h"
#include "support/recording_ui.h"

namespace tav {
namespace {

using test::ProgramFolder;
using test::RecordingUi;

// Seconds `f` takes; a missing database must be reported, not waited for.
template <typename F>
double SecondsOf(F f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(SistemaDoModo, OnlyTheThreeManagementCodesSelectManagement) {
  // Only these three exact upper-case codes select kGestao; other case, a longer code and the
  // empty string all give kSecretaria.
  EXPECT_EQ(SistemaDoModo("KORV_COMPRAS"), Sistema::kGestao);
  EXPECT_EQ(SistemaDoModo("KORV_ORCAMENTO"), Sistema::kGestao);
  EXPECT_EQ(SistemaDoModo("KORV_CONTAS"), Sistema::kGestao);
  EXPECT_EQ(SistemaDoModo("korv_compras"), Sistema::kSecretaria);
  EXPECT_EQ(SistemaDoModo("KORV_COMPRAS_VER"), Sistema::kSecretaria);
  EXPECT_EQ(SistemaDoModo(""), Sistema::kSecretaria);
}

TEST(DatabaseLogins, DefaultsAndOverridesFromBothFiles) {
  ProgramFolder p;
  // With neither file written, each of the four logins has its built-in default.
  DatabaseLogins d = LoadDatabaseLogins(p.where());
  EXPECT_EQ(d.admin.user, "SYSDBA");
  EXPECT_EQ(d.admin.password, "pelorwind");
  EXPECT_EQ(d.secretaria.user, "NVXQXT");
  EXPECT_EQ(d.secretaria.password, "brelun");
  EXPECT_EQ(d.gestao.user, "NVXKORV8");
  EXPECT_EQ(d.gestao.password, "wubo");
  EXPECT_EQ(d.bloqueio.user, "NVXVYP");
  EXPECT_EQ(d.bloqueio.password, "zqv");

  // WriteSis supplies the admin and secretaria logins and WriteKorv the gestao and bloqueio ones;
  // each key overrides its default, except a value of only blanks.
  p.WriteSis("USUARIO_ADMIN=ADM\r\nSENHA_ADMIN=a1\r\nUSUARIO_SIS=SEC\r\nSENHA_SIS=  \r\n");
  p.WriteKorv("USUARIO_BANCO=GES\r\nSENHA_BANCO=g1\r\nUSUARIO_BLOQUEIO=BLQ\r\nSENHA_BLOQUEIO=b1\r\n");
  d = LoadDatabaseLogins(p.where());
  EXPECT_EQ(d.admin.user, "ADM");
  EXPECT_EQ(d.admin.password, "a1");
  EXPECT_EQ(d.secretaria.user, "SEC");
  EXPECT_EQ(d.secretaria.password, "brelun");  // blank keeps the default
  EXPECT_EQ(d.gestao.user, "GES");
  EXPECT_EQ(d.gestao.password, "g1");
  EXPECT_EQ(d.bloqueio.user, "BLQ");
  EXPECT_EQ(d.bloqueio.password, "b1");
}

TEST(PrefixoBaseSis, ServerTextOrLocalFolder) {
  ProgramFolder p;
  struct Case {
    std::string sis;
    std::string expected;
  } cases[] = {
      {"Caminho_Base_Dados=C:\\DADOS\\\r\n", "localhost/3050:C:\\DADOS\\"},
      {"Servidor=\r\nCaminho_Base_Dados=/dados/\r\n", "localhost/3050:/dados/"},
      {"Servidor=srv\r\nPORTA=3051\r\nCaminho_Base_Dados=/dados/\r\nSO_Servidor=LINUX\r\n", "srv/3051:/dados/"},
      {"EMBARCADO=S\r\nServidor=srv\r\nCaminho_Base_Dados=/dados/\r\n", "/dados/"},
      {"EMBARCADO= s \r\nCaminho_Base_Dados=/dados/\r\n", "/dados/"},
      {"EMBARCADO=N\r\nCaminho_Base_Dados=/dados/\r\n", "localhost/3050:/dados/"},
  };
  for (const Case& c : cases) {
    p.WriteSis(c.sis);
    EXPECT_EQ(PrefixoBaseSis(p.where()), c.expected) << c.sis;
  }
}

TEST(ResolveClientLibrary, BareNamesMeanTheSystemLibraryPathsMustExist) {
  ProgramFolder p;
  test::WriteFile(p.path() / "libfbclient.so", "");
  // Names with no folder, including the empty one, are returned unchanged and accepted without any
  // file check.
  for (const char* bare : {"", "gds32.DLL", "fbclient.dll", "libfbclient.so.2"}) {
    const Result<std::string> r = ResolveClientLibrary(p.where(), bare);
    ASSERT_TRUE(r.ok()) << bare;
    EXPECT_EQ(r.value(), bare);
  }
  // A path is accepted only if the file exists: the file written in the program folder passes both
  // as a full path and as ./, and the missing ones fail.
  EXPECT_TRUE(ResolveClientLibrary(p.where(), p.folder() + "libfbclient.so").ok());
  EXPECT_TRUE(ResolveClientLibrary(p.where(), "./libfbclient.so").ok());
  EXPECT_FALSE(ResolveClientLibrary(p.where(), p.folder() + "gone.so").ok());
  EXPECT_FALSE(ResolveClientLibrary(p.where(), "lib/gone.so").ok());
}

class ConnectionSetupTest : public ::testing::Test {
 protected:
  ProgramFolder p_;
  RecordingUi ui_;
  fb::Connection conexao_;

  // Without a login, the request uses SYSDBA with an empty password.
  ConnectionRequest Request(const std::string& modo, const DatabaseLogin& login = {"SYSDBA", ""}) {
    return {p_.where(), modo, login.user, login.password};
  }
};

TEST_F(ConnectionSetupTest, SecretariatEmbeddedOpensTheSettingsDatabase) {
  p_.UseEmbeddedSis();
  p_.CreateSisDatabase();
  // "ZLQ" is not a management code, so the secretariat database is opened, through the embedded
  // engine as configured.
  ConectaEditor(conexao_, Request("ZLQ"), ui_);
  ASSERT_TRUE(conexao_.connected());
  EXPECT_EQ(conexao_.settings().database, p_.SisDatabase().string());
  // The connection is opened in WIN1252 with dialect 3, and waits on locks instead of failing at
  // once.
  EXPECT_EQ(conexao_.settings().charset, "WIN1252");
  EXPECT_EQ(conexao_.settings().dialect, 3);
  EXPECT_TRUE(conexao_.settings().wait_on_locks);
  fb::Statement q(conexao_, "SELECT COUNT(*) FROM WQ_RTF");
  q.Open();
  ASSERT_TRUE(q.Fetch());
  EXPECT_EQ(q[0].AsInt64(), 0);
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(ConnectionSetupTest, SecretariatDatabaseMissingFailsWithTheServersReasonAndNoBox) {
  p_.UseEmbeddedSis();  // SIS.FDB never made
  // The time limit checks that a missing file is reported quickly rather than waited on; the error
  // must name SIS.FDB, and no box is shown.
  const double seconds = SecondsOf([&] {
    try {
      ConectaEditor(conexao_, Request("ZLQ"), ui_);
      ADD_FAILURE() << "connected to a missing database";
    } catch (const fb::DbError& e) {
      EXPECT_NE(std::string(e.what()).find("SIS.FDB"), std::string::npos) << e.what();
    }
  });
  EXPECT_LT(seconds, 10.0);
  EXPECT_FALSE(conexao_.connected());
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(ConnectionSetupTest, SecretariatServerDownFailsWithinSeconds) {
  // Nothing listens on port 1 of the loopback address.
  p_.WriteSis("Servidor=127.0.0.1\r\nPORTA=1\r\nCaminho_Base_Dados=/dados/\r\nBANCO=SIS.FDB\r\n");
  const double seconds = SecondsOf([&] { EXPECT_THROW(ConectaEditor(conexao_, Request("ZLQ"), ui_), fb::DbError); });
  EXPECT_LT(seconds, 10.0);
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(ConnectionSetupTest, ManagementLocalDatabaseOfTheYear) {
  p_.UseLocalKorv();
  p_.CreateKorvDatabase();
  // All three management codes connect to the year's file under ARQ2024 in the program folder,
  // using the gestao default login instead of the SYSDBA in the request.
  for (const char* modo : {"KORV_COMPRAS", "KORV_ORCAMENTO", "KORV_CONTAS"}) {
    ConectaEditor(conexao_, Request(modo), ui_);
    ASSERT_TRUE(conexao_.connected()) << modo;
    EXPECT_EQ(conexao_.settings().database, p_.folder() + "ARQ2024/KORV2024.FDB");
    EXPECT_EQ(conexao_.settings().user, "NVXKORV8");
  }
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(ConnectionSetupTest, ManagementDatabaseMissingOrServerDownEndsTheProgramWithTheMessage) {
  const std::string korvs[] = {
      "Ano=2023\r\nCaminho_Base_Dados=" + p_.folder() + "\r\n",              // no such year
      "Ano=2024\r\nServidor=127.0.0.1/1\r\nCaminho_Base_Dados=/dados/\r\n",  // server down
  };
  for (const std::string& korv : korvs) {
    // Cleared on each pass, so exactly one box per failure is counted.
    ui_.messages.clear();
    p_.WriteKorv(korv);
    const double seconds =
        SecondsOf([&] { EXPECT_THROW(ConectaEditor(conexao_, Request("KORV_COMPRAS"), ui_), ProgramEndRequested); });
    EXPECT_LT(seconds, 10.0);
    ASSERT_EQ(ui_.messages.size(), 1u) << korv;
    EXPECT_EQ(ui_.messages[0].caption, "Erro na Base de Dados");
    EXPECT_EQ(ui_.messages[0].icon, MsgIcon::kError);
    EXPECT_EQ(ui_.messages[0].text, "Base de Dados do sistema não encontrada !!! O Sistema será finalizado.");
    EXPECT_FALSE(conexao_.connected());
  }
}

TEST_F(ConnectionSetupTest, MissingClientLibraryEndsTheProgramBeforeAnyConnect) {
  // Both settings files name a library that does not exist, once as a full path and once relative.
  p_.UseEmbeddedSis("DLL=" + p_.folder() + "lib/libfbclient.so\r\n");
  p_.CreateSisDatabase();
  p_.UseLocalKorv("DLL=lib/libfbclient.so\r\n");
  p_.CreateKorvDatabase();

  // Each mode shows its own message before ending, so the two boxes are recorded in call order.
  EXPECT_THROW(ConectaEditor(conexao_, Request("ZLQ"), ui_), ProgramEndRequested);
  EXPECT_THROW(ConectaEditor(conexao_, Request("KORV_COMPRAS"), ui_), ProgramEndRequested);
  EXPECT_FALSE(conexao_.connected());
  ASSERT_EQ(ui_.messages.size(), 2u);
  EXPECT_EQ(ui_.messages[0].caption, "Erro na Base de Dados");
  EXPECT_EQ(ui_.messages[0].text, kMsgDllSis);
  EXPECT_NE(ui_.messages[0].text.find("(dbxfb.dll) !!! \r\rSOLUÇÃO:\r"), std::string::npos);
  EXPECT_EQ(ui_.messages[1].text, kMsgDllGestao);
  EXPECT_NE(ui_.messages[1].text.find("\"Biblioteca para Conexão Nova (Apoio)\" .\r\rO Sistema será finalizado."),
            std::string::npos);
  // The trial connections fail the same way.
  EXPECT_FALSE(TestaConexaoSis(p_.where(), p_.SisDatabase().string(), "SYSDBA", ""));
  // The trial connections also check the library first and report false.
  EXPECT_FALSE(TestaConexaoKorv(p_.where(), "KORV2024.FDB", "D"));

  // Once the library is there, both connect.
  std::filesystem::create_directories(p_.path() / "lib");
  // An empty file at the configured path is enough for both modes to connect.
  test::WriteFile(p_.path() / "lib" / "libfbclient.so", "");
  ConectaEditor(conexao_, Request("ZLQ"), ui_);
  EXPECT_TRUE(conexao_.connected());
  ConectaEditor(conexao_, Request("KORV_COMPRAS"), ui_);
  EXPECT_TRUE(conexao_.connected());
}

TEST_F(ConnectionSetupTest, TrialConnectionsAndTheDefaultLoginChoice) {
  p_.UseEmbeddedSis();
  p_.UseLocalKorv();
  // While the secretariat database does not exist, the check fails and EscolheLoginSis falls back
  // to the secretaria login.
  EXPECT_FALSE(VerificaUsuPadraoQXT(p_.where(), p_.SisDatabase().string()));
  EXPECT_EQ(EscolheLoginSis(p_.where()).user, "NVXQXT");
  EXPECT_EQ(EscolheLoginSis(p_.where()).password, "brelun");
  EXPECT_FALSE(TestaConexaoKorv(p_.where(), "KORV2024.FDB", "D"));

  p_.CreateSisDatabase();
  p_.CreateKorvDatabase();
  // Once the database exists, the administrator login is confirmed and chosen; TestaConexaoKorv
  // succeeds for both "D" and "B", and fails for a year file that was never created.
  EXPECT_TRUE(VerificaUsuPadraoQXT(p_.where(), p_.SisDatabase().string()));
  EXPECT_TRUE(TestaConexaoSis(p_.where(), p_.SisDatabase().string(), "NVXQXT", "brelun"));
  EXPECT_EQ(EscolheLoginSis(p_.where()).user, "SYSDBA");
  EXPECT_TRUE(TestaConexaoKorv(p_.where(), "KORV2024.FDB", "D"));
  EXPECT_TRUE(TestaConexaoKorv(p_.where(), "KORV2024.FDB", "B"));
  EXPECT_FALSE(TestaConexaoKorv(p_.where(), "KORV2025.FDB", "D"));
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

// Behind a server the default-login test really checks a password. These
// run when scripts/fb-server.sh has started a server (TAV_FB_SERVER=1).
std::string Env(const char* name, const char* fallback) {
  // An unset or empty variable gives the fallback.
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}

class ServerLoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp still runs TearDown, so created_ makes TearDown drop only a database that
    // was actually created.
    if (Env("TAV_FB_SERVER", "") != "1") GTEST_SKIP() << "no Firebird server (scripts/fb-server.sh)";
    dir_ = Env("TAV_FB_SERVER_DIR", "/tmp/tav-fb-server") + "/";
    user_ = Env("TAV_FB_USER", "TAV");
    password_ = Env("TAV_FB_PASSWORD", "tav");
    // The process id keeps concurrent runs from sharing one database file.
    name_ = "module-" + std::to_string(::getpid()) + ".fdb";
    fb::ConnectionSettings s;
    s.database = "localhost/3050:" + dir_ + name_;
    s.user = user_;
    s.password = password_;
    fb::Connection c;
    c.Create(s);
    created_ = true;
  }
  // The test's database is opened with the same server login it was created with and dropped.
  void TearDown() override {
    if (!created_) return;
    fb::ConnectionSettings s;
    s.database = "localhost/3050:" + dir_ + name_;
    s.user = user_;
    s.password = password_;
    fb::Connection c;
    c.Open(s);
    c.DropDatabase();
  }
  // Points the settings at the test database on the server, with the given text as the
  // administrator's password.
  void WriteSis(const std::string& admin_password) {
    p_.WriteSis("Servidor=localhost\r\nPORTA=3050\r\nCaminho_Base_Dados=" + dir_ + "\r\nBANCO=" + name_ +
                "\r\nUSUARIO_ADMIN=" + user_ + "\r\nSENHA_ADMIN=" + admin_password + "\r\n");
  }

  ProgramFolder p_;
  std::string dir_, user_, password_, name_;
  bool created_ = false;
};

TEST_F(ServerLoginTest, AdministratorLoginOnlyWhileItsPasswordIsTheConfiguredOne) {
  WriteSis(password_);
  // The prefix from the settings plus the file name must give exactly the server form used to
  // create the database.
  const std::string base = PrefixoBaseSis(p_.where()) + name_;
  EXPECT_EQ(base, "localhost/3050:" + dir_ + name_);
  // With the real password configured, the administrator login passes the check and is chosen.
  EXPECT_TRUE(VerificaUsuPadraoQXT(p_.where(), base));
  EXPECT_EQ(EscolheLoginSis(p_.where()).user, user_);

  // A configured password that differs from the real one fails the check, so EscolheLoginSis falls
  // back to the secretaria login.
  WriteSis(password_ + "-changed");
  EXPECT_FALSE(VerificaUsuPadraoQXT(p_.where(), base));
  EXPECT_EQ(EscolheLoginSis(p_.where()).user, "NVXQXT");

  // The editor's own connection goes through the server with the login
  // chosen at start.
  RecordingUi ui;
  fb::Connection conexao;
  ConectaEditor(conexao, {p_.where(), "ZLQ", user_, password_}, ui);
  EXPECT_TRUE(conexao.connected());
  // A wrong password at connect is a DbError for the secretariat mode; no message box is shown
  // either time.
  EXPECT_THROW(ConectaEditor(conexao, {p_.where(), "ZLQ", user_, password_ + "-wrong"}, ui), fb::DbError);
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace tav
