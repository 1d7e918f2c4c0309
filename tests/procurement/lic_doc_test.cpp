#include "procurement/data/lic_doc.h"

#include <map>

#include "data/fb/db_error.h"
#include "lic_fixture.h"
#include "procurement/data/lic_util.h"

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


// The loaders pick each item's winner from the session's bids read once
// (after the first few items); outside a load the winning-bid query decides
// alone. Both must agree on awkward bids: ties, a last round nobody
// qualified bid in, many bids of disqualified bidders, a null rank, bids
// under the small-business rule.
TEST_F(LicDocTest, LoadersPickTheSameWinnerAsTheWinningBidQuery) {
  for (int codif = 104; codif <= 108; ++codif)
    Ins("DESFOR", "CODIF, NOMEFOR", std::to_string(codif) + ", 'FORNECEDOR " + std::to_string(codif) + "'");
  Ins("CADLIC", "NUMLIC, PROCLIC, LICIT, MODLIC, DISCR7, COMP",
      "30, '000030/26', 'PREGÃO PRESENCIAL', 'PP01', 'Menor Preco Unitario', '3'");
  Ins("CADLIC_SESSAO", "NUMLIC, SESSAO", "30, 1");
  Ins("CADEST", "CADPRO, DISC1, UNID1", "'P9', 'PRODUTO', 'UN'");
  // 101, 102 and 104 qualified; 103 and 105-108 disqualified, and 103's
  // proposals marked so for the item-situation list too.
  for (int codif = 101; codif <= 108; ++codif)
    Bidder(30, 1, codif, codif == 101 || codif == 102 || codif == 104 ? "S" : "N");
  // Plain items first, more than a load asks the server for directly; the
  // awkward ones follow as items kAntes + 1 to kAntes + 8.
  constexpr int kAntes = 40;
  constexpr int kItens = kAntes + 8;
  const auto item = [](int n) { return kAntes + n; };
  for (int i = 1; i <= kItens; ++i) {
    Ins("CADPROLIC", "NUMLIC, ITEM, CADPRO, QUAN1, VAMED1, VATOMED1",
        "30, " + std::to_string(i) + ", 'P9', 10, 5, 50");
    Status(30, 1, i, i);
    for (int codif = 101; codif <= 108; ++codif) Proposal(30, 1, codif, i, i, 10, 6 + codif * 0.01, codif - 100);
    // A final bid of round 1, so that every item but 6 counts as held.
    if (i != item(6)) Bid(30, 1, i, 1, 104, 0, "F", 5.9, 59);
  }
  Run("UPDATE CADPRO_PROPOSTA SET STATUSFOR = 'I' WHERE NUMLIC = 30 AND CODIF = 103");
  // 1: two equal bids in the last round.
  Bid(30, 1, item(1), 2, 101, 1, "L", 5.1, 51);
  Bid(30, 1, item(1), 2, 102, 1, "L", 5.2, 52);
  // 2: only a disqualified bidder in round 3; round 2 decides.
  Bid(30, 1, item(2), 2, 101, 2, "L", 5.3, 53);
  Bid(30, 1, item(2), 2, 102, 1, "L", 5.2, 52);
  Bid(30, 1, item(2), 3, 103, 1, "F", 5.0, 50);
  // 3: five disqualified bids ahead of the qualified one.
  for (int codif = 103; codif <= 108; ++codif)
    if (codif != 104) Bid(30, 1, item(3), 2, codif, codif, "L", 5.0, 50);
  Bid(30, 1, item(3), 2, 101, 0, "L", 5.5, 55);
  // 4: a null rank goes last.
  Run("INSERT INTO CADPRO_LANCE (NUMLIC, SESSAO, ITEMP, RODADA, CODIF, SUBEM, STATUS, VAUNL, VATOL) "
      "VALUES (30, 1, " + std::to_string(item(4)) + ", 2, 101, NULL, 'F', 5.1, 51)");
  Bid(30, 1, item(4), 2, 102, 1, "L", 5.2, 52);
  // 5: an E bid typed on the bidding screen counts for every list; one
  // typed elsewhere only where qualification counts.
  Bid(30, 1, item(5), 2, 101, 2, "E", 5.1, 51, "L");
  Bid(30, 1, item(5), 2, 102, 1, "L", 5.2, 52);
  Bid(30, 1, item(5), 3, 102, 1, "E", 5.0, 50, "X");
  // 6: no bids at all: the proposals decide.
  // 7: equal rank, the smaller status letter first.
  Bid(30, 1, item(7), 2, 102, 1, "L", 5.0, 50);
  Bid(30, 1, item(7), 2, 101, 1, "F", 5.1, 51);
  // 8: a disqualified bid equal to a qualified one.
  Bid(30, 1, item(8), 2, 103, 2, "L", 5.0, 50);
  Bid(30, 1, item(8), 2, 101, 2, "L", 5.1, 51);
  Bid(30, 1, item(8), 2, 102, 1, "L", 5.2, 52);

  // The winner of each item as the winning-bid query gives it: "CODIF|VAUNL".
  const auto direto = [](TdmLicDoc& m, const char* kind, int64_t itemp) {
    m.buscaMenorValorItem(kind, 1, "VAUN", "", std::to_string(itemp));
    const auto& d = m.cdsMenorValorItem;
    return d.IsEmpty() ? std::string("-") : d.Get("CODIF").AsString() + "|" + d.Get("VAUNL").AsString();
  };
  const auto carregado = [](data::Dataset& ds, const char* preco) {
    return ds.Get("CODIF").is_null() ? std::string("-") : ds.Get("CODIF").AsString() + "|" + ds.Get(preco).AsString();
  };
  struct Lista {
    const char* kind;
    std::map<int64_t, std::string> esperado;  // a few winners worked out by hand, by awkward item
  } listas[] = {
      {"ITENS_ENC", {{2, "101|5.3"}, {3, "101|5.5"}, {4, "102|5.2"}, {5, "102|5"}, {7, "101|5.1"}, {8, "101|5.1"}}},
      {"ITENS_LANCE", {{2, "103|5"}, {3, "108|5"}, {5, "101|5.1"}, {6, "-"}}},
      {"ITENS_SIT", {{2, "101|5.3"}, {3, "108|5"}, {4, "102|5.2"}, {5, "101|5.1"}}},
      {"ITENS_ADJ", {{2, "101"}, {3, "101"}, {5, "102"}}},
  };
  for (const Lista& l : listas) {
    SCOPED_TRACE(l.kind);
    TdmLicDoc& m = Modulo(30);
    const std::string kind = l.kind;
    data::Dataset* ds = nullptr;
    const char* preco = "VAUNF";
    if (kind == "ITENS_ENC" || kind == "ITENS_LANCE") {
      m.impLicEnc("000030/26", "1", "", kind == "ITENS_ENC" ? "POR_ITEM" : "POR_ITEM_L", true);
      ds = &m.cdsLicEnc;
    } else if (kind == "ITENS_SIT") {
      m.impSituacaoItens("000030/26", "1", "T");
      ds = &m.cdsItemSit;
      preco = "VAMENOR";
    } else {
      m.impItemAdj("000030/26", "1");
      ds = &m.cdsItemAdj;
      preco = nullptr;
    }
    ds->SetFiltered(false);
    ASSERT_EQ(ds->RecordCount(), kItens);
    for (ds->First(); !ds->Eof(); ds->Next()) {
      const int64_t itemp = ds->Get("ITEMP").AsInt64();
      SCOPED_TRACE("item " + std::to_string(itemp));
      if (kind == "ITENS_SIT" && itemp == item(6)) continue;  // not held: no winner asked
      std::string esperado = direto(m, l.kind, itemp);
      if (!preco) esperado = esperado.substr(0, esperado.find('|'));
      EXPECT_EQ(preco ? carregado(*ds, preco) : (ds->Get("CODIF").is_null() ? "-" : ds->Get("CODIF").AsString()),
                esperado);
      if (itemp > kAntes && l.esperado.count(itemp - kAntes)) EXPECT_EQ(esperado, l.esperado.at(itemp - kAntes));
      if (itemp <= kAntes) EXPECT_EQ(esperado.substr(0, 3), "104");
    }
  }
}


// A load moves the bar once per row; the window repaints at each move, so
// only moves of a hundredth of the total reach it, and the last always does.
TEST_F(LicDocTest, ProgressBarMovesInHundredthsAndReachesTheEnd) {
  struct Case {
    int total;
    size_t moves;  // position updates the window receives
  } cases[] = {{1000, 100}, {150, 75}, {7, 7}, {1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    ui_.progress.clear();
    {
      lic::Carregando progresso(*editor_, "Carregando ...");
      progresso.Etapa("Aguarde...", c.total);
      const size_t antes = ui_.progress.size();
      for (int part = 1; part <= c.total; ++part) progresso.Parte(part);
      EXPECT_EQ(ui_.progress.size() - antes, c.moves);
      EXPECT_EQ(ui_.progress.back().done, c.total);
      EXPECT_EQ(ui_.progress.back().title, "Aguarde...");
    }
    EXPECT_FALSE(ui_.progress.back().visible);
  }
}

}  // namespace
}  // namespace tav
