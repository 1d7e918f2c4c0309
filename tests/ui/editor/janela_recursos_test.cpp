// The main window's view features offscreen: the print, draft and web
// layouts, the rulers and units, the thumbnail strip, hyperlinks, the
// dimmed background of modal windows, the tab images and the unattended
// close.
#include <gtest/gtest.h>

#include <filesystem>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include "ui/editor/fundo.h"
#include "ui/editor/icones.h"
#include "ui/editor/janela_ribbon.h"
#include "ui/editor/miniaturas.h"
#include "ui/editor/vista_paginas.h"
#include "ui/editor/qt_ui.h"
#include "ui/editor/regua.h"
#include "ui/editor/unidades.h"
#include "render/page_layout.h"
#include "render/units.h"
#include "support/test_support.h"

namespace tav {
namespace {

using qt::JanelaRibbon;
using qt::LayoutVista;
using qt::Unidade;
using render::MmToPx;

// Builds `paragrafos` paragraphs, each long enough to wrap, plus a one-line header and margins of
// 35 mm left and 15 mm right, which the ruler tests measure against.
Document Longo(int paragrafos) {
  Document doc;
  doc.body.blocks.clear();
  for (int i = 0; i < paragrafos; ++i)
    doc.body.blocks.emplace_back(Paragraph{
        0, {Run::Text("Parágrafo " + std::to_string(i) + " de um documento longo, com texto bastante para ocupar "
                      "mais de uma linha na largura da página, como as leis e os decretos costumam ter.")}});
  doc.header.blocks.emplace_back(Paragraph{1, {Run::Text("CÂMARA MUNICIPAL")}});
  doc.page.margin_left_mm = 35;
  doc.page.margin_right_mm = 15;
  return doc;
}

// Runs `f` on the next modal dialog that opens.
void NoProximoDialogo(std::function<void(QDialog&)> f) {
  // A zero delay fires once the event loop turns, which is inside the dialog's exec; the ASSERT
  // only leaves the lambda, so a missing dialog fails the test without calling f.
  QTimer::singleShot(0, [f = std::move(f)] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    f(*d);
  });
}

// Runs `f` once `janela` shows (a modal window runs a moment after its
// background does).
void QuandoVisivel(QDialog& janela, std::function<void()> f) {
  // Polls every 10 ms with janela as the timer's context, so polling stops if the dialog is
  // destroyed; it re-arms itself until the dialog is visible.
  QTimer::singleShot(10, &janela, [&janela, f = std::move(f)]() mutable {
    if (janela.isVisible()) f();
    else QuandoVisivel(janela, std::move(f));
  });
}

// A block that has no layout yet counts as zero lines.
int Linhas(const QTextBlock& b) { return b.layout() ? b.layout()->lineCount() : 0; }

TEST(Layouts, SwitchingKeepsTextCaretAndUndo) {
  Document doc = Longo(60);
  JanelaRibbon w;
  w.resize(1100, 800);
  w.ShowDocument(&doc);
  w.show();
  qt::VistaPaginas& v = w.vista();
  // The text before any switch, which the undo near the end must bring back.
  const QString original = v.corpo().toPlainText();
  ASSERT_GT(v.Paginas(), 1);
  EXPECT_TRUE(w.acao(QStringLiteral("srvActionLayoutPrint1"))->isChecked()) << "print layout by default";

  // A switch alone changes nothing in the document.
  w.acao(QStringLiteral("srvActionLayoutDraft1"))->trigger();
  // A layout switch alone must neither mark the body modified nor push an undo step.
  EXPECT_FALSE(v.corpo().isModified());
  EXPECT_FALSE(v.corpo().isUndoAvailable());

  w.FocusEditor();
  // End takes the caret to the end of its line; " alterado" is typed there, and `caret` is the
  // position after its 9 characters.
  QTest::keyClick(&v, Qt::Key_End);
  QTest::keyClicks(&v, " alterado");
  const int caret = v.cursor().position();
  const QString editado = v.corpo().toPlainText();
  ASSERT_NE(editado, original);

  struct Caso {
    const char* acao;
    LayoutVista layout;
    bool paginas;  // laid out on sheets
  };
  // Web comes last again, so the check also covers leaving the paged print layout.
  for (const Caso& c : {Caso{"srvActionLayoutWeb1", LayoutVista::kWeb, false},
                        Caso{"srvActionLayoutDraft1", LayoutVista::kRascunho, false},
                        Caso{"srvActionLayoutPrint1", LayoutVista::kImpressao, true},
                        Caso{"srvActionLayoutWeb1", LayoutVista::kWeb, false}}) {
    SCOPED_TRACE(c.acao);
    QAction* a = w.acao(QString::fromLatin1(c.acao));
    a->trigger();
    EXPECT_EQ(v.layout(), c.layout);
    EXPECT_TRUE(a->isChecked());
    EXPECT_EQ(v.corpo().toPlainText(), editado);
    EXPECT_EQ(v.cursor().position(), caret);
    EXPECT_TRUE(v.corpo().isUndoAvailable());
    // With 60 paragraphs only the print layout gives more than one page; draft and web lay the
    // text out as one.
    EXPECT_EQ(v.Paginas() > 1, c.paginas);
    EXPECT_EQ(w.reguaV().isVisible(), c.paginas) << "the vertical ruler measures sheets";
  }
  // The typing is still one undo away, and the document gets it.
  w.acao(QStringLiteral("actDesfazer"))->trigger();
  EXPECT_EQ(v.corpo().toPlainText(), original);
  QTest::keyClicks(&v, "X");
  // The caret returns to where the typing began, 9 characters before `caret`: if `caret` was 129,
  // the X is expected at 120.
  const QString esperado = QString(original).insert(caret - 9, QChar(u'X'));
  EXPECT_EQ(v.corpo().toPlainText(), esperado);
  w.FlushDocument();
  // Section 0 of the plain text is its first line, which is the first paragraph the X went into.
  EXPECT_EQ(doc.body.blocks[0].paragraph().PlainText(), esperado.section(QChar(u'\n'), 0, 0).toStdString());
}

TEST(Layouts, OnlyTheWebLayoutWrapsToTheWindow) {
  Document doc = Longo(3);
  qt::VistaPaginas v;
  v.Mostra(&doc);
  v.resize(900, 600);
  v.show();
  const QTextBlock b = v.corpo().begin();
  // Each resize is followed by processEvents, so the block is laid out again before its lines are
  // counted.
  auto linhas_com_largura = [&](int largura) {
    v.resize(largura, 600);
    QApplication::processEvents();
    return Linhas(b);
  };
  for (LayoutVista l : {LayoutVista::kImpressao, LayoutVista::kRascunho}) {
    v.SetLayout(l);
    // In print and draft layout the text is as wide as the page, so a 400 px and a 1600 px window
    // give the same line count.
    EXPECT_EQ(linhas_com_largura(400), linhas_com_largura(1600)) << "the page's width, whatever the window";
  }
  v.SetLayout(LayoutVista::kWeb);
  const int estreita = linhas_com_largura(400);
  const int larga = linhas_com_largura(1600);
  // In web layout the narrower window must wrap into more lines.
  EXPECT_GT(estreita, larga);
  // The text fits in the window: no horizontal scrolling.
  EXPECT_EQ(v.horizontalScrollBar()->maximum(), 0);
  // Zooming in narrows the text the window holds.
  v.SetZoom(200);
  QApplication::processEvents();
  EXPECT_GT(Linhas(b), larga);
  EXPECT_EQ(v.horizontalScrollBar()->maximum(), 0);
}

TEST(Layouts, PageWidthZoomShowsTheWholeWidth) {
  Document doc = Longo(40);
  qt::VistaPaginas v;
  v.Mostra(&doc);
  // For each window width, the zoom from ZoomLarguraPagina must leave no horizontal scroll and
  // still show the sheet wide: at 500 px the sheet's width in pixels, times zoom / 100, must
  // exceed 400.
  for (int largura : {500, 900, 1500}) {
    SCOPED_TRACE(largura);
    v.resize(largura, 700);
    v.show();
    QApplication::processEvents();
    v.SetZoom(v.ZoomLarguraPagina());
    QApplication::processEvents();
    EXPECT_EQ(v.horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(v.zoom() * (render::MmToPx(doc.page.page_width_mm())) / 100, largura * 0.8);
  }
}

// Where the first line of the body starts, in `regua`'s pixels.
QPointF InicioDoTexto(JanelaRibbon& w, const qt::Regua& regua) {
  // Maps the first line's start through each coordinate space: body block rect plus line offset,
  // then the item to the scene, the scene to the viewport, and finally the offset between viewport
  // and ruler origins taken in window coordinates.
  qt::VistaPaginas& v = w.vista();
  const QTextBlock b = v.corpo().begin();
  const QRectF r = v.corpo().documentLayout()->blockBoundingRect(b);
  const QTextLine line = b.layout()->lineAt(0);
  const QPointF na_cena = v.item().mapToScene(QPointF(r.left() + line.x(), r.top() + line.y()));
  const QPointF na_vista = v.viewportTransform().map(na_cena);
  const QPoint desloca = v.viewport()->mapTo(&w, QPoint(0, 0)) - regua.mapTo(&w, QPoint(0, 0));
  return na_vista + QPointF(desloca);
}

TEST(Reguas, MarginsAndIndentsLieWhereTheTextIs) {
  Document doc = Longo(60);
  JanelaRibbon w;
  w.resize(1200, 900);
  w.ShowDocument(&doc);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.vista().SetZoom(150);
  w.vista().verticalScrollBar()->setValue(0);
  QApplication::processEvents();
  // The 150% zoom as a factor, applied to every millimetre distance below.
  const double s = 1.5;

  const qt::Regua::Geometria h = w.reguaH().Calcula();
  EXPECT_NEAR(h.texto_inicio, InicioDoTexto(w, w.reguaH()).x(), 1.5);
  // The gap between sheet edge and text start is the 35 mm left margin of Longo at this zoom; the
  // right side uses the 15 mm margin.
  EXPECT_NEAR(h.texto_inicio - h.folha_inicio, MmToPx(35) * s, 0.5);
  EXPECT_NEAR(h.folha_fim - h.texto_fim, MmToPx(15) * s, 0.5);
  const qt::Regua::Geometria v = w.reguaV().Calcula();
  EXPECT_NEAR(v.texto_inicio, InicioDoTexto(w, w.reguaV()).y(), 1.5);
  EXPECT_NEAR(v.texto_inicio - v.folha_inicio, MmToPx(doc.page.margin_top_mm) * s, 0.5);

  // The caret's paragraph: 1 cm left, first line 0.5 cm further, 2 cm right.
  // The body's indents are in its device pixels.
  const double device = w.vista().EscalaCorpo();
  QTextCursor c = w.vista().cursor();
  QTextBlockFormat f = c.blockFormat();
  // Block-format indents are in the body's own units, so each millimetre value converted to pixels
  // is multiplied by EscalaCorpo before it is set.
  f.setLeftMargin(MmToPx(10) * device);
  f.setTextIndent(MmToPx(5) * device);
  f.setRightMargin(MmToPx(20) * device);
  c.setBlockFormat(f);
  w.vista().SetCursor(c);
  const qt::Regua::Geometria r = w.reguaH().Calcula();
  EXPECT_NEAR(r.recuo_esquerdo - r.texto_inicio, MmToPx(10) * s, 0.5);
  // The first-line indent counts from the left indent, so its mark lies 10 + 5 = 15 mm past the
  // text start.
  EXPECT_NEAR(r.recuo_primeira - r.texto_inicio, MmToPx(15) * s, 0.5);
  EXPECT_NEAR(r.texto_fim - r.recuo_direito, MmToPx(20) * s, 0.5);
  // The first line must begin where the first-line indent mark is drawn.
  EXPECT_NEAR(r.recuo_primeira, InicioDoTexto(w, w.reguaH()).x(), 1.5);

  // The labels count from the margin in the unit chosen.
  struct Caso {
    const char* unidade;
    const char* primeiro;
    double mm;
  };
  // Each case gives the first label past the margin and its distance in millimetres: "1" at 10 mm
  // for cm, "1" at 25.4 mm for inch, "20" at 20 × 25.4 / 72 mm for points.
  for (const Caso& k : {Caso{"cm", "1", 10}, Caso{"inch", "1", 25.4}, Caso{"points", "20", 20 * 25.4 / 72},
                        Caso{"mm", "10", 10}}) {
    SCOPED_TRACE(k.unidade);
    w.cmbUnits().setCurrentText(QString::fromLatin1(k.unidade));
    // Choosing a unit in the combo must reach both the window and the vertical ruler.
    EXPECT_EQ(qt::NomeUnidade(w.unidade()), k.unidade);
    EXPECT_EQ(qt::NomeUnidade(w.reguaV().unidade()), k.unidade);
    const auto rotulos = w.reguaH().Rotulos();
    // The first label strictly past the text start is taken, so a zero label lying on the margin
    // itself is skipped.
    auto depois = std::find_if(rotulos.begin(), rotulos.end(),
                               [&](const qt::Regua::Rotulo& x) { return x.posicao > r.texto_inicio; });
    ASSERT_NE(depois, rotulos.end());
    EXPECT_EQ(depois->texto.toStdString(), k.primeiro);
    EXPECT_NEAR(depois->posicao - r.texto_inicio, MmToPx(k.mm) * s, 0.5);
  }

  // The caret scrolled out of view: the vertical ruler measures the sheet in view.
  w.vista().MostraPagina(2);
  QApplication::processEvents();
  ASSERT_EQ(w.vista().PaginaDoCursor(), 1);
  const qt::Regua::Geometria outra = w.reguaV().Calcula();
  EXPECT_GE(outra.folha_inicio, -1);
  EXPECT_LT(outra.folha_inicio, 40);

  // The one action hides both rulers and, triggered again, shows them.
  QAction* regua = w.acao(QStringLiteral("actRegua"));
  regua->trigger();
  EXPECT_FALSE(w.reguaH().isVisible());
  EXPECT_FALSE(w.reguaV().isVisible());
  regua->trigger();
  EXPECT_TRUE(w.reguaH().isVisible());
}

TEST(Unidades, ConversionsAndMarks) {
  struct Caso {
    Unidade u;
    double mm_por_unidade;
  };
  // Each unit with its length in millimetres; a name must map back to its unit, 35 mm must survive
  // a round trip, and 7 units' worth of millimetres must convert to 7.
  for (const Caso& c : {Caso{Unidade::kMm, 1}, Caso{Unidade::kCm, 10}, Caso{Unidade::kPolegada, 25.4},
                        Caso{Unidade::kPontos, 25.4 / 72}, Caso{Unidade::kPicas, 25.4 / 6},
                        Caso{Unidade::kPixels, 25.4 / 96}}) {
    SCOPED_TRACE(std::string(qt::NomeUnidade(c.u)));
    EXPECT_EQ(qt::UnidadePorNome(qt::NomeUnidade(c.u)), c.u);
    EXPECT_NEAR(qt::ParaMm(qt::DeMm(35, c.u), c.u), 35, 1e-9);
    EXPECT_NEAR(qt::DeMm(c.mm_por_unidade * 7, c.u), 7, 1e-9);
    // Labels at least 40 px apart, small marks at least 4 px, whatever the zoom.
    for (double px : {0.5, 3.78, 37.8, 300.0}) {
      const qt::Graduacao g = qt::GraduacaoPara(c.u, px);
      EXPECT_GE(g.rotulo * px, 40 - 1e-9) << px;
      EXPECT_GE(g.passo * px, 4 - 1e-9) << px;
      // The small-mark step is never wider than the label step.
      EXPECT_LE(g.passo, g.rotulo);
    }
  }
  // An unknown unit name gives no value.
  EXPECT_FALSE(qt::UnidadePorNome("furlong").has_value());
}

TEST(Reguas, MarginsDialogSpeaksTheUnitAndKeepsUntouchedValues) {
  Document doc = Longo(2);
  // Only the left margin is edited below; the right one must come back as 15.3 mm, not rounded by
  // the dialog.
  doc.page.margin_right_mm = 15.3;  // shown as 1.53 cm
  JanelaRibbon w;
  w.ShowDocument(&doc);
  w.show();
  w.SetUnidade(Unidade::kCm);
  EXPECT_EQ(w.cmbUnits().currentText(), QStringLiteral("cm"));
  QString titulo;
  double esquerda = 0;
  NoProximoDialogo([&](QDialog& d) {
    titulo = d.windowTitle();
    const auto spins = d.findChildren<QDoubleSpinBox*>();
    // Four spin boxes, the first being the left margin, shown in cm: 35 mm reads 3.5.
    ASSERT_EQ(spins.size(), 4);
    esquerda = spins[0]->value();
    // Setting 4 in cm must store 40 mm in the document and in the view's page.
    spins[0]->setValue(4);
    d.accept();
  });
  w.acao(QStringLiteral("actMargens"))->trigger();
  EXPECT_EQ(titulo, QStringLiteral("Margens (cm)"));
  EXPECT_DOUBLE_EQ(esquerda, 3.5);
  EXPECT_DOUBLE_EQ(doc.page.margin_left_mm, 40);
  EXPECT_DOUBLE_EQ(doc.page.margin_right_mm, 15.3);
  EXPECT_EQ(w.vista().pagina().margin_left_mm, 40);
}

TEST(Miniaturas, OnePicturePerPageAndAClickShowsThePage) {
  Document doc = Longo(90);
  JanelaRibbon w;
  w.resize(1200, 900);
  w.ShowDocument(&doc);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  qt::Miniaturas& m = w.miniaturas();
  EXPECT_FALSE(m.isVisible());
  w.acao(QStringLiteral("srvActionThumbnails1"))->trigger();
  ASSERT_TRUE(m.isVisible());
  // The strip must hold one picture per page that render::PageLayout finds in the document.
  const int paginas = render::PageLayout(doc).page_count();
  ASSERT_GE(paginas, 3);
  ASSERT_EQ(m.count(), paginas);
  // Pictures of pages with text on them, not blank sheets.
  const QImage primeira = m.item(0)->icon().pixmap(m.iconSize()).toImage();
  // Counts pixels darker than grey 200 inside a 2 px border, skipping the frame; more than 100
  // means text was drawn.
  int escuros = 0;
  for (int y = 2; y < primeira.height() - 2; ++y)
    for (int x = 2; x < primeira.width() - 2; ++x) escuros += qGray(primeira.pixel(x, y)) < 200;
  EXPECT_GT(escuros, 100);

  // Scrolled first, so item 2 has an on-screen rect to click.
  m.scrollToItem(m.item(2));
  const QRect r = m.visualItemRect(m.item(2));
  QTest::mouseClick(m.viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  QApplication::processEvents();
  // Items and FolhaNaCena count from 0, PaginaVisivel from 1: clicking item 2 shows page 3.
  EXPECT_EQ(w.vista().PaginaVisivel(), 3);
  const QRectF folha = w.vista().mapFromScene(w.vista().FolhaNaCena(2)).boundingRect();
  EXPECT_NEAR(folha.top(), 0, 20) << "the sheet's top at the top of the view";

  // Edits reach the strip a moment after they stop.
  QTextCursor c(&w.vista().corpo());
  c.movePosition(QTextCursor::End);
  for (int i = 0; i < 60; ++i) c.insertText(QStringLiteral("\nMais uma linha do texto acrescentado ao documento."));
  // Right after the edits the strip still has its old count; it must catch up within 3 s and then
  // match the view's pages.
  EXPECT_EQ(m.count(), paginas);
  EXPECT_TRUE(QTest::qWaitFor([&] { return m.count() > paginas; }, 3000));
  EXPECT_EQ(m.count(), w.vista().Paginas());
}

// The page colour on screen: the sheets in print layout at any zoom, the
// view's background in draft and web layout, the thumbnails; "Sem Cor"
// brings white paper back everywhere.
TEST(CorPagina, SheetsThumbnailsAndLayoutsTakeTheColour) {
  Document doc = Longo(3);
  JanelaRibbon w;
  w.resize(1100, 800);
  w.ShowDocument(&doc);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.acao(QStringLiteral("srvActionThumbnails1"))->trigger();
  qt::VistaPaginas& v = w.vista();
  const QRgb azul = qRgb(222, 235, 247);  // "Azul Claro"
  const QRgb branco = qRgb(255, 255, 255);

  // A point of the left margin of the first sheet (print layout), or of the
  // scene's top left (the other layouts), on screen.
  auto amostra = [&v]() {
    const QRectF folha = v.FolhaNaCena(0);
    // In print layout the sample is half the left margin into the first sheet, 40 px below its
    // top, where no text is drawn; elsewhere it is a point near the scene's top left.
    const QPointF cena = v.layout() == LayoutVista::kImpressao
                             ? QPointF(folha.left() + MmToPx(v.pagina().margin_left_mm) / 2, folha.top() + 40)
                             : v.sceneRect().topLeft() + QPointF(4, 4);
    // The point is scrolled into view and the viewport grabbed, so the pixel read is the one
    // painted on screen.
    v.ensureVisible(QRectF(cena, QSizeF(1, 1)));
    QApplication::processEvents();
    const QImage tela = v.viewport()->grab().toImage();
    const QPoint onde = v.mapFromScene(cena);
    EXPECT_TRUE(tela.rect().contains(onde));
    return tela.pixel(onde);
  };
  struct Caso {
    const char* acao;
    QRgb cor;
  };
  // The colour is set first and "Sem Cor" second, so the second case checks that white returns.
  for (const Caso& c : {Caso{"actCorPagina4", azul}, Caso{"actCorPaginaSemCor", branco}}) {
    SCOPED_TRACE(c.acao);
    w.acao(QString::fromLatin1(c.acao))->trigger();
    for (const char* layout : {"srvActionLayoutPrint1", "srvActionLayoutDraft1", "srvActionLayoutWeb1"}) {
      w.acao(QString::fromLatin1(layout))->trigger();
      for (int zoom : {50, 100, 200}) {
        v.SetZoom(zoom);
        QApplication::processEvents();
        EXPECT_EQ(QColor(amostra()).name(), QColor(c.cor).name()) << layout << " " << zoom << "%";
      }
    }
    w.acao(QStringLiteral("srvActionLayoutPrint1"))->trigger();
    // The strip is refreshed at once rather than after its delay; x = 4 at mid-height lies in the
    // thumbnail's left margin.
    w.AtualizaMiniaturas();
    ASSERT_GE(w.miniaturas().count(), 1);
    const QImage miniatura = w.miniaturas().item(0)->icon().pixmap(w.miniaturas().iconSize()).toImage();
    EXPECT_EQ(QColor(miniatura.pixel(4, miniatura.height() / 2)).name(), QColor(c.cor).name()) << "thumbnail";
  }
}

// The characters of `texto` in the body, selected.
QTextCursor Seleciona(qt::VistaPaginas& v, const QString& texto) {
  // Returns the first match of `texto` in the body, selected; a missing match fails the
  // expectation and yields a null cursor.
  QTextCursor c = v.corpo().find(texto);
  EXPECT_FALSE(c.isNull()) << texto.toStdString();
  return c;
}

QPoint NaVista(qt::VistaPaginas& v, int posicao) {
  QTextCursor c(&v.corpo());
  c.setPosition(posicao);
  const QTextBlock b = c.block();
  const QTextLine line = b.layout()->lineForTextPosition(c.positionInBlock());
  const QRectF r = v.corpo().documentLayout()->blockBoundingRect(b);
  // x is the caret's x at that position plus 2 px, inside the character after it; y is the middle
  // of its line; the point goes from the body to the scene to the view.
  const QPointF at(r.left() + line.cursorToX(c.positionInBlock()) + 2, r.top() + line.y() + line.height() / 2);
  return v.mapFromScene(v.item().mapToScene(at));
}

TEST(Hiperlinks, InsertFollowEditAndRemove) {
  Document doc;
  doc.body.blocks.assign(1, Block(Paragraph{0, {Run::Text("Veja o portal da câmara hoje.")}}));
  JanelaRibbon w;
  w.resize(1000, 800);
  w.ShowDocument(&doc);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  qt::VistaPaginas& v = w.vista();
  std::vector<QUrl> abertos;
  // The link opener is replaced so Ctrl+click records the URL instead of opening it.
  v.abre_link = [&](const QUrl& u) {
    abertos.push_back(u);
    return true;
  };
  // The look of "portal" before the link, for comparing after the link is removed.
  const QTextCharFormat antes = Seleciona(v, QStringLiteral("portal")).charFormat();

  w.vista().SetCursor(Seleciona(v, QStringLiteral("portal")));
  NoProximoDialogo([](QDialog& d) {
    d.findChild<QLineEdit*>(QStringLiteral("edEnderecoLink"))->setText(QStringLiteral("https://camara.example/portal"));
    d.accept();
  });
  w.acao(QStringLiteral("rvActionInsertHyperlink1"))->trigger();
  // Three characters into "portal", inside the link.
  const int meio = Seleciona(v, QStringLiteral("portal")).selectionStart() + 3;
  QTextCursor c(&v.corpo());
  c.setPosition(meio);
  v.SetCursor(c);
  EXPECT_EQ(v.LinkNoCursor(), QStringLiteral("https://camara.example/portal"));
  EXPECT_TRUE(Seleciona(v, QStringLiteral("portal")).charFormat().isAnchor());
  // "da" stays plain text, so only the selection became a link.
  EXPECT_FALSE(Seleciona(v, QStringLiteral("da")).charFormat().isAnchor()) << "only the selection";

  // A plain click edits; Ctrl+click follows the link.
  QTest::mouseClick(v.viewport(), Qt::LeftButton, Qt::NoModifier, NaVista(v, meio));
  EXPECT_TRUE(abertos.empty());
  QTest::mouseClick(v.viewport(), Qt::LeftButton, Qt::ControlModifier, NaVista(v, meio));
  ASSERT_EQ(abertos.size(), 1u);
  EXPECT_EQ(abertos[0], QUrl(QStringLiteral("https://camara.example/portal")));
  // meio + 12 is 15 characters past the start of "portal", inside "câmara", where there is no
  // link.
  QTest::mouseClick(v.viewport(), Qt::LeftButton, Qt::ControlModifier, NaVista(v, meio + 12));
  EXPECT_EQ(abertos.size(), 1u) << "no link there";

  // Edited with the caret inside: the whole link takes the new address.
  v.SetCursor(c);
  QString mostrado;
  NoProximoDialogo([&](QDialog& d) {
    auto* e = d.findChild<QLineEdit*>(QStringLiteral("edEnderecoLink"));
    mostrado = e->text();
    e->setText(QStringLiteral("https://camara.example/novo"));
    d.accept();
  });
  w.acao(QStringLiteral("rvActionInsertHyperlink1"))->trigger();
  EXPECT_EQ(mostrado, QStringLiteral("https://camara.example/portal"));
  QTextCursor inicio(&v.corpo());
  // Checked at the link's first character, so the part before the caret took the new address too.
  inicio.setPosition(Seleciona(v, QStringLiteral("portal")).selectionStart());
  v.SetCursor(inicio);
  EXPECT_EQ(v.LinkNoCursor(), QStringLiteral("https://camara.example/novo"));

  // Removed: the text looks as it did before.
  v.SetCursor(c);
  w.acao(QStringLiteral("actRemoverHiperlink"))->trigger();
  const QTextCharFormat depois = Seleciona(v, QStringLiteral("portal")).charFormat();
  EXPECT_FALSE(depois.isAnchor());
  // Removal restores the colour and underline the text had before and leaves the text itself
  // unchanged.
  EXPECT_EQ(depois.foreground(), antes.foreground());
  EXPECT_EQ(depois.fontUnderline(), antes.fontUnderline());
  EXPECT_EQ(v.corpo().toPlainText(), QStringLiteral("Veja o portal da câmara hoje."));
}

TEST(Hiperlinks, TypedAddressBecomesALinkThatEndsWithTheWord) {
  struct Caso {
    const char* digitado;
    Qt::Key fim;
    const char* endereco;
    const char* href;
  };
  for (const Caso& k : {Caso{"acesse www.camara.gov.br", Qt::Key_Space, "www.camara.gov.br", "http://www.camara.gov.br"},
                        Caso{"ver https://x.example/a?b=1.", Qt::Key_Return, "https://x.example/a?b=1",
                             "https://x.example/a?b=1"},
                        Caso{"mailto:ouvidoria@camara.example", Qt::Key_Tab, "mailto:ouvidoria@camara.example",
                             "mailto:ouvidoria@camara.example"}}) {
    SCOPED_TRACE(k.digitado);
    Document doc;
    JanelaRibbon w;
    w.ShowDocument(&doc);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    w.FocusEditor();
    qt::VistaPaginas& v = w.vista();
    QTest::keyClicks(&v, QString::fromUtf8(k.digitado));
    QTest::keyClick(&v, k.fim);
    // "depois" is typed after the ending key and must not extend the link.
    QTest::keyClicks(&v, "depois");
    const QTextCursor link = Seleciona(v, QString::fromUtf8(k.endereco));
    QTextCursor dentro(&v.corpo());
    // A position two characters into the address lies inside the link.
    dentro.setPosition(link.selectionStart() + 2);
    EXPECT_EQ(dentro.charFormat().anchorHref().toStdString(), k.href);
    EXPECT_FALSE(Seleciona(v, QStringLiteral("depois")).charFormat().isAnchor());
  }
  // Ordinary words stay text.
  Document doc;
  JanelaRibbon w;
  w.ShowDocument(&doc);
  w.show();
  w.activateWindow();
  w.FocusEditor();
  // "www" and "http:" on their own must not turn into links.
  QTest::keyClicks(&w.vista(), "www e http: ");
  QTextCursor c(&w.vista().corpo());
  c.select(QTextCursor::Document);
  EXPECT_EQ(w.vista().corpo().toPlainText(), QStringLiteral("www e http: "));
  for (QTextBlock b = w.vista().corpo().begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) EXPECT_FALSE(it.fragment().charFormat().isAnchor());
}

TEST(MostraFundo, TheWindowRunsOverADimmedBackgroundAndReturnsItsResult) {
  QDialog janela;
  QWidget* fundo = nullptr;
  bool coberta = false;
  // The checks run while both windows are up: the background named FrmFundo must cover the primary
  // screen's available area at opacity 200/255 in grey.
  QuandoVisivel(janela, [&] {
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t->objectName() == QStringLiteral("FrmFundo") && t->isVisible()) fundo = t;
    if (fundo) {
      QScreen* screen = QGuiApplication::primaryScreen();
      coberta = fundo->geometry() == screen->availableGeometry();
      EXPECT_NEAR(fundo->windowOpacity(), 200.0 / 255.0, 0.01);
      EXPECT_EQ(fundo->palette().color(QPalette::Window), QColor(0x53, 0x53, 0x53));
    }
    EXPECT_TRUE(janela.isVisible());
    // FundosEmUso is 1 while the window runs and 0 after MostraFundo returns.
    EXPECT_EQ(qt::FundosEmUso(), 1);
    // done(7) ends the window; MostraFundo must return that 7.
    janela.done(7);
  });
  EXPECT_EQ(qt::MostraFundo(janela), 7);
  EXPECT_NE(fundo, nullptr);
  EXPECT_TRUE(coberta);
  EXPECT_EQ(qt::FundosEmUso(), 0);
  EXPECT_FALSE(janela.isVisible());
}

TEST(MostraFundo, ASixthBackgroundIsRefused) {
  // Each window opens the next over its own background.
  std::vector<int> resultados;
  // Each level opens the next window from inside its own, once it is visible, and closes with its
  // own level as result.
  std::function<int(int)> abre = [&](int nivel) {
    QDialog janela;
    QuandoVisivel(janela, [&] {
      // Level 6's window never shows, so this runs only for levels 1 to 5 and the -1 branch is not
      // reached; each pushes its inner window's result, innermost first.
      resultados.push_back(nivel < 6 ? abre(nivel + 1) : -1);
      janela.done(nivel);
    });
    // When the janela of a level goes out of scope, its polling timer goes with it, so the refused
    // sixth window leaves no pending timer.
    return qt::MostraFundo(janela);
  };
  EXPECT_EQ(abre(1), 1);
  // Levels 5, 4, ... 1 got their inner window's result; the sixth got 0
  // and its window never ran.
  EXPECT_EQ(resultados, (std::vector<int>{0, 5, 4, 3, 2}));
  EXPECT_EQ(qt::FundosEmUso(), 0);
}

TEST(IconesAba, EachImageIsItsOwnPicture) {
  std::vector<QImage> imagens;
  // Eight 16x16 images, each different from all the others; index 9, past the eight, must give the
  // same picture as index 0.
  for (int i = 0; i < 8; ++i) imagens.push_back(qt::ImagemAba(i));
  for (size_t a = 0; a < imagens.size(); ++a) {
    EXPECT_EQ(imagens[a].size(), QSize(16, 16));
    for (size_t b = a + 1; b < imagens.size(); ++b) EXPECT_NE(imagens[a], imagens[b]) << a << " " << b;
  }
  EXPECT_EQ(qt::ImagemAba(9), imagens[0]);
}

TEST(FechaApos, AnsweredWithoutAUserAndModalWindowsCancelled) {
  test::TempDir pasta;
  const std::filesystem::path captura = pasta / "janela.png";
  JanelaRibbon w;
  qt::QtUi ui;
  ui.SetOwner(&w);
  Document doc = Longo(2);
  w.ShowDocument(&doc);
  std::optional<MsgAnswer> resposta;
  int dialogo = -1;
  bool travou = false;
  // The first handler schedules a dialog 10 ms later that the unattended close must cancel; the
  // second asks the save question through ui and allows the close only on kYes.
  w.SetFormHandlers(
      [&] {
        // A dialog the user left open.
        QTimer::singleShot(10, &w, [&] {
          QDialog d(&w);
          dialogo = d.exec();
        });
      },
      [&] {
        resposta = ui.ShowMessage(
            {"Atenção", "Deseja Salvar Documento Aberto?", MsgIcon::kQuestion, MsgButtons::kYesNoCancel, true});
        return resposta == MsgAnswer::kYes;
      });
  // Should the close hang, free it and say so.
  QTimer guarda;
  guarda.setSingleShot(true);
  QObject::connect(&guarda, &QTimer::timeout, [&] {
    travou = true;
    if (QWidget* m = QApplication::activeModalWidget()) m->close();
    w.EndProgram(9);
  });
  guarda.start(8000);
  // After 150 ms the window is captured to `captura` and closed with no user.
  w.FechaApos(150, captura.string());
  // Run returns 0 when the capture is written and the close completes.
  EXPECT_EQ(w.Run(), 0);
  EXPECT_FALSE(travou);
  EXPECT_EQ(dialogo, QDialog::Rejected);
  EXPECT_EQ(resposta, MsgAnswer::kYes) << "the default answer, as without a screen";
  EXPECT_TRUE(std::filesystem::exists(captura));
  EXPECT_FALSE(QImage(QString::fromStdString(captura.string())).isNull());
}

TEST(FechaApos, ACaptureThatCannotBeWrittenEndsTheRunInFailure) {
  test::TempDir pasta;
  test::WriteFile(pasta / "arquivo", "not a folder");
  JanelaRibbon w;
  Document doc = Longo(1);
  w.ShowDocument(&doc);
  // The capture path runs through a plain file, so the folder cannot exist and the image cannot be
  // written.
  w.FechaApos(50, (pasta / "arquivo" / "janela.png").string());
  EXPECT_EQ(w.Run(), 1);
  // The failed capture must leave the plain file untouched.
  EXPECT_EQ(test::ReadFile(pasta / "arquivo"), "not a folder");
}

}  // namespace
}  // namespace tav
