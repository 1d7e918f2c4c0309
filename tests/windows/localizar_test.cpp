/*
 * Exercises the document search window against a fresh copy of the demo database for each test. It
 * covers the term filter that turns typed words into escaped, bound LIKE patterns, the type list,
 * and searches that combine type, year, number and words. It also covers the messages that stop a
 * search, row ordering by title clicks, the preview precondition, and importing a found document's
 * text into another record. Results are read back through the window's row list and messages
 * through the recording UI, which must stay empty whenever a search is expected to succeed.
 */
#include "windows/localizar.h"

#include <gtest/gtest.h>

#include <set>

#include "data/fb/statement.h"
#include "support/recording_ui.h"
#include "windows/demo_database.h"

namespace tav::windows {
namespace {

using test::DemoDatabase;
using test::RecordingUi;

// Each term is trimmed and upper-cased, and its own %, _ and backslash characters are escaped with
// a backslash before it is wrapped in %. For example, 50% becomes %50\%%, so the percent sign
// matches only itself.
TEST(FiltroPalavrasTest, TermsBecomeEscapedBoundPatterns) {
  struct Case {
    std::string words;
    std::vector<std::string> patterns;
  };
  // The last case shows a trailing semicolon producing an empty term, bound as %%, which matches
  // any summary. The quote passes through unchanged because it is bound as a value rather than
  // spliced into the SQL.
  const Case cases[] = {
      {"contrato; obra", {"%CONTRATO%", "%OBRA%"}},
      {"  licitação ", {"%LICITAÇÃO%"}},
      {"50%", {"%50\\%%"}},
      {"a_b", {"%A\\_B%"}},
      {"c:\\x", {"%C:\\\\X%"}},
      {"O'Brien;", {"%O'BRIEN%", "%%"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    const SqlCondition cond = FiltroPalavras("A.EMENTA_DOC", c.words);
    ASSERT_EQ(cond.params.size(), c.patterns.size());
    for (size_t i = 0; i < c.patterns.size(); ++i) EXPECT_EQ(cond.params[i].second.text(), c.patterns[i]);
    // Nothing the user typed reaches the SQL text.
    EXPECT_EQ(cond.sql.find('%'), std::string::npos);
    // Looking for a fragment of the upper-cased name catches the term if it were spliced into the
    // SQL in the form the pattern takes.
    EXPECT_EQ(cond.sql.find("BRIEN"), std::string::npos);
  }
  // Terms are joined with AND. Each term upper-cases the column, casts its parameter to the same
  // width, and uses backslash as the escape character. Parameters are named PALAVRA followed by
  // the term's index.
  EXPECT_EQ(FiltroPalavras("A.EMENTA_DOC", "x;y").sql,
            " (Upper(A.EMENTA_DOC) LIKE CAST(:PALAVRA0 AS VARCHAR(1000)) ESCAPE '\\') AND"
            " (Upper(A.EMENTA_DOC) LIKE CAST(:PALAVRA1 AS VARCHAR(1000)) ESCAPE '\\')");
}

// Zero records is spelled out rather than shown as a number. Rows 1 and 2 get different
// backgrounds. Row 2 with the first flag and row 1 with the second flag give the same colour. The
// types list has its own function, which returns a further colour when both flags are set.
TEST(LocalizarTextsTest, RecordCountAndRowColours) {
  EXPECT_EQ(TextoRegistros(0), " Nenhum Registros");
  EXPECT_EQ(TextoRegistros(1), " 1 Registros");
  EXPECT_EQ(TextoRegistros(12), " 12 Registros");
  EXPECT_EQ(CorFundoLinha(1, false, false), (Rgb{215, 232, 227}));
  EXPECT_EQ(CorFundoLinha(2, false, false), (Rgb{245, 250, 248}));
  EXPECT_EQ(CorFundoLinha(2, true, false), (Rgb{146, 201, 201}));
  EXPECT_EQ(CorFundoLinha(1, false, true), (Rgb{146, 201, 201}));
  EXPECT_EQ(CorFundoLinhaTipos(3, false, false), (Rgb{215, 232, 227}));
  EXPECT_EQ(CorFundoLinhaTipos(3, true, true), (Rgb{83, 166, 167}));
}

// Each test builds its own database copy, so rows inserted or updated by one test never reach
// another.
class LocalizarTest : public ::testing::Test {
 protected:
  DemoDatabase db;
  RecordingUi ui;
  // db is declared before win, so the connection exists when win is constructed.
  Localizar win{ui, db.connection(), 1};

  // Fills only the words field and leaves year and number blank, with the type set to the list's
  // first entry. Going by how the tests fill it, the field order is type title, type value, year,
  // number, words.
  FiltroBusca Palavras(const std::string& words) { return {"TODOS...", "0", "", "", words}; }
  // Collects row numbers as a set, so the assertions ignore the order of the results.
  std::set<int> Numeros() {
    std::set<int> out;
    for (const auto& d : win.linhas()) out.insert(d.numero);
    return out;
  }
  // Inserts a type 1 summary for year 2027 with the given index, number and text. These are bound
  // as parameters, so quotes and backslashes in the text arrive intact.
  void Insere(int indice, int numero, const std::string& ementa) {
    fb::Statement s(db.connection(),
                    "INSERT INTO WQ_DOC (COD_EMP_DOC, INDICE_DOC, TIPO_DOC, NUMERO_DOC, ANO_DOC, EMENTA_DOC, STATUS_DOC)"
                    " VALUES (1, :I, 1, :N, '2027', :E, 'S')");
    s.SetParam("I", indice);
    s.SetParam("N", numero);
    s.SetParam("E", ementa);
    s.Execute();
  }
};

TEST_F(LocalizarTest, TypeListStartsWithTodosAndSelectsTheSessionType) {
  // CarregaTipos returns the index to select: the entry whose value matches the given type, or 0
  // (the first entry) when none matches, as with 999.
  const int sel = win.CarregaTipos("2");
  ASSERT_GT(win.tipos().size(), 1u);
  EXPECT_EQ(win.tipos()[0].titulo, "TODOS...");
  EXPECT_EQ(win.tipos()[0].valor, "0");
  EXPECT_EQ(win.tipos()[sel].valor, "2");
  EXPECT_EQ(win.CarregaTipos("999"), 0);
}

TEST_F(LocalizarTest, TwoTermsAccentsAnyOrderAndCase) {
  // "Institui a Semana Municipal de Conscientização sobre o Uso Racional da Água."
  ASSERT_TRUE(win.Pesquisar(Palavras("água; conscientização")));
  EXPECT_EQ(Numeros(), std::set<int>{13});
  EXPECT_EQ(win.Registros(), " 1 Registros");
  EXPECT_EQ(win.linhas()[0].ano, "2026");
  EXPECT_EQ(win.linhas()[0].doc, 1);

  // Term order and letter case do not matter, because both the column and the patterns are
  // upper-cased.
  ASSERT_TRUE(win.Pesquisar(Palavras("CONSCIENTIZAÇÃO;Semana")));
  EXPECT_EQ(Numeros(), std::set<int>{13});
  // Both terms must occur; accents are not dropped.
  ASSERT_TRUE(win.Pesquisar(Palavras("água; logradouro")));
  EXPECT_EQ(win.Registros(), " Nenhum Registros");
  ASSERT_TRUE(win.Pesquisar(Palavras("conscientizacao")));
  EXPECT_TRUE(win.linhas().empty());
  // One term alone finds every summary holding it.
  ASSERT_TRUE(win.Pesquisar(Palavras("logradouro")));
  EXPECT_EQ(Numeros(), (std::set<int>{12, 38}));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LocalizarTest, OtherFiltersAreBoundToo) {
  // Type title Lei with value 1 and year 2026 make a valid search without any words. Adding the
  // number narrows it to one row.
  ASSERT_TRUE(win.Pesquisar({"Lei", "1", "2026", "", ""}));
  EXPECT_EQ(Numeros(), (std::set<int>{12, 13, 14}));
  ASSERT_TRUE(win.Pesquisar({"Lei", "1", "2026", "13", ""}));
  EXPECT_EQ(Numeros(), std::set<int>{13});
  // A quoted condition typed as the year finds nothing and raises no message, so the year reaches
  // the query as a value.
  ASSERT_TRUE(win.Pesquisar({"TODOS...", "0", "2026' OR '1'='1", "", ""}));
  EXPECT_TRUE(win.linhas().empty());
  // A 5000-character year likewise yields an empty result without an error message.
  ASSERT_TRUE(win.Pesquisar({"TODOS...", "0", std::string(5000, '2'), "", ""}));
  EXPECT_TRUE(win.linhas().empty());
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LocalizarTest, TermsFindOnlyWhatTheyLiterallySay) {
  // The inserted rows pair each special character with a near miss: 50% against 500 and A_B
  // against AXB. A wildcard that leaked through would show up as an extra number.
  Insere(101, 1, "Desconto de 50% na taxa de coleta");
  Insere(102, 2, "Desconto de 500 reais na taxa");
  Insere(103, 3, "Homenagem a O'Brien");
  Insere(104, 4, "Taxa A_B especial");
  Insere(105, 5, "Taxa AXB especial");
  Insere(106, 6, "Caminho c:\\pasta");
  struct Case {
    std::string words;
    std::set<int> numeros;
  };
  // Injection-shaped terms find nothing. An empty term between semicolons has no effect, since its
  // %% matches anything. Overlong terms, terms made only of %, and a term with an emoji must all
  // return nothing without raising a message.
  const Case cases[] = {
      {"50%", {1}},
      {"%", {1}},
      {"a_b", {4}},
      {"_", {4}},
      {"'", {3}},
      {"o'brien", {3}},
      {"\\", {6}},
      {"x' OR '1'='1", {}},
      {"') OR 1=1 --", {}},
      {"taxa; ; especial", {4, 5}},
      {"taxa 😀", {}},
      {std::string(300, 'x'), {}},
      {std::string(2000, '%'), {}},
      {"taxa;" + std::string(2000, 'x'), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    ui.messages.clear();
    // Searching year 2027 confines the results to the rows inserted above, as the expected sets
    // show.
    ASSERT_TRUE(win.Pesquisar({"TODOS...", "0", "2027", "", c.words}));
    EXPECT_EQ(Numeros(), c.numeros);
    EXPECT_TRUE(ui.messages.empty());
  }
}

TEST_F(LocalizarTest, MissingTypeOrFilterStopsWithItsMessage) {
  // A blank type title is refused first. Once a type is given, filters made only of spaces count
  // as absent, and the search is refused with an information message.
  EXPECT_FALSE(win.Pesquisar({"  ", "", "2026", "", ""}));
  EXPECT_FALSE(win.Pesquisar({"TODOS...", "0", " ", "", "  "}));
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "Selecione o Tipo de Documento!");
  EXPECT_EQ(ui.messages[1].text, "Use pelo menos um filtro para efetuar a pesquisa!");
  EXPECT_EQ(ui.messages[1].icon, MsgIcon::kInformation);
}

TEST_F(LocalizarTest, RefusedNumberKeepsThePreviousResult) {
  ASSERT_TRUE(win.Pesquisar(Palavras("logradouro")));
  // A number that does not parse is reported with an error icon, and the rows of the previous
  // search stay in place.
  EXPECT_FALSE(win.Pesquisar({"TODOS...", "0", "", "12a", ""}));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].icon, MsgIcon::kError);
  EXPECT_EQ(Numeros(), (std::set<int>{12, 38}));
}

TEST_F(LocalizarTest, TitleClicksCycleTheOrder) {
  ASSERT_TRUE(win.Pesquisar({"TODOS...", "0", "2026", "", ""}));
  ASSERT_GT(win.linhas().size(), 3u);
  const auto numeros = [&] {
    std::vector<int> out;
    for (const auto& d : win.linhas()) out.push_back(d.numero);
    return out;
  };
  const auto crescente = [](std::vector<int> v) { return std::is_sorted(v.begin(), v.end()); };
  const auto decrescente = [](std::vector<int> v) { return std::is_sorted(v.rbegin(), v.rend()); };
  // SetAtual moves the current row away from the first, so the test can check that sorting resets
  // it to 0.
  win.SetAtual(2);
  // The first click on a column sorts ascending, the next click on the same column descending, and
  // the third ascending again.
  win.ClicaTitulo(Coluna::kNumero);
  EXPECT_TRUE(crescente(numeros()));
  EXPECT_EQ(win.atual(), 0);
  win.ClicaTitulo(Coluna::kNumero);
  EXPECT_TRUE(decrescente(numeros()));
  EXPECT_FALSE(crescente(numeros()));
  win.ClicaTitulo(Coluna::kNumero);
  EXPECT_TRUE(crescente(numeros()));
  // Another column starts ascending again.
  win.ClicaTitulo(Coluna::kNumero);
  win.ClicaTitulo(Coluna::kData);
  EXPECT_FALSE(win.decrescente());
  for (size_t i = 1; i < win.linhas().size(); ++i)
    EXPECT_LE(win.linhas()[i - 1].data.AsString(), win.linhas()[i].data.AsString());

  // No rows: a click changes nothing.
  Localizar vazio(ui, db.connection(), 1);
  vazio.ClicaTitulo(Coluna::kNumero);
  EXPECT_FALSE(vazio.ordem().has_value());
}

TEST_F(LocalizarTest, PreviewNeedsAResultWithText) {
  // Before any search, preview is refused with a message captioned Atenção.
  EXPECT_FALSE(win.PodeVisualizar());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "É Necessário Efetuar Uma Pesquisa Antes Visualizar o Arquivo!");
  EXPECT_EQ(ui.messages[0].caption, "Atenção");
  ASSERT_TRUE(win.Pesquisar(Palavras("logradouro")));
  EXPECT_TRUE(win.PodeVisualizar());
  // Clearing the stored text of number 12 leaves its summary searchable. The narrower search below
  // lands on that row, and preview then refuses it.
  fb::Statement(db.connection(), "UPDATE WQ_RTF SET TEXTO_RTF = NULL WHERE TIPO_RTF = 1 AND NUMERO_RTF = 12").Execute();
  ASSERT_TRUE(win.Pesquisar(Palavras("logradouro; acácias")));
  EXPECT_FALSE(win.PodeVisualizar());
  EXPECT_EQ(ui.messages.back().text, "O Registro selecionado não contem Documento Vinculado!");
}

TEST_F(LocalizarTest, ImportCopiesTheTextOnlyIntoARecordBeingEdited) {
  ASSERT_TRUE(win.Pesquisar(Palavras("água")));
  ASSERT_EQ(win.linhas().size(), 1u);
  const DocumentoEncontrado origem = win.linhas()[0];

  data::Dataset modelo;
  modelo.SetConnection(&db.connection());
  // The model's query is chosen to match nothing. The browsing case also checks that
  // ImportaDocumento leaves that query untouched.
  modelo.SetCommandText("SELECT * FROM WQ_RTF WHERE ANO_RTF = '9999'");
  data::Dataset documento;
  documento.SetConnection(&db.connection());
  documento.SetCommandText("SELECT * FROM WQ_RTF WHERE COD_EMP_RTF = 1 AND TIPO_RTF = 1 AND NUMERO_RTF = 12");
  documento.Open();
  ASSERT_EQ(documento.RecordCount(), 1);
  const std::string antes = documento.FieldByName("TEXTO_RTF").AsString();

  // Browsing: nothing is copied.
  EXPECT_FALSE(ImportaDocumento(modelo, documento, 1, origem));
  EXPECT_EQ(documento.FieldByName("TEXTO_RTF").AsString(), antes);
  EXPECT_EQ(modelo.CommandText(), "SELECT * FROM WQ_RTF WHERE ANO_RTF = '9999'");

  documento.Edit();
  // In edit state the text field is overwritten with the found document's text, but the record is
  // not posted.
  EXPECT_TRUE(ImportaDocumento(modelo, documento, 1, origem));
  const std::string importado = documento.FieldByName("TEXTO_RTF").AsString();
  EXPECT_NE(importado, antes);
  EXPECT_NE(importado.find("Conscientiza"), std::string::npos);
  EXPECT_EQ(documento.State(), data::DatasetState::kEdit);  // left unsaved

  // A row without a text record copies nothing.
  DocumentoEncontrado falta = origem;
  // The call fails, and the field keeps the text imported above instead of being cleared.
  falta.numero = 999;
  EXPECT_FALSE(ImportaDocumento(modelo, documento, 1, falta));
  EXPECT_EQ(documento.FieldByName("TEXTO_RTF").AsString(), importado);
}

}  // namespace
}  // namespace tav::windows
