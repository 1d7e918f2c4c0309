/*
 * Draws the pages of a render::PageLayout stacked vertically on a grey desk inside a scroll area.
 * The zoom is either a fixed percent or refitted to the page width or the whole page on each
 * resize. Page geometry comes from PageRect alone, in content pixels with kGap around and between
 * sheets, and the scroll bars, scrolling to a page and painting all derive from it. current_page_
 * follows the page under the window's middle while the user scrolls; scrolling_to_page_ marks the
 * code's own bar moves so the target page is kept.
 */
#include "ui/windows/page_preview.h"

#include <algorithm>
#include <cmath>

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace tav::windows {
namespace {

// Grey desk around the pages, and the space between and around them.
constexpr double kGap = 12;
const QColor kDesk(128, 128, 128);
// Fitted zooms stay within what a page can sensibly be drawn at.
constexpr double kMinScale = 0.05;
constexpr double kMaxScale = 5.0;

}  // namespace

PagePreview::PagePreview(QWidget* parent) : QAbstractScrollArea(parent) {
  // Always there, so fitting the width does not make it come and go.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setAutoFillBackground(false);
  setFocusPolicy(Qt::StrongFocus);
}

PagePreview::~PagePreview() = default;

void PagePreview::SetDocument(const Document& doc, const render::PageNumbering& numbering) {
  layout_ = std::make_unique<render::PageLayout>(doc);
  numbering_ = numbering;
  current_page_ = 1;
  Relayout();
  GoToPage(1);
}

void PagePreview::Relayout() {
  // In a fitted mode the scale is recomputed for the new viewport size, and ApplyScale updates the
  // scroll bars itself.
  if (mode_ != Mode::kPercent) {
    ApplyScale(FitScale(mode_));
    return;
  }
  UpdateScrollBars();
  viewport()->update();
}

void PagePreview::SetZoomPercent(int percent) {
  mode_ = Mode::kPercent;
  // Percents below 1 are taken as 1%, so the scale never reaches zero.
  ApplyScale(std::max(1, percent) / 100.0);
}

void PagePreview::FitPageWidth() {
  mode_ = Mode::kPageWidth;
  ApplyScale(FitScale(mode_));
}

void PagePreview::FitFullPage() {
  mode_ = Mode::kFullPage;
  ApplyScale(FitScale(mode_));
}

int PagePreview::ZoomPercent() const { return static_cast<int>(std::lround(scale_ * 100)); }

int PagePreview::PageCount() const { return layout_ ? layout_->page_count() : 0; }

void PagePreview::GoToPage(int page) {
  const int count = PageCount();
  if (count == 0) return;
  current_page_ = std::clamp(page, 1, count);
  scrolling_to_page_ = true;
  // The page's top lands kGap below the viewport's edge: at 50% with a 1000-pixel page, page 3
  // starts at 12 + 2 × 512 = 1036 and the bar goes to 1024.
  verticalScrollBar()->setValue(static_cast<int>(std::floor(PageRect(current_page_).top() - kGap)));
  scrolling_to_page_ = false;
  viewport()->update();
  if (on_page_changed_) on_page_changed_();
}

QRectF PagePreview::PageRect(int page) const {
  if (!layout_) return {};
  const QSizeF size = layout_->page_size() * scale_;
  // A page narrower than the viewport is centred; a wider one keeps a kGap left edge and the
  // horizontal bar scrolls it.
  const double left = std::max(kGap, (viewport()->width() - size.width()) / 2);
  const double top = kGap + (page - 1) * (size.height() + kGap);
  return QRectF(QPointF(left, top), size);
}

double PagePreview::FitScale(Mode mode) const {
  if (!layout_) return scale_;
  const QSizeF page = layout_->page_size();
  const double width = (viewport()->width() - 2 * kGap) / page.width();
  double scale = width;
  // Full page takes the smaller of the width and height fits so the whole sheet shows; page width
  // uses the width fit alone.
  if (mode == Mode::kFullPage) scale = std::min(width, (viewport()->height() - 2 * kGap) / page.height());
  return std::clamp(scale, kMinScale, kMaxScale);
}

void PagePreview::ApplyScale(double scale) {
  scale_ = scale;
  UpdateScrollBars();
  // The page that was current stays in view.
  if (layout_) {
    scrolling_to_page_ = true;
    verticalScrollBar()->setValue(static_cast<int>(std::floor(PageRect(current_page_).top() - kGap)));
    scrolling_to_page_ = false;
  }
  viewport()->update();
  if (on_zoom_changed_) on_zoom_changed_();
}

void PagePreview::UpdateScrollBars() {
  if (!layout_) {
    horizontalScrollBar()->setRange(0, 0);
    verticalScrollBar()->setRange(0, 0);
    return;
  }
  const QSizeF page = layout_->page_size() * scale_;
  const int n = layout_->page_count();
  const double content_w = page.width() + 2 * kGap;
  // n sheets, each followed by a gap, plus the gap above the first.
  const double content_h = n * (page.height() + kGap) + kGap;
  const QSize view = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(content_w)) - view.width()));
  horizontalScrollBar()->setPageStep(view.width());
  horizontalScrollBar()->setSingleStep(20);
  verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(content_h)) - view.height()));
  verticalScrollBar()->setPageStep(view.height());
  verticalScrollBar()->setSingleStep(20);
}

void PagePreview::TrackCurrentPage() {
  if (!layout_) return;
  // The page under the middle of the window is the current one.
  const double middle = verticalScrollBar()->value() + viewport()->height() / 2.0;
  const double step = layout_->page_size().height() * scale_ + kGap;
  // Taking off half a gap splits each gap between the pages around it.
  const int page = std::clamp(static_cast<int>(std::floor((middle - kGap / 2) / step)) + 1, 1, PageCount());
  if (page != current_page_) {
    current_page_ = page;
    if (on_page_changed_) on_page_changed_();
  }
}

void PagePreview::scrollContentsBy(int, int) {
  viewport()->update();
  if (!scrolling_to_page_) TrackCurrentPage();
}

void PagePreview::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  Relayout();
}

void PagePreview::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.fillRect(event->rect(), kDesk);
  if (!layout_) return;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const QPointF scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
  const QRectF visible = QRectF(event->rect()).translated(scroll);
  for (int page = 1; page <= layout_->page_count(); ++page) {
    const QRectF rect = PageRect(page);
    // Pages run top to bottom, so the first one below the visible area ends the loop.
    if (rect.top() > visible.bottom()) break;
    if (!rect.intersects(visible)) continue;
    const QRectF on_screen = rect.translated(-scroll);
    // A dark shadow offset 3 pixels down and right, mostly covered by the page drawn next.
    painter.fillRect(on_screen.translated(3, 3), QColor(64, 64, 64));
    painter.save();
    painter.translate(on_screen.topLeft());
    // PaintPage draws in layout pixels; scaling makes the page fill its on-screen rectangle.
    painter.scale(scale_, scale_);
    layout_->PaintPage(painter, page - 1, numbering_);
    painter.restore();
    painter.setPen(QColor(32, 32, 32));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(on_screen);
  }
}

}  // namespace tav::windows
