// The main window offscreen: it shows the bound document on pages, typing
// and undo reach the document, the status bar and the cover follow the
// window logic, message boxes answer with the button pressed, and the
// program's run ends as the logic asks.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QDrag>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

#include "editor/close_sequence.h"
#include "ui/editor/janela_ribbon.h"
#include "ui/editor/vista_paginas.h"
#include "ui/editor/qt_ui.h"
#include "formats/rtf/rtf_reader.h"
#include "render/page_layout.h"
#include "render/units.h"
#include "support/test_support.h"

namespace tav {
namespace {

using qt::JanelaRibbon;
using qt::QtUi;

// Drives the editor's main window and its page view offscreen with keys, mouse, wheel, clipboard
// and drag events, and checks after FlushDocument that the edits reached the bound Document.
// Pagination is compared with a render::PageLayout built from the same Document, which serves as
// the reference for the page count and for the line that opens each page. Callbacks set through
// AcoesJanela and SetFormHandlers record what the window asks of the program logic. QtUi message
// boxes are answered by single-shot timers that act inside their modal loops. Paragraphs empties a
// fresh document's body and adds one paragraph of style 0 with a single text run per string.
Document Paragraphs(std::initializer_list<const char*> texts) {
  Document doc;
  doc.body.blocks.clear();
  for (const char* t : texts) doc.body.blocks.emplace_back(Paragraph{0, {Run::Text(t)}});
  return doc;
}

TEST(JanelaRibbon, TypingAndUndoReachTheShownDocument) {
  JanelaRibbon w;
  Document doc = Paragraphs({"Primeiro parágrafo", "Segundo"});
  w.ShowDocument(&doc);
  w.show();
  w.FocusEditor();
  // The two paragraphs come back as one plain text joined by a newline, so the view holds the
  // whole body in one QTextDocument.
  EXPECT_EQ(w.vista().corpo().toPlainText(), QStringLiteral("Primeiro parágrafo\nSegundo"));

  // Nothing typed: nothing written back.
  const Document before = doc;
  // Flushing with no edits must leave the Document equal to the copy taken just before, so
  // FlushDocument does not rewrite untouched content.
  w.FlushDocument();
  EXPECT_EQ(doc, before);

  // Ctrl+End puts the caret at the end of the last paragraph, so the typed text is appended to
  // block 1.
  QTest::keyClick(&w.vista(), Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(&w.vista(), " editado");
  w.FlushDocument();
  EXPECT_EQ(doc.body.blocks[1].paragraph().PlainText(), "Segundo editado");

  // Undo through the ribbon's action, as Ctrl+Z does.
  w.acao(QStringLiteral("actDesfazer"))->trigger();
  w.FlushDocument();
  EXPECT_EQ(doc.body.blocks[1].paragraph().PlainText(), "Segundo");
  // Panel 3 shows the caret's column counted from 1: "Segundo" has 7 letters, so a caret after it
  // reads "Coluna: 8".
  EXPECT_EQ(w.painel(3).text(), QStringLiteral("Coluna: 8"));
}

TEST(JanelaRibbon, SaveShortcutAndFieldInsertGoToTheLogic) {
  JanelaRibbon w;
  Document doc = Paragraphs({"Texto do documento"});
  int saves = 0;
  std::string item;
  Position caret;
  qt::AcoesJanela acoes;
  // Each callback only records its call, so the test sees exactly what the window hands to the
  // logic.
  acoes.salvar = [&] { ++saves; };
  acoes.inserir_campo = [&](const std::string& i, const Position& p) {
    item = i;
    caret = p;
  };
  w.SetAcoes(acoes);
  w.ShowDocument(&doc);
  w.SetFieldList({"===SISTEMA===", "{{PREFEITO}}", "{{MUNICIPIO}}"});
  w.show();
  // The window must be exposed and active before the key press, or the window-level save shortcut
  // would not fire.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.activateWindow();
  w.FocusEditor();
  // Two Right presses put the caret at offset 2 of block 0, which the field insert must report as
  // its position.
  QTest::keyClick(&w.vista(), Qt::Key_Right);
  QTest::keyClick(&w.vista(), Qt::Key_Right);
  // The window starts in Portuguese: Ctrl+B saves (Ctrl+S underlines).
  QTest::keyClick(&w.vista(), Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(saves, 1);

  // Index 2 is the third list entry, "{{MUNICIPIO}}", so the combo holds every string passed to
  // SetFieldList in the same order, including the first one.
  w.cboInserte().setCurrentIndex(2);
  w.findChild<QPushButton*>(QStringLiteral("BitCopiar"))->click();
  EXPECT_EQ(item, "{{MUNICIPIO}}");
  EXPECT_EQ(caret.block, 0u);
  EXPECT_EQ(caret.offset, 2u);
}

TEST(JanelaRibbon, CtrlWheelZoomsWithinItsLimits) {
  JanelaRibbon w;
  Document doc = Paragraphs({"Texto"});
  w.ShowDocument(&doc);
  w.show();
  // Each step is one wheel notch of 120 eighths of a degree; a negative count turns the wheel
  // down.
  auto roda = [&w](int steps, Qt::KeyboardModifiers mods) {
    const QPointF at(50, 50);
    QWheelEvent e(at, w.vista().viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * steps), Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    // The event goes to the viewport, where the view reads wheel input, not to the window.
    QApplication::sendEvent(w.vista().viewport(), &e);
  };
  roda(1, Qt::ControlModifier);
  // One notch up from the starting zoom gives 110.
  EXPECT_EQ(w.vista().zoom(), 110);
  roda(-2, Qt::ControlModifier);
  // Two notches down give 91, which fits a factor of 1.1 per notch with rounding: 110 / 1.1 / 1.1
  // is about 90.9.
  EXPECT_EQ(w.vista().zoom(), 91);
  roda(1, Qt::NoModifier);
  EXPECT_EQ(w.vista().zoom(), 91) << "a plain wheel scrolls";
  roda(-40, Qt::ControlModifier);
  // Forty notches down would fall far below 10, so 10 is the lower limit where zoom stops.
  EXPECT_EQ(w.vista().zoom(), 10);
}

TEST(JanelaRibbon, PagesBreakAsTheRenderedPagesDo) {
  Document doc;
  doc.body.blocks.clear();
  // About 120 paragraphs of more than one line each fill several A4 pages; the header below takes
  // room from every page as well.
  for (int i = 0; i < 120; ++i)
    doc.body.blocks.emplace_back(
        Paragraph{0, {Run::Text("Parágrafo " + std::to_string(i) + " de um documento longo, com texto bastante para "
                                "ocupar mais de uma linha na largura da página A4.")}});
  doc.header.blocks.emplace_back(Paragraph{1, {Run::Text("CÂMARA MUNICIPAL")}});
  JanelaRibbon w;
  w.ShowDocument(&doc);
  const render::PageLayout layout(doc);
  // More than two pages are needed so that a second sheet exists for the check below.
  ASSERT_GT(layout.page_count(), 2);
  EXPECT_EQ(w.vista().Paginas(), layout.page_count());
  // Panel 1 reports the caret's page out of the total, which must match the reference page count.
  EXPECT_EQ(w.painel(1).text(), QStringLiteral("Página 1 de %1").arg(layout.page_count()));

  // The first line of page 2 starts below the top margin of the second sheet.
  const QTextDocument& body = w.vista().corpo();
  // FolhaNaCena(1) is the second sheet's rectangle in scene coordinates, the space in which the
  // text item's lines are mapped below.
  const QRectF sheet2 = w.vista().FolhaNaCena(1);
  std::optional<double> top;
  // Walks lines in document order and stops at the first one whose scene y reaches the second
  // sheet; this is the first line of page 2.
  for (QTextBlock b = body.begin(); b.isValid() && !top; b = b.next()) {
    const QRectF box = body.documentLayout()->blockBoundingRect(b);
    for (int i = 0; i < b.layout()->lineCount() && !top; ++i) {
      // A line's y is relative to its block, so the block's top is added before mapping from item
      // to scene.
      const double y = w.vista().item().mapToScene(QPointF(0, box.top() + b.layout()->lineAt(i).y())).y();
      if (y >= sheet2.top()) top = y;
    }
  }
  ASSERT_TRUE(top);
  // The page's top margin, converted from millimetres to pixels, must hold above that line, to
  // within half a pixel.
  EXPECT_NEAR(*top, sheet2.top() + render::MmToPx(doc.page.margin_top_mm), 0.5);
}

// The first line of each page of a laid-out body whose page size is one
// page: its paragraph's number and its number in the paragraph.
std::vector<std::pair<int, int>> FirstLineOfEachPage(const QTextDocument& body) {
  // The body is laid out as one tall page, so dividing a line's y by this page height gives the
  // sheet it falls on.
  const double page = body.pageSize().height();
  std::vector<std::pair<int, int>> first;
  for (QTextBlock b = body.begin(); b.isValid(); b = b.next()) {
    const double top = body.documentLayout()->blockBoundingRect(b).top();
    const QTextLayout* layout = b.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
      // A line at y = 2.3 pages gives index 2; the truncation puts any y from 2.0 up to 3.0 on
      // sheet 3.
      const auto index = static_cast<size_t>((top + layout->lineAt(i).y()) / page);
      while (first.size() <= index) first.emplace_back(b.blockNumber(), i);
    }
  }
  // Entry n holds the first line starting on page n or later: if lines sit at 0 and 2.3 pages,
  // pages 1 and 2 both get the second line, so a page with no line of its own still has an entry.
  return first;
}

TEST(VistaPaginas, PagesHoldTheParagraphsTheRenderedPagesHold) {
  // 10 pt Arial has a pitch of 11.5 pt; laid out at screen resolution it
  // shrinks to 9.75 pt with 11.25 pt lines, and pages take more lines.
  Document one_liners;
  one_liners.body.blocks.clear();
  // Three hundred short paragraphs, each one line, test the line count per page alone.
  for (int i = 0; i < 300; ++i)
    one_liners.body.blocks.emplace_back(Paragraph{0, {Run::Text("Item " + std::to_string(i) + ".")}});

  Document indented;
  indented.body.blocks.clear();
  ParaStyle style;
  style.left_indent = 567;
  style.first_indent = 283;
  style.right_indent = 850;
  style.space_after = 120;
  style.alignment = Alignment::kJustify;
  // The new style's index is the size of the list before the push, so it points at the style just
  // added.
  const int style_index = static_cast<int>(indented.styles.para_styles.size());
  indented.styles.para_styles.push_back(style);
  for (int i = 0; i < 90; ++i) {
    std::string text = "Art. " + std::to_string(i) + "º";
    // Word counts vary from 10 to 54 with i, so paragraphs have different lengths and break across
    // pages at varied lines.
    for (int w = 0; w < 10 + (i * 7) % 45; ++w) text += " disposição" + std::string(w % 3 == 0 ? "," : "");
    indented.body.blocks.emplace_back(Paragraph{style_index, {Run::Text(text)}});
  }
  indented.page.margin_left_mm = 30;
  indented.page.margin_right_mm = 20;

  // A ruled grid, which the rendered pages draw themselves, running over
  // pages after paragraphs of which some end at a page's foot with their
  // space after running past it.
  Document grid;
  grid.body.blocks.clear();
  // Style 0 gets space after, so a paragraph ending at a page's foot can have that space run past
  // the bottom margin.
  grid.styles.para_styles[0].space_after = 120;
  for (int i = 0; i < 160; ++i) {
    std::string text;
    // Between 1 and 40 words per paragraph, varying with i.
    for (int w = 0; w < 1 + (i * 7) % 40; ++w) text += "palavra" + std::to_string(w) + " ";
    grid.body.blocks.emplace_back(Paragraph{0, {Run::Text(text)}});
  }
  {
    Table t;
    for (int r = 0; r < 150; ++r) {
      Row row;
      for (int c = 0; c < 3; ++c) {
        Cell cell;
        // The middle column is wider, and every fourth row holds a longer text there, so some rows
        // take two lines.
        cell.width = PreferredWidth::Pixels(c == 1 ? 300 : 100);
        cell.content.blocks = {Paragraph{0, {Run::Text("linha " + std::to_string(r) + (c == 1 && r % 4 == 0
                                                                                          ? " com um texto longo que "
                                                                                            "ocupa duas linhas da célula"
                                                                                          : ""))}}};
        row.cells.push_back(cell);
      }
      t.rows.push_back(row);
    }
    // Rows are ruled with a single 1-wide border and padded horizontally, which the grid's row
    // heights must account for.
    t.cell_border = Border{BorderStyle::kSingle, 1};
    t.cell_padding_h = 2;
    grid.body.blocks.emplace_back(t);
    grid.body.blocks.emplace_back(Paragraph{0, {Run::Text("Fim.")}});
  }

  // Footnotes, whose room at the page's foot moves text on; headings kept
  // with the next paragraph; a table of rows taller than their text.
  Document noted;
  noted.body.blocks.clear();
  {
    // Headings get space before and are kept with the next paragraph, so a heading at a page's
    // foot moves to the next page.
    const int heading = noted.styles.FindOrAddParaStyle(ParaStyle{.space_before = 240, .keep_with_next = true});
    for (int s = 0; s < 12; ++s) {
      noted.body.blocks.emplace_back(Paragraph{heading, {Run::Text("Seção " + std::to_string(s))}});
      for (int i = 0; i < 4 + s % 3; ++i) {
        Paragraph p{0, {Run::Text("Texto da seção " + std::to_string(s) + ", parágrafo " + std::to_string(i) +
                                  ", longo o bastante para ocupar duas linhas na largura do texto da página.")}};
        // The second paragraph of each section carries a footnote of 1 to 4 lines, which takes
        // room from the foot of its page.
        if (i == 1) {
          Story note;
          for (int l = 0; l < 1 + s % 4; ++l)
            note.blocks.emplace_back(Paragraph{0, {Run::Text("Nota " + std::to_string(s) + " linha " + std::to_string(l))}});
          p.runs.push_back(Run::NoteRef(NoteKind::kFootnote, note));
        }
        noted.body.blocks.emplace_back(p);
      }
      // Every fourth section ends with a table whose rows have a fixed height larger than their
      // one line of text.
      if (s % 4 == 3) {
        Table t;
        for (int r = 0; r < 6; ++r) {
          Row row;
          // Row heights cycle through 900, 1200 and 1500 with the row number.
          row.height = 900 + 300 * (r % 3);
          row.cells.resize(2);
          row.cells[0].content.blocks = {Paragraph{0, {Run::Text("linha " + std::to_string(r))}}};
          row.cells[1].content.blocks = {Paragraph{0, {Run::Text("alta")}}};
          t.rows.push_back(row);
        }
        t.cell_border = Border{BorderStyle::kSingle, 1};
        noted.body.blocks.emplace_back(t);
      }
    }
  }

  const struct {
    const char* name;
    // A reference, so the cases point at the documents built above without copying them.
    const Document& doc;
  } cases[] = {{"one-line paragraphs", one_liners},
               {"indented paragraphs across pages", indented},
               {"a ruled grid after them", grid},
               {"footnotes, kept headings and tall rows", noted}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const render::PageLayout layout(c.doc);
    // More than three pages in each case, so breaks past the first page are compared too.
    ASSERT_GT(layout.page_count(), 3);
    qt::VistaPaginas view;
    view.Mostra(&c.doc);
    EXPECT_EQ(view.Paginas(), layout.page_count());
    // The reference's own body is read with the same helper, so both sides use one rule for the
    // first line of a page.
    const auto expected = FirstLineOfEachPage(layout.body());
    // One entry per page is required; otherwise the comparison below could pass with a shorter
    // list.
    ASSERT_EQ(expected.size(), static_cast<size_t>(layout.page_count()));
    EXPECT_EQ(FirstLineOfEachPage(view.corpo()), expected);
  }
}

// Across a page break the caret, a click and a drag land where the text
// is drawn: the last line of page 1 on the first sheet, the first line of
// page 2 on the second.
TEST(VistaPaginas, CaretClicksAndSelectionsLandWhereTheTextIsDrawn) {
  Document doc;
  doc.body.blocks.clear();
  for (int i = 0; i < 200; ++i)
    doc.body.blocks.emplace_back(Paragraph{0, {Run::Text("Linha " + std::to_string(i) + " do texto corrido.")}});
  qt::VistaPaginas view;
  // The size is fixed so that both lines around the break can be brought into the viewport at
  // once.
  view.resize(900, 700);
  view.Mostra(&doc);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.Foca();
  const QTextDocument& body = view.corpo();
  const double pitch = body.pageSize().height();
  QTextBlock last = body.begin();
  while (last.next().isValid() && body.documentLayout()->blockBoundingRect(last.next()).top() < pitch) last = last.next();
  // The block after it is the first to start on page 2.
  const QTextBlock first = last.next();
  ASSERT_TRUE(first.isValid());
  // A point in the middle of the block's (only) line, in the scene.
  const auto middle = [&](const QTextBlock& b) {
    const QRectF box = body.documentLayout()->blockBoundingRect(b);
    const QTextLine line = b.layout()->lineAt(0);
    // Half the line's natural width lands the point inside the text, not past its end.
    return view.item().mapToScene(QPointF(box.left() + line.naturalTextWidth() / 2, box.top() + line.y() + line.height() / 2));
  };
  EXPECT_TRUE(view.FolhaNaCena(0).contains(middle(last)));
  EXPECT_TRUE(view.FolhaNaCena(1).contains(middle(first)));
  // Centering halfway between the two lines brings both of them into the viewport, which the
  // assertion below requires before any click.
  view.centerOn(QPointF(0, (middle(last).y() + middle(first).y()) / 2));
  const QPoint at_last = view.mapFromScene(middle(last)), at_first = view.mapFromScene(middle(first));
  ASSERT_TRUE(view.viewport()->rect().contains(at_last) && view.viewport()->rect().contains(at_first));

  const struct {
    const char* name;
    QTextBlock block;
    QPoint at;
    int page;
  } clicks[] = {{"the last line of page 1", last, at_last, 1}, {"the first line of page 2", first, at_first, 2}};
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.name);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, c.at);
    EXPECT_EQ(view.cursor().block(), c.block);
    // Clicking the middle of the line puts the caret past the line's first position, so it is not
    // set at a block start by some other path.
    EXPECT_GT(view.cursor().positionInBlock(), 0);
    // PaginaDoCursor counts pages from 1.
    EXPECT_EQ(view.PaginaDoCursor(), c.page);
  }

