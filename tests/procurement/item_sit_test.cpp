/*
 * Tests for impSituacaoItens and impItemAdj on process 10, which ProcessoPorItem builds from
 * LicFixture. Each test may add bids, statuses, proposals or settings, then takes a document from
 * Modulo(10), runs one loader and compares the dataset through Rows. impSituacaoItens takes the
 * process number, the session and a selector: "T" keeps every item, "S" only accepted ones and "N"
 * the rest. impItemAdj leaves a filter on its dataset, and that filter must still be in place,
 * with the progress window closed, even when the load throws.
 */
#include "data/fb/db_error.h"
#include "lic_fixture.h"

namespace tav {
namespace {

using test::LicFixture;
using test::Rows;
using V = std::vector<std::string>;

class ItemSitTest : public LicFixture {};

TEST_F(ItemSitTest, SituationOfEachItemInTheSession) {
  ProcessoPorItem();
  TdmLicDoc& m = Modulo(10);
  // "T" loads every item of session 1, so all four come back, whatever their situation.
  m.impSituacaoItens("000010/26", "1", "T");
  // Item 1 was finished (bid F); 2 and 3 had no final bid and keep no
  // bidder; item 4 failed and still names the best proposal.
  EXPECT_EQ(Rows(m.cdsItemSit, {"ITEMP", "SITUACAO", "CODIF", "VAMENOR", "VACOTADA", "NEGOCIADO", "PERCL"}),
            (V{"ITEMP=1|SITUACAO=Aceito|CODIF=101|VAMENOR=4.3|VACOTADA=5|NEGOCIADO=N|PERCL=0",
               "ITEMP=2|SITUACAO=Não Realizado|CODIF=null|VAMENOR=0|VACOTADA=10|NEGOCIADO=N|PERCL=0",
               "ITEMP=3|SITUACAO=Não Realizado|CODIF=null|VAMENOR=0|VACOTADA=20|NEGOCIADO=N|PERCL=0",
               "ITEMP=4|SITUACAO=Fracassado|CODIF=101|VAMENOR=4.8|VACOTADA=5|NEGOCIADO=N|PERCL=0"}));
  // After "T" the dataset has no filter and no index, so rows stay in load order.
  EXPECT_FALSE(m.cdsItemSit.Filtered());
  EXPECT_EQ(m.cdsItemSit.IndexFieldNames(), "");

  m.impSituacaoItens("000010/26", "1", "S");
  EXPECT_EQ(Rows(m.cdsItemSit, {"ITEMP"}), (V{"ITEMP=1"}));
  m.impSituacaoItens("000010/26", "1", "N");
  EXPECT_EQ(Rows(m.cdsItemSit, {"ITEMP"}), (V{"ITEMP=2", "ITEMP=3", "ITEMP=4"}));
  // The leading space makes this match neither "S" nor "N", so all four rows stay.
  m.impSituacaoItens("000010/26", "1", " S");  // compared exactly
  EXPECT_EQ(m.cdsItemSit.RecordCount(), 4);
  EXPECT_FALSE(ui_.progress.back().visible);
}

TEST_F(ItemSitTest, AcceptedInAnotherSessionAndDeserted) {
  ProcessoPorItem();
  // Item 2 gets a final bid from 102 in session 1 and is listed again in session 2; item 3 is
  // given status "D" there.
  Bid(10, 1, 2, 2, 102, 1, "F", 8.5, 34);
  Ins("CADLIC_SESSAO", "NUMLIC, SESSAO", "10, 2");
  Bidder(10, 2, 102);
  Status(10, 2, 2, 2);
  Status(10, 2, 3, 3, "D");
  Proposal(10, 2, 102, 2, 2, 4, 9, 1);
  Proposal(10, 2, 102, 3, 3, 2, 19, 1);
  TdmLicDoc& m = Modulo(10);
  m.impSituacaoItens("000010/26", "2", "T");
  EXPECT_EQ(Rows(m.cdsItemSit, {"SESSAO", "ITEMP", "SITUACAO"}),
            (V{"SESSAO=2|ITEMP=2|SITUACAO=Ac.Out.Sessão", "SESSAO=2|ITEMP=3|SITUACAO=Deserto"}));
  // "S" keeps the item accepted in another session but drops the deserted one.
  m.impSituacaoItens("000010/26", "2", "S");
  EXPECT_EQ(Rows(m.cdsItemSit, {"ITEMP"}), (V{"ITEMP=2"}));
}

TEST_F(ItemSitTest, MergedProductsAddQuantitiesAndReferenceTotals) {
  ProcessoPorItem();
  // Merging equal products: item 4 is also P1, so it folds into item 1's row, giving 15 units and
  // a reference total of 75 (15 × 5).
  Run("UPDATE PARAMCOPRAS SET AGRUPACAO = '1'");
  // A final bid on item 4 as well, so both P1 items have one.
  Bid(10, 1, 4, 1, 101, 1, "F", 4.6, 23);
  TdmLicDoc& m = Modulo(10);
  m.impSituacaoItens("000010/26", "1", "T");
  EXPECT_EQ(Rows(m.cdsItemSit, {"ITEMP", "CADPRO", "QUAN1", "VAMED1", "VATOMED1", "SITUACAO"}),
            (V{"ITEMP=1|CADPRO=P1|QUAN1=15|VAMED1=5|VATOMED1=75|SITUACAO=Aceito",
               "ITEMP=2|CADPRO=P2|QUAN1=4|VAMED1=10|VATOMED1=40|SITUACAO=Não Realizado",
               "ITEMP=3|CADPRO=P3|QUAN1=2|VAMED1=20|VATOMED1=40|SITUACAO=Não Realizado"}));
}

TEST_F(ItemSitTest, AdjudicationOfEachItem) {
  ProcessoPorItem();
  TdmLicDoc& m = Modulo(10);
  m.impItemAdj("000010/26", "1");
  EXPECT_EQ(Rows(m.cdsItemAdj, {"ITEMP", "CODIF", "NOME", "ADJUDICADO", "DESC_ADJUDICADO"}),
            (V{"ITEMP=1|CODIF=101|NOME=ALFA|ADJUDICADO=S|DESC_ADJUDICADO=Sim",
               "ITEMP=2|CODIF=102|NOME=BETA|ADJUDICADO=N|DESC_ADJUDICADO=Não",
               "ITEMP=3|CODIF=102|NOME=BETA|ADJUDICADO=S|DESC_ADJUDICADO=Sim"}));
  // Item 4 is absent above because this filter needs an accepted item with a bidder; item 2 shows
  // ADJUDICADO N but passes.
  EXPECT_EQ(m.cdsItemAdj.FilterText(), "(SITUACAO = 'Aceito') AND (CODIF IS NOT NULL)");

  // Under modality CC01 the same load leaves the adjudication list empty.
  Run("UPDATE CADLIC SET MODLIC = 'CC01' WHERE NUMLIC = 10");
  TdmLicDoc& n = Modulo(10);
  n.impItemAdj("000010/26", "1");
  EXPECT_TRUE(n.cdsItemAdj.IsEmpty());
}

TEST_F(ItemSitTest, ErrorInsideTheLoadStillFiltersAndClosesTheProgressWindow) {
  ProcessoPorItem();
  // Dropping the bids table makes the load's query fail partway through.
  Run("DROP TABLE CADPRO_LANCE");
  TdmLicDoc& m = Modulo(10);
  EXPECT_THROW(m.impItemAdj("000010/26", "1"), fb::DbError);
  EXPECT_FALSE(ui_.progress.back().visible);
  EXPECT_TRUE(m.cdsItemAdj.Filtered());
  EXPECT_EQ(m.cdsItemAdj.FilterText(), "(SITUACAO = 'Aceito') AND (CODIF IS NOT NULL)");
}

}  // namespace
}  // namespace tav
