#include "procurement/sections/resumos/resumo_classificacao.h"

#include <gtest/gtest.h>

#include "doc/table_builder.h"
#include "resumos_fixture.h"

namespace tav::test {
namespace {

using Linhas = std::vector<std::vector<std::string>>;

class ResumoClassificacaoTest : public ResumosFixture {
 protected:
  // Process 20 with the final prices its summary counts items from.
  void ProcessoPorLoteComItens() {
    ProcessoGlobalPorLote();
    for (const char* v : {"20, 101, 1, 1, 'P1', 10, 5, 50, 1, 1", "20, 101, 2, 2, 'P2', 10, 5, 50, 1, 1",
                          "20, 102, 3, 3, 'P3', 10, 5, 50, 1, 1"})
      Ins("CADPRO", "NUMLIC, CODIF, ITEM, ITEMP, CADPRO, QUAN1, VAUN1, VATO1, SUBEM, ULT_SESSAO", v);
    Ins("CADPRO_FINAL", "NUMLIC, ULT_SESSAO, CODIF, SUBEM", "20, 1, 101, 1");
    Ins("CADPRO_FINAL", "NUMLIC, ULT_SESSAO, CODIF, SUBEM", "20, 1, 102, 1");
  }

  std::string Descritivo(int numlic, bool mod2 = false, std::string_view codif = "") {
    const std::string proclic = "0000" + std::to_string(numlic) + "/26";
    return mod2 ? secoes::GerarDescritivoClassificacaoMod2(Ctx(numlic), proclic, "1", estilo_, codif,
                                                           "POR_PROPONENTE")
                : secoes::GerarDescritivoClassificacao(Ctx(numlic), proclic, "1", estilo_, codif, "POR_PROPONENTE");
  }
};

// ------------------------------------------------------------ every bidder

TEST_F(ResumoClassificacaoTest, EveryBidderOfEveryItemWithItsRank) {
  ProcessoPorItem();
  Run("UPDATE CADLIC SET VALOR1 = 1234.5 WHERE NUMLIC = 10");
  secoes::GerarClassificacaoTodosProponentes(Ctx(10, true), "000010/26", "1", estilo_);
  ASSERT_EQ(Tabelas().size(), 1u);
  const Table& t = *Tabelas()[0];
  // A winner's item row keeps its first empty line; bidders cheaper than the
  // winner come first with their rank; ranks go on until the next winner.
  const Linhas esperado = {
      {"Item\n", "Descrição do Item\nProponente / Fornecedor", "Unidade\nClassificação", "QTD\n",
       "Valor Unitário (R$)", "Valor Total (R$)"},
      {"", "GAMA", "2º", "", "4,00", ""},
      {"\n1", "\nARROZ", "\nKG", "\n10", "", ""},
      {"", "ALFA", "Vencedor", "", "4,30", "43,00"},
      {"", "BETA", "2º", "", "4,40", ""},
      {"", "GAMA", "3º", "", "8,00", ""},
      {"", "BETA", "4º", "", "9,00", ""},
      {"\n2", "\nFEIJÃO", "\nKG", "\n4", "", ""},
      {"", "ALFA", "Vencedor", "", "9,50", "38,00"},
      {"\n3", "\nÓLEO", "\nL", "\n2", "", ""},
      {"", "GAMA", "Vencedor", "", "15,00", "30,00"},
      {"\n3", "\nÓLEO", "\nL", "\n2", "", ""},
      {"", "BETA", "Vencedor", "", "19,00", "38,00"},
      {"\n3", "\nÓLEO", "\nL", "\n2", "", ""},
      {"", "ALFA", "Vencedor", "", "21,00", "42,00"},
      {"\n4", "\nARROZ", "\nKG", "\n5", "", ""},
      {"", "ALFA", "Vencedor", "", "4,80", "24,00"},
      {"\n", "\nTotal Geral", "\n", "\n", "\n", "\n1.234,50"},
  };
  EXPECT_EQ(AllTexts(t), esperado);

  EXPECT_EQ(Widths(t), (std::vector<double>{15, 195, 40, 30, 40, 40}));
  // Ruled grid: grey rules of width 1 around every cell.
  EXPECT_EQ(t.cell_border.width, 1);
  EXPECT_EQ(t.cell_border.color, Color::Grey());
  EXPECT_TRUE(Cinza(t, 0));
  EXPECT_TRUE(Cinza(t, t.rows.size() - 1));
  EXPECT_FALSE(Cinza(t, 3));
  for (const Cell& c : t.rows[0].cells) EXPECT_EQ(Alinhamento(c), kParaCentered);
  EXPECT_EQ(Alinhamento(t.rows[2].cells[0]), kParaCentered);  // item number
  EXPECT_EQ(Alinhamento(t.rows[2].cells[1]), kParaLeft);
  EXPECT_EQ(Alinhamento(t.rows[2].cells[3]), kParaRight);  // quantity
  EXPECT_EQ(Alinhamento(t.rows[3].cells[4]), kParaRight);
  EXPECT_EQ(Alinhamento(t.rows[3].cells[5]), kParaRight);
  EXPECT_EQ(Alinhamento(t.rows.back().cells[3]), kParaCentered);
  EXPECT_TRUE(TudoNoEstilo(t, estilo_));
  EXPECT_EQ(doc_.styles.text_styles[estilo_].size_pt, 7);
}

TEST_F(ResumoClassificacaoTest, EveryBidderOfALotAndAnItemWithoutQuantity) {
  ProcessoGlobalPorLote();
  Run("UPDATE CADPROLIC SET QUAN1 = 0 WHERE NUMLIC = 20 AND ITEM = 3");
  Run("UPDATE CADPRO_PROPOSTA SET ITEMLANCE = 'N' WHERE NUMLIC = 20 AND ITEMP <> 3");
  Run("DELETE FROM CADPRO_LANCE WHERE NUMLIC = 20");
  secoes::GerarClassificacaoTodosProponentes(Ctx(20), "000020/26", "1", estilo_);
  ASSERT_EQ(Tabelas().size(), 1u);
  // Without a quantity nothing is written and the total is the unit value.
  const Linhas esperado = {
      {"Item\n", "Descrição do Item\nProponente / Fornecedor", "Unidade\nClassificação", "QTD\n",
       "Valor Unitário (R$)", "Valor Total (R$)"},
      {"\n3", "\nLote: 2 LOTE 2", "\nL", "", "", ""},
      {"", "ALFA", "Vencedor", "", "2,50", "2,50"},
      {"\n3", "\nLote: 2 LOTE 2", "\nL", "", "", ""},
      {"", "BETA", "Vencedor", "", "2,60", "2,60"},
      {"\n", "\nTotal Geral", "\n", "\n", "\n", "\n0,00"},
  };
  EXPECT_EQ(AllTexts(*Tabelas()[0]), esperado);
  EXPECT_EQ(doc_.styles.text_styles[estilo_].size_pt, 12);  // not the standard layout
}

// On an upright A4 sheet "Item", "Classificação" and the other short values
// of the tag's 12 points fit their columns whole.
TEST_F(ResumoClassificacaoTest, ShortValuesFitTheirColumnsOnA4) {
  ProcessoPorItem();
  for (bool resumo : {false, true}) {
    SCOPED_TRACE(resumo);
    NovoDocumento();
    doc_.page = PageSetup{};
    if (resumo)
      secoes::GerarResumoClassificacao(Ctx(10), "000010/26", "1", estilo_);
    else
      secoes::GerarClassificacaoTodosProponentes(Ctx(10), "000010/26", "1", estilo_);
    ASSERT_EQ(Tabelas().size(), 1u);
    EXPECT_EQ(PalavrasQueNaoCabem(*Tabelas()[0], doc_.styles, kLarguraA4Px), std::vector<std::string>{});
    EXPECT_TRUE(Tabelas()[0]->rows[0].header);
    EXPECT_FALSE(Tabelas()[0]->rows[2].header);
  }
}

TEST_F(ResumoClassificacaoTest, NothingIsInsertedWithoutBidsOrWinners) {
  ProcessoPorItem();
  const std::pair<const char*, const char*> casos[] = {
      {"000010/26", "..."},  // a session that is not a number loads nothing
      {"000010/26", "2"},    // a session without bids
      {"999999/26", "1"},    // no such process
  };
  for (const auto& [proclic, sessao] : casos)
    secoes::GerarClassificacaoTodosProponentes(Ctx(10), proclic, sessao, estilo_);
  secoes::GerarResumoClassificacao(Ctx(10), "999999/26", "1", estilo_);
  Run("UPDATE CADPRO_STATUS SET ACEITO = 'F'");  // no item won
  secoes::GerarResumoClassificacao(Ctx(10), "000010/26", "1", estilo_);
  EXPECT_TRUE(Tabelas().empty());
  EXPECT_EQ(doc_.body.blocks.size(), 1u);
}

// ------------------------------------------------------------ summary

TEST_F(ResumoClassificacaoTest, SummaryPerBidder) {
  ProcessoPorItem();
  secoes::GerarResumoClassificacao(Ctx(10, true), "000010/26", "1", estilo_);
  ASSERT_EQ(Tabelas().size(), 1u);
  const Table& t = *Tabelas()[0];
  const Linhas esperado = {
      {"", "Proponente/Fornecedor", "Qtde. Itens", "Média Descto(%)", "Total dos Itens"},
      {"", "101-ALFA", "1", "0,00", "43,00"},
      {"", "102-BETA", "1", "0,00", "38,00"},
      {"", "Total", "2", "", "81,00"},
  };
  EXPECT_EQ(AllTexts(t), esperado);
  EXPECT_EQ(Widths(t), (std::vector<double>{40, 200, 30, 40, 50}));
  EXPECT_EQ(t.cell_border.width, 0);  // plain grid
  EXPECT_TRUE(Cinza(t, 0));
  EXPECT_FALSE(Cinza(t, 1));
  for (size_t c = 2; c < 5; ++c) {
    EXPECT_EQ(Alinhamento(t.rows[0].cells[c]), kParaRight);
    EXPECT_EQ(Alinhamento(t.rows[1].cells[c]), kParaRight);
  }
  EXPECT_EQ(Alinhamento(t.rows[3].cells[2]), kParaRight);
  EXPECT_EQ(Alinhamento(t.rows[3].cells[4]), kParaRight);
  EXPECT_EQ(Alinhamento(t.rows[1].cells[1]), kParaLeft);
  EXPECT_TRUE(TudoNoEstilo(t, estilo_));
  EXPECT_EQ(doc_.styles.text_styles[estilo_].size_pt, 7);
}

TEST_F(ResumoClassificacaoTest, SummaryPerBidderAndLotWithBidderTotals) {
  ProcessoPorLoteComItens();
  secoes::GerarResumoClassificacao(Ctx(20), "000020/26", "1", estilo_);
  ASSERT_EQ(Tabelas().size(), 1u);
  const Linhas esperado = {
      {"Lote", "Proponente/Fornecedor", "Qtde. Itens", "Média Descto(%)", "Total dos Itens"},
      {"1", "101-ALFA", "2", "0,00", "100,00"},
      {"3", "101-ALFA", "0", "0,00", "30,00"},
      {"", "Total do Proponente", "2", "", "130,00"},
      {"2", "102-BETA", "1", "0,00", "50,00"},
      {"", "Total do Proponente", "1", "", "50,00"},
      {"", "Total", "3", "", "180,00"},
  };
  EXPECT_EQ(AllTexts(*Tabelas()[0]), esperado);
  EXPECT_TRUE(Cinza(*Tabelas()[0], 0));
}

// ------------------------------------------------------------ descriptive text

TEST_F(ResumoClassificacaoTest, DescriptiveTextUnderItemJudgement) {
  ProcessoPorItem();
  // Item 2 not adjudicated and item 4 failed: both told after the winners.
  EXPECT_EQ(Descritivo(10),
            "ALFA o item 1, com o valor de R$ 43,00 (quarenta e três reais). BETA o item 3, com o valor de R$ 38,00 "
            "(trinta e oito reais). O item 2 foi NÃO ADJUDICADO. O item 4 foi FRACASSADO. Perfazendo esta "
            "licitação o valor global de R$ 81,00 (oitenta e um reais). ");
  Run("UPDATE CADPRO_STATUS SET ADJUDICADO = NULL");
  // A bidder with more than one item gets its own total.
  EXPECT_EQ(Descritivo(10),
            "ALFA o item 1, com o valor de R$ 43,00 (quarenta e três reais). BETA o item 2, com o valor de R$ 36,00 "
            "(trinta e seis reais); o item 3, com o valor de R$ 38,00 (trinta e oito reais). Perfazendo o valor "
            "total de R$ 74,00 (setenta e quatro reais). O item 4 foi FRACASSADO. Perfazendo esta licitação o valor "
            "global de R$ 117,00 (cento e dezessete reais). ");
  // The second model lists products and unit prices, without totals.
  EXPECT_EQ(Descritivo(10, true),
            "ALFA: ARROZ R$ 4,30. BETA: FEIJÃO R$ 9,00; ÓLEO R$ 19,00. O item ARROZ foi FRACASSADO");
  // One supplier only.
  EXPECT_EQ(Descritivo(10, false, "101"),
            "ALFA o item 1, com o valor de R$ 43,00 (quarenta e três reais). O item 4 foi FRACASSADO. Perfazendo "
            "esta licitação o valor global de R$ 43,00 (quarenta e três reais). ");
  EXPECT_EQ(Descritivo(10, false, "103"), "");
  EXPECT_THROW(Descritivo(10, false, "101) OR (1=1"), LicDocError);
}

TEST_F(ResumoClassificacaoTest, DescriptiveTextUnderLotJudgement) {
  ProcessoPorLoteComItens();
  // ALFA is disqualified for lot 2, which BETA won: told once, for ALFA's record.
  Run("UPDATE CADPRO_PROPOSTA SET STATUSFOR = 'I' WHERE NUMLIC = 20 AND CODIF = 101 AND ITEMP = 3");
  const std::string esperado =
      "ALFA o lote 1, com o valor de R$ 100,00 (cem reais); o lote 3, com o valor de R$ 30,00 (trinta reais). "
      "Perfazendo o valor total de R$ 130,00 (cento e trinta reais). BETA o lote 2, com o valor de R$ 50,00 "
      "(cinquenta reais). O lote 2 foi ACEITO. Perfazendo esta licitação o valor global de R$ 180,00 (cento e "
      "oitenta reais).";
  EXPECT_EQ(Descritivo(20), esperado);
  EXPECT_EQ(Descritivo(20, true), esperado);  // the same text in the second model
}

TEST_F(ResumoClassificacaoTest, DescriptiveTextWhenEveryBidderHasOneLot) {
  ProcessoGlobalPorLote();
  Run("UPDATE CADPRO_STATUS SET ACEITO = 'F' WHERE NUMLIC = 20 AND ITEMP = 4");  // lot 3 failed
  // No bidder total, only the process total.
  EXPECT_EQ(Descritivo(20),
            "ALFA o lote 1, com o valor de R$ 100,00 (cem reais). BETA o lote 2, com o valor de R$ 50,00 (cinquenta "
            "reais). O lote 3 foi FRACASSADO. Perfazendo esta licitação o valor global de R$ 150,00 (cento e "
            "cinquenta reais).");
}

TEST_F(ResumoClassificacaoTest, DescriptiveTextUnderPercentageJudgement) {
  ProcessoGlobalPorLote();
  Run("UPDATE CADLIC SET DISCR7 = 'Maior Desconto Global' WHERE NUMLIC = 20");
  Run("UPDATE CADPRO_LANCE SET CODIF = 101, PERCL = 12.5 WHERE NUMLIC = 20 AND ITEMP = 1");
  Run("UPDATE CADPRO_LANCE SET CODIF = 101, PERCL = 10 WHERE NUMLIC = 20 AND ITEMP = 3");
  Run("UPDATE CADPRO_STATUS SET ACEITO = 'F' WHERE NUMLIC = 20 AND ITEMP = 4");  // lot 3 failed
  // No amounts in words and no "Perfazendo" sentence: a single "." where
  // each stood, so the bidder's closing and the occurrence make two.
  EXPECT_EQ(Descritivo(20), "ALFA o lote 1, com 12,5 %; o lote 2, com 10 %.. O lote 3 foi FRACASSADO.");
}

TEST_F(ResumoClassificacaoTest, DescriptiveTextUnderGlobalJudgement) {
  ProcessoGlobalPorLote();
  Run("UPDATE CADPROLIC SET LOTELIC = NULL WHERE ITEM = 4");  // not every item in a lot
  Run("UPDATE CADPRO_LANCE SET VATOL = 180, CODIF = 101");
  Bid(20, 1, 2, 1, 101, 1, "F", 0, 180);
  // The winner's single lot is told once, not once per item of the proposal.
  EXPECT_EQ(Descritivo(20),
            "ALFA o lote único com o valor de R$ 180,00 (cento e oitenta reais). Perfazendo esta licitação o valor "
            "global de R$ 180,00 (cento e oitenta reais). ");
}

TEST_F(ResumoClassificacaoTest, DescriptiveTextIsEmptyWithoutWinners) {
  ProcessoPorItem();
  Run("UPDATE CADPRO_STATUS SET ACEITO = 'F'");
  EXPECT_EQ(Descritivo(10), "");
  EXPECT_EQ(secoes::GerarDescritivoClassificacao(Ctx(10), "999999/26", "1", estilo_, "", "POR_PROPONENTE"), "");
}

TEST_F(ResumoClassificacaoTest, SecondModelUnderPercentageJudgement) {
  ProcessoPorItem();
  Run("UPDATE CADLIC SET DISCR7 = 'Maior Desconto' WHERE NUMLIC = 10");
  Run("UPDATE CADPRO_LANCE SET PERCL = 7.25 WHERE NUMLIC = 10 AND ITEMP = 1");
  // Percentages instead of prices; BETA's item came from a written proposal without one.
  EXPECT_EQ(Descritivo(10, true),
            "ALFA: ARROZ 7,25 %. BETA: ÓLEO 0 %. O item FEIJÃO foi NÃO ADJUDICADO. O item ARROZ foi FRACASSADO");
  // The first model writes percentages and a single "." for the process total.
  EXPECT_EQ(Descritivo(10),
            "ALFA o item 1, com 7,25 %. BETA o item 3, com 0 %. O item 2 foi NÃO ADJUDICADO. O item 4 foi "
            "FRACASSADO.");
}

TEST_F(ResumoClassificacaoTest, ALoaderErrorReachesTheCallerAndInsertsNothing) {
  ProcessoPorItem();
  Run("DROP TABLE CADPRO_LANCE");
  EXPECT_ANY_THROW(secoes::GerarResumoClassificacao(Ctx(10), "000010/26", "1", estilo_));
  EXPECT_ANY_THROW(Descritivo(10));
  // The list of every bidder ignores its own failures: nothing to show.
  secoes::GerarClassificacaoTodosProponentes(Ctx(10), "000010/26", "1", estilo_);
  EXPECT_TRUE(Tabelas().empty());
}

}  // namespace
}  // namespace tav::test