  // A drag from one to the other selects from the one to the other.
  QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at_last);
  // The move is sent as a raw event so that it carries the held left button, which turns it into a
  // drag selection.
  QMouseEvent move(QEvent::MouseMove, QPointF(at_first), view.viewport()->mapToGlobal(QPointF(at_first)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &move);
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at_first);
  const QTextCursor selected = view.cursor();
  // The selection runs from the clicked point on page 1 to the one on page 2.
  EXPECT_EQ(body.findBlock(selected.selectionStart()), last);
  EXPECT_EQ(body.findBlock(selected.selectionEnd()), first);

  // Down from page 1's last line goes to page 2's first.
  QTextCursor c(last);
  // From the end of page 1's last line, Down must cross the page gap and land on the next block.
  c.movePosition(QTextCursor::EndOfBlock);
  view.SetCursor(c);
  QTest::keyClick(view.viewport(), Qt::Key_Down);
  EXPECT_EQ(view.cursor().block(), first);
  EXPECT_EQ(view.PaginaDoCursor(), 2);
}

// Other programs give indents in screen pixels; the body keeps them in its
// device pixels. Through the keys and the ribbon alike.
TEST(VistaPaginas, ClipboardIndentsAreInScreenPixelsOutside) {
  Document doc = Paragraphs({"Primeiro"});
  qt::VistaPaginas view;
  view.Mostra(&doc);
  view.Foca();
  // EscalaCorpo is the ratio from screen pixels to the body's device pixels; the test requires it
  // to be above 1 so the two units differ.
  const double k = view.EscalaCorpo();
  ASSERT_GT(k, 1);
  const auto cola = [&](bool teclado) {
    // The clipboard takes ownership of the mime data once it is set, so a new object is made for
    // each paste.
    auto* mime = new QMimeData;
    mime->setHtml(QStringLiteral("<p>Antes</p><p style=\"margin-left:100px; text-indent:20px\">Colado</p>"));
    QApplication::clipboard()->setMimeData(mime);
    QTextCursor c = view.cursor();
    // The paste goes at the end, so the pasted paragraph becomes the body's last block.
    c.movePosition(QTextCursor::End);
    view.SetCursor(c);
    if (teclado) QTest::keyClick(view.viewport(), Qt::Key_V, Qt::ControlModifier);
    else view.Colar();
  };
  // The paste is done twice, once through Colar and once through Ctrl+V, and both must scale the
  // indents the same way.
  for (bool teclado : {false, true}) {
    SCOPED_TRACE(teclado ? "Ctrl+V" : "Colar");
    cola(teclado);
    const QTextBlock colado = view.corpo().lastBlock();
    ASSERT_TRUE(colado.text().contains(QStringLiteral("Colado")));
    // A 100 px margin from outside becomes 100 * k in the body, and 20 px of first-line indent
    // becomes 20 * k.
    EXPECT_NEAR(colado.blockFormat().leftMargin(), 100 * k, 0.01);
    EXPECT_NEAR(colado.blockFormat().textIndent(), 20 * k, 0.01);
  }
  // Copied out, the indents are screen pixels again.
  QTextCursor c(view.corpo().lastBlock().previous());
  c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  view.SetCursor(c);
  QTest::keyClick(view.viewport(), Qt::Key_C, Qt::ControlModifier);
  const QString html = QApplication::clipboard()->mimeData()->html();
  // Copying out divides the body's indents by k again, so the html reads 100px as it did when
  // pasted.
  EXPECT_TRUE(html.contains(QStringLiteral("margin-left:100px"))) << html.toStdString();
  // The plain text keeps the two selected paragraphs, joined by a newline.
  EXPECT_EQ(QApplication::clipboard()->mimeData()->text(), QStringLiteral("ColadoAntes\nColado"));
}

