// Spelling in the paginated view, offscreen: the underlines of live
// spelling, the context menu of a misspelled word, the check dialog and the
// dictionary load that finds nothing and tries again later.
#include "ui/editor/ortografia_qt.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGraphicsTextItem>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include "ui/editor/vista_paginas.h"
#include "support/recording_ui.h"
#include "support/test_support.h"

namespace tav {
namespace {

using qt::OrtografiaJanela;
using qt::VistaPaginas;
using test::ReadFile;
using test::RecordingUi;
using test::TempDir;
using test::WriteFile;

const std::filesystem::path kSistema = "/usr/share/hunspell";

bool TemPtBr() { return std::filesystem::exists(kSistema / "pt_BR.dic"); }

Document Paragrafos(std::initializer_list<const char*> textos) {
  Document doc;
  doc.body.blocks.clear();
  for (const char* t : textos) doc.body.blocks.emplace_back(Paragraph{0, {Run::Text(t)}});
  return doc;
}

void EscreveDicionario(const std::filesystem::path& pasta, const std::string& palavras) {
  WriteFile(pasta / "pt_BR.aff", "SET UTF-8\nTRY esianrtolcdugmphbyfvkwzESIANRTOLCDUGMPHBYFVKWZ\n");
  size_t n = 0;
  for (char c : palavras) n += c == '\n';
  WriteFile(pasta / "pt_BR.dic", std::to_string(n) + "\n" + palavras);
}

// The underlined stretches of block `n` of the view's body, as text.
std::vector<QString> Sublinhadas(VistaPaginas& ed, int n) {
  const QTextBlock b = ed.corpo().findBlockByNumber(n);
  std::vector<QString> out;
  for (const QTextLayout::FormatRange& r : b.layout()->formats()) {
    EXPECT_EQ(r.format.underlineStyle(), QTextCharFormat::WaveUnderline);
    EXPECT_EQ(r.format.underlineColor(), QColor(Qt::red));
    out.push_back(b.text().mid(r.start, r.length));
  }
  return out;
}

int Posicao(VistaPaginas& ed, const QString& palavra, int ocorrencia = 0) {
  int at = -1;
  for (int i = 0; i <= ocorrencia; ++i) at = ed.corpo().toPlainText().indexOf(palavra, at + 1);
  return at;
}

// A picture of `w` for review, when TAV_SCREENSHOTS names a folder.
void Captura(QWidget& w, const char* nome) {
  const QString pasta = qEnvironmentVariable("TAV_SCREENSHOTS");
  if (pasta.isEmpty()) return;
  QApplication::processEvents();
  w.grab().save(pasta + "/" + nome + ".png");
}

QAction* Acao(QMenu& menu, const QString& texto) {
  for (QAction* a : menu.actions()) {
    if (a->text() == texto) return a;
  }
  return nullptr;
}

// A view with a document and the window's spelling, on a program folder of
// its own (the system's pt_BR as the fallback when `sistema`).
struct Janela {
  TempDir pasta;
  RecordingUi ui;
  VistaPaginas ed;
  Document doc;
  std::unique_ptr<OrtografiaJanela> ortografia;

