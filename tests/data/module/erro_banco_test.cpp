#include "data/module/erro_banco.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/ci_string.h"
#include "data/fb/connection.h"
#include "data/fb/db_error.h"
#include "data/fb/statement.h"
#include "module_fixture.h"
#include "support/recording_ui.h"

namespace tav {
namespace {

using test::ProgramFolder;
using test::RecordingUi;

const std::string kFkText =
    "Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou excluir...\r"
    "A Operação será cancelada.\r\r Erro de chave estrangeira:";
const std::string kPkText =
    "Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será cancelada.\r";
const std::string kRequiredText = "Atenção!!! \r\rCampo de Preencimento Obrigatório!!!\r\rFavor Informar um Valor";
const std::string kGeneric = "Ocorreram Problemas...\r";

TEST(ExtraiNomeRestricao, CopiesUpToTheNextQuote) {
  struct Case {
    int pos;
    std::string msg;
    std::string expected;
  } cases[] = {
      {13, "constraint \"FK_PROD\" on table \"X\"", "\"FK_PROD\""},
      {3, "a FK_PROD", "\"FK_PROD"},  // no closing quote: to the end
      {1, "\"", "\"\""},              // the first character is the quote
      {10, "short", "\""},            // past the end
      {0, "ab\"c", "\"ab\""},         // before the start counts as 1
  };
  for (const Case& c : cases) EXPECT_EQ(ExtraiNomeRestricao(c.pos, c.msg), c.expected) << c.msg;
}

class TraduzErroBancoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    p_.UseEmbeddedSis();
    p_.WriteKorv("Ano=2024\r\n");
  }

  std::vector<std::string> Boxes(const std::string& message) {
    ui_.messages.clear();
    EXPECT_TRUE(TraduzErroBanco(ui_, p_.where(), message));
    for (const MessageRequest& m : ui_.messages) {
      EXPECT_EQ(m.caption, "Erro");
      EXPECT_EQ(m.icon, MsgIcon::kError);
      EXPECT_EQ(m.buttons, MsgButtons::kOk);
      EXPECT_TRUE(m.owned);
    }
    return ui_.texts();
  }

  // The server's text for what `f` does wrong.
  static std::string ServerMessage(const std::function<void()>& f) {
    try {
      f();
    } catch (const fb::DbError& e) {
      return e.what();
    }
    ADD_FAILURE() << "the server accepted it";
    return {};
  }

  // The management database the lock check reads: the sis.ini folder with
  // the KORV file name of the year.
  void MakeLockDatabase(const std::string& bloqbanco, const std::string& nome, const std::string& msg) {
    const std::filesystem::path path = p_.path() / "KORV2024.FDB";
    test::CreateDatabase(path, "management.sql");
    fb::Connection c;
    c.Open(test::EmbeddedSettings(path));
    fb::Statement ins(c, "INSERT INTO CADCLI (ID, BLOQBANCO, BLOQNOME, BLOQMSG) VALUES (1, :B, :N, :M)");
    ins.SetParam("B", bloqbanco);
    ins.SetParam("N", nome);
    ins.SetParam("M", msg);
    ins.Execute();
  }

  ProgramFolder p_;
  RecordingUi ui_;
};

TEST_F(TraduzErroBancoTest, RealConstraintViolationsOfTheServer) {
  p_.CreateSisDatabase();
  fb::Connection c;
  c.Open(test::EmbeddedSettings(p_.SisDatabase()));
  c.ExecuteImmediate("INSERT INTO WQ_PARAMETROS (COD_EMP_PAR, CODIGO, TITULO) VALUES (1, 1, 'Lei')");
  c.ExecuteImmediate(
      "INSERT INTO WQ_DOC (COD_EMP_DOC, INDICE_DOC, TIPO_DOC, NUMERO_DOC, ANO_DOC) VALUES (1, 10, 1, 5, '2024')");

  // Foreign key: the box ends with the constraint's name in its quotes.
  const std::string fk = ServerMessage([&] {
    c.ExecuteImmediate("INSERT INTO WQ_RTF (COD_EMP_RTF, NUMERO_RTF, ANO_RTF, TIPO_RTF) VALUES (1, 1, '2024', 99)");
  });
  EXPECT_EQ(Boxes(fk), std::vector<std::string>{kFkText + "\"FK_WQ_RTF_WQ_PARAMETROS\""}) << fk;

  // Deleting a row others depend on names the dependent's constraint.
  const std::string fk_delete =
      ServerMessage([&] { c.ExecuteImmediate("DELETE FROM WQ_PARAMETROS WHERE CODIGO = 1"); });
  EXPECT_EQ(Boxes(fk_delete), std::vector<std::string>{kFkText + "\"FK_WQ_DOC_WQ_PARAMETROS\""}) << fk_delete;

  // Primary key: the whole message, upper-cased.
  const std::string pk = ServerMessage(
      [&] { c.ExecuteImmediate("INSERT INTO WQ_PARAMETROS (COD_EMP_PAR, CODIGO, TITULO) VALUES (1, 1, 'de novo')"); });
  ASSERT_NE(pk.find("PK_WQ_PARAMETROS"), std::string::npos) << pk;
  EXPECT_EQ(Boxes(pk), std::vector<std::string>{kPkText + AsciiUpper(pk)});

  // A unique index: the same box.
  const std::string unique = ServerMessage([&] {
    c.ExecuteImmediate(
        "INSERT INTO WQ_DOC (COD_EMP_DOC, INDICE_DOC, TIPO_DOC, NUMERO_DOC, ANO_DOC) VALUES (1, 11, 1, 5, '2024')");
  });
  ASSERT_NE(unique.find("unique index"), std::string::npos) << unique;
  EXPECT_EQ(Boxes(unique), std::vector<std::string>{kPkText + AsciiUpper(unique)});

  // The server's not-null text is none of the patterns: the generic box.
  const std::string not_null =
      ServerMessage([&] { c.ExecuteImmediate("INSERT INTO WQ_PARAMETROS (COD_EMP_PAR, CODIGO) VALUES (1, NULL)"); });
  EXPECT_EQ(Boxes(not_null), std::vector<std::string>{kGeneric + not_null});
}