// Drops `mime` at the end of the view's text as a copy from `source` (null:
// another program).
void SoltaNoFim(qt::VistaPaginas& view, QMimeData& mime, QWidget* source) {
  // A synthetic drop offering copy only, so the dragged source is never asked to remove text.
  QGraphicsSceneDragDropEvent drop(QEvent::GraphicsSceneDrop);
  drop.setMimeData(&mime);
  drop.setSource(source);
  drop.setPossibleActions(Qt::CopyAction);
  drop.setProposedAction(Qt::CopyAction);
  drop.setDropAction(Qt::CopyAction);
  // The bottom-right corner of the item's bounds lies past the end of the text, so the drop lands
  // at its end.
  drop.setPos(view.item().boundingRect().bottomRight());
  // Sent through the scene straight to the text item, without a real drag.
  view.scene()->sendEvent(&view.item(), &drop);
}

// Dropped HTML lands with its indents scaled like pasted HTML: other
// programs' drags and the view's own carry screen pixels alike.
TEST(VistaPaginas, DroppedIndentsAreScaledFromScreenPixels) {
  Document doc = Paragraphs({"Primeiro"});
  qt::VistaPaginas view;
  view.Mostra(&doc);
  view.Foca();
  const double k = view.EscalaCorpo();
  // A null source stands for a drag from another program; the view's viewport as source stands for
  // a drag inside the view.
  for (const bool de_fora : {true, false}) {
    SCOPED_TRACE(de_fora ? "another program" : "inside the view");
    QMimeData mime;
    mime.setHtml(QStringLiteral("<p>Antes</p><p style=\"margin-left:100px\">Solto</p>"));
    // The mime data also carries the rich-text format with the same unscaled margin; the result
    // must come out scaled either way.
    mime.setData(QStringLiteral("application/x-qrichtext"), "<p style=\"margin-left:100px\">Solto</p>");
    SoltaNoFim(view, mime, de_fora ? nullptr : view.viewport());
    const QTextBlock solto = view.corpo().lastBlock();
    ASSERT_TRUE(solto.text().contains(QStringLiteral("Solto")));
    EXPECT_NEAR(solto.blockFormat().leftMargin(), 100 * k, 0.01);
    // The drop must not rewrite the caller's mime data; its html is unchanged afterwards.
    EXPECT_EQ(mime.html(), QStringLiteral("<p>Antes</p><p style=\"margin-left:100px\">Solto</p>"));
  }
}