  Janela(Document d, bool sistema) : doc(std::move(d)) {
    ed.resize(900, 700);
    ed.Mostra(&doc);
    DictionarySettings s;
    s.program_folder = pasta.path();
    s.user_dictionary = pasta / "customdic.txt";
    s.fallback_folders = sistema ? std::vector<std::filesystem::path>{kSistema} : std::vector<std::filesystem::path>{};
    ortografia = std::make_unique<OrtografiaJanela>(ed, ui, s);
  }
};

TEST(PalavrasDoTexto, CutsAsTheModelIsCutAndCountsUtf16) {
  struct Caso {
    QString texto;
    std::vector<std::pair<int, std::string>> palavras;  // start, word
  };
  const Caso casos[] = {
      {QStringLiteral("Art. 2º da Lei 1.234"), {{0, "Art"}, {8, "da"}, {11, "Lei"}}},
      {QStringLiteral("licitação, guarda-chuva d'água"), {{0, "licitação"}, {11, "guarda-chuva"}, {24, "d'água"}}},
      // A letter outside the basic plane takes two UTF-16 units.
      {QStringLiteral("\U00020000 ação"), {{0, "\U00020000"}, {3, "ação"}}},
      {QStringLiteral("linha\u2028quebrada"), {{0, "linha"}, {6, "quebrada"}}},
  };
  for (const Caso& c : casos) {
    std::vector<std::pair<int, std::string>> got;
    for (const qt::PalavraBloco& w : qt::PalavrasDoTexto(c.texto)) {
      got.emplace_back(w.inicio, w.palavra);
      EXPECT_EQ(c.texto.mid(w.inicio, w.tamanho).toStdString(), w.palavra);
    }
    EXPECT_EQ(got, c.palavras) << c.texto.toStdString();
  }
}

TEST(OrtografiaJanela, UnderlinesOnlyTheMisspelledWordAndFollowsTyping) {
  if (!TemPtBr()) GTEST_SKIP() << "hunspell-pt-br is not installed";
  Janela j(Paragrafos({"O prefeito assinou o decreto munisipal ontem.", "Esta lei entra em vigor em 1º de janeiro de 2024."}),
           true);
  EXPECT_EQ(j.ortografia->realce(), nullptr);
  j.ortografia->TimerDicionarioTimer();
  ASSERT_NE(j.ortografia->realce(), nullptr);
  EXPECT_EQ(j.ui.dictionary_progress, (std::vector<std::pair<bool, std::string>>{{true, " Abrindo Dicionário"}, {false, ""}}));
  j.ortografia->realce()->rehighlight();
  EXPECT_EQ(Sublinhadas(j.ed, 0), std::vector<QString>{QStringLiteral("munisipal")});
  EXPECT_TRUE(Sublinhadas(j.ed, 1).empty()) << "numbers and ordinals are not words";
  // Underlines are not edits: nothing to save, nothing to undo.
  EXPECT_FALSE(j.ed.Modificado());
  EXPECT_FALSE(j.ed.corpo().isUndoAvailable());
  j.ed.SetZoom(150);
  Captura(j.ed, "ortografia_sublinhado");

  // Typing re-checks the block.
  QTextCursor c(j.ed.corpo().findBlockByNumber(1));
  c.movePosition(QTextCursor::EndOfBlock);
  c.insertText(QStringLiteral(" Publiqe-se"));
  EXPECT_EQ(Sublinhadas(j.ed, 1), std::vector<QString>{QStringLiteral("Publiqe-se")});

  // A body shown later is checked too.
  Document outro = Paragrafos({"Outro documento com erroo."});
  j.ed.Mostra(&outro);
  ASSERT_NE(j.ortografia->realce(), nullptr);
  EXPECT_EQ(j.ortografia->realce()->document(), &j.ed.corpo());
  j.ortografia->realce()->rehighlight();
  EXPECT_EQ(Sublinhadas(j.ed, 0), std::vector<QString>{QStringLiteral("erroo")});
  EXPECT_TRUE(j.ui.messages.empty());
}

TEST(OrtografiaJanela, ContextMenuReplacesIgnoresEverywhereAndAdds) {
  if (!TemPtBr()) GTEST_SKIP() << "hunspell-pt-br is not installed";
  Janela j(Paragrafos({"O decreto munisipal e a lei munisipal.", "Consta o munisipal e o pregoero."}), true);
  j.ortografia->TimerDicionarioTimer();
  ASSERT_NE(j.ortografia->realce(), nullptr);
  j.ortografia->realce()->rehighlight();

  // A right word gets no spelling menu.
  {
    QMenu m;
    EXPECT_FALSE(j.ortografia->PreencheMenu(m, Posicao(j.ed, "decreto") + 2));
    EXPECT_TRUE(m.actions().isEmpty());
  }
  // The suggestions of a misspelled word; clicking one replaces it.
  {
    QMenu m;
    ASSERT_TRUE(j.ortografia->PreencheMenu(m, Posicao(j.ed, "pregoero") + 3));
    ASSERT_NE(Acao(m, QStringLiteral("Ignorar Todas")), nullptr);
    ASSERT_NE(Acao(m, QStringLiteral("Adicionar")), nullptr);
    QAction* s = Acao(m, QStringLiteral("pregoeiro"));
    ASSERT_NE(s, nullptr);
    s->trigger();
    EXPECT_EQ(j.ed.corpo().findBlockByNumber(1).text(), QStringLiteral("Consta o munisipal e o pregoeiro."));
    EXPECT_EQ(j.ed.cursor().position(), Posicao(j.ed, "pregoeiro") + 9);
  }
  EXPECT_EQ(Sublinhadas(j.ed, 1), std::vector<QString>{QStringLiteral("munisipal")});

  // "Ignorar Todas" clears every underline of the word.
  {
    QMenu m;
    ASSERT_TRUE(j.ortografia->PreencheMenu(m, Posicao(j.ed, "munisipal", 1)));  // at its start
    Acao(m, QStringLiteral("Ignorar Todas"))->trigger();
  }
  EXPECT_TRUE(Sublinhadas(j.ed, 0).empty());
  EXPECT_TRUE(Sublinhadas(j.ed, 1).empty());

  // "Adicionar" writes the user dictionary.
  QTextCursor c(j.ed.corpo().findBlockByNumber(1));
  c.movePosition(QTextCursor::EndOfBlock);
  c.insertText(QStringLiteral(" Tarvenelx"));
  EXPECT_EQ(Sublinhadas(j.ed, 1), std::vector<QString>{QStringLiteral("Tarvenelx")});
  {
    QMenu m;
    ASSERT_TRUE(j.ortografia->PreencheMenu(m, Posicao(j.ed, "Tarvenelx") + 9));  // at its end
    Acao(m, QStringLiteral("Adicionar"))->trigger();
  }
  EXPECT_TRUE(Sublinhadas(j.ed, 1).empty());
  EXPECT_EQ(ReadFile(j.pasta / "customdic.txt"), "Tarvenelx\n");
  EXPECT_TRUE(j.ui.messages.empty());
}

TEST(OrtografiaJanela, LegalTextIsNeitherUnderlinedNorOffered) {
  Janela j(Paragrafos({"Art. 5º da lei, inciso XIV, 1.º de 12/2026; Artt. 2 (fulano@prefeitura.gov.br)"}), false);
  EscreveDicionario(j.pasta.path(), "Art.\nda\nlei\ninciso\nde\n");
  j.ortografia->TimerDicionarioTimer();
  ASSERT_NE(j.ortografia->realce(), nullptr);
  j.ortografia->realce()->rehighlight();
  EXPECT_EQ(Sublinhadas(j.ed, 0), std::vector<QString>{QStringLiteral("Artt")});
  QMenu m;
  EXPECT_FALSE(j.ortografia->PreencheMenu(m, Posicao(j.ed, "Art") + 1));
  EXPECT_TRUE(j.ortografia->PreencheMenu(m, Posicao(j.ed, "Artt") + 1));
}

TEST(OrtografiaJanela, RightClickOnTheViewOpensTheSpellingMenu) {
  Janela j(Paragrafos({"decreto munisipal"}), false);
  EscreveDicionario(j.pasta.path(), "decreto\nmunicipal\n");
  j.ed.show();
  j.ortografia->TimerDicionarioTimer();
  ASSERT_NE(j.ortografia->realce(), nullptr);

  // Where the misspelled word is drawn, in the view's coordinates.
  const QTextBlock b = j.ed.corpo().firstBlock();
  const QTextLine linha = b.layout()->lineAt(0);
  const QRectF bloco = j.ed.corpo().documentLayout()->blockBoundingRect(b);
  const QPointF no_item(bloco.left() + linha.cursorToX(10), bloco.top() + linha.y() + linha.height() / 2);
  const QPoint na_vista = j.ed.mapFromScene(j.ed.item().mapToScene(no_item));

  QStringList vistas;
  QTimer::singleShot(0, [&] {
    if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (QAction* a : m->actions()) vistas << a->text();
      m->close();
    }
  });
  QContextMenuEvent e(QContextMenuEvent::Mouse, na_vista, j.ed.viewport()->mapToGlobal(na_vista));
  QApplication::sendEvent(j.ed.viewport(), &e);
  EXPECT_TRUE(vistas.contains(QStringLiteral("municipal"))) << vistas.join('|').toStdString();
  EXPECT_TRUE(vistas.contains(QStringLiteral("Ignorar Todas")));
}

TEST(OrtografiaJanela, NoDictionaryLoadsNothingAndTheNextActionTriesAgain) {
  Janela j(Paragrafos({"o decreto munisipal", "lei xpto e xpto"}), false);
  j.ortografia->TimerDicionarioTimer();
  EXPECT_EQ(j.ortografia->realce(), nullptr);
  EXPECT_FALSE(j.ortografia->ortografia().Carregado());
  j.ortografia->actOrtografiaExecute();
  EXPECT_EQ(j.ortografia->dialogo(), nullptr);
  EXPECT_EQ(j.ui.dictionary_progress.size(), 4u) << "both tries show and close the progress window";
  EXPECT_TRUE(j.ui.messages.empty());

  // The dictionary is there now: the action loads it and opens the dialog
  // on the first misspelled word from the start.
  EscreveDicionario(j.pasta.path(), "o\ndecreto\nmunicipal\nlei\ne\n");
  j.ortografia->actOrtografiaExecute();
  ASSERT_NE(j.ortografia->realce(), nullptr);
  qt::DialogoOrtografia* d = j.ortografia->dialogo();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->isVisible());
  ASSERT_TRUE(d->atual());
  EXPECT_EQ(d->atual()->palavra, "munisipal");
  EXPECT_EQ(j.ed.cursor().selectedText(), QStringLiteral("munisipal"));
  ASSERT_GT(d->Sugestoes().count(), 0);
  EXPECT_EQ(d->AlterarPara().text(), QStringLiteral("municipal"));
  Captura(*d, "ortografia_dialogo");

