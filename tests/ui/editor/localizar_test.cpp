// The clerk's editing: the find and replace bar, the table keys, the
// shortcuts of each language, Qt's own texts and the status panels.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTimer>

#include "ui/editor/janela_ribbon.h"
#include "ui/editor/localizar_barra.h"
#include "ui/editor/ribbon.h"
#include "ui/editor/tabela_teclado.h"
#include "ui/editor/vista_paginas.h"

namespace tav {
namespace {

using qt::JanelaRibbon;
using qt::LocalizarBarra;
using qt::OpcoesBusca;

// Builds a model whose body holds exactly one plain paragraph per given text; the default body
// block is cleared first so the view's block numbers and positions start with the first text.
Document Paragraphs(std::initializer_list<const char*> texts) {
  Document doc;
  doc.body.blocks.clear();
  for (const char* t : texts) doc.body.blocks.emplace_back(Paragraph{0, {Run::Text(t)}});
  return doc;
}

// A one-paragraph story, used as a table cell's content or as a header or footer.
Story Linha(const char* t) {
  Story s;
  s.blocks.emplace_back(Paragraph{0, {Run::Text(t)}});
  return s;
}

// Each case gives a text, a needle and options, and the exact (start, length) pairs expected, in
// QString units. Example: "ata" in "Ata da Câmara, ata final" finds 0 and 15 by default, but only
// 15 once case matters.
TEST(Ocorrencias, OptionsDecideWhatMatches) {
  struct Caso {
    const char* texto;
    const char* agulha;
    OpcoesBusca opcoes;
    std::vector<std::pair<int, int>> achados;
  };
  // From the cases, an empty OpcoesBusca ignores case but not accents. "acentos" drops the accent
  // difference, so "acao" also finds "Ação". "palavras" keeps only whole words: "leilão" and
  // "Lei_1" are skipped, so the underscore counts as part of a word. Matches do not overlap: "aa"
  // in "aaaa" gives 0 and 2, not also 1. An empty needle gives no matches.
  const Caso casos[] = {
      {"Ata da Câmara, ata final", "ata", {}, {{0, 3}, {15, 3}}},
      {"Ata da Câmara, ata final", "ata", {.maiusculas = true}, {{15, 3}}},
      {"Ação e acao", "AÇÃO", {}, {{0, 4}}},
      {"Ação e acao", "acao", {.acentos = true}, {{0, 4}, {7, 4}}},
      {"Ação e acao", "ACAO", {.maiusculas = true, .acentos = true}, {}},
      {"lei, leilão e Lei_1 e lei", "lei", {.palavras = true}, {{0, 3}, {22, 3}}},
      {"município e municipio", "MUNICÍPIO", {.palavras = true, .acentos = true}, {{0, 9}, {12, 9}}},
      {"aaaa", "aa", {}, {{0, 2}, {2, 2}}},
      {"texto", "", {}, {}},
  };
  // The streamed text and needle name the failing case, since the loop runs them all under one
  // test.
  for (const Caso& c : casos) {
    EXPECT_EQ(qt::Ocorrencias(QString::fromUtf8(c.texto), QString::fromUtf8(c.agulha), c.opcoes), c.achados)
        << c.texto << " / " << c.agulha;
  }
}

// Owns the document the window shows, so the model outlives every flush and undo the tests make
// through the window.
struct Janela {
  JanelaRibbon w;
  Document doc;
  // `doc` is filled before ShowDocument is given its address. The window is shown so that
  // visibility checks and key handling act as in use.
  explicit Janela(Document d) : doc(std::move(d)) {
    w.ShowDocument(&doc);
    w.show();
  }
  LocalizarBarra& barra() { return w.barraLocalizar(); }
  // A cursor on the view's body at a raw position, to set where a search starts.
  QTextCursor Em(int pos) {
    QTextCursor c(&w.vista().corpo());
    c.setPosition(pos);
    return c;
  }
};

// Position 9 is "ata" in "Primeira ata.". The second paragraph starts at 14: 13 characters plus
// the block separator. Its "ata" lies 8 further on, at 22.
TEST(LocalizarBarra, NextWrapsWithANoticeAndNotFoundStaysInTheBar) {
  Janela j(Paragraphs({"Primeira ata.", "Segunda ata."}));
  LocalizarBarra& b = j.barra();
  j.w.acao(QStringLiteral("actLocalizar"))->trigger();
  EXPECT_TRUE(b.isVisible());
  b.campo().setText(QStringLiteral("ata"));
  j.w.vista().SetCursor(j.Em(0));

  // The first match raises no notice; only a wrap does.
  ASSERT_TRUE(b.Proximo());
  EXPECT_EQ(j.w.vista().cursor().selectionStart(), 9);
  EXPECT_TRUE(b.aviso().text().isEmpty());
  // The action and Proximo are expected to move the same way, continuing from the current
  // selection.
  j.w.acao(QStringLiteral("actLocalizarProximo"))->trigger();  // F3
  EXPECT_EQ(j.w.vista().cursor().selectionStart(), 14 + 8);
  // The third search passes the end, wraps to the first match and says so in the bar.
  ASSERT_TRUE(b.Proximo());
  EXPECT_EQ(j.w.vista().cursor().selectionStart(), 9);
  EXPECT_EQ(b.aviso().text(), QStringLiteral("Fim do documento alcançado; continuando do início."));
  // Searching back from the first match wraps the other way, to the last one.
  j.w.acao(QStringLiteral("actLocalizarAnterior"))->trigger();  // Shift+F3 wraps to the end
  EXPECT_EQ(j.w.vista().cursor().selectionStart(), 14 + 8);

  // A miss returns false and reports in the bar; no modal dialog is left open.
  b.campo().setText(QStringLiteral("parecer"));
  EXPECT_FALSE(b.Proximo());
  EXPECT_EQ(b.aviso().text(), QStringLiteral("O texto \"parecer\" não foi encontrado."));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Whole words with case ignored: "secretaria" is not a match, while "Secretario" in the cell and
// the header's "secretario" are. That makes 3 with the body's one.
TEST(LocalizarBarra, ReplaceAllIsOneUndoStepAndReachesTablesHeaderAndFooter) {
  Document d = Paragraphs({"O secretario assina.", "Ver secretaria."});
  Table t;
  t.rows.resize(1);
  t.rows[0].cells.resize(2);
  t.rows[0].cells[1].content = Linha("Secretario adjunto");
  d.body.blocks.emplace_back(std::move(t));
  d.header = Linha("Gabinete do secretario");
  d.footer = Linha("Rodapé sem nada");
  Janela j(std::move(d));
  LocalizarBarra& b = j.barra();
  // Abre(true) opens the bar with its replace part, which the substituto field and SubstituiTudo
  // use.
  b.Abre(true);
  b.palavras().setChecked(true);
  b.campo().setText(QStringLiteral("secretario"));

  // The bar finds the cell's occurrence too.
  j.w.vista().SetCursor(j.Em(20));
  // Position 20 is the end of the first paragraph, past its match. The next whole-word match is
  // therefore the one in the table cell.
  ASSERT_TRUE(b.Proximo());
  EXPECT_EQ(j.w.vista().cursor().selectedText(), QStringLiteral("Secretario"));
  EXPECT_NE(j.w.vista().cursor().currentTable(), nullptr);

  b.substituto().setText(QStringLiteral("secretário"));
  // The replacement is written as given, so the cell's capital "Secretario" becomes lower-case
  // "secretário".
  EXPECT_EQ(b.SubstituiTudo(), 3);
  EXPECT_EQ(b.aviso().text(), QStringLiteral("3 substituições"));
  // The view's edits reach `doc` only after FlushDocument, so the model checks come after it.
  j.w.FlushDocument();
  EXPECT_EQ(j.doc.body.blocks[0].paragraph().PlainText(), "O secretário assina.");
  EXPECT_EQ(j.doc.body.blocks[1].paragraph().PlainText(), "Ver secretaria.");
  EXPECT_EQ(j.doc.body.blocks[2].table().rows[0].cells[1].content.blocks[0].paragraph().PlainText(),
            "secretário adjunto");
  EXPECT_EQ(j.doc.header.blocks[0].paragraph().PlainText(), "Gabinete do secretário");

  // One undo step takes every body change back.
  j.w.acao(QStringLiteral("actDesfazer"))->trigger();
  // After one undo, both body matches, in the paragraph and in the cell, are back unaccented. The
  // header is not counted here because only the body text is read.
  EXPECT_EQ(j.w.vista().corpo().toPlainText().count(QStringLiteral("secretário")), 0);
  EXPECT_EQ(j.w.vista().corpo().toPlainText().count(QStringLiteral("ecretario")), 2);
}

// The body has no match, so Proximo fails. The notice still counts the header's one and the
// footer's two, found regardless of case.
TEST(LocalizarBarra, TextOnlyInTheHeaderIsReportedAndReplacedThere) {
  Document d = Paragraphs({"Corpo do texto."});
  d.header = Linha("Prefeitura Municipal");
  d.footer = Linha("Rua da Prefeitura, 1 - prefeitura");
  Janela j(std::move(d));
  LocalizarBarra& b = j.barra();
  b.Abre(true);
  b.campo().setText(QStringLiteral("prefeitura"));
  EXPECT_FALSE(b.Proximo());
  // The whole notice text depends on the language; only this part of it is checked.
  EXPECT_TRUE(b.aviso().text().contains(QStringLiteral("no cabeçalho (1) e no rodapé (2)"))) << b.aviso().text().toStdString();
  b.substituto().setText(QStringLiteral("Câmara"));
  // Header and footer are changed in the model at once, with no FlushDocument, and the view is
  // marked modified.
  EXPECT_EQ(b.SubstituiTudo(), 3);
  EXPECT_EQ(j.doc.header.blocks[0].paragraph().PlainText(), "Câmara Municipal");
  EXPECT_EQ(j.doc.footer.blocks[0].paragraph().PlainText(), "Rua da Câmara, 1 - Câmara");
  EXPECT_TRUE(j.w.vista().Modificado());
  EXPECT_EQ(b.aviso().text(), QStringLiteral("3 substituições"));
}

// Undo of a replace all that reached the header and footer puts them back
// with the body in one step (with or without a match in the body); redo
// makes the change again.
TEST(LocalizarBarra, UndoOfAReplaceAllTakesTheHeaderAndFooterBackWithTheBody) {
  // Runs once with a match in the body and once without, so the undo of header and footer is seen
  // not to need a body change.
  for (const char* corpo : {"Prefeitura de Itu.", "Nada aqui."}) {
    SCOPED_TRACE(corpo);
    Document d = Paragraphs({corpo});
    d.header = Linha("Prefeitura Municipal");
    d.footer = Linha("Rua da Prefeitura");
    Janela j(std::move(d));
    LocalizarBarra& b = j.barra();
    b.Abre(true);
    b.campo().setText(QStringLiteral("Prefeitura"));
    b.substituto().setText(QStringLiteral("Câmara"));
    // The expected count is the header's and footer's 2 plus the body's; "Prefeitura de Itu." adds
    // 1 and "Nada aqui." 0.
    const int no_corpo = QString::fromUtf8(corpo).count(QStringLiteral("Prefeitura"));
    EXPECT_EQ(b.SubstituiTudo(), 2 + no_corpo);
    // Reads the header as the view itself reports it through Copia, not only what the model holds.
    auto mostrado = [&] { return j.w.vista().Copia().header.blocks[0].paragraph().PlainText(); };
    EXPECT_EQ(mostrado(), "Câmara Municipal");

    j.w.acao(QStringLiteral("actDesfazer"))->trigger();
    EXPECT_EQ(j.doc.header.blocks[0].paragraph().PlainText(), "Prefeitura Municipal");
    EXPECT_EQ(j.doc.footer.blocks[0].paragraph().PlainText(), "Rua da Prefeitura");
    EXPECT_EQ(mostrado(), "Prefeitura Municipal");
    EXPECT_EQ(j.w.vista().corpo().toPlainText(), QString::fromUtf8(corpo));
    // Nothing is left to undo, so the body change and the header and footer change were one step.
    EXPECT_FALSE(j.w.vista().corpo().isUndoAvailable()) << "the whole replace was one step";

    // Redo goes through the body's document, yet it brings the footer's change back too.
    j.w.vista().corpo().redo();
    EXPECT_EQ(j.doc.footer.blocks[0].paragraph().PlainText(), "Rua da Câmara");
    EXPECT_EQ(mostrado(), "Câmara Municipal");
    EXPECT_EQ(j.w.vista().corpo().toPlainText().count(QStringLiteral("Câmara")), no_corpo);
  }
}

// The bar's captions and notices follow the window's language.
TEST(LocalizarBarra, TheBarSpeaksTheWindowsLanguage) {
  // One window is relocalized in turn, so each pass also checks that switching language relabels a
  // bar that already exists.
  Janela j(Paragraphs({"Texto."}));
  LocalizarBarra& b = j.barra();
  struct Caso {
    const char* idioma;
    const char* proximo;
    const char* tudo;
    const char* maiusculas;
    const char* nao_achado;
    const char* uma;
  };
  const Caso casos[] = {
      {"en", "Next", "Replace all", "Match case", "The text \"ata\" was not found.", "1 replacement"},
      {"es", "Siguiente", "Reemplazar todo", "Coincidir mayúsculas y minúsculas", "No se encontró el texto \"ata\".",
       "1 reemplazo"},
      {"pt_BR", "Próximo", "Substituir tudo", "Diferenciar maiúsculas/minúsculas",
       "O texto \"ata\" não foi encontrado.", "1 substituição"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.idioma);
    // Localiza changes the language of the whole window. Abre is called again so the replace part
    // is shown before its button is read.
    j.w.Localiza(QString::fromUtf8(c.idioma));
    b.Abre(true);
    EXPECT_EQ(b.findChild<QPushButton*>(QStringLiteral("btnLocalizarProximo"))->text(), QString::fromUtf8(c.proximo));
    EXPECT_EQ(b.findChild<QPushButton*>(QStringLiteral("btnSubstituirTudo"))->text(), QString::fromUtf8(c.tudo));
    EXPECT_EQ(b.maiusculas().text(), QString::fromUtf8(c.maiusculas));
    b.campo().setText(QStringLiteral("ata"));
    EXPECT_FALSE(b.Proximo());
    EXPECT_EQ(b.aviso().text(), QString::fromUtf8(c.nao_achado));
    b.campo().setText(QStringLiteral("Texto"));
    // Replacing "Texto" with itself still counts as one replacement, which is enough to get the
    // singular notice.
    b.substituto().setText(QStringLiteral("Texto"));
    EXPECT_EQ(b.SubstituiTudo(), 1);
    EXPECT_EQ(b.aviso().text(), QString::fromUtf8(c.uma));
  }
}

// After the first "um" becomes "três", the bar selects the next match. "três dois " is 10
// characters long, so it starts at 10.
TEST(LocalizarBarra, ReplaceChangesTheSelectedMatchThenSelectsTheNext) {
  Janela j(Paragraphs({"um dois um"}));
  LocalizarBarra& b = j.barra();
  b.Abre(true);
  b.campo().setText(QStringLiteral("um"));
  b.substituto().setText(QStringLiteral("três"));
  j.w.vista().SetCursor(j.Em(0));
  ASSERT_TRUE(b.Proximo());
  EXPECT_TRUE(b.Substitui());
  EXPECT_EQ(j.w.vista().corpo().toPlainText(), QStringLiteral("três dois um"));
  EXPECT_EQ(j.w.vista().cursor().selectionStart(), 10);
}

// A 2x2 table; the caret in cell (r, k).
struct Tabela {
  // A bare QTextDocument with no view, for testing TeclaNaTabela on its own. The table is inserted
  // at position 0, so the document's end lies in the paragraph after it.
  QTextDocument doc;
  QTextTable* t;
  Tabela() {
    QTextCursor c(&doc);
    t = c.insertTable(2, 2);
    // Only cell (0, 1) has text, so cases landing there can check that the cell's text gets
    // selected.
    t->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("B"));
  }
  QTextCursor Em(int r, int k) { return t->cellAt(r, k).firstCursorPosition(); }
};

// Each case gives a start cell, a key and modifiers, and the expected cell, row count and selected
// text. Example: Tab in the last cell (1, 1) adds a third row and lands in (2, 0). Shift+Tab in
// the first cell stays put.
TEST(TeclaNaTabela, TabMovesBetweenCellsAndAddsARowAtTheEnd) {
  struct Caso {
    int r, k, key;
    Qt::KeyboardModifiers mods;
    int r_fim, k_fim, linhas;
    const char* selecao;
  };
  const Caso casos[] = {
      {0, 0, Qt::Key_Tab, Qt::NoModifier, 0, 1, 2, "B"},  // next cell, its text selected
      {0, 1, Qt::Key_Tab, Qt::NoModifier, 1, 0, 2, ""},   // wraps to the next row
      {1, 1, Qt::Key_Tab, Qt::NoModifier, 2, 0, 3, ""},   // last cell: a new row
      {1, 0, Qt::Key_Backtab, Qt::ShiftModifier, 0, 1, 2, "B"},
      {0, 0, Qt::Key_Backtab, Qt::ShiftModifier, 0, 0, 2, ""},  // first cell stays
  };
  for (const Caso& c : casos) {
    // Each case gets a fresh table, since the Tab in the last cell adds a row.
    Tabela tab;
    QTextCursor cur = tab.Em(c.r, c.k);
    // A true return means the function handled the key itself.
    ASSERT_TRUE(qt::TeclaNaTabela(cur, c.key, c.mods));
    const QTextTableCell cell = tab.t->cellAt(cur);
    EXPECT_EQ(cell.row(), c.r_fim) << c.r << "," << c.k;
    EXPECT_EQ(cell.column(), c.k_fim) << c.r << "," << c.k;
    EXPECT_EQ(tab.t->rows(), c.linhas);
    EXPECT_EQ(cur.selectedText(), QString::fromUtf8(c.selecao));
  }
  // Ctrl+Tab puts a tab in the cell; outside a table nothing is taken.
  Tabela tab;
  QTextCursor cur = tab.Em(0, 0);
  // With Ctrl, Tab is typed into the cell instead of moving, and the call still reports it as
  // handled.
  ASSERT_TRUE(qt::TeclaNaTabela(cur, Qt::Key_Tab, Qt::ControlModifier));
  EXPECT_EQ(tab.t->cellAt(0, 0).firstCursorPosition().block().text(), QStringLiteral("\t"));
  QTextCursor fora(&tab.doc);
  fora.movePosition(QTextCursor::End);
  // At the document's end the cursor is outside the table, so the key is left to the caller.
  EXPECT_FALSE(qt::TeclaNaTabela(fora, Qt::Key_Tab, Qt::NoModifier));
}

// Here the key goes through the view's own key handling; the earlier test called TeclaNaTabela
// directly. Tab in the only row's last cell must add a row, and no tab character may appear
// anywhere.
TEST(TeclaNaTabela, TabInTheViewGoesToTheNextCellNotIntoTheText) {
  Document d = Paragraphs({"antes"});
  Table t;
  t.rows.resize(1);
  t.rows[0].cells.resize(2);
  d.body.blocks.emplace_back(std::move(t));
  Janela j(std::move(d));
  // Key clicks need an exposed window with the editor focused, or they may not reach the view.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&j.w));
  j.w.FocusEditor();
  QTextTable* tabela = nullptr;
  // The view's body is searched for the first block inside a table, since where the table starts
  // in the view is not fixed here.
  for (QTextBlock b = j.w.vista().corpo().begin(); b.isValid() && !tabela; b = b.next())
    tabela = QTextCursor(b).currentTable();
  ASSERT_NE(tabela, nullptr);
  j.w.vista().SetCursor(tabela->cellAt(0, 1).firstCursorPosition());
  QTest::keyClick(&j.w.vista(), Qt::Key_Tab);
  EXPECT_EQ(tabela->rows(), 2);
  EXPECT_EQ(tabela->cellAt(j.w.vista().cursor()).row(), 1);
  EXPECT_FALSE(j.w.vista().corpo().toPlainText().contains(QChar(u'\t')));
}

// on_menu_contexto takes a screen point and a document position. Its return value tells whether it
// showed the table menu.
TEST(TabelaMenu, TheContextMenuInATableOffersTheTableCommands) {
  Document d = Paragraphs({"antes"});
  Table t;
  t.rows.resize(1);
  t.rows[0].cells.resize(1);
  d.body.blocks.emplace_back(std::move(t));
  Janela j(std::move(d));
  ASSERT_TRUE(j.w.vista().on_menu_contexto);
  // Outside a table: the text's own menu.
  EXPECT_FALSE(j.w.vista().on_menu_contexto(QPoint(), 1));
  // In the cell: the table's commands; the menu is read and closed.
  QStringList nomes;
  // The menu blocks while it is open. This zero-delay timer runs inside the menu's loop, records
  // each action's objectName, one level into submenus too, and closes the menu so the call
  // returns.
  QTimer::singleShot(0, [&nomes] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* a : menu->actions()) {
      if (a->menu())
        for (QAction* b : a->menu()->actions()) nomes << b->objectName();
      else
        nomes << a->objectName();
    }
    menu->close();
  });
  int na_celula = -1;
  // "antes" fills block 0, so the first table block starts past position 0, which the next
  // assertion relies on.
  for (QTextBlock b = j.w.vista().corpo().begin(); b.isValid() && na_celula < 0; b = b.next())
    if (QTextCursor(b).currentTable()) na_celula = b.position();
  ASSERT_GT(na_celula, 0);
  EXPECT_TRUE(j.w.vista().on_menu_contexto(QPoint(10, 10), na_celula));
  for (const char* nome : {"actLinhaAcima", "actLinhaAbaixo", "actColunaEsquerda", "actColunaDireita", "actExcluirLinha",
                           "actExcluirColuna", "actMesclar", "actDividir", "actCopiar"})
    EXPECT_TRUE(nomes.contains(QString::fromLatin1(nome))) << nome;
  // Opening the menu in the cell leaves the caret in the table, where the table commands apply.
  EXPECT_NE(j.w.vista().cursor().currentTable(), nullptr);
}

