/*
 * Tests the editor data module TdmEditor against two embedded databases in one program folder: the
 * secretariat module ("ZLQ") and the management module ("KORV_COMPRAS"). The fixture creates both
 * databases and opens a separate plain connection to each, used only to seed rows and count
 * results. Each module attaches on its own at its first dataset open. The tests cover the
 * datasets' SQL and field flags against EditorDatasets(), keys with quotes bound as values,
 * generated identities, the error boxes and reconcile rules on Post and ApplyUpdates, reattaching
 * after a lost attachment, and the progress windows. RecordingUi records every box and progress
 * call for the checks.
 */
#include "data/module/dm_editor.h"

#include <gtest/gtest.h>

#include <deque>

#include "data/fb/db_error.h"
#include "data/fb/statement.h"
#include "data/fb/test_db.h"
#include "data/module/editor_sql.h"
#include "module_fixture.h"
#include "support/recording_ui.h"

namespace tav {
namespace {

using data::DatasetState;
using data::FieldType;
using test::ProgramFolder;
using test::RecordingUi;

// Expected foreign-key box; the tests append the constraint name, in double quotes, after this
// text.
const std::string kFkText =
    "Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou excluir...\r"
    "A Operação será cancelada.\r\r Erro de chave estrangeira:";
const std::string kPkText =
    "Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será cancelada.\r";
// Expected box for a required field left empty; it is shown whole, with nothing appended.
const std::string kRequiredText = "Atenção!!! \r\rCampo de Preencimento Obrigatório!!!\r\rFavor Informar um Valor";

// A secretariat and a management database in one program folder, a module
// on each, and a plain connection to each for setting rows up.
class DmEditorTest : public ::testing::Test {
 protected:
  // The settings are switched and both databases created before the seeding connections open. The
  // modules themselves stay unattached here, which OpeningAnyDatasetItselfConnectsFirst relies on.
  void SetUp() override {
    p_.UseEmbeddedSis();
    p_.UseLocalKorv();
    p_.CreateSisDatabase();
    p_.CreateKorvDatabase();
    sis_db_.Open(test::EmbeddedSettings(p_.SisDatabase()));
    korv_db_.Open(test::EmbeddedSettings(p_.KorvDatabase()));
  }

  // Runs the statements in order. A server error throws out of the loop, so the later statements
  // are not run.
  static void Run(fb::Connection& c, std::initializer_list<const char*> statements) {
    for (const char* s : statements) c.ExecuteImmediate(s);
  }
  // Returns the first column of the first row as an int64. It is used both for COUNT(*) queries
  // and for reading a generator's current value.
  static int64_t Count(fb::Connection& c, const std::string& sql) {
    fb::Statement q(c, sql);
    q.Open();
    EXPECT_TRUE(q.Fetch());
    const int64_t n = q[0].AsInt64();
    q.Close();
    return n;
  }

