#include "render/page_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include "render/list_labels.h"
#include "render/note_marks.h"
#include "render/paged_layout.h"
#include "render/story_converter.h"
#include "render/units.h"

namespace tav::render {

namespace {

// Margins that leave no room still get a sliver of text area, so that
// pagination ends.
constexpr double kMinTextPx = 24;

// Device pixels of the body above and below the text area of each page.
struct PageMargins {
  double top = 0, bottom = 0;
};

std::unique_ptr<QTextDocument> LayOut(const StyleSheet& styles, const Story& story, double width,
                                      double page_height, double scale,
                                      std::vector<PageTable>* tables = nullptr, PageMargins margins = {},
                                      const Document* lists = nullptr) {
  auto doc = std::make_unique<QTextDocument>();
  doc->setDocumentMargin(0);
  doc->setUseDesignMetrics(true);
  doc->setUndoRedoEnabled(false);  // never edited: the undo steps of filling it are waste
  doc->documentLayout()->setPaintDevice(scale == 1 ? LayoutDevice() : FineLayoutDevice());
  // The size goes in before the text, so that the layout runs once.
  if (page_height > 0) {
    // Each page keeps its margins, as the editing view's pages do: the
    // space after a paragraph that ends at the foot of a page then dies in
    // the margin instead of pushing the next page's first line down.
    QTextFrameFormat ff = doc->rootFrame()->frameFormat();
    ff.setTopMargin(margins.top / scale);  // Qt scales frame margins to the device itself
    ff.setBottomMargin(margins.bottom / scale);
    doc->rootFrame()->setFrameFormat(ff);
    doc->setPageSize(QSizeF(width * scale, margins.top + page_height + margins.bottom));
  } else {
    doc->setTextWidth(width * scale);
  }
  if (lists) SetLists(*doc, *lists);
  FillTextDocument(*doc, styles, story, scale, tables);
  return doc;
}

// A header's or footer's height in layout pixels, with its last paragraph's
// space after, which Qt's document size leaves out and word processors count.
double StoryHeight(const QTextDocument& story) {
  const QTextBlock last = story.lastBlock();
  const double bottom = story.documentLayout()->blockBoundingRect(last).bottom() +
                        last.blockFormat().bottomMargin() * kFineLayoutScale;
  return std::max(story.size().height(), bottom) / kFineLayoutScale;
}

// Layout pixels above the notes of a page (and above the endnotes) that
// hold their rule, in the middle.
constexpr double kNoteRuleRoom = 12;

// A note's text headed by its mark: the mark in superscript of the first
// run's style, then a space unless the text starts with one.
Story MarkedNote(const Note& note, const std::string& label, StyleSheet& styles) {
  Story story = note.content;
  if (story.blocks.empty() || !story.blocks.front().is_paragraph()) story.blocks.insert(story.blocks.begin(), Paragraph{});
  Paragraph& first = story.blocks.front().paragraph();
  const int base = first.runs.empty() ? 0 : first.runs.front().style;
  TextStyle mark = styles.text_styles.at(base >= 0 && static_cast<size_t>(base) < styles.text_styles.size() ? base : 0);
  mark.script = Script::kSuperscript;
  std::vector<Run> head{Run::Text(label, styles.FindOrAddTextStyle(mark))};
  const bool spaced = !first.runs.empty() && first.runs.front().is_text() && !first.runs.front().text.empty() &&
                      (first.runs.front().text[0] == ' ' || first.runs.front().text[0] == '\t');
  if (!spaced) head.push_back(Run::Text(" ", base));
  first.runs.insert(first.runs.begin(), head.begin(), head.end());
  return story;
}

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

// The first row of `table` whose text extent meets `pred`, which holds from
// some row on (rows lie in order down the pages); rows() when none does.
template <typename Pred>
int FirstRowWhere(const QAbstractTextDocumentLayout& layout, const QTextTable& table, Pred pred) {
  int lo = 0, hi = table.rows();
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (pred(RowTextExtent(layout, table, mid))) hi = mid;
    else lo = mid + 1;
  }
  return lo;
}

}  // namespace

double FootnoteHeight(const StyleSheet& styles, const Note& note, const std::string& label, double width) {
  StyleSheet own = styles;  // grows by the mark's superscript style
  const auto text = LayOut(own, MarkedNote(note, label, own), width, 0, kFineLayoutScale);
  return std::max(1.0 / 64, text->size().height());
}

double FootnoteRuleRoom() { return kNoteRuleRoom * kFineLayoutScale; }

Pagination PaginationInUse() {
  const char* chosen = std::getenv("TAV_PAGINACAO");
  return chosen && std::string_view(chosen) == "qt" ? Pagination::kQt : Pagination::kOwn;
}

PageLayout::PageLayout(const Document& doc) : PageLayout(doc, PaginationInUse()) {}

PageSetup WithRoomForHeaderAndFooter(PageSetup page, double header_px, double footer_px) {
  constexpr double kMmPerPx = 25.4 / kLayoutDpi;
  if (header_px > 0) page.margin_top_mm = std::max(page.margin_top_mm, page.header_mm + header_px * kMmPerPx);
  if (footer_px > 0) page.margin_bottom_mm = std::max(page.margin_bottom_mm, page.footer_mm + footer_px * kMmPerPx);
  return page;
}