// A drag of the selection carries what a copy does, screen pixels; a move
// out removes the text. Pressing outside the selection starts no drag.
TEST(VistaPaginas, DraggedSelectionSpeaksScreenPixels) {
  Document doc = Paragraphs({"Primeiro", "Recuado", "Fica"});
  ParaStyle recuo;
  // Paragraph 1 takes this style, so it has a known indent to trace through the drag.
  recuo.left_indent = 1440;  // an inch: 96 screen pixels
  doc.styles.para_styles.push_back(recuo);
  doc.body.blocks[1].paragraph().style = static_cast<int>(doc.styles.para_styles.size()) - 1;
  qt::VistaPaginas view;
  view.Mostra(&doc);
  view.Foca();
  const double k = view.EscalaCorpo();
  int drags = 0;
  QMimeData dados;
  Qt::DropActions acoes;
  // Runs in place of the real drag loop: it counts drags, copies every format out of the drag's
  // own mime data and reports a move, as if the text were dropped in another program.
  view.executa_arrasto = [&](QDrag& drag, Qt::DropActions possiveis) {
    ++drags;
    for (const QString& formato : drag.mimeData()->formats()) dados.setData(formato, drag.mimeData()->data(formato));
    acoes = possiveis;
    return Qt::MoveAction;
  };
  // The indented paragraph and the paragraph break before it.
  QTextCursor c(view.corpo().firstBlock());
  c.movePosition(QTextCursor::EndOfBlock);
  c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  view.SetCursor(c);

  // Presses at the second letter of a paragraph and moves the mouse on.
  auto press_and_move = [&](const QTextBlock& block) {
    const QRectF box = view.corpo().documentLayout()->blockBoundingRect(block);
    const QTextLine line = block.layout()->lineAt(0);
    // Cursor x of 1 plus two pixels lands just past the first letter, inside the line.
    const QPointF at = box.topLeft() + QPointF(line.cursorToX(1) + 2, line.y() + line.height() / 2);
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setWidget(view.viewport());
    press.setPos(at);
    press.setButton(Qt::LeftButton);
    press.setButtons(Qt::LeftButton);
    // Screen positions 40 apart, matching the 40-pixel move in scene coordinates, so the move
    // counts as a drag.
    press.setScreenPos(QPoint(200, 200));
    press.setButtonDownScreenPos(Qt::LeftButton, QPoint(200, 200));
    press.setButtonDownPos(Qt::LeftButton, at);
    view.scene()->sendEvent(&view.item(), &press);
    QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
    move.setWidget(view.viewport());
    move.setPos(at + QPointF(40, 0));
    move.setButtons(Qt::LeftButton);
    move.setScreenPos(QPoint(240, 200));
    move.setButtonDownScreenPos(Qt::LeftButton, QPoint(200, 200));
    move.setButtonDownPos(Qt::LeftButton, at);
    view.scene()->sendEvent(&view.item(), &move);
  };
  // The last block, "Fica", is outside the selection, so pressing there must start no drag.
  press_and_move(view.corpo().lastBlock());
  EXPECT_EQ(drags, 0) << "pressed outside the selection";

  // The press on "Fica" moved the caret, so the selection is set again before the second try.
  view.SetCursor(c);
  press_and_move(c.block());
  ASSERT_EQ(drags, 1);
  // The drag offers a move, which is what lets the drop remove the text here.
  EXPECT_TRUE(acoes & Qt::MoveAction);
  QTextDocument fora;
  fora.setHtml(dados.html());
  EXPECT_EQ(fora.lastBlock().text(), QStringLiteral("Recuado"));
  // The indent leaves in screen pixels: the 1440 of the style reads as 96, whatever k is.
  EXPECT_NEAR(fora.lastBlock().blockFormat().leftMargin(), 96, 0.5);
  // The rich-text format is left out, so receivers read only the html with screen-pixel indents.
  EXPECT_FALSE(dados.hasFormat(QStringLiteral("application/x-qrichtext")));
  // Moved to another program: gone from here.
  EXPECT_EQ(view.corpo().toPlainText(), QStringLiteral("Primeiro\nFica"));

  // Dropped back into the view, the paragraph has its indent again.
  SoltaNoFim(view, dados, view.viewport());
  const QTextBlock volta = view.corpo().lastBlock();
  ASSERT_EQ(volta.text(), QStringLiteral("Recuado"));
  // The indent is scaled from screen pixels back to the body: 96 * k.
  EXPECT_NEAR(volta.blockFormat().leftMargin(), 96 * k, 0.5);
}

