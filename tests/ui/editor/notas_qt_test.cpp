// Notes in the editor: the ribbon's "Notas de Rodapé" group, references
// in the view, and the notes' way back into the model.
#include <gtest/gtest.h>

#include <functional>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDrag>
#include <QGraphicsScene>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneHoverEvent>
#include <QMimeData>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include "ui/editor/janela_ribbon.h"
#include "ui/editor/vista_paginas.h"
#include "render/note_marks.h"

namespace tav {
namespace {

using qt::JanelaRibbon;

// The text the next note dialog edits, handed to `edita`; then OK (or
// cancel).
void NoDialogoDeNota(std::function<void(QTextDocument&)> edita, bool ok = true, QString* titulo = nullptr) {
  QTimer::singleShot(0, [=] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->objectName(), QStringLiteral("DialogoNota"));
    QTextDocument* texto = nullptr;
    if (auto* edit = d->findChild<QTextEdit*>(QStringLiteral("edTextoNota"))) texto = edit->document();
    if (auto* edit = d->findChild<QPlainTextEdit*>(QStringLiteral("edTextoNota"))) texto = edit->document();
    ASSERT_NE(texto, nullptr);
    if (titulo) *titulo = d->windowTitle();
    edita(*texto);
    if (ok) d->accept();
    else d->reject();
  });
}

// Types `texto` over all of the next note dialog's text and presses OK (or
// cancels).
void RespondeNota(const QString& texto, bool ok = true, QString* titulo = nullptr, QString* mostrado = nullptr) {
  NoDialogoDeNota(
      [=](QTextDocument& doc) {
        if (mostrado) *mostrado = doc.toPlainText();
        QTextCursor c(&doc);
        c.select(QTextCursor::Document);
        c.insertText(texto);
      },
      ok, titulo);
}

Document UmParagrafo(const std::string& texto) {
  Document doc;
  doc.body.blocks[0].paragraph().runs.push_back(Run::Text(texto));
  return doc;
}

// "Antes", a footnote's reference ("A nota."), " depois.".
Document AntesComNota() {
  Document doc = UmParagrafo("Antes");
  Story conteudo;
  conteudo.blocks.emplace_back(Paragraph{0, {Run::Text("A nota.")}});
  Paragraph& p = doc.body.blocks[0].paragraph();
  p.runs.push_back(Run::NoteRef(NoteKind::kFootnote, conteudo));
  p.runs.push_back(Run::Text(" depois."));
  return doc;
}

// The note runs of the body's paragraphs, in order.
std::vector<const Run*> Notas(const Document& doc) { return NotesInOrder(doc.body); }

std::string TextoDe(const Story& s) {
  std::string out;
  for (const Block& b : s.blocks) {
    if (!out.empty()) out += "|";
    if (b.is_paragraph()) out += b.paragraph().PlainText();
  }
  return out;
}

