/*
 * Tests the generators of the free texts of procurement documents on processes 30, 31 and 32,
 * which SetUp builds on top of the resumos fixture. Each fixture test calls one generator through
 * Ctx() and compares the returned string: supplier summaries, qualified suppliers, requests and
 * their notes, and contract numbers. Invalid keys and failed queries are checked to return the
 * error texts rather than throw. The code-description and price-registration label tests need no
 * database, except the overload that reads the entity record.
 */
#include "procurement/sections/resumos/textos_compras.h"

#include <gtest/gtest.h>

#include "resumos_fixture.h"

namespace tav::test {
namespace {

using secoes::kErroAoProcessar;

// Process 30: ALFA quoted items 1 and 3 and won item 1; BETA won items 2 and
// 3; GAMA quoted item 2 and won nothing; DELTA is not an active bidder.
// Process 31: bidders of mixed status. Requests and contracts of both.
class TextosComprasTest : public ResumosFixture {
 protected:
  // The base SetUp runs first so the database exists before any row is added.
  void SetUp() override {
    ResumosFixture::SetUp();
    // Code 104 gets its supplier name here so DELTA can be a bidder: inactive ('I') in process 30
    // and 'D' in 31.
    Run("INSERT INTO DESFOR (CODIF, NOMEFOR) VALUES (104, 'DELTA')");
    // Process n gets PROCLIC "0000n/26", e.g. 30 gives "000030/26"; process 32 has no bidders,
    // only requests.
    for (int n : {30, 31, 32})
      Ins("CADLIC", "NUMLIC, PROCLIC", std::to_string(n) + ", '0000" + std::to_string(n) + "/26'");
    // Only the 'A' bidders of 30 (ALFA, BETA, GAMA) appear in the summaries; DELTA's 'I' makes its
    // case below give "".
    for (const char* v : {"30, 101, 'ALFA', 'A'", "30, 102, 'BETA', 'A'", "30, 103, 'GAMA', 'A'",
                          "30, 104, 'DELTA', 'I'"})
      Ins("PROLIC", "NUMLIC, CODIF, NOME, STATUS", v);
    // NUMLIC, CODIF, ITEM, ITEMP, CADPRO, QUAN1, VAUN1, VATO1, SUBEM
    for (const char* v : {"30, 101, 1, 1, 'P1', 10, 4.3, 43, 1", "30, 101, 3, 3, 'P3', 2, 21, 42, 0",
                          "30, 102, 2, 2, 'P2', 4, 9, 36, 1", "30, 102, 3, 3, 'P3', 2, 19, 38, 1",
                          "30, 103, 2, 2, 'P2', 4, 8, 32, 0", "30, 104, 1, 1, 'P1', 10, 4, 40, 1"})
      Ins("CADPRO", "NUMLIC, CODIF, ITEM, ITEMP, CADPRO, QUAN1, VAUN1, VATO1, SUBEM", v);

    for (const char* v : {"31, 101, 'ALFA', 'A'", "31, 102, 'BETA', 'I'", "31, 103, 'GAMA', 'A'",
                          "31, 104, 'DELTA', 'D'"})
      Ins("PROLIC", "NUMLIC, CODIF, NOME, STATUS", v);

    // Notes and numbers with blanks test trimming: "  Entrega em 10 dias " is written trimmed, and
    // '11  ' is listed as "11".
    Ins("CADORC", "ID_CADORC, NUMORC, NUMLIC, OBS", "1, '10', 30, '  Entrega em 10 dias '");
    Ins("CADORC", "ID_CADORC, NUMORC, NUMLIC, OBS", "2, '11  ', 30, NULL");
    Ins("CADORC", "ID_CADORC, NUMORC, NUMLIC, OBS", "3, '12', 30, 'Urgente'");
    // A note of blanks only counts as no note, so process 31 gives "".
    Ins("CADORC", "ID_CADORC, NUMORC, NUMLIC, OBS", "4, '20', 31, '   '");
    Ins("CADORC", "ID_CADORC, NUMORC, NUMLIC", "5, '21', 32");
    Ins("CADORC", "ID_CADORC, NUMORC, NUMLIC", "6, '22', 32");

    // Contracts point at NLICITACAO 500, not at NUMLIC 30; this row links 500 to process 30 for
    // the contract lookup.
    Ins("CADLICITACAO", "NLICITACAO, NUMLIC", "500, 30");
    Ins("CONTRATOS", "CODIGO, ANO, NUMLIC, CODIF", "'C1/26', '2026', 500, 101");
    Ins("CONTRATOS", "CODIGO, ANO, NUMLIC, CODIF", "'C7/26', '2026', 500, 101");
    Ins("CONTRATOS", "CODIGO, ANO, NUMLIC, CODIF", "'C2/26', '2026', 500, 102");
  }

