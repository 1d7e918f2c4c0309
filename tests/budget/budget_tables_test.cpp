/*
 * Checks the budget table generators against the demo database. Each generator inserts one table
 * at the caret of a fresh one-paragraph body. The tests compare its row texts, shaded rows, widths
 * and styles, its behaviour on empty or failing data, and the merge functions that expand {{...}}
 * tags. Body's style 1 is 12 points, so the tests can see when a tag-style size rule changes it.
 */
#include "budget/budget_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "budget/budget_sections.h"
#include "budget_fixture.h"
#include "data/fb/db_error.h"

namespace tav::test {
namespace {

using budget::BudgetTableLayout;
using budget::kCinzaClaro;
using Strings = std::vector<std::string>;
using Generator = void (*)(DocCursor&, TdmEditor&, int, const BudgetTableLayout&);

// A body of one paragraph "antes depois" whose text has style 1 (12 points),
// the caret between the two words.
struct Body {
  Document doc;
  DocCursor editor{doc};
  Body() {
    TextStyle twelve;
    twelve.size_pt = 12;
    doc.styles.text_styles.push_back(twelve);
    // The default sheet has only style 0 (small_base in TagStyleSize relies on this), so the
    // pushed style is number 1, the one the run uses.
    doc.body.blocks = {Paragraph{0, {tav::Run::Text("antes depois", 1)}}};
    editor.Refresh();
    // Offset 6 falls just after "antes " (five letters and the blank), which is why an inserted
    // table splits the paragraph into "antes " and "depois".
    editor.SetCaret(Position{StoryKind::kBody, {}, 0, 0, 6});
  }
};

class BudgetTables : public BudgetDemo {
 protected:
  // The one table `gen` inserts into a fresh body (nullptr when none).
  const Table* Generate(Generator gen, const BudgetTableLayout& layout = {}) {
    // Every call makes a new Body, so tests that loop over generators start each time from the
    // unsplit paragraph.
    body_ = std::make_unique<Body>();
    gen(body_->editor, dm(), 1, layout);
    tables_ = Tables(body_->doc.body);
    // More than one table fails the test, but the first one is still returned.
    EXPECT_LE(tables_.size(), 1u);
    return tables_.empty() ? nullptr : tables_.front();
  }
  std::unique_ptr<Body> body_;
  std::vector<const Table*> tables_;
};

TEST_F(BudgetTables, RevenueByCategoryWithSubTotalsAndGrandTotal) {
  const Table* t = Generate(&budget::tabelaReceitaOrcamentaria);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(RowTexts(*t), (Strings{
                              "CÓDIGO | DESCRIÇÃO DA RECEITA | VALOR",
                              "1000.00.00.00 | RECEITAS CORRENTES | 35.650.000,00",
                              "1100.00.00.00 |   IMPOSTOS, TAXAS E CONTRIBUIÇÕES DE MELHORIA | 7.400.000,00",
                              "1300.00.00.00 |   RECEITA PATRIMONIAL | 250.000,00",
                              "1700.00.00.00 |   TRANSFERÊNCIAS CORRENTES | 28.000.000,00",
                              "2000.00.00.00 | RECEITAS DE CAPITAL | 1.500.000,00",
                              "2400.00.00.00 |   TRANSFERÊNCIAS DE CAPITAL | 1.500.000,00",
                              " | SUB-TOTAL (exeto intra-orçamentária) | 37.150.000,00",
                              "7000.00.00.00 | RECEITAS CORRENTES INTRA-ORÇAMENTÁRIAS | 1.100.000,00",
                              " | SUB-TOTAL INTRA-ORÇAMENTÁRIA | 1.100.000,00",
                              "9000.00.00.00 | DEDUÇÕES DA RECEITA CORRENTE | -3.500.000,00",
                              " | SUB-TOTAL DEDUÇÕES | -3.500.000,00",
                              " | TOTAL GERAL | 34.750.000,00",
                          }));
  // Rows 0 (header), 7, 9 and 11 (sub-totals) and 12 (grand total) are gray. The totals add up:
  // 35.650.000,00 + 1.500.000,00 = 37.150.000,00, then + 1.100.000,00 - 3.500.000,00 =
  // 34.750.000,00.
  EXPECT_EQ(ShadedRows(*t, kCinzaClaro), (std::vector<size_t>{0, 7, 9, 11, 12}));
  // Nothing else is coloured.
  for (size_t r : {1, 2, 8, 10})
    for (const Cell& c : t->rows[r].cells) EXPECT_FALSE(c.background.has_value()) << r;
}

TEST_F(BudgetTables, RevenueWithoutIntraBudgetLinesStillShowsItsSubTotal) {
  // Deleting the only intra-budget line drops its detail row but keeps its sub-total at 0,00. The
  // table goes from 13 rows to 12, and the total falls by 1.100.000,00 to 33.650.000,00.
  Run("DELETE FROM RECORC WHERE CODRE = '7210.29.00.00'");
  const Table* t = Generate(&budget::tabelaReceitaOrcamentaria);
  ASSERT_NE(t, nullptr);
  const Strings rows = RowTexts(*t);
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[7], " | SUB-TOTAL (exeto intra-orçamentária) | 37.150.000,00");
  EXPECT_EQ(rows[8], " | SUB-TOTAL INTRA-ORÇAMENTÁRIA | 0,00");
  EXPECT_EQ(rows[11], " | TOTAL GERAL | 33.650.000,00");
  // The shaded indexes after row 7 shift down by one because of the removed row.
  EXPECT_EQ(ShadedRows(*t, kCinzaClaro), (std::vector<size_t>{0, 7, 8, 10, 11}));
}

TEST_F(BudgetTables, ExpensesByFunctionOncePerFunctionInItsBudget) {
  const Table* t = Generate(&budget::tabelaDespesasFuncao);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(RowTexts(*t), (Strings{
                              "DESCRIÇÃO DA FUNÇÃO | FISCAL | SEGURIDADE | TOTAL",
                              "ADMINISTRAÇÃO | 4.300.000,00 | 0,00 | 4.300.000,00",
                              "ASSISTÊNCIA SOCIAL | 0,00 | 1.700.000,00 | 1.700.000,00",
                              "EDUCAÇÃO | 10.950.000,00 | 0,00 | 10.950.000,00",
                              "LEGISLATIVA | 2.100.000,00 | 0,00 | 2.100.000,00",
                              "PREVIDÊNCIA SOCIAL | 0,00 | 2.700.000,00 | 2.700.000,00",
                              "RESERVA DE CONTINGÊNCIA | 300.000,00 | 0,00 | 300.000,00",
                              "SAÚDE | 0,00 | 8.900.000,00 | 8.900.000,00",
                              "URBANISMO | 3.800.000,00 | 0,00 | 3.800.000,00",
                              "TOTAL GERAL | 21.450.000,00 | 13.300.000,00 | 34.750.000,00",
                          }));
  // Only the header and the total are shaded. Fiscal 21.450.000,00 plus social security
  // 13.300.000,00 gives the 34.750.000,00 total.
  EXPECT_EQ(ShadedRows(*t, kCinzaClaro), (std::vector<size_t>{0, 9}));
}

TEST_F(BudgetTables, ExpensesByOrganWithTheGrandTotalLast) {
  const Table* t = Generate(&budget::tabelaDespesasOrgao);
  ASSERT_NE(t, nullptr);
  Strings rows = RowTexts(*t);
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows.front(), "DESCRIÇÃO DO ORGÃO | FISCAL | SEGURIDADE | TOTAL");
  // A part with no line of one budget sums to null: written 0,00.
  EXPECT_EQ(rows.back(), "TOTAL GERAL | 21.450.000,00 | 13.300.000,00 | 34.750.000,00");
  // The query orders by ORDEM only: the organs in any order.
  Strings organs(rows.begin() + 1, rows.end() - 1);
  // Sorting both sides makes the comparison independent of the organ order, which the query leaves
  // open.
  std::sort(organs.begin(), organs.end());
  EXPECT_EQ(organs, (Strings{
                        "CÂMARA MUNICIPAL | 2.100.000,00 | 0,00 | 2.100.000,00",
                        "INSTITUTO DE PREVIDÊNCIA DOS SERVIDORES | 0,00 | 2.700.000,00 | 2.700.000,00",
                        "RESERVA DE CONTINGÊNCIA | 300.000,00 | 0,00 | 300.000,00",
                        "SECRETARIA MUNICIPAL DE ADMINISTRAÇÃO | 4.300.000,00 | 0,00 | 4.300.000,00",
                        "SECRETARIA MUNICIPAL DE ASSISTÊNCIA SOCIAL | 0,00 | 1.700.000,00 | 1.700.000,00",
                        "SECRETARIA MUNICIPAL DE EDUCAÇÃO | 10.950.000,00 | 0,00 | 10.950.000,00",
                        "SECRETARIA MUNICIPAL DE OBRAS E URBANISMO | 3.800.000,00 | 0,00 | 3.800.000,00",
                        "SECRETARIA MUNICIPAL DE SAÚDE | 0,00 | 8.900.000,00 | 8.900.000,00",
                    }));
  EXPECT_EQ(ShadedRows(*t, kCinzaClaro), (std::vector<size_t>{0, 9}));
}