// Dark pixels in the bottom margin of the first sheet, as the view shows it.
int TintaNaMargemInferior(JanelaRibbon& w, const Document& doc) {
  qt::VistaPaginas& v = w.vista();
  const QRectF sheet = v.FolhaNaCena(0);
  // The band is the full sheet width and as tall as the bottom margin, ending at the sheet's
  // bottom edge.
  const QRectF band(sheet.left(), sheet.bottom() - render::MmToPx(doc.page.margin_bottom_mm), sheet.width(),
                    render::MmToPx(doc.page.margin_bottom_mm));
  // Shrunk by 2 pixels on each side so the sheet's edge is not counted as ink.
  const QRect at = v.mapFromScene(band).boundingRect().adjusted(2, 2, -2, -2);
  const QImage image = v.viewport()->grab().toImage();
  int dark = 0;
  // The rectangle is clamped to the grabbed image, so parts of the band outside the viewport are
  // skipped.
  for (int y = std::max(0, at.top()); y <= std::min(image.height() - 1, at.bottom()); ++y)
    for (int x = std::max(0, at.left()); x <= std::min(image.width() - 1, at.right()); ++x)
      if (qGray(image.pixel(x, y)) < 128) ++dark;
  return dark;
}

TEST(JanelaRibbon, PageNumbersFollowTheTypeSettings) {
  Document doc = Paragraphs({"Uma página"});
  std::string numero = "0";
  qt::AcoesJanela acoes;
  // The numbering is read from the captured string each time it is asked for, so changing numero
  // later changes what is drawn.
  acoes.numeracao = [&numero] {
    render::PageNumbering n;
    n.numero_pagina = numero;
    return n;
  };
  JanelaRibbon w;
  w.SetAcoes(acoes);
  w.resize(1000, 1000);
  w.ShowDocument(&doc);
  w.show();
  // At 30% the whole sheet fits in the 1000 by 1000 window, which the assertion below checks.
  w.vista().SetZoom(30);
  QApplication::processEvents();
  // The sheet lies wholly in view.
  ASSERT_TRUE(w.vista().viewport()->rect().contains(
      w.vista().mapFromScene(w.vista().FolhaNaCena(0)).boundingRect()));
  // With numero "0" the bottom margin holds no ink at all.
  EXPECT_EQ(TintaNaMargemInferior(w, doc), 0);
  numero = "2";
  // A repaint is forced, since the view has no other cause to ask for the numbering again.
  w.vista().viewport()->update();
  QApplication::processEvents();
  EXPECT_GT(TintaNaMargemInferior(w, doc), 0) << "\"1 de 1\" in the bottom margin";
}

