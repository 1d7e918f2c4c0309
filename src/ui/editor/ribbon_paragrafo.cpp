// The ribbon's paragraph commands: alignment, indents, line spacing and
// lists, on every paragraph the selection touches.
#include <algorithm>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "ui/editor/vista_paginas.h"
#include "ui/editor/ribbon.h"
#include "render/units.h"

namespace tav::qt {

ribbon::Grupo ComandosRibbon::Paragrafo() {
  auto alinha = [this](Qt::Alignment a) {
    return [this, a] { AplicaBloco([a](QTextBlockFormat& f) { f.setAlignment(a); }); };
  };
  return {"grpParagraph",
          {"Parágrafo", "Paragraph", "Párrafo"},
          {
              {.nome = "actEsquerda", .texto = {"Esquerda"}, .atalho = QKeySequence(Qt::CTRL | Qt::Key_L),
               .executa = alinha(Qt::AlignLeft)},
              {.nome = "actCentro", .texto = {"Centro"}, .atalho = QKeySequence(Qt::CTRL | Qt::Key_E),
               .executa = alinha(Qt::AlignHCenter)},
              {.nome = "actDireita", .texto = {"Direita"}, .atalho = QKeySequence(Qt::CTRL | Qt::Key_R),
               .executa = alinha(Qt::AlignRight)},
              {.nome = "actJustificado", .texto = {"Justificado"}, .atalho = QKeySequence(Qt::CTRL | Qt::Key_J),
               .executa = alinha(Qt::AlignJustify)},
              {.nome = "actAumentaRecuo", .texto = {"Recuo +"},
               .executa =
                   [this] {
                     // Indents are in the body's device pixels.
                     const double recuo = render::TwipsToPx(720) * ed_.EscalaCorpo();
                     AplicaBloco([recuo](QTextBlockFormat& f) { f.setLeftMargin(f.leftMargin() + recuo); });
                   }},
              {.nome = "actDiminuiRecuo", .texto = {"Recuo −"},
               .executa =
                   [this] {
                     const double recuo = render::TwipsToPx(720) * ed_.EscalaCorpo();
                     AplicaBloco(
                         [recuo](QTextBlockFormat& f) { f.setLeftMargin(std::max(0.0, f.leftMargin() - recuo)); });
                   }},
              {.nome = "actEspaco15", .texto = {"Espaço 1,5"},
               .executa =
                   [this] {
                     AplicaBloco([](QTextBlockFormat& f) {
                       if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight && f.lineHeight() == 150)
                         f.setLineHeight(100, QTextBlockFormat::SingleHeight);
                       else
                         f.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
                     });
                   }},
          }};
}

ribbon::Grupo ComandosRibbon::Lista() {
  return {"grpList",
          {"Lista", "List", "Lista"},
          {
              {.nome = "actMarcadores", .texto = {"Marcadores"}, .executa = [this] { FazLista(false); }},
              {.nome = "actNumeracao", .texto = {"Numeração"}, .executa = [this] { FazLista(true); }},
          }};
}

void ComandosRibbon::AplicaBloco(const std::function<void(QTextBlockFormat&)>& change) {
  QTextCursor c = ed_.cursor();
  QTextCursor walk(&ed_.corpo());
  const int start = c.selectionStart();
  const int end = c.selectionEnd();
  walk.setPosition(start);
  walk.beginEditBlock();
  QTextBlock b = walk.block();
  const QTextBlock last = ed_.corpo().findBlock(end);
  while (b.isValid()) {
    QTextCursor bc(b);
    QTextBlockFormat f = b.blockFormat();
    change(f);
    bc.setBlockFormat(f);
    if (b == last) break;
    b = b.next();
  }
  walk.endEditBlock();
  ed_.SetCursor(c);
  ed_.Foca();
}

void ComandosRibbon::FazLista(bool numerada) {
  // The document model has no list objects: a list is its marker text and
  // a hanging indent, as plain RTF writes it.
  QTextCursor c = ed_.cursor();
  QTextDocument& d = ed_.corpo();
  QTextBlock b = d.findBlock(c.selectionStart());
  const QTextBlock last = d.findBlock(c.selectionEnd());
  QTextCursor edit(&d);
  edit.beginEditBlock();
  int n = 1;
  const double recuo = render::TwipsToPx(360) * ed_.EscalaCorpo();
  while (b.isValid()) {
    QTextCursor bc(b);
    QTextBlockFormat f = b.blockFormat();
    f.setLeftMargin(f.leftMargin() + recuo);
    f.setTextIndent(-recuo);
    bc.setBlockFormat(f);
    bc.movePosition(QTextCursor::StartOfBlock);
    bc.insertText(numerada ? QStringLiteral("%1.\t").arg(n++) : QStringLiteral("•\t"));
    if (b == last) break;
    b = b.next();
  }
  edit.endEditBlock();
  ed_.SetCursor(ed_.cursor());
}

}  // namespace tav::qt