  ProgramFolder p_;
  RecordingUi ui_;
  fb::Connection sis_db_;
  fb::Connection korv_db_;
  // The argument order matters to the first test: datasets 0 to 6 there belong to sis_ and the
  // rest to korv_.
  TdmEditor sis_{ui_, {p_.where(), "ZLQ", "SYSDBA", ""}};
  TdmEditor korv_{ui_, {p_.where(), "KORV_COMPRAS", "", ""}};
};

TEST_F(DmEditorTest, DatasetsMatchTheTablesWithTheirKeyAndRequiredFlags) {
  data::Dataset* const sets[] = {&sis_.cdsRTF,     &sis_.cdsRTF_Modelo, &sis_.cdsPar,  &sis_.cdsDados,
                                 &sis_.cdsAutores, &sis_.cdsLOTE,       &sis_.cdsHTML, &korv_.cdsEDITOR,
                                 &korv_.cdsMRTF,   &korv_.cdsCliente};
  const std::vector<EditorDatasetSpec>& specs = EditorDatasets();
  ASSERT_EQ(specs.size(), std::size(sets));
  for (size_t i = 0; i < specs.size(); ++i) {
    data::Dataset& ds = *sets[i];
    SCOPED_TRACE(std::string(specs[i].name));
    // The command text must equal the spec's SQL exactly.
    EXPECT_EQ(ds.CommandText(), specs[i].sql);
    // Unset parameters are null: the queries open empty, with their fields.
    TdmEditor& dm = i < 7 ? sis_ : korv_;
    // Abre returns whether rows came back. No row matches the null parameters, so the result is
    // false, but the field definitions are still filled in.
    EXPECT_FALSE(dm.Abre(ds));
    for (const EditorFieldSpec& f : specs[i].fields) {
      const int at = ds.FieldIndex(f.name);
      ASSERT_GE(at, 0) << f.name;
      const data::FieldDef& def = ds.Fields()[at];
      EXPECT_EQ(def.type, f.type) << f.name;
      // The size is compared only for string fields.
      if (f.type == FieldType::kString) EXPECT_EQ(def.size, f.size) << f.name;
      EXPECT_EQ(def.key, f.key) << f.name;
      EXPECT_EQ(def.required, f.required) << f.name;
    }
  }
  EXPECT_GE(korv_.cdsCliente.FieldIndex("LICNAOENT"), 0);
  EXPECT_EQ(korv_.cdsMRTF.Fields()[korv_.cdsMRTF.FieldIndex("LISTAR")].name, "LISTAR");
}

TEST_F(DmEditorTest, DocumentTextRoundTripAndKeysBoundLiterally) {
  Run(sis_db_, {"INSERT INTO WQ_PARAMETROS (COD_EMP_PAR, CODIGO, TITULO) VALUES (1, 2, 'Decreto')"});
  // FromHost trims and parses the host texts: " 1" becomes 1 and "2 " becomes 2. The year "2024"
  // stays as text.
  const Result<DocumentKey> key = DocumentKey::FromHost(" 1", "2 ", "2024", "15");
  ASSERT_TRUE(key.ok()) << key.message();
  // There is no WQ_RTF row yet, so the result is false, but the call still attaches the module.
  EXPECT_FALSE(sis_.AbreRTF(*key));
  EXPECT_TRUE(sis_.ConexaoAtual().connected());  // the first open connected

  // A year made of a quote and SQL is a value like any other.
  const DocumentKey odd{1, 2, "1'--", 15};
  // For each key, opens the empty result, appends one row and applies it. ApplyUpdates(0) returns
  // the number of refused rows, here 0.
  for (const DocumentKey& k : {*key, odd}) {
    ASSERT_FALSE(sis_.AbreRTF(k));
    sis_.cdsRTF.Append();
    sis_.cdsRTF.FieldByName("COD_EMP_RTF") = k.EMPRESA;
    sis_.cdsRTF.FieldByName("TIPO_RTF") = k.TIPO;
    sis_.cdsRTF.FieldByName("ANO_RTF") = k.EXERCICIO;
    sis_.cdsRTF.FieldByName("NUMERO_RTF") = k.NUMERO;
    sis_.cdsRTF.FieldByName("TEXTO_RTF") = "{\\rtf1 Ação nº " + k.EXERCICIO + "}";
    sis_.cdsRTF.Post();
    EXPECT_EQ(sis_.cdsRTF.ApplyUpdates(0), 0);
  }
  EXPECT_EQ(Count(sis_db_, "SELECT COUNT(*) FROM WQ_RTF"), 2);
  EXPECT_EQ(Count(sis_db_, "SELECT COUNT(*) FROM WQ_RTF WHERE ANO_RTF = '1''--'"), 1);

  ASSERT_TRUE(sis_.AbreRTF(odd));
  EXPECT_EQ(sis_.cdsRTF.RecordCount(), 1);
  EXPECT_EQ(sis_.cdsRTF.FieldByName("TEXTO_RTF").AsString(), "{\\rtf1 Ação nº 1'--}");
  ASSERT_TRUE(sis_.AbreRTF(*key));
  EXPECT_EQ(sis_.cdsRTF.FieldByName("ANO_RTF").AsString(), "2024");
  // A year of a quote plus OR matches no row, because the key is bound as a value and not spliced
  // into the SQL.
  EXPECT_FALSE(sis_.AbreRTF({1, 2, "' OR", 15}));
  EXPECT_TRUE(ui_.messages.empty());
}

// Rejected inputs: an empty company, a non-digit type, a five-digit year, a trailing semicolon, a
// number too large for the field, and a doubled sign. Accepted inputs: surrounding spaces, a
// leading plus, an empty year and a zero number.
TEST_F(DmEditorTest, DocumentKeyFromHostTexts) {
  struct Case {
    const char *empresa, *tipo, *exercicio, *numero;
    bool ok;
  } cases[] = {
      {"1", "2", "2024", "3", true},
      {" 1 ", "+2", "", "0", true},
      {"", "2", "2024", "3", false},
      {"1", "x", "2024", "3", false},
      {"1", "2", "20245", "3", false},
      {"1", "2", "2024", "3;", false},
      {"99999999999", "2", "2024", "3", false},
      {"1", "+-2", "2024", "3", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DocumentKey::FromHost(c.empresa, c.tipo, c.exercicio, c.numero).ok(), c.ok)
        << c.empresa << "|" << c.tipo << "|" << c.exercicio << "|" << c.numero;
  const DocumentKey k = *DocumentKey::FromHost(" 1 ", "+2", "2024", "3");
  EXPECT_EQ(k, (DocumentKey{1, 2, "2024", 3}));
}

TEST_F(DmEditorTest, ManagementDocumentsGetNegativeIdentitiesAndQuotedKeysStayLiteral) {
  // Aleatorio is replaced by a queue, so the random part of each new ID_DOC is known: 5, 0 and 0
  // for the three appends.
  std::deque<int> randoms = {5, 0, 0};
  korv_.Aleatorio = [&] {
    const int r = randoms.front();
    randoms.pop_front();
    return r;
  };
  const ManagementDocumentKey quoted{1, 7, "' OR ''='"};
  // The key holds quotes; opening with it gives an empty result rather than every row.
  ASSERT_FALSE(korv_.AbreEditor(quoted));
  data::Dataset& ed = korv_.cdsEDITOR;
  std::vector<double> ids;
  for (int i = 0; i < 3; ++i) {
    ed.Append();
    // ID_DOC is already set by Append, before any other field is assigned.
    ids.push_back(ed.FieldByName("ID_DOC").AsFloat());
    ed.FieldByName("NUMERO") = 1;
    ed.FieldByName("TIPO") = 7;
    ed.FieldByName("CHAVE") = i == 0 ? quoted.CHAVE : "000001/24";
    ed.Post();
  }
  // -(rows + random + 1): the row count keeps equal random parts apart.
  EXPECT_EQ(ids, (std::vector<double>{-6, -2, -3}));
  EXPECT_EQ(ed.ApplyUpdates(0), 0);

  // Only the first row carries the quoted CHAVE, so it alone comes back, with its id -6. The other
  // two rows share "000001/24".
  ASSERT_TRUE(korv_.AbreEditor(quoted));
  EXPECT_EQ(ed.RecordCount(), 1);
  EXPECT_EQ(ed.FieldByName("ID_DOC").AsFloat(), -6);
  ASSERT_TRUE(korv_.AbreEditor({1, 7, "000001/24"}));
  EXPECT_EQ(ed.RecordCount(), 2);
}

TEST_F(DmEditorTest, TemplateCatalogueTakesCodesFromTheGeneratorOnInsertOnly) {
  // GEN_ID with an increment of 0 reads the generator without advancing it.
  const auto generator = [&] { return Count(korv_db_, "SELECT GEN_ID(GEN_MODELO_RTF, 0) FROM RDB$DATABASE"); };
  Run(korv_db_, {"ALTER SEQUENCE GEN_MODELO_RTF RESTART WITH 40"});
  data::Dataset& m = korv_.cdsMRTF;
  ASSERT_FALSE(korv_.AbreMRTF(-1));
  m.Append();
  EXPECT_EQ(m.FieldByName("CODIGO").AsInteger(), 0);
  m.FieldByName("TITULO") = "Ata de julgamento";
  m.Post();
  EXPECT_EQ(m.FieldByName("CODIGO").AsInteger(), 41);
  EXPECT_EQ(m.ApplyUpdates(0), 0);
  // The generator reads 41 after the apply, so the insert took its code from the generator, and
  // the apply did not draw a second value.
  EXPECT_EQ(generator(), 41);

  ASSERT_TRUE(korv_.AbreMRTF(41));
  // An edited row keeps its code, and the generator stays at 41.
  m.Edit();
  m.FieldByName("TITULO") = "Ata de julgamento (2)";
  m.Post();
  EXPECT_EQ(m.FieldByName("CODIGO").AsInteger(), 41);
  EXPECT_EQ(generator(), 41);  // an edit consumes no value
  EXPECT_EQ(m.ApplyUpdates(0), 0);
  EXPECT_EQ(Count(korv_db_, "SELECT COUNT(*) FROM MODELO_RTF WHERE CODIGO = 41 AND TITULO = 'Ata de julgamento (2)'"),
            1);
}

TEST_F(DmEditorTest, PostErrorShowsTheTranslationAndPropagates) {
  // The table is empty, so AbrePar returns false and leaves an empty dataset open to append into.
  ASSERT_FALSE(sis_.AbrePar(1, 1));
  sis_.cdsPar.Append();
  sis_.cdsPar.FieldByName("COD_EMP_PAR") = 1;
  // Only the company is set, so Post fails on a required field. The module shows the translated
  // box and rethrows DatasetError.
  EXPECT_THROW(sis_.cdsPar.Post(), data::DatasetError);
  EXPECT_EQ(ui_.texts(), std::vector<std::string>{kRequiredText});
  // The record stays in insert state, so the user can fill in the missing field and post again.
  EXPECT_EQ(sis_.cdsPar.State(), DatasetState::kInsert);
}

TEST_F(DmEditorTest, RefusedRowsShowTheServerErrorAndFollowTheReconcileRules) {
  // The parameter row with CODIGO 1 is referenced by a WQ_DOC row, so deleting it breaks WQ_DOC's
  // foreign key.
  Run(sis_db_, {"INSERT INTO WQ_PARAMETROS (COD_EMP_PAR, CODIGO, TITULO) VALUES (1, 1, 'Lei')",
                "INSERT INTO WQ_PARAMETROS (COD_EMP_PAR, CODIGO, TITULO) VALUES (1, 2, 'Decreto')",
                "INSERT INTO WQ_DOC (COD_EMP_DOC, INDICE_DOC, TIPO_DOC, NUMERO_DOC, ANO_DOC) "
                "VALUES (1, 10, 1, 5, '2024')"});

  // A deletion the server refuses comes back.
  ASSERT_TRUE(sis_.AbrePar(1, 1));
  sis_.cdsPar.Delete();
  EXPECT_TRUE(sis_.cdsPar.IsEmpty());
  // The refused delete is reported as one error, and the box names the dependent's constraint.
  // Afterwards the row is back and nothing stays pending.
  EXPECT_EQ(sis_.cdsPar.ApplyUpdates(-1), 1);
  EXPECT_EQ(ui_.texts(), std::vector<std::string>{kFkText + "\"FK_WQ_DOC_WQ_PARAMETROS\""});
  EXPECT_EQ(sis_.cdsPar.RecordCount(), 1);
  EXPECT_FALSE(sis_.cdsPar.UpdatesPending());

  // An insert the server refuses stays pending as edited.
  ui_.messages.clear();
  // No parameter row has type 99, so this insert breaks WQ_RTF's foreign key.
  ASSERT_FALSE(sis_.AbreRTF({1, 99, "2024", 1}));
  sis_.cdsRTF.Append();
  sis_.cdsRTF.FieldByName("COD_EMP_RTF") = 1;
  sis_.cdsRTF.FieldByName("TIPO_RTF") = 99;
  sis_.cdsRTF.FieldByName("ANO_RTF") = "2024";
  sis_.cdsRTF.FieldByName("NUMERO_RTF") = 1;
  sis_.cdsRTF.Post();
  EXPECT_EQ(sis_.cdsRTF.ApplyUpdates(-1), 1);
  EXPECT_EQ(ui_.texts(), std::vector<std::string>{kFkText + "\"FK_WQ_RTF_WQ_PARAMETROS\""});
  // Unlike the refused delete, the refused insert stays pending and keeps the values the user
  // entered.
  EXPECT_TRUE(sis_.cdsRTF.UpdatesPending());
  EXPECT_EQ(sis_.cdsRTF.FieldByName("TIPO_RTF").AsInteger(), 99);

  // cdsMRTF reconciles the same way but shows nothing.
  ui_.messages.clear();
  Run(korv_db_, {"INSERT INTO MODELO_RTF (CODIGO, TITULO) VALUES (3, 'Edital')"});
  ASSERT_TRUE(korv_.AbreMRTF(3));
  // The row is removed behind the open dataset, so the update applies to nothing. It is counted as
  // refused, but cdsMRTF shows no box.
  Run(korv_db_, {"DELETE FROM MODELO_RTF WHERE CODIGO = 3"});
  korv_.cdsMRTF.Edit();
  korv_.cdsMRTF.FieldByName("TITULO") = "Edital novo";
  korv_.cdsMRTF.Post();
  EXPECT_EQ(korv_.cdsMRTF.ApplyUpdates(-1), 1);
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_TRUE(korv_.cdsMRTF.UpdatesPending());
  EXPECT_EQ(korv_.cdsMRTF.FieldByName("TITULO").AsString(), "Edital novo");
}

TEST_F(DmEditorTest, ASaveWithNoToleranceShowsTheRefusedRowOnceAndKeepsEveryChange) {
  Run(sis_db_, {"INSERT INTO WQ_PARAMETROS (COD_EMP_PAR, CODIGO, TITULO) VALUES (1, 2, 'Decreto')",
                "INSERT INTO WQ_RTF (COD_EMP_RTF, TIPO_RTF, ANO_RTF, NUMERO_RTF, TEXTO_RTF) "
                "VALUES (1, 2, '2024', 7, 'antigo')"});
  data::Dataset& rtf = sis_.cdsRTF;
  ASSERT_TRUE(sis_.AbreRTF({1, 2, "2024", 7}));
  rtf.Edit();
  rtf.FieldByName("TEXTO_RTF") = "novo";
  rtf.Post();
  rtf.Append();  // the same key again: the server refuses it
  rtf.FieldByName("COD_EMP_RTF") = 1;
  rtf.FieldByName("TIPO_RTF") = 2;
  rtf.FieldByName("ANO_RTF") = "2024";
  rtf.FieldByName("NUMERO_RTF") = 7;
  rtf.Post();
  // With tolerance 0, one row is refused and one box is shown. Both the edit and the duplicate
  // insert stay pending, and the stored text is still the old one.
  EXPECT_EQ(rtf.ApplyUpdates(0), 1);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].caption, "Erro");
  EXPECT_EQ(ui_.messages[0].text.rfind(kPkText, 0), 0u) << ui_.messages[0].text;
  EXPECT_NE(ui_.messages[0].text.find("PK_WQ_RTF"), std::string::npos);
  EXPECT_EQ(rtf.ChangeCount(), 2);
  EXPECT_EQ(Count(sis_db_, "SELECT COUNT(*) FROM WQ_RTF WHERE CAST(TEXTO_RTF AS VARCHAR(10)) = 'antigo'"), 1);