  // Replace, then skip the first "xpto", then ignore it everywhere.
  d->Alterar();
  EXPECT_EQ(j.ed.corpo().firstBlock().text(), QStringLiteral("o decreto municipal"));
  ASSERT_TRUE(d->atual());
  EXPECT_EQ(d->atual()->inicio, Posicao(j.ed, "xpto"));
  d->Ignorar();
  ASSERT_TRUE(d->atual());
  EXPECT_EQ(d->atual()->inicio, Posicao(j.ed, "xpto", 1));
  j.ortografia->realce()->rehighlight();
  EXPECT_EQ(Sublinhadas(j.ed, 1).size(), 2u) << "ignoring once leaves the underlines";
  d->IgnorarTodas();
  EXPECT_FALSE(d->atual());
  EXPECT_FALSE(d->isVisible());
  EXPECT_TRUE(Sublinhadas(j.ed, 1).empty());
  ASSERT_EQ(j.ui.messages.size(), 1u);
  EXPECT_EQ(j.ui.messages[0].text, "A verificação ortográfica foi concluída.");

  // The second action does not load again; with nothing wrong it only says
  // so.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const size_t progresso = j.ui.dictionary_progress.size();
  j.ortografia->actOrtografiaExecute();
  EXPECT_EQ(j.ui.dictionary_progress.size(), progresso);
  EXPECT_EQ(j.ui.messages.size(), 2u);
}


