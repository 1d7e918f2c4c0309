/*
 * Checks GerarSituacaoItens and GerarAdjudicacao, which each insert one table listing a process's
 * items, lots or global proposal in two-line cells. The upper line holds the item or lot data and
 * the lower one the winning bidder and its result. GerarSituacaoItens takes a selector: T gives
 * all lines, S the accepted ones and N the others. The mostra_preco_medio flag puts the average
 * price under the item number. Tests edit fixture processes by SQL, run the generators and compare
 * texts, widths, alignment and alternating grey rows. The last tests check other modalities and
 * keeping the table with its heading paragraphs.
 */
#include "../secao_fixture.h"
#include "doc/table_builder.h"
#include "procurement/sections/lances/lances.h"

namespace tav {
namespace {

using namespace test;  // the table readers of the fixture

using secoes::GerarAdjudicacao;
using secoes::GerarSituacaoItens;
using S = std::vector<std::string>;
using P = std::vector<int>;
using G = std::vector<bool>;
constexpr int L = kParaLeft, R = kParaRight;

class SituacaoItensTest : public test::SecaoFixture {};

TEST_F(SituacaoItensTest, ItemJudgementWithAveragePrice) {
  ProcessoPorItem();
  auto ctx = Ctx(10);
  // Fills the second line of the first cell with the average quoted price, 5,00 for item 1.
  ctx.mostra_preco_medio = true;
  ctx.layout_padrao = true;
  GerarSituacaoItens(ctx, "000010/26", "1", "T", estilo_);

  const Table& t = *Tabelas().at(0);
  ASSERT_EQ(t.rows.size(), 5u);
  // Five columns summing to 360.
  EXPECT_EQ(Widths(t), (std::vector<double>{40, 35, 185, 40, 60}));
  EXPECT_EQ(RowTexts(t, 0), (S{"Item\nMédia Cotada", "Código\nCódigo",
                               "Descrição do Produto/Serviço\nProponente / Fornecedor", "Unidade\nMelhor Preço",
                               "Quantidade\nSituação"}));
  // The heading over the prices stays left while the prices go right.
  EXPECT_EQ(RowParas(t, 0), P(5, L));
  EXPECT_EQ(RowTexts(t, 1), (S{"1\n5,00", "P1\n101", "ARROZ\nALFA", "KG\n4,30", "10\nAceito"}));
  EXPECT_EQ(RowParas(t, 1), (P{L, L, L, R, L}));
  // Item 2 has no winning bidder, so its code and name stay blank and its best price reads 0,00.
  EXPECT_EQ(RowTexts(t, 2), (S{"2\n10,00", "P2\n", "FEIJÃO\n", "KG\n0,00", "4\nNão Realizado"}));
  EXPECT_EQ(RowTexts(t, 4), (S{"4\n5,00", "P1\n101", "ARROZ\nALFA", "KG\n4,80", "5\nFracassado"}));
  // Heading grey, then every second data row.
  const bool cinza[] = {true, false, true, false, true};
  for (size_t r = 0; r < 5; ++r) EXPECT_EQ(RowGrey(t, r), G(5, cinza[r])) << "row " << r;
  EXPECT_TRUE(AllRunsInStyle(t, estilo_));
  EXPECT_EQ(doc_.styles.text_styles[estilo_].size_pt, 7);
}

TEST_F(SituacaoItensTest, SelectorAndAveragePriceFlag) {
  ProcessoPorItem();
  auto ctx = Ctx(10);
  // S lists only accepted items and N only the others; each run appends its own table.
  GerarSituacaoItens(ctx, "000010/26", "1", "S", estilo_);
  GerarSituacaoItens(ctx, "000010/26", "1", "N", estilo_);
  auto tabelas = Tabelas();
  ASSERT_EQ(tabelas.size(), 2u);
  // Only item 1 is accepted, so S gives the heading plus one line.
  ASSERT_EQ(tabelas[0]->rows.size(), 2u);
  // Without the flag: the item number above an empty line.
  EXPECT_EQ(RowTexts(*tabelas[0], 0)[0], "Item\n");
  EXPECT_EQ(RowTexts(*tabelas[0], 1)[0], "1\n");
  // In the N list, items 2 and 4 can be told apart by their quantities, 4 and 5, shown above their
  // status.
  ASSERT_EQ(tabelas[1]->rows.size(), 4u);
  EXPECT_EQ(RowTexts(*tabelas[1], 1)[4], "4\nNão Realizado");
  EXPECT_EQ(RowTexts(*tabelas[1], 3)[4], "5\nFracassado");

  // No accepted item: "S" inserts nothing.
  Run("UPDATE CADPRO_LANCE SET STATUS = 'L' WHERE STATUS = 'F'");
  GerarSituacaoItens(ctx, "000010/26", "1", "S", estilo_);
  EXPECT_EQ(Tabelas().size(), 2u);
}

TEST_F(SituacaoItensTest, PercentageJudgementPutsThePercentageAbovethePrice) {
  ProcessoPorItem();
  // A percentage criterion adds a middle line for the percentage to the unit column and
  // right-aligns that heading.
  Run("UPDATE CADLIC SET DISCR7 = 'Maior Desconto'");
  auto ctx = Ctx(10);
  GerarSituacaoItens(ctx, "000010/26", "1", "S", estilo_);
  const Table& t = *Tabelas().at(0);
  EXPECT_EQ(RowTexts(t, 0)[3], "Unidade\n% Desconto\nMelhor Preço");
  EXPECT_EQ(RowParas(t, 0)[3], R);
  // The percentage prints as 0 with no decimals, above the price 4,30.
  EXPECT_EQ(RowTexts(t, 1)[3], "KG\n0\n4,30");
}

TEST_F(SituacaoItensTest, LotAndGlobalLayouts) {
  ProcessoGlobalPorLote();
  // The global increase criterion names its percentage column % Acréscimo in both layouts.
  Run("UPDATE CADLIC SET DISCR7 = 'Menor Acrescimo Global' WHERE NUMLIC = 20");
  // Both items of lot 1 closed, so the lot reads as accepted.
  Bid(20, 1, 2, 1, 101, 1, "F", 0, 100);
  auto ctx = Ctx(20);
  GerarSituacaoItens(ctx, "000020/26", "1", "S", estilo_);
  // With item 4 outside every lot, the second run lists the whole proposal.
  Run("UPDATE CADPROLIC SET LOTELIC = NULL WHERE NUMLIC = 20 AND ITEM = 4");
  GerarSituacaoItens(ctx, "000020/26", "1", "S", estilo_);
  auto tabelas = Tabelas();
  ASSERT_EQ(tabelas.size(), 2u);

  const Table& lote = *tabelas[0];
  EXPECT_EQ(RowTexts(lote, 0), (S{"Item\n", "Lote\nCódigo", "Descrição do Lote\nProponente / Fornecedor",
                                  "% Acréscimo\nMelhor Preço", "\nSituação"}));
  EXPECT_EQ(RowParas(lote, 0), (P{L, L, L, R, L}));
  ASSERT_EQ(lote.rows.size(), 4u);  // lots 1, 2 and 3
  // The lot line shows the lot, its winner ALFA and the closed bid's 0 percent over 100,00.
  EXPECT_EQ(RowTexts(lote, 1), (S{"1\n", "1\n101", "LOTE 1\nALFA", "0\n100,00", "\nAceito"}));
  EXPECT_EQ(RowParas(lote, 1), (P{L, L, L, R, L}));

  const Table& global = *tabelas[1];
  EXPECT_EQ(RowTexts(global, 0), (S{"Item\n", "\nCódigo", "Descrição\nProponente / Fornecedor",
                                    "% Acréscimo\nMelhor Preço", "\nSituação"}));
  EXPECT_EQ(RowTexts(global, 1)[1], "\n101");
  EXPECT_EQ(RowTexts(global, 1)[2], "Proposta para todos os itens\nALFA");
}

TEST_F(SituacaoItensTest, AdjudicationByItem) {
  ProcessoPorItem();
  // A reason on item 2 makes it read Não with that reason; items without one read Sim and leave
  // the reason blank.
  Run("UPDATE CADPRO_STATUS SET ADJMOTIVO = 'Preço acima da média' WHERE NUMLIC = 10 AND ITEMP = 2");
  auto ctx = Ctx(10);
  ctx.layout_padrao = true;
  GerarAdjudicacao(ctx, "000010/26", "1", estilo_);
  const Table& t = *Tabelas().at(0);
  ASSERT_EQ(t.rows.size(), 4u);
  EXPECT_EQ(Widths(t), (std::vector<double>{25, 35, 180, 35, 85}));
  EXPECT_EQ(RowTexts(t, 0), (S{"Item\nCódigo", "Código\n", "Descrição do Produto/Serviço\nProponente / Fornecedor",
                               "Unidade\nAdjudicado", "Quantidade\nMotivo"}));
  EXPECT_EQ(RowTexts(t, 1), (S{"1\n101", "P1\n", "ARROZ\nALFA", "KG\nSim", "10\n"}));
  EXPECT_EQ(RowTexts(t, 2), (S{"2\n102", "P2\n", "FEIJÃO\nBETA", "KG\nNão", "4\nPreço acima da média"}));
  EXPECT_EQ(RowTexts(t, 3), (S{"3\n102", "P3\n", "ÓLEO\nBETA", "L\nSim", "2\n"}));
  for (size_t r = 0; r < 4; ++r) {
    EXPECT_EQ(RowParas(t, r), P(5, L));
    // All cells are left-aligned, and the heading plus every second data row, here row 2, are
    // grey.
    EXPECT_EQ(RowGrey(t, r), G(5, r == 0 || r == 2)) << "row " << r;
  }
  EXPECT_EQ(doc_.styles.text_styles[estilo_].size_pt, 7);
}

TEST_F(SituacaoItensTest, AdjudicationByLotAndGlobal) {
  ProcessoGlobalPorLote();
  auto ctx = Ctx(20);
  GerarAdjudicacao(ctx, "000020/26", "1", estilo_);
  Run("UPDATE CADPROLIC SET LOTELIC = NULL WHERE NUMLIC = 20 AND ITEM = 4");
  GerarAdjudicacao(ctx, "000020/26", "1", estilo_);
  auto tabelas = Tabelas();
  ASSERT_EQ(tabelas.size(), 2u);

  const Table& lote = *tabelas[0];
  // The lot layout keeps the item widths, while the global one has a column fewer and a wider
  // description; both total 360.
  EXPECT_EQ(Widths(lote), (std::vector<double>{25, 35, 180, 35, 85}));
  EXPECT_EQ(RowTexts(lote, 0), (S{"Item\nCódigo", "Lote\n", "Descrição do Lote\nProponente / Fornecedor",
                                  "\nAdjudicado", "\nMotivo"}));
  EXPECT_EQ(RowTexts(lote, 1), (S{"1\n101", "1\n", "LOTE 1\nALFA", "\nSim", "\n"}));

  const Table& global = *tabelas[1];
  EXPECT_EQ(Widths(global), (std::vector<double>{25, 200, 35, 100}));
  EXPECT_EQ(RowTexts(global, 0),
            (S{"Item\nCódigo", "Descrição\nProponente / Fornecedor", "\nAdjudicado", "\nMotivo"}));
  EXPECT_EQ(RowTexts(global, 1), (S{"1\n101", "Proposta para todos os itens\nALFA", "\nSim", "\n"}));
}

TEST_F(SituacaoItensTest, NothingIsInsertedForAnEmptyListOrAnotherModality) {
  ProcessoPorItem();
  const Document antes = doc_;
  // Moving the process to modality CC01 makes both generators insert nothing.
  Run("UPDATE CADLIC SET MODLIC = 'CC01' WHERE NUMLIC = 10");
  auto ctx = Ctx(10);
  GerarSituacaoItens(ctx, "000010/26", "1", "T", estilo_);
  GerarAdjudicacao(ctx, "000010/26", "1", estilo_);
  EXPECT_EQ(doc_, antes);
}

// The section's heading before the table is kept with it: the empty lines
// right above the table and the one-line paragraph above those, through a
// paragraph style that differs from theirs only in that. Running text is
// left alone. The table's heading row repeats on each page, and neither it
// nor the first data row breaks across one.
TEST_F(SituacaoItensTest, HeadingParagraphAndHeadingRowAreKeptWithTheTable) {
  ProcessoPorItem();
  // Two runs of 200 characters give running text longer than one line.
  const std::string longo(200, 'x');
  const struct {
    const char* nome;
    std::vector<std::string> antes;  // paragraphs before the tag's, which is empty
    std::vector<bool> mantidos;
  } casos[] = {
      {"titulo_e_linha_vazia", {"Corpo do texto.", "SITUAÇÃO DOS ITENS", ""}, {false, true, true}},
      {"titulo", {"SITUAÇÃO DOS ITENS"}, {true}},
      {"texto_corrido", {longo + " " + longo}, {false}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // Each case starts from a fresh document whose body holds only the case's paragraphs and the
    // empty tag paragraph.
    NovoDocumento();
    doc_.body.blocks.clear();
    for (const std::string& texto : c.antes)
      doc_.body.blocks.emplace_back(Paragraph{kParaCentered, {tav::Run::Text(texto, estilo_)}});
    doc_.body.blocks.emplace_back(Paragraph{kParaLeft, {tav::Run::Text("", estilo_)}});
    // The blocks were replaced directly, so the body is refreshed before the caret is placed on
    // the tag.
    corpo_->Refresh();
    Position tag;
    // The tag is the block after the case's paragraphs, and the table is expected at that same
    // index.
    tag.block = c.antes.size();
    corpo_->SetCaret(tag);
    auto ctx = Ctx(10);
    GerarSituacaoItens(ctx, "000010/26", "1", "T", estilo_);

    ASSERT_TRUE(doc_.body.blocks.at(c.antes.size()).is_table());
    for (size_t b = 0; b < c.antes.size(); ++b) {
      SCOPED_TRACE(b);
      const ParaStyle& estilo = doc_.styles.para_styles.at(doc_.body.blocks[b].paragraph().style);
      EXPECT_EQ(estilo.keep_with_next, c.mantidos[b]);
      // With keep_with_next cleared, the style must match the centred one, so the keep flag is the
      // only difference.
      ParaStyle sem = estilo;
      sem.keep_with_next = false;
      EXPECT_TRUE(sem.SameFormatting(doc_.styles.para_styles[kParaCentered]));
    }
    const Table& t = doc_.body.blocks[c.antes.size()].table();
    ASSERT_EQ(t.rows.size(), 5u);
    std::string linhas;
    for (const Row& r : t.rows) linhas += r.header ? 'H' : r.keep ? 'K' : '-';
    EXPECT_EQ(linhas, "HK---");
    // The heading row is kept as well, which the H mark in the string does not show.
    EXPECT_TRUE(t.rows[0].keep);
  }
}

}  // namespace
}  // namespace tav
