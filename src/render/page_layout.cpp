#include "render/page_layout.h"

#include <algorithm>
#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

#include "render/story_converter.h"
#include "render/units.h"

namespace tav::render {

namespace {

// Margins that leave no room still get a sliver of text area, so that
// pagination ends.
constexpr double kMinTextPx = 24;

std::unique_ptr<QTextDocument> LayOut(const StyleSheet& styles, const Story& story, double width,
                                      double page_height) {
  auto doc = std::make_unique<QTextDocument>();
  doc->setDocumentMargin(0);
  doc->setUseDesignMetrics(true);
  doc->documentLayout()->setPaintDevice(LayoutDevice());
  // The size goes in before the text, so that the layout runs once.
  if (page_height > 0) doc->setPageSize(QSizeF(width, page_height));
  else doc->setTextWidth(width);
  FillTextDocument(*doc, styles, story);
  return doc;
}

}  // namespace

PageLayout::PageLayout(const Document& doc)
    : page_(doc.page),
      number_style_(doc.styles.text_styles.empty() ? TextStyle{} : doc.styles.text_styles[0]) {
  const QRectF body = body_rect();
  body_ = LayOut(doc.styles, doc.body, body.width(), body.height());
  header_ = LayOut(doc.styles, doc.header, body.width(), 0);
  footer_ = LayOut(doc.styles, doc.footer, body.width(), 0);
  has_header_ = !doc.header.empty();
  has_footer_ = !doc.footer.empty();
}

PageLayout::~PageLayout() = default;

int PageLayout::page_count() const { return std::max(1, body_->pageCount()); }

QSizeF PageLayout::page_size() const {
  return QSizeF(MmToPx(page_.page_width_mm()), MmToPx(page_.page_height_mm()));
}

QRectF PageLayout::body_rect() const {
  const QSizeF size = page_size();
  const double left = MmToPx(page_.margin_left_mm);
  const double top = MmToPx(page_.margin_top_mm);
  const double width = std::max(kMinTextPx, size.width() - left - MmToPx(page_.margin_right_mm));
  double height = std::max(kMinTextPx, size.height() - top - MmToPx(page_.margin_bottom_mm));
  // The text layout keeps lengths in 1/64 pixel; a page height it can hold
  // exactly makes its page boundaries those of the painted slices.
  height = std::floor(height * 64) / 64;
  return QRectF(left, top, width, height);
}

QRectF PageLayout::header_rect() const {
  if (!has_header_) return {};
  const QRectF body = body_rect();
  return QRectF(body.left(), MmToPx(page_.header_mm), body.width(), header_->size().height());
}

QRectF PageLayout::footer_rect() const {
  if (!has_footer_) return {};
  const QRectF body = body_rect();
  const double height = footer_->size().height();
  const double top = page_size().height() - MmToPx(page_.footer_mm) - height;
  return QRectF(body.left(), top, body.width(), height);
}

void PageLayout::PaintPage(QPainter& painter, int index, const PageNumbering& numbering) const {
  if (index < 0 || index >= page_count()) return;
  const QSizeF size = page_size();
  const QRectF page(QPointF(0, 0), size);
  const QRectF body = body_rect();
  PageFrame frame{page, MmToPx(page_.margin_left_mm), MmToPx(page_.margin_right_mm),
                  MmToPx(page_.margin_bottom_mm)};

  painter.save();
  painter.fillRect(page, Qt::white);
  FillPageNumberBand(painter, frame, numbering);

  // The body's slice: the layout stacks pages of body.height() one under
  // the other. Wide tables may run into the margins, so only the page clips.
  {
    painter.save();
    const double slice_top = index * body.height();
    painter.translate(body.left(), body.top() - slice_top);
    QAbstractTextDocumentLayout::PaintContext ctx;
    const QRectF slice(-body.left(), slice_top, size.width(), body.height());
    painter.setClipRect(slice, Qt::IntersectClip);
    // The layout also draws what only touches the clip; a hair less keeps
    // the neighbouring pages' first and last lines out of this page's PDF text.
    ctx.clip = slice.adjusted(0, 0.01, 0, -0.01);
    body_->documentLayout()->draw(&painter, ctx);
    painter.restore();
  }
  auto paint_story = [&painter](const QTextDocument& story, const QRectF& where) {
    painter.save();
    painter.translate(where.topLeft());
    QAbstractTextDocumentLayout::PaintContext ctx;
    story.documentLayout()->draw(&painter, ctx);
    painter.restore();
  };
  if (has_header_) paint_story(*header_, header_rect());
  if (has_footer_) paint_story(*footer_, footer_rect());

  DrawPageNumber(painter, frame, index + 1, page_count(), number_style_, numbering);
  painter.restore();
}

}  // namespace tav::render