  // Without the duplicate the same save goes through, silently.
  ui_.messages.clear();
  // Locate may land on either row with this key, the original or the inserted copy. One step
  // forward reaches the inserted one.
  ASSERT_TRUE(rtf.Locate("COD_EMP_RTF;TIPO_RTF;ANO_RTF;NUMERO_RTF", {1, 2, "2024", 7}));
  if (rtf.RecordStatus() != data::UpdateStatus::kInserted) rtf.Next();
  ASSERT_EQ(rtf.RecordStatus(), data::UpdateStatus::kInserted);
  // Deleting the inserted, unapplied row removes it from the pending changes, leaving only the
  // edit to apply.
  rtf.Delete();
  EXPECT_EQ(rtf.ApplyUpdates(0), 0);
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(Count(sis_db_, "SELECT COUNT(*) FROM WQ_RTF WHERE CAST(TEXTO_RTF AS VARCHAR(10)) = 'novo'"), 1);
}

TEST_F(DmEditorTest, OpeningAnyDatasetItselfConnectsFirst) {
  Run(sis_db_, {"INSERT INTO WQ_PARAMETROS (COD_EMP_PAR, CODIGO, TITULO) VALUES (1, 2, 'Decreto')"});
  // The fixture's seeding connections are not the modules' connections, so the module starts
  // unattached.
  ASSERT_FALSE(sis_.ConexaoAtual().connected());
  sis_.cdsAux.SetCommandText("SELECT TITULO FROM WQ_PARAMETROS");
  sis_.cdsAux.Open();
  EXPECT_TRUE(sis_.ConexaoAtual().connected());
  EXPECT_EQ(sis_.cdsAux.FieldByName("TITULO").AsString(), "Decreto");

  ASSERT_FALSE(korv_.ConexaoAtual().connected());
  // Opening cdsMRTF directly, not through Abre, still attaches the module first.
  korv_.cdsMRTF.Open();
  EXPECT_TRUE(korv_.ConexaoAtual().connected());
  EXPECT_TRUE(korv_.cdsMRTF.IsEmpty());

  // The set-up runs at that first open, with the settings as they are then.
  TdmEditor late{ui_, {p_.where(), "KORV_COMPRAS", "", ""}};
  p_.WriteKorv("Ano=2031\r\nCaminho_Base_Dados=" + p_.folder() + "\r\n");
  // The failed set-up shows one box and throws ProgramEndRequested, and the dataset stays closed.
  EXPECT_THROW(late.cdsCliente.Open(), ProgramEndRequested);
  EXPECT_FALSE(late.cdsCliente.Active());
  EXPECT_EQ(ui_.texts(), std::vector<std::string>{"Base de Dados do sistema não encontrada !!! O Sistema será finalizado."});
}

TEST_F(DmEditorTest, AuthorsInTheOrderOfTheUnionAllForOneIndex) {
  // Index 10 gets one author of each kind, and index 11 one more. The 'M' row refers to code 9,
  // which has no row behind it.
  Run(sis_db_, {
                   "INSERT INTO WQ_PARAMETROS (COD_EMP_PAR, CODIGO) VALUES (1, 1)",
                   "INSERT INTO WQ_DOC (COD_EMP_DOC, INDICE_DOC, TIPO_DOC, NUMERO_DOC, ANO_DOC) "
                   "VALUES (1, 10, 1, 5, '2024')",
                   "INSERT INTO WQ_DOC (COD_EMP_DOC, INDICE_DOC, TIPO_DOC, NUMERO_DOC, ANO_DOC) "
                   "VALUES (1, 11, 1, 6, '2024')",
                   "INSERT INTO WQ_VEREADORES (CODIGO_VER, NOME_VER) VALUES (1, 'Ana Lima')",
                   "INSERT INTO WQ_SECRETARIO (CODIGO_SEC, NOME_SEC) VALUES (2, 'Bruno Reis')",
                   "INSERT INTO WQ_PRESIDENTE (CODIGO_PRS, NOME_PRS) VALUES (3, 'Carla Dias')",
                   "INSERT INTO WQ_COMISSOES (CODIGO_COM, DESCRICAO_COM) VALUES (4, 'Finanças')",
                   "INSERT INTO WQ_AUTORES (CODIGO_AUT, INDICE_AUT, TIPO_AUT, COD_COM_AUT) VALUES (1, 10, 'C', 4)",
                   "INSERT INTO WQ_AUTORES (CODIGO_AUT, INDICE_AUT, TIPO_AUT, COD_PRS_AUT) VALUES (2, 10, 'P', 3)",
                   "INSERT INTO WQ_AUTORES (CODIGO_AUT, INDICE_AUT, TIPO_AUT, COD_SEC_AUT) VALUES (3, 10, 'S', 2)",
                   "INSERT INTO WQ_AUTORES (CODIGO_AUT, INDICE_AUT, TIPO_AUT, COD_MSA_AUT) VALUES (4, 10, 'M', 9)",
                   "INSERT INTO WQ_AUTORES (CODIGO_AUT, INDICE_AUT, TIPO_AUT, COD_VER_AUT) VALUES (5, 10, 'V', 1)",
                   "INSERT INTO WQ_AUTORES (CODIGO_AUT, INDICE_AUT, TIPO_AUT, COD_VER_AUT) VALUES (6, 11, 'V', 1)",
               });
  ASSERT_TRUE(sis_.AbreAutores(10));
  std::vector<std::string> rows;
  data::Dataset& a = sis_.cdsAutores;
  for (a.First(); !a.Eof(); a.Next())
    rows.push_back(a.FieldByName("CODIGO").AsString() + " " + a.FieldByName("NOME").AsString() + " / " +
                   a.FieldByName("TIPO").AsString());
  // Rows come in the order of the UNION ALL branches, not of CODIGO_AUT. The 'M' author keeps its
  // code 9 with a fixed name and type.
  EXPECT_EQ(rows, (std::vector<std::string>{"1 Ana Lima / VEREADOR", "9 MESA DIRETORA / MESA DIRETORA",
                                            "2 Bruno Reis / SECRETARIA", "3 Carla Dias / PRESIDENCIA",
                                            "4 Finanças / COMISSAO"}));
  ASSERT_TRUE(sis_.AbreAutores(11));
  EXPECT_EQ(a.RecordCount(), 1);
  // No author has index 12, so the result is false.
  EXPECT_FALSE(sis_.AbreAutores(12));
}

TEST_F(DmEditorTest, BatchAndYearListsInNumberOrder) {
  Run(sis_db_, {"INSERT INTO WQ_PARAMETROS (COD_EMP_PAR, CODIGO) VALUES (1, 1)",
                "INSERT INTO WQ_PARAMETROS (COD_EMP_PAR, CODIGO) VALUES (1, 2)"});
  const struct {
    int indice, tipo, numero;
    const char* ano;
    int lote;
  } docs[] = {{1, 1, 3, "2024", 7}, {2, 1, 1, "2024", 7}, {3, 2, 2, "2024", 7}, {4, 1, 2, "2023", 8}};
  for (const auto& d : docs) {
    fb::Statement ins(sis_db_,
                      "INSERT INTO WQ_DOC (COD_EMP_DOC, INDICE_DOC, TIPO_DOC, NUMERO_DOC, ANO_DOC, LOTE_DOC) "
                      "VALUES (1, :I, :T, :N, :A, :L)");
    ins.SetParam("I", d.indice);
    ins.SetParam("T", d.tipo);
    ins.SetParam("N", d.numero);
    ins.SetParam("A", d.ano);
    ins.SetParam("L", d.lote);
    ins.Execute();
  }
  const auto numbers = [](data::Dataset& ds) {
    std::vector<int64_t> out;
    for (ds.First(); !ds.Eof(); ds.Next()) out.push_back(ds.FieldByName("NUMERO_DOC").AsInteger());
    return out;
  };
  ASSERT_TRUE(sis_.AbreLote(7));
  // The batch list comes back sorted by number, not in insertion order.
  EXPECT_EQ(numbers(sis_.cdsLOTE), (std::vector<int64_t>{1, 2, 3}));
  ASSERT_TRUE(sis_.AbreHTML("2024", 1, 1));
  // The type-2 document and the 2023 one are left out, leaving numbers 1 and 3 in order.
  EXPECT_EQ(numbers(sis_.cdsHTML), (std::vector<int64_t>{1, 3}));
  // A quoted year is bound as a value and matches no document.
  EXPECT_FALSE(sis_.AbreHTML("'OR'", 1, 1));
}

TEST_F(DmEditorTest, QueryVehiclesRunTheCallersSql) {
  Run(korv_db_, {"INSERT INTO CADCLI (ID, LICNAOENT, EST) VALUES (1, 'S', 'SP')"});
  // qrAux runs whatever SQL the caller sets. Field lookup ignores case, so "est" finds EST.
  korv_.qrAux.SetSql("SELECT EST FROM CADCLI WHERE ID = :ID");
  korv_.qrAux.SetParam("ID", 1);
  korv_.qrAux.Open();
  ASSERT_FALSE(korv_.qrAux.Eof());
  EXPECT_EQ(korv_.qrAux.Field("est").AsString(), "SP");
  korv_.qrAux.Next();
  EXPECT_TRUE(korv_.qrAux.Eof());
  korv_.qrAux.Close();

  korv_.qrAtualiza.SetSql("UPDATE CADCLI SET BLOQMSG = :MSG");
  korv_.qrAtualiza.SetParam("MSG", "'; DELETE FROM CADCLI; --");
  EXPECT_EQ(korv_.qrAtualiza.Execute(), 1);

  korv_.cdsAux.SetCommandText("SELECT ID, BLOQMSG FROM CADCLI");
  ASSERT_TRUE(korv_.Abre(korv_.cdsAux));
  EXPECT_EQ(korv_.cdsAux.FieldByName("BLOQMSG").AsString(), "'; DELETE FROM CADCLI; --");
  // With no arguments, AbreCliente returns the single CADCLI row.
  ASSERT_TRUE(korv_.AbreCliente());
  EXPECT_EQ(korv_.cdsCliente.FieldByName("LICNAOENT").AsString(), "S");
}

TEST_F(DmEditorTest, OpeningOnAMissingManagementDatabaseEndsTheProgram) {
  // This year points the management module at a database that was never created, so the first open
  // shows one box and throws ProgramEndRequested.
  p_.WriteKorv("Ano=2030\r\nCaminho_Base_Dados=" + p_.folder() + "\r\n");
  EXPECT_THROW(korv_.AbreEditor({1, 1, "x"}), ProgramEndRequested);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, "Base de Dados do sistema não encontrada !!! O Sistema será finalizado.");
}

