// The table page's commands: which edges the border commands set, the pen,
// undo, the way borders drawn in the view reach the document and its RTF;
// selecting parts of a table and placing text in its cells.
#include <gtest/gtest.h>

#include <vector>

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTextCursor>
#include <QTextTable>

#include "ui/editor/grade_tabela.h"
#include "ui/editor/janela_ribbon.h"
#include "ui/editor/vista_paginas.h"
#include "formats/rtf/rtf_reader.h"
#include "formats/rtf/rtf_writer.h"

namespace tav {
namespace {

// A paragraph and a 3x3 table; `regua` rules every cell.
Document Grade(Border regua = {}) {
  Document doc;
  doc.body.blocks.clear();
  doc.body.blocks.emplace_back(Paragraph{0, {Run::Text("Quadro")}});
  Table t;
  t.cell_border = regua;
  for (int r = 0; r < 3; ++r) {
    Row row;
    for (int c = 0; c < 3; ++c) {
      Cell cell;
      cell.width = PreferredWidth::Pixels(100);
      cell.content.blocks.front() = Paragraph{0, {Run::Text(std::to_string(r) + std::to_string(c))}};
      row.cells.push_back(std::move(cell));
    }
    t.rows.push_back(std::move(row));
  }
  doc.body.blocks.emplace_back(std::move(t));
  return doc;
}

const Table& TabelaDe(const Document& doc) {
  for (const Block& b : doc.body.blocks)
    if (b.is_table()) return b.table();
  static const Table none;
  ADD_FAILURE() << "no table";
  return none;
}

// The borders a cell is drawn with.
CellBorders Bordas(const Table& t, int r, int c) {
  const Cell& cell = t.rows[r].cells[c];
  return cell.borders.value_or(CellBorders{t.cell_border, t.cell_border, t.cell_border, t.cell_border});
}

// "ltrb" of the visible edges, '.' for the others.
std::string Lados(const CellBorders& b) {
  std::string s;
  s += b.left.visible() ? 'l' : '.';
  s += b.top.visible() ? 't' : '.';
  s += b.right.visible() ? 'r' : '.';
  s += b.bottom.visible() ? 'b' : '.';
  return s;
}

// Selects cells (r0, c0) to (r1, c1) in the view (one cell: the caret in it).
void Seleciona(qt::VistaPaginas& view, int r0, int c0, int r1, int c1) {
  QTextCursor c = view.cursor();
  c.setPosition(0);
  c.movePosition(QTextCursor::NextBlock);
  QTextTable* t = c.currentTable();
  ASSERT_NE(t, nullptr);
  c.setPosition(t->cellAt(r0, c0).firstPosition());
  if (r1 != r0 || c1 != c0) c.setPosition(t->cellAt(r1, c1).firstPosition(), QTextCursor::KeepAnchor);
  view.SetCursor(c);
}

TEST(BordasTabela, EachCommandSetsItsEdgesAndTheNeighboursFacingThem) {
  struct Caso {
    const char* acao;
    Border regua;  // the table's rules before
    int r0, c0, r1, c1;
    const char* esperado[3][3];  // Lados() of every cell after
  };
  const Border fina{BorderStyle::kSingle, 1};
  const Caso casos[] = {
      {"actBordasTodas", {}, 1, 1, 1, 1, {{"....", "...b", "...."}, {"..r.", "ltrb", "l..."}, {"....", ".t..", "...."}}},
      {"actBordasExternas", {}, 0, 0, 1, 1, {{"lt..", ".tr.", "l..."}, {"l..b", "..rb", "l..."}, {".t..", ".t..", "...."}}},
      {"actBordasInternas", {}, 0, 0, 2, 2, {{"..rb", "l.rb", "l..b"}, {".trb", "ltrb", "lt.b"}, {".tr.", "ltr.", "lt.."}}},
      {"actBordaSuperior", {}, 1, 0, 1, 2, {{"...b", "...b", "...b"}, {".t..", ".t..", ".t.."}, {"....", "....", "...."}}},
      {"actBordaDireita", {}, 0, 1, 2, 1, {{"....", "..r.", "l..."}, {"....", "..r.", "l..."}, {"....", "..r.", "l..."}}},
      {"actBordasNenhuma", fina, 0, 0, 0, 0, {{"....", ".trb", "ltrb"}, {"l.rb", "ltrb", "ltrb"}, {"ltrb", "ltrb", "ltrb"}}},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.acao);
    qt::JanelaRibbon w;
    Document doc = Grade(k.regua);
    w.ShowDocument(&doc);
    Seleciona(w.vista(), k.r0, k.c0, k.r1, k.c1);
    w.acao(QString::fromUtf8(k.acao))->trigger();
    w.FlushDocument();
    const Table& t = TabelaDe(doc);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) EXPECT_EQ(Lados(Bordas(t, r, c)), k.esperado[r][c]) << r << "," << c;
    // And so after a save and a reload.
    Result<Document> lido = ReadRtf(WriteRtf(doc));
    ASSERT_TRUE(lido.ok());
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c)
        EXPECT_EQ(Lados(Bordas(TabelaDe(*lido), r, c)), k.esperado[r][c]) << "RTF " << r << "," << c;
  }
}