TEST(NotasQt, RibbonGroupInsertsNotesAtTheCaretIntoTheModel) {
  Document doc = UmParagrafo("Art. 1º Texto da lei.");
  JanelaRibbon w;
  w.ShowDocument(&doc);
  w.show();
  auto* grupo = w.ribbon().findChild<QWidget*>(QStringLiteral("grpFootnotes"));
  ASSERT_NE(grupo, nullptr);
  bool legenda = false;
  for (QLabel* l : grupo->findChildren<QLabel*>()) legenda |= l->text() == QStringLiteral("Notas de Rodapé");
  EXPECT_TRUE(legenda);
  QAction* rodape = w.acao(QStringLiteral("actInserirNotaRodape"));
  QAction* fim = w.acao(QStringLiteral("actInserirNotaFim"));
  ASSERT_NE(rodape, nullptr);
  ASSERT_NE(fim, nullptr);
  EXPECT_EQ(rodape->text(), QStringLiteral("Inserir Nota de Rodapé"));
  EXPECT_EQ(fim->text(), QStringLiteral("Inserir Nota de Fim"));

  // After "Art. 1º": a footnote of two lines; at the end an endnote.
  QTextCursor c(&w.vista().corpo());
  c.setPosition(7);
  w.vista().SetCursor(c);
  QString titulo;
  RespondeNota(QStringLiteral("Conforme a Lei 100.\nSegunda linha."), true, &titulo);
  rodape->trigger();
  EXPECT_EQ(titulo, QStringLiteral("Inserir Nota de Rodapé"));
  c.movePosition(QTextCursor::End);
  w.vista().SetCursor(c);
  RespondeNota(QStringLiteral("Nota de fim."));
  fim->trigger();
  // A cancelled dialog and an empty text insert nothing.
  RespondeNota(QStringLiteral("não"), false);
  rodape->trigger();
  RespondeNota(QStringLiteral("  "));
  rodape->trigger();

  EXPECT_TRUE(w.vista().Modificado());
  w.FlushDocument();
  const Paragraph& p = doc.body.blocks.at(0).paragraph();
  ASSERT_EQ(p.runs.size(), 4u);
  EXPECT_EQ(p.runs[0].text, "Art. 1º");
  ASSERT_EQ(p.runs[1].kind, RunKind::kNote);
  EXPECT_EQ(p.runs[1].note->kind, NoteKind::kFootnote);
  EXPECT_EQ(TextoDe(p.runs[1].note->content), "Conforme a Lei 100.|Segunda linha.");
  EXPECT_EQ(p.runs[2].text, " Texto da lei.");
  ASSERT_EQ(p.runs[3].kind, RunKind::kNote);
  EXPECT_EQ(p.runs[3].note->kind, NoteKind::kEndnote);
  EXPECT_EQ(TextoDe(p.runs[3].note->content), "Nota de fim.");
}

TEST(NotasQt, NotesSurviveEditsAndMarksRenumber) {
  // A note with formatting of its own, as read from a file.
  Document doc = UmParagrafo("Primeiro parágrafo.");
  TextStyle negrito;
  negrito.bold = true;
  const int b = doc.styles.FindOrAddTextStyle(negrito);
  Story conteudo;
  conteudo.blocks.emplace_back(Paragraph{0, {Run::Text("Nota "), Run::Text("antiga", b)}});
  doc.body.blocks[0].paragraph().runs.push_back(Run::NoteRef(NoteKind::kFootnote, conteudo));
  const Note original = *doc.body.blocks[0].paragraph().runs[1].note;

  JanelaRibbon w;
  w.ShowDocument(&doc);
  QTextDocument& corpo = w.vista().corpo();
  const int marca = static_cast<int>(QString::fromUtf8("Primeiro parágrafo.").size());
  ASSERT_GE(w.vista().NotaEm(marca), 0);
  EXPECT_EQ(w.vista().NotaEm(0), -1);
  EXPECT_EQ(render::NoteMarkLabel(corpo, marca), QStringLiteral("1"));

  // A new footnote before it: the old one's mark becomes "2".
  QTextCursor c(&corpo);
  c.setPosition(0);
  w.vista().SetCursor(c);
  RespondeNota(QStringLiteral("Nova"));
  w.acao(QStringLiteral("actInserirNotaRodape"))->trigger();
  EXPECT_EQ(render::NoteMarkLabel(corpo, 0), QStringLiteral("1"));
  EXPECT_EQ(render::NoteMarkLabel(corpo, marca + 1), QStringLiteral("2"));

  // Typing elsewhere keeps the old note whole, formatting and all.
  c.movePosition(QTextCursor::End);
  c.insertText(QStringLiteral(" Fim."));
  w.FlushDocument();
  const auto notas = Notas(doc);
  ASSERT_EQ(notas.size(), 2u);
  EXPECT_EQ(TextoDe(notas[0]->note->content), "Nova");
  EXPECT_TRUE(*notas[1]->note == original);
}