PageLayout::PageLayout(const Document& doc, Pagination pagination)
    : page_(doc.page),
      page_color_(doc.page_color),
      number_style_(doc.styles.text_styles.empty() ? TextStyle{} : doc.styles.text_styles[0]),
      styles_(doc.styles),
      header_story_(doc.header),
      footer_story_(doc.footer) {
  // The header and footer first: where they reach past the margins, the
  // body's pages are shorter.
  header_ = LayOut(doc.styles, doc.header, body_rect().width(), 0, kFineLayoutScale, nullptr, {}, &doc);
  footer_ = LayOut(doc.styles, doc.footer, body_rect().width(), 0, kFineLayoutScale, nullptr, {}, &doc);
  has_header_ = !doc.header.empty();
  has_footer_ = !doc.footer.empty();
  page_ = WithRoomForHeaderAndFooter(page_, has_header_ ? StoryHeight(*header_) : 0,
                                     has_footer_ ? StoryHeight(*footer_) : 0);
  const QRectF body = body_rect();
  if (pagination == Pagination::kOwn) {
    body_ = std::make_unique<QTextDocument>();
    body_->setDocumentMargin(0);
    body_->setUseDesignMetrics(true);
    body_->setUndoRedoEnabled(false);
    // The sheets as Qt's paged layout would have them, for callers that
    // read the document's page size.
    QTextFrameFormat ff = body_->rootFrame()->frameFormat();
    ff.setTopMargin(body_top() / kFineLayoutScale);
    ff.setBottomMargin(device_margin_bottom() / kFineLayoutScale);
    body_->rootFrame()->setFrameFormat(ff);
    body_->setPageSize(QSizeF(body.width() * kFineLayoutScale, device_page_pitch()));
    // Ours before any text goes in: Qt's layout never runs.
    paged_ = new PagedLayout(body_.get(), PageGeometry{body.width() * kFineLayoutScale, device_page_height(),
                                                       body_top(), device_page_pitch()});
    paged_->setPaintDevice(FineLayoutDevice());
    body_->setDocumentLayout(paged_);
    SetLists(*body_, doc);
    paged_->SetFilling(true);
    FillTextDocument(*body_, doc.styles, doc.body, kFineLayoutScale, nullptr);
    paged_->SetFilling(false);
    LayOutNotes(doc);
    paged_->page_count();  // lays everything out
    return;
  }
  body_ = LayOut(doc.styles, doc.body, body.width(), device_page_height(), kFineLayoutScale, &tables_,
                 {body_top(), device_margin_bottom()}, &doc);
  LayOutNotes(doc);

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
      // A paragraph pushed whole onto the next page keeps its box where it
      // was to start; its lines tell where it ends.
      if (const QTextLayout* lines = item.block.layout(); lines && lines->lineCount() > 0) {
        const QTextLine last = lines->lineAt(lines->lineCount() - 1);
        box.setBottom(std::max(box.bottom(), box.top() + last.y() + last.height()));
      }
    }
    item.top = box.top();
    item.bottom = box.bottom();
    body_items_.push_back(item);
  }

  // The tables the pages draw: where their rows and columns are, from where
  // the layout put the text of each cell. A row's top rule lies a cell's
  // inset above its first paragraph (the tallest cell of the row starts
  // right at the row's top, others may sit lower), its bottom rule below
  // its last one.
  const double k = kFineLayoutScale;
  std::map<const QTextFrame*, int> table_index;
  table_grids_.resize(tables_.size());
  for (size_t i = 0; i < tables_.size(); ++i) {
    const PageTable& rt = tables_[i];
    table_index[rt.table] = static_cast<int>(i);
    TableGrid& g = table_grids_[i];
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    g.row_top.assign(rt.rows, kNone);
    g.row_bottom.assign(rt.rows, kNone);
    g.column_x.assign(rt.columns + 1, kNone);
    auto lower = [](double& v, double x) { v = std::isnan(v) ? x : std::min(v, x); };
    auto raise = [](double& v, double x) { v = std::isnan(v) ? x : std::max(v, x); };
    for (const PageTable::Cell& cell : rt.cells) {
      // Positions, not cursors: a cursor works out its x, which costs.
      const QTextTableCell q = rt.table->cellAt(cell.row, cell.column);
      const int last_position = q.lastPosition();
      const QTextBlock first = body_->findBlock(q.firstPosition());
      const QTextBlock last = body_->findBlock(last_position);
      const QRectF top = layout->blockBoundingRect(first);
      const QRectF bottom = last == first ? top : layout->blockBoundingRect(last);
      lower(g.row_top[cell.row], top.top() - first.blockFormat().topMargin() * k - cell.inset_top * k);
      raise(g.row_bottom[cell.row + cell.row_span - 1],
            bottom.bottom() + last.blockFormat().bottomMargin() * k + cell.inset_bottom * k);
      lower(g.column_x[cell.column], top.left() - cell.inset_left * k);
      g.max_row_span = std::max(g.max_row_span, cell.row_span);
      g.cell_blocks.push_back(static_cast<int>(g.blocks.size()));
      for (QTextBlock b = first; b.isValid() && b.position() <= last_position; b = b.next()) {
        g.blocks.push_back({b, b == first ? top.topLeft() : b == last ? bottom.topLeft()
                                                                     : layout->blockBoundingRect(b).topLeft()});
      }
    }
    g.cell_blocks.push_back(static_cast<int>(g.blocks.size()));
    // Qt places a table's bounding rectangle at its first cell's text.
    const QRectF frame = layout->frameBoundingRect(rt.table);
    const double frame_left = frame.left() - (rt.left_margin + rt.cells.front().inset_left) * k;
    g.column_x[rt.columns] = frame_left + frame.width() - rt.right_margin * k;
    // Rows and columns that no cell starts or ends in (merges) take their
    // neighbours' lines.
    for (int r = 0; r < rt.rows; ++r) {
      if (std::isnan(g.row_top[r])) g.row_top[r] = r > 0 ? g.row_bottom[r - 1] : 0;
    }
    for (int r = rt.rows - 1; r >= 0; --r) {
      if (std::isnan(g.row_bottom[r])) g.row_bottom[r] = r + 1 < rt.rows ? g.row_top[r + 1] : g.row_top[r];
    }
    // Qt draws a table with its corner on a whole device pixel; so do we
    // (where things go on pages is still decided without).
    {
      const double left = frame_left, top = g.row_top[0] - rt.outer_top * k;
      g.shift = QPointF(std::round(left) - left, std::round(top) - top);
    }
    // Qt rounds row heights to whole device pixels: a row ends where the
    // next one starts, the last one a rounded height below its box's top.
    for (int r = 0; r < rt.rows; ++r) {
      if (r + 1 < rt.rows && std::abs(g.row_top[r + 1] - g.row_bottom[r]) < 1) {
        g.row_bottom[r] = g.row_top[r + 1];
      } else {
        const double box_top = g.row_top[r] - (r == 0 ? rt.outer_top * k : 0);
        g.row_bottom[r] = box_top + std::round(g.row_bottom[r] - box_top);
      }
    }
    for (int c = rt.columns - 1; c >= 0; --c) {
      if (std::isnan(g.column_x[c])) g.column_x[c] = g.column_x[c + 1];
    }
  }
  for (BodyItem& item : body_items_) {
    if (!item.frame) continue;
    if (auto found = table_index.find(item.frame); found != table_index.end()) item.table = found->second;
  }
}

