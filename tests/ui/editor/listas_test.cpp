// Lists in the editing view, offscreen: the ribbon's toggles, Tab and
// Shift+Tab, Enter on an empty item and Backspace at an item's start, each
// one undo step, and the lists the document gets back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAction>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "doc/lists.h"
#include "render/list_labels.h"
#include "ui/editor/janela_ribbon.h"
#include "ui/editor/vista_paginas.h"

namespace tav {
namespace {

using qt::JanelaRibbon;

std::vector<std::string> Rotulos(QTextDocument& d) {
  std::vector<std::string> out;
  for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) out.push_back(render::ListLabelOf(b));
  return out;
}

void Caret(JanelaRibbon& w, int block, bool end = false) {
  QTextCursor c(w.vista().corpo().findBlockByNumber(block));
  if (end) c.movePosition(QTextCursor::EndOfBlock);
  w.vista().SetCursor(c);
}

TEST(Listas, NumberingTabEnterBackspaceAndUndo) {
  JanelaRibbon w;
  Document doc;
  doc.body.blocks.clear();
  for (const char* t : {"Objeto", "Prazo", "Valor"}) doc.body.blocks.emplace_back(Paragraph{0, {Run::Text(t)}});
  w.ShowDocument(&doc);
  w.show();
  QTextDocument& d = w.vista().corpo();
  QAction* numeracao = w.acao(QStringLiteral("actNumeracao"));
  QAction* marcadores = w.acao(QStringLiteral("actMarcadores"));
  ASSERT_TRUE(numeracao && marcadores);

  QTextCursor tudo(&d);
  tudo.select(QTextCursor::Document);
  w.vista().SetCursor(tudo);
  numeracao->trigger();
  EXPECT_EQ(Rotulos(d), (std::vector<std::string>{"1.", "2.", "3."}));
  EXPECT_EQ(d.toPlainText(), QStringLiteral("Objeto\nPrazo\nValor"));  // labels are not text
  Caret(w, 1);
  EXPECT_TRUE(numeracao->isChecked());
  EXPECT_FALSE(marcadores->isChecked());

  // Tab at the start of the second item: one level down.
  QTest::keyClick(&w.vista(), Qt::Key_Tab);
  EXPECT_EQ(Rotulos(d), (std::vector<std::string>{"1.", "a.", "2."}));
  EXPECT_EQ(d.toPlainText(), QStringLiteral("Objeto\nPrazo\nValor"));
  w.FlushDocument();
  EXPECT_EQ(ListLabels(doc, doc.body), (std::vector<std::string>{"1.", "a.", "2."}));
  ASSERT_EQ(doc.body.blocks.size(), 3u);
  EXPECT_EQ(doc.body.blocks[1].paragraph().list_level, 1);
  EXPECT_EQ(doc.styles.para_styles.at(doc.body.blocks[1].paragraph().style).left_indent, 1440);
  EXPECT_EQ(doc.styles.para_styles.at(doc.body.blocks[1].paragraph().style).first_indent, -360);
  // Shift+Tab brings it back; undo twice: back to level 1, then to 0.
  QTest::keyClick(&w.vista(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(Rotulos(d), (std::vector<std::string>{"1.", "2.", "3."}));
  d.undo();
  EXPECT_EQ(Rotulos(d), (std::vector<std::string>{"1.", "a.", "2."}));
  d.undo();
  EXPECT_EQ(Rotulos(d), (std::vector<std::string>{"1.", "2.", "3."}));

  // Enter at the end of the last item opens a fourth; Enter on that empty
  // item ends the list.
  Caret(w, 2, true);
  QTest::keyClick(&w.vista(), Qt::Key_Return);
  EXPECT_EQ(Rotulos(d), (std::vector<std::string>{"1.", "2.", "3.", "4."}));
  QTest::keyClick(&w.vista(), Qt::Key_Return);
  EXPECT_EQ(Rotulos(d), (std::vector<std::string>{"1.", "2.", "3.", ""}));
  EXPECT_EQ(d.blockCount(), 4);

  // Backspace at the start of the second item takes its label away first;
  // the numbers after it move up; undo gives it back.
  Caret(w, 1);
  QTest::keyClick(&w.vista(), Qt::Key_Backspace);
  EXPECT_EQ(Rotulos(d), (std::vector<std::string>{"1.", "", "2.", ""}));
  EXPECT_EQ(d.toPlainText(), QStringLiteral("Objeto\nPrazo\nValor\n"));
  d.undo();
  EXPECT_EQ(Rotulos(d), (std::vector<std::string>{"1.", "2.", "3.", ""}));

  // Numeração again on items of a numbered list removes the list.
  tudo = QTextCursor(&d);
  tudo.setPosition(0);
  tudo.setPosition(d.findBlockByNumber(2).position() + 1, QTextCursor::KeepAnchor);
  w.vista().SetCursor(tudo);
  numeracao->trigger();
  EXPECT_EQ(Rotulos(d), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_FALSE(numeracao->isChecked());
  d.undo();
  EXPECT_EQ(Rotulos(d), (std::vector<std::string>{"1.", "2.", "3.", ""}));

  // Marcadores on the last paragraph: a bullet list of its own.
  Caret(w, 3);
  marcadores->trigger();
  EXPECT_EQ(Rotulos(d).back(), "\u2022");
  EXPECT_TRUE(marcadores->isChecked());
}

}  // namespace
}  // namespace tav
