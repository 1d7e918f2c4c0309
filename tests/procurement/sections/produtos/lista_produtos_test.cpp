/*
 * Tests the product sections: the DescricaoDetalhada helper, the ruled product list with its
 * quota, lot and value variants, the detailed list written one line per table, a supplier's items,
 * and ordered items summed by product. Figures are formatted with "." for thousands and "," for
 * decimals. Lotes and Ctx come from ProdutosFixture. NovoDocumento is called before each generator
 * whose tables must be counted on their own, because output accumulates in doc_.
 */
#include <gtest/gtest.h>

#include <functional>

#include "produtos_fixture.h"

namespace tav {
namespace {

using test::AllRunsInStyle;
using test::CellText;
using test::ColumnTexts;
using test::GreyRows;
using test::RowParas;
using test::RowTexts;
using test::Widths;
using V = std::vector<std::string>;
using D = std::vector<double>;
using P = std::vector<int>;

class ListaProdutosTest : public test::ProdutosFixture {};

// Blank text, or a lone "." once trimmed, gives an empty string. Anything else, even "..", comes
// back unchanged behind a "\r", which appears as a second line in the cells below.
TEST(DescricaoDetalhadaTest, BlankOrDotGivesNothingElseANewLine) {
  EXPECT_EQ(secoes::DescricaoDetalhada(""), "");
  EXPECT_EQ(secoes::DescricaoDetalhada("   "), "");
  EXPECT_EQ(secoes::DescricaoDetalhada(" . "), "");
  EXPECT_EQ(secoes::DescricaoDetalhada("Tipo 1"), "\rTipo 1");
  EXPECT_EQ(secoes::DescricaoDetalhada(".."), "\r..");
}

TEST_F(ListaProdutosTest, WithValuesIsOneRuledTableOfSevenColumns) {
  auto ctx = Ctx(10, /*layout_padrao=*/true);
  secoes::GerarListaProdutos(ctx, "000010/26", "1", estilo_, "TODOS", true, false);
  const auto tabelas = Tabelas();
  ASSERT_EQ(tabelas.size(), 1u);
  const Table& t = *tabelas[0];
  ASSERT_EQ(t.rows.size(), 5u);
  // Seven columns when values are shown. The descriptions get 200 of the 430 total width.
  EXPECT_EQ(Widths(t), (D{30, 200, 40, 40, 40, 40, 40}));
  // The table and its cells are ruled with black lines of width 1. Only the header row is grey.
  EXPECT_EQ(t.border.width, 1);
  EXPECT_EQ(t.cell_border.width, 1);
  EXPECT_EQ(t.cell_border.color, Color::Black());
  EXPECT_EQ(RowTexts(t, 0), (V{"Item", "Descrição do Produto", "Qte", "Unid.", "Marca", "Valor Unit.", "Valor Total"}));
  EXPECT_EQ(RowTexts(t, 1), (V{"1", "ARROZ\nTipo 1", "10", "KG", "TIO JOÃO", "1.234,50", "12.345,00"}));
  // A detailed description of "." adds nothing; the quantity is the field's own text.
  EXPECT_EQ(RowTexts(t, 2), (V{"2", "FEIJÃO", "2,5", "KG", "", "10,00", "40,00"}));
  EXPECT_EQ(RowTexts(t, 4), (V{"4", "ARROZ\nTipo 1", "5", "KG", "", "5,00", "25,00"}));
  EXPECT_EQ(RowParas(t, 0), (P{0, 0, 0, 0, 0, 0, 0}));
  // The two value columns use paragraph 2, and every other cell uses 0.
  EXPECT_EQ(RowParas(t, 1), (P{0, 0, 0, 0, 0, 2, 2}));
  EXPECT_EQ(GreyRows(t), "G----");
  EXPECT_TRUE(AllRunsInStyle(t, estilo_));
  EXPECT_EQ(doc_.styles.text_styles[estilo_].size_pt, 7);
}

TEST_F(ListaProdutosTest, EachQuotaLotAndValueVariant) {
  Lotes();
  struct Caso {
    const char* tag;
    const char* cota;
    bool valores;
    bool lote;
    size_t colunas;
    std::string cinza;
    size_t coluna;  // the column checked
    V textos;
  };
  // COTA_PRINCIPAL drops item 3. PREENCHER keeps the value columns but leaves them blank. With
  // lots, each lot opens with a grey header, and item 4, which has no lot, comes first under a
  // header with no lot number.
  const Caso casos[] = {
      {"LISTA_DE_PRODUTOS", "TODOS", false, false, 5, "G----", 0, {"Item", "1", "2", "3", "4"}},
      {"LISTA_DE_PRODUTOS_COTA_PRINCIPAL", "COTA_PRINCIPAL", false, false, 5, "G---", 0, {"Item", "1", "2", "4"}},
      {"LISTA_DE_PRODUTOS_COM_VALORES_COTA_RESERVADA", "COTA_RESERVADA", true, false, 7, "G-", 6,
       {"Valor Total", "40,00"}},
      {"LISTA_DE_PRODUTOS_PARA_PREENCHER", "PREENCHER", true, false, 7, "G----", 5, {"Valor Unit.", "", "", "", ""}},
      {"LISTA_DE_PRODUTOS_LOTE_P", "TODOS", false, true, 5, "G-G--G-", 0,
       {"Lote\nItem", "4", "Lote\nItem", "1", "2", "Lote\nItem", "3"}},
      {"LISTA_DE_PRODUTOS_LOTE_P", "TODOS", false, true, 5, "G-G--G-", 1,
       {"\nDescrição do Produto", "ARROZ\nTipo 1", "1\nDescrição do Produto", "ARROZ\nTipo 1", "FEIJÃO",
        "2\nDescrição do Produto", "ÓLEO"}},
      {"LISTA_DE_PRODUTOS_LOTE_P_COTA_PRINCIPAL with values", "COTA_PRINCIPAL", true, true, 7, "G-G--", 6,
       {"\nValor Total", "25,00", "\nValor Total", "12.345,00", "40,00"}},
      {"LISTA_DE_PRODUTOS_LOTE_P_COTA_RESERVADA", "COTA_RESERVADA", false, true, 5, "G-", 0, {"Lote\nItem", "3"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tag + std::string(" column ") + std::to_string(c.coluna));
    NovoDocumento();
    auto ctx = Ctx();
    secoes::GerarListaProdutos(ctx, "000010/26", "1", estilo_, c.cota, c.valores, c.lote);
    const auto tabelas = Tabelas();
    ASSERT_EQ(tabelas.size(), 1u);
    EXPECT_EQ(tabelas[0]->column_count(), c.colunas);
    EXPECT_EQ(GreyRows(*tabelas[0]), c.cinza);
    EXPECT_EQ(ColumnTexts(*tabelas[0], c.coluna), c.textos);
    // Outside the standard layout the tag style keeps its size.
    EXPECT_EQ(doc_.styles.text_styles[estilo_].size_pt, 12);
  }
}

TEST_F(ListaProdutosTest, NothingWithoutItemsOfTheQuotaOrWithoutTheProcess) {
  // With ITEM_LC147 cleared no item is in the reserved quota. Together with the unknown process,
  // none of these calls may add a block.
  Run("UPDATE CADPROLIC SET ITEM_LC147 = NULL");
  auto ctx = Ctx();
  secoes::GerarListaProdutos(ctx, "000010/26", "1", estilo_, "COTA_RESERVADA", false, false);
  secoes::GerarListaProdutos(ctx, "000010/26", "1", estilo_, "COTA_RESERVADA", true, true);
  secoes::GerarListaProdutos(ctx, "999999/26", "1", estilo_, "TODOS", true, false);
  secoes::GerarListaProdutosDetalhada(ctx, "999999/26", "1", estilo_, "TODOS");
  EXPECT_TRUE(Tabelas().empty());
  EXPECT_EQ(doc_.body.blocks.size(), 1u);
}

// Every line is its own one-row table without cell borders. A full-width lot line, "number -
// name", comes before the items of each lot.
TEST_F(ListaProdutosTest, DetailedListIsLinesWithALotLineBeforeEachLot) {
  Lotes();
  auto ctx = Ctx(10, true);
  secoes::GerarListaProdutosDetalhada(ctx, "000010/26", "1", estilo_, "TODOS");
  const auto t = Tabelas();
  ASSERT_EQ(t.size(), 7u);
  EXPECT_EQ(RowTexts(*t[0], 0), (V{"Item", "Código", "Descrição do Produto/Serviço", "Unidade", "Quantidade"}));
  EXPECT_EQ(Widths(*t[0]), (D{30, 40, 200, 50, 40}));
  // The item without lot comes first, with no lot line.
  EXPECT_EQ(RowTexts(*t[1], 0), (V{"4", "P1", "ARROZ\nTipo 1", "KG", "5"}));
  EXPECT_EQ(RowTexts(*t[2], 0), (V{"1 - LOTE UM"}));
  EXPECT_EQ(Widths(*t[2]), (D{360}));
  EXPECT_EQ(RowTexts(*t[3], 0), (V{"1", "P1", "ARROZ\nTipo 1", "KG", "10"}));
  // Unlike the ruled list, the detailed list prints the "." detail as a line of its own.
  EXPECT_EQ(RowTexts(*t[4], 0), (V{"2", "P2", "FEIJÃO\n.", "KG", "2,5"}));
  EXPECT_EQ(RowTexts(*t[5], 0), (V{"2 - LOTE DOIS"}));
  EXPECT_EQ(RowTexts(*t[6], 0), (V{"3", "P3", "ÓLEO", "L", "2"}));
  std::string cinza;
  for (const Table* x : t) {
    EXPECT_EQ(x->rows.size(), 1u);
    EXPECT_EQ(x->cell_border.width, 0);
    EXPECT_TRUE(AllRunsInStyle(*x, estilo_));
    cinza += GreyRows(*x);
  }
  EXPECT_EQ(cinza, "G-G--G-");
  EXPECT_EQ(doc_.styles.text_styles[estilo_].size_pt, 7);

  NovoDocumento();
  auto reservada = Ctx();
  // The reserved quota keeps only item 3, so the output is the header, lot DOIS's line, and that
  // item.
  secoes::GerarListaProdutosDetalhada(reservada, "000010/26", "1", estilo_, "COTA_RESERVADA");
  const auto r = Tabelas();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(RowTexts(*r[1], 0), (V{"2 - LOTE DOIS"}));
  EXPECT_EQ(RowTexts(*r[2], 0), (V{"3", "P3", "ÓLEO", "L", "2"}));
}

// Adds proposals from suppliers 101 and 102 with lots in place. Item 1 of supplier 101 is then
// tied to lot 1 through CADPRO_PROPOSTA.
class ItensFornecedorTest : public test::ProdutosFixture {
 protected:
  void SetUp() override {
    ProdutosFixture::SetUp();
    Lotes();
    Ins("CADPRO", "NUMLIC, CODIF, ITEM, ITEMP, CADPRO, QUAN1, VAUN1, VATO1, SUBEM, STATUS, ULT_SESSAO, MARCA",
        "10, 101, 1, 1, 'P1', 10, 4.3, 43, 1, 'C', 1, 'TIO JOÃO'");
    Ins("CADPRO", "NUMLIC, CODIF, ITEM, ITEMP, CADPRO, QUAN1, VAUN1, VATO1, SUBEM, STATUS, ULT_SESSAO",
        "10, 102, 3, 3, 'P3', 2, 19.123456, 38.24691, 1, NULL, 1");
    Run("UPDATE CADPRO_PROPOSTA SET LOTELIC = '1' WHERE NUMLIC = 10 AND CODIF = 101 AND ITEMP = 1");
  }
};

TEST_F(ItensFornecedorTest, TwoHeadingLinesThenEachItemWithItsLotAndBrandLine) {
  auto ctx = Ctx();
  secoes::GerarItensFornecedorDetalhada(ctx, "000010/26", "1", estilo_, "");
  const auto t = Tabelas();
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(RowTexts(*t[0], 0), (V{"Item", "Código", "Descrição do Produto/Serviço", "Unidade", "Quantidade",
                                   "Valor Unitário", "Valor Total"}));
  // Two grey heading lines. The second labels the lot and brand line that follows an item.
  EXPECT_EQ(RowTexts(*t[1], 0), (V{" ", "Lote", "Descrição do Lote", "Marca", " ", " ", " "}));
  EXPECT_EQ(RowTexts(*t[2], 0), (V{"1", "P1", "ARROZ", "KG", "10,00", "4,30", "43,00"}));
  // The lot and brand line pads its values with a trailing space and fills the unused cells with "
  // ".
  EXPECT_EQ(RowTexts(*t[3], 0), (V{" ", "1 ", "LOTE UM ", "TIO JOÃO ", " ", " ", " "}));
  // Without lot or brand there is no second line; figures are rounded to 5 decimals.
  EXPECT_EQ(RowTexts(*t[4], 0), (V{"3", "P3", "ÓLEO", "L", "2,00", "19,12346", "38,24691"}));
  std::string cinza;
  for (const Table* x : t) {
    EXPECT_EQ(Widths(*x), (D{25, 35, 140, 40, 40, 40, 40}));
    EXPECT_EQ(RowParas(*x, 0), (P{0, 0, 0, 0, 0, 0, 0}));
    cinza += GreyRows(*x);
  }
  EXPECT_EQ(cinza, "GG---");

  NovoDocumento();
  auto beta = Ctx();
  // Filtered to supplier 102: the two headings plus its single item.
  secoes::GerarItensFornecedorDetalhada(beta, "000010/26", "1", estilo_, "102");
  ASSERT_EQ(Tabelas().size(), 3u);
  EXPECT_EQ(CellText(Tabelas()[2]->rows[0].cells[0]), "3");

  NovoDocumento();
  auto gama = Ctx();
  // Supplier 103 has no items, so not even the headings are written.
  secoes::GerarItensFornecedorDetalhada(gama, "000010/26", "1", estilo_, "103");
  EXPECT_TRUE(Tabelas().empty());
}

// On an upright A4 sheet "Quantidade", amounts and codes fit their columns
// whole, in the ruled list and in the line list, whose lines stay aligned.
TEST_F(ItensFornecedorTest, ShortValuesFitTheirColumnsOnA4) {
  const struct {
    const char* nome;
    size_t tabelas;
    std::function<void(secoes::SecaoContexto&)> gera;
  } casos[] = {
      {"lista_com_valores", 1,
       [&](secoes::SecaoContexto& c) {
         secoes::GerarListaProdutos(c, "000010/26", "1", estilo_, "TODOS", true, false);
       }},
      {"itens_do_fornecedor", 5,
       [&](secoes::SecaoContexto& c) { secoes::GerarItensFornecedorDetalhada(c, "000010/26", "1", estilo_, ""); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    NovoDocumento();
    doc_.page = PageSetup{};
    auto ctx = Ctx();
    c.gera(ctx);
    const auto t = Tabelas();
    ASSERT_EQ(t.size(), c.tabelas);
    for (const Table* x : t) {
      EXPECT_EQ(test::PalavrasQueNaoCabem(*x, doc_.styles, test::kLarguraA4Px), V{});
      // Every table must share the first table's widths, so the lines of the line list stay in
      // column.
      EXPECT_EQ(Widths(*x), Widths(*t[0]));
    }
  }
}

class PedidosTest : public test::ProdutosFixture {
 protected:
  void SetUp() override {
    ProdutosFixture::SetUp();
    // Two orders of the same contract, both holding P1.
    Ins("CADPED", "ID_CADPED, CONTRATO", "1, '001/2026'");
    Ins("CADPED", "ID_CADPED, CONTRATO", "2, '001/2026'");
    Ins("ICADPED", "ID_CADPED, ITEM, CADPRO, MARCA, QTD, PRCUNT, PRCTOT", "1, 1, 'P1', 'TIO JOÃO', 10, 4.5, 45");
    Ins("ICADPED", "ID_CADPED, ITEM, CADPRO, MARCA, QTD, PRCUNT, PRCTOT", "2, 1, 'P1', 'TIO JOÃO', 5, 4.5, 22.5");
    Ins("ICADPED", "ID_CADPED, ITEM, CADPRO, MARCA, QTD, PRCUNT, PRCTOT", "1, 2, 'P3', 'SOYA', 2, 0.12345, 0.2469");
    Ins("ICADPED", "ID_CADPED, ITEM, CADPRO, MARCA, QTD, PRCUNT, PRCTOT", "1, 3, 'P2', 'X', 1.5, 7, 10.5");
  }
};

TEST_F(PedidosTest, OrderedItemsSummedByProductInAShadedList) {
  auto ctx = Ctx(10, true);
  secoes::GerarItensPedidosAgrupados(ctx, "001/2026", false, estilo_);
  const auto t = Tabelas();
  ASSERT_EQ(t.size(), 1u);
  ASSERT_EQ(t[0]->rows.size(), 4u);
  EXPECT_EQ(Widths(*t[0]), (D{35, 225, 55, 55}));
  EXPECT_EQ(RowTexts(*t[0], 0),
            (V{"Código", "Descrição do Produto/Serviço\nMarca", "Unidade\nQuantidade", "Valor Unitário\nValor Total"}));
  // P1 is summed over both orders: 10 + 5 = 15 units and 45 + 22.5 = 67,50. Rows are ordered by
  // product code.
  EXPECT_EQ(RowTexts(*t[0], 1), (V{"P1", "ARROZ\nTIO JOÃO", "KG\n15", "4,50\n67,50"}));
  EXPECT_EQ(RowTexts(*t[0], 2), (V{"P2", "FEIJÃO\nX", "KG\n1,5", "7,00\n10,50"}));
  // Amounts keep up to five decimals but are not padded past what they carry: 0.12345 reads
  // 0,12345 and 0.2469 reads 0,2469.
  EXPECT_EQ(RowTexts(*t[0], 3), (V{"P3", "ÓLEO\nSOYA", "L\n2", "0,12345\n0,2469"}));
  EXPECT_EQ(RowParas(*t[0], 0), (P{0, 0, 2, 2}));
  EXPECT_EQ(RowParas(*t[0], 3), (P{0, 0, 2, 2}));
  EXPECT_EQ(GreyRows(*t[0]), "G-G-");
  // Grey shading on the header and every second row, with no cell borders. The dataset is closed
  // afterwards.
  EXPECT_EQ(t[0]->cell_border.width, 0);
  EXPECT_EQ(doc_.styles.text_styles[estilo_].size_pt, 7);
  EXPECT_FALSE(editor_->cdsAux.Active());
}

TEST_F(PedidosTest, DetailedAddsTheDetailedDescription) {
  auto ctx = Ctx();
  secoes::GerarItensPedidosAgrupados(ctx, "001/2026", true, estilo_);
  const auto t = Tabelas();
  ASSERT_EQ(t.size(), 1u);
  ASSERT_EQ(t[0]->rows.size(), 4u);
  // The detailed variant adds a third line to the description column. ÓLEO has no detailed
  // description, so its cell ends in an empty line.
  EXPECT_EQ(CellText(t[0]->rows[0].cells[1]), "Descrição do Produto/Serviço\nMarca\nDescrição Detalhada");
  EXPECT_EQ(RowTexts(*t[0], 1), (V{"P1", "ARROZ\nTIO JOÃO\nTipo 1", "KG\n15", "4,50\n67,50"}));
  EXPECT_EQ(CellText(t[0]->rows[3].cells[1]), "ÓLEO\nSOYA\n");
}

TEST_F(PedidosTest, BlankOrUnknownContractLeavesNothing) {
  // A sentinel query text. If it is still there after the call, no query was prepared.
  editor_->cdsAux.SetCommandText("SELECT 1 FROM RDB$DATABASE");
  auto ctx = Ctx();
  secoes::GerarItensPedidosAgrupados(ctx, "   ", false, estilo_);
  // A blank code runs no query at all.
  EXPECT_EQ(editor_->cdsAux.CommandText(), "SELECT 1 FROM RDB$DATABASE");
  // An unknown contract writes nothing either.
  secoes::GerarItensPedidosAgrupados(ctx, "999/2026", true, estilo_);
  // The code is a value, never part of the query.
  secoes::GerarItensPedidosAgrupados(ctx, "X' OR '1'='1", false, estilo_);
  EXPECT_TRUE(Tabelas().empty());
  EXPECT_FALSE(editor_->cdsAux.Active());
}

}  // namespace
}  // namespace tav