TEST_F(BudgetTables, ExpensesBySourceOfFunds) {
  const Table* t = Generate(&budget::tabelaDespesasFonte);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(RowTexts(*t), (Strings{
                              "FONTE DE RECURSO | VALOR",
                              "RECURSOS DO TESOURO - EXERCÍCIO CORRENTE | 25.050.000,00",
                              "TRANSFERÊNCIAS DO FUNDEB | 4.000.000,00",
                              "TRANSFERÊNCIAS DO SUS | 3.000.000,00",
                              "RECURSOS PRÓPRIOS DO RPPS | 2.700.000,00",
                              "TOTAL GERAL | 34.750.000,00",
                          }));
  // 25.050.000,00 + 4.000.000,00 + 3.000.000,00 + 2.700.000,00 = 34.750.000,00.
  EXPECT_EQ(ShadedRows(*t, kCinzaClaro), (std::vector<size_t>{0, 5}));
}

TEST_F(BudgetTables, EmptyExpenseBudgetShowsOnlyTheZeroGrandTotal) {
  // With no expense lines, each generator still writes its header and a zero TOTAL GERAL, so
  // exactly two rows.
  Run("DELETE FROM DESORC");
  struct Case {
    Generator gen;
    std::string total;
  };
  for (const Case& c : {Case{&budget::tabelaDespesasOrgao, "TOTAL GERAL | 0,00 | 0,00 | 0,00"},
                        Case{&budget::tabelaDespesasFuncao, "TOTAL GERAL | 0,00 | 0,00 | 0,00"},
                        Case{&budget::tabelaDespesasFonte, "TOTAL GERAL | 0,00"}}) {
    const Table* t = Generate(c.gen);
    ASSERT_NE(t, nullptr);
    const Strings rows = RowTexts(*t);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], c.total);
  }
}