// Runs the event loop until `contadas` stops growing (the background pass
// is over); a bounded number of rounds.
void AteParar(const long long& contadas) {
  long long antes = -1;
  int parado = 0;
  for (int i = 0; i < 20000 && parado < 3; ++i) {
    QApplication::processEvents();
    parado = contadas == antes ? parado + 1 : 0;
    antes = contadas;
  }
}

// The cost of live spelling on a long body: attaching checks nothing before
// the event loop runs and one pass of it checks a slice; a key press checks
// the edited block alone. Words are counted through the check.
TEST(RealceOrtografia, OpeningChecksASliceAndAKeyPressOnlyTheEditedBlock) {
  Document doc;
  doc.body.blocks.clear();
  for (int i = 0; i < 400; ++i) {
    doc.body.blocks.emplace_back(Paragraph{0, {Run::Text("o decreto munisipal entra em vigor na data")}});
  }
  const long long palavras_por_bloco = 8;
  const long long total = 400 * palavras_por_bloco;
  VistaPaginas ed;
  ed.resize(900, 700);
  ed.Mostra(&doc);
  ed.show();
  ed.Foca();
  long long contadas = 0;
  const WordCheck contando = [&](std::string_view w) {
    ++contadas;
    for (const char* certa : {"o", "decreto", "entra", "em", "vigor", "na", "data"}) {
      if (w == certa) return true;
    }
    return false;
  };
  new qt::RealceOrtografia(&ed.corpo(), contando);  // owned by the body
  EXPECT_EQ(contadas, 0) << "nothing is checked before the window takes input";
  QApplication::processEvents();
  EXPECT_GT(contadas, 0);
  EXPECT_LT(contadas, total / 4) << "one pass of the event loop checks a slice, not the body";

  AteParar(contadas);
  EXPECT_EQ(contadas, total) << "the background checks every block once";
  for (int n : {0, 199, 399}) EXPECT_EQ(Sublinhadas(ed, n), std::vector<QString>{QStringLiteral("munisipal")}) << n;

  // A key press in block 200 checks that block's words only.
  QTextCursor c(ed.corpo().findBlockByNumber(200));
  c.movePosition(QTextCursor::EndOfWord);  // after "o"
  ed.SetCursor(c);
  contadas = 0;
  QKeyEvent tecla(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  QApplication::sendEvent(ed.viewport(), &tecla);
  AteParar(contadas);
  ASSERT_EQ(ed.corpo().findBlockByNumber(200).text().left(3), QStringLiteral("ox "));
  EXPECT_EQ(contadas, palavras_por_bloco);
  EXPECT_EQ(Sublinhadas(ed, 200), (std::vector<QString>{QStringLiteral("ox"), QStringLiteral("munisipal")}));
}


// The stretches of the dialog's context drawn in red.
std::vector<QString> EmVermelho(QDialog& d) {
  std::vector<QString> out;
  auto* contexto = d.findChild<QTextEdit*>(QStringLiteral("edContexto"));
  if (!contexto) return {QStringLiteral("(no context)")};
  for (QTextBlock b = contexto->document()->begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      if (it.fragment().charFormat().foreground().color() == QColor(Qt::red)) out.push_back(it.fragment().text());
    }
  }
  return out;
}