TEST(JanelaRibbon, StatusBarPanelsAndCoverFollowThePortCalls) {
  JanelaRibbon w;
  w.show();
  // Panels are addressed by index, and each keeps the text given to it.
  w.SetStatusPanel(5, "Exercício: 2026");
  w.SetStatusPanel(6, "ADMIN");
  w.SetStatusPanel(9, "Câmara Municipal de Vila Serena");
  EXPECT_EQ(w.painel(5).text(), QStringLiteral("Exercício: 2026"));
  EXPECT_EQ(w.painel(6).text(), QStringLiteral("ADMIN"));
  EXPECT_EQ(w.painel(9).text(), QStringLiteral("Câmara Municipal de Vila Serena"));
  w.SetCaption("[ 12/2026  (LEI ORDINÁRIA) ] - Editor Tarvenel Software");
  EXPECT_EQ(w.windowTitle(), QStringLiteral("[ 12/2026  (LEI ORDINÁRIA) ] - Editor Tarvenel Software"));

  // The cover starts hidden.
  EXPECT_FALSE(w.pnlEsconde().isVisible());
  CoverState cover;
  cover.visible = true;
  cover.bars = true;
  // Total and done go to the batch progress bar as its maximum and its value.
  cover.total = 4;
  cover.done = 1;
  cover.documento = "Decreto 3/2026";
  cover.contato = "Maria da Silva";
  w.SetCover(cover);
  EXPECT_TRUE(w.pnlEsconde().isVisible());
  EXPECT_TRUE(w.pnlBarras().isVisible());
  EXPECT_EQ(w.lblDoc().text(), QStringLiteral("Decreto 3/2026"));
  EXPECT_EQ(w.lblContato().text(), QStringLiteral("Maria da Silva"));
  EXPECT_EQ(w.ProgressLote().maximum(), 4);
  EXPECT_EQ(w.ProgressLote().value(), 1);
  // The cover lies over the whole work area.
  EXPECT_EQ(w.pnlEsconde().geometry(), w.centralWidget()->rect());

  // A second cover with no bars replaces the first: the bar panel hides and the caption label
  // takes the new text.
  CoverState view;
  view.visible = true;
  view.caption = "Visualizando Documento...";
  w.SetCover(view);
  EXPECT_FALSE(w.pnlBarras().isVisible());
  EXPECT_EQ(w.lblCaptionCapa().text(), QStringLiteral("Visualizando Documento..."));
  // SetCoverVisible hides the cover without a new CoverState.
  w.SetCoverVisible(false);
  EXPECT_FALSE(w.pnlEsconde().isVisible());

  w.SetPanelVisible(WindowPanel::kFieldInsert, false);
  w.SetPanelVisible(WindowPanel::kDataTree, false);
  EXPECT_FALSE(w.GroupBoxInserir().isVisible());
  EXPECT_FALSE(w.PnlDados().isVisible());
  // The menu panel stays visible until it is hidden on its own.
  EXPECT_TRUE(w.pnMenu().isVisible());
  w.SetPanelVisible(WindowPanel::kMenu, false);
  EXPECT_FALSE(w.pnMenu().isVisible());

  w.SetDataTree({{"ENTIDADE", {"PREFEITO", "MUNICIPIO"}}, {"DOCUMENTO", {"NUMERO"}}});
  ASSERT_EQ(w.TreeView1().topLevelItemCount(), 2);
  // Only the first top-level item of the tree is expanded.
  EXPECT_TRUE(w.TreeView1().topLevelItem(0)->isExpanded());
  EXPECT_FALSE(w.TreeView1().topLevelItem(1)->isExpanded());
  w.SetDictionaryChecked(true);
  // The dictionary box reads back the state it was set to.
  EXPECT_TRUE(w.NaoCarregarDicionario());
}

// A+ and A− take each run of the selection one step along the size list;
// beyond its ends, one point.
TEST(JanelaRibbon, GrowAndShrinkStepEachRunAlongTheSizeList) {
  JanelaRibbon w;
  Document doc;
  doc.body.blocks.clear();
  auto estilo = [&doc](double pt) {
    TextStyle t;
    t.size_pt = pt;
    // FindOrAddTextStyle returns the index of a style with the given size, which the runs below
    // use.
    return doc.styles.FindOrAddTextStyle(t);
  };
  doc.body.blocks.emplace_back(Paragraph{
      0, {tav::Run::Text("dez ", estilo(10)), tav::Run::Text("doze ", estilo(12)), tav::Run::Text("sete", estilo(7))}});
  w.ShowDocument(&doc);
  auto tamanhos = [&] {
    // Each read flushes first, so the sizes come from the Document, not from the view.
    w.FlushDocument();
    std::vector<double> out;
    for (const tav::Run& r : doc.body.blocks.front().as_paragraph()->runs)
      out.push_back(doc.styles.text_styles[r.style].size_pt);
    return out;
  };
  QTextCursor c = w.vista().cursor();
  // Selects the whole paragraph, so each of its three runs is changed.
  c.setPosition(0);
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  w.vista().SetCursor(c);
  w.acao(QStringLiteral("actAumentaFonte"))->trigger();
  // 10 goes to 11 and 12 to 14, their neighbours on the size list; 7 lies below the list's first
  // entry and gains one point.
  EXPECT_EQ(tamanhos(), (std::vector<double>{11, 14, 8}));
  // The selection is set again before shrinking, so all three runs are selected once more.
  w.vista().SetCursor(c);
  for (int i = 0; i < 3; ++i) w.acao(QStringLiteral("actDiminuiFonte"))->trigger();
  // Three steps down: 11 to 10, 9, 8; 14 to 12, 11, 10; 8 to 7, 6, 5, one point per step below the
  // list's start.
  EXPECT_EQ(tamanhos(), (std::vector<double>{8, 10, 5}));
}

