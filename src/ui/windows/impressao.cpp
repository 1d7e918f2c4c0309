/*
 * Sends render::PageLayout pages to a QPrinter. PreparaImpressora runs first so the printer's
 * sheet matches the page set-up with zero margins in full-page mode. ImprimePaginas then turns the
 * dialog's range and copy count into an ordered list of page numbers, and paints each onto its own
 * sheet, scaled from layout pixels to printer dots.
 */
#include "ui/windows/impressao.h"

#include <algorithm>
#include <vector>

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include "render/units.h"

namespace tav::windows {

void PreparaImpressora(QPrinter& printer, const PageSetup& page) {
  const QPageSize size(QSizeF(page.paper_width_mm, page.paper_height_mm), QPageSize::Millimeter, QString(),
                       QPageSize::ExactMatch);
  const auto orientation =
      page.orientation == Orientation::kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  QPageLayout layout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  layout.setMode(QPageLayout::FullPageMode);
  printer.setPageLayout(layout);
  printer.setFullPage(true);
}

bool ImprimePaginas(const render::PageLayout& layout, QPrinter& printer, const render::PageNumbering& numbering,
                    const std::string& titulo) {
  printer.setDocName(QString::fromStdString(titulo));
  int first = 1;
  int last = layout.page_count();
  // A fromPage of 0 means no range was chosen. A toPage below fromPage is raised to it, and last
  // is capped at the page count: 5 to 3 of 10 pages prints page 5 only, and 12 to 14 of 10 prints
  // nothing.
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    first = std::max(1, printer.fromPage());
    last = std::min(last, std::max(first, printer.toPage()));
  }
  if (first > last) return true;
  // When the driver makes the copies itself, each page is sent once.
  const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
  std::vector<int> order;
  if (printer.collateCopies()) {
    for (int c = 0; c < copies; ++c)
      for (int p = first; p <= last; ++p) order.push_back(p);
  } else {
    for (int p = first; p <= last; ++p)
      for (int c = 0; c < copies; ++c) order.push_back(p);
  }

  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const double scale = printer.resolution() / render::kLayoutDpi;
  for (size_t i = 0; i < order.size(); ++i) {
    if (i > 0 && !printer.newPage()) {
      painter.end();
      return false;
    }
    painter.save();
    painter.scale(scale, scale);
    layout.PaintPage(painter, order[i] - 1, numbering);
    painter.restore();
  }
  return painter.end();
}

}  // namespace tav::windows