TEST_F(BudgetTables, TableLookWidthsAndTagStyle) {
  struct Case {
    Generator gen;
    std::vector<double> widths;
  };
  for (const Case& c :
       {Case{&budget::tabelaReceitaOrcamentaria, {60, 200, 90}}, Case{&budget::tabelaDespesasOrgao, {300, 90, 90, 90}},
        Case{&budget::tabelaDespesasFuncao, {300, 90, 90, 90}}, Case{&budget::tabelaDespesasFonte, {300, 90}}}) {
    const Table* t = Generate(c.gen);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->border.visible());
    EXPECT_FALSE(t->cell_border.visible());
    EXPECT_EQ(t->width, PreferredWidth::Percent(100));
    EXPECT_EQ(t->cell_padding_h, 1);
    EXPECT_EQ(t->cell_padding_v, 0);
    EXPECT_EQ(t->cell_spacing_h, 1);
    EXPECT_EQ(t->cell_spacing_v, 0);
    for (const Row& r : t->rows) {
      // Every row, header and total included, has one cell per expected width.
      ASSERT_EQ(r.cells.size(), c.widths.size());
      for (size_t i = 0; i < r.cells.size(); ++i) {
        const Cell& cell = r.cells[i];
        EXPECT_EQ(cell.width, PreferredWidth::Pixels(c.widths[i]));
        EXPECT_EQ(cell.valign, VerticalAlignment::kTop);
        // One line per cell, in the tag style, left-aligned.
        ASSERT_EQ(cell.content.blocks.size(), 1u);
        const Paragraph& p = cell.content.blocks[0].paragraph();
        EXPECT_EQ(p.style, 0);
        // The paragraph keeps style 0, while every run carries the tag style 1.
        for (const tav::Run& run : p.runs) EXPECT_EQ(run.style, 1);
      }
    }
    // Inserted where the caret was, between the two halves of the paragraph.
    const auto& blocks = body_->doc.body.blocks;
    // A single table between the two halves shows the insertion split the paragraph at the caret.
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].paragraph().PlainText(), "antes ");
    EXPECT_TRUE(blocks[1].is_table());
    EXPECT_EQ(blocks[2].paragraph().PlainText(), "depois");
  }
}