// The standard captions follow the chosen language; the window's own stay.
TEST(JanelaRibbon, LanguageChangesTheStandardCaptionsOnly) {
  JanelaRibbon w;
  Document doc = Paragraphs({"um", "dois"});
  w.ShowDocument(&doc);
  auto* ribbon = w.findChild<QTabWidget*>(QStringLiteral("Ribbon1"));
  ASSERT_NE(ribbon, nullptr);
  auto aba = [&](const char* nome) {
    // Finds a tab page by its object name and returns that tab's caption.
    return ribbon->tabText(ribbon->indexOf(ribbon->findChild<QWidget*>(QString::fromLatin1(nome))));
  };
  auto legenda = [&](const char* grupo) {
    auto* g = ribbon->findChild<QWidget*>(QString::fromLatin1(grupo));
    // Only a direct child label of the group is taken, so labels of the group's buttons are not
    // read.
    auto* l = g ? g->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return l ? l->text() : QString();
  };
  auto* rascunho = w.findChild<QWidget*>(QStringLiteral("btnLayoutRascunho"));
  ASSERT_NE(rascunho, nullptr);
  struct Caso {
    const char* idioma;
    const char* tabela;
    const char* bordas;
    const char* sair;
    const char* dica;
    const char* pagina;
  };
  // Standard captions change with the language, while the page panel reads "Página" in both
  // Spanish and Portuguese.
  const Caso casos[] = {
      {"en", "Table", "Borders", "Exit", "Draft", "Page 1 of 1"},
      {"es", "Tabla", "Bordes", "Salir", "Borrador", "Página 1 de 1"},
      {"xx", "Tabela", "Bordas", "Sair", "Rascunho", "Página 1 de 1"},  // unknown: Portuguese
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.idioma);
    w.Localiza(QString::fromLatin1(k.idioma));
    EXPECT_EQ(aba("PaginaTabela"), QString::fromUtf8(k.tabela));
    EXPECT_EQ(legenda("grpTabelaBorders"), QString::fromUtf8(k.bordas));
    EXPECT_EQ(w.acao(QStringLiteral("actExit"))->text(), QString::fromUtf8(k.sair));
    EXPECT_EQ(rascunho->toolTip(), QString::fromUtf8(k.dica));
    EXPECT_EQ(w.painel(1).text(), QString::fromUtf8(k.pagina));
    // The window's own captions stay Portuguese in every language.
    EXPECT_EQ(aba("PaginaInicial"), QStringLiteral("Página Inicial"));
    EXPECT_EQ(legenda("grpDicionario"), QStringLiteral("Dicionário"));
  }
  // Although "xx" was the last language asked for, the window records "pt_BR", so an unknown code
  // is kept as Portuguese.
  EXPECT_EQ(w.idioma(), QStringLiteral("pt_BR"));
}

// The menus' commands and the buttons that open them follow the language
// too; the window's own (the pen's styles, save, the template's commands)
// stay Portuguese, and back in Portuguese all read as they did.
TEST(JanelaRibbon, LanguageRecaptionsMenusAndKeepsTheWindowsOwn) {
  JanelaRibbon w;
  auto texto = [&](const char* nome) {
    // An action is looked up first and then a tool button of that name; "(nenhum)" makes a name
    // with neither fail the comparison.
    if (QAction* a = w.acao(QString::fromLatin1(nome))) return a->text();
    auto* b = w.findChild<QToolButton*>(QString::fromLatin1(nome));
    return b ? b->text() : QStringLiteral("(nenhum)");
  };
  struct Caso {
    const char* nome;
    const char* pt;
    const char* en;
  };
  const Caso casos[] = {
      {"btnCorPagina", "Cor da Página", "Page Color"},
      {"actCorPaginaMais", "Mais Cores...", "More Colors..."},
      {"btnEstiloBorda", "Estilo da Borda", "Border Style"},
      {"actBordaCor", "Cor da Borda...", "Border Color..."},
      {"btnAlinharCelula", "Alinhar na Célula", "Cell Alignment"},
      {"actCelulaCentro", "Centro", "Center"},
      {"actIdioma", "Idioma", "Language"},
      {"actBordaEstiloSimples", "Simples", "Simples"},
      {"rvActionSave1", "Salvar", "Salvar"},
      {"actInsertCabecalho", "Inserir Cabeçalho/ Rodapé do Modelo", "Inserir Cabeçalho/ Rodapé do Modelo"},
  };
  // Portuguese runs after English, so the captions must read as before once the language comes
  // back.
  for (const char* idioma : {"en", "pt_BR"}) {
    w.Localiza(QString::fromLatin1(idioma));
    for (const Caso& k : casos) {
      SCOPED_TRACE(std::string(idioma) + " " + k.nome);
      EXPECT_EQ(texto(k.nome), QString::fromUtf8(idioma == std::string("en") ? k.en : k.pt));
    }
  }
  // The hint of a command follows its caption.
  EXPECT_EQ(w.acao(QStringLiteral("actBordaCor"))->statusTip(), QStringLiteral("Cor da Borda..."));
}

TEST(JanelaRibbon, ManagementModesShowTheDataPanelAndHideTheFieldGroup) {
  // The window reads a mode from the string given to its constructor; with this one, the data
  // panel shows and the field group is hidden.
  JanelaRibbon compras("KORV_COMPRAS");
  compras.show();
  EXPECT_TRUE(compras.PnlDados().isVisible());
  EXPECT_FALSE(compras.GroupBoxInserir().isVisible());
  // With this string the field group shows.
  JanelaRibbon secretaria("ZLQ");
  secretaria.show();
  EXPECT_TRUE(secretaria.GroupBoxInserir().isVisible());
}

// Presses the button labelled `label` of the next message box, and keeps
// what the box showed.
struct Resposta {
  // Holds the label of the button to press and, once it fires, what the box showed.
  explicit Resposta(QString l) : label(std::move(l)) {}
  QString label;
  QString caption, text;
  QStringList buttons;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  void Arma() {
    // A zero-delay timer posted before the box opens fires inside the box's modal event loop,
    // where the box is the active modal widget.
    QTimer::singleShot(0, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // Inside the lambda, ASSERT_NE only leaves the lambda; the failure is still recorded for the
      // test.
      ASSERT_NE(box, nullptr);
      caption = box->windowTitle();
      text = box->text();
      icon = box->icon();
      // All captions are kept before any click, since clicking closes the box.
      for (QAbstractButton* b : box->buttons()) buttons << b->text();
      for (QAbstractButton* b : box->buttons())
        if (b->text() == label) b->click();
    });
  }
};

