// The classification tables on the small processes of the fixture, checked
// cell by cell against figures worked out by hand.
#include "procurement/sections/classificacao/classificacao.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "doc/table_builder.h"
#include "../secao_fixture.h"
#include "lic_fixture.h"

namespace tav::secoes {
namespace {

using V = std::vector<std::string>;

class ClassificacaoTest : public test::LicFixture {
 protected:
  void SetUp() override {
    LicFixture::SetUp();
    NovoDocumento();
  }

  // A fresh body with one paragraph in the tag's text style (12 points).
  void NovoDocumento() {
    editor_doc_.reset();
    doc_ = Document{};
    // A3 across: wide enough that no column needs widening, so the widths
    // the layouts give stand as they are (FolhaA4 for the fitting cases).
    doc_.page.SetPaper(PaperSize::kA3);
    doc_.page.orientation = Orientation::kLandscape;
    TextStyle tag;
    tag.size_pt = 12;
    doc_.styles.text_styles.push_back(tag);
    estilo_ = static_cast<int>(doc_.styles.text_styles.size()) - 1;
    doc_.body.blocks[0].paragraph().runs.push_back(tav::Run::Text("Classificação:", estilo_));
    editor_doc_ = std::make_unique<DocCursor>(doc_);
    Position fim = editor_doc_->caret();
    fim.offset = doc_.body.blocks[0].paragraph().PlainText().size();
    editor_doc_->SetCaret(fim);
  }

  SecaoContexto Ctx(int numlic, bool layout_padrao = false) {
    return SecaoContexto{*editor_, ui_, *editor_doc_, LicDocContexto{false, "", std::to_string(numlic)},
                         layout_padrao, false};
  }

  void Final(int numlic, std::string_view variante, bool detalhado = false, std::string_view codif = "",
             bool layout_padrao = false) {
    SecaoContexto ctx = Ctx(numlic, layout_padrao);
    const std::string proclic = numlic == 10 ? "000010/26" : numlic == 20 ? "000020/26" : "999999/26";
    GerarClassificacaoFinal(ctx, proclic, "1", estilo_, detalhado, codif, variante);
  }

  void Propostas(int numlic) {
    SecaoContexto ctx = Ctx(numlic);
    GerarClassificacaoPropostaEscrita(ctx, numlic == 10 ? "000010/26" : "000020/26", "1", estilo_);
  }

  std::vector<const Table*> Tabelas() const {
    std::vector<const Table*> out;
    for (const Block& b : doc_.body.blocks)
      if (const Table* t = b.as_table()) out.push_back(t);
    return out;
  }

  // The one table inserted, as rows of cells: "#" before a grey row, ">"
  // before a right-aligned cell, "|" between cells, the lines of a cell
  // joined by "\n". Every run must be in the tag style.
  V Dump() {
    const auto tabelas = Tabelas();
    EXPECT_EQ(tabelas.size(), 1u);
    if (tabelas.size() != 1) return {};
    V out;
    for (const Row& row : tabelas[0]->rows) {
      std::string linha;
      bool cinza = true;
      for (size_t c = 0; c < row.cells.size(); ++c) {
        const Cell& cell = row.cells[c];
        cinza = cinza && cell.background == Color::Grey();
        if (c) linha += "|";
        std::string texto;
        int alinhamento = -1;
        for (const Block& b : cell.content.blocks) {
          const Paragraph* p = b.as_paragraph();
          if (!p) {
            texto += "<table>";
            continue;
          }
          if (&b != &cell.content.blocks.front()) texto += "\n";
          texto += p->PlainText();
          const int estilo = test::Alinhamento(doc_.styles, p->style);
          if (alinhamento == -1) alinhamento = estilo;
          if (estilo != alinhamento) alinhamento = 99;
          for (const tav::Run& r : p->runs) EXPECT_EQ(r.style, estilo_) << texto;
        }
        EXPECT_NE(alinhamento, 99) << "mixed alignment in " << texto;
        EXPECT_EQ(cell.valign, VerticalAlignment::kTop);
        linha += (alinhamento == kParaRight ? ">" : alinhamento == kParaCentered ? "^" : "") + texto;
      }
      out.push_back((cinza ? "#" : "") + linha);
    }
    return out;
  }

