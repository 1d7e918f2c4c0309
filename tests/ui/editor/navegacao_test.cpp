// The view's previous / next buttons and its layout buttons.
#include <gtest/gtest.h>

#include <vector>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QToolButton>

#include "ui/editor/grade_tabela.h"
#include "ui/editor/icone_tabela.h"
#include "ui/editor/janela_ribbon.h"
#include "ui/editor/navegacao.h"
#include "ui/editor/vista_paginas.h"

namespace tav {
namespace {

using qt::ObjetoNavegacao;

// Where each object of the sample starts.
struct Amostra {
  QTextDocument doc;
  int titulo1, tabela1, link1, imagem, titulo2, tabela_fim, link2;
};

// Intro, a bold title, a 2x2 table with a link in a cell, a link split by
// a change of format, a picture, a second title, a table at the end.
void Monta(Amostra& a) {
  QTextCursor c(&a.doc);
  QTextCharFormat normal;
  QTextCharFormat negrito;
  negrito.setFontWeight(QFont::Bold);
  QTextCharFormat link;
  link.setAnchor(true);
  link.setAnchorHref(QStringLiteral("https://exemplo.gov.br"));
  c.insertText(QStringLiteral("Introdução "), normal);
  c.insertBlock();
  a.titulo1 = c.position();
  c.insertText(QStringLiteral("CAPÍTULO I"), negrito);
  c.insertBlock();
  c.insertText(QStringLiteral("Texto com "), normal);
  QTextCharFormat meio = negrito;  // bold text in a paragraph that is not all bold
  c.insertText(QStringLiteral("destaque"), meio);
  c.insertBlock();
  QTextTable* t = c.insertTable(2, 2);
  a.tabela1 = t->firstPosition();
  c = t->cellAt(1, 1).firstCursorPosition();
  a.link1 = c.position();
  c.insertText(QStringLiteral("portal"), link);
  c.movePosition(QTextCursor::End);
  c.insertText(QStringLiteral(" veja "), normal);
  a.link2 = c.position();
  c.insertText(QStringLiteral("o diário "), link);
  QTextCharFormat link_negrito = link;
  link_negrito.setFontWeight(QFont::Bold);
  c.insertText(QStringLiteral("oficial"), link_negrito);
  c.insertText(QStringLiteral(" hoje "), normal);
  a.imagem = c.position();
  QImage img(4, 4, QImage::Format_RGB32);
  img.fill(Qt::red);
  a.doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("img")), img);
  QTextImageFormat imagem;
  imagem.setName(QStringLiteral("img"));
  c.insertImage(imagem);
  c.insertBlock();
  a.titulo2 = c.position();
  c.insertText(QStringLiteral("CAPÍTULO II"), negrito);
  c.insertBlock();
  a.tabela_fim = c.insertTable(1, 1)->firstPosition();
  // In document order the table's cell link comes before the split link.
}

std::vector<int> Percorre(QTextDocument& doc, ObjetoNavegacao kind, bool para_frente) {
  QTextCursor c(&doc);
  c.movePosition(para_frente ? QTextCursor::Start : QTextCursor::End);
  std::vector<int> visitados;
  for (;;) {
    const QTextCursor next = qt::ProximoObjeto(doc, c, kind, para_frente, QStringLiteral("capítulo"));
    if (next.isNull() || visitados.size() > 10) break;
    visitados.push_back(kind == ObjetoNavegacao::kPesquisa ? next.selectionStart() : next.position());
    c = next;
  }
  return visitados;
}