// Kills every attachment of `database` but the one that does it, as an
// administrator would (or as a server restart does).
void KillAttachments(const std::filesystem::path& database) {
  fb::Connection admin;
  admin.Open(test::EmbeddedSettings(database));
  // Removing rows from MON$ATTACHMENTS disconnects those attachments. The CURRENT_CONNECTION test
  // keeps this one alive.
  admin.ExecuteImmediate("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
}

TEST_F(DmEditorTest, ALostAttachmentIsDroppedAndTheNextUseAttachesAgain) {
  Run(sis_db_, {"INSERT INTO WQ_PARAMETROS (COD_EMP_PAR, CODIGO, TITULO) VALUES (1, 2, 'Decreto')"});
  sis_db_.Close();
  korv_db_.Close();
  struct Case {
    const char* name;
    TdmEditor* dm;
    data::Dataset* ds;
    std::filesystem::path database;
  } cases[] = {{"secretariat", &sis_, &sis_.cdsAux, p_.SisDatabase()},
               {"management", &korv_, &korv_.cdsMRTF, p_.KorvDatabase()}};
  sis_.cdsAux.SetCommandText("SELECT TITULO FROM WQ_PARAMETROS");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first use attaches the module; its result is not checked.
    c.dm->Abre(*c.ds);
    KillAttachments(c.database);
    // The use that meets the dead attachment fails with the server's text...
    try {
      // This use meets the killed attachment and must throw a DbError flagged as a lost
      // connection.
      c.dm->Abre(*c.ds);
      ADD_FAILURE() << "the killed attachment still worked";
    } catch (const fb::DbError& e) {
      EXPECT_TRUE(e.IsConnectionLost()) << e.what();
    }
    // ...and the next one attaches again.
    EXPECT_NO_THROW(c.dm->Abre(*c.ds));
    EXPECT_FALSE(c.dm->ConexaoAtual().lost());
  }
  EXPECT_EQ(sis_.cdsAux.FieldByName("TITULO").AsString(), "Decreto");

  // A management database that is not back yet fails the use with the
  // server's text; the program goes on (no box saying that it ends).
  KillAttachments(p_.KorvDatabase());
  EXPECT_THROW(korv_.Abre(korv_.cdsMRTF), fb::DbError);
  // The file is renamed only after the helper waits for the engine to close it.
  fb::test::WaitUntilTheEngineClosed(p_.KorvDatabase());
  const std::filesystem::path away = p_.path() / "fora.fdb";
  std::filesystem::rename(p_.KorvDatabase(), away);
  // With the file gone, reattaching throws DbError, not ProgramEndRequested, and the module stays
  // unattached. Once the file is back, the next use works.
  EXPECT_THROW(korv_.Abre(korv_.cdsMRTF), fb::DbError);
  EXPECT_FALSE(korv_.ConexaoAtual().connected());
  std::filesystem::rename(away, p_.KorvDatabase());
  EXPECT_NO_THROW(korv_.Abre(korv_.cdsMRTF));
  // Neither failure produced a box; only a missing database at first open ends the program.
  EXPECT_TRUE(ui_.messages.empty()) << ui_.texts().front();
}