  std::vector<double> Larguras() const {
    std::vector<double> out;
    for (const Cell& cell : Tabelas().at(0)->rows.at(0).cells) {
      EXPECT_EQ(cell.width.unit, PreferredWidth::Unit::kPixels);
      out.push_back(cell.width.value);
    }
    return out;
  }

  // Process 10's items by cost centre: items 1 and 2 SAÚDE, 3 and 4 EDUCAÇÃO.
  void CentrosDeCusto() {
    const char* linhas[] = {"10, 1, 1, 1, 'P1', 10", "10, 2, 1, 2, 'P2', 4", "10, 3, 2, 3, 'P3', 2",
                            "10, 4, 2, 4, 'P1', 5"};
    for (const char* valores : linhas)
      Ins("CADPROLIC_DETALHE", "NUMLIC, ITEM_CADPROLIC, CODCCUSTO, ITEM, CADPRO, QUAN1", valores);
  }

  Document doc_;
  std::unique_ptr<DocCursor> editor_doc_;
  int estilo_ = 0;
};

// ------------------------------------------------------------ judgement by item

TEST_F(ClassificacaoTest, ItemListShowsItemAboveBidderWithShadedRows) {
  ProcessoPorItem();
  Run("UPDATE CADEST SET DISCR1 = 'ARROZ TIPO 1' WHERE CADPRO = 'P1'");
  const V cabecalho = {
      "#Item\n|Código\nCódigo|Descrição do Produto/Serviço\nProponente / Fornecedor|>Unidade\nValor "
      "Unitário|>Quantidade\nValor Total"};
  const struct {
    const char* variante;
    bool detalhado;
    V linhas;
  } casos[] = {
      {"POR_ITEM", false, {"1\n|P1\n101|ARROZ\nALFA|>KG\n4,30|>10\n43,00", "#3\n|P3\n102|ÓLEO\nBETA|>L\n19,00|>2\n38,00"}},
      {"POR_ITEM", true,
       {"1\n|P1\n101|ARROZ\nARROZ TIPO 1\nALFA|>KG\n4,30|>10\n43,00", "#3\n|P3\n102|ÓLEO\n\nBETA|>L\n19,00|>2\n38,00"}},
      // Bids only: item 3 had no bids and failed.
      {"POR_ITEM_L", false, {"1\n|P1\n101|ARROZ\nALFA|>KG\n4,30|>10\n43,00"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.variante) + (c.detalhado ? " detalhado" : ""));
    NovoDocumento();
    Final(10, c.variante, c.detalhado);
    V esperado = cabecalho;
    esperado.insert(esperado.end(), c.linhas.begin(), c.linhas.end());
    EXPECT_EQ(Dump(), esperado);
    EXPECT_EQ(Larguras(), (std::vector<double>{25, 35, 220, 40, 40}));
  }
}

const char* const kGrupoItem =
    "\nDescrição do Produto/Serviço|\nUnidade|>\nQuantidade|>\nValor Unitário|>\nValor Total";

std::string GrupoItem(const std::string& codigo, const std::string& nome) {
  return "#\nItem|" + codigo + "\nCódigo|" + nome + kGrupoItem;
}

TEST_F(ClassificacaoTest, ItemGroupsByBidderWithTotalsAndBrand) {
  ProcessoPorItem();
  Run("UPDATE CADPRO_PROPOSTA SET MARCA = 'BOA' WHERE NUMLIC = 10 AND CODIF = 102 AND ITEMP = 3");
  const struct {
    bool detalhado;
    const char* arroz;
    const char* oleo;
  } casos[] = {
      {false, "ARROZ", "ÓLEO Marca: BOA"},
      {true, "ARROZ\n", "ÓLEO\n\nMarca: BOA"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.detalhado);
    NovoDocumento();
    Final(10, "POR_PROPONENTE", c.detalhado);
    EXPECT_EQ(Dump(), (V{GrupoItem("101", "ALFA"), std::string("1|P1|") + c.arroz + "|KG|>10|>4,30|>43,00",
                         "||Total do Proponente||||>43,00", GrupoItem("102", "BETA"),
                         std::string("3|P3|") + c.oleo + "|L|>2|>19,00|>38,00", "||Total do Proponente||||>38,00"}));
    EXPECT_EQ(Larguras(), (std::vector<double>{20, 35, 165, 35, 35, 35, 35}));
  }
}

TEST_F(ClassificacaoTest, ContractItemListNamesNoBidderAndEndsWithoutTotal) {
  ProcessoPorItem();
  // The contract's supplier: one group, no total, and no empty row after it.
  Final(10, "POR_PROPONENTE2", false, "101");
  EXPECT_EQ(Dump(), (V{GrupoItem("", ""), "1|P1|ARROZ|KG|>10|>4,30|>43,00"}));

  // Several groups: totals between them, none after the last.
  NovoDocumento();
  Final(10, "POR_PROPONENTE2");
  EXPECT_EQ(Dump(), (V{GrupoItem("", ""), "1|P1|ARROZ|KG|>10|>4,30|>43,00", "||Total do Proponente||||>43,00",
                       GrupoItem("", ""), "3|P3|ÓLEO|L|>2|>19,00|>38,00"}));
}

TEST_F(ClassificacaoTest, SupplierCodeRestrictsTheRows) {
  ProcessoPorItem();
  Final(10, "POR_PROPONENTE", false, " 102 ");
  EXPECT_EQ(Dump(), (V{GrupoItem("102", "BETA"), "3|P3|ÓLEO|L|>2|>19,00|>38,00", "||Total do Proponente||||>38,00"}));

  // A supplier that won nothing: no table, the body as it was.
  NovoDocumento();
  Final(10, "POR_PROPONENTE", false, "103");
  EXPECT_TRUE(Tabelas().empty());
  EXPECT_EQ(doc_.body.blocks.size(), 1u);

  // Only a number may go into the filter.
  EXPECT_THROW(Final(10, "POR_PROPONENTE", false, "1) OR (1=1"), LicDocError);
  EXPECT_TRUE(Tabelas().empty());
}

TEST_F(ClassificacaoTest, BidsOnlyByBidderOpensAGroupForEachRunOfItems) {
  ProcessoPorItem();
  Run("UPDATE CADPRO_STATUS SET ADJUDICADO = NULL WHERE NUMLIC = 10 AND ITEMP = 2");
  Bid(10, 1, 3, 1, 101, 1, "F", 18, 36);
  // Item order: ALFA item 1, GAMA item 2 (every bid counts), ALFA item 3.
  Final(10, "POR_PROPONENTE_L");
  EXPECT_EQ(Dump(), (V{GrupoItem("101", "ALFA"), "1|P1|ARROZ|KG|>10|>4,30|>43,00", "||Total do Proponente||||>43,00",
                       GrupoItem("103", "GAMA"), "2|P2|FEIJÃO|KG|>4|>8,00|>32,00", "||Total do Proponente||||>32,00",
                       GrupoItem("101", "ALFA"), "3|P3|ÓLEO|L|>2|>18,00|>36,00", "||Total do Proponente||||>36,00"}));
}

TEST_F(ClassificacaoTest, CostCentreTotalsOnlyWhenPositive) {
  ProcessoPorItem();
  CentrosDeCusto();
  // Item 3 won at no cost: its cost centre gets no total row.
  Run("UPDATE CADPRO_PROPOSTA SET VAUN1 = 0, VATO1 = 0 WHERE NUMLIC = 10 AND ITEMP = 3 AND CODIF = 102");
  Final(10, "POR_CCUSTO");
  EXPECT_EQ(Dump(), (V{GrupoItem("1", "SAÚDE"), "1|P1|ARROZ|KG|>10|>4,30|>43,00", "||Total do Centro de Custo||||>43,00",
                       GrupoItem("2", "EDUCAÇÃO"), "3|P3|ÓLEO|L|>2|>0,00|>0,00"}));
}

TEST_F(ClassificacaoTest, PercentageJudgementShowsThePercentage) {
  ProcessoPorItem();
  Run("UPDATE CADLIC SET DISCR7 = 'Maior Desconto' WHERE NUMLIC = 10");
  Run("UPDATE CADPRO_LANCE SET PERCL = 12.5 WHERE NUMLIC = 10 AND ITEMP = 1 AND RODADA = 2 AND CODIF = 101");
  Final(10, "POR_ITEM_L");
  const V lista = Dump();
  ASSERT_EQ(lista.size(), 2u);
  EXPECT_EQ(lista[0],
            "#Item\n|Código\nCódigo|Descrição do Produto/Serviço\nProponente / Fornecedor|>Unidade\n% "
            "Desconto|>Quantidade\nValor Total");
  EXPECT_EQ(lista[1], "1\n|P1\n101|ARROZ\nALFA|>KG\n12,5|>10\n43,00");

  NovoDocumento();
  Final(10, "POR_PROPONENTE_L");
  const V grupos = Dump();
  ASSERT_EQ(grupos.size(), 3u);
  EXPECT_EQ(grupos[0], "#\nItem|101\nCódigo|ALFA\nDescrição do Produto/Serviço|\nUnidade|>\nQuantidade|>\n% "
                       "Desconto|>\nValor Total");
  EXPECT_EQ(grupos[1], "1|P1|ARROZ|KG|>10|>12,5|>43,00");
}

// ------------------------------------------------------------ judgement by lot

TEST_F(ClassificacaoTest, LotLayouts) {
  ProcessoGlobalPorLote();
  const struct {
    const char* variante;
    V linhas;
    std::vector<double> larguras;
  } casos[] = {
      {"POR_ITEM",
       {"#Item\n|Lote\nCódigo|Descrição do Lote\nProponente / Fornecedor|>\n|>\nValor Total",
        "1\n|1\n101|LOTE 1\nALFA|>\n|>\n100,00", "#3\n|2\n102|LOTE 2\nBETA|>\n|>\n50,00",
        "4\n|3\n101|LOTE 3\nALFA|>\n|>\n30,00"},
       {25, 35, 220, 40, 40}},
      {"POR_PROPONENTE",
       {"#\nItem|101\nLote|ALFA\nDescrição do Lote|>\n|>\nValor Total", "1|1|LOTE 1|>|>100,00", "4|3|LOTE 3|>|>30,00",
        "||Total do Proponente||>130,00", "#\nItem|102\nLote|BETA\nDescrição do Lote|>\n|>\nValor Total",
        "3|2|LOTE 2|>|>50,00", "||Total do Proponente||>50,00"},
       {20, 40, 220, 40, 40}},
      // Item order: the supplier changes twice, so three groups.
      {"POR_PROPONENTE2",
       {"#\nItem|\nLote|\nDescrição do Lote|>\n|>\nValor Total", "1|1|LOTE 1|>|>100,00",
        "#\nItem|\nLote|\nDescrição do Lote|>\n|>\nValor Total", "3|2|LOTE 2|>|>50,00",
        "#\nItem|\nLote|\nDescrição do Lote|>\n|>\nValor Total", "4|3|LOTE 3|>|>30,00"},
       {20, 40, 220, 40, 40}},
      // No item has a cost centre: one group without heading, and its total
      // still gets a row of its own.
      {"POR_CCUSTO",
       {"1|1|LOTE 1|>|>100,00", "3|2|LOTE 2|>|>50,00", "4|3|LOTE 3|>|>30,00", "||Total do Centro de Custo||>180,00"},
       {20, 40, 220, 40, 40}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.variante);
    NovoDocumento();
    Final(20, c.variante);
    EXPECT_EQ(Dump(), c.linhas);
    EXPECT_EQ(Larguras(), c.larguras);
  }
}

TEST_F(ClassificacaoTest, LotDiscountUnderTheHeadingOfThePercentage) {
  ProcessoGlobalPorLote();
  Run("UPDATE CADLIC SET DISCR7 = 'Maior Desconto Global' WHERE NUMLIC = 20");
  Run("UPDATE CADPRO_LANCE SET PERCL = 12.345 WHERE NUMLIC = 20");
  Final(20, "POR_ITEM");
  const V linhas = Dump();
  ASSERT_EQ(linhas.size(), 4u);
  EXPECT_EQ(linhas[0], "#Item\n|Lote\nCódigo|Descrição do Lote\nProponente / Fornecedor|>\n% Desconto|>\nValor Total");
  EXPECT_EQ(linhas[1], "1\n|1\n101|LOTE 1\nALFA|>\n12,35|>\n100,00");
}

// ------------------------------------------------------------ global judgement

TEST_F(ClassificacaoTest, GlobalLayouts) {
  ProcessoGlobalPorLote();
  Run("UPDATE CADPROLIC SET LOTELIC = NULL WHERE ITEM = 4");  // not every item in a lot
  Run("UPDATE CADPRO_LANCE SET VATOL = 180, CODIF = 101");
  Bid(20, 1, 2, 1, 101, 1, "F", 0, 180);
  const std::string todos = "Proposta para todos os itens";
  const struct {
    const char* variante;
    V linhas;
    std::vector<double> larguras;
  } casos[] = {
      // Without a percentage its empty heading stays on the left.
      {"POR_ITEM",
       {"#Item\nCódigo|Descrição\nProponente / Fornecedor|\n|>\nValor Total", "1\n101|" + todos + "\nALFA|>|>\n180,00",
        "#2\n101|" + todos + "\nALFA|>|>\n180,00", "3\n101|" + todos + "\nALFA|>|>\n180,00",
        "#4\n101|" + todos + "\nALFA|>|>\n180,00"},
       {35, 245, 40, 40}},
      {"POR_PROPONENTE",
       {"#101\nItem|ALFA\nDescrição|\n|>\nValor Total", "1|" + todos + "|>|>180,00", "2|" + todos + "|>|>180,00",
        "3|" + todos + "|>|>180,00", "4|" + todos + "|>|>180,00"},
       {30, 250, 40, 40}},
      {"POR_PROPONENTE2",
       {"#\nItem|\nDescrição|\n|>\nValor Total", "1|" + todos + "|>|>180,00", "2|" + todos + "|>|>180,00",
        "3|" + todos + "|>|>180,00", "4|" + todos + "|>|>180,00"},
       {30, 250, 40, 40}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.variante);
    NovoDocumento();
    Final(20, c.variante);
    EXPECT_EQ(Dump(), c.linhas);
    EXPECT_EQ(Larguras(), c.larguras);
  }

  // A percentage heading is right-aligned.
  Run("UPDATE CADLIC SET DISCR7 = 'Menor Acrescimo Global' WHERE NUMLIC = 20");
  NovoDocumento();
  Final(20, "POR_PROPONENTE");
  const V linhas = Dump();
  ASSERT_FALSE(linhas.empty());
  EXPECT_EQ(linhas[0], "#101\nItem|ALFA\nDescrição|>\n% Acréscimo|>\nValor Total");
}

// ------------------------------------------------------------ common rules

TEST_F(ClassificacaoTest, StandardLayoutMakesTheTagStyleSevenPoints) {
  ProcessoPorItem();
  Final(10, "POR_ITEM");
  EXPECT_EQ(doc_.styles.text_styles[estilo_].size_pt, 12);

  NovoDocumento();
  Final(10, "POR_ITEM", false, "", true);
  ASSERT_EQ(Tabelas().size(), 1u);
  // The style is shared: the text before the table is 7 points too.
  EXPECT_EQ(doc_.styles.text_styles[estilo_].size_pt, 7);
  EXPECT_EQ(doc_.body.blocks[0].paragraph().runs.at(0).style, estilo_);
}

TEST_F(ClassificacaoTest, NothingToListInsertsNothing) {
  ProcessoPorItem();
  Final(99, "POR_ITEM");  // no such process
  Final(10, "POR_CCUSTO_E_PROP");  // not a layout of this table
  Final(10, "");
  Run("UPDATE CADPRO_STATUS SET ADJUDICADO = 'N' WHERE NUMLIC = 10");
  Final(10, "POR_ITEM");
  EXPECT_TRUE(Tabelas().empty());
  EXPECT_EQ(doc_.body.blocks.size(), 1u);
}

// ------------------------------------------------------------ written proposals

TEST_F(ClassificacaoTest, WrittenProposalsItemByItem) {
  ProcessoPorItem();
  Run("UPDATE CADPRO_STATUS SET ITEMFINAL = 'S' WHERE NUMLIC = 10 AND ITEMP IN (3, 4)");
  Run("UPDATE CADPRO_PROPOSTA SET MARCA = 'BOA' WHERE NUMLIC = 10 AND CODIF = 102 AND ITEMP = 2");
  Run("UPDATE CADPRO_PROPOSTA SET STATUS = 'D', ITEMLANCE = 'N' WHERE NUMLIC = 10 AND CODIF = 101 AND ITEMP = 2");
  Propostas(10);
  // Items 1 and 2 with three proposals each: 2 + 6 rows; within an item the
  // classified ones by rank, then the disqualified.
  EXPECT_EQ(Dump(),
            (V{"#Item\n1\nClassif.|Código\nP1\nCódigo|Descrição do Produto/Serviço\nARROZ\nProponente / "
               "Fornecedor|\n\nMarca|Unidade\nKG\nValor Unitário|>Quantidade\n10\nValor Total|\nStatus\nLance",
               "1|101|ALFA||>4,90|>49,00|Classificado\nS", "2|102|BETA||>4,90|>49,00|Classificado\nS",
               "2|103|GAMA||>4,90|>49,00|Classificado\nS",
               "#Item\n2\nClassif.|Código\nP2\nCódigo|Descrição do Produto/Serviço\nFEIJÃO\nProponente / "
               "Fornecedor|\n\nMarca|Unidade\nKG\nValor Unitário|>Quantidade\n4\nValor Total|\nStatus\nLance",
               "1|102|BETA|BOA|>9,50|>38,00|Classificado\nS", "1|103|GAMA||>9,50|>38,00|Classificado\nS",
               "1|101|ALFA||>9,50|>38,00|Desclassificado\nN"}));
  EXPECT_EQ(Larguras(), (std::vector<double>{20, 35, 145, 50, 35, 35, 40}));
}

TEST_F(ClassificacaoTest, WrittenProposalsWithGapsInTheItemsLeaveNoEmptyRow) {
  ProcessoPorItem();
  Run("UPDATE CADPRO_STATUS SET ITEMFINAL = 'S' WHERE NUMLIC = 10 AND ITEMP IN (1, 2)");
  Propostas(10);
  // Items 3 (three proposals) and 4 (one): 2 headings + 4 proposals.
  const V linhas = Dump();
  ASSERT_EQ(linhas.size(), 6u);
  EXPECT_EQ(linhas[0].substr(0, 17), "#Item\n3\nClassif.|");
  EXPECT_EQ(linhas[4].substr(0, 17), "#Item\n4\nClassif.|");
  EXPECT_EQ(linhas[5], "1|101|ALFA||>4,80|>24,00|Classificado\nS");

  // Every item finished: nothing.
  NovoDocumento();
  Run("UPDATE CADPRO_STATUS SET ITEMFINAL = 'S' WHERE NUMLIC = 10");
  Propostas(10);
  EXPECT_TRUE(Tabelas().empty());
}

TEST_F(ClassificacaoTest, WrittenProposalsByLotAndGlobal) {
  ProcessoGlobalPorLote();
  Run("UPDATE CADLIC SET DISCR7 = 'Maior Desconto Global' WHERE NUMLIC = 20");
  Run("UPDATE CADPRO_PROPOSTA SET PERC = 12.5 WHERE NUMLIC = 20 AND CODIF = 101");
  Propostas(20);
  V linhas = Dump();
  // Four items, two proposals each; the percentage above the total value.
  ASSERT_EQ(linhas.size(), 12u);
  EXPECT_EQ(linhas[0],
            "#Item\n1\nClassif.|Lote\n1\nCódigo|Descrição do Lote\nLOTE 1\nProponente / Fornecedor|\n% "
            "Desconto\nValor Total|\nStatus\nLance");
  EXPECT_EQ(linhas[1], "1|101|ALFA|>12,5\n25,00|Classificado\nS");
  EXPECT_EQ(linhas[2], "1|102|BETA|>0\n26,00|Classificado\nS");
  EXPECT_EQ(Larguras(), (std::vector<double>{20, 40, 225, 35, 40}));

  // Global without lots, prices judged.
  Run("UPDATE CADLIC SET DISCR7 = 'Menor Preco Global' WHERE NUMLIC = 20");
  Run("UPDATE CADPROLIC SET LOTELIC = NULL WHERE ITEM = 4");
  NovoDocumento();
  Propostas(20);
  linhas = Dump();
  ASSERT_EQ(linhas.size(), 12u);
  EXPECT_EQ(linhas[0],
            "#Item\n1\nClassif.|\n\nCódigo|Descrição\nProposta para todos os itens\nProponente / "
            "Fornecedor|\n\nValor Total|\nStatus\nLance");
  EXPECT_EQ(linhas[1], "1|101|ALFA|>25,00|Classificado\nS");
}

// ------------------------------------------------------------ page breaks

// A group's heading never ends a page apart from its first row: it is not
// broken, keeps with the next row, and that row is not broken either. The
// one heading that names no group (the contract's list) holds only column
// captions and repeats on each page; one that names its group does not.
TEST_F(ClassificacaoTest, GroupHeadingsStayWithTheirFirstRow) {
  ProcessoPorItem();
  const struct {
    const char* nome;
    std::function<void()> gera;
    const char* marcas;
  } casos[] = {
      {"por_proponente", [this] { Final(10, "POR_PROPONENTE"); }, "KN|K|-|KN|K|-"},
      {"contrato", [this] { Final(10, "POR_PROPONENTE2"); }, "HKN|K|-|KN|K"},
      {"propostas", [this] { Propostas(10); }, "KN|K|-|-|KN|K|-|-|KN|K|-|-|KN|K"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    NovoDocumento();
    c.gera();
    const auto tabelas = Tabelas();
    ASSERT_EQ(tabelas.size(), 1u);
    EXPECT_EQ(test::PageMarks(*tabelas[0], doc_.styles), c.marcas);
  }
}

// ------------------------------------------------------------ column widths

// On an upright A4 sheet the short values of every layout ("Classificado",
// "Quantidade", codes, amounts) fit their columns whole: the description
// columns give up the width.
TEST_F(ClassificacaoTest, ShortValuesFitTheirColumnsOnA4) {
  const struct {
    const char* nome;
    std::function<void()> prepara;
    std::function<void()> gera;
  } casos[] = {
      {"final_por_item", [this] { ProcessoPorItem(); }, [this] { Final(10, "POR_ITEM"); }},
      {"final_por_proponente", [] {}, [this] { Final(10, "POR_PROPONENTE"); }},
      {"propostas_por_item", [] {}, [this] { Propostas(10); }},
      {"propostas_por_lote", [this] { ProcessoGlobalPorLote(); }, [this] { Propostas(20); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    c.prepara();
    NovoDocumento();
    doc_.page = PageSetup{};
    c.gera();
    const auto tabelas = Tabelas();
    ASSERT_EQ(tabelas.size(), 1u);
    EXPECT_EQ(test::PalavrasQueNaoCabem(*tabelas[0], doc_.styles, test::kLarguraA4Px), std::vector<std::string>{});
    // Only the list's column headings repeat; a group's heading names its group.
    EXPECT_EQ(tabelas[0]->rows[0].header, c.nome == std::string("final_por_item"));
    // The heading before the tag ("Classificação:") stays with the table.
    EXPECT_TRUE(doc_.styles.para_styles.at(doc_.body.blocks[0].paragraph().style).keep_with_next);
    // The widths are shared out again, not added to.
    double soma = 0;
    for (double w : Larguras()) soma += w;
    EXPECT_NEAR(soma, 360, 1e-6);
  }
}

}  // namespace
}  // namespace tav::secoes
