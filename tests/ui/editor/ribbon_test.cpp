// The ribbon and the window on small screens, offscreen: every control
// lies inside a 1024 px window, groups without room collapse into menu
// buttons holding their commands, toggles follow the caret, and the
// window's state comes back in the next run.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include "ui/editor/janela_ribbon.h"
#include "ui/editor/vista_paginas.h"
#include "support/test_support.h"

namespace tav {
namespace {

using qt::JanelaRibbon;

Document Paragraphs(std::initializer_list<const char*> texts) {
  Document doc;
  doc.body.blocks.clear();
  for (const char* t : texts) doc.body.blocks.emplace_back(Paragraph{0, {Run::Text(t)}});
  return doc;
}

// Where `w` lies in the window's coordinates.
QRect NaJanela(const QWidget& w, const QWidget& janela) {
  return QRect(w.mapTo(&janela, QPoint(0, 0)), w.size());
}

// The status texts a secretariat run shows.
void PreencheStatus(JanelaRibbon& w) {
  w.SetStatusPanel(4, "C:\\Tavernel\\arquivos\\2026\\LEI_00012_2026.rtf");
  w.SetStatusPanel(5, "Exercício: 2026");
  w.SetStatusPanel(6, "ADMIN");
  w.SetStatusPanel(7, "Versão: 0.1.0.0 (0.1.0.0)");
  w.SetStatusPanel(8, "Modificado");
  w.SetStatusPanel(9, "Câmara Municipal de Vila Serena");
}

TEST(RibbonEstreito, EveryControlFitsA1024PixelWindow) {
  JanelaRibbon w;
  Document doc = Paragraphs({"Texto"});
  w.ShowDocument(&doc);
  PreencheStatus(w);
  w.resize(1024, 700);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_LE(w.minimumSizeHint().width(), 1024);
  ASSERT_LE(w.width(), 1024);
  const QRect janela = w.rect();

  // The top bar and the status bar: each control whole and inside.
  std::vector<QWidget*> fixos;
  for (QWidget* c : w.pnMenu().findChildren<QWidget*>())
    if (c->isVisible() && (qobject_cast<QComboBox*>(c) || qobject_cast<QAbstractButton*>(c) || qobject_cast<QLabel*>(c)))
      fixos.push_back(c);
  for (int i = 0; i < 10; ++i) fixos.push_back(&w.painel(i));
  ASSERT_GE(fixos.size(), 13u);
  for (QWidget* c : fixos) {
    EXPECT_TRUE(janela.contains(NaJanela(*c, w))) << c->objectName().toStdString() << " at " << NaJanela(*c, w).x()
                                                   << "+" << c->width();
    EXPECT_GE(c->width(), std::min(c->sizeHint().width(), 40)) << c->objectName().toStdString();
  }
  // A panel with text shows all of it.
  for (int i : {5, 6, 7})
    EXPECT_GE(w.painel(i).contentsRect().width(), w.painel(i).fontMetrics().horizontalAdvance(w.painel(i).text()))
        << i;

  // Each page: its visible controls inside the window; what is hidden is in
  // a collapsed group's menu, with every command of the group.
  int recolhidos = 0;
  for (int p = 0; p < w.ribbon().count(); ++p) {
    w.ribbon().setCurrentIndex(p);
    QApplication::processEvents();
    QWidget* pagina = w.ribbon().widget(p);
    for (QWidget* c : pagina->findChildren<QWidget*>()) {
      if (!c->isVisible() || !(qobject_cast<QAbstractButton*>(c) || qobject_cast<QComboBox*>(c))) continue;
      EXPECT_TRUE(janela.contains(NaJanela(*c, w))) << pagina->objectName().toStdString() << " "
                                                     << c->objectName().toStdString();
    }
    for (QToolButton* b : pagina->findChildren<QToolButton*>()) {
      if (!b->isVisible() || !b->objectName().endsWith(QStringLiteral("Recolhido"))) continue;
      ++recolhidos;
      ASSERT_NE(b->menu(), nullptr);
      const QString grupo = b->objectName().chopped(9);
      QWidget* cheio = pagina->findChild<QWidget*>(grupo);
      ASSERT_NE(cheio, nullptr) << grupo.toStdString();
      EXPECT_FALSE(cheio->isVisible());
      EXPECT_EQ(b->text(), cheio->findChild<QLabel*>()->text());
      std::set<QAction*> no_menu;
      for (QAction* a : b->menu()->actions()) {
        no_menu.insert(a);
        if (a->menu()) no_menu.insert(a->menu()->menuAction());
      }
      for (QToolButton* t : cheio->findChildren<QToolButton*>()) {
        QAction* a = t->defaultAction() ? t->defaultAction() : (t->menu() ? t->menu()->menuAction() : nullptr);
        ASSERT_NE(a, nullptr) << t->objectName().toStdString();
        EXPECT_TRUE(no_menu.count(a)) << grupo.toStdString() << ": " << a->objectName().toStdString();
      }
      // Lists and check boxes go with it.
      for (QWidget* x : b->menu()->findChildren<QWidget*>())
        if (qobject_cast<QComboBox*>(x) || qobject_cast<QCheckBox*>(x)) EXPECT_EQ(x->window(), b->menu());
    }
  }
  EXPECT_GT(recolhidos, 0);

  // Wide again: every group open.
  w.ribbon().setCurrentIndex(0);
  w.resize(2400, 700);
  QApplication::processEvents();
  for (QToolButton* b : w.ribbon().widget(0)->findChildren<QToolButton*>())
    EXPECT_FALSE(b->objectName().endsWith(QStringLiteral("Recolhido")) && b->isVisible()) << b->objectName().toStdString();
}

// A caret at `posicao` of the view's text, as a click leaves it.
void PoeCursor(JanelaRibbon& w, int posicao) {
  QTextCursor c(&w.vista().corpo());
  c.setPosition(posicao);
  w.vista().SetCursor(c);
}

TEST(RibbonMarcas, TogglesFollowTheCaretAndTheirOwnPress) {
  JanelaRibbon w;
  Document doc;
  doc.body.blocks.clear();
  TextStyle negrito;
  negrito.bold = true;
  const int n = doc.styles.FindOrAddTextStyle(negrito);
  // "Normal negrito" left, "Centro" centred (paragraph style 1).
  doc.body.blocks.emplace_back(Paragraph{0, {Run::Text("Normal "), Run::Text("negrito", n)}});
  doc.body.blocks.emplace_back(Paragraph{1, {Run::Text("Centro")}});
  w.ShowDocument(&doc);
  w.show();
  QAction* bold = w.acao(QStringLiteral("actNegrito"));
  QAction* esquerda = w.acao(QStringLiteral("actEsquerda"));
  QAction* centro = w.acao(QStringLiteral("actCentro"));
  ASSERT_TRUE(bold && esquerda && centro);
  ASSERT_TRUE(bold->isCheckable());
  ASSERT_TRUE(centro->isCheckable());

  PoeCursor(w, 10);  // inside "negrito"
  EXPECT_TRUE(bold->isChecked());
  EXPECT_TRUE(esquerda->isChecked());
  EXPECT_FALSE(centro->isChecked());
  PoeCursor(w, 3);  // inside "Normal"
  EXPECT_FALSE(bold->isChecked());
  PoeCursor(w, 17);  // inside "Centro"
  EXPECT_FALSE(bold->isChecked());
  EXPECT_TRUE(centro->isChecked());
  EXPECT_FALSE(esquerda->isChecked());

  // Pressing N on a plain word makes it bold and leaves N pressed; pressing
  // it again releases both.
  bold->trigger();
  EXPECT_TRUE(bold->isChecked());
  EXPECT_EQ(w.vista().cursor().charFormat().fontWeight(), QFont::Bold);
  bold->trigger();
  EXPECT_FALSE(bold->isChecked());
  EXPECT_LT(w.vista().cursor().charFormat().fontWeight(), QFont::DemiBold);
  // An alignment pressed shows alone.
  w.acao(QStringLiteral("actJustificado"))->trigger();
  EXPECT_TRUE(w.acao(QStringLiteral("actJustificado"))->isChecked());
  EXPECT_FALSE(centro->isChecked());
}

// The style list shows the document's named paragraph styles and the
// caret's; choosing one, or a line spacing, formats the paragraph.
TEST(RibbonMarcas, StyleListAndLineSpacingFormatTheParagraph) {
  JanelaRibbon w;
  Document doc;
  doc.body.blocks.clear();
  ParaStyle citacao;
  citacao.name = "Citação";
  citacao.left_indent = 1440;
  const int c = doc.styles.FindOrAddParaStyle(citacao);
  ParaStyle sem_nome;
  sem_nome.alignment = Alignment::kJustify;
  doc.styles.FindOrAddParaStyle(sem_nome);
  doc.body.blocks.emplace_back(Paragraph{c, {Run::Text("Citada")}});
  doc.body.blocks.emplace_back(Paragraph{0, {Run::Text("Comum")}});
  w.ShowDocument(&doc);
  w.show();
  auto* estilo = w.findChild<QComboBox*>(QStringLiteral("cmbEstilo"));
  ASSERT_NE(estilo, nullptr);
  QStringList nomes;
  for (int i = 0; i < estilo->count(); ++i) nomes << estilo->itemText(i);
  EXPECT_EQ(nomes, (QStringList{"Normal", "Centralizado", "À direita", "Citação"}));
  PoeCursor(w, 2);
  EXPECT_EQ(estilo->currentText(), QStringLiteral("Citação"));
  PoeCursor(w, 9);
  EXPECT_EQ(estilo->currentText(), QStringLiteral("Normal"));

  // "Citação" on the second paragraph, then double spacing on both.
  emit estilo->activated(3);
  EXPECT_EQ(estilo->currentText(), QStringLiteral("Citação"));
  QTextCursor tudo(&w.vista().corpo());
  tudo.select(QTextCursor::Document);
  w.vista().SetCursor(tudo);
  w.acao(QStringLiteral("actEspaco200"))->trigger();
  w.FlushDocument();
  ASSERT_EQ(doc.body.blocks.size(), 2u);
  for (const Block& b : doc.body.blocks) {
    const ParaStyle& p = doc.styles.para_styles.at(static_cast<size_t>(b.paragraph().style));
    EXPECT_EQ(p.left_indent, 1440);
    EXPECT_EQ(p.line_spacing, 480);
    EXPECT_TRUE(p.line_multiple);
  }
  // Back to single spacing.
  w.acao(QStringLiteral("actEspaco100"))->trigger();
  w.FlushDocument();
  EXPECT_EQ(doc.styles.para_styles.at(static_cast<size_t>(doc.body.blocks[0].paragraph().style)).line_spacing, 0);
}

// The built-in styles' names are shown in the window's language; the
// document keeps the names it holds, and a style of its own named like a
// built-in one elsewhere in the sheet shows as it is.
TEST(RibbonMarcas, TheStyleListNamesTheBuiltInStylesInTheWindowsLanguage) {
  JanelaRibbon w;
  Document doc;
  ParaStyle proprio;
  proprio.name = "Right";
  proprio.left_indent = 720;
  doc.styles.FindOrAddParaStyle(proprio);
  w.ShowDocument(&doc);
  w.show();
  auto* estilo = w.findChild<QComboBox*>(QStringLiteral("cmbEstilo"));
  ASSERT_NE(estilo, nullptr);
  auto nomes = [&] {
    QStringList out;
    for (int i = 0; i < estilo->count(); ++i) out << estilo->itemText(i);
    return out;
  };
  const std::pair<const char*, QStringList> casos[] = {
      {"pt_BR", {"Normal", "Centralizado", "À direita", "Right"}},
      {"en", {"Normal", "Centered", "Right"}},
      {"es", {"Normal", "Centrado", "Derecha", "Right"}},
      {"pt_BR", {"Normal", "Centralizado", "À direita", "Right"}},
  };
  for (const auto& [idioma, esperado] : casos) {
    w.Localiza(QString::fromUtf8(idioma));
    EXPECT_EQ(nomes(), esperado) << idioma;
  }
  emit estilo->activated(1);
  w.vista().MarcaModificado();
  w.FlushDocument();
  EXPECT_EQ(doc.styles.para_styles[1].name, "Centered");
  EXPECT_EQ(doc.styles.para_styles[2].name, "Right");
}

// Size, zoom and ribbon page of a window the user closed come back in the
// next window; an unattended close keeps what the user left.
TEST(RibbonEstado, WindowStateComesBackInTheNextRun) {
  test::TempDir pasta;
  const QString arquivo = QString::fromStdString((pasta.path() / "editor.ini").string());
  {
    JanelaRibbon w;
    w.SetArquivoEstado(arquivo);
    w.show();
    w.resize(1100, 700);
    w.vista().SetZoom(150);
    w.ribbon().setCurrentIndex(2);
    ASSERT_TRUE(w.close());
  }
  {
    JanelaRibbon w;
    w.SetArquivoEstado(arquivo);
    ASSERT_TRUE(w.RestauraEstado());
    EXPECT_EQ(w.size(), QSize(1100, 700));
    EXPECT_EQ(w.vista().zoom(), 150);
    EXPECT_EQ(w.ribbon().currentIndex(), 2);
    // Closed without a user: nothing changes.
    w.resize(1000, 650);
    w.vista().SetZoom(75);
    w.FechaApos(1);
    EXPECT_EQ(w.Run(), 0);
  }
  JanelaRibbon w;
  w.SetArquivoEstado(arquivo);
  ASSERT_TRUE(w.RestauraEstado());
  EXPECT_EQ(w.size(), QSize(1100, 700));
  EXPECT_EQ(w.vista().zoom(), 150);

  JanelaRibbon nova;
  nova.SetArquivoEstado(QString::fromStdString((pasta.path() / "nenhum.ini").string()));
  EXPECT_FALSE(nova.RestauraEstado());
}

// Switching documents (the tabs) brings back each one's caret and scroll.
TEST(RibbonEstado, EachDocumentKeepsItsCaretAndScroll) {
  JanelaRibbon w;
  std::vector<std::string> linhas;
  for (int i = 0; i < 120; ++i) linhas.push_back("Parágrafo número " + std::to_string(i));
  Document a, b;
  a.body.blocks.clear();
  for (const std::string& l : linhas) a.body.blocks.emplace_back(Paragraph{0, {Run::Text(l)}});
  b = a;
  w.resize(1024, 700);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.ShowDocument(&a);
  QTextCursor c(&w.vista().corpo());
  c.setPosition(900);
  c.setPosition(905, QTextCursor::KeepAnchor);
  w.vista().SetCursor(c);
  QScrollBar* v = w.vista().verticalScrollBar();
  ASSERT_GT(v->maximum(), 600);
  v->setValue(600);

  w.ShowDocument(&b);
  EXPECT_EQ(w.vista().cursor().position(), 0);
  EXPECT_EQ(v->value(), 0);
  PoeCursor(w, 40);

  w.ShowDocument(&a);
  EXPECT_EQ(w.vista().cursor().anchor(), 900);
  EXPECT_EQ(w.vista().cursor().position(), 905);
  EXPECT_EQ(v->value(), 600);
  w.ShowDocument(&b);
  EXPECT_EQ(w.vista().cursor().position(), 40);

  // A closed tab's place is forgotten: a document shown later at the same
  // address starts at the top.
  w.MantemLugaresDe({&b});
  w.ShowDocument(&a);
  EXPECT_EQ(w.vista().cursor().position(), 0);
  EXPECT_EQ(v->value(), 0);
}

}  // namespace
}  // namespace tav