PageLayout::~PageLayout() = default;

void PageLayout::LayOutNotes(const Document& doc) {
  const std::vector<const Run*> notes = NotesInOrder(doc.body);
  if (notes.empty()) return;
  const std::vector<std::string> labels = NoteLabels(notes);
  StyleSheet styles = doc.styles;  // grows by the marks' superscript styles
  Story endnotes;
  std::vector<int> footnote_of(notes.size(), -1);
  for (size_t i = 0; i < notes.size(); ++i) {
    const Note& note = *notes[i]->note;
    Story marked = MarkedNote(note, labels[i], styles);
    if (note.kind == NoteKind::kEndnote) {
      for (Block& b : marked.blocks) endnotes.blocks.push_back(std::move(b));
      continue;
    }
    Footnote f;
    f.text = LayOut(styles, marked, body_rect().width(), 0, kFineLayoutScale);
    f.height = f.text->size().height();
    footnote_of[i] = static_cast<int>(footnotes_.size());
    footnotes_.push_back(std::move(f));
  }
  footnote_of_ = std::move(footnote_of);
  FindFootnoteReferences();
  if (!endnotes.empty()) {
    endnotes_position_ = AppendStory(*body_, styles, endnotes, kFineLayoutScale, QStringLiteral("tavnote:"));
    QTextCursor cursor(body_.get());
    cursor.setPosition(endnotes_position_);
    QTextBlockFormat bf = cursor.blockFormat();
    bf.setTopMargin(bf.topMargin() + kNoteRuleRoom);
    cursor.setBlockFormat(bf);
  }
  if (paged_) {
    // The pages keep the notes' room as they are laid out.
    std::vector<double> heights(footnote_of_.size(), 0);
    for (size_t i = 0; i < footnote_of_.size(); ++i) {
      if (footnote_of_[i] >= 0) heights[i] = std::max(1.0 / 64, footnotes_[footnote_of_[i]].height);
    }
    paged_->SetFootnoteRoom(std::move(heights), kNoteRuleRoom * kFineLayoutScale);
    const std::vector<int> pages = paged_->FootnotePages();
    for (size_t i = 0; i < footnote_of_.size(); ++i) {
      if (footnote_of_[i] >= 0) footnotes_[footnote_of_[i]].page = pages[i] >= 0 ? pages[i] : PageOfPosition(footnotes_[footnote_of_[i]].position);
    }
    return;
  }
  if (!footnotes_.empty()) MakeRoomForFootnotes();
  for (Footnote& f : footnotes_) f.page = PageOfPosition(f.position);
}

void PageLayout::FindFootnoteReferences() {
  // The marks carry their note's number. A heading row repeated by a cut
  // table holds a mark twice: the first one is the reference.
  std::vector<bool> found(footnotes_.size(), false);
  for (QTextBlock b = body_->begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (!frag.isValid() || !IsNoteMark(frag.charFormat())) continue;
      const int index = frag.charFormat().property(kNoteIndexProperty).toInt();
      if (index < 0 || static_cast<size_t>(index) >= footnote_of_.size() || footnote_of_[index] < 0) continue;
      const size_t f = static_cast<size_t>(footnote_of_[index]);
      if (found[f]) continue;
      found[f] = true;
      footnotes_[f].position = frag.position();
    }
  }
}

int PageLayout::PageOfPosition(int position) const {
  const QTextBlock block = body_->findBlock(position);
  const QTextLayout* lines = block.layout();
  double y = body_->documentLayout()->blockBoundingRect(block).top();
  if (lines && lines->lineCount() > 0) {
    const QTextLine line = lines->lineForTextPosition(position - block.position());
    if (line.isValid()) y += line.y();
  }
  return static_cast<int>(std::floor((y + 1.0 / 128) / device_page_pitch()));
}