TEST(Navegacao, EachKindIsVisitedInOrderBothWays) {
  Amostra a;
  Monta(a);
  const struct {
    ObjetoNavegacao kind;
    std::vector<int> esperado;
  } casos[] = {
      {ObjetoNavegacao::kTitulo, {a.titulo1, a.titulo2}},
      {ObjetoNavegacao::kTabela, {a.tabela1, a.tabela_fim}},
      {ObjetoNavegacao::kLink, {a.link1, a.link2}},
      {ObjetoNavegacao::kImagem, {a.imagem}},
      {ObjetoNavegacao::kPesquisa, {a.titulo1, a.titulo2}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(static_cast<int>(caso.kind));
    EXPECT_EQ(Percorre(a.doc, caso.kind, true), caso.esperado);
    std::vector<int> de_tras(caso.esperado.rbegin(), caso.esperado.rend());
    EXPECT_EQ(Percorre(a.doc, caso.kind, false), de_tras);
  }
}

TEST(Navegacao, FromInsideAnObjectBackwardsSkipsItsStart) {
  Amostra a;
  Monta(a);
  QTextCursor c(&a.doc);
  // In the second link's bold part: back goes to the first link, not to
  // the start of this one; forward finds no later link.
  c.setPosition(a.link2 + 12);
  EXPECT_EQ(qt::ProximoObjeto(a.doc, c, ObjetoNavegacao::kLink, false).position(), a.link1);
  EXPECT_TRUE(qt::ProximoObjeto(a.doc, c, ObjetoNavegacao::kLink, true).isNull());
  // In the last cell of the first table.
  c.setPosition(a.link1 + 2);
  EXPECT_TRUE(qt::ProximoObjeto(a.doc, c, ObjetoNavegacao::kTabela, false).isNull());
  EXPECT_EQ(qt::ProximoObjeto(a.doc, c, ObjetoNavegacao::kTabela, true).position(), a.tabela_fim);
}

Document Paginas(int n) {
  Document doc;
  ParaStyle quebra;
  quebra.page_break_before = true;
  const int nova_pagina = doc.styles.FindOrAddParaStyle(quebra);
  doc.body.blocks.clear();
  for (int i = 0; i < n; ++i)
    doc.body.blocks.emplace_back(Paragraph{i == 0 ? 0 : nova_pagina, {Run::Text("Página " + std::to_string(i + 1))}});
  return doc;
}

TEST(Navegacao, ButtonsGoByPageUntilAKindIsChosenAndSearchesSayNotFound) {
  qt::JanelaRibbon w;
  Document doc = Paginas(3);
  w.ShowDocument(&doc);
  w.show();
  qt::NavegacaoVista& nav = w.navegacao();
  qt::VistaPaginas& view = w.vista();
  ASSERT_EQ(view.Paginas(), 3);
  // Up over choice over down; the layout buttons 0, 1, 2 left to right.
  const auto em = [&](QWidget& b) { return b.mapTo(&view, QPoint(0, 0)); };
  EXPECT_LT(em(nav.botao_anterior()).y(), em(nav.botao_proximo()).y());
  EXPECT_LT(em(nav.botao_layout(qt::LayoutVista::kRascunho)).x(), em(nav.botao_layout(qt::LayoutVista::kWeb)).x());
  EXPECT_LT(em(nav.botao_layout(qt::LayoutVista::kWeb)).x(), em(nav.botao_layout(qt::LayoutVista::kImpressao)).x());
  EXPECT_EQ(nav.VToolButtonIndex(), ObjetoNavegacao::kNenhum);
  nav.botao_proximo().click();
  EXPECT_EQ(view.PaginaDoCursor(), 2);
  EXPECT_TRUE(nav.Proximo());
  EXPECT_EQ(view.PaginaDoCursor(), 3);
  EXPECT_TRUE(view.cursor().block().text().startsWith(QStringLiteral("Página 3")));
  EXPECT_FALSE(nav.Proximo());
  nav.botao_anterior().click();
  EXPECT_EQ(view.PaginaDoCursor(), 2);

  QString nao_achado;
  nav.on_nao_encontrado = [&](const QString& what) { nao_achado = what; };
  bool localizou = false;
  nav.on_localizar = [&] { localizou = true; };
  // Choosing "search" opens the find; the buttons then go from hit to hit.
  for (QAction* a : nav.escolha().actions())
    if (a->text() == QStringLiteral("Localizar")) a->trigger();
  EXPECT_TRUE(localizou);
  EXPECT_EQ(nav.VToolButtonIndex(), ObjetoNavegacao::kPesquisa);
  EXPECT_EQ(nav.botao_proximo().toolTip(), QStringLiteral("Localizar próximo"));
  nav.pesquisa = QStringLiteral("página 1");
  EXPECT_TRUE(nav.Anterior());
  EXPECT_EQ(view.cursor().selectedText(), QStringLiteral("Página 1"));
  EXPECT_FALSE(nav.Anterior());
  EXPECT_EQ(nao_achado, QStringLiteral("página 1"));
}

TEST(Navegacao, LayoutButtonsAndRibbonActionsStayInStep) {
  qt::JanelaRibbon w;
  Document doc = Paginas(1);
  w.ShowDocument(&doc);
  qt::NavegacaoVista& nav = w.navegacao();
  EXPECT_TRUE(nav.botao_layout(qt::LayoutVista::kImpressao).isChecked());
  nav.botao_layout(qt::LayoutVista::kRascunho).click();
  EXPECT_EQ(w.vista().layout(), qt::LayoutVista::kRascunho);
  EXPECT_TRUE(w.acao(QStringLiteral("srvActionLayoutDraft1"))->isChecked());
  EXPECT_FALSE(nav.botao_layout(qt::LayoutVista::kImpressao).isChecked());
  w.acao(QStringLiteral("srvActionLayoutWeb1"))->trigger();
  EXPECT_TRUE(nav.botao_layout(qt::LayoutVista::kWeb).isChecked());
  EXPECT_FALSE(nav.botao_layout(qt::LayoutVista::kRascunho).isChecked());
}

// Opens the table button's size picker.
qt::GradeTabela* AbreGrade(qt::JanelaRibbon& w) {
  w.acao(QStringLiteral("rvActionInsertTable1"))->trigger();
  return w.mnuTabela() ? w.mnuTabela()->findChild<qt::GradeTabela*>() : nullptr;
}

// The table button opens the size picker; sweeping it shows the size and
// a click inserts a table of that size at the caret.
TEST(GradeTabela, PickerInsertsTheSweptSize) {
  qt::JanelaRibbon w;
  Document doc = Paginas(1);
  w.ShowDocument(&doc);
  w.show();
  qt::GradeTabela* grade = AbreGrade(w);
  ASSERT_NE(grade, nullptr);
  EXPECT_EQ(grade->Legenda(), QStringLiteral("Cancelar"));
  QTest::mouseMove(grade, grade->CentroDe(2, 3));
  EXPECT_EQ(grade->Legenda(), QStringLiteral("3 x 2 Tabela"));
  QTest::mouseClick(grade, Qt::LeftButton, {}, grade->CentroDe(2, 3));
  EXPECT_FALSE(w.mnuTabela()->isVisible());
  QTextTable* t = w.vista().cursor().currentTable();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->rows(), 2);
  EXPECT_EQ(t->columns(), 3);
  // A click outside the cells inserts nothing.
  ASSERT_EQ(AbreGrade(w), grade);
  QTest::mouseClick(grade, Qt::LeftButton, {}, QPoint(grade->width() - 1, grade->height() - 1));
  w.FlushDocument();
  int tabelas = 0;
  for (const Block& b : doc.body.blocks) tabelas += b.is_table();
  EXPECT_EQ(tabelas, 1);
}

