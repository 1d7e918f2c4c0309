/*
 * A handle item in the page view's scene, placed outside the top-left corner of the outermost
 * table around the caret. The constructor chains Atualiza onto the view's on_cursor callback,
 * running any earlier callback first, so that each caret report moves or hides the handle. A left
 * click selects the table from its first position to its last.
 */
#include "ui/editor/icone_tabela.h"

#include <QAbstractTextDocumentLayout>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>
#include <QPainter>
#include <QTextDocument>
#include <QTextTable>

#include "ui/editor/vista_paginas.h"

namespace tav::qt {

IconeTabela::IconeTabela(VistaPaginas* view) : view_(view) {
  setZValue(10);  // over the text, which would take the click
  setCursor(Qt::ArrowCursor);
  setToolTip(QStringLiteral("Selecionar Tabela"));
  hide();
  view->scene()->addItem(this);
  auto anterior = view->on_cursor;
  view->on_cursor = [this, anterior] {
    if (anterior) anterior();
    Atualiza();
  };
}

void IconeTabela::Atualiza() {
  // The outermost table: its corner is the one a clerk sees first.
  QTextTable* t = view_->cursor().currentTable();
  while (t) {
    QTextCursor fora(&view_->corpo());
    // The position just before the table's first one lies outside it. If that position is inside
    // another table, that table encloses this one and the walk goes on outward; the pai == t test
    // stops a walk that would not move.
    fora.setPosition(t->firstPosition() - 1);
    QTextTable* pai = fora.currentTable();
    if (!pai || pai == t) break;
    t = pai;
  }
  tabela_ = t;
  if (!t) {
    hide();
    return;
  }
  const QRectF quadro =
      view_->item().mapRectToScene(view_->corpo().documentLayout()->frameBoundingRect(t));
  prepareGeometryChange();
  // The handle sits kLado plus 2 scene pixels above and to the left of the table's frame, so it
  // stays clear of the text.
  setPos(quadro.left() - kLado - 2, quadro.top() - kLado - 2);
  show();
  update();
}

QRectF IconeTabela::boundingRect() const { return QRectF(0, 0, kLado, kLado); }

void IconeTabela::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  const QRectF r = boundingRect().adjusted(0.5, 0.5, -0.5, -0.5);
  painter->fillRect(r, QColor(0xF0, 0xF0, 0xF0));
  QPen pen(QColor(0x40, 0x40, 0x40), 0);
  painter->setPen(pen);
  painter->drawRect(r);
  // A four-way cross, as a move handle.
  const QPointF c = r.center();
  painter->drawLine(QPointF(c.x(), r.top() + 2), QPointF(c.x(), r.bottom() - 2));
  painter->drawLine(QPointF(r.left() + 2, c.y()), QPointF(r.right() - 2, c.y()));
}

void IconeTabela::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  if (!tabela_ || event->button() != Qt::LeftButton) return;
  QTextCursor c(&view_->corpo());
  c.setPosition(tabela_->firstPosition());
  c.setPosition(tabela_->lastPosition(), QTextCursor::KeepAnchor);
  view_->SetCursor(c);
  view_->Foca();
  event->accept();
}

}  // namespace tav::qt
