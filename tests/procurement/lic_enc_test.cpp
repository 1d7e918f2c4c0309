/*
 * Tests for TdmLicDoc's closing-list loaders. impLicEnc fills cdsLicEnc in the layouts POR_ITEM,
 * POR_ITEM_L, POR_PROPONENTE and POR_CCUSTO, then sets a filter and an index on it. For global
 * processes, cdsLicEncSub1 holds the winner's items; filtroLicEncSub1 must be called after moving
 * in cdsLicEnc to refilter it. impListaResumoLicEncPorProponente adds a per-supplier summary, and
 * impLicEncTodos lists every bidder's price. The tests run on process 10 (by item) or process 20
 * (global by lot), built by the fixture and then adjusted with SQL.
 */
#include "data/fb/db_error.h"
#include "lic_fixture.h"

namespace tav {
namespace {

using test::LicFixture;
using test::Rows;
using V = std::vector<std::string>;

class LicEncTest : public LicFixture {};

TEST_F(LicEncTest, ByItemKeepsAcceptedAdjudicatedWonItems) {
  ProcessoPorItem();
  TdmLicDoc& m = Modulo(10);
  // POR_ITEM with the final flag true; the filter text below shows which rows it keeps.
  m.impLicEnc("000010/26", "1", "", "POR_ITEM", true);
  // Item 2 is not adjudicated, item 4 failed; item 3 comes from the proposals.
  EXPECT_EQ(Rows(m.cdsLicEnc, {"ITEMP", "CODIF", "NOME", "VAUNF", "VATOF", "SUBEM", "STATUS", "SITUACAO"}),
            (V{"ITEMP=1|CODIF=101|NOME=ALFA|VAUNF=4.3|VATOF=43|SUBEM=1|STATUS=F|SITUACAO=Aceito",
               "ITEMP=3|CODIF=102|NOME=BETA|VAUNF=19|VATOF=38|SUBEM=1|STATUS=L|SITUACAO=Aceito"}));
  EXPECT_EQ(m.cdsLicEnc.IndexFieldNames(), "NUMLIC;ITEMP");
  EXPECT_EQ(m.cdsLicEnc.FilterText(), "(SITUACAO = 'Aceito') AND (CODIF IS NOT NULL) AND (ADJUDICADO = 'S')");
  // The load leaves the cursor on the first visible row.
  EXPECT_EQ(m.cdsLicEnc.RecNo(), 1);
  EXPECT_EQ(m.cdsLicEnc.Get("PERCF").AsDouble(), 0.0);  // a null discount reads 0
  // Not global: the items of the global proposal stay empty.
  EXPECT_TRUE(m.cdsLicEncSub1.Active());
  // Sub1 is still opened, just without rows, so callers can read it either way.
  EXPECT_TRUE(m.cdsLicEncSub1.IsEmpty());

  // Underneath the filter: what became of the others (a failed item still
  // names the best proposal).
  m.cdsLicEnc.SetFiltered(false);
  // Without the filter, item 2 is dropped only for ADJUDICADO N, and item 4 only for being
  // Fracassado.
  EXPECT_EQ(Rows(m.cdsLicEnc, {"ITEMP", "CODIF", "SITUACAO", "ADJUDICADO"}),
            (V{"ITEMP=1|CODIF=101|SITUACAO=Aceito|ADJUDICADO=S", "ITEMP=2|CODIF=102|SITUACAO=Aceito|ADJUDICADO=N",
               "ITEMP=3|CODIF=102|SITUACAO=Aceito|ADJUDICADO=S", "ITEMP=4|CODIF=101|SITUACAO=Fracassado|ADJUDICADO=S"}));
  // The progress window is closed at the end.
  ASSERT_FALSE(ui_.progress.empty());
  EXPECT_FALSE(ui_.progress.back().visible);
}

TEST_F(LicEncTest, BidsOnlyLayoutsNeverFallBackToProposals) {
  ProcessoPorItem();
  TdmLicDoc& m = Modulo(10);
  // POR_ITEM_L decides from bids alone: items with no winning bid get a null bidder and fail.
  m.impLicEnc("000010/26", "1", "", "POR_ITEM_L", true);
  EXPECT_EQ(Rows(m.cdsLicEnc, {"ITEMP", "CODIF"}), (V{"ITEMP=1|CODIF=101"}));
  // This layout sets no index, unlike POR_ITEM.
  EXPECT_EQ(m.cdsLicEnc.IndexFieldNames(), "");
  m.cdsLicEnc.SetFiltered(false);
  // Item 2 has winner 103 here but is still filtered out above, as in POR_ITEM where it is not
  // adjudicated.
  EXPECT_EQ(Rows(m.cdsLicEnc, {"ITEMP", "CODIF", "SITUACAO"}),
            (V{"ITEMP=1|CODIF=101|SITUACAO=Aceito", "ITEMP=2|CODIF=103|SITUACAO=Aceito",
               "ITEMP=3|CODIF=null|SITUACAO=Fracassado", "ITEMP=4|CODIF=null|SITUACAO=Fracassado"}));
}

TEST_F(LicEncTest, SupplierRestrictionAndSupplierOrder) {
  ProcessoPorItem();
  TdmLicDoc& m = Modulo(10);
  // A supplier code adds a (CODIF = ...) term to the filter, so only 102's adjudicated item 3
  // remains.
  m.impLicEnc("000010/26", "...", "102", "POR_PROPONENTE", true);
  EXPECT_EQ(Rows(m.cdsLicEnc, {"ITEMP", "CODIF"}), (V{"ITEMP=3|CODIF=102"}));
  EXPECT_EQ(m.cdsLicEnc.FilterText(),
            "(SITUACAO = 'Aceito') AND (CODIF IS NOT NULL) AND (ADJUDICADO = 'S') AND (CODIF = 102)");

  m.impLicEnc("000010/26", "1", "", "POR_PROPONENTE", true);
  // Sorting by supplier before item groups each supplier's items together.
  EXPECT_EQ(m.cdsLicEnc.IndexFieldNames(), "NUMLIC;CODIF;ITEMP");
  EXPECT_EQ(Rows(m.cdsLicEnc, {"CODIF"}), (V{"CODIF=101", "CODIF=102"}));

  // Only a number may go into the filter text.
  EXPECT_THROW(m.impLicEnc("000010/26", "1", "1) OR (1=1", "POR_ITEM", true), LicDocError);
  // The window is hidden even though the load threw.
  EXPECT_FALSE(ui_.progress.back().visible);
}

TEST_F(LicEncTest, EqualProductsMergeWithRenumbering) {
  ProcessoPorItem();
  Run("UPDATE PARAMCOPRAS SET AGRUPACAO = '1'");
  // Clearing ACEITO on item 4 keeps the merged P1 row from taking item 4's failure.
  Run("UPDATE CADPRO_STATUS SET ACEITO = NULL WHERE ITEMP = 4");
  TdmLicDoc& m = Modulo(10);
  // Worked merge: VATOF = 15 units × 4.3 = 64.5, not the sum of the two items' own totals.
  m.impLicEnc("000010/26", "1", "", "POR_ITEM", true);
  // Items 1 and 4 are both P1: one row, 10 + 5, total from the unit price.
  EXPECT_EQ(Rows(m.cdsLicEnc, {"ITEMP", "ITEM", "CADPRO", "QUAN1", "CODIF", "VAUNF", "VATOF"}),
            (V{"ITEMP=1|ITEM=1|CADPRO=P1|QUAN1=15|CODIF=101|VAUNF=4.3|VATOF=64.5",
               "ITEMP=3|ITEM=3|CADPRO=P3|QUAN1=2|CODIF=102|VAUNF=19|VATOF=38"}));
  // The merge setting is read from PARAMCOPRAS and stays on after the load.
  EXPECT_TRUE(m.itensAgrup());

  // The cost-centre layouts never merge (and the setting comes back).
  m.impLicEnc("000010/26", "1", "", "POR_CCUSTO", true);
  EXPECT_TRUE(m.itensAgrup());
  // In this layout rows sort by cost centre, then item.
  EXPECT_EQ(m.cdsLicEnc.IndexFieldNames(), "NUMLIC;CODCCUSTO;ITEMP");
}

TEST_F(LicEncTest, TotalsDecideWhenBidsAreOnTotals) {
  ProcessoPorItem();
  // CTLANCE 'T' switches the compared field to VATO; in this data, totals pick the same winners as
  // unit prices.
  Run("UPDATE CADLIC SET CTLANCE = 'T' WHERE NUMLIC = 10");
  TdmLicDoc& m = Modulo(10);
  m.impLicEnc("000010/26", "1", "", "POR_ITEM", true);
  EXPECT_EQ(m.campoMenor(), "VATO");
  EXPECT_EQ(Rows(m.cdsLicEnc, {"ITEMP", "VATOF", "VAUNF"}), (V{"ITEMP=1|VATOF=43|VAUNF=4.3", "ITEMP=3|VATOF=38|VAUNF=19"}));
}

TEST_F(LicEncTest, CostCentreRowsComeFromTheDetail) {
  ProcessoPorItem();
  // Item 1 is split 6 + 4 between cost centres 1 and 2, and item 3 goes wholly to centre 2.
  Ins("CADPROLIC_DETALHE", "NUMLIC, ITEM_CADPROLIC, CODCCUSTO, ITEM, CADPRO, QUAN1", "10, 1, 1, 1, 'P1', 6");
  Ins("CADPROLIC_DETALHE", "NUMLIC, ITEM_CADPROLIC, CODCCUSTO, ITEM, CADPRO, QUAN1", "10, 1, 2, 2, 'P1', 4");
  Ins("CADPROLIC_DETALHE", "NUMLIC, ITEM_CADPROLIC, CODCCUSTO, ITEM, CADPRO, QUAN1", "10, 3, 2, 3, 'P3', 2");
  TdmLicDoc& m = Modulo(10);
  m.impLicEnc("000010/26", "1", "", "POR_CCUSTO", true);
  // One row per cost centre, each with its own share of the quantity.
  EXPECT_EQ(Rows(m.cdsLicEnc, {"ITEMP", "CODCCUSTO", "NCCUSTO", "QUAN1", "CODIF", "VATOF"}),
            (V{"ITEMP=1|CODCCUSTO=1|NCCUSTO=SAÚDE|QUAN1=6|CODIF=101|VATOF=25.8",
               "ITEMP=1|CODCCUSTO=2|NCCUSTO=EDUCAÇÃO|QUAN1=4|CODIF=101|VATOF=17.2",
               "ITEMP=3|CODCCUSTO=2|NCCUSTO=EDUCAÇÃO|QUAN1=2|CODIF=102|VATOF=38"}));
}

TEST_F(LicEncTest, GlobalByLotGivesOneRowPerLot) {
  ProcessoGlobalPorLote();
  // Winners' item rows: 101 holds items 1 and 2, and 102 holds item 3.
  Ins("CADPRO", "NUMLIC, CODIF, ITEM, ITEMP, CADPRO, QUAN1, VAUN1, VATO1, SUBEM, ULT_SESSAO",
      "20, 101, 1, 1, 'P1', 10, 5, 50, 1, 1");
  Ins("CADPRO", "NUMLIC, CODIF, ITEM, ITEMP, CADPRO, QUAN1, VAUN1, VATO1, SUBEM, ULT_SESSAO",
      "20, 101, 2, 2, 'P2', 10, 5, 50, 1, 1");
  Ins("CADPRO", "NUMLIC, CODIF, ITEM, ITEMP, CADPRO, QUAN1, VAUN1, VATO1, SUBEM, ULT_SESSAO",
      "20, 102, 3, 3, 'P3', 10, 5, 50, 1, 1");
  Ins("CADPRO_FINAL", "NUMLIC, ULT_SESSAO, CODIF, SUBEM", "20, 1, 101, 1");
  Ins("CADPRO_FINAL", "NUMLIC, ULT_SESSAO, CODIF, SUBEM", "20, 1, 102, 1");
  TdmLicDoc& m = Modulo(20);
  m.impLicEnc("000020/26", "1", "", "POR_ITEM", true);
  EXPECT_TRUE(m.vGlobalPorLote());
  // One row per lot, carrying the lot total as both the unit and the total value.
  EXPECT_EQ(Rows(m.cdsLicEnc, {"ITEMP", "LOTELIC", "CODIF", "VAUNF", "VATOF"}),
            (V{"ITEMP=1|LOTELIC=1|CODIF=101|VAUNF=100|VATOF=100", "ITEMP=3|LOTELIC=2|CODIF=102|VAUNF=50|VATOF=50",
               "ITEMP=4|LOTELIC=3|CODIF=101|VAUNF=30|VATOF=30"}));
  // The winner's items of the first lot.
  EXPECT_EQ(m.cdsLicEncSub1.IndexFieldNames(), "NUMLIC;ITEMP;ITEM");
  EXPECT_EQ(Rows(m.cdsLicEncSub1, {"ITEM", "CODIF", "NOME"}), (V{"ITEM=1|CODIF=101|NOME=null", "ITEM=2|CODIF=101|NOME=null"}));
  // Moving to lot 2 does not refilter Sub1 by itself; filtroLicEncSub1 must follow.
  m.cdsLicEnc.Next();
  m.filtroLicEncSub1();
  EXPECT_EQ(Rows(m.cdsLicEncSub1, {"ITEM", "CODIF"}), (V{"ITEM=3|CODIF=102"}));

  m.impListaResumoLicEncPorProponente("000020/26", "1");
  // QTD counts the winner's item rows in the lot; lot 3 has none, so it is 0 while its total is
  // still 30.
  EXPECT_EQ(Rows(m.cdsLicEncResumo, {"CODIF", "LOTELIC", "QTD", "TOTAL"}),
            (V{"CODIF=101|LOTELIC=1|QTD=2|TOTAL=100", "CODIF=101|LOTELIC=3|QTD=0|TOTAL=30",
               "CODIF=102|LOTELIC=2|QTD=1|TOTAL=50"}));
}

TEST_F(LicEncTest, GlobalProposalForAllItems) {
  ProcessoGlobalPorLote();
  // With item 4 outside any lot, the process is no longer global by lot but a single global
  // proposal.
  Run("UPDATE CADPROLIC SET LOTELIC = NULL WHERE ITEM = 4");  // not every item in a lot
  // Every bid is moved to 101 with a total of 180, and a final bid at 180 is added.
  Run("UPDATE CADPRO_LANCE SET VATOL = 180, CODIF = 101");
  Bid(20, 1, 2, 1, 101, 1, "F", 0, 180);
  TdmLicDoc& m = Modulo(20);
  m.impLicEnc("000020/26", "1", "", "POR_ITEM", true);
  EXPECT_FALSE(m.vGlobalPorLote());
  // Every item row then shows the one proposal for all items, with 180 as both unit and total.
  EXPECT_EQ(Rows(m.cdsLicEnc, {"ITEMP", "DISC1", "CODIF", "VAUNF", "VATOF"}),
            (V{"ITEMP=1|DISC1=Proposta para todos os itens|CODIF=101|VAUNF=180|VATOF=180",
               "ITEMP=2|DISC1=Proposta para todos os itens|CODIF=101|VAUNF=180|VATOF=180",
               "ITEMP=3|DISC1=Proposta para todos os itens|CODIF=101|VAUNF=180|VATOF=180",
               "ITEMP=4|DISC1=Proposta para todos os itens|CODIF=101|VAUNF=180|VATOF=180"}));
}

TEST_F(LicEncTest, SummaryPerSupplier) {
  ProcessoPorItem();
  // Clearing ADJUDICADO on every item still leaves both suppliers in the summary.
  Run("UPDATE CADPRO_STATUS SET ADJUDICADO = NULL");
  TdmLicDoc& m = Modulo(10);
  m.impListaResumoLicEncPorProponente("000010/26", "1");
  // ALFA's 43 matches item 1's closing total, and 38 of BETA's 74 comes from item 3.
  EXPECT_EQ(Rows(m.cdsLicEncResumo, {"NOME", "QTD", "TOTAL", "DESCONTO"}),
            (V{"NOME=ALFA|QTD=1|TOTAL=43|DESCONTO=0", "NOME=BETA|QTD=2|TOTAL=74|DESCONTO=0"}));
}

TEST_F(LicEncTest, EveryBidderPriceOfASession) {
  ProcessoPorItem();
  TdmLicDoc& m = Modulo(10);
  m.impLicEncTodos("000010/26", "...");  // not a number: nothing, silently
  EXPECT_FALSE(m.cdsLicEncTodos.Active());
  // Within each item, rows run cheapest first; item 3 has no bids, so every proposal there counts
  // as a winner.
  m.impLicEncTodos("000010/26", "1");
  // Item 1: last counting bid of each bidder (102 declined in round 2, so
  // its round-1 bid counts); cheapest first. A bidder with a proposal and
  // no bid at all counts as a winner (101 on item 2).
  EXPECT_EQ(Rows(m.cdsLicEncTodos, {"ITEMP", "CODIF", "VALOR", "VENCEDOR"}),
            (V{"ITEMP=1|CODIF=103|VALOR=4|VENCEDOR=N", "ITEMP=1|CODIF=101|VALOR=4.3|VENCEDOR=S",
               "ITEMP=1|CODIF=102|VALOR=4.4|VENCEDOR=N", "ITEMP=2|CODIF=103|VALOR=8|VENCEDOR=N",
               "ITEMP=2|CODIF=102|VALOR=9|VENCEDOR=N", "ITEMP=2|CODIF=101|VALOR=9.5|VENCEDOR=S",
               "ITEMP=3|CODIF=103|VALOR=15|VENCEDOR=S",
               "ITEMP=3|CODIF=102|VALOR=19|VENCEDOR=S", "ITEMP=3|CODIF=101|VALOR=21|VENCEDOR=S",
               "ITEMP=4|CODIF=101|VALOR=4.8|VENCEDOR=S"}));
  EXPECT_FALSE(ui_.progress.back().visible);
}

TEST_F(LicEncTest, ErrorInsideTheLoadClosesTheProgressWindow) {
  ProcessoPorItem();
  // Dropping the bids table makes the load fail after the progress window has opened.
  Run("DROP TABLE CADPRO_LANCE");
  ui_.progress.clear();
  TdmLicDoc& n = Modulo(10);
  EXPECT_THROW(n.impLicEnc("000010/26", "1", "", "POR_ITEM", true), fb::DbError);
  ASSERT_FALSE(ui_.progress.empty());
  // The first update shows the window, and the last one hides it.
  EXPECT_TRUE(ui_.progress.front().visible);
  EXPECT_FALSE(ui_.progress.back().visible);
  // Merging was off in PARAMCOPRAS, and the failed load leaves it off.
  EXPECT_FALSE(n.itensAgrup());
}

}  // namespace
}  // namespace tav