// Each language has its own keys, so the same key maps to different actions by language. Ctrl+S
// underlines in pt_BR but saves in en.
TEST(Atalhos, EachLanguageHasItsKeys) {
  JanelaRibbon w;
  struct Caso {
    const char* acao;
    const char* pt;
    const char* en;
  };
  const Caso casos[] = {
      {"actNegrito", "Ctrl+N", "Ctrl+B"},      {"actSublinhado", "Ctrl+S", "Ctrl+U"},
      {"rvActionSave1", "Ctrl+B", "Ctrl+S"},   {"actLocalizar", "Ctrl+L", "Ctrl+F"},
      {"actSubstituir", "Ctrl+U", "Ctrl+H"},   {"rvActionNew1", "Ctrl+O", "Ctrl+N"},
      {"rvActionOpen1", "Ctrl+A", "Ctrl+O"},   {"actSelecionarTudo", "Ctrl+T", "Ctrl+A"},
      {"actLocalizarProximo", "F3", "F3"},     {"actEsquerda", "Ctrl+Q", "Ctrl+L"},
  };
  // pt_BR is visited twice, to check that coming back from English restores the Portuguese keys
  // and not a mix of both.
  for (const char* idioma : {"pt_BR", "en", "pt_BR"}) {
    w.Localiza(QString::fromLatin1(idioma));
    const bool en = qstrcmp(idioma, "en") == 0;
    for (const Caso& c : casos) {
      const QAction* a = w.acao(QString::fromLatin1(c.acao));
      ASSERT_NE(a, nullptr) << c.acao;
      EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText), QString::fromLatin1(en ? c.en : c.pt))
          << c.acao << " " << idioma;
      // The tooltip must show the current key too, so it follows the language as well.
      EXPECT_TRUE(a->toolTip().contains(QString::fromLatin1(en ? c.en : c.pt))) << c.acao;
    }
    // No key is two commands' at once.
    QMap<QString, QString> donos;
    // The map is rebuilt for each language, so a clash is caught within that language only. Each
    // shortcut string may belong to one action at most.
    for (QAction* a : w.findChildren<QAction*>()) {
      if (a->shortcut().isEmpty()) continue;
      const QString k = a->shortcut().toString();
      EXPECT_FALSE(donos.contains(k)) << k.toStdString() << ": " << donos.value(k).toStdString() << " and "
                                      << a->objectName().toStdString();
      donos[k] = a->objectName();
    }
  }
}