TEST(QtUi, MessageBoxesAnswerWithTheButtonPressed) {
  QtUi ui;
  {
    // The Resposta must outlive the call to ShowMessage, because the timer writes into it through
    // this.
    Resposta r(QStringLiteral("&Não"));
    r.Arma();
    const MsgAnswer a = ui.ShowMessage({"Atenção", "Deseja Salvar Documento Aberto?", MsgIcon::kQuestion,
                                        MsgButtons::kYesNo, true});
    EXPECT_EQ(a, MsgAnswer::kNo);
    EXPECT_EQ(r.caption, QStringLiteral("Atenção"));
    EXPECT_EQ(r.text, QStringLiteral("Deseja Salvar Documento Aberto?"));
    EXPECT_EQ(r.icon, QMessageBox::Question);
  }
  {
    // Relabelled buttons answer as the buttons they stand for; "\r" breaks lines.
    Resposta r(QStringLiteral("Do S&istema"));
    r.Arma();
    // The three labels replace Yes, No and Cancel in order.
    MessageRequest req{"Importar", "De onde?\r\rEscolha", MsgIcon::kQuestion, MsgButtons::kYesNoCancel, true,
                       {"Do &Disco", "Do S&istema", "Cancelar"}};
    // Pressing the second label answers as No.
    EXPECT_EQ(ui.ShowMessage(req), MsgAnswer::kNo);
    EXPECT_TRUE(r.buttons.contains(QStringLiteral("Do &Disco")));
    // Each "\r" in the text becomes a line break: "\r\r" shows as an empty line.
    EXPECT_EQ(r.text, QStringLiteral("De onde?\n\nEscolha"));
  }
  {
    // Esc on the close question cancels the close; it never throws the edits away.
    QStringList botoes;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      for (QAbstractButton* b : box->buttons()) botoes << b->text();
      // Escape goes to the box itself, just as a user pressing it would.
      QTest::keyClick(box, Qt::Key_Escape);
    });
    // The save question on closing asks Yes, No or Cancel, and Escape answers Cancel.
    EXPECT_EQ(ui.ShowMessage(PerguntaSalvarAoFechar()), MsgAnswer::kCancel);
    EXPECT_TRUE(botoes.contains(QStringLiteral("&Sim")));
    EXPECT_TRUE(botoes.contains(QStringLiteral("&Não")));
    EXPECT_TRUE(botoes.contains(QStringLiteral("Cancelar")));
  }
}

TEST(QtUi, ProgressWindowsShowTitleAndPercentage) {
  QtUi ui;
  // Total 8 and done 2 give 2 / 8 = 25 %, shown with a space before the sign.
  ui.SetProgress({true, "Carregando Itens...", true, 8, 2});
  qt::JanelaProgresso& p = ui.Carregando();
  EXPECT_TRUE(p.isVisible());
  EXPECT_EQ(p.size(), QSize(395, 98));
  EXPECT_EQ(p.titulo()->text(), QStringLiteral("Carregando Itens..."));
  EXPECT_EQ(p.percentual()->text(), QStringLiteral("25 %"));
  // An empty request hides the window.
  ui.SetProgress({});
  EXPECT_FALSE(p.isVisible());

  ui.SetDictionaryProgress(true, " Abrindo Dicionário ...");
  EXPECT_TRUE(ui.Dicionario().isVisible());
  // The dictionary window shows no bar for this call.
  EXPECT_FALSE(ui.Dicionario().barra()->isVisible());
  ui.SetDictionaryProgress(false, "");
  EXPECT_FALSE(ui.Dicionario().isVisible());
}

TEST(JanelaRibbon, RunShowsFiresTimersAndEndsWhenAsked) {
  {
    JanelaRibbon w;
    std::vector<std::string> seen;
    // The show handler runs when Run starts the window; the second handler is asked when the
    // window closes.
    w.SetFormHandlers(
        [&] {
          seen.push_back("show");
          w.StartOneShotTimer(10, [&] {
            seen.push_back("timer");
            // EndProgram's code becomes Run's return value.
            w.EndProgram(3);
          });
        },
        [&] {
          seen.push_back("close");
          return true;
        });
    // Run blocks until the program ends and returns 3, the code given to EndProgram.
    EXPECT_EQ(w.Run(), 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"show", "timer"})) << "an ended program runs no close handler";
  }
  {
    // Closed by the user: the close handler runs once.
    JanelaRibbon w;
    int closes = 0;
    // The close is made by the window itself, as a user would, after the show handler schedules
    // it.
    w.SetFormHandlers([&] { QTimer::singleShot(10, &w, [&] { w.close(); }); },
                      [&] {
                        ++closes;
                        return true;
                      });
    // A window closed this way makes Run return 0.
    EXPECT_EQ(w.Run(), 0);
    EXPECT_EQ(closes, 1);
  }
  {
    // A close the user cancels keeps the window open; the next one asks again.
    JanelaRibbon w;
    int closes = 0;
    bool aberta_apos_cancelar = false;
    w.SetFormHandlers(
        [&] {
          QTimer::singleShot(10, &w, [&] {
            w.close();
            // The first close is refused by the handler returning false, so the window is still
            // visible here.
            aberta_apos_cancelar = w.isVisible();
            w.close();
          });
        },
        [&] { return ++closes > 1; });
    EXPECT_EQ(w.Run(), 0);
    EXPECT_TRUE(aberta_apos_cancelar);
    // The handler ran once per close attempt: two in all.
    EXPECT_EQ(closes, 2);
  }
}

// "Sair" turns live spelling off only once the close goes ahead: a close
// the user cancels leaves it on.
TEST(JanelaRibbon, ExitTurnsSpellingOffOnlyWhenTheWindowCloses) {
  qt::JanelaRibbon w;
  int desligada = 0;
  qt::AcoesJanela a;
  a.desativa_ortografia = [&desligada] { ++desligada; };
  // The actions are moved into the window; the callback still writes to the counter it captured.
  w.SetAcoes(std::move(a));
  bool fecha = false;
  // The close handler's answer is read from fecha at each call, so the test decides whether a
  // close goes ahead.
  w.SetFormHandlers([] {}, [&fecha] { return fecha; });
  w.show();
  // Exit asks for a close; with fecha false the handler refuses it.
  w.acao(QStringLiteral("actExit"))->trigger();
  // Spelling is not turned off by a refused close, and the window stays visible.
  EXPECT_EQ(desligada, 0);
  EXPECT_TRUE(w.isVisible());
  fecha = true;
  // With fecha true the handler lets the close go ahead, so spelling is turned off once and the
  // window hides.
  w.acao(QStringLiteral("actExit"))->trigger();
  EXPECT_EQ(desligada, 1);
  EXPECT_FALSE(w.isVisible());
}

}  // namespace
}  // namespace tav