// The check dialog: "Alterar Todas", the word alone in red in its context,
// a suggestion in the word's case preselected, "Ignorar Todas" re-checking
// only the underlined blocks, a failed "Adicionar" reported.
TEST(DialogoOrtografia, ChangesAllShowsTheWordAloneAndPrefersItsCase) {
  std::vector<const char*> textos = {"o decreto munisipal e o decreto munisipal", "Art e a lei xpto munisipal"};
  for (int i = 0; i < 60; ++i) textos.push_back("o decreto e a lei");
  Document doc;
  doc.body.blocks.clear();
  for (const char* t : textos) doc.body.blocks.emplace_back(Paragraph{0, {Run::Text(t)}});
  Janela j(std::move(doc), false);
  EscreveDicionario(j.pasta.path(), "o\ndecreto\nmunicipal\nlei\ne\na\nArte\nART\n");
  j.ortografia->actOrtografiaExecute();
  qt::DialogoOrtografia* d = j.ortografia->dialogo();
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(d->atual());
  EXPECT_EQ(d->atual()->palavra, "munisipal");
  EXPECT_EQ(EmVermelho(*d), std::vector<QString>{QStringLiteral("munisipal")});
  EXPECT_EQ(d->AlterarPara().text(), QStringLiteral("municipal"));

  auto* alterar_todas = d->findChild<QPushButton*>(QStringLiteral("btnAlterarTodas"));
  ASSERT_NE(alterar_todas, nullptr);
  EXPECT_EQ(alterar_todas->text(), QStringLiteral("Alterar Todas"));
  alterar_todas->click();
  EXPECT_EQ(j.ed.corpo().findBlockByNumber(0).text(), QStringLiteral("o decreto municipal e o decreto municipal"));
  EXPECT_EQ(j.ed.corpo().findBlockByNumber(1).text(), QStringLiteral("Art e a lei xpto municipal"));
  EXPECT_TRUE(j.ed.corpo().isUndoAvailable());
  ASSERT_TRUE(d->atual());
  EXPECT_EQ(d->atual()->palavra, "Art");  // this dictionary has no "Art."
  // The second word shown: still only the word in red.
  EXPECT_EQ(EmVermelho(*d), std::vector<QString>{QStringLiteral("Art")});
  QStringList sugestoes;
  for (int i = 0; i < d->Sugestoes().count(); ++i) sugestoes << d->Sugestoes().item(i)->text();
  EXPECT_TRUE(sugestoes.contains(QStringLiteral("ART"))) << sugestoes.join('|').toStdString();
  EXPECT_EQ(d->AlterarPara().text(), QStringLiteral("Arte")) << sugestoes.join('|').toStdString();

  d->Ignorar();
  ASSERT_TRUE(d->atual());
  EXPECT_EQ(d->atual()->palavra, "xpto");
  qt::RealceOrtografia* r = j.ortografia->realce();
  ASSERT_NE(r, nullptr);
  r->rehighlight();
  const long long antes = r->palavras_verificadas();
  d->IgnorarTodas();
  EXPECT_EQ(r->palavras_verificadas() - antes, 6) << "only the block with underlines is checked again";
  EXPECT_EQ(Sublinhadas(j.ed, 1), std::vector<QString>{QStringLiteral("Art")});
  ASSERT_FALSE(d->atual());
  ASSERT_EQ(j.ui.texts(), std::vector<std::string>{"A verificação ortográfica foi concluída."});
}

TEST(DialogoOrtografia, FailedAddIsShown) {
  Janela j(Paragrafos({"o decreto munisipal"}), false);
  EscreveDicionario(j.pasta.path(), "o\ndecreto\n");
  WriteFile(j.pasta / "arquivo", "");
  j.ortografia.reset();
  DictionarySettings s;
  s.program_folder = j.pasta.path();
  s.fallback_folders = {};
  s.user_dictionary = j.pasta / "arquivo" / "customdic.txt";  // under a file: cannot be written
  j.ortografia = std::make_unique<OrtografiaJanela>(j.ed, j.ui, s);
  j.ortografia->actOrtografiaExecute();
  qt::DialogoOrtografia* d = j.ortografia->dialogo();
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(d->atual());
  d->Adicionar();
  ASSERT_FALSE(j.ui.messages.empty());
  EXPECT_NE(j.ui.messages[0].text.find("customdic.txt"), std::string::npos) << j.ui.messages[0].text;
  EXPECT_NE(j.ui.messages[0].icon, MsgIcon::kInformation);
}

}  // namespace
}  // namespace tav
