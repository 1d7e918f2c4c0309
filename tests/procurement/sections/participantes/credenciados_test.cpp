/*
 * Tests the accredited-bidder sections of process 10 as ParticipantesFixture sets it up: the
 * accreditation list, the signature lines, the qualification list, and the accreditation and
 * qualification sentences. Each test builds a context with Ctx(), calls a secoes generator that
 * writes into doc_, then reads the result back through Tabelas, Linha, Larguras, Cinzas and
 * Estilos. Tables pile up in doc_, so NovoDocumento must run before a generator whenever a case
 * needs to see only its own output. Ctx() reads layout_padrao_ when it is called, so that flag has
 * to be set first. Database changes made with Run or Ins carry over to the later cases of the same
 * test.
 */
#include <functional>

#include "../secao_fixture.h"
#include "participantes_fixture.h"

namespace tav {
namespace {

using test::ParticipantesFixture;
using S = std::vector<std::string>;
using D = std::vector<double>;
using B = std::vector<bool>;

// Adds nothing to ParticipantesFixture; the subclass only gives these tests their own suite name.
class CredenciadosTest : public ParticipantesFixture {};

// Three blank lines, a rule of 51 underscores, then a newline. Every signature cell starts with
// this, so the expected texts below are built by putting it in front.
const std::string kLinha = "\n\n\n" + std::string(51, '_') + "\n";

TEST_F(CredenciadosTest, AuctionListOfAccreditedBidders) {
  // Both layouts must give the same table. The only difference is the tag style: the standard
  // layout sets it to 7 points, and otherwise it keeps the 12 that NovoDocumento gives it.
  for (bool padrao : {false, true}) {
    SCOPED_TRACE(padrao);
    NovoDocumento();
    // Set before Ctx() on the next line, because the context takes the flag when it is built.
    layout_padrao_ = padrao;
    auto ctx = Ctx();
    secoes::GerarListaCredenciados(ctx, "000010/26", "1", estilo_, "");
    auto tabelas = Tabelas();
    ASSERT_EQ(tabelas.size(), 1u);
    const Table& t = *tabelas[0];
    ASSERT_EQ(t.rows.size(), 4u);
    EXPECT_EQ(Larguras(t), (D{20, 150, 50, 60, 80}));
    EXPECT_EQ(Linha(t, 0), (S{"Código\nLances", "Proponente / Fornecedor\nRepresentante", "Tipo Empresa\nCPF",
                              "CNPJ\nRG", "Preferência de contratação (art. 44 da LC 123/2006)"}));
    // ALFA is ME and states no preference, so its preference reads "Sim". BETA states "N", so it
    // reads "Não".
    EXPECT_EQ(Linha(t, 1), (S{"101\nSim", "ALFA\nANA", "ME\n111", "11.111.111/0001-11\n11", "Sim"}));
    EXPECT_EQ(Linha(t, 2), (S{"102\nSim", "BETA\nBRUNO", "LTDA\n222", "22.222.222/0001-22\n22", "Não"}));
    // GAMA has no representative, but the second lines are still there, empty, so each cell ends
    // in "\n".
    EXPECT_EQ(Linha(t, 3), (S{"103\nSim", "GAMA\n", "EPP\n", "33.333.333/0001-33\n", "Não"}));
    // The header row and every second bidder row are grey: header, ALFA, BETA, GAMA give grey,
    // plain, grey, plain.
    EXPECT_EQ(Cinzas(t), (B{true, false, true, false}));
    EXPECT_EQ(Estilos(t), (std::set<std::pair<int, int>>{{kParaLeft, estilo_}}));
    EXPECT_EQ(doc_.styles.text_styles.at(estilo_).size_pt, padrao ? 7 : 12);
  }
}

// LICIT picks the layout. Surrounding spaces are ignored, as "  PREGÃO PRESENCIAL " shows, but the
// lowercase "pregão presencial" does not match and falls to the four-column layout, just like
// CONCORRÊNCIA.
TEST_F(CredenciadosTest, TheModalityChoosesTheLayout) {
  struct Caso {
    const char* licit;
    D larguras;
    S ultima;
  };
  const Caso casos[] = {
      {"LEILÃO", {20, 150, 50, 60, 80}, {"103\nSim", "GAMA\n", "EPP\n", "33.333.333/0001-33\n", "Não"}},
      {"  PREGÃO PRESENCIAL ", {20, 150, 50, 60, 80}, {"103\nSim", "GAMA\n", "EPP\n", "33.333.333/0001-33\n", "Não"}},
      {"CONCORRÊNCIA", {20, 150, 40, 150}, {"103", "GAMA\n\nInabilitado", "EPP\n", "Não\n\nCND vencida"}},
      {"pregão presencial", {20, 150, 40, 150}, {"103", "GAMA\n\nInabilitado", "EPP\n", "Não\n\nCND vencida"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.licit);
    // Each case overwrites LICIT. A case therefore depends only on its own value, not on the one
    // before it.
    Run(std::string("UPDATE CADLIC SET LICIT = '") + c.licit + "' WHERE NUMLIC = 10");
    NovoDocumento();
    auto ctx = Ctx();
    secoes::GerarListaCredenciados(ctx, "000010/26", "1", estilo_, "");
    auto tabelas = Tabelas();
    ASSERT_EQ(tabelas.size(), 1u);
    EXPECT_EQ(Larguras(*tabelas[0]), c.larguras);
    EXPECT_EQ(Linha(*tabelas[0], 3), c.ultima);
    // Only the four-column layout is checked here. It folds status and reason into the cells: BETA
    // is "Habilitado" and has no reason, so its last cell ends in a bare "\n".
    if (c.larguras.size() == 4) {
      EXPECT_EQ(Linha(*tabelas[0], 0),
                (S{"Código", "Proponente / Fornecedor\nRepresentante\nStatus", "Tipo Empresa\nCPF",
                   "Preferência de contratação (art. 44 da LC 123/2006)\nRG\nMotivo"}));
      EXPECT_EQ(Linha(*tabelas[0], 2), (S{"102", "BETA\nBRUNO\nHabilitado", "LTDA\n222", "Não\n22\n"}));
    }
  }
}

TEST_F(CredenciadosTest, PreferenceSelectorKeepsTheBiddersThatClaimIt) {
  auto ctx = Ctx();
  // The selector "S" keeps only the bidders that claim preference. ALFA counts because it states
  // none, so the table is the header plus one grey-free row.
  secoes::GerarListaCredenciados(ctx, "000010/26", "1", estilo_, "S");
  auto tabelas = Tabelas();
  ASSERT_EQ(tabelas.size(), 1u);
  ASSERT_EQ(tabelas[0]->rows.size(), 2u);
  EXPECT_EQ(Celula(*tabelas[0], 1, 1), "ALFA\nANA");
  EXPECT_EQ(Cinzas(*tabelas[0]), (B{true, false}));

  // Nobody claims it: no table, and the sentence is empty.
  Run("UPDATE PROLICS SET USA_PREFERENCIA = 'N'");
  // A fresh document, so that the emptiness check below sees only the second call.
  NovoDocumento();
  secoes::GerarListaCredenciados(ctx, "000010/26", "1", estilo_, "S");
  EXPECT_TRUE(Tabelas().empty());
  EXPECT_EQ(secoes::GerarDescritivoCredenciamento(ctx, "000010/26", "1", estilo_, "S", ""), "");
}

// Each table generator meets three calls: a process that does not exist, a session with no
// bidders, and an empty process code. None of them may add a table or any other block.
TEST_F(CredenciadosTest, TableSectionsWriteNothingWithoutBidders) {
  using Gerador = std::function<void(secoes::SecaoContexto&, std::string_view, std::string_view)>;
  const std::pair<const char*, Gerador> geradores[] = {
      {"credenciados", [&](auto& c, auto p, auto s) { secoes::GerarListaCredenciados(c, p, s, estilo_, ""); }},
      {"assinaturas", [&](auto& c, auto p, auto s) { secoes::GerarAssinaturaCredenciados(c, p, s, estilo_); }},
      {"habilitacao", [&](auto& c, auto p, auto s) { secoes::GerarListaHabilitacao(c, p, s, estilo_, "T"); }},
  };
  // Session 2 is made to exist, so that the "000010/26", "2" call tests an empty session rather
  // than a missing one.
  Ins("CADLIC_SESSAO", "NUMLIC, SESSAO", "10, 2");
  const std::pair<const char*, const char*> chamadas[] = {{"000099/26", "1"}, {"000010/26", "2"}, {"", "1"}};
  // There is no NovoDocumento between cases. A stray block from one call would make this and every
  // later check fail.
  for (const auto& [nome, gerar] : geradores) {
    for (const auto& [proclic, sessao] : chamadas) {
      SCOPED_TRACE(std::string(nome) + " " + proclic + " " + sessao);
      auto ctx = Ctx();
      gerar(ctx, proclic, sessao);
      EXPECT_TRUE(Tabelas().empty());
      // The new document holds a single block, so anything written at all would raise this count.
      EXPECT_EQ(doc_.body.blocks.size(), 1u);
    }
  }
  auto ctx = Ctx();
  // With the selector "N" the sentence is empty for the unknown process. The next line shows it is
  // empty for the empty session too.
  EXPECT_EQ(secoes::GerarDescritivoCredenciamento(ctx, "000099/26", "1", estilo_, "N", ""), "");
  EXPECT_EQ(secoes::GerarDescritivoHabilitacao(ctx, "000010/26", "2", estilo_, ""), "");
}

TEST_F(CredenciadosTest, AccreditationSentence) {
  const std::string alfa = "ALFA (11.111.111/0001-11)  representada pelo(a) Sr.(a.) ANA, CPF nº 111 e RG nº 11";
  const std::string beta = "BETA (22.222.222/0001-22)  representada pelo(a) Sr.(a.) BRUNO, CPF nº 222 e RG nº 22";
  // GAMA's fragment already ends in ". ", so the sentence's closing "." follows it.
  const std::string gama = "GAMA (33.333.333/0001-33),  sem representante para empresa em questão. ";
  const struct {
    const char* selecao;
    const char* codif;
    std::string esperado;
  } casos[] = {
      {"N", "", alfa + ", " + beta + " e " + gama + "."},
      {"N", "103", gama + "."},
      {"N", " 102 ", beta + "."},
      {"S", "", alfa + "."},
      {"N", "104", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.selecao) + c.codif);
    auto ctx = Ctx();
    EXPECT_EQ(secoes::GerarDescritivoCredenciamento(ctx, "000010/26", "1", estilo_, c.selecao, c.codif), c.esperado);
  }
  // Two bidders (session 2): the second is the last.
  Ins("CADLIC_SESSAO", "NUMLIC, SESSAO", "10, 2");
  Ins("PROLICS", "NUMLIC, SESSAO, CODIF, REPRESENTANTE, CPF, RG", "10, 2, 101, 'ANA', '111', '11'");
  Ins("PROLICS", "NUMLIC, SESSAO, CODIF, REPRESENTANTE, CPF, RG", "10, 2, 102, 'BRUNO', '222', '22'");
  auto ctx = Ctx();
  // With two bidders there is no comma, only " e " before the last one.
  EXPECT_EQ(secoes::GerarDescritivoCredenciamento(ctx, "000010/26", "2", estilo_, "N", ""), alfa + " e " + beta + ".");
}

TEST_F(CredenciadosTest, SupplierCodeMustBeANumber) {
  // Taken as filter text, this code would widen the list to another supplier.
  auto ctx = Ctx();
  // An injected clause, letters and a decimal all fail the integer check. Both sentence generators
  // throw DatasetError rather than run a query.
  for (const char* codif : {"101 OR CODIF = 102", "ABC", "10.5"}) {
    SCOPED_TRACE(codif);
    EXPECT_THROW(secoes::GerarDescritivoCredenciamento(ctx, "000010/26", "1", estilo_, "N", codif),
                 data::DatasetError);
    EXPECT_THROW(secoes::GerarDescritivoHabilitacao(ctx, "000010/26", "1", estilo_, codif), data::DatasetError);
  }
}

TEST_F(CredenciadosTest, SignatureLinesTwoPerRow) {
  // DELTA is only a supplier at first. The "four" case below adds it to session 1.
  Run("INSERT INTO DESFOR (CODIF, NOMEFOR) VALUES (104, 'DELTA')");
  Ins("CADLIC_SESSAO", "NUMLIC, SESSAO", "10, 2");
  Ins("PROLICS", "NUMLIC, SESSAO, CODIF, REPRESENTANTE, CPF, RG", "10, 2, 101, 'ANA', '111', '11'");
  const std::string alfa = kLinha + "Representante: ANA\nCPF.: 111\nRG.: 11\nEmpresa: ALFA";
  const std::string beta = kLinha + "Representante: BRUNO\nCPF.: 222\nRG.: 22\nEmpresa: BETA";
  const std::string gama = kLinha + "Representante: \nCPF.: \nRG.: \nEmpresa: GAMA";
  const std::string delta = kLinha + "Representante: \nCPF.: \nRG.: \nEmpresa: DELTA";
  // Each case works on the database the previous one left.
  const struct {
    const char* nome;
    const char* sql;
    const char* sessao;
    std::vector<S> linhas;
  } casos[] = {
      {"one bidder", nullptr, "2", {{alfa, ""}}},
      {"three", nullptr, "1", {{alfa, beta}, {gama, ""}}},
      {"four", "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF) VALUES (10, 1, 104)", "1", {{alfa, beta}, {delta, gama}}},
      {"other modality", "UPDATE CADLIC SET LICIT = 'CONVITE'", "1",
       {{kLinha + "Empresa: ALFA", kLinha + "Empresa: BETA"}, {kLinha + "Empresa: DELTA", kLinha + "Empresa: GAMA"}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    if (c.sql) Run(c.sql);
    NovoDocumento();
    auto ctx = Ctx();
    secoes::GerarAssinaturaCredenciados(ctx, "000010/26", c.sessao, estilo_);
    auto tabelas = Tabelas();
    ASSERT_EQ(tabelas.size(), 1u);
    const Table& t = *tabelas[0];
    EXPECT_EQ(Larguras(t), (D{180, 180}));
    ASSERT_EQ(t.rows.size(), c.linhas.size());
    for (size_t r = 0; r < t.rows.size(); ++r) EXPECT_EQ(Linha(t, r), c.linhas[r]);
    // Unlike the lists, signature rows are never grey.
    EXPECT_EQ(Cinzas(t), B(t.rows.size(), false));
    EXPECT_EQ(Estilos(t), (std::set<std::pair<int, int>>{{kParaLeft, estilo_}}));
  }
}

TEST_F(CredenciadosTest, QualificationList) {
  const struct {
    const char* selecao;
    S nomes;
  } casos[] = {
      {"T", {"ALFA", "BETA", "GAMA"}},
      {"S", {"ALFA", "BETA"}},
      {"N", {"GAMA"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.selecao);
    NovoDocumento();
    auto ctx = Ctx();
    secoes::GerarListaHabilitacao(ctx, "000010/26", "1", estilo_, c.selecao);
    auto tabelas = Tabelas();
    ASSERT_EQ(tabelas.size(), 1u);
    const Table& t = *tabelas[0];
    EXPECT_EQ(Larguras(t), (D{25, 165, 40, 80, 50}));
    EXPECT_EQ(Linha(t, 0), (S{"Código", "Proponente / Fornecedor", "Tipo Empresa", "Representante", "Situação"}));
    S nomes;
    for (size_t r = 1; r < t.rows.size(); ++r) nomes.push_back(Celula(t, r, 1));
    EXPECT_EQ(nomes, c.nomes);
    // One grey flag per row, so the table is the header plus exactly the expected bidders.
    EXPECT_EQ(Cinzas(t).size(), c.nomes.size() + 1);
    EXPECT_EQ(Estilos(t), (std::set<std::pair<int, int>>{{kParaLeft, estilo_}}));
  }
  // After the loop the document holds the "N" case, so row 1 is GAMA. It has no representative and
  // reads "Inabilitado".
  EXPECT_EQ(Linha(*Tabelas()[0], 1), (S{"103", "GAMA", "EPP", "", "Inabilitado"}));

  // Every bidder qualified: the list of the disqualified ones is not written.
  Run("UPDATE PROLICS SET HABILITADO = 'S'");
  NovoDocumento();
  auto ctx = Ctx();
  // With every bidder qualified, "N" has nobody left to list, so no table is written.
  secoes::GerarListaHabilitacao(ctx, "000010/26", "1", estilo_, "N");
  EXPECT_TRUE(Tabelas().empty());
}

TEST_F(CredenciadosTest, QualificationSentence) {
  auto ctx = Ctx();
  // Each bidder's name is followed by its status. The joining follows the same ", " and " e " rule
  // as the accreditation sentence.
  EXPECT_EQ(secoes::GerarDescritivoHabilitacao(ctx, "000010/26", "1", estilo_, ""),
            "ALFA Habilitado, BETA Habilitado e GAMA Inabilitado.");
  EXPECT_EQ(secoes::GerarDescritivoHabilitacao(ctx, "000010/26", "1", estilo_, "103"), "GAMA Inabilitado.");
  // 104 is not a bidder of session 1, so the sentence is empty.
  EXPECT_EQ(secoes::GerarDescritivoHabilitacao(ctx, "000010/26", "1", estilo_, "104"), "");
  // Only auctions keep a qualification record.
  Run("UPDATE CADLIC SET MODLIC = 'CC01'");
  EXPECT_EQ(secoes::GerarDescritivoHabilitacao(ctx, "000010/26", "1", estilo_, ""), "");
}

// On an upright A4 sheet a CPF in the standard layout's 7 points, and the
// headings in the tag's 12 points, fit their columns whole.
TEST_F(CredenciadosTest, ShortValuesFitTheirColumnsOnA4) {
  // CONCORRÊNCIA selects the four-column layout. A full punctuated CPF then gives the CPF column
  // its longest realistic word.
  Run("UPDATE CADLIC SET LICIT = 'CONCORRÊNCIA' WHERE NUMLIC = 10");
  Run("UPDATE PROLICS SET CPF = '123.456.789-00' WHERE CODIF = 101");
  const struct {
    const char* nome;
    bool padrao;
    std::function<void(secoes::SecaoContexto&)> gera;
  } casos[] = {
      {"credenciados", true,
       [&](secoes::SecaoContexto& c) { secoes::GerarListaCredenciados(c, "000010/26", "1", estilo_, ""); }},
      {"habilitacao", false,
       [&](secoes::SecaoContexto& c) { secoes::GerarListaHabilitacao(c, "000010/26", "1", estilo_, "T"); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    NovoDocumento();
    // Replaces the A3 landscape page that NovoDocumento sets with a default PageSetup. The column
    // widths are then judged against the A4 width used below.
    doc_.page = PageSetup{};
    layout_padrao_ = c.padrao;
    auto ctx = Ctx();
    c.gera(ctx);
    const auto tabelas = Tabelas();
    ASSERT_EQ(tabelas.size(), 1u);
    // The list of words wider than their column must be empty.
    EXPECT_EQ(test::PalavrasQueNaoCabem(*tabelas[0], doc_.styles, test::kLarguraA4Px), S{});
    EXPECT_TRUE(tabelas[0]->rows[0].header);
    EXPECT_TRUE(tabelas[0]->rows[1].keep);
  }
}

}  // namespace
}  // namespace tav