TEST(NotasQt, CutAndPasteKeepTheNotesOfTheReferences) {
  Document doc = AntesComNota();
  JanelaRibbon w;
  w.ShowDocument(&doc);
  qt::VistaPaginas& v = w.vista();
  const int fim = v.corpo().characterCount() - 1;

  // "Antes" and its reference cut, pasted at the end, then pasted again.
  QTextCursor c(&v.corpo());
  c.setPosition(0);
  c.setPosition(6, QTextCursor::KeepAnchor);
  v.SetCursor(c);
  v.Recortar();
  c.setPosition(fim - 6);
  v.SetCursor(c);
  v.Colar();
  v.Colar();
  w.FlushDocument();
  EXPECT_EQ(doc.body.blocks[0].paragraph().PlainText(), " depois.AntesAntes");
  const auto notas = Notas(doc);
  ASSERT_EQ(notas.size(), 2u);
  EXPECT_EQ(TextoDe(notas[0]->note->content), "A nota.");
  EXPECT_EQ(TextoDe(notas[1]->note->content), "A nota.");

  // Each pasted reference has a note of its own: editing one leaves the other.
  ASSERT_TRUE(v.AlteraNota(v.NotaEm(fim - 6 + 5), QStringLiteral("Outra.")));
  w.FlushDocument();
  const auto depois = Notas(doc);
  ASSERT_EQ(depois.size(), 2u);
  EXPECT_EQ(TextoDe(depois[0]->note->content), "Outra.");
  EXPECT_EQ(TextoDe(depois[1]->note->content), "A nota.");
}

// A drag of text with a reference dropped back into the view keeps the
// note: moved, the reference is there once; copied, twice with a note each;
// dropped on itself, nothing changes.
TEST(NotasQt, DraggedReferencesKeepTheirNotes) {
  struct Caso {
    Qt::DropAction acao;
    bool no_proprio;  // dropped on the dragged text
    const char* texto;
    size_t notas;
  };
  for (const Caso& k : {Caso{Qt::MoveAction, false, " depois.Antes", 1}, Caso{Qt::CopyAction, false, "Antes depois.Antes", 2},
                        Caso{Qt::MoveAction, true, "Antes depois.", 1}}) {
    SCOPED_TRACE(testing::Message() << k.acao << " " << k.no_proprio);
    Document doc = AntesComNota();
    JanelaRibbon w;
    w.ShowDocument(&doc);
    qt::VistaPaginas& v = w.vista();
    QTextCursor c(&v.corpo());
    c.setPosition(0);
    c.setPosition(6, QTextCursor::KeepAnchor);  // "Antes" and its reference
    v.SetCursor(c);
    // The drag is dropped at once, on the view, by whatever ends it.
    Qt::DropAction feita = Qt::IgnoreAction;
    v.executa_arrasto = [&](QDrag& drag, Qt::DropActions) {
      QGraphicsSceneDragDropEvent drop(QEvent::GraphicsSceneDrop);
      drop.setMimeData(drag.mimeData());
      drop.setSource(v.viewport());
      drop.setWidget(v.viewport());
      drop.setPossibleActions(Qt::CopyAction | Qt::MoveAction);
      drop.setProposedAction(k.acao);
      drop.setDropAction(k.acao);
      const QTextBlock bloco = v.corpo().firstBlock();
      const QRectF caixa = v.corpo().documentLayout()->blockBoundingRect(bloco);
      const QTextLine linha = bloco.layout()->lineAt(0);
      drop.setPos(k.no_proprio ? caixa.topLeft() + QPointF(linha.cursorToX(2), linha.y() + linha.height() / 2)
                               : caixa.topLeft() + QPointF(linha.naturalTextWidth() + 20, linha.y() + linha.height() / 2));
      drop.setAccepted(false);
      v.scene()->sendEvent(&v.item(), &drop);
      feita = drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
      return feita;
    };
    v.ArrastaSelecao(v.viewport());
    w.FlushDocument();
    EXPECT_EQ(doc.body.blocks[0].paragraph().PlainText(), k.texto);
    const auto notas = Notas(doc);
    ASSERT_EQ(notas.size(), k.notas);
    for (const tav::Run* n : notas) EXPECT_EQ(TextoDe(n->note->content), "A nota.");
  }
}