TEST_F(TraduzErroBancoTest, PatternsInOrderOneBoxPerCheck) {
  struct Case {
    std::string message;
    std::vector<std::string> boxes;
  } cases[] = {
      {"violation of FOREIGN KEY constraint \"FK_PROD\" on table \"PROD\"", {kFkText + "\"FK_PROD\""}},
      // Both keys: foreign first, then primary.
      {"fk_a \"x\" and \"PK_B\"", {kFkText + "\"fk_a \"", kPkText + "FK_A \"X\" AND \"PK_B\""}},
      // Only a..z change case; accented letters stay.
      {"pk_ação é", {kPkText + "PK_AçãO é"}},
      {"Field 'CODIGO' must have a value", {kRequiredText}},
      {"check VALOR_MENOR_ANULADO\" failed",
       {"Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo devido já existir uma "
        "anulação! \rA Operação será cancelada.\r\r Checagem:\"VALOR_MENOR_ANULADO\""}},
      {"deadlock", {kGeneric + "deadlock"}},
      {"", {kGeneric}},
  };
  for (const Case& c : cases) EXPECT_EQ(Boxes(c.message), c.boxes) << c.message;
}

TEST_F(TraduzErroBancoTest, MaintenanceLockReadsCadcli) {
  MakeLockDatabase("S", "Maria O'Neil", "Backup; DROP TABLE CADCLI; --");
  // The suite's lock raises an exception whose Portuguese text arrives
  // through the code-page conversion.
  fb::Connection db;
  db.Open(test::EmbeddedSettings(p_.path() / "KORV2024.FDB"));
  db.ExecuteImmediate("CREATE EXCEPTION E_BLOQUEIO 'Operação não permitida, banco de dados bloqueado!'");
  const std::string lock_msg =
      ServerMessage([&] { db.ExecuteImmediate("EXECUTE BLOCK AS BEGIN EXCEPTION E_BLOQUEIO; END"); });
  ASSERT_NE(lock_msg.find("Operação não permitida"), std::string::npos) << lock_msg;
  db.Close();
  EXPECT_EQ(Boxes(lock_msg),
            std::vector<std::string>{
                "Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\rA Operação será "
                "cancelada.\r\rUsuário responsável pelo bloqueio: Maria O'Neil\rMensagem do usuário: Backup; DROP "
                "TABLE CADCLI; --\r\rErro:" +
                lock_msg});

  fb::Connection c;
  c.Open(test::EmbeddedSettings(p_.path() / "KORV2024.FDB"));
  c.ExecuteImmediate("UPDATE CADCLI SET BLOQBANCO = 'N'");
  c.Close();
  // Not locked: the message itself, once, and no generic box.
  EXPECT_EQ(Boxes("Falha catastrófica no servidor"), std::vector<std::string>{"Falha catastrófica no servidor"});
}

TEST_F(TraduzErroBancoTest, LockCheckThatCannotReadGivesTheGenericBox) {
  // No management database at all.
  EXPECT_EQ(Boxes("FALHA CATASTRóFICA"), std::vector<std::string>{kGeneric + "FALHA CATASTRóFICA"});
  // A failed lock check adds the generic box even after another box.
  EXPECT_EQ(Boxes("FK_X\" falha catastrófica"),
            (std::vector<std::string>{kFkText + "\"FK_X\"", kGeneric + "FK_X\" falha catastrófica"}));
}

TEST_F(TraduzErroBancoTest, AUiThatThrowsDoesNotEscape) {
  struct ThrowingUi : test::RecordingUi {
    MsgAnswer ShowMessage(const MessageRequest&) override { throw std::runtime_error("no screen"); }
  } ui;
  EXPECT_TRUE(TraduzErroBanco(ui, p_.where(), "FK_A"));
}

}  // namespace
}  // namespace tav