TEST(DmEditorProgress, WindowSequence) {
  ProgramFolder p;
  RecordingUi ui;
  TdmEditor dm(ui, {p.where(), "ZLQ", "", ""});
  // Hiding a window that was never shown records no progress and runs no pending events.
  dm.ShowCarregando(false, "", 0, 0);  // never shown: nothing at all
  EXPECT_TRUE(ui.progress.empty());
  EXPECT_EQ(ui.pending_events_runs, 0);

  // The expected ProgressState reads as visible, title, bar shown, maximum and position.
  struct Step {
    bool visible;
    const char* titulo;
    int parte, total;
    ProgressState expected;
  } steps[] = {
      {true, "X", 0, 0, {true, "X", false, 0, 0}}, {true, "X", 3, 10, {true, "X", true, 10, 3}},  // the bar at 30 %
      {true, "Y", 0, 5, {true, "Y", true, 5, 3}},  {true, "Y", 4, 0, {true, "Y", true, 5, 4}},
      {true, "Z", 0, 0, {true, "Z", false, 0, 0}}, {false, "", 0, 0, {false, "", false, 0, 0}},
  };
  for (const Step& s : steps) {
    dm.ShowCarregando(s.visible, s.titulo, s.parte, s.total);
    ASSERT_FALSE(ui.progress.empty());
    EXPECT_EQ(ui.progress.back(), s.expected) << s.titulo << " " << s.parte << "/" << s.total;
    EXPECT_EQ(dm.Carregando(), s.expected);
  }
  EXPECT_EQ(ui.progress.size(), std::size(steps));
  // Six steps ran pending events five times; the initial hide, which came before any show, ran
  // none.
  EXPECT_EQ(ui.pending_events_runs, 5);

  // Hiding the dictionary window before it was ever shown records nothing. A show followed by a
  // hide records two entries.
  dm.ShowCarregandoDic(false, "");
  EXPECT_TRUE(ui.dictionary_progress.empty());
  dm.ShowCarregandoDic(true, "Carregando dicionário...");
  dm.ShowCarregandoDic(false, "");
  EXPECT_EQ(ui.dictionary_progress,
            (std::vector<std::pair<bool, std::string>>{{true, "Carregando dicionário..."}, {false, ""}}));
}

TEST(DmEditorProgress, WindowsNeverRaise) {
  ProgramFolder p;
  struct BrokenUi : RecordingUi {
    // The UI's progress setters throw; both ShowCarregando and ShowCarregandoDic must keep that
    // from escaping, whether showing or hiding.
    void SetProgress(const ProgressState&) override { throw std::runtime_error("gone"); }
    void SetDictionaryProgress(bool, const std::string&) override { throw std::runtime_error("gone"); }
  } broken;
  TdmEditor dm(broken, {p.where(), "ZLQ", "", ""});
  EXPECT_NO_THROW(dm.ShowCarregando(true, "X", 1, 2));
  EXPECT_NO_THROW(dm.ShowCarregando(false, "", 0, 0));
  EXPECT_NO_THROW(dm.ShowCarregandoDic(true, "D"));
  EXPECT_NO_THROW(dm.ShowCarregandoDic(false, ""));
}

}  // namespace
}  // namespace tav
