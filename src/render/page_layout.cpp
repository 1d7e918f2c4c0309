#include "render/page_layout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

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

  QAbstractTextDocumentLayout* layout = body_->documentLayout();
  for (auto it = body_->rootFrame()->begin(); !it.atEnd(); ++it) {
    BodyItem item;
    QRectF box;
    if (QTextFrame* frame = it.currentFrame()) {
      item.frame = frame;
      box = layout->frameBoundingRect(frame);
    } else {
      item.block = it.currentBlock();
      box = layout->blockBoundingRect(item.block);
    }
    item.top = box.top();
    item.bottom = box.bottom();
    body_items_.push_back(item);
  }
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
  // the other.
  {
    painter.save();
    painter.translate(body.left(), body.top() - index * body.height());
    PaintBodySlice(painter, index * body.height(), body.height(), size.width());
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

namespace {

// Where the text of row `r` of `table` lies: from the top of its cells'
// first paragraphs to the bottom of their last ones.
std::pair<double, double> RowTextExtent(const QAbstractTextDocumentLayout& layout, const QTextTable& table,
                                        int r) {
  double top = 0, bottom = 0;
  bool any = false;
  for (int c = 0; c < table.columns(); ++c) {
    const QTextTableCell cell = table.cellAt(r, c);
    if (!cell.isValid() || (cell.row() != r && c > 0)) continue;
    const QRectF first = layout.blockBoundingRect(cell.firstCursorPosition().block());
    const QRectF last = layout.blockBoundingRect(cell.lastCursorPosition().block());
    top = any ? std::min(top, first.top()) : first.top();
    bottom = any ? std::max(bottom, last.bottom()) : last.bottom();
    any = true;
    c += cell.columnSpan() - 1;
  }
  return {top, bottom};
}

}  // namespace

std::optional<std::pair<double, double>> PageLayout::TablePart(const BodyItem& item, double slice_top,
                                                               double slice_bottom) const {
  // The layout draws every cell its clip touches, text and all; a row whose
  // text the layout moved to the next page keeps a cell that starts on this
  // one. The clip therefore ends after the last row whose text starts on
  // this page, and starts at the first row whose text reaches into it.
  const QAbstractTextDocumentLayout& layout = *body_->documentLayout();
  double top = std::max(slice_top, item.top);
  double bottom = std::min(slice_bottom, item.bottom);
  if (const auto* table = qobject_cast<const QTextTable*>(item.frame); table && table->rows() > 0) {
    const int rows = table->rows();
    auto first_row = [&](auto&& pred) {
      int lo = 0, hi = rows;
      while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (pred(RowTextExtent(layout, *table, mid))) hi = mid;
        else lo = mid + 1;
      }
      return lo;
    };
    constexpr double kEpsilon = 1.0 / 128;
    if (item.bottom > slice_bottom) {
      const int next = first_row([&](auto e) { return e.first >= slice_bottom - kEpsilon; });
      if (next == 0) return std::nullopt;
      bottom = std::min(bottom, RowTextExtent(layout, *table, next - 1).second);
    }
    if (item.top < slice_top) {
      const int reaching = first_row([&](auto e) { return e.second > slice_top + kEpsilon; });
      if (reaching == rows) return std::nullopt;
      top = std::max(top, RowTextExtent(layout, *table, reaching).first);
    }
  }
  if (bottom <= top) return std::nullopt;
  return std::pair{top, bottom};
}

void PageLayout::PaintBodySlice(QPainter& painter, double slice_top, double slice_height,
                                double page_width) const {
  const double slice_bottom = slice_top + slice_height;
  // The layout keeps positions in 1/64 pixel; a line pushed onto a page
  // starts exactly at its top.
  constexpr double kEpsilon = 1.0 / 128;
  // Wide tables may run into the margins, so only the page clips.
  const QRectF slice(-MmToPx(page_.margin_left_mm), slice_top, page_width, slice_height);
  painter.setClipRect(slice, Qt::IntersectClip);

  auto first = std::partition_point(body_items_.begin(), body_items_.end(),
                                    [&](const BodyItem& item) { return item.bottom <= slice_top + kEpsilon; });
  for (auto it = first; it != body_items_.end() && it->top < slice_bottom - kEpsilon; ++it) {
    if (it->frame) {
      // Tables are drawn by the layout, limited to their part of the slice;
      // a run of tables (a long one goes in as a stack of short ones, with
      // empty paragraphs between) in one call.
      std::optional<std::pair<double, double>> run;
      auto last = it;
      for (auto t = it; t != body_items_.end() && t->top < slice_bottom - kEpsilon; ++t) {
        if (!t->frame) {
          if (t->block.length() <= 1) continue;
          break;
        }
        last = t;
        if (const auto part = TablePart(*t, slice_top, slice_bottom)) {
          run = run ? std::pair{std::min(run->first, part->first), std::max(run->second, part->second)} : *part;
        }
      }
      it = last;
      if (!run) continue;
      // Qt draws what merely touches its clip; a hair less keeps the
      // neighbouring rows out. A paragraph that wraps inside a cell and is
      // cut by the page may still repeat its last line above.
      QAbstractTextDocumentLayout::PaintContext ctx;
      ctx.clip = QRectF(slice.left(), run->first, slice.width(), run->second - run->first)
                     .adjusted(0, 1.0 / 64, 0, -1.0 / 64);
      if (ctx.clip.height() > 0) body_->documentLayout()->draw(&painter, ctx);
      continue;
    }
    // Paragraphs line by line: QTextLayout::draw also draws the line just
    // above its clip, which would put a page's last line into the next
    // page's PDF text as well.
    const QTextLayout* text = it->block.layout();
    if (!text || !it->block.isVisible()) continue;
    const QPointF origin = body_->documentLayout()->blockBoundingRect(it->block).topLeft() -
                           text->boundingRect().topLeft();
    for (int i = 0; i < text->lineCount(); ++i) {
      const QTextLine line = text->lineAt(i);
      const double top = origin.y() + line.y();
      if (top < slice_top - kEpsilon) continue;
      if (top >= slice_bottom - kEpsilon) break;
      line.draw(&painter, origin);
    }
  }
}

}  // namespace tav::render
