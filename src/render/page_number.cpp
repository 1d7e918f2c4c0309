/*
 * Turns the document type's page-number setting into text and paints it, over a band of background
 * colour, in a page's bottom margin. FillPageNumberBand runs before the footer so the footer stays
 * visible, and DrawPageNumber runs last. Both paint nothing in procurement mode.
 */
#include "render/page_number.h"

#include <QPainter>
#include <QTextLayout>

#include "render/story_converter.h"

namespace tav::render {

// Any other setting gives an empty string, which DrawPageNumber takes as nothing to draw.
std::string PageNumberText(std::string_view numero_pagina, int page, int page_count) {
  if (numero_pagina == "1") return std::to_string(page);
  if (numero_pagina == "2") return std::to_string(page) + " de " + std::to_string(page_count);
  return {};
}

void FillPageNumberBand(QPainter& painter, const PageFrame& frame, const PageNumbering& numbering) {
  if (numbering.procurement) return;
  const QRectF& p = frame.page;
  // For a page 1123 tall with a bottom margin of 94, the band spans y 1029 to 1123.
  const QRectF band(p.left(), p.bottom() - frame.margin_bottom, p.width(), frame.margin_bottom);
  painter.fillRect(band, ToQColor(numbering.background));
}

void DrawPageNumber(QPainter& painter, const PageFrame& frame, int page, int page_count,
                    const TextStyle& style, const PageNumbering& numbering) {
  if (numbering.procurement) return;
  const std::string text = PageNumberText(numbering.numero_pagina, page, page_count);
  if (text.empty()) return;
  const std::string& where = numbering.posicao_numero;
  if (where != "E" && where != "C" && where != "D") return;

  // Measured against the layout device so that the number has the size the
  // body text of the same style has, on any painter.
  QTextLayout layout(QString::fromStdString(text), FontOf(style), LayoutDevice());
  layout.beginLayout();
  QTextLine line = layout.createLine();
  // One line as wide as the page, so naturalTextWidth gives the width that places "C" and "D".
  line.setLineWidth(frame.page.width());
  layout.endLayout();
  const double width = line.naturalTextWidth();

  const QRectF& p = frame.page;
  double x = p.left();
  if (where == "E") x = p.left() + frame.margin_left;
  else if (where == "C") x = p.left() + (p.width() - width) / 2;
  else x = p.right() - frame.margin_right - width;
  // Bottom 1123 and margin 94 put the text's top at 1076.
  const double top = p.bottom() - frame.margin_bottom / 2;

  // Save and restore keep the pen change from reaching later painting.
  painter.save();
  painter.setPen(ToQColor(style.color));
  layout.draw(&painter, QPointF(x, top));
  painter.restore();
}

}  // namespace tav::render
