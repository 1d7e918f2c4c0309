#include "procurement/data/lic_doc.h"

#include "data/fb/db_error.h"
#include "lic_fixture.h"

namespace tav {
namespace {

using test::LicFixture;

class LicDocTest : public LicFixture {};

TEST_F(LicDocTest, ParamComprasDecidesMergingAndOrder) {
  TdmLicDoc& a = Modulo(10);
  EXPECT_FALSE(a.itensAgrup());
  EXPECT_EQ(a.ORDEM_PAR(), "0");  // null column reads "0"
  EXPECT_EQ(a.campoMedia(), "VAMED1");
  EXPECT_EQ(a.campoMenor(), "VAUN");

  Run("UPDATE PARAMCOPRAS SET AGRUPACAO = '1', LICITACAOORDEM = '2'");
  TdmLicDoc& b = Modulo(10);
  EXPECT_TRUE(b.itensAgrup());
  EXPECT_EQ(b.ORDEM_PAR(), "2");

  Run("DELETE FROM PARAMCOPRAS");
  TdmLicDoc& c = Modulo(10);
  EXPECT_FALSE(c.itensAgrup());
  EXPECT_EQ(c.ORDEM_PAR(), "");
}

TEST_F(LicDocTest, OpeningDerivesTheJudgementFlags) {
  Run("UPDATE PARAMCOPRAS SET AGRUPACAO = '1'");
  struct Case {
    const char* discr7;
    const char* licit;
    const char* ctlance;
    const char* itens_agrup;
    bool every_item_in_a_lot;
    bool global, por_lote, desconto, acrescimo, agrup;
    const char* campo_menor;
  } cases[] = {
      {"Menor Preco Global", "CONCORRÊNCIA", nullptr, nullptr, true, true, true, false, false, true, "VATO"},
      {"Menor Preco Global", "CONCORRÊNCIA", nullptr, nullptr, false, true, false, false, false, true, "VATO"},
      // Only the exact spelling counts.
      {"menor preco global", "CONCORRÊNCIA", nullptr, nullptr, true, false, false, false, false, true, "VAUN"},
      {"Maior Desconto", "PREGÃO PRESENCIAL", "T", nullptr, false, false, false, true, false, true, "VATO"},
      {"Menor Acrescimo Global", "PREGÃO PRESENCIAL", nullptr, nullptr, false, true, false, false, true, true,
       "VATO"},
      {"Menor Preco Unitario", "PREGÃO PRESENCIAL", "", nullptr, false, false, false, false, false, true, "VAUN"},
      {"Menor Preco Unitario", "PREGÃO PRESENCIAL", "T", "S", false, false, false, false, false, false, "VATO"},
      {"Menor Preco Unitario", "CONVITE", "T", "N", false, false, false, false, false, false, "VAUN"},
  };
  int numlic = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.discr7) + " / " + c.licit);
    ++numlic;
    const std::string n = std::to_string(numlic);
    const auto q = [](const char* s) { return s ? "'" + std::string(s) + "'" : std::string("NULL"); };
    Ins("CADLIC", "NUMLIC, PROCLIC, LICIT, MODLIC, DISCR7, CTLANCE, ITENS_AGRUP",
        n + ", 'P" + n + "', " + q(c.licit) + ", 'PP01', " + q(c.discr7) + ", " + q(c.ctlance) + ", " +
            q(c.itens_agrup));
    if (c.every_item_in_a_lot) Ins("CADLOTELIC", "NUMLIC, LOTELIC", n + ", '1'");
    Ins("CADPROLIC", "NUMLIC, ITEM, CADPRO, LOTELIC", n + ", 1, 'P1', " + (c.every_item_in_a_lot ? "'1'" : "NULL"));
    TdmLicDoc& m = Modulo(numlic);
    ASSERT_TRUE(m.abreLicitacao("P" + n, "..."));
    EXPECT_EQ(m.vGlobal(), c.global);
    EXPECT_EQ(m.vGlobalPorLote(), c.por_lote);
    EXPECT_EQ(m.vMaiorDesconto(), c.desconto);
    EXPECT_EQ(m.vMenorAcrescimo(), c.acrescimo);
    EXPECT_EQ(m.itensAgrup(), c.agrup);
    EXPECT_EQ(m.campoMenor(), c.campo_menor);
    EXPECT_EQ(m.campoMedia(), std::string(c.campo_menor) == "VATO" ? "VATOMED1" : "VAMED1");
  }
}

TEST_F(LicDocTest, SessionLabelOnlyForAGivenSessionOfAnAuction) {
  ProcessoPorItem();
  Ins("CADLIC_SESSAO", "NUMLIC, SESSAO", "10, 2");
  TdmLicDoc& m = Modulo(10);
  for (const char* s : {"...", "", "  "}) {
    ASSERT_TRUE(m.abreLicitacao("000010/26", s));
    EXPECT_TRUE(m.cdsLIC.Get("SESSAO").is_null()) << "'" << s << "'";
    EXPECT_EQ(m.cdsLIC.Get("ULT_SESSAO").AsInt64(), 2);
  }
  ASSERT_TRUE(m.abreLicitacao("000010/26", "2"));
  EXPECT_EQ(m.cdsLIC.Get("SESSAO").AsString(), "Sessão: 2");
  EXPECT_FALSE(m.abreLicitacao(" ", "1"));
  EXPECT_FALSE(m.cdsLIC.Active());
  EXPECT_FALSE(m.abreLicitacao("999999/99", "1"));
}

