/*
 * Tests for impRodadaLances and impClassPropostaEscrita on process 10 from LicFixture.
 * impRodadaLances fills cdsCadProLance with each item's bid rounds, and its last argument picks
 * the list: RODADA_LANCES, ITENS_NEGOCIADOS or LANCES_LC123. impClassPropostaEscrita fills
 * cdsClassProposta with the ranking of the written proposals. Both are also checked with merging
 * of equal products (AGRUPACAO '1') and outside the auction modality.
 */
#include "lic_fixture.h"

namespace tav {
namespace {

using test::LicFixture;
using test::Rows;
using V = std::vector<std::string>;

class LancesTest : public LicFixture {};

TEST_F(LancesTest, RoundsWithWhatEachBidShows) {
  ProcessoPorItem();
  // A negotiated ("N") bid from 102 in round 2 of item 2, shown below as Negociado with value 8.9.
  Bid(10, 1, 2, 2, 102, 1, "N", 8.9, 35.6);
  TdmLicDoc& m = Modulo(10);
  m.impRodadaLances("000010/26", "1", "RODADA_LANCES");
  EXPECT_EQ(m.cdsCadProLance.IndexFieldNames(), "NUMLIC;SESSAO;ITEMP;CADPRO;RODADA;SUBEM");
  // A decline shows its round but no value; final and negotiated bids the
  // value without a round.
  EXPECT_EQ(Rows(m.cdsCadProLance, {"ITEMP", "RODADA", "CODIF", "NSTATUS", "NRODADA", "NSUBEM", "VALOR"}),
            (V{"ITEMP=1|RODADA=1|CODIF=101|NSTATUS=Lance|NRODADA=1|NSUBEM=1|VALOR=4.5",
               "ITEMP=1|RODADA=1|CODIF=102|NSTATUS=Lance|NRODADA=1|NSUBEM=2|VALOR=4.4",
               "ITEMP=1|RODADA=1|CODIF=103|NSTATUS=Lance|NRODADA=1|NSUBEM=3|VALOR=4",
               "ITEMP=1|RODADA=2|CODIF=101|NSTATUS=Finalizado|NRODADA=null|NSUBEM=null|VALOR=4.3",
               "ITEMP=1|RODADA=2|CODIF=102|NSTATUS=Declina|NRODADA=2|NSUBEM=2|VALOR=null",
               "ITEMP=2|RODADA=1|CODIF=102|NSTATUS=Lance|NRODADA=1|NSUBEM=1|VALOR=9",
               "ITEMP=2|RODADA=1|CODIF=103|NSTATUS=Lance|NRODADA=1|NSUBEM=2|VALOR=8",
               "ITEMP=2|RODADA=2|CODIF=102|NSTATUS=Negociado|NRODADA=null|NSUBEM=null|VALOR=8.9"}));
  // The value label says unit bid here; with CTLANCE 'T' it reads as a total bid instead.
  EXPECT_EQ(m.cdsCadProLance.Get("NVALOR").AsString(), "Vlr. Lance Unit.");
  EXPECT_EQ(m.cdsCadProLance.Fields().back().name, "PERCL");

  // Only item 2 has a negotiated bid, so only its rounds remain, including the plain round-1 bids
  // of that item.
  m.impRodadaLances("000010/26", "1", "ITENS_NEGOCIADOS");
  EXPECT_EQ(Rows(m.cdsCadProLance, {"ITEMP", "RODADA", "CODIF"}),
            (V{"ITEMP=2|RODADA=1|CODIF=102", "ITEMP=2|RODADA=1|CODIF=103", "ITEMP=2|RODADA=2|CODIF=102"}));
  // None of this process's bids appear under LANCES_LC123.
  m.impRodadaLances("000010/26", "1", "LANCES_LC123");
  EXPECT_TRUE(m.cdsCadProLance.IsEmpty());
  EXPECT_FALSE(ui_.progress.back().visible);
}

TEST_F(LancesTest, MergedProductsSumBidsPerRoundAndBidder) {
  ProcessoPorItem();
  Run("UPDATE PARAMCOPRAS SET AGRUPACAO = '1'");
  // CTLANCE 'T' makes bids compare on totals, so merged bids are added as totals.
  Run("UPDATE CADLIC SET CTLANCE = 'T' WHERE NUMLIC = 10");
  // Bidder 101's round-1 bid on item 4, total 23, which merges into item 1's round-1 row.
  Bid(10, 1, 4, 1, 101, 1, "L", 4.6, 23);
  TdmLicDoc& m = Modulo(10);
  m.impRodadaLances("000010/26", "1", "RODADA_LANCES");
  EXPECT_EQ(Rows(m.cdsLista, {"ITEMP", "CADPRO", "QUAN1"}),
            (V{"ITEMP=1|CADPRO=P1|QUAN1=15", "ITEMP=2|CADPRO=P2|QUAN1=4", "ITEMP=3|CADPRO=P3|QUAN1=2"}));
  // Round 1 of bidder 101 on P1: items 1 and 4 in one bid, totals added.
  m.cdsCadProLance.First();
  // Worked merge: 101's round-1 bid on item 1 was 4.5 × 10 = 45; adding 23 gives VATOL 68, and
  // VAUNL is 68 / 15 ≈ 4.53333.
  EXPECT_EQ(Rows(m.cdsCadProLance, {"ITEMP", "RODADA", "CODIF", "QUAN1", "VATOL", "VAUNL", "VALOR"})[0],
            "ITEMP=1|RODADA=1|CODIF=101|QUAN1=15|VATOL=68|VAUNL=4.53333|VALOR=68");
  // Item 4's bid adds no row of its own, since it is folded into item 1's row.
  EXPECT_EQ(m.cdsCadProLance.RecordCount(), 7);
  EXPECT_EQ(m.cdsCadProLance.Get("NVALOR").AsString(), "Vlr. Lance Tot.");
}

TEST_F(LancesTest, OtherModalitiesHaveNoRounds) {
  ProcessoPorItem();
  Run("UPDATE CADLIC SET MODLIC = 'CC01' WHERE NUMLIC = 10");
  TdmLicDoc& m = Modulo(10);
  m.impRodadaLances("000010/26", "1", "RODADA_LANCES");
  EXPECT_TRUE(m.cdsCadProLance.IsEmpty());
}

TEST_F(LancesTest, ClassificationOfWrittenProposals) {
  ProcessoPorItem();
  // Marks 102's proposal on item 3 as "D", which shows as Desclassificado.
  Run("UPDATE CADPRO_PROPOSTA SET STATUS = 'D' WHERE CODIF = 102 AND ITEMP = 3");
  // Status 'I' for bidder 103 takes all its proposals out of the ranking.
  Run("UPDATE PROLICS SET STATUS = 'I' WHERE CODIF = 103");
  // 102's item-1 proposal becomes a small-business one at 4.0, yet it ranks SUBEM 2 behind 101's
  // 4.9.
  Run("UPDATE CADPRO_PROPOSTA SET LC123 = 'S', VAUN = 4.0, VATO = 40 WHERE CODIF = 102 AND ITEMP = 1");
  // With ITEMFINAL 'S', item 4 does not appear in the ranking.
  Run("UPDATE CADPRO_STATUS SET ITEMFINAL = 'S' WHERE ITEMP = 4");
  TdmLicDoc& m = Modulo(10);
  m.impClassPropostaEscrita("000010/26", "1");
  // NSTATUS sorts ahead of SUBEM, so within an item Classificado rows precede Desclassificado
  // ones.
  EXPECT_EQ(m.cdsClassProposta.IndexFieldNames(), "NUMLIC;SESSAO;ITEMP;NSTATUS;SUBEM;VAUN1;VATO1;CODIF");
  EXPECT_EQ(Rows(m.cdsClassProposta, {"ITEMP", "CODIF", "NSTATUS", "SUBEM", "VAUN1", "LANCE"}),
            (V{"ITEMP=1|CODIF=101|NSTATUS=Classificado|SUBEM=1|VAUN1=4.9|LANCE=Sim",
               "ITEMP=1|CODIF=102|NSTATUS=Classificado|SUBEM=2|VAUN1=4|LANCE=Sim",
               "ITEMP=2|CODIF=101|NSTATUS=Classificado|SUBEM=1|VAUN1=9.5|LANCE=Sim",
               "ITEMP=2|CODIF=102|NSTATUS=Classificado|SUBEM=1|VAUN1=9.5|LANCE=Sim",
               "ITEMP=3|CODIF=101|NSTATUS=Classificado|SUBEM=2|VAUN1=21|LANCE=Sim",
               "ITEMP=3|CODIF=102|NSTATUS=Desclassificado|SUBEM=1|VAUN1=19|LANCE=Sim"}));
}

TEST_F(LancesTest, MergedClassificationNumbersEachBidderItems) {
  ProcessoPorItem();
  Run("UPDATE PARAMCOPRAS SET AGRUPACAO = '1'");
  TdmLicDoc& m = Modulo(10);
  m.impClassPropostaEscrita("000010/26", "1");
  // Sorting by bidder, then item, makes the merged rows of each bidder contiguous for comparison.
  m.cdsClassProposta.SetIndexFieldNames("CODIF;ITEMP");
  // Only 101's P1 row reaches 15 units; the other bidders' P1 rows keep 10, so only 101's merged
  // row gains item 4's quantity.
  EXPECT_EQ(Rows(m.cdsClassProposta, {"CODIF", "ITEMP", "CADPRO", "QUAN1", "VATO1"}),
            (V{"CODIF=101|ITEMP=1|CADPRO=P1|QUAN1=15|VATO1=73", "CODIF=101|ITEMP=2|CADPRO=P2|QUAN1=4|VATO1=38",
               "CODIF=101|ITEMP=3|CADPRO=P3|QUAN1=2|VATO1=42", "CODIF=102|ITEMP=1|CADPRO=P1|QUAN1=10|VATO1=49",
               "CODIF=102|ITEMP=2|CADPRO=P2|QUAN1=4|VATO1=38", "CODIF=102|ITEMP=3|CADPRO=P3|QUAN1=2|VATO1=38",
               "CODIF=103|ITEMP=1|CADPRO=P1|QUAN1=10|VATO1=49", "CODIF=103|ITEMP=2|CADPRO=P2|QUAN1=4|VATO1=38",
               "CODIF=103|ITEMP=3|CADPRO=P3|QUAN1=2|VATO1=30"}));
}

}  // namespace
}  // namespace tav