void PageLayout::MakeRoomForFootnotes() {
  QAbstractTextDocumentLayout* layout = body_->documentLayout();
  const double pitch = device_page_pitch();
  const double rule = kNoteRuleRoom * kFineLayoutScale;
  constexpr double kEpsilon = 1.0 / 128;
  std::vector<bool> stuck;  // pages where nothing more can move
  // Each step moves something of the body to a later page; a body of n
  // paragraphs cannot take more than a few steps per paragraph.
  const int max_steps = 4 * body_->blockCount() + 16;
  for (int step = 0; step < max_steps; ++step) {
    std::map<int, double> room;  // page -> device pixels its footnotes take
    for (const Footnote& f : footnotes_) {
      auto [it, added] = room.try_emplace(PageOfPosition(f.position), rule);
      it->second += f.height;
    }
    bool moved = false;
    for (const auto& [page, height] : room) {
      if (page < static_cast<int>(stuck.size()) && stuck[page]) continue;
      const double text_top = page * pitch + body_top();
      const double text_bottom = text_top + device_page_height();
      const double limit = text_bottom - height;
      // The first thing of the page's text that reaches below the limit.
      for (auto it = body_->rootFrame()->begin(); !it.atEnd() && !moved; ++it) {
        if (QTextFrame* frame = it.currentFrame()) {
          const QRectF box = layout->frameBoundingRect(frame);
          if (box.bottom() <= limit + kEpsilon || box.top() >= text_bottom - kEpsilon) continue;
          auto* table = qobject_cast<QTextTable*>(frame);
          if (!table) break;
          QTextTableFormat tf = table->format();
          // From a page before, at the top (where a table moved whole
          // already is, a little below the page's top by its first rule), or
          // too long for a page: moving it whole gains nothing; its rows from
          // the one that runs into the notes go on.
          if (box.top() < text_top + kEpsilon || (tf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) ||
              box.height() > device_page_height()) {
            moved = MoveRowsOn(*table, text_top, text_bottom, limit);
            break;
          }
          tf.setPageBreakPolicy(tf.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
          table->setFormat(tf);
          moved = true;
          break;
        }
        const QTextBlock block = it.currentBlock();
        const QTextLayout* lines = block.layout();
        if (!block.isValid() || !lines || lines->lineCount() == 0) continue;
        const double top = layout->blockBoundingRect(block).top();
        if (top >= text_bottom - kEpsilon) break;
        int offending = -1;
        for (int i = 0; i < lines->lineCount(); ++i) {
          const QTextLine line = lines->lineAt(i);
          const double line_top = top + line.y();
          if (line_top < text_top - kEpsilon || line_top >= text_bottom - kEpsilon) continue;
          if (line_top + line.height() > limit + kEpsilon) {
            offending = i;
            break;
          }
        }
        if (offending < 0) continue;
        const double line_top = top + lines->lineAt(offending).y();
        if (line_top < text_top + kEpsilon) break;  // the page's first line: nothing to gain
        QTextCursor cursor(body_.get());
        if (offending == 0) {
          QTextBlockFormat bf = block.blockFormat();
          bf.setPageBreakPolicy(bf.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
          cursor.setPosition(block.position());
          cursor.setBlockFormat(bf);
        } else {
          // The paragraph goes on from that line on the next page: the
          // layout's copy is cut in two there (the model stays whole).
          const QTextBlockFormat whole = block.blockFormat();
          QTextBlockFormat head = whole, tail = whole;
          head.setBottomMargin(0);
          tail.setTopMargin(0);
          tail.setTextIndent(0);
          tail.setPageBreakPolicy(tail.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
          const int cut = block.position() + lines->lineAt(offending).textStart();
          cursor.setPosition(cut);
          const QTextCharFormat cf = cursor.charFormat();
          cursor.insertBlock(tail, cf);
          // What lies after the cut moved by the one character it added.
          for (Footnote& f : footnotes_) {
            if (f.position >= cut) ++f.position;
          }
          if (endnotes_position_ >= cut) ++endnotes_position_;
          QTextCursor before(body_.get());
          before.setPosition(block.position());
          before.setBlockFormat(head);
        }
        moved = true;
      }
      if (moved) break;
      if (page >= static_cast<int>(stuck.size())) stuck.resize(page + 1, false);
      stuck[page] = true;
    }
    if (!moved) break;
  }
}

bool PageLayout::MoveRowsOn(QTextTable& table, double text_top, double text_bottom, double limit) {
  constexpr double kEpsilon = 1.0 / 128;
  const QAbstractTextDocumentLayout& layout = *body_->documentLayout();
  const int rows = table.rows();
  // The first row whose text runs below the limit (rows lie in order down
  // the pages), or the first row of a merged cell that holds it.
  int r = FirstRowWhere(layout, table, [&](auto e) { return e.second > limit + kEpsilon; });
  for (bool held = true; held && r > 0 && r < rows;) {
    held = false;
    for (int c = 0; c < table.columns(); ++c) {
      const QTextTableCell cell = table.cellAt(r, c);
      if (cell.isValid() && cell.row() < r) {
        r = cell.row();
        held = true;
        break;
      }
    }
  }
  // The row above stays on this page, and not as a heading row alone.
  if (r >= rows || r <= table.format().headerRowCount()) return false;
  if (RowTextExtent(layout, table, r - 1).second <= text_top + kEpsilon) return false;
  if (RowTextExtent(layout, table, r).first >= text_bottom - kEpsilon) return false;
  CutTable(table, r);
  return true;
}

void PageLayout::CutTable(QTextTable& table, int row) {
  const int rows = table.rows();
  const int columns = table.columns();
  const int heading = std::min(table.format().headerRowCount(), row);
  const int length_before = body_->characterCount();
  // One edit block: the layout runs once, when all is in place.
  QTextCursor edit(body_.get());
  edit.beginEditBlock();

  // The new table goes between the table and the block after it, which
  // keeps its formats; the block Qt leaves between both tables takes no room.
  QTextCursor cursor(body_.get());
  cursor.setPosition(table.lastPosition() + 1);
  const QTextBlockFormat next_format = cursor.blockFormat();
  const QTextCharFormat next_chars = cursor.blockCharFormat();
  QTextTableFormat tf = table.format();
  tf.setPageBreakPolicy(tf.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
  QTextTable* rest = cursor.insertTable(heading + rows - row, columns, tf);
  QTextCursor between(body_.get());
  between.setPosition(table.lastPosition() + 1);
  CollapseBlock(between);
  QTextCursor after(body_.get());
  after.setPosition(rest->lastPosition() + 1);
  after.setBlockFormat(next_format);
  after.setBlockCharFormat(next_chars);

  // The heading rows, then the rows from `row` on: merges first (on empty
  // cells), then each cell's format and text.
  auto source_row = [&](int r) { return r < heading ? r : row + r - heading; };
  for (int r = 0; r < rest->rows(); ++r) {
    for (int c = 0; c < columns; ++c) {
      const QTextTableCell from = table.cellAt(source_row(r), c);
      if (from.row() == source_row(r) && from.column() == c && (from.rowSpan() > 1 || from.columnSpan() > 1)) {
        rest->mergeCells(r, c, from.rowSpan(), from.columnSpan());
      }
    }
  }
  for (int r = 0; r < rest->rows(); ++r) {
    for (int c = 0; c < columns; ++c) {
      const QTextTableCell from = table.cellAt(source_row(r), c);
      if (from.row() != source_row(r) || from.column() != c) continue;
      QTextTableCell to = rest->cellAt(r, c);
      to.setFormat(from.format());
      if (from.lastPosition() > from.firstPosition()) {
        QTextCursor text(body_.get());
        text.setPosition(from.firstPosition());
        text.setPosition(from.lastPosition(), QTextCursor::KeepAnchor);
        QTextCursor into = to.firstCursorPosition();
        into.insertFragment(QTextDocumentFragment(text));
      }
      // A fragment brings the block formats of every paragraph but the first.
      const QTextBlock first = body_->findBlock(from.firstPosition());
      QTextCursor head = to.firstCursorPosition();
      head.setBlockFormat(first.blockFormat());
      head.setBlockCharFormat(first.charFormat());
    }
  }
  table.removeRows(row, rows - row);
  edit.endEditBlock();

  // A table the page draws: the rows that went on are the new table's.
  for (size_t i = 0; i < tables_.size(); ++i) {
    if (tables_[i].table != &table) continue;
    PageTable moved = tables_[i];
    moved.table = rest;
    moved.rows = rows - row;
    moved.outer_top = 0;  // the rule above its first row was between rows
    moved.cells.clear();
    std::vector<PageTable::Cell>& kept = tables_[i].cells;
    for (const PageTable::Cell& cell : kept) {
      if (cell.row < row) continue;
      moved.cells.push_back(cell);
      moved.cells.back().row -= row;
    }
    kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const PageTable::Cell& c) { return c.row >= row; }),
               kept.end());
    tables_[i].rows = row;
    tables_.push_back(std::move(moved));
    break;
  }

  // What lies after moved along: the references in the moved rows, and the
  // endnotes by what the document grew.
  FindFootnoteReferences();
  if (endnotes_position_ > table.firstPosition()) endnotes_position_ += body_->characterCount() - length_before;
}

int PageLayout::page_count() const { return paged_ ? paged_->page_count() : std::max(1, body_->pageCount()); }

double PageLayout::device_scale() const { return kFineLayoutScale; }

const QTextDocument& PageLayout::header() const {
  if (!screen_header_) screen_header_ = LayOut(styles_, header_story_, body_rect().width(), 0, 1);
  return *screen_header_;
}

const QTextDocument& PageLayout::footer() const {
  if (!screen_footer_) screen_footer_ = LayOut(styles_, footer_story_, body_rect().width(), 0, 1);
  return *screen_footer_;
}

QSizeF PageLayout::page_size() const {
  return QSizeF(MmToPx(page_.page_width_mm()), MmToPx(page_.page_height_mm()));
}

double PageLayout::device_page_height() const {
  const double height = std::max(kMinTextPx, page_size().height() - MmToPx(page_.margin_top_mm) -
                                                  MmToPx(page_.margin_bottom_mm));
  // The text layout keeps lengths in 1/64 device pixel; a page height it
  // can hold exactly makes its page boundaries those of the painted slices.
  return std::floor(height * kFineLayoutScale * 64) / 64;
}

// Whole device pixels, as Qt rounds frame margins.
double PageLayout::body_top() const { return std::round(MmToPx(page_.margin_top_mm) * kFineLayoutScale); }

double PageLayout::device_margin_bottom() const {
  return std::round(MmToPx(page_.margin_bottom_mm) * kFineLayoutScale);
}

double PageLayout::device_page_pitch() const {
  return body_top() + device_page_height() + device_margin_bottom();
}

QRectF PageLayout::body_rect() const {
  const QSizeF size = page_size();
  const double left = MmToPx(page_.margin_left_mm);
  const double top = MmToPx(page_.margin_top_mm);
  const double width = std::max(kMinTextPx, size.width() - left - MmToPx(page_.margin_right_mm));
  return QRectF(left, top, width, device_page_height() / kFineLayoutScale);
}

QRectF PageLayout::header_rect() const {
  if (!has_header_) return {};
  const QRectF body = body_rect();
  return QRectF(body.left(), MmToPx(page_.header_mm), body.width(),
                header_->size().height() / kFineLayoutScale);
}

QRectF PageLayout::footer_rect() const {
  if (!has_footer_) return {};
  const QRectF body = body_rect();
  const double height = footer_->size().height() / kFineLayoutScale;
  const double top = page_size().height() - MmToPx(page_.footer_mm) - height;
  return QRectF(body.left(), top, body.width(), height);
}

void PageLayout::PaintHeaderFooter(QPainter& painter) const {
  auto paint_story = [&painter](const QTextDocument& story, const QRectF& where) {
    painter.save();
    painter.translate(where.topLeft());
    painter.scale(1 / kFineLayoutScale, 1 / kFineLayoutScale);
    QAbstractTextDocumentLayout::PaintContext ctx;
    story.documentLayout()->draw(&painter, ctx);
    painter.restore();
  };
  if (has_header_) paint_story(*header_, header_rect());
  if (has_footer_) paint_story(*footer_, footer_rect());
}

QColor PageLayout::SheetColor() const { return page_color_ ? ToQColor(*page_color_) : QColor(Qt::white); }

void PageLayout::PaintPage(QPainter& painter, int index, const PageNumbering& numbering) const {
  if (index < 0 || index >= page_count()) return;
  const QSizeF size = page_size();
  const QRectF page(QPointF(0, 0), size);
  const QRectF body = body_rect();
  PageFrame frame{page, MmToPx(page_.margin_left_mm), MmToPx(page_.margin_right_mm),
                  MmToPx(page_.margin_bottom_mm)};

  painter.save();
  painter.fillRect(page, SheetColor());
  if (page_color_) {
    // The band is the page's background: on a coloured page, that colour.
    PageNumbering band = numbering;
    band.background = *page_color_;
    FillPageNumberBand(painter, frame, band);
  } else {
    FillPageNumberBand(painter, frame, numbering);
  }

  // The body's slice: the layout stacks pages, margins and all, one under
  // the other.
  {
    painter.save();
    const double top = index * device_page_pitch() + body_top();
    painter.translate(body.left(), body.top());
    painter.scale(1 / kFineLayoutScale, 1 / kFineLayoutScale);
    if (paged_) {
      paged_->PaintPage(painter, index);
    } else {
      painter.translate(0, -top);
      PaintBodySlice(painter, top, device_page_height(), size.width() * kFineLayoutScale);
    }
    painter.restore();
  }
  PaintNotes(painter, index);
  PaintHeaderFooter(painter);

  DrawPageNumber(painter, frame, index + 1, page_count(), number_style_, numbering);
  painter.restore();
}

QRectF PageLayout::footnote_rect(int index) const {
  double height = 0;
  for (const Footnote& f : footnotes_) {
    if (f.page == index) height += f.height / kFineLayoutScale;
  }
  if (height <= 0) return {};
  const QRectF body = body_rect();
  height += kNoteRuleRoom;
  // Notes taller than the text area start at its top (and are cut at its foot).
  const double top = std::max(body.top(), body.bottom() - height);
  return QRectF(body.left(), top, body.width(), body.bottom() - top);
}

void PageLayout::PaintNotes(QPainter& painter, int index) const {
  const QRectF body = body_rect();
  auto draw_rule = [&](double y) {
    painter.save();
    painter.setPen(QPen(Qt::black, 0.75));
    painter.drawLine(QPointF(body.left(), y), QPointF(body.left() + body.width() / 3, y));
    painter.restore();
  };
  // The endnotes' rule, above their first line when it is on this page.
  if (endnotes_position_ >= 0 && PageOfPosition(endnotes_position_) == index) {
    const QTextBlock block = body_->findBlock(endnotes_position_);
    double y = body_->documentLayout()->blockBoundingRect(block).top();
    if (const QTextLayout* lines = block.layout(); lines && lines->lineCount() > 0) y += lines->lineAt(0).y();
    const double top = index * device_page_pitch() + body_top();
    draw_rule(body.top() + (y - top) / kFineLayoutScale - kNoteRuleRoom / 2);
  }
  const QRectF area = footnote_rect(index);
  if (area.isEmpty()) return;
  draw_rule(area.top() + kNoteRuleRoom / 2);
  painter.save();
  painter.setClipRect(area, Qt::IntersectClip);
  double y = area.top() + kNoteRuleRoom;
  for (const Footnote& f : footnotes_) {
    if (f.page != index) continue;
    painter.save();
    painter.translate(area.left(), y);
    painter.scale(1 / kFineLayoutScale, 1 / kFineLayoutScale);
    QAbstractTextDocumentLayout::PaintContext ctx;
    f.text->documentLayout()->draw(&painter, ctx);
    painter.restore();
    y += f.height / kFineLayoutScale;
  }
  painter.restore();
}

std::optional<std::pair<double, double>> PageLayout::TablePart(const BodyItem& item, double slice_top,
                                                               double slice_bottom) const {
  // The layout draws every cell its clip touches, text and all; a row whose
  // text the layout moved to the next page keeps a cell that starts on this
  // one. The clip therefore ends after the last row whose text starts on
  // this page, and starts at the first row whose text reaches into it (or
  // at the page's top, for the repeated heading rows).
  const QAbstractTextDocumentLayout& layout = *body_->documentLayout();
  double top = std::max(slice_top, item.top);
  double bottom = std::min(slice_bottom, item.bottom);
  if (const auto* table = qobject_cast<const QTextTable*>(item.frame); table && table->rows() > 0) {
    const int rows = table->rows();
    auto first_row = [&](auto&& pred) { return FirstRowWhere(layout, *table, pred); };
    constexpr double kEpsilon = 1.0 / 128;
    if (item.bottom > slice_bottom) {
      const int next = first_row([&](auto e) { return e.first >= slice_bottom - kEpsilon; });
      if (next == 0) return std::nullopt;
      bottom = std::min(bottom, RowTextExtent(layout, *table, next - 1).second);
    }
    if (item.top < slice_top) {
      const int reaching = first_row([&](auto e) { return e.second > slice_top + kEpsilon; });
      if (reaching == rows) return std::nullopt;
      // Heading rows repeat at the top of each page the table runs onto, in
      // the room the layout left there above the page's first row.
      const bool repeats = table->format().headerRowCount() > 0 && reaching >= table->format().headerRowCount();
      if (!repeats) top = std::max(top, RowTextExtent(layout, *table, reaching).first);
    }
  }
  if (bottom <= top) return std::nullopt;
  return std::pair{top, bottom};
}

void PageLayout::CutCellBlocks(const BodyItem& item, double boundary, std::vector<PlacedBlock>& out) const {
  const auto* table = qobject_cast<const QTextTable*>(item.frame);
  if (!table || table->rows() == 0) return;
  const QAbstractTextDocumentLayout& layout = *body_->documentLayout();
  const int rows = table->rows();
  // The first row whose text reaches below the boundary, then every row
  // that starts above it.
  const int first = FirstRowWhere(layout, *table, [&](auto e) { return e.second > boundary; });
  for (int r = first; r < rows && RowTextExtent(layout, *table, r).first < boundary; ++r) {
    for (int c = 0; c < table->columns(); ++c) {
      const QTextTableCell cell = table->cellAt(r, c);
      if (!cell.isValid() || cell.row() != r || cell.column() != c) continue;
      // Paragraphs of nested tables included.
      for (QTextBlock b = body_->findBlock(cell.firstPosition());
           b.isValid() && b.position() <= cell.lastPosition(); b = b.next()) {
        const QTextLayout* text = b.layout();
        if (!text || !b.isVisible()) continue;
        const QRectF box = layout.blockBoundingRect(b);
        if (box.top() < boundary && box.bottom() > boundary) {
          out.push_back({b, box.topLeft()});
        }
      }
    }
  }
}

void PageLayout::PaintBodySlice(QPainter& painter, double slice_top, double slice_height,
                                double page_width) const {
  const double slice_bottom = slice_top + slice_height;
  // The layout keeps positions in 1/64 pixel; a line pushed onto a page
  // starts exactly at its top.
  constexpr double kEpsilon = 1.0 / 128;
  // Wide tables may run into the margins, so only the page clips.
  const QRectF slice(-MmToPx(page_.margin_left_mm) * kFineLayoutScale, slice_top, page_width, slice_height);
  painter.setClipRect(slice, Qt::IntersectClip);

  auto first = std::partition_point(body_items_.begin(), body_items_.end(),
                                    [&](const BodyItem& item) { return item.bottom <= slice_top + kEpsilon; });
  for (auto it = first; it != body_items_.end() && it->top < slice_bottom - kEpsilon; ++it) {
    if (it->table >= 0) {
      DrawTable(painter, it->table, slice_top, slice_bottom);
      continue;
    }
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
        if (t->table >= 0) break;
        last = t;
        if (const auto part = TablePart(*t, slice_top, slice_bottom)) {
          run = run ? std::pair{std::min(run->first, part->first), std::max(run->second, part->second)} : *part;
        }
      }
      if (!run) {
        it = last;
        continue;
      }
      // Qt draws what merely touches its clip, and also the last line above
      // it of a paragraph that reaches into it. The paragraphs in cells that
      // the page's ends cut are therefore hidden from it and drawn here line
      // by line, each line on the page its top lies on.
      std::vector<PlacedBlock> cut;
      for (auto t = it; t != last + 1; ++t) {
        if (t->top < slice_top) CutCellBlocks(*t, slice_top, cut);
        if (t->bottom > slice_bottom) CutCellBlocks(*t, slice_bottom, cut);
      }
      for (PlacedBlock& b : cut) b.block.setVisible(false);
      // A hair less than the tables' part keeps the neighbouring rows out.
      QAbstractTextDocumentLayout::PaintContext ctx;
      ctx.clip = QRectF(slice.left(), run->first, slice.width(), run->second - run->first)
                     .adjusted(0, 1.0 / 64, 0, -1.0 / 64);
      if (ctx.clip.height() > 0) body_->documentLayout()->draw(&painter, ctx);
      for (PlacedBlock& b : cut) b.block.setVisible(true);
      for (const PlacedBlock& b : cut) DrawLines(painter, b.block, b.origin, slice_top, slice_bottom);
      it = last;
      continue;
    }
    // Paragraphs line by line: QTextLayout::draw also draws the line just
    // above its clip, which would put a page's last line into the next
    // page's PDF text as well.
    const QTextLayout* text = it->block.layout();
    if (!text || !it->block.isVisible()) continue;
    // The bounding rectangle's corner is the layout's place in the page;
    // line positions, indents included, count from there.
    const QPointF origin = body_->documentLayout()->blockBoundingRect(it->block).topLeft();
    DrawLines(painter, it->block, origin, slice_top, slice_bottom);
  }
}

