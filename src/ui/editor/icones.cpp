#include "ui/editor/icones.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tav::qt {

QImage ImagemAba(int imagem, int lado) {
  if (imagem < 0 || imagem > 7) imagem = 0;
  const bool modificado = imagem >= 4;
  const int tipo = imagem % 4;
  QImage img(lado, lado, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(lado / 16.0, lado / 16.0);
  // A sheet with a folded corner.
  QPainterPath folha;
  folha.moveTo(2.5, 0.5);
  folha.lineTo(10.5, 0.5);
  folha.lineTo(13.5, 3.5);
  folha.lineTo(13.5, 15.5);
  folha.lineTo(2.5, 15.5);
  folha.closeSubpath();
  p.fillPath(folha, Qt::white);
  p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
  p.drawPath(folha);
  p.drawLine(QPointF(10.5, 0.5), QPointF(10.5, 3.5));
  p.drawLine(QPointF(10.5, 3.5), QPointF(13.5, 3.5));
  switch (tipo) {
    case 1:  // our own format: a blue band with lines
      p.fillRect(QRectF(4, 5, 8, 3), QColor(0x1E, 0x5A, 0xC8));
      p.setPen(QPen(QColor(0x1E, 0x5A, 0xC8), 1));
      p.drawLine(QPointF(4, 10.5), QPointF(12, 10.5));
      p.drawLine(QPointF(4, 12.5), QPointF(10, 12.5));
      break;
    case 2:  // RTF: lines of formatted text in colours
      p.setPen(QPen(QColor(0xC8, 0x28, 0x28), 1.4));
      p.drawLine(QPointF(4, 5.5), QPointF(9, 5.5));
      p.setPen(QPen(QColor(0x1E, 0x5A, 0xC8), 1));
      p.drawLine(QPointF(4, 8.5), QPointF(12, 8.5));
      p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
      p.drawLine(QPointF(4, 10.5), QPointF(12, 10.5));
      p.drawLine(QPointF(4, 12.5), QPointF(11, 12.5));
      break;
    case 3:  // plain text: grey lines
      p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
      for (double y : {5.5, 7.5, 9.5, 11.5, 13.5}) p.drawLine(QPointF(4, y), QPointF(12, y));
      break;
    default:
      break;
  }
  if (modificado) {
    // A red dot: changes not saved.
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(QColor(0xD0, 0x10, 0x10));
    p.drawEllipse(QPointF(12, 12), 3.5, 3.5);
  }
  p.end();
  return img;
}

QIcon IconeAba(int imagem) {
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(ImagemAba(imagem, 16)));
  icon.addPixmap(QPixmap::fromImage(ImagemAba(imagem, 32)));
  return icon;
}

}  // namespace tav::qt