// The middle of the character at `posicao` of the view's first paragraph,
// in the text item's coordinates.
QPointF MeioDoCaractere(qt::VistaPaginas& v, int posicao) {
  const QTextBlock block = v.corpo().begin();
  const QTextLine line = block.layout()->lineForTextPosition(posicao);
  const QPointF origem = v.corpo().documentLayout()->blockBoundingRect(block).topLeft();
  const double x = (line.cursorToX(posicao) + line.cursorToX(posicao + 1)) / 2;
  return origem + QPointF(x, line.y() + line.height() / 2);
}

TEST(NotasQt, DoubleClickOnAReferenceEditsItsNote) {
  Document doc = UmParagrafo("Texto com nota");
  Story conteudo;
  conteudo.blocks.emplace_back(Paragraph{0, {Run::Text("Texto antigo.")}});
  doc.body.blocks[0].paragraph().runs.push_back(Run::NoteRef(NoteKind::kEndnote, conteudo));
  doc.body.blocks[0].paragraph().runs.push_back(Run::Text(" e mais texto."));
  JanelaRibbon w;
  w.resize(1000, 700);
  w.ShowDocument(&doc);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  qt::VistaPaginas& v = w.vista();
  const int marca = static_cast<int>(QString::fromUtf8("Texto com nota").size());
  const QPoint na_vista = v.mapFromScene(v.item().mapToScene(MeioDoCaractere(v, marca)));

  QString titulo, mostrado;
  RespondeNota(QStringLiteral("Texto novo."), true, &titulo, &mostrado);
  QTest::mouseDClick(v.viewport(), Qt::LeftButton, {}, na_vista);
  EXPECT_EQ(titulo, QStringLiteral("Editar Nota de Fim"));
  EXPECT_EQ(mostrado, QStringLiteral("Texto antigo."));
  EXPECT_TRUE(v.Modificado());
  w.FlushDocument();
  const auto notas = Notas(doc);
  ASSERT_EQ(notas.size(), 1u);
  EXPECT_EQ(notas[0]->note->kind, NoteKind::kEndnote);
  EXPECT_EQ(TextoDe(notas[0]->note->content), "Texto novo.");
  EXPECT_EQ(doc.body.blocks[0].paragraph().PlainText(), "Texto com nota e mais texto.");
}

TEST(NotasQt, TheMouseOverAReferenceShowsItsNote) {
  Document doc = AntesComNota();
  JanelaRibbon w;
  w.ShowDocument(&doc);
  qt::VistaPaginas& v = w.vista();
  auto sobre = [&](int posicao) {
    const QPointF no_texto = MeioDoCaractere(v, posicao);
    // Straight to the item: the mouse's global state may still hold a
    // button of another window's click.
    QGraphicsSceneHoverEvent move(QEvent::GraphicsSceneHoverMove);
    move.setPos(no_texto);
    move.setScenePos(v.item().mapToScene(no_texto));
    v.item().scene()->sendEvent(&v.item(), &move);
    return v.item().toolTip();
  };
  const int marca = static_cast<int>(QStringLiteral("Antes").size());
  EXPECT_EQ(sobre(1), QString());
  EXPECT_EQ(sobre(marca), QStringLiteral("A nota."));
  EXPECT_EQ(sobre(marca + 4), QString());
  EXPECT_EQ(sobre(marca), QStringLiteral("A nota."));
}

