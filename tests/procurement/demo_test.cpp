// The loaders on the demo database that tools/demo builds.
#include "lic_fixture.h"

namespace tav {
namespace {

using test::Rows;
using V = std::vector<std::string>;

class DemoTest : public test::LicFixture {
 protected:
  void SetUp() override {
    p_.UseLocalKorv();
    p_.CreateKorvDatabase();
    db_.Open(test::EmbeddedSettings(p_.KorvDatabase()));
    for (const std::string& s : test::SplitSqlScript(test::ReadFile(std::filesystem::path(TAV_SCHEMA_DIR) /
                                                                     "demo_management.sql")))
      Run(s);
    editor_ = std::make_unique<TdmEditor>(ui_, ConnectionRequest{p_.where(), "KORV_COMPRAS", "", ""});
  }
};

TEST_F(DemoTest, AuctionJudgedByItem) {
  TdmLicDoc& m = Modulo(1);
  m.impLicEnc("000012/26", "1", "", "POR_ITEM", true);
  // Item 3 is not adjudicated, item 5 deserted; item 2 was negotiated.
  EXPECT_EQ(Rows(m.cdsLicEnc, {"ITEMP", "CODIF", "STATUS", "VAUNF", "VATOF"}),
            (V{"ITEMP=1|CODIF=101|STATUS=F|VAUNF=25.1|VATOF=12550", "ITEMP=2|CODIF=102|STATUS=N|VAUNF=7.7|VATOF=6160",
               "ITEMP=4|CODIF=102|STATUS=F|VAUNF=18|VATOF=7200"}));
  // Bids only: the disqualified bidder's final bid wins item 3.
  m.impLicEnc("000012/26", "1", "", "POR_ITEM_L", true);
  m.cdsLicEnc.SetFiltered(false);
  m.cdsLicEnc.Locate("ITEMP", {3});
  EXPECT_EQ(m.cdsLicEnc.Get("CODIF").AsInt64(), 103);
}

TEST_F(DemoTest, SecondSessionOfTheDiscountAuction) {
  TdmLicDoc& m = Modulo(3);
  m.impSituacaoItens("000021/26", "2", "T");
  // Item 4 failed in session 1 after a final bid: accepted in another
  // session when it is listed again.
  EXPECT_EQ(Rows(m.cdsItemSit, {"SESSAO", "ITEMP", "ITEM", "SITUACAO", "CODIF"}),
            (V{"SESSAO=2|ITEMP=4|ITEM=4|SITUACAO=Ac.Out.Sessão|CODIF=101"}));
  m.impSituacaoItens("000021/26", "1", "T");
  EXPECT_EQ(Rows(m.cdsItemSit, {"ITEMP", "SITUACAO", "CODIF"}),
            (V{"ITEMP=1|SITUACAO=Aceito|CODIF=102", "ITEMP=2|SITUACAO=Aceito|CODIF=101",
               "ITEMP=3|SITUACAO=Não Realizado|CODIF=null", "ITEMP=4|SITUACAO=Fracassado|CODIF=101"}));
}

}  // namespace
}  // namespace tav
