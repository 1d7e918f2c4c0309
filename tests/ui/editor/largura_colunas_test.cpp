// Column widths dragged with the mouse: on the rule between two columns in
// the text and on the ruler's markers; one undo step; the widths reach the
// model and come back from it; no column drags away to nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <QAbstractTextDocumentLayout>
#include <QTest>
#include <QTextCursor>
#include <QTextTable>

#include "ui/editor/janela_ribbon.h"
#include "ui/editor/largura_colunas.h"
#include "ui/editor/regua.h"
#include "ui/editor/vista_paginas.h"
#include "render/units.h"

namespace tav {
namespace {

// A paragraph and a table of `rows` rows, three columns of 100 px.
Document Tabela(int rows, PreferredWidth largura) {
  Document doc;
  doc.body.blocks.clear();
  doc.body.blocks.emplace_back(Paragraph{0, {Run::Text("Quadro")}});
  Table t;
  t.width = largura;
  for (int r = 0; r < rows; ++r) {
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

QTextTable* PrimeiraTabela(qt::VistaPaginas& v) {
  QTextCursor c(&v.corpo());
  c.movePosition(QTextCursor::NextBlock);
  return c.currentTable();
}

// The viewport point of body point (x, y).
QPoint NaTela(qt::VistaPaginas& v, double x, double y) {
  return v.mapFromScene(v.item().mapToScene(QPointF(x, y)));
}

// Screen pixels dragged -> body device pixels.
double Escala(qt::VistaPaginas& v) { return v.EscalaCorpo() * 100.0 / v.zoom(); }

void Arrasta(QWidget* w, QPoint de, QPoint ate) {
  QTest::mousePress(w, Qt::LeftButton, {}, de);
  QTest::mouseMove(w, (de + ate) / 2);
  QTest::mouseMove(w, ate);
  QTest::mouseRelease(w, Qt::LeftButton, {}, ate);
}

// The first column widths of each model row.
std::vector<PreferredWidth> PrimeiraColuna(const Document& doc) {
  std::vector<PreferredWidth> out;
  for (const Block& b : doc.body.blocks)
    if (b.is_table())
      for (const Row& row : b.table().rows) out.push_back(row.cells[0].width);
  return out;
}

struct Caso {
  const char* nome;
  int rows;
  PreferredWidth largura;
};

class LarguraColunas : public ::testing::TestWithParam<Caso> {};

TEST_P(LarguraColunas, ADragOnARuleMovesItIntoTheModelAndUndoTakesItBack) {
  qt::JanelaRibbon w;
  Document doc = Tabela(GetParam().rows, GetParam().largura);
  w.ShowDocument(&doc);
  w.resize(1366, 768);
  w.show();
  qt::VistaPaginas& v = w.vista();
  QTextTable* t = PrimeiraTabela(v);
  ASSERT_NE(t, nullptr);
  const std::vector<double> antes = qt::BordasDasColunas(*t);
  ASSERT_EQ(antes.size(), 4u);
  const double y = v.corpo().documentLayout()->frameBoundingRect(t).top() + 5 * v.EscalaCorpo();

  // Over the rule the pointer shows it can be dragged.
  const QPoint regra = NaTela(v, antes[1], y);
  QTest::mouseMove(v.viewport(), regra);
  EXPECT_EQ(v.viewport()->cursor().shape(), Qt::SplitHCursor);

  const int caret = v.cursor().position();
  Arrasta(v.viewport(), regra, regra + QPoint(60, 0));
  const std::vector<double> depois = qt::BordasDasColunas(*t);
  ASSERT_EQ(depois.size(), 4u);
  EXPECT_NEAR(depois[1] - antes[1], 60 * Escala(v), 3 * Escala(v));
  EXPECT_NEAR(depois[2], antes[2], 2 * Escala(v));
  EXPECT_NEAR(depois[3], antes[3], 2 * Escala(v));
  EXPECT_EQ(v.cursor().position(), caret) << "the drag does not move the caret";

  // Into the model: every row's first column wider, and a fresh view of
  // the model draws the rule where it was dropped.
  w.FlushDocument();
  for (const PreferredWidth& l : PrimeiraColuna(doc)) {
    EXPECT_EQ(l.unit, PreferredWidth::Unit::kPixels);
    EXPECT_GT(l.value, 110);
  }
  qt::VistaPaginas de_novo;
  de_novo.resize(1366, 700);
  de_novo.Mostra(&doc);
  QTextTable* t2 = PrimeiraTabela(de_novo);
  ASSERT_NE(t2, nullptr);
  const std::vector<double> lido = qt::BordasDasColunas(*t2);
  ASSERT_EQ(lido.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(lido[i], depois[i], 2 * v.EscalaCorpo()) << i;

  // One undo step takes it all back.
  v.corpo().undo();
  const std::vector<double> desfeito = qt::BordasDasColunas(*t);
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(desfeito[i], antes[i], 0.5) << i;
  w.FlushDocument();
  for (const PreferredWidth& l : PrimeiraColuna(doc)) EXPECT_EQ(l, PreferredWidth::Pixels(100));
}

INSTANTIATE_TEST_SUITE_P(Tabelas, LarguraColunas,
                         ::testing::Values(Caso{"Livre", 3, PreferredWidth::Auto()},
                                           Caso{"Dimensionada", 3, PreferredWidth::Percent(80)},
                                           Caso{"Longa", 45, PreferredWidth::Auto()}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(LarguraColunasLimite, NoColumnGetsNarrowerThanTheMinimum) {
  qt::JanelaRibbon w;
  Document doc = Tabela(2, PreferredWidth::Auto());
  w.ShowDocument(&doc);
  w.resize(1366, 768);
  w.show();
  qt::VistaPaginas& v = w.vista();
  QTextTable* t = PrimeiraTabela(v);
  ASSERT_NE(t, nullptr);
  const double minimo = render::MmToPx(qt::kLarguraMinimaMm) * v.EscalaCorpo();
  const std::vector<double> antes = qt::BordasDasColunas(*t);
  for (double para : {antes[0] - 500, antes[3] + 500}) {
    ASSERT_TRUE(qt::MoveDivisa(*t, 1, para, v.EscalaCorpo()));
    const std::vector<double> b = qt::BordasDasColunas(*t);
    EXPECT_GE(b[2] - b[1], minimo - v.EscalaCorpo());
    EXPECT_GE(b[3] - b[2], minimo - v.EscalaCorpo());
  }
}

TEST(LarguraColunasRegua, TheRulerShowsTheCaretTablesColumnsAndItsMarkersDrag) {
  qt::JanelaRibbon w;
  Document doc = Tabela(3, PreferredWidth::Auto());
  w.ShowDocument(&doc);
  w.resize(1366, 768);
  w.show();
  qt::VistaPaginas& v = w.vista();
  qt::Regua& regua = w.reguaH();
  EXPECT_TRUE(regua.Calcula().colunas.empty()) << "the caret is in no table";

  QTextTable* t = PrimeiraTabela(v);
  ASSERT_NE(t, nullptr);
  v.SetCursor(t->cellAt(1, 1).firstCursorPosition());
  const std::vector<double> marcas = regua.Calcula().colunas;
  const std::vector<double> antes = qt::BordasDasColunas(*t);
  ASSERT_EQ(marcas.size(), 4u);
  // The markers lie over the rules in the view below.
  const QPoint origem = v.viewport()->mapTo(&w, QPoint(0, 0)) - regua.mapTo(&w, QPoint(0, 0));
  for (size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(marcas[i], NaTela(v, antes[i], 0).x() + origem.x(), 1.5) << i;

  const QPoint de(static_cast<int>(std::lround(marcas[2])), regua.height() / 2);
  Arrasta(&regua, de, de - QPoint(30, 0));
  const std::vector<double> depois = qt::BordasDasColunas(*t);
  EXPECT_NEAR(depois[2] - antes[2], -30 * Escala(v), 3 * Escala(v));
  EXPECT_NEAR(depois[1], antes[1], 2 * Escala(v));
  EXPECT_NEAR(regua.Calcula().colunas[2], marcas[2] - 30, 3);

  // The window with the table and its markers, for a look.
  if (const char* pasta = std::getenv("TAV_SCREENSHOTS")) w.grab().save(QString(pasta) + "/colunas.png");
}

}  // namespace
}  // namespace tav