// The icon at the corner of the caret's table selects all its rows.
TEST(IconeTabela, ClickSelectsTheCaretsWholeTable) {
  qt::JanelaRibbon w;
  Document doc = Paginas(1);
  w.ShowDocument(&doc);
  w.show();
  qt::VistaPaginas& view = w.vista();
  qt::IconeTabela& icone = w.iconeTabela();
  EXPECT_FALSE(icone.isVisible());
  QTextCursor c = view.cursor();
  c.movePosition(QTextCursor::End);
  view.SetCursor(c);
  qt::GradeTabela* grade = AbreGrade(w);
  ASSERT_NE(grade, nullptr);
  QTest::mouseClick(grade, Qt::LeftButton, {}, grade->CentroDe(3, 2));
  QTextTable* t = view.cursor().currentTable();
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(icone.isVisible());
  EXPECT_EQ(icone.tabela(), t);
  // Beside the table's top-left corner, on the page in view.
  const QPoint at = view.mapFromScene(icone.sceneBoundingRect().center());
  ASSERT_TRUE(view.viewport()->rect().contains(at));
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
  const QTextCursor sel = view.cursor();
  ASSERT_TRUE(sel.hasComplexSelection());
  int row0 = -1, rows = 0, col0 = -1, cols = 0;
  sel.selectedTableCells(&row0, &rows, &col0, &cols);
  EXPECT_EQ(row0, 0);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(cols, 2);
  // Outside tables there is no icon.
  c = view.cursor();
  c.setPosition(0);
  view.SetCursor(c);
  EXPECT_FALSE(icone.isVisible());
}

}  // namespace
}  // namespace tav