// A counter in AcoesJanela::salvar counts the saves without touching disk; SetAcoes is called
// before the document is shown.
TEST(Atalhos, CtrlSUnderlinesInPortugueseAndSavesInEnglish) {
  JanelaRibbon w;
  Document doc = Paragraphs({"palavra"});
  int saves = 0;
  qt::AcoesJanela acoes;
  acoes.salvar = [&] { ++saves; };
  w.SetAcoes(acoes);
  w.ShowDocument(&doc);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.activateWindow();
  w.FocusEditor();
  QTextCursor c(&w.vista().corpo());
  c.select(QTextCursor::Document);
  w.vista().SetCursor(c);
  // With all the text selected, Ctrl+S in Portuguese underlines it and does not call salvar.
  QTest::keyClick(&w.vista(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(saves, 0);
  EXPECT_TRUE(w.vista().cursor().charFormat().fontUnderline());
  // Ctrl+T selects all in Portuguese (Ctrl+A would open).
  w.vista().SetCursor(QTextCursor(&w.vista().corpo()));
  QTest::keyClick(&w.vista(), Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(w.vista().cursor().selectedText(), QStringLiteral("palavra"));

  // The same key after switching to English calls salvar once. Portuguese is restored at the end,
  // as in the other language tests.
  w.Localiza(QStringLiteral("en"));
  QTest::keyClick(&w.vista(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(saves, 1);
  w.Localiza(QStringLiteral("pt_BR"));
}

TEST(Idioma, QtsOwnButtonsFollowTheLanguage) {
  JanelaRibbon w;
  auto cancelar = [] {
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    // The '&' mnemonic marker is removed before comparing with the bare word.
    return box.button(QDialogButtonBox::Cancel)->text().remove(QChar(u'&'));
  };
  w.Localiza(QStringLiteral("pt_BR"));
  EXPECT_EQ(cancelar(), QStringLiteral("Cancelar"));
  w.Localiza(QStringLiteral("en"));
  EXPECT_EQ(cancelar(), QStringLiteral("Cancel"));
  w.Localiza(QStringLiteral("pt_BR"));
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

// 400 paragraphs give more than three pages. The second space-separated word of each status
// panel's text is read as a page number.
TEST(Status, ThePagePanelsFollowTheScroll) {
  Document d;
  d.body.blocks.clear();
  for (int i = 0; i < 400; ++i) d.body.blocks.emplace_back(Paragraph{0, {Run::Text("Linha " + std::to_string(i))}});
  qt::JanelaRibbon w;
  w.ShowDocument(&d);
  w.resize(1000, 700);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.FocusEditor();
  const int n = w.vista().Paginas();
  ASSERT_GT(n, 3);
  auto pagina = [&w](int painel) { return w.painel(painel).text().section(QChar(u' '), 1, 1).toInt(); };
  // Ctrl+End takes the caret to the last page, and both panels then show page n.
  QTest::keyClick(&w.vista(), Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(pagina(1), n);
  EXPECT_EQ(pagina(0), n);
  // The scroll bar alone moves both: the view shows page 1 again.
  w.vista().verticalScrollBar()->setValue(0);
  // Here only the scroll bar moves, not the caret, yet both panels go back to page 1.
  EXPECT_EQ(pagina(0), 1);
  EXPECT_EQ(pagina(1), 1);
}

}  // namespace
}  // namespace tav