// The tag style's size follows the layout. The standard layout forces 7. Otherwise it takes the
// size of the editor sheet's style 1, here 9. When that sheet has no style 1, or there is no sheet
// at all, the body's own 12 stays. Style 0 stays at 10 in every case.
TEST_F(BudgetTables, TagStyleSize) {
  StyleSheet base;
  base.text_styles.push_back(TextStyle{});
  // Index 1 exists because the default sheet already holds style 0 and one more style was pushed.
  base.text_styles[1].size_pt = 9;
  StyleSheet small_base;  // style 0 only
  struct Case {
    const char* name;
    BudgetTableLayout layout;
    double size;
  };
  for (const Case& c :
       {Case{"standard layout", {true, &base}, 7}, Case{"editor's size", {false, &base}, 9},
        Case{"number the editor lacks", {false, &small_base}, 12}, Case{"no editor sheet", {false, nullptr}, 12}}) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(Generate(&budget::tabelaDespesasFonte, c.layout), nullptr);
    // The whole style changes: the paragraph's own text too.
    EXPECT_EQ(body_->doc.styles.text_styles[1].size_pt, c.size);
    EXPECT_EQ(body_->doc.styles.text_styles[0].size_pt, 10);
  }
}

TEST_F(BudgetTables, QueryWithoutRowsInsertsNothingAndKeepsTheStyle) {
  // The query returns no rows. Even with the standard-layout flag, which otherwise resizes style
  // 1, the whole document, style sheet included, must equal what it was before.
  budget::internal::LayoutTabela layout{{300, 90}, {"FONTE DE RECURSO", "VALOR"}, {2, 3}, 1, {2}};
  Body b;
  const Document before = b.doc;
  budget::internal::InsereTabela(b.editor, dm(),
                                 "SELECT 1 AS \"ORDEM\", A.FONGRUPO, A.FONGRUPODESC, 0 AS DOTAC FROM FONGRUPO A "
                                 "WHERE 1 = 0",
                                 layout, 1, {true, nullptr});
  EXPECT_EQ(b.doc, before);
}

