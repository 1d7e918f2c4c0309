/*
 * Checks the list queries of the procurement module against process 10 of the fixture. Each test
 * builds the process, adds or updates rows with Ins and Run, and asks a module from Modulo to fill
 * one dataset through an imp method. It then compares what Rows gives with strings worked out by
 * hand. Several tests change data between two calls on the same module to show which rows a
 * condition lets through.
 */
#include "lic_fixture.h"

namespace tav {
namespace {

using test::LicFixture;
using test::Rows;
using V = std::vector<std::string>;

class ListasTest : public LicFixture {};

TEST_F(ListasTest, BiddersAndQualification) {
  ProcessoPorItem();
  TdmLicDoc& m = Modulo(10);
  // SITUACAO follows HABILITADO, so 103, the one bidder with 'N', is the only Inabilitado.
  m.impForHab("000010/26", "1");
  EXPECT_EQ(Rows(m.cdsFor, {"NOME", "SITUACAO"}),
            (V{"NOME=ALFA|SITUACAO=Habilitado", "NOME=BETA|SITUACAO=Habilitado", "NOME=GAMA|SITUACAO=Inabilitado"}));
  // After this, 102's STATUS 'N' shows as Não Apresentou while the others keep 'A' and show
  // Habilitado; LANCE 'S' shows as Sim for all three.
  Run("UPDATE PROLICS SET STATUS = 'N' WHERE CODIF = 102");
  m.impListaProponentes("000010/26", "...");
  EXPECT_EQ(Rows(m.qrProponentes, {"CODIF", "STATUS", "LANCE"}),
            (V{"CODIF=101|STATUS=Habilitado|LANCE=Sim", "CODIF=102|STATUS=Não Apresentou|LANCE=Sim",
               "CODIF=103|STATUS=Habilitado|LANCE=Sim"}));
  // The progress indicator must be hidden again once the listing is done.
  EXPECT_FALSE(ui_.progress.back().visible);
}

TEST_F(ListasTest, AppealsOfTheFirstSessionWhenNoneIsGiven) {
  ProcessoPorItem();
  // A second session exists, so the choice of session matters: with "..." only session 1's appeal
  // R1 is listed, while "2" gives R2.
  Ins("CADLIC_SESSAO", "NUMLIC, SESSAO", "10, 2");
  Ins("RECURSO_INTERPOSICAO_LIC", "NUMLIC, SESSAO, COD_RECURSO, CODIF, DESC_RECURSO", "10, 1, 1, 102, 'R1'");
  Ins("RECURSO_INTERPOSICAO_LIC", "NUMLIC, SESSAO, COD_RECURSO, CODIF, DESC_RECURSO", "10, 2, 1, 101, 'R2'");
  TdmLicDoc& m = Modulo(10);
  m.impListaRecursosInterposicao("000010/26", "...");
  EXPECT_EQ(Rows(m.cdsRecursoInterposicaoLic, {"DESC_RECURSO", "NOMEFOR"}), (V{"DESC_RECURSO=R1|NOMEFOR=BETA"}));
  m.impListaRecursosInterposicao("000010/26", "2");
  EXPECT_EQ(Rows(m.cdsRecursoInterposicaoLic, {"DESC_RECURSO"}), (V{"DESC_RECURSO=R2"}));
}

TEST_F(ListasTest, ReleasedItemsAreTheWonOnesOfAClosedProcess) {
  ProcessoPorItem();
  // Of these CADPRO rows, the expected list keeps 101 on item 1 and 102 on item 3. It leaves out
  // 102's item 1 row with SUBEM 2 and 101's item 4 row with STATUS 'D'.
  Ins("CADPRO", "NUMLIC, CODIF, ITEM, ITEMP, CADPRO, QUAN1, VAUN1, VATO1, SUBEM, STATUS, ULT_SESSAO",
      "10, 101, 1, 1, 'P1', 10, 4.3, 43, 1, 'C', 1");
  Ins("CADPRO", "NUMLIC, CODIF, ITEM, ITEMP, CADPRO, QUAN1, VAUN1, VATO1, SUBEM, STATUS, ULT_SESSAO",
      "10, 102, 1, 1, 'P1', 10, 4.4, 44, 2, 'C', 1");
  Ins("CADPRO", "NUMLIC, CODIF, ITEM, ITEMP, CADPRO, QUAN1, VAUN1, VATO1, SUBEM, STATUS, ULT_SESSAO",
      "10, 102, 3, 3, 'P3', 2, 19, 38, 1, NULL, 1");
  Ins("CADPRO", "NUMLIC, CODIF, ITEM, ITEMP, CADPRO, QUAN1, VAUN1, VATO1, SUBEM, STATUS, ULT_SESSAO",
      "10, 101, 4, 4, 'P1', 5, 4.8, 24, 1, 'D', 1");
  TdmLicDoc& m = Modulo(10);
  m.impListaItensLiberadaPorProponente("000010/26", "1", "");
  EXPECT_EQ(Rows(m.cdsLicEncLib, {"ITEM", "CODIF", "NOME"}), (V{"ITEM=1|CODIF=101|NOME=ALFA", "ITEM=3|CODIF=102|NOME=BETA"}));
  // A supplier code narrows the list to that supplier's items.
  m.impListaItensLiberadaPorProponente("000010/26", "1", "102");
  EXPECT_EQ(Rows(m.cdsLicEncLib, {"ITEM"}), (V{"ITEM=3"}));
  // With COMP changed from the fixture's '3' to '1', the same call lists nothing.
  Run("UPDATE CADLIC SET COMP = '1' WHERE NUMLIC = 10");
  m.impListaItensLiberadaPorProponente("000010/26", "1", "");
  EXPECT_TRUE(m.cdsLicEncLib.IsEmpty());
}

TEST_F(ListasTest, OccurrencesAreItemsNotAcceptedAndBiddersNotQualified) {
  ProcessoPorItem();
  TdmLicDoc& m = Modulo(10);
  // Items come out with CODIF -1: item 2 because it is not adjudicated, item 4 because it failed.
  m.impOcorrencia("000010/26", "1");
  EXPECT_EQ(Rows(m.cdsOcorrencia, {"ITEMP", "CODIF", "SITUACAO"}),
            (V{"ITEMP=2|CODIF=-1|SITUACAO=NÃO ADJUDICADO", "ITEMP=4|CODIF=-1|SITUACAO=FRACASSADO"}));
  // With both flags cleared no item is listed, and the bidder with HABILITADO 'N' does not appear
  // on its own either.
  Run("UPDATE CADPRO_STATUS SET ACEITO = NULL, ADJUDICADO = NULL");
  m.impOcorrencia("000010/26", "1");
  EXPECT_TRUE(m.cdsOcorrencia.IsEmpty());
  // A proposal marked STATUSFOR 'I' gives a bidder row that carries its MOTIVOFOR text.
  Run("UPDATE CADPRO_PROPOSTA SET STATUSFOR = 'I', MOTIVOFOR = 'CND vencida' WHERE CODIF = 103 AND ITEMP = 2");
  m.impOcorrencia("000010/26", "1");
  EXPECT_EQ(Rows(m.cdsOcorrencia, {"ITEMP", "CODIF", "NSTATUSFOR", "MOTIVOFOR"}),
            (V{"ITEMP=2|CODIF=103|NSTATUSFOR=INABILITADO|MOTIVOFOR=CND vencida"}));
}

TEST_F(ListasTest, ProductsMergeIntoOneNumberedLine) {
  ProcessoPorItem();
  TdmLicDoc& m = Modulo(10);
  m.impListaProdutos("000010/26", "1");
  // AGRUPACAO '0' from the fixture keeps the four items apart.
  EXPECT_EQ(m.cdsCadProLic.RecordCount(), 4);
  Run("UPDATE PARAMCOPRAS SET AGRUPACAO = '1'");
  // A new module is built after the parameter change; this also destroys the one m refers to.
  TdmLicDoc& n = Modulo(10);
  n.impListaProdutos("000010/26", "1");
  EXPECT_EQ(n.cdsCadProLic.IndexFieldNames(), "NUMLIC;LOTELIC;ITEM");
  // Merged, P1's items 1 and 4 become one line of 10 + 5 = 15, and the lines are renumbered 1 to
  // 3.
  EXPECT_EQ(Rows(n.cdsCadProLic, {"ITEM", "ITEM_MASK", "CADPRO", "QUAN1"}),
            (V{"ITEM=1|ITEM_MASK=1|CADPRO=P1|QUAN1=15", "ITEM=2|ITEM_MASK=2|CADPRO=P2|QUAN1=4",
               "ITEM=3|ITEM_MASK=3|CADPRO=P3|QUAN1=2"}));
}

TEST_F(ListasTest, CommissionPublicationsOpinionsAndOccurrenceLog) {
  ProcessoPorItem();
  // Members are inserted out of order, yet the expected list has ANA before ZÉLIA.
  Ins("COMISSAO", "CODCOMISS, PORTARIA", "3, '12/2026'");
  Ins("MEMBROS", "CODCOMISS, CODIGO, NOME", "3, 2, 'ZÉLIA'");
  Ins("MEMBROS", "CODCOMISS, CODIGO, NOME", "3, 1, 'ANA'");
  Ins("LICITCOMISS", "NUMLIC, CODCOMISS", "10, 3");
  Ins("PUBLICLIC", "NUMLIC, CODPUBL, NROPUBL, CODIF", "10, 1, '55', 101");
  Ins("PARECERLIC", "NUMLIC, SESSAO, CODPARECER, PARECER, PARECERRESPTPDOC", "10, 1, 1, 'J', 'O'");
  Ins("OCORRENCIALIC", "NUMLIC, SESSAO, COD_OCORRENCIA, DESC_OCORRENCIA", "10, 1, 1, 'Abertura'");
  TdmLicDoc& m = Modulo(10);
  m.impListaComissao("000010/26", "1");
  EXPECT_EQ(Rows(m.cdsLicitComiss, {"PORTARIA", "NOME"}), (V{"PORTARIA=12/2026|NOME=ANA", "PORTARIA=12/2026|NOME=ZÉLIA"}));
  m.impListaPublicacoes("000010/26", "1");
  EXPECT_EQ(Rows(m.cdsPublicLic, {"NROPUBL"}), (V{"NROPUBL=55"}));
  m.impListaPareceres("000010/26", "1");
  EXPECT_EQ(Rows(m.cdsParecer, {"PARECER", "PARECERRESPTPDOC"}), (V{"PARECER=Jurídico - Julgamento|PARECERRESPTPDOC=OAB"}));
  // Session 2 has no occurrence, while "..." lists session 1's Abertura.
  m.impListaOcorrencias("000010/26", "2");
  EXPECT_TRUE(m.cdsListaOcorrencias.IsEmpty());
  m.impListaOcorrencias("000010/26", "...");
  EXPECT_EQ(Rows(m.cdsListaOcorrencias, {"DESC_OCORRENCIA"}), (V{"DESC_OCORRENCIA=Abertura"}));
}

}  // namespace
}  // namespace tav