TEST(BordasTabela, ThePenChosenDrawsTheNextBordersAndUndoTakesThemBack) {
  qt::JanelaRibbon w;
  Document doc = Grade();
  w.ShowDocument(&doc);
  w.acao(QStringLiteral("actBordaEstiloDupla"))->trigger();
  w.acao(QStringLiteral("actBordaLargura3"))->trigger();
  Seleciona(w.vista(), 0, 0, 0, 0);
  w.acao(QStringLiteral("actBordasTodas"))->trigger();
  EXPECT_TRUE(w.vista().Modificado());
  w.FlushDocument();
  const Border b = Bordas(TabelaDe(doc), 0, 0).top;
  EXPECT_EQ(b.style, BorderStyle::kDouble);
  EXPECT_EQ(b.width, 3);
  EXPECT_EQ(b.color, Color::Black());
  // One command, one undo step.
  w.vista().corpo().undo();
  w.FlushDocument();
  EXPECT_EQ(Lados(Bordas(TabelaDe(doc), 0, 0)), "....");
  EXPECT_EQ(Lados(Bordas(TabelaDe(doc), 0, 1)), "....");
}

// Selecting parts of the caret's table, and placing the text of the
// selected cells; a covered cell of a merge is left to its anchor.
TEST(TabelaOperacoes, SelectionsCoverTheirPartAndAlignmentReachesTheCells) {
  qt::JanelaRibbon w;
  Document doc = Grade();
  w.ShowDocument(&doc);
  struct Caso {
    const char* acao;
    int r0, rows, c0, cols;
  };
  for (const Caso& k : {Caso{"actSelecionarTabela", 0, 3, 0, 3}, Caso{"actSelecionarLinha", 1, 1, 0, 3},
                        Caso{"actSelecionarColuna", 0, 3, 1, 1}}) {
    SCOPED_TRACE(k.acao);
    Seleciona(w.vista(), 1, 1, 1, 1);
    w.acao(QString::fromUtf8(k.acao))->trigger();
    const QTextCursor sel = w.vista().cursor();
    ASSERT_TRUE(sel.hasComplexSelection());
    int r0 = -1, rows = 0, c0 = -1, cols = 0;
    sel.selectedTableCells(&r0, &rows, &c0, &cols);
    EXPECT_EQ((std::vector<int>{r0, rows, c0, cols}), (std::vector<int>{k.r0, k.rows, k.c0, k.cols}));
  }
  Seleciona(w.vista(), 1, 1, 1, 1);
  w.acao(QStringLiteral("actSelecionarCelula"))->trigger();
  EXPECT_EQ(w.vista().cursor().selectedText(), QStringLiteral("11"));

  Seleciona(w.vista(), 0, 2, 2, 2);
  w.acao(QStringLiteral("actCelulaCentro"))->trigger();
  Seleciona(w.vista(), 2, 0, 2, 0);
  w.acao(QStringLiteral("actCelulaInferior"))->trigger();
  w.FlushDocument();
  const Table& t = TabelaDe(doc);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(t.rows[r].cells[2].valign, VerticalAlignment::kCenter) << r;
    EXPECT_EQ(t.rows[r].cells[1].valign, VerticalAlignment::kTop) << r;
  }
  EXPECT_EQ(t.rows[2].cells[0].valign, VerticalAlignment::kBottom);
}

// A table inserted in the view is ruled inside and out; its rules must
// survive the way to the document and back, not only its frame.
TEST(BordasTabela, ATableInsertedInTheViewKeepsItsInnerRules) {
  qt::JanelaRibbon w;
  Document doc = Grade();
  doc.body.blocks.pop_back();
  w.ShowDocument(&doc);
  w.show();
  w.acao(QStringLiteral("rvActionInsertTable1"))->trigger();
  auto* grade = w.mnuTabela() ? w.mnuTabela()->findChild<qt::GradeTabela*>() : nullptr;
  ASSERT_NE(grade, nullptr);
  QTest::mouseClick(grade, Qt::LeftButton, {}, grade->CentroDe(2, 2));
  w.FlushDocument();
  Result<Document> lido = ReadRtf(WriteRtf(doc));
  ASSERT_TRUE(lido.ok());
  for (const Document* d : {&doc, &*lido}) {
    const Table& t = TabelaDe(*d);
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(Lados(Bordas(t, 0, 0)), "ltrb");
    EXPECT_EQ(Lados(Bordas(t, 1, 1)), "ltrb");
  }
}

}  // namespace
}  // namespace tav
