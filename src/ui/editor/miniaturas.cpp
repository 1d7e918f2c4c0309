/*
 * Keeps a vertical icon strip with one rendered picture per laid-out page. Atualiza lays out the
 * document, renders each page at a resolution that makes it kLargura pixels wide, and reuses or
 * adds list items so that each row index matches its page index, dropping extra items from the
 * end. A click reports the row and the item count through on_pagina, while MarcaPagina moves the
 * selection from outside without going through that click path.
 */
#include "ui/editor/miniaturas.h"

#include <QPainter>

#include "render/export.h"
#include "render/page_layout.h"

namespace tav::qt {

Miniaturas::Miniaturas(QWidget* parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("RVThumbnailView1"));
  setViewMode(QListView::IconMode);
  setFlow(QListView::TopToBottom);
  setWrapping(false);
  setMovement(QListView::Static);
  setResizeMode(QListView::Adjust);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setIconSize(QSize(kLargura, kLargura * 3 / 2));
  setSpacing(6);
  setUniformItemSizes(false);
  setMinimumWidth(kLargura + 40);
  setMaximumWidth(kLargura + 80);
  QPalette pal = palette();
  pal.setColor(QPalette::Base, QColor(0x80, 0x80, 0x80));
  pal.setColor(QPalette::Text, Qt::white);
  setPalette(pal);
  connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (!item || !on_pagina) return;
    on_pagina(row(item), count());
  });
}

void Miniaturas::Atualiza(const Document& doc, const render::PageNumbering& numeracao) {
  const render::PageLayout layout(doc);
  // Taken before items are dropped, so the selection can be put back afterwards if that row still
  // exists.
  const int atual = currentRow();
  // The dots per inch that make the page's width come out kLargura pixels: for a 210 mm page, 110
  // * 25.4 / 210 ≈ 13.3 dpi. The max keeps a zero or negative width from dividing by zero.
  const double dpi = kLargura * 25.4 / std::max(1.0, doc.page.page_width_mm());
  while (count() > layout.page_count()) delete takeItem(count() - 1);
  for (int i = 0; i < layout.page_count(); ++i) {
    QImage pagina = render::RenderPageImage(layout, i, dpi, numeracao);
    // A thin frame, so that the sheet stands out (on its page colour).
    QPainter frame(&pagina);
    frame.setPen(QColor(0x40, 0x40, 0x40));
    frame.drawRect(pagina.rect().adjusted(0, 0, -1, -1));
    frame.end();
    // Selected, the page keeps its look: the item's frame marks it.
    QIcon icon;
    const QPixmap pixmap = QPixmap::fromImage(pagina);
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Selected);
    // Existing items keep their number label and only change picture; new ones are labelled with
    // the 1-based page number.
    if (i < count()) {
      item(i)->setIcon(icon);
    } else {
      auto* it = new QListWidgetItem(icon, QString::number(i + 1), this);
      it->setTextAlignment(Qt::AlignHCenter);
    }
  }
  // The icon size follows the page's proportions: for 210 × 297 mm, 110 * 297 / 210 gives 155
  // pixels high.
  setIconSize(QSize(kLargura, static_cast<int>(kLargura * doc.page.page_height_mm() / doc.page.page_width_mm())));
  if (atual >= 0 && atual < count()) setCurrentRow(atual);
}

void Miniaturas::MarcaPagina(int index) {
  // Out of range, or already current: nothing happens, so the strip does not scroll needlessly.
  if (index < 0 || index >= count() || index == currentRow()) return;
  setCurrentRow(index);
  scrollToItem(item(index));
}

}  // namespace tav::qt