TEST_F(BudgetTables, DatabaseErrorPropagatesWithNothingInserted) {
  Run("DROP TABLE RECORC");
  Body b;
  const Document before = b.doc;
  // The error escapes before anything is inserted. The same cursor and module then produce another
  // table, so the failure left the connection usable.
  EXPECT_THROW(budget::tabelaReceitaOrcamentaria(b.editor, dm(), 1, {true, nullptr}), fb::DbError);
  EXPECT_EQ(b.doc, before);
  // The other tables still work on the same connection.
  budget::tabelaDespesasFonte(b.editor, dm(), 1, {});
  EXPECT_EQ(Tables(b.doc.body).size(), 1u);
}

// ---------------------------------------------------------------- dispatch

TEST_F(BudgetTables, BudgetMergeExpandsEachTagAtItsPlace) {
  Document doc;
  TextStyle twelve;
  twelve.size_pt = 12;
  doc.styles.text_styles.push_back(twelve);
  const auto para = [](std::string text, int style) {
    return Block(Paragraph{0, {tav::Run::Text(std::move(text), style)}});
  };
  doc.body.blocks = {para("Receita:", 0),          para("{{LISTA_DE_RECEITA_ORCAMENTARIA}}", 1),
                     para("Fontes:", 0),           para("{{LISTA_DE_DESPESAS_FONTE}}", 1),
                     para("Órgãos e funções:", 0), para("{{LISTA_DE_DESPESAS_ORGAO}} {{LISTA_DE_DESPESAS_FUNCAO}}", 0)};
  DocCursor editor(doc);
  // Standard layout, so the shared tag style ends at 7 points, as checked below.
  budget::ExpandeTabelasOrcamento(editor, dm(), {true, nullptr});

  Strings outline;
  for (const Block& b : doc.body.blocks) {
    // Each table is outlined by its first header cell, the text before " |".
    if (const Table* t = b.as_table())
      outline.push_back("[" + RowTexts(*t).front().substr(0, RowTexts(*t).front().find(" |")) + "]");
    else
      outline.push_back(b.paragraph().PlainText());
  }
  // Revenue and sources replace their paragraphs' text; organ and function
  // share a paragraph: organ goes where its tag was, function after the
  // blank between them.
  EXPECT_EQ(outline, (Strings{"Receita:", "[CÓDIGO]", "", "Fontes:", "[FONTE DE RECURSO]", "",
                              "Órgãos e funções:", "[DESCRIÇÃO DO ORGÃO]", " ", "[DESCRIÇÃO DA FUNÇÃO]", ""}));
  // Style 1 is shared by the tag paragraphs, so shrinking it to 7 applies throughout the document.
  EXPECT_EQ(doc.styles.text_styles[1].size_pt, 7);
}

TEST_F(BudgetTables, ProcurementMergeReplacesTheAllocationPlaceholders) {
  Document doc;
  doc.body.blocks = {Paragraph{0,
                               {tav::Run::Text("Fichas: {{FICHAS}}. Unidades: {{UNIDADE ORCAMENTARIA}}. "
                                               "{{ELEMENTO DE DESPESA}} / {{FUNCIONAL PROGRAMATICA}} {{FICHAS}}")}}};
  DocCursor editor(doc);
  // Key "1" is process 1. Every placeholder, including the repeated {{FICHAS}}, is replaced by its
  // list.
  budget::SubstituiListasDotacao(editor, dm(), "1");
  EXPECT_EQ(doc.body.blocks[0].paragraph().PlainText(),
            "Fichas: 15; 16. Unidades: 02/05/01 - DEPARTAMENTO DE ALIMENTAÇÃO ESCOLAR; 02/05/02 - DEPARTAMENTO DE "
            "ENSINO FUNDAMENTAL. 3.3.90.30.00 - GÊNEROS DE ALIMENTAÇÃO / 12.306.0012.2.015 - MANUTENÇÃO DA "
            "ALIMENTAÇÃO ESCOLAR; 12.361.0013.2.018 - MANUTENÇÃO DO ENSINO FUNDAMENTAL 15; 16");
}

}  // namespace
}  // namespace tav::test
