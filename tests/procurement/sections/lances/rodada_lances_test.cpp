/*
 * Checks GerarRodadaLances, which writes the bidding rounds of a process as a single table. For
 * each item, lot or the whole proposal there is a grey three-line heading row, then one row per
 * bid with its round, bid number, bidder, discount or percentage, value and status. Tests build
 * the fixture process, adjust it by SQL or Bid and run the generator. They then compare the
 * table's rows, widths, alignment, fills and page marks. Other tests check that nothing is
 * inserted without bids or a process, and that a database error reaches the caller.
 */
#include "data/fb/db_error.h"
#include "../secao_fixture.h"
#include "doc/table_builder.h"
#include "procurement/sections/lances/lances.h"

namespace tav {
namespace {

using namespace test;  // the table readers of the fixture

using secoes::GerarRodadaLances;
using S = std::vector<std::string>;
using P = std::vector<int>;
using G = std::vector<bool>;
constexpr int L = kParaLeft, R = kParaRight;

class RodadaLancesTest : public test::SecaoFixture {};

TEST_F(RodadaLancesTest, ItemJudgementHeadsEachItemAndListsItsBids) {
  ProcessoPorItem();
  // Gives one bid a discount so the % Desconto column shows both separators, as in 1.234,50.
  Run("UPDATE CADPRO_LANCE SET DESCONTO = 1234.5 WHERE ITEMP = 1 AND RODADA = 1 AND CODIF = 101");
  auto ctx = Ctx(10);
  ctx.layout_padrao = true;
  GerarRodadaLances(ctx, "000010/26", "1", estilo_);

  auto tabelas = Tabelas();
  ASSERT_EQ(tabelas.size(), 1u);
  const Table& t = *tabelas[0];
  // Item 1 has 5 bids and item 2 has 2, so the headings sit at rows 0 and 6.
  ASSERT_EQ(t.rows.size(), 9u);  // 2 items, 7 bids
  // Seven columns summing to 360, with the table spanning the full width and drawing no cell
  // borders.
  EXPECT_EQ(Widths(t), (std::vector<double>{25, 25, 35, 145, 35, 35, 60}));
  EXPECT_EQ(t.width, PreferredWidth::Percent(100));
  EXPECT_EQ(t.cell_border.width, 0);

  // Each heading cell stacks the item label, the item's value and the bid column's label. Columns
  // the item does not fill start with two empty lines.
  EXPECT_EQ(RowTexts(t, 0), (S{"Item\n1\nRodada", "\n\nNº Lance", "Código\nP1\nCódigo",
                               "Descrição do Produto/Serviço\nARROZ\nProponente / Fornecedor",
                               "Unidade\nKG\n% Desconto",
                               "Quantidade\n10\nVlr. Lance Unit.", "\n\nSituação"}));
  // In the heading only the quantity column is right-aligned; in bid rows the discount and the
  // value are.
  EXPECT_EQ(RowParas(t, 0, &doc_.styles), (P{L, L, L, L, L, R, L}));
  EXPECT_EQ(RowTexts(t, 1), (S{"1", "1", "101", "ALFA", "1.234,50", "4,50", "Lance"}));
  EXPECT_EQ(RowParas(t, 1), (P{L, L, L, L, R, R, L}));
  // A discount or value that is missing leaves its cell empty.
  EXPECT_EQ(RowTexts(t, 2), (S{"1", "2", "102", "BETA", "", "4,40", "Lance"}));
  EXPECT_EQ(RowTexts(t, 3), (S{"1", "3", "103", "GAMA", "", "4,00", "Lance"}));
  // The final bid shows no round; the decline no value.
  EXPECT_EQ(RowTexts(t, 4), (S{"", "", "101", "ALFA", "", "4,30", "Finalizado"}));
  EXPECT_EQ(RowTexts(t, 5), (S{"2", "2", "102", "BETA", "", "", "Declina"}));
  EXPECT_EQ(RowTexts(t, 6)[0], "Item\n2\nRodada");
  EXPECT_EQ(RowTexts(t, 6)[3], "Descrição do Produto/Serviço\nFEIJÃO\nProponente / Fornecedor");
  EXPECT_EQ(RowTexts(t, 6)[5], "Quantidade\n4\nVlr. Lance Unit.");
  EXPECT_EQ(RowTexts(t, 8), (S{"1", "2", "103", "GAMA", "", "8,00", "Lance"}));

  for (size_t r = 0; r < t.rows.size(); ++r) {
    const bool cabecalho = r == 0 || r == 6;
    EXPECT_EQ(RowGrey(t, r), G(7, cabecalho)) << "row " << r;
  }
  // Each item's heading stays with its first bid; none repeats, as each
  // names its item.
  EXPECT_EQ(PageMarks(t, doc_.styles), "KN|K|-|-|-|-|KN|K|-");
  EXPECT_TRUE(AllRunsInStyle(t, estilo_));
  EXPECT_EQ(doc_.styles.text_styles[estilo_].size_pt, 7);
}

TEST_F(RodadaLancesTest, ItemNumbersWithAGapLeaveNoEmptyRow) {
  ProcessoPorItem();
  // Adds a bid for item 4 while item 3 has none, leaving a gap in the item numbers.
  Bid(10, 1, 4, 1, 101, 1, "L", 4.6, 23);
  auto ctx = Ctx(10);
  GerarRodadaLances(ctx, "000010/26", "1", estilo_);
  const Table& t = *Tabelas().at(0);
  // Items 1, 2 and 4: three heading rows and eight bids, every row filled.
  ASSERT_EQ(t.rows.size(), 11u);
  EXPECT_EQ(RowTexts(t, 9)[0], "Item\n4\nRodada");
  EXPECT_EQ(RowTexts(t, 10), (S{"1", "1", "101", "ALFA", "", "4,60", "Lance"}));
  EXPECT_EQ(RowGrey(t, 9), G(7, true));
  // The tag style keeps its size outside the standard layout.
  EXPECT_EQ(doc_.styles.text_styles[estilo_].size_pt, 12);
}

TEST_F(RodadaLancesTest, PercentageJudgementShowsThePercentageOnTheLeft) {
  ProcessoPorItem();
  // Sets both the percentage and the discount on one bid, to show which of the two the column
  // prints.
  Run("UPDATE CADPRO_LANCE SET PERCL = 12.5, DESCONTO = 3 WHERE ITEMP = 1 AND RODADA = 1 AND CODIF = 101");
  struct Caso {
    const char* criterio;
    const char* cabecalho;
  };
  const Caso casos[] = {{"Maior Desconto", "Unidade\nKG\n% Desconto"},
                        {"Menor Acrescimo", "Unidade\nKG\n% Acréscimo"}};
  auto ctx = Ctx(10);
  for (const Caso& caso : casos) {
    // DISCR7 holds the judgement criterion; each run on the same context appends another table.
    Run(std::string("UPDATE CADLIC SET DISCR7 = '") + caso.criterio + "'");
    GerarRodadaLances(ctx, "000010/26", "1", estilo_);
  }
  auto tabelas = Tabelas();
  ASSERT_EQ(tabelas.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(casos[i].criterio);
    const Table& t = *tabelas[i];
    EXPECT_EQ(RowTexts(t, 0)[4], casos[i].cabecalho);
    // The percentage 12,5 is printed instead of the discount 3. It stays left-aligned, unlike the
    // discount in the item judgement.
    EXPECT_EQ(RowTexts(t, 1), (S{"1", "1", "101", "ALFA", "12,5", "4,50", "Lance"}));
    EXPECT_EQ(RowParas(t, 1), (P{L, L, L, L, L, R, L}));
    EXPECT_EQ(RowTexts(t, 2)[4], "");
  }
}

TEST_F(RodadaLancesTest, LotAndGlobalJudgementHeadTheLotOrTheWholeProposal) {
  ProcessoGlobalPorLote();
  auto ctx = Ctx(20);
  // With the lots in place, this run yields the lot layout as the first table.
  GerarRodadaLances(ctx, "000020/26", "1", estilo_);
  // Global by lot: each lot's total is bid on its first item.
  Run("UPDATE CADPROLIC SET LOTELIC = NULL WHERE NUMLIC = 20 AND ITEM = 4");
  GerarRodadaLances(ctx, "000020/26", "1", estilo_);

  auto tabelas = Tabelas();
  ASSERT_EQ(tabelas.size(), 2u);
  const Table& lote = *tabelas[0];
  // The heading rows repeat per lot, as row 2 names LOTE 2.
  ASSERT_EQ(lote.rows.size(), 6u);
  EXPECT_EQ(RowTexts(lote, 0), (S{"Item\n1\nRodada", "\n\nNº Lance", "Lote\n1\nCódigo",
                                  "Descrição do Lote\nLOTE 1\nProponente / Fornecedor", "\n\n% Desconto",
                                  "\n\nVlr. Lance Tot.", "\n\nSituação"}));
  // In the lot and global layouts every heading and bid cell is left-aligned, including the total
  // value.
  EXPECT_EQ(RowParas(lote, 0, &doc_.styles), P(7, L));
  EXPECT_EQ(RowTexts(lote, 1), (S{"", "", "101", "ALFA", "", "100,00", "Finalizado"}));
  EXPECT_EQ(RowParas(lote, 1), P(7, L));
  EXPECT_EQ(RowTexts(lote, 2)[3], "Descrição do Lote\nLOTE 2\nProponente / Fornecedor");

  const Table& global = *tabelas[1];
  ASSERT_EQ(global.rows.size(), 6u);
  EXPECT_EQ(RowTexts(global, 0), (S{"Item\n1\nRodada", "\n\nNº Lance", "\n\nCódigo",
                                    "Descrição\nProposta para todos os itens\nProponente / Fornecedor",
                                    "\n\n% Desconto", "\n\nVlr. Lance Tot.", "\n\nSituação"}));
  EXPECT_EQ(RowParas(global, 1), P(7, L));
}

TEST_F(RodadaLancesTest, NothingIsInsertedWithoutBidsOrProcess) {
  ProcessoPorItem();
  const Document antes = doc_;
  auto ctx = Ctx(10);
  // An unknown process number inserts nothing, and neither does a known process once its bids are
  // deleted.
  GerarRodadaLances(ctx, "999999/26", "1", estilo_);  // no such process
  Run("DELETE FROM CADPRO_LANCE");
  GerarRodadaLances(ctx, "000010/26", "1", estilo_);
  EXPECT_EQ(doc_, antes);
}

TEST_F(RodadaLancesTest, LoaderErrorReachesTheCallerAndInsertsNothing) {
  ProcessoPorItem();
  Run("DROP TABLE CADPRO_LANCE");
  auto ctx = Ctx(10);
  // Dropping CADPRO_LANCE makes the loader fail; the fb::DbError passes through and no table is
  // left behind.
  EXPECT_THROW(GerarRodadaLances(ctx, "000010/26", "1", estilo_), fb::DbError);
  EXPECT_TRUE(Tabelas().empty());
}

}  // namespace
}  // namespace tav