void PageLayout::DrawLines(QPainter& painter, const QTextBlock& block, QPointF origin, double slice_top,
                           double slice_bottom, QPointF shift) {
  // The layout keeps positions in 1/64 pixel; a line pushed onto a page
  // starts exactly at its top.
  constexpr double kEpsilon = 1.0 / 128;
  const QTextLayout* text = block.layout();
  for (int i = 0; i < text->lineCount(); ++i) {
    const QTextLine line = text->lineAt(i);
    const double top = origin.y() + line.y();
    if (top < slice_top - kEpsilon) continue;
    if (top >= slice_bottom - kEpsilon) break;
    line.draw(&painter, origin + shift);
    if (i == 0) PaintListLabel(painter, block, origin + shift);
  }
}

void PageLayout::DrawTable(QPainter& painter, int index, double slice_top, double slice_bottom) const {
  const PageTable& rt = tables_[index];
  const TableGrid& g = table_grids_[index];
  const double k = kFineLayoutScale;
  constexpr double kEpsilon = 1.0 / 16;
  // A rule on a page's end belongs to the row it closes: a bottom rule to
  // the page above, a top rule to the page below.
  auto top_inside = [&](double y) { return y >= slice_top - kEpsilon && y < slice_bottom - kEpsilon; };
  auto bottom_inside = [&](double y) { return y > slice_top + kEpsilon && y <= slice_bottom + kEpsilon; };
  // Cells of the rows that reach into the slice, and of those that a merged
  // cell above may carry into it.
  const int reaching = static_cast<int>(
      std::partition_point(g.row_bottom.begin(), g.row_bottom.end(), [&](double y) { return y < slice_top - kEpsilon; }) -
      g.row_bottom.begin());
  const int from_row = std::max(0, reaching - (g.max_row_span - 1));
  const auto first = std::partition_point(rt.cells.begin(), rt.cells.end(),
                                          [&](const PageTable::Cell& c) { return c.row < from_row; });
  auto cells_end = std::partition_point(first, rt.cells.end(), [&](const PageTable::Cell& c) {
    return g.row_top[c.row] < slice_bottom + kEpsilon;
  });
  // Backgrounds first, neighbours of one colour in one go; the slice's
  // clip cuts those of rows that run over the page's ends.
  {
    QRectF run;
    QColor run_color;
    auto flush = [&] {
      if (run_color.isValid() && !run.isEmpty()) painter.fillRect(run.translated(g.shift), run_color);
      run_color = QColor();
    };
    for (auto it = first; it != cells_end; ++it) {
      const PageTable::Cell& c = *it;
      const double top = g.row_top[c.row] - (c.row == 0 ? rt.outer_top * k : 0);
      const double bottom = g.row_bottom[c.row + c.row_span - 1];
      if (!c.background.isValid() || bottom <= slice_top || top >= slice_bottom) continue;
      const QRectF box(g.column_x[c.column], top, g.column_x[c.column + c.column_span] - g.column_x[c.column],
                       bottom - top);
      if (run_color == c.background && std::abs(run.top() - box.top()) < kEpsilon &&
          std::abs(run.bottom() - box.bottom()) < kEpsilon && std::abs(run.right() - box.left()) < kEpsilon) {
        run.setRight(box.right());
        continue;
      }
      flush();
      run = box;
      run_color = c.background;
    }
    flush();
  }
  // The text, each line on the page its top lies on.
  for (auto it = first; it != cells_end; ++it) {
    const size_t i = static_cast<size_t>(it - rt.cells.begin());
    for (int b = g.cell_blocks[i]; b < g.cell_blocks[i + 1]; ++b) {
      const PlacedBlock& placed = g.blocks[b];
      if (placed.block.isVisible() && placed.block.layout()) {
        DrawLines(painter, placed.block, placed.origin, slice_top, slice_bottom, g.shift);
      }
    }
  }
  struct Rule {
    QRectF rect;
    QColor color;
  };
  std::vector<Rule> rules;
  // Neighbouring pieces of one line, of one width and colour, go out as one.
  auto add = [&](QRectF rect, const QColor& color, bool vertical) {
    for (auto r = rules.rbegin(); r != rules.rend() && r - rules.rbegin() < 2 * rt.columns + 2; ++r) {
      if (r->color != color) continue;
      const QRectF& o = r->rect;
      if (vertical && std::abs(o.left() - rect.left()) < kEpsilon && std::abs(o.width() - rect.width()) < kEpsilon &&
          std::abs(o.bottom() - rect.top()) < kEpsilon) {
        r->rect.setBottom(rect.bottom());
        return;
      }
      if (!vertical && std::abs(o.top() - rect.top()) < kEpsilon && std::abs(o.height() - rect.height()) < kEpsilon &&
          rect.left() <= o.right() + kEpsilon && rect.left() >= o.left()) {
        r->rect.setRight(std::max(o.right(), rect.right()));
        return;
      }
    }
    rules.push_back({rect, color});
  };
  for (auto it = first; it != rt.cells.end() && g.row_top[it->row] < slice_bottom + kEpsilon; ++it) {
    const PageTable::Cell& c = *it;
    const int last_row = c.row + c.row_span - 1;
    const double top = g.row_top[c.row];
    const double bottom = g.row_bottom[last_row];
    const double left = g.column_x[c.column];
    const double right = g.column_x[c.column + c.column_span];
    // A row cut by the page's end keeps its sides on both pages; the cut
    // itself gets no rule.
    if (c.top.width > 0 && top_inside(top)) {
      const double w = c.top.width * k;
      add(QRectF(left - w / 2, top - w / 2, right - left + w, w), c.top.color, false);
    }
    // The bottom rule, unless the row below starts right there and draws it
    // as its top (then the wider of both already won).
    const bool below_adjacent =
        last_row + 1 < rt.rows && std::abs(g.row_top[last_row + 1] - bottom) < kEpsilon;
    if (c.bottom.width > 0 && bottom_inside(bottom) && !below_adjacent) {
      const double w = c.bottom.width * k;
      add(QRectF(left - w / 2, bottom - w / 2, right - left + w, w), c.bottom.color, false);
    }
    const double from = std::max(top, slice_top - 1), to = std::min(bottom, slice_bottom + 1);
    if (to > from) {
      if (c.left.width > 0) {
        const double w = c.left.width * k;
        add(QRectF(left - w / 2, from, w, to - from), c.left.color, true);
      }
      if (c.right.width > 0 && c.column + c.column_span >= rt.columns) {
        const double w = c.right.width * k;
        add(QRectF(right - w / 2, from, w, to - from), c.right.color, true);
      }
    }
  }
  // Wider rules over thinner ones, as where they meet the wider one shows.
  std::stable_sort(rules.begin(), rules.end(), [](const Rule& a, const Rule& b) {
    return std::min(a.rect.width(), a.rect.height()) < std::min(b.rect.width(), b.rect.height());
  });
  for (const Rule& r : rules) painter.fillRect(r.rect.translated(g.shift), r.color);
}

}  // namespace tav::render