  // The context is always process 30; the process key reaches the generator as text in `numlic`,
  // so tests can pass keys that are not numbers.
  std::string Itens(std::string_view codif, std::string_view valor, std::string_view lista, std::string_view nome,
                    std::string_view vencedores, std::string_view apenas, std::string_view numlic = "30") {
    return secoes::GerarFornecedoresItens(Ctx(30), numlic, codif, valor, lista, nome, vencedores, apenas);
  }
};

// The placeholders of the supplier summaries with their five flags.
struct CasoItens {
  // Label of the case, used only in the failure message.
  const char* placeholder;
  const char* codif;
  // "SIM" appends the supplier's winning total and "SIM_EX" also the total in words; BETA's 74,00
  // is 36 + 38, its two rows with SUBEM 1.
  const char* valor;
  const char* lista;
  const char* nome;
  const char* vencedores;
  const char* apenas;
  const char* esperado;
};

// Each case runs on process 30 with the flags of one document placeholder.
TEST_F(TextosComprasTest, SupplierSummariesOfEachPlaceholder) {
  const CasoItens casos[] = {
      {"FORNECEDORES E ITENS COTADOS", "", "", "SIM", "SIM", "", "",
       " ALFA. Cotou o preço para os itens:  1, 3.   BETA. Cotou o preço para os itens:  2, 3.   GAMA. Cotou o "
       "preço para os itens:  2.  "},
      {"FORNECEDORES E ITENS VENCEDORES", "", "", "SIM", "SIM", "SIM", "",
       " ALFA. Cotou o menor preço para os itens:  1.   BETA. Cotou o menor preço para os itens:  2, 3.   GAMA. "
       "Cotou o menor preço para os itens: Nenhum.  "},
      {"APENAS FORN E ITENS VENCEDORES", "", "", "SIM", "SIM", "SIM", "SIM",
       " ALFA. Cotou o menor preço para os itens:  1.   BETA. Cotou o menor preço para os itens:  2, 3.  "},
      {"APENAS FORN VENCEDORES", "", "", "", "NAO", "SIM", "SIM", " ALFA.   BETA.  "},
      {"FORNECEDOR E ITENS COTADOS", "101", "", "SIM", "SIM", "", "",
       " ALFA. Cotou o preço para os itens:  1, 3.  "},
      {"ITENS DO FORN VENCIDOR", "102", "", "SIM", "", "SIM", "", " 2, 3.  "},
      // Quoted but won nothing: "Nenhum" right after the name.
      {"LISTAR FORN VENCEDOR", "103", "", "", "NAO", "SIM", "", " GAMANenhum.  "},
      {"FORNEDOR VENCEDOR E VALOR", "102", "SIM", "", "NAO", "SIM", "", " BETA 74,00.  "},
      // Won nothing: the total query finds no row and reads 0,00.
      {"VALOR FORN VENCEDOR", "103", "SIM", "", "", "", "", " 0,00.  "},
      {"VALOR FORN VENCEDOR EXTENSO", "102", "SIM_EX", "", "", "", "", " 74,00 (setenta e quatro reais).  "},
      {"(value after a name)", "101", "SIM", "SIM", "SIM", "SIM", "",
       " ALFA. Cotou o menor preço para os itens:  .Valor Total dos Itens 43,00 1.  "},
      // A supplier that is not an active bidder gives nothing at all.
      {"(inactive bidder)", "104", "", "SIM", "SIM", "", "", ""},
  };
  // The placeholder is streamed so a failure names the case.
  for (const CasoItens& c : casos)
    EXPECT_EQ(Itens(c.codif, c.valor, c.lista, c.nome, c.vencedores, c.apenas), c.esperado) << c.placeholder;
}

// Every malformed key must come back as the error text; the empty process key and a trailing quote
// or semicolon are rejected like "OR 1=1".
TEST_F(TextosComprasTest, KeysThatAreNotNumbersGiveTheErrorTextAndReachNoQuery) {
  EXPECT_EQ(Itens("", "", "SIM", "SIM", "", "", "30 OR 1=1"), kErroAoProcessar);
  EXPECT_EQ(Itens("101 OR 1=1", "", "SIM", "SIM", "", ""), kErroAoProcessar);
  EXPECT_EQ(Itens("", "", "SIM", "SIM", "", "", ""), kErroAoProcessar);
  EXPECT_EQ(secoes::GerarFornecedoresHabilitados(Ctx(), "31'", "A"), kErroAoProcessar);
  EXPECT_EQ(secoes::ObterSolicitacoes(Ctx(), "x"), kErroAoProcessar);
  EXPECT_EQ(secoes::ObterObsSolicitacoes(Ctx(), ""), kErroAoProcessar);
  EXPECT_EQ(secoes::ObterNumeroContrato(Ctx(), "30", "101;"), secoes::kErroNumeroContrato);
  EXPECT_EQ(secoes::ObterNumeroContrato(Ctx(), "30", ""), secoes::kErroNumeroContrato);
  // Blanks around a key are no fault.
  EXPECT_EQ(secoes::ObterSolicitacoes(Ctx(), " 32 "), "21 e 22");
}

// The schema is broken after SetUp, so every generator's query fails; each must return its error
// text instead of throwing.
TEST_F(TextosComprasTest, AFailedQueryGivesTheErrorText) {
  // Columns and a table the queries read are gone.
  Run("ALTER TABLE CADORC DROP NUMORC");
  // The contract query reads ANO, so dropping it makes ObterNumeroContrato fail.
  Run("ALTER TABLE CONTRATOS DROP ANO");
  Run("DROP TABLE PROLIC");
  EXPECT_EQ(secoes::ObterSolicitacoes(Ctx(), "30"), kErroAoProcessar);
  EXPECT_EQ(secoes::ObterObsSolicitacoes(Ctx(), "30"), kErroAoProcessar);
  EXPECT_EQ(secoes::ObterNumeroContrato(Ctx(), "30", "101"), secoes::kErroNumeroContrato);
  EXPECT_EQ(secoes::GerarFornecedoresHabilitados(Ctx(), "31", "A"), kErroAoProcessar);
  EXPECT_EQ(Itens("", "", "SIM", "SIM", "", ""), kErroAoProcessar);
}

// The status filters PROLIC of process 31; empty or blank status lists every bidder, and "Z"
// matches none and gives "".
TEST_F(TextosComprasTest, QualifiedSuppliersJoinedWithCommasAndE) {
  const std::pair<const char*, const char*> casos[] = {
      {"A", "ALFA e GAMA"},  // the last bidder does not pass: no trailing separator
      {"", "ALFA, BETA, GAMA e DELTA"},
      {"  ", "ALFA, BETA, GAMA e DELTA"},
      {"D", "DELTA"},
      {"Z", ""},
  };
  // Names are joined with ", " and " e " before the last, e.g. four bidders give "ALFA, BETA, GAMA
  // e DELTA".
  for (const auto& [status, esperado] : casos)
    EXPECT_EQ(secoes::GerarFornecedoresHabilitados(Ctx(), "31", status), esperado) << "status '" << status << "'";
}

// One line per contract of the supplier on process 30, each ending in "\r"; supplier 101 has two.
TEST_F(TextosComprasTest, ContractNumbersOfASupplier) {
  EXPECT_EQ(secoes::ObterNumeroContrato(Ctx(), "30", "101"),
            "Contrato Nº C1/26 Ano: 2026\rContrato Nº C7/26 Ano: 2026\r");
  EXPECT_EQ(secoes::ObterNumeroContrato(Ctx(), "30", "102"), "Contrato Nº C2/26 Ano: 2026\r");
  // GAMA has no contract: the result is empty, not the error text.
  EXPECT_EQ(secoes::ObterNumeroContrato(Ctx(), "30", "103"), "");
}

TEST_F(TextosComprasTest, RequestsAndTheirNotes) {
  // Request numbers are joined like the qualified suppliers: three give "10, 11 e 12", one gives
  // "20".
  EXPECT_EQ(secoes::ObterSolicitacoes(Ctx(), "30"), "10, 11 e 12");
  EXPECT_EQ(secoes::ObterSolicitacoes(Ctx(), "31"), "20");
  EXPECT_EQ(secoes::ObterSolicitacoes(Ctx(), "32"), "21 e 22");
  // A process without requests gives "".
  EXPECT_EQ(secoes::ObterSolicitacoes(Ctx(), "99"), "");
  // One empty line between two notes; a request without a note adds none.
  EXPECT_EQ(secoes::ObterObsSolicitacoes(Ctx(), "30"), "Entrega em 10 dias\r\n\r\nUrgente");
  EXPECT_EQ(secoes::ObterObsSolicitacoes(Ctx(), "31"), "");
  EXPECT_EQ(secoes::ObterObsSolicitacoes(Ctx(), "32"), "");
}

// One lookup: the code table `tipo`, the `codigo` to describe, and the state and year that form
// the entity.
struct CasoCodigo {
  const char* tipo;
  const char* codigo;
  const char* estado;
  const char* exercicio;
  const char* esperado;
};

// Descriptions depend on state and year: MT code 13 has none in 2011 but one in 2012. The type is
// trimmed and case-insensitive (" regexe "). TIPOCO accepts the state in lower case, while GARANT
// with "mg" gives "".
TEST(TraduzirCodigoTest, DescriptionsOfContractCodes) {
  const CasoCodigo casos[] = {
      {"TIPOCO", "05", "MG", "2026", "05 - Permissão"},
      {"TIPOCO", "XX", "MG", "2026", ""},
      {"TIPOCO", "05", "mg", "2026", "05 - Permissão"},  // the state in upper case
      {"TIPOCO", "5", "MG", "2026", ""},                 // the code is compared exactly
      {"TIPOCO", "12", "SP", "2026", "12-PERMISSÂO"},
      {"TIPOCO", "01", "MT", "2011", "01 - Bancário/Empréstimo"},
      {"TIPOCO", "13", "MT", "2011", ""},
      {"TIPOCO", "13", "MT", "2012", "13 - Locaçao de Bens (de terceiros para a UG)"},
      {"TIPOCO", "21", "MT", "", "21 - Contratos de risco"},
      {"TIPOCO", "01", "MS", "2026", "01 - Obras e Serviços de Engenharia/Aquisição de Materiais "},
      {"TIPOCO", "09", "PR", "2026", "09 - Termo de Parceria "},
      {"TIPOCO", "09", "RS", "2026", "09 - Convênio"},
      {"TIPOCO", "05", "", "", "05 - Alienação de Bens"},
      {" regexe ", "3", "MG", "2026", "3 - Empreitada Integral"},
      {"REGEXE", "31", "MG", "2026", ""},
      {"GARANT", "SE", "SP", "2026", "SE - Seguro Garantia"},
      {"GARANT", "03", "MG", "2026", "03 - Seguro Garantia"},
      {"GARANT", "03", "mg", "2026", ""},  // the state as it stands
      {"TIPOCOOBRA", "60", "MG", "2026", "60 - Ponte/Viaduto/Trincheira"},
      {"TIPOCOOBRA", "04", "MG", "2026", ""},
      {"OUTRO", "01", "MG", "2026", ""},
  };
  // All three fields are streamed so a failure names the lookup.
  for (const CasoCodigo& c : casos)
    EXPECT_EQ(secoes::TraduzirCodigo(c.tipo, c.codigo, secoes::EntidadeCliente{c.estado, c.exercicio}), c.esperado)
        << c.tipo << " " << c.codigo << " " << c.estado << " " << c.exercicio;
}

// This overload takes state and year from CADCLI's EST and MEXER, here 'MG' and '2026'.
TEST_F(TextosComprasTest, CodeDescriptionsReadTheEntityRecord) {
  Ins("CADCLI", "ID, EST, MEXER", "1, 'MG', '2026'");
  EXPECT_EQ(secoes::TraduzirCodigo(*editor_, "TIPOCO", "05"), "05 - Permissão");
  EXPECT_EQ(secoes::TraduzirCodigo(*editor_, "GARANT", "01"), "01 - Caução em Dinheiro");
  EXPECT_EQ(secoes::TraduzirCodigo(*editor_, "REGEXE", "4"), "4 - Tarefa");
}

// The flag is trimmed and must then be exactly "S": lower case "s", empty and "SS" give "".
TEST(TextoRegistroPrecoTest, OnlyAnSGivesTheLabel) {
  EXPECT_EQ(secoes::TextoRegistroPreco(" S "), "SISTEMA DE REGISTRO DE PREÇOS");
  for (const char* flag : {"N", "s", "", "SS"}) EXPECT_EQ(secoes::TextoRegistroPreco(flag), "") << flag;
}

}  // namespace
}  // namespace tav::test