TEST(NotasQt, TheNoteDialogKeepsTheFormattingOfWhatItDidNotChange) {
  // A note of two paragraphs: "Texto " plain, "negrito" bold, " final." plain;
  // then an italic one. The dialog changes "final" to "novo".
  Document doc = UmParagrafo("Lei");
  TextStyle negrito;
  negrito.bold = true;
  TextStyle italico;
  italico.italic = true;
  const int s_negrito = doc.styles.FindOrAddTextStyle(negrito);
  const int s_italico = doc.styles.FindOrAddTextStyle(italico);
  ParaStyle centrado;
  centrado.alignment = Alignment::kCenter;
  const int p_centrado = doc.styles.FindOrAddParaStyle(centrado);
  Story conteudo;
  conteudo.blocks.emplace_back(
      Paragraph{0, {Run::Text("Texto "), Run::Text("negrito", s_negrito), Run::Text(" final.")}});
  conteudo.blocks.emplace_back(Paragraph{p_centrado, {Run::Text("Segundo parágrafo.", s_italico)}});
  doc.body.blocks[0].paragraph().runs.push_back(Run::NoteRef(NoteKind::kFootnote, conteudo));
  JanelaRibbon w;
  w.ShowDocument(&doc);
  qt::VistaPaginas& v = w.vista();
  const int indice = v.NotaEm(3);
  ASSERT_GE(indice, 0);

  NoDialogoDeNota([](QTextDocument& texto) {
    QTextCursor c = texto.find(QStringLiteral("final"));
    ASSERT_FALSE(c.isNull());
    c.insertText(QStringLiteral("novo"));
  });
  ASSERT_TRUE(v.on_nota);
  v.on_nota(indice);  // as a double click on the reference does
  ASSERT_TRUE(v.Modificado());
  w.FlushDocument();

  const auto notas = Notas(doc);
  ASSERT_EQ(notas.size(), 1u);
  const Story& nota = notas[0]->note->content;
  EXPECT_EQ(TextoDe(nota), "Texto negrito novo.|Segundo parágrafo.");
  ASSERT_EQ(nota.blocks.size(), 2u);
  // Each run's look, by its text.
  std::string looks;
  for (const Block& b : nota.blocks) {
    const Paragraph& p = b.paragraph();
    looks += "[" + std::string(doc.styles.para_styles.at(p.style).alignment == Alignment::kCenter ? "c" : "l") + "]";
    for (const tav::Run& r : p.runs) {
      const TextStyle& t = doc.styles.text_styles.at(r.style);
      looks += r.text + (t.bold ? "(b)" : "") + (t.italic ? "(i)" : "") + "|";
    }
  }
  EXPECT_EQ(looks, "[l]Texto |negrito(b)| novo.|[c]Segundo parágrafo.(i)|");
}

TEST(NotasQt, AFormatANoteTakesBecomesAStyleOfTheDocument) {
  // The note's text comes back through a style sheet of its own; a look
  // the document had no style for gets one there as well.
  Document doc = AntesComNota();
  const size_t estilos = doc.styles.text_styles.size();
  JanelaRibbon w;
  w.ShowDocument(&doc);
  qt::VistaPaginas& v = w.vista();
  const int indice = v.NotaEm(5);
  ASSERT_GE(indice, 0);
  QTextDocument texto;
  v.PreencheNota(indice, texto);
  EXPECT_EQ(texto.toPlainText(), QStringLiteral("A nota."));
  QTextCursor c = texto.find(QStringLiteral("nota"));
  ASSERT_FALSE(c.isNull());
  QTextCharFormat sublinhado;
  sublinhado.setFontUnderline(true);
  c.mergeCharFormat(sublinhado);
  ASSERT_TRUE(v.AlteraNota(indice, texto));
  EXPECT_FALSE(v.AlteraNota(indice, texto)) << "nothing changed the second time";
  w.FlushDocument();

  const auto notas = Notas(doc);
  ASSERT_EQ(notas.size(), 1u);
  std::string looks;
  for (const tav::Run& r : notas[0]->note->content.blocks.at(0).paragraph().runs) {
    ASSERT_LT(static_cast<size_t>(r.style), doc.styles.text_styles.size());
    looks += r.text + (doc.styles.text_styles[r.style].underline ? "(u)" : "") + "|";
  }
  EXPECT_EQ(looks, "A |nota(u)|.|");
  EXPECT_GT(doc.styles.text_styles.size(), estilos);
}

}  // namespace
}  // namespace tav