TEST_F(LicDocTest, ProcessNumberAndKeyAreBoundNotPasted) {
  ProcessoPorItem();
  // NRO_LICITACAO must name the process too.
  EXPECT_FALSE(Modulo(11).abreLicitacao("000010/26", "1"));
  EXPECT_TRUE(Modulo(10).abreLicitacao("000010/26", "1"));
  EXPECT_FALSE(Modulo(10).abreLicitacao("0' OR 1=1", "1"));

  // A process key that is not a number is said so, not sent to the server.
  lic_ = std::make_unique<TdmLicDoc>(*editor_, ui_, LicDocContexto{false, "", "10 OR 1=1"});
  try {
    lic_->abreLicitacao("000010/26", "1");
    FAIL() << "no error";
  } catch (const LicDocError& e) {
    EXPECT_NE(std::string(e.what()).find("NRO_LICITACAO"), std::string::npos);
  }

  // A contract document finds its process through the contract key.
  Ins("CADLICITACAO", "NLICITACAO, NUMLIC", "7, 10");
  Ins("CONTRATOS", "CODIGO, NUMLIC, CODIF", "'000007/26', 7, 101");
  EXPECT_TRUE(Modulo(0, true, "000007/26").abreLicitacao("000010/26", "1"));
  EXPECT_FALSE(Modulo(0, true, "0' OR 1=1").abreLicitacao("000010/26", "1"));

  // LICNAOENT "S": the process number alone.
  Ins("CADCLI", "ID, LICNAOENT", "1, 'S'");
  EXPECT_TRUE(Modulo(999).abreLicitacao("000010/26", "1"));
}

TEST_F(LicDocTest, WinningBidByListKind) {
  ProcessoPorItem();
  TdmLicDoc& m = Modulo(10);
  // Nothing is asked before a process is open.
  m.buscaMenorValorItem("ITENS_ENC", 1, "VAUN", "P1", "1");
  EXPECT_FALSE(m.cdsMenorValorItem.Active());
  ASSERT_TRUE(m.abreLicitacao("000010/26", "1"));

  struct Case {
    const char* kind;
    const char* item;
    const char* expected;  // CODIF|RODADA|SUBEM|STATUS|VAUNL, or "" for none
  } cases[] = {
      // A later round beats a cheaper bid of an earlier one.
      {"ITENS_ENC", "1", "101|2|1|F|4.3"},
      {"ITENS_LANCE", "1", "101|2|1|F|4.3"},
      // The disqualified bidder's bid counts only where every bid does; the
      // highest SUBEM of the round wins.
      {"ITENS_ENC", "2", "102|1|1|L|9"},
      {"ITENS_ADJ", "2", "102|1|1|L|9"},
      {"ITENS_LANCE", "2", "103|1|2|L|8"},
      {"ITENS_SIT", "2", "103|1|2|L|8"},
      // No bids: the cheapest proposal of the best rank of a qualified
      // bidder, as round 1, SUBEM 1, status L; never for ITENS_LANCE.
      {"ITENS_ENC", "3", "102|1|1|L|19"},
      {"ITENS_SIT", "3", "102|1|1|L|19"},
      {"ITENS_LANCE", "3", ""},
      {"OUTRO", "3", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " item " + c.item);
    m.cdsMenorValorItem.Close();
    m.buscaMenorValorItem(c.kind, 1, "VAUN", "", c.item);
    std::string got;
    if (m.cdsMenorValorItem.Active() && !m.cdsMenorValorItem.IsEmpty()) {
      auto& d = m.cdsMenorValorItem;
      got = d.Get("CODIF").AsString() + "|" + d.Get("RODADA").AsString() + "|" + d.Get("SUBEM").AsString() + "|" +
            d.Get("STATUS").AsString() + "|" + test::Rows(d, {"VAUNL"})[0].substr(6);
    }
    EXPECT_EQ(got, c.expected);
  }
  EXPECT_THROW(m.buscaMenorValorItem("ITENS_ENC", 1, "VAUN", "", "x"), std::invalid_argument);
}

TEST_F(LicDocTest, BidUnderTheSmallBusinessRuleCountsByScreen) {
  ProcessoPorItem();
  // Round 3 of item 1: an E bid typed on another screen.
  Bid(10, 1, 1, 3, 102, 1, "E", 4.1, 41, "X");
  TdmLicDoc& m = Modulo(10);
  ASSERT_TRUE(m.abreLicitacao("000010/26", "1"));
  m.buscaMenorValorItem("ITENS_ENC", 1, "VAUN", "", "1");
  EXPECT_EQ(m.cdsMenorValorItem.Get("CODIF").AsInt64(), 102);
  m.buscaMenorValorItem("ITENS_SIT", 1, "VAUN", "", "1");
  EXPECT_EQ(m.cdsMenorValorItem.Get("CODIF").AsInt64(), 101);
  Run("UPDATE CADPRO_LANCE SET TELA = 'L' WHERE STATUS = 'E'");
  m.buscaMenorValorItem("ITENS_LANCE", 1, "VAUN", "", "1");
  EXPECT_EQ(m.cdsMenorValorItem.Get("CODIF").AsInt64(), 102);
}

}  // namespace
}  // namespace tav
