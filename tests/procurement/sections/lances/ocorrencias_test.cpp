/*
 * Checks GerarItensComOcorrencias, which lists the items, lots or global proposal that have a
 * status or a disqualified bidder, each followed by those bidders and their reasons. Every line of
 * the listing is a single-row table of its own. Each test loads a fixture process, edits its rows
 * with SQL and runs the generator. It then reads the inserted tables back through the fixture's
 * readers and compares texts, widths, grey fills, alignment and row marks. Running the generator
 * again on the same context appends more tables after the earlier ones.
 */
#include "../secao_fixture.h"
#include "doc/table_builder.h"
#include "procurement/sections/lances/lances.h"

namespace tav {
namespace {

using namespace test;  // the table readers of the fixture

using secoes::GerarItensComOcorrencias;
using S = std::vector<std::string>;
using P = std::vector<int>;
using G = std::vector<bool>;
// Paragraph style indices for left and right alignment, compared against what RowParas returns.
constexpr int L = kParaLeft, R = kParaRight;

class OcorrenciasTest : public test::SecaoFixture {};

TEST_F(OcorrenciasTest, ItemLinesBidderHeadingsAndReasons) {
  ProcessoPorItem();
  // Copies NOMEFOR into NOME so bidders print with the names the expectations use, such as BETA
  // for 102.
  Run("UPDATE DESFOR SET NOME = NOMEFOR");
  // Item 1 accepted but bidder 102 disqualified; item 2 not adjudicated
  // with bidder 103 disqualified; item 4 failed.
  Run("UPDATE CADPRO_PROPOSTA SET STATUSFOR = 'I', MOTIVOFOR = 'Sem atestado' WHERE CODIF = 102 AND ITEMP = 1");
  Run("UPDATE CADPRO_PROPOSTA SET STATUSFOR = 'I', MOTIVOFOR = 'CND vencida' WHERE CODIF = 103 AND ITEMP = 2");
  // Ctx(10) matches the NUMLIC = 10 the statements filter on; layout_padrao also sets the tag
  // style to 7 pt, which is checked at the end.
  auto ctx = Ctx(10);
  ctx.layout_padrao = true;
  GerarItensComOcorrencias(ctx, "000010/26", "1", estilo_);

  auto tabelas = Tabelas();
  const std::vector<S> esperado = {
      {"Item", "Código", "Descrição do Produto/Serviço", "Unidade", "Quantidade", "Situação"},
      // Only the bidder record of item 1: its item line, the two bidder
      // headings, the bidder and the reason.
      {"1", "P1", "ARROZ", "KG", "10", "ACEITO"},
      {" ", "Código", "Proponente / Fornecedor", " ", " ", "Situação"},
      {" ", " ", "Motivo", " ", " ", " "},
      {" ", "102", "BETA", " ", " ", "INABILITADO"},
      {" ", " ", "Sem atestado", " ", " ", " "},
      // Item 2 changes on its own record: no bidder headings follow, and
      // the bidder repeats the item line.
      {"2", "P2", "FEIJÃO", "KG", "4", "NÃO ADJUDICADO"},
      {"2", "P2", "FEIJÃO", "KG", "4", "NÃO ADJUDICADO"},
      {" ", "103", "GAMA", " ", " ", "INABILITADO"},
      {" ", " ", "CND vencida", " ", " ", " "},
      {"4", "P1", "ARROZ", "KG", "5", "FRACASSADO"},
  };
  // The count must match because each line is its own table: 6 lines for item 1, 4 for item 2 and
  // 1 for item 4 make 11.
  ASSERT_EQ(tabelas.size(), esperado.size());
  for (size_t i = 0; i < tabelas.size(); ++i) {
    SCOPED_TRACE(i);
    const Table& t = *tabelas[i];
    ASSERT_EQ(t.rows.size(), 1u);
    // Every line has the same widths, summing to 360, so the columns line up from table to table.
    EXPECT_EQ(Widths(t), (std::vector<double>{25, 35, 150, 35, 35, 80}));
    EXPECT_EQ(RowTexts(t, 0), esperado[i]);
    EXPECT_TRUE(AllRunsInStyle(t, estilo_));
  }
  // The column heading line is grey throughout and the item line white. The bidder headings leave
  // the indent column white and grey the rest, and the bidder line is white.
  EXPECT_EQ(RowGrey(*tabelas[0], 0), G(6, true));
  EXPECT_EQ(RowGrey(*tabelas[1], 0), G(6, false));
  EXPECT_EQ(RowGrey(*tabelas[2], 0), (G{false, true, true, true, true, true}));
  EXPECT_EQ(RowGrey(*tabelas[3], 0), (G{false, true, true, true, true, true}));
  EXPECT_EQ(RowGrey(*tabelas[4], 0), G(6, false));
  EXPECT_EQ(RowParas(*tabelas[0], 0), P(6, L));
  // Only the quantity on the item line is right-aligned; the headings stay left.
  EXPECT_EQ(RowParas(*tabelas[1], 0), (P{L, L, L, L, R, L}));
  EXPECT_EQ(RowParas(*tabelas[2], 0), P(6, L));
  EXPECT_EQ(doc_.styles.text_styles[estilo_].size_pt, 7);
}

TEST_F(OcorrenciasTest, LotAndGlobalLayouts) {
  ProcessoGlobalPorLote();
  Run("UPDATE DESFOR SET NOME = NOMEFOR");
  // Refusing item 3 makes its line, under lot 2, read FRACASSADO.
  Run("UPDATE CADPRO_STATUS SET ACEITO = 'F' WHERE NUMLIC = 20 AND ITEMP = 3");
  Run("UPDATE CADPRO_PROPOSTA SET STATUSFOR = 'I', MOTIVOFOR = 'Sem balanço' WHERE CODIF = 102 AND ITEMP = 1");
  auto ctx = Ctx(20);
  GerarItensComOcorrencias(ctx, "000020/26", "1", estilo_);
  const size_t por_lote = Tabelas().size();
  // With item 4 out of every lot, the second run takes the global layout, whose tables follow the
  // 7 lot tables.
  Run("UPDATE CADPROLIC SET LOTELIC = NULL WHERE NUMLIC = 20 AND ITEM = 4");
  GerarItensComOcorrencias(ctx, "000020/26", "1", estilo_);
  auto tabelas = Tabelas();
  ASSERT_EQ(por_lote, 7u);
  ASSERT_EQ(tabelas.size(), 14u);

  const std::vector<S> lote = {
      {"Item", "Lote", "Descrição do Lote", "Situação"},
      {"1", "1", "LOTE 1", "ACEITO"},
      {" ", "Código", "Proponente / Fornecedor", "Situação"},
      {" ", " ", "Motivo", " "},
      {" ", "102", "BETA", "INABILITADO"},
      {" ", " ", "Sem balanço", " "},
      {"3", "2", "LOTE 2", "FRACASSADO"},
  };
  for (size_t i = 0; i < lote.size(); ++i) {
    SCOPED_TRACE(i);
    // Four columns, still summing to 360.
    EXPECT_EQ(Widths(*tabelas[i]), (std::vector<double>{25, 45, 210, 80}));
    EXPECT_EQ(RowTexts(*tabelas[i], 0), lote[i]);
  }
  EXPECT_EQ(RowGrey(*tabelas[2], 0), (G{false, true, true, true}));

  const std::vector<S> global = {
      {"Item", "Descrição", "Situação"},
      {"1", "Proposta para todos os itens", "ACEITO"},
      {"Código", "Proponente / Fornecedor", "Situação"},
      {" ", "Motivo", " "},
      {"102", "BETA", "INABILITADO"},
      {" ", "Sem balanço", " "},
      {"3", "Proposta para todos os itens", "FRACASSADO"},
  };
  for (size_t i = 0; i < global.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Widths(*tabelas[7 + i]), (std::vector<double>{25, 255, 80}));
    EXPECT_EQ(RowTexts(*tabelas[7 + i], 0), global[i]);
  }
  // Without an indent column, the global bidder headings are grey across all three cells, while
  // the bidder line at index 11 stays white.
  EXPECT_EQ(RowGrey(*tabelas[9], 0), G(3, true));
  EXPECT_EQ(RowGrey(*tabelas[10], 0), G(3, true));
  EXPECT_EQ(RowGrey(*tabelas[11], 0), G(3, false));
}

TEST_F(OcorrenciasTest, NothingIsInsertedWhenEveryItemAndBidderIsFine) {
  ProcessoPorItem();
  Run("UPDATE CADPRO_STATUS SET ACEITO = NULL, ADJUDICADO = NULL");
  // Document supports equality, so comparing with a copy taken before the run shows that nothing
  // in it changed, styles included.
  const Document antes = doc_;
  auto ctx = Ctx(10);
  GerarItensComOcorrencias(ctx, "000010/26", "1", estilo_);
  EXPECT_EQ(doc_, antes);
}

// On an upright A4 sheet "Código", "Adjudicado" and the other short values
// fit their columns whole; the lines of one list stay aligned.
TEST_F(OcorrenciasTest, ShortValuesFitTheirColumnsOnA4AndTheLinesStayAligned) {
  ProcessoGlobalPorLote();
  Run("UPDATE DESFOR SET NOME = NOMEFOR");
  Run("UPDATE CADPRO_STATUS SET ACEITO = 'F' WHERE NUMLIC = 20 AND ITEMP = 3");
  Run("UPDATE CADPRO_PROPOSTA SET STATUSFOR = 'I', MOTIVOFOR = 'Sem balanço' WHERE CODIF = 102 AND ITEMP = 1");
  Run("UPDATE CADPROLIC SET LOTELIC = NULL WHERE NUMLIC = 20 AND ITEM = 4");
  // The tables are built for a default PageSetup, and their words are then checked against
  // kLarguraA4Px.
  doc_.page = PageSetup{};
  auto ctx = Ctx(20);
  GerarItensComOcorrencias(ctx, "000020/26", "1", estilo_);
  const size_t linhas = Tabelas().size();
  // The adjudication table is appended after the 7 listing tables, making 8. It is checked for fit
  // but not for width.
  secoes::GerarAdjudicacao(ctx, "000020/26", "1", estilo_);
  const auto tabelas = Tabelas();
  ASSERT_EQ(linhas, 7u);
  ASSERT_EQ(tabelas.size(), 8u);
  for (size_t i = 0; i < tabelas.size(); ++i) {
    SCOPED_TRACE(i);
    // PalavrasQueNaoCabem lists the words wider than their column; an empty list means each one
    // fits whole.
    EXPECT_EQ(PalavrasQueNaoCabem(*tabelas[i], doc_.styles, kLarguraA4Px), S{});
    if (i < linhas) EXPECT_EQ(Widths(*tabelas[i]), Widths(*tabelas[0]));
  }
  // The heading line is a heading row, and the line after it stays whole.
  std::string marcas;
  // H marks a heading row, K a kept row and - neither. The heading flag is tested first, so a
  // heading that is also kept shows as H.
  for (size_t i = 0; i < linhas; ++i) marcas += tabelas[i]->rows[0].header ? 'H' : tabelas[i]->rows[0].keep ? 'K' : '-';
  EXPECT_EQ(marcas, "HK-----");
}

}  // namespace
}  // namespace tav
