#include "render/paged_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <unordered_map>

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextObjectInterface>
#include <QTextTable>
#include <QUrl>

#include "render/format_properties.h"
#include "render/list_labels.h"
#include "render/note_marks.h"

namespace tav::render {

namespace {

// The layout keeps line positions in 1/64 pixel.
constexpr double kEpsilon = 1.0 / 128;
constexpr double kLayoutDpi = 96.0;

// Pictures as Qt's own layout draws them: the image resource named by the
// format, at the format's size (pixels of 96 dpi) scaled to the device.
class ImageObject : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)

 public:
  explicit ImageObject(QObject* parent) : QObject(parent) {}

  QSizeF intrinsicSize(QTextDocument* doc, int, const QTextFormat& format) override {
    const QTextImageFormat f = format.toImageFormat();
    double w = f.width(), h = f.height();
    if (w <= 0 || h <= 0) {
      const QImage image = Image(doc, f);
      if (w <= 0) w = image.width();
      if (h <= 0) h = image.height();
    }
    const QPaintDevice* device = doc->documentLayout()->paintDevice();
    const double k = device ? device->logicalDpiY() / kLayoutDpi : 1.0;
    return QSizeF(w * k, h * k);
  }

  void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int, const QTextFormat& format) override {
    const QImage image = Image(doc, format.toImageFormat());
    if (!image.isNull()) painter->drawImage(rect, image);
  }

 private:
  static QImage Image(QTextDocument* doc, const QTextImageFormat& f) {
    return doc->resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
  }
};

bool BoolProperty(const QTextFormat& f, int property, bool absent) {
  return f.hasProperty(property) ? f.boolProperty(property) : absent;
}

// The longest run of characters without a break opportunity in `text`.
int LongestWord(const QString& text) {
  int longest = 0, run = 0;
  for (const QChar c : text) {
    run = c.isSpace() || c == QChar::LineSeparator ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return longest;
}

}  // namespace

// A paragraph shaped into lines: their pitches, and where it went.
struct BlockBox {
  double width = -1;              // the width it was shaped for
  std::vector<double> heights;    // each line's pitch
  std::vector<double> shifts;     // the text's offset inside the pitch
  double space_before = 0, space_after = 0;
  double height = 0;              // from the layout's position to the end of its space after
  int first_page = 0, last_page = 0;
  bool placed = false;
  // From the block's format, read once: placing again is arithmetic.
  bool break_before = false, break_after = false, keep_together = false, widows = false, marks = false;
};

namespace {

struct CellEdges {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// Padding of a cell: its own, else the table's; device pixels.
CellEdges Padding(const QTextTableCellFormat& f, const QTextTableFormat& tf, double k) {
  const double base = tf.cellPadding();
  auto get = [&](int property) { return (f.hasProperty(property) ? f.doubleProperty(property) : base) * k; };
  return {get(QTextFormat::TableCellLeftPadding), get(QTextFormat::TableCellTopPadding),
          get(QTextFormat::TableCellRightPadding), get(QTextFormat::TableCellBottomPadding)};
}

double EdgeWidth(const QTextTableCellFormat& f, int width, int style, double k) {
  if (!f.hasProperty(width)) return 0;
  if (f.hasProperty(style) && f.intProperty(style) == QTextFrameFormat::BorderStyle_None) return 0;
  return f.doubleProperty(width) * k;
}

CellEdges Borders(const QTextTableCellFormat& f, double k) {
  return {EdgeWidth(f, QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle, k),
          EdgeWidth(f, QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle, k),
          EdgeWidth(f, QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle, k),
          EdgeWidth(f, QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle, k)};
}

// The edges of `cell` as collapsed borders draw them: on each side the
// wider of its own and its neighbour's.
CellEdges Weighed(const QTextTable& table, const QTextTableCell& cell, double k) {
  CellEdges e = Borders(cell.format().toTableCellFormat(), k);
  if (!table.format().borderCollapse()) return e;
  const int r = cell.row(), c = cell.column();
  auto other = [&](int row, int column, CellEdges& out) {
    if (row < 0 || column < 0 || row >= table.rows() || column >= table.columns()) return false;
    const QTextTableCell n = table.cellAt(row, column);
    if (!n.isValid()) return false;
    out = Borders(n.format().toTableCellFormat(), k);
    return true;
  };
  CellEdges n;
  if (other(r - 1, c, n)) e.top = std::max(e.top, n.bottom);
  if (other(r + std::max(1, cell.rowSpan()), c, n)) e.bottom = std::max(e.bottom, n.top);
  if (other(r, c - 1, n)) e.left = std::max(e.left, n.right);
  if (other(r, c + std::max(1, cell.columnSpan()), n)) e.right = std::max(e.right, n.left);
  return e;
}

}  // namespace

struct PagedLayout::TableBox {
  std::vector<double> column_x;   // each column's left; one more: the table's right inner edge
  std::vector<double> row_top, row_bottom;
  std::vector<char> exact;        // rows of exact height: their cells cut what runs over
  double left = 0, right = 0, top = 0, bottom = 0;  // the frame
  int header_rows = 0;
  int first_page = 0, last_page = 0;
  double spacing = 0, border = 0;
  QColor border_color;
  // Pages the heading rows are repeated on, and how far down they go there.
  std::vector<std::pair<int, double>> repeats;
};

// A paragraph or table of the root frame and the pages it lies on.
struct Item {
  QTextBlock block;
  QTextFrame* frame = nullptr;
  int position = 0;  // its first character
  double top = 0, bottom = 0;
  int first_page = 0, last_page = 0;
  // Where it started: the flow then, and the notes placed before it.
  int start_page = 0;
  double start_y = 0, start_room = 0;
  bool start_at_top = false, start_after_break = false;
  size_t notes_before = 0;
};

// The things of a document's root frame, paragraphs and tables, one after
// the other from a given one on, as QTextFrame::iterator gives them from the
// start.
class RootItems {
 public:
  explicit RootItems(const QTextDocument& doc) : doc_(doc), root_(doc.rootFrame()) {}

  // From the thing at `position`: a table (whose first cell starts a
  // character later) or a paragraph.
  void StartAt(int position, bool table) { next_ = table ? position + 1 : position; }

  bool Next(Item& item) {
    if (next_ > root_->lastPosition()) return false;
    item = Item{};
    if (QTextFrame* f = TableAt(next_)) {
      item.frame = f;
      item.position = next_ - 1;
      next_ = f->lastPosition() + 1;
    } else {
      item.block = doc_.findBlock(next_);
      if (!item.block.isValid()) return false;
      item.position = item.block.position();
      next_ = item.block.position() + item.block.length();
    }
    return true;
  }

 private:
  // The frame of the root frame whose contents start at `position`.
  QTextFrame* TableAt(int position) const {
    QTextFrame* f = doc_.frameAt(position);
    if (!f || f == root_ || f->firstPosition() != position) return nullptr;
    while (f->parentFrame() && f->parentFrame() != root_) f = f->parentFrame();
    return f;
  }

  const QTextDocument& doc_;
  QTextFrame* root_;
  int next_ = 0;
};

struct PagedLayout::Flow {
  int page = 0;
  double y = 0;
  double x = 0, width = 0;
  double head = 0;          // kept free at the top of each new page (repeated heading rows)
  double foot = 0;          // kept free at the foot of each page (the padding and rule of a cut cell)
  bool at_top = true;       // nothing of this flow on the page yet
  bool after_break = true;  // a hard break (or the story's start) put it there
  bool unbroken = false;    // never breaks (a row of exact height: what does not fit is cut off)
};

// What a table's formats say, read once: placing it again is arithmetic.
// Dropped when anything inside the table changes.
struct CellFormats {
  int row = 0, column = 0, row_span = 1, column_span = 1;
  CellEdges pad, rule;  // padding; rules weighed against the neighbours'
  int valign = QTextCharFormat::AlignNormal;
  std::vector<QTextBlock> blocks;  // its paragraphs, when it holds no frames
  bool plain = true;
  QTextBlock first;
};
struct TableFormats {
  int first = 0, last = 0;  // the table's positions
  std::vector<CellFormats> cells;  // the cells that start in each row, row by row
  std::vector<int> row_cells;      // where each row's cells start in `cells`, and the end
  std::vector<int> height_twips;
  std::vector<char> keep;
  CellEdges outer;  // the outer halves of collapsed rules
};

struct PagedLayout::State {
  std::unordered_map<int, BlockBox> blocks;  // by the block's fragment index
  std::unordered_map<const QTextFrame*, TableBox> tables;
  std::unordered_map<const QTextFrame*, TableFormats> table_formats;
  std::vector<Item> items;
  struct Note {
    int page = 0, index = 0;
  };
  std::vector<Note> notes;
  std::vector<double> note_room;  // by page, rule included
  int pages = 1;
  int end_page = 0;  // where the flow ended
  double end_y = 0;
  // Pages on demand: `items` ends where placing stopped; the flow stood
  // at `tail` there, before the thing at `tail_position`.
  bool complete = false;
  bool laid = false;  // laid out at least once
  Flow tail;
  int tail_position = 0;
  bool tail_is_frame = false;
  long shaped = 0;
  int length = 1;  // the document's characters as the last change told
  bool dirty = true;
  // What changed since the last layout: [dirty_from, dirty_to) in today's
  // positions, everything after it moved by `delta`; `full`: start over.
  bool full = true;
  int dirty_from = 0, dirty_to = 0, delta = 0;
  QSizeF size;
};

PagedLayout::PagedLayout(QTextDocument* document, const PageGeometry& geometry)
    : QAbstractTextDocumentLayout(document), geometry_(geometry), s_(std::make_unique<State>()) {
  s_->length = document->characterCount();
  registerHandler(QTextFormat::ImageObject, new ImageObject(this));
}

PagedLayout::~PagedLayout() = default;

void PagedLayout::SetGeometry(const PageGeometry& geometry) {
  geometry_ = geometry;
  s_->dirty = true;
  s_->full = true;
  emit update();
}

void PagedLayout::SetFootnoteRoom(std::vector<double> heights, double rule) {
  std::vector<double> old = std::move(footnote_heights_);
  footnote_heights_ = std::move(heights);
  const bool same_rule = rule == footnote_rule_;
  footnote_rule_ = rule;
  auto height = [](const std::vector<double>& v, int i) { return i >= 0 && static_cast<size_t>(i) < v.size() ? v[i] : 0.0; };
  if (!same_rule || !s_->laid) {
    s_->dirty = true;
    s_->full = true;
    return;
  }
  // Otherwise the pages of the notes whose room changed are placed again.
  int page = std::numeric_limits<int>::max();
  for (const State::Note& n : s_->notes) {
    if (height(old, n.index) != height(footnote_heights_, n.index)) page = std::min(page, n.page);
  }
  if (page == std::numeric_limits<int>::max()) return;
  const auto first = std::partition_point(s_->items.begin(), s_->items.end(),
                                          [&](const Item& item) { return item.last_page < page; });
  if (first == s_->items.end()) return;
  MarkDirty(first->position, 0, 0);
}

std::vector<int> PagedLayout::FootnotePages() const {
  EnsureLaidOut();
  std::vector<int> pages(footnote_heights_.size(), -1);
  for (const State::Note& n : s_->notes) {
    if (n.index >= 0 && static_cast<size_t>(n.index) < pages.size() && pages[n.index] < 0) pages[n.index] = n.page;
  }
  return pages;
}

double PagedLayout::NoteHeight(int index) const {
  return index >= 0 && static_cast<size_t>(index) < footnote_heights_.size() ? footnote_heights_[index] : 0.0;
}

double PagedLayout::scale() const {
  const QPaintDevice* device = paintDevice();
  return device ? device->logicalDpiY() / kLayoutDpi : 1.0;
}

void PagedLayout::documentChanged(int from, int removed, int added) {
  QTextDocument* doc = document();
  s_->length = doc->characterCount();
  // The touched paragraphs are shaped again; the others keep their lines.
  QTextBlock last = doc->findBlock(from + added);
  if (!last.isValid()) last = doc->lastBlock();
  for (QTextBlock b = doc->findBlock(from); b.isValid(); b = b.next()) {
    s_->blocks.erase(b.fragmentIndex());
    if (b == last) break;
  }
  // Tables the change touches read their formats again; those after it moved.
  for (auto it = s_->table_formats.begin(); it != s_->table_formats.end();) {
    TableFormats& t = it->second;
    if (t.last < from) {
      ++it;
    } else if (t.first >= from + removed) {
      t.first += added - removed;
      t.last += added - removed;
      ++it;
    } else {
      it = s_->table_formats.erase(it);
    }
  }
  MarkDirty(from, removed, added);
  emit update();
}

void PagedLayout::MarkDirty(int from, int removed, int added) {
  if (!s_->dirty) {
    s_->dirty_from = from;
    s_->dirty_to = from + added;
    s_->delta = added - removed;
  } else {
    s_->dirty_to = std::max(from + added, s_->dirty_to > from ? s_->dirty_to + added - removed : s_->dirty_to);
    s_->dirty_from = std::min(s_->dirty_from, from);
    s_->delta += added - removed;
  }
  s_->dirty = true;
}

void PagedLayout::EnsureLaidOut(double page, int position) const {
  if (!s_->dirty && (s_->complete || (position < s_->tail_position && page < Extent()))) return;
  if (filling_) return;
  // Inside an edit block the document changes before we hear of it (Qt
  // tells at its end): what is laid out stays as it is until then.
  if (document()->characterCount() != s_->length) return;
  auto* self = const_cast<PagedLayout*>(this);
  const QSizeF before = s_->size;
  self->LayOut(page, position);
  s_->dirty = false;
  if (before != s_->size) emit self->documentSizeChanged(s_->size);
}

double PagedLayout::Extent() const { return geometry_.galley ? s_->tail.y : s_->tail.page; }

double PagedLayout::Reach(double y) const { return geometry_.galley ? y : std::floor(y / geometry_.pitch); }

bool PagedLayout::complete() const {
  EnsureLaidOut(-1, -1);
  return s_->complete;
}

int PagedLayout::pages_laid_out() const {
  EnsureLaidOut(-1, -1);
  return s_->pages;
}

bool PagedLayout::LayOutMore(int pages) {
  EnsureLaidOut(-1, -1);
  if (s_->complete) return true;
  const double step = geometry_.galley ? pages * geometry_.pitch : pages;
  EnsureLaidOut(Extent() + step - 1);
  return s_->complete;
}

long PagedLayout::shaped_paragraphs() const { return s_->shaped; }

double PagedLayout::PageBottom(int page) const {
  if (geometry_.galley) return std::numeric_limits<double>::infinity();
  const double room = page < static_cast<int>(s_->note_room.size()) ? s_->note_room[page] : 0;
  return PageTextTop(page) + geometry_.height - room;
}

void PagedLayout::NewPage(Flow& flow) const {
  if (geometry_.galley) return;
  ++flow.page;
  flow.y = PageTextTop(flow.page) + flow.head;
  flow.at_top = true;
  flow.after_break = false;
}

double PagedLayout::NotesOfLine(const QTextBlock& block, int line, int page) {
  double room = 0;
  const QTextLine l = block.layout()->lineAt(line);
  const int start = block.position() + l.textStart();
  const int end = start + l.textLength();
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment frag = it.fragment();
    if (frag.position() + frag.length() <= start || frag.position() >= end) continue;
    const QTextCharFormat f = frag.charFormat();
    if (!IsNoteMark(f)) continue;
    const int index = f.property(kNoteIndexProperty).toInt();
    if (index < 0) continue;
    const double height = NoteHeight(index);
    room += height;
    // Marks whose note takes no room are kept too: when it comes to take
    // some, its page is known.
    if (page >= 0) {
      if (static_cast<int>(s_->note_room.size()) <= page) s_->note_room.resize(page + 1, 0);
      if (height > 0 && s_->note_room[page] == 0) s_->note_room[page] = footnote_rule_;
      s_->note_room[page] += height;
      s_->notes.push_back({page, index});
    }
  }
  return room;
}

void PagedLayout::TruncateNotes(size_t count) {
  if (s_->notes.size() <= count) return;
  s_->notes.resize(count);
  RecountNoteRoom();
}

void PagedLayout::RecountNoteRoom() {
  s_->note_room.assign(s_->note_room.size(), 0);
  for (const State::Note& n : s_->notes) {
    if (static_cast<int>(s_->note_room.size()) <= n.page) s_->note_room.resize(n.page + 1, 0);
    const double height = NoteHeight(n.index);
    if (height <= 0) continue;
    double& room = s_->note_room[n.page];
    if (room == 0) room = footnote_rule_;
    room += height;
  }
}

void PagedLayout::LayOut(double page, int position) {
  // What was laid out stays laid out: a relayout goes at least as far.
  if (s_->laid) {
    page = std::max(page, s_->complete ? kAll : Extent());
    if (s_->complete) position = std::numeric_limits<int>::max();
  }
  // An edit past the part laid out changes nothing in it: placing goes on
  // from where it stopped.
  const bool grow = s_->laid && !s_->full && !s_->complete && (!s_->dirty || s_->dirty_from >= s_->tail_position);
  if (s_->laid && !s_->full && !s_->complete && !grow) {
    position = std::max(position, s_->tail_position + s_->delta);
  }
  std::vector<Item> old = grow ? std::vector<Item>{} : std::move(s_->items);
  std::vector<State::Note> old_notes = s_->notes;
  const bool reuse = !grow && !s_->full && !old.empty();
  auto keeps_next = [](const Item& item) {
    return item.block.isValid() && BoolProperty(item.block.blockFormat(), kKeepWithNextProperty, false);
  };
  // From where to place things again: the first thing on the page of the
  // first change, and before a keep-with-next chain that leads there.
  size_t from = 0;
  if (reuse) {
    from = static_cast<size_t>(std::max<std::ptrdiff_t>(
        0, std::partition_point(old.begin(), old.end(), [&](const Item& i) { return i.position <= s_->dirty_from; }) -
               old.begin() - 1));
    for (bool back = true; back && from > 0;) {
      back = false;
      while (from > 0 && old[from - 1].last_page >= old[from].start_page) {
        --from;
        back = true;
      }
      while (from > 0 && keeps_next(old[from - 1])) {
        --from;
        back = true;
      }
    }
  } else if (!grow) {
    s_->tables.clear();
    for (auto& [key, box] : s_->blocks) box.placed = false;
  }
  Flow flow;
  flow.width = geometry_.width;
  if (grow) {
    from = s_->items.size();
    flow = s_->tail;
  } else if (reuse && from > 0) {
    const Item& start = old[from];
    flow.page = start.start_page;
    flow.y = start.start_y;
    flow.at_top = start.start_at_top;
    flow.after_break = start.start_after_break;
    s_->notes.assign(old_notes.begin(), old_notes.begin() + static_cast<std::ptrdiff_t>(start.notes_before));
  } else {
    from = 0;
    flow.y = PageTextTop(0);
    s_->notes.clear();
  }
  RecountNoteRoom();

  // The things of the root frame: those before `from` as they were, the
  // others read as placing reaches them (a relayout that soon lies as
  // before reads few).
  if (!grow) s_->items.assign(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(from));
  RootItems next_item(*document());
  if (grow) next_item.StartAt(s_->tail_position, s_->tail_is_frame);
  else if (from > 0 && from < old.size()) next_item.StartAt(old[from].position, old[from].frame != nullptr);
  auto have = [&](size_t i) {
    Item item;
    while (s_->items.size() <= i && next_item.Next(item)) s_->items.push_back(item);
    return i < s_->items.size();
  };
  // Old things after the change, by their position then.
  auto old_at = [&](const Item& item) -> const Item* {
    if (!reuse || item.position < s_->dirty_to) return nullptr;
    const int then = item.position - s_->delta;
    auto found = std::partition_point(old.begin(), old.end(), [&](const Item& i) { return i.position < then; });
    if (found == old.end() || found->position != then) return nullptr;
    if (found->frame != item.frame || found->block.isValid() != item.block.isValid()) return nullptr;
    if (item.block.isValid() && found->block.fragmentIndex() != item.block.fragmentIndex()) return nullptr;
    return &*found;
  };
  auto room_on = [&](int page) { return page < static_cast<int>(s_->note_room.size()) ? s_->note_room[page] : 0.0; };

  // Keep-with-next: a chain of paragraphs that keep with the next thing
  // starts a page when that thing's first line would not be on the page of
  // the chain's last line. Each chain is moved once at most.
  std::vector<char> moved;
  int chain = -1;
  Flow chain_flow;
  size_t chain_notes = 0;
  bool converged = false, stopped = false;
  for (size_t i = from; have(i); ++i) {
    have(i + 1);  // read before `item` is taken: reading may move the items
    if (moved.size() < s_->items.size()) moved.resize(s_->items.size(), 0);
    Item& item = s_->items[i];
    if (chain < 0 && !moved[i]) {
      // Where the rest starts as it did before the change, it lies as it did.
      if (const Item* then = old_at(item); then && then->start_page == flow.page &&
                                            std::abs(then->start_y - flow.y) < kEpsilon &&
                                            then->start_at_top == flow.at_top &&
                                            then->start_after_break == flow.after_break &&
                                            then->start_room == room_on(flow.page)) {
        const auto k = then - old.data();
        s_->items.resize(i);
        for (auto o = old.begin() + k; o != old.end(); ++o) {
          s_->items.push_back(*o);
          s_->items.back().position += s_->delta;
          s_->items.back().notes_before = s_->notes.size() + (o->notes_before - then->notes_before);
        }
        s_->notes.insert(s_->notes.end(), old_notes.begin() + static_cast<std::ptrdiff_t>(then->notes_before),
                         old_notes.end());
        RecountNoteRoom();
        converged = true;
        break;
      }
      // Far enough: the rest waits.
      if ((geometry_.galley ? flow.y > page : flow.page > page) && item.position > position) {
        s_->tail = flow;
        s_->tail_position = item.position;
        s_->tail_is_frame = item.frame != nullptr;
        s_->items.resize(i);
        stopped = true;
        break;
      }
    }
    if (chain < 0 && keeps_next(item) && i + 1 < s_->items.size()) {
      chain = static_cast<int>(i);
      chain_flow = flow;
      chain_notes = s_->notes.size();
    }
    if (moved[i] && !flow.at_top) NewPage(flow);
    item.start_page = flow.page;
    item.start_y = flow.y;
    item.start_at_top = flow.at_top;
    item.start_after_break = flow.after_break;
    item.start_room = room_on(flow.page);
    item.notes_before = s_->notes.size();
    const double start = flow.y;
    if (item.frame) {
      if (auto* table = qobject_cast<QTextTable*>(item.frame)) {
        PlaceTable(table, flow, true);
        const TableBox& box = s_->tables[table];
        item.top = box.top;
        item.bottom = box.bottom;
        item.first_page = box.first_page;
        item.last_page = box.last_page;
      } else {
        const int page = flow.page;
        PlaceFrameContents(item.frame, flow);
        item.top = start;
        item.bottom = flow.y;
        item.first_page = page;
        item.last_page = flow.page;
      }
    } else {
      PlaceBlock(item.block, flow, true);
      const BlockBox& box = s_->blocks[item.block.fragmentIndex()];
      item.top = item.block.layout()->position().y();
      item.bottom = item.top + box.height;
      item.first_page = box.first_page;
      item.last_page = box.last_page;
    }
    if (chain >= 0 && static_cast<int>(i) > chain && !keeps_next(item)) {
      const Item& before = s_->items[i - 1];
      if (item.first_page != before.last_page && !moved[chain] && !chain_flow.at_top) {
        moved[chain] = 1;
        flow = chain_flow;
        TruncateNotes(chain_notes);
        i = static_cast<size_t>(chain) - 1;
        chain = -1;
        continue;
      }
      chain = -1;
    }
  }
  if (converged) {
    if (!s_->complete) s_->tail_position += s_->delta;
  } else {
    s_->end_page = flow.page;
    s_->end_y = flow.y;
    s_->complete = !stopped;
  }
  s_->full = false;
  s_->laid = true;
  s_->delta = 0;
  s_->pages = std::max(1, s_->end_page + 1);
  for (const State::Note& n : s_->notes) s_->pages = std::max(s_->pages, n.page + 1);
  s_->size = geometry_.galley
                 ? QSizeF(geometry_.width, s_->end_y + geometry_.pitch - geometry_.top - geometry_.height)
                 : QSizeF(geometry_.width, s_->pages * geometry_.pitch);
}

void PagedLayout::PlaceFrameContents(QTextFrame* frame, Flow& flow) {
  for (auto it = frame->begin(); !it.atEnd(); ++it) {
    if (QTextFrame* f = it.currentFrame()) {
      if (auto* table = qobject_cast<QTextTable*>(f)) PlaceTable(table, flow, false);
      else PlaceFrameContents(f, flow);
    } else {
      PlaceBlock(it.currentBlock(), flow, false);
    }
  }
}

void PagedLayout::PlaceBlock(const QTextBlock& block, Flow& flow, bool page_rules) {
  BlockBox& box = s_->blocks[block.fragmentIndex()];
  QTextLayout* layout = block.layout();
  // Shaping: only when the text or the width changed since.
  if (box.width != flow.width || box.heights.empty() || layout->lineCount() != static_cast<int>(box.heights.size())) {
    const QTextBlockFormat bf = block.blockFormat();
    const double k = scale();
    const bool visible = block.isVisible();
    box = BlockBox{};
    box.width = flow.width;
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(bf.alignment() ? bf.alignment() : Qt::AlignLeft);
    option.setTextDirection(block.textDirection());
    if (bf.nonBreakableLines()) option.setWrapMode(QTextOption::NoWrap);
    if (!bf.tabPositions().isEmpty()) option.setTabs(bf.tabPositions());
    const double left = bf.leftMargin(), right = bf.rightMargin(), indent = bf.textIndent();
    const double line_width = std::max(1.0, flow.width - left - right);
    // Qt looks for a break inside a word longer than the line from its
    // start again at each line, which is quadratic in the word's length; a
    // paragraph with such a word breaks anywhere, which is where that word
    // breaks anyway.
    const QString text = block.text();
    if (option.wrapMode() != QTextOption::NoWrap && text.size() > 64) {
      const QFontMetricsF metrics(block.charFormat().font(), paintDevice());
      if (LongestWord(text) * metrics.averageCharWidth() * 0.5 > line_width) {
        option.setWrapMode(QTextOption::WrapAnywhere);
      }
    }
    layout->setTextOption(option);
    layout->beginLayout();
    for (int i = 0;; ++i) {
      QTextLine line = layout->createLine();
      if (!line.isValid()) break;
      const double first = i == 0 ? indent : 0;
      line.setLineWidth(std::max(1.0, line_width - first));
      line.setPosition(QPointF(left + first, 0));
      const double natural = std::ceil(line.ascent() + line.descent() + std::max<qreal>(0, line.leading()));
      double pitch = bf.lineHeight(natural, k);
      double shift = 0;
      if (bf.lineHeightType() == QTextBlockFormat::MinimumHeight || bf.lineHeightType() == QTextBlockFormat::FixedHeight) {
        shift = pitch - natural;  // as word processors do: the room goes above the text
      }
      if (!visible) pitch = 0;
      box.heights.push_back(pitch);
      box.shifts.push_back(shift);
    }
    layout->endLayout();
    ++s_->shaped;
    box.space_before = visible ? bf.topMargin() * k : 0;
    box.space_after = visible ? bf.bottomMargin() * k : 0;
    box.break_before = bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
    box.break_after = bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter;
    box.keep_together = BoolProperty(bf, kKeepTogetherProperty, false);
    box.widows = BoolProperty(bf, kWidowControlProperty, false);
    for (auto it = block.begin(); !it.atEnd() && !box.marks; ++it) box.marks = IsNoteMark(it.fragment().charFormat());
  }
  bool hard = false;
  if (page_rules && box.break_before) {
    if (!flow.at_top) NewPage(flow);
    hard = true;
  }
  const int n = static_cast<int>(box.heights.size());
  const bool keep_together = page_rules && box.keep_together;
  const bool widows = page_rules && box.widows;
  const bool marks = box.marks;  // note references, whose notes may take room

  // Lines go down the page; one that does not fit starts the next page,
  // unless it is the first thing there. `force` starts a page at that line.
  std::vector<int> page(n);
  std::vector<double> top(n);
  auto run = [&](const Flow& f, int force) {
    const bool drop_space = page_rules && f.at_top && !f.after_break && !hard;
    double y = f.y + (drop_space ? 0 : box.space_before);
    int p = f.page;
    bool first_on_page = f.at_top;
    double notes = 0;
    for (int i = 0; i < n; ++i) {
      const double h = box.heights[i];
      const double room = marks ? NotesOfLine(block, i, -1) : 0;
      const bool fits = y + h + notes + room <= PageBottom(p) - f.foot + kEpsilon;
      if (i == force || (!fits && !first_on_page && !f.unbroken)) {
        ++p;
        y = PageTextTop(p) + f.head;
        notes = 0;
      }
      page[i] = p;
      top[i] = y;
      y += h;
      notes += room;
      first_on_page = false;
    }
  };
  run(flow, -1);
  if (n >= 2) {
    const bool split = page[n - 1] != page[0];
    const double whole = std::accumulate(box.heights.begin(), box.heights.end(), 0.0);
    if (keep_together && split && !flow.at_top && whole <= geometry_.height) {
      NewPage(flow);
      run(flow, -1);
    } else if (widows) {
      // A first line alone at a page's foot goes on with the rest; a last
      // line alone at a page's top takes the line before along, or the
      // whole paragraph when only two lines would stay behind.
      if (!flow.at_top && page[0] == flow.page && page[0] != page[1]) {
        NewPage(flow);
        run(flow, -1);
      }
      if (page[n - 1] != page[n - 2]) {
        if (std::count(page.begin(), page.end(), page[n - 2]) >= 3) {
          run(flow, n - 2);
        } else if (page[n - 2] == page[0] && !flow.at_top) {
          NewPage(flow);
          run(flow, -1);
        }
      }
    }
  }
  // Where things went: the layout sits at the flow (or the top of the
  // page its first line moved to), its lines below.
  const double origin_y = n > 0 && page[0] != flow.page ? top[0] : flow.y;
  layout->setPosition(QPointF(flow.x, origin_y));
  for (int i = 0; i < n; ++i) {
    QTextLine line = layout->lineAt(i);
    line.setPosition(QPointF(line.position().x(), top[i] - origin_y + box.shifts[i]));
    if (marks) NotesOfLine(block, i, page[i]);
  }
  const double end = n > 0 ? top[n - 1] + box.heights[n - 1] : flow.y;
  box.first_page = n > 0 ? page[0] : flow.page;
  box.last_page = n > 0 ? page[n - 1] : flow.page;
  box.height = end + box.space_after - origin_y;
  box.placed = true;
  flow.page = box.last_page;
  flow.y = end + box.space_after;
  flow.at_top = false;
  flow.after_break = false;
  if (page_rules && box.break_after) {
    NewPage(flow);
    flow.after_break = true;
  }
}

void PagedLayout::PlaceCellContents(QTextTable* table, const CellFormats& cell, Flow& flow) {
  if (!cell.plain) {
    PlaceCell(table, cell.row, cell.column, flow);
    return;
  }
  for (const QTextBlock& b : cell.blocks) PlaceBlock(b, flow, false);
}

void PagedLayout::PlaceCell(QTextFrame* table, int row, int column, Flow& flow) {
  const QTextTableCell cell = static_cast<QTextTable*>(table)->cellAt(row, column);
  for (auto it = cell.begin(); !it.atEnd(); ++it) {
    if (QTextFrame* f = it.currentFrame()) {
      if (auto* nested = qobject_cast<QTextTable*>(f)) PlaceTable(nested, flow, false);
      else PlaceFrameContents(f, flow);
    } else {
      PlaceBlock(it.currentBlock(), flow, false);
    }
  }
}

namespace {

TableFormats ReadTableFormats(const QTextTable& table, double k) {
  TableFormats out;
  const QTextTableFormat tf = table.format();
  const int rows = table.rows();
  const int columns = std::max(1, table.columns());
  out.first = table.firstPosition() - 1;
  out.last = table.lastPosition() + 1;
  out.height_twips.assign(rows, 0);
  out.keep.assign(rows, 0);
  for (int r = 0; r < rows; ++r) {
    out.row_cells.push_back(static_cast<int>(out.cells.size()));
    for (int c = 0; c < columns;) {
      const QTextTableCell cell = table.cellAt(r, c);
      const int span = cell.isValid() ? std::max(1, cell.columnSpan()) : 1;
      if (!cell.isValid() || cell.row() != r || cell.column() != c) {
        c += span;
        continue;
      }
      const QTextTableCellFormat f = cell.format().toTableCellFormat();
      if (f.hasProperty(kRowHeightProperty) && out.height_twips[r] == 0) {
        out.height_twips[r] = f.intProperty(kRowHeightProperty);
      }
      if (BoolProperty(f, kRowKeepProperty, false)) out.keep[r] = 1;
      CellFormats cf;
      cf.row = r;
      cf.column = c;
      cf.row_span = std::max(1, cell.rowSpan());
      cf.column_span = span;
      cf.pad = Padding(f, tf, k);
      cf.rule = Weighed(table, cell, k);
      cf.valign = f.verticalAlignment();
      for (auto it = cell.begin(); !it.atEnd(); ++it) {
        if (it.currentFrame()) cf.plain = false;
        else cf.blocks.push_back(it.currentBlock());
      }
      cf.first = table.document()->findBlock(cell.firstPosition());
      if (!cf.plain) cf.blocks.clear();
      out.cells.push_back(std::move(cf));
      c += span;
    }
  }
  out.row_cells.push_back(static_cast<int>(out.cells.size()));
  // Collapsed rules on the table's outside lie half inside it: the outer
  // halves of the widest, in whole device pixels.
  if (tf.borderCollapse() && rows > 0) {
    auto widen = [&](double& v, double w) { v = std::max(v, std::round(w / 2)); };
    for (int c = 0; c < columns; ++c) {
      widen(out.outer.top, Borders(table.cellAt(0, c).format().toTableCellFormat(), k).top);
      widen(out.outer.bottom, Borders(table.cellAt(rows - 1, c).format().toTableCellFormat(), k).bottom);
    }
    for (int r = 0; r < rows; ++r) {
      widen(out.outer.left, Borders(table.cellAt(r, 0).format().toTableCellFormat(), k).left);
      widen(out.outer.right, Borders(table.cellAt(r, columns - 1).format().toTableCellFormat(), k).right);
    }
  }
  return out;
}

}  // namespace

void PagedLayout::PlaceTable(QTextTable* table, Flow& flow, bool page_rules) {
  const double k = scale();
  const QTextTableFormat tf = table->format();
  const int rows = table->rows();
  const int columns = std::max(1, table->columns());
  auto cached = s_->table_formats.find(table);
  if (cached == s_->table_formats.end()) cached = s_->table_formats.emplace(table, ReadTableFormats(*table, k)).first;
  const TableFormats& formats = cached->second;
  if (page_rules && (tf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) && !flow.at_top) NewPage(flow);

  TableBox box;
  const bool framed = tf.borderStyle() != QTextFrameFormat::BorderStyle_None && tf.border() > 0;
  box.border = framed ? tf.border() * k : 0;
  box.border_color = tf.borderBrush().color();
  box.spacing = tf.borderCollapse() ? 0 : tf.cellSpacing() * k;
  const double margin_left = tf.leftMargin() * k, margin_right = tf.rightMargin() * k;
  const double margin_top = tf.topMargin() * k, margin_bottom = tf.bottomMargin() * k;
  const double available = std::max(1.0, flow.width - margin_left - margin_right);
  double width = available;
  const QTextLength tw = tf.width();
  if (tw.type() == QTextLength::PercentageLength) width = available * tw.rawValue() / 100;
  else if (tw.type() == QTextLength::FixedLength) width = tw.rawValue() * k;
  double left = flow.x + margin_left;
  if (width < available) {
    if (tf.alignment() & Qt::AlignHCenter) left += (available - width) / 2;
    else if (tf.alignment() & Qt::AlignRight) left += available - width;
  }
  const CellEdges& outer = formats.outer;
  // Columns: set widths first, what is left shared by the others.
  const double inner = width - 2 * box.border - (columns + 1) * box.spacing - outer.left - outer.right;
  const QList<QTextLength> constraints = tf.columnWidthConstraints();
  std::vector<double> widths(columns, -1);
  double taken = 0;
  int free = 0;
  for (int c = 0; c < columns; ++c) {
    const QTextLength l = c < constraints.size() ? constraints[c] : QTextLength();
    if (l.type() == QTextLength::FixedLength) widths[c] = l.rawValue() * k;
    else if (l.type() == QTextLength::PercentageLength) widths[c] = inner * l.rawValue() / 100;
    if (widths[c] >= 0) taken += widths[c];
    else ++free;
  }
  for (double& w : widths) {
    if (w < 0) w = free > 0 ? std::max(0.0, (inner - taken) / free) : 0;
  }
  box.column_x.resize(columns + 1);
  box.column_x[0] = left + box.border + box.spacing + outer.left;
  for (int c = 0; c < columns; ++c) box.column_x[c + 1] = box.column_x[c] + widths[c] + box.spacing;
  box.left = left;
  box.right = box.column_x[columns] + box.border + outer.right;
  box.header_rows = std::min(tf.headerRowCount(), rows);
  box.row_top.assign(rows, 0);
  box.row_bottom.assign(rows, 0);
  box.exact.assign(rows, 0);

  flow.y += margin_top;
  box.top = flow.y;
  box.first_page = flow.page;
  Flow rows_flow = flow;
  rows_flow.y += box.border + box.spacing + outer.top;
  double header_height = 0;
  // Where each row's cells that end in it reach (spanning cells end in a
  // later row than they start).
  std::vector<double> reach(rows, -std::numeric_limits<double>::infinity());
  std::vector<int> reach_page(rows, 0);
  struct Placed {
    const CellFormats* cell = nullptr;
    int column = 0, last_row = 0;
    double content_top = 0, content_bottom = 0, pad_bottom = 0;
    size_t notes_from = 0, notes_to = 0;
    Flow cell_flow;
    int page = 0;  // of its first row
  };
  // Cells merged down over later rows: aligned once their last row is placed.
  std::vector<Placed> spanning;
  for (int r = 0; r < rows; ++r) {
    const int height_twips = formats.height_twips[r];
    const bool keep = r < box.header_rows || formats.keep[r];
    // No row is taller than a page.
    const double height = std::min(std::abs(static_cast<double>(height_twips)) / 15.0 * k, geometry_.height);
    const bool exact = height_twips < 0;
    rows_flow.head = flow.head + (r >= box.header_rows ? header_height : 0);
    for (int attempt = 0; attempt < 2; ++attempt) {
      const Flow start = rows_flow;
      const size_t notes = s_->notes.size();
      const double row_top = rows_flow.y;
      reach[r] = -std::numeric_limits<double>::infinity();
      bool split = false;
      std::vector<Placed> placed;
      for (int i = formats.row_cells[r]; i < formats.row_cells[r + 1]; ++i) {
        const CellFormats& cell = formats.cells[i];
        const int c = cell.column, span = cell.column_span;
        const CellEdges& pad = cell.pad;
        const CellEdges& rule = cell.rule;
        Flow cf = rows_flow;
        cf.x = box.column_x[c] + pad.left + rule.left / 2;
        cf.width = std::max(1.0, box.column_x[std::min(columns, c + span)] - box.spacing - box.column_x[c] - pad.left -
                                     pad.right - rule.left / 2 - rule.right / 2);
        cf.y = row_top + pad.top + rule.top / 2;
        // A row cut by the page keeps its bottom padding and rule there.
        cf.foot = rows_flow.foot + pad.bottom + rule.bottom + box.spacing + box.border;
        cf.unbroken = rows_flow.unbroken || exact;
        cf.after_break = true;
        Placed p;
        p.cell = &cell;
        p.column = c;
        p.last_row = std::min(rows - 1, r + cell.row_span - 1);
        p.content_top = cf.y;
        p.pad_bottom = pad.bottom + rule.bottom / 2;
        p.notes_from = s_->notes.size();
        p.cell_flow = cf;
        p.page = rows_flow.page;
        PlaceCellContents(table, cell, cf);
        p.content_bottom = cf.y;
        p.notes_to = s_->notes.size();
        if (cf.page != rows_flow.page) split = true;
        const double end = cf.y + p.pad_bottom;
        if (end > reach[p.last_row]) {
          reach[p.last_row] = end;
          reach_page[p.last_row] = cf.page;
        }
        placed.push_back(p);
      }
      double bottom = std::max(row_top, reach[r]);
      int bottom_page = reach[r] > row_top ? reach_page[r] : rows_flow.page;
      if (exact) {
        bottom = row_top + height;
      } else if (height > 0 && row_top + height > bottom) {
        bottom = row_top + height;
      }
      const bool overflows = !split && bottom > PageBottom(rows_flow.page) + kEpsilon;
      // Nothing of the row's text on its first page: it moves whole.
      bool any_here = false;
      for (const Placed& p : placed) {
        auto box_of = s_->blocks.find(p.cell->first.fragmentIndex());
        any_here = any_here || box_of == s_->blocks.end() || box_of->second.first_page == rows_flow.page;
      }
      if (attempt == 0 && !rows_flow.at_top && !rows_flow.unbroken && (overflows || (split && (keep || exact || !any_here)))) {
        // The row starts the next page, under the heading rows.
        TruncateNotes(notes);
        rows_flow = start;
        NewPage(rows_flow);
        continue;
      }
      if (exact || (!split && height > 0)) bottom_page = rows_flow.page;
      bottom = row_top + std::ceil(bottom - row_top - kEpsilon);  // whole device pixels, as Qt's tables
      // Cells that do not fill their row sit lower when they are centred or
      // at the bottom; a row that runs onto the next page keeps them on top,
      // and so does a merged cell whose rows do.
      for (const Placed& p : placed) {
        if (p.last_row > r) spanning.push_back(p);
      }
      std::vector<Placed> ending;
      for (const Placed& p : placed) {
        if (p.last_row == r) ending.push_back(p);
      }
      std::erase_if(spanning, [&](const Placed& p) {
        if (p.last_row != r) return false;
        if (p.page == rows_flow.page && bottom_page == rows_flow.page) ending.push_back(p);
        return true;
      });
      if (!split) {
        for (const Placed& p : ending) {
          const int align = p.cell->valign;
          if (align != QTextCharFormat::AlignMiddle && align != QTextCharFormat::AlignBottom) continue;
          const double free_room = bottom - p.pad_bottom - p.content_bottom;
          if (free_room <= kEpsilon) continue;
          Flow cf = p.cell_flow;
          cf.y += align == QTextCharFormat::AlignMiddle ? free_room / 2 : free_room;
          if (p.notes_to > p.notes_from) continue;  // never moves a note's reference
          PlaceCellContents(table, *p.cell, cf);
        }
      }
      box.row_top[r] = row_top;
      if (r == 0 && rows_flow.page != box.first_page) {
        // The first row went on to the next page: so does the table's frame.
        box.first_page = rows_flow.page;
        box.top = row_top - box.border - box.spacing - outer.top;
      }
      box.row_bottom[r] = bottom;
      box.exact[r] = exact;
      rows_flow.y = bottom + box.spacing;
      rows_flow.page = std::max(rows_flow.page, bottom_page);
      rows_flow.at_top = false;
      break;
    }
    if (box.header_rows > 0 && r == box.header_rows - 1) {
      header_height = box.row_bottom[r] + box.spacing - box.row_top[0];
    }
  }
  box.last_page = rows_flow.page;
  box.bottom = (rows > 0 ? box.row_bottom[rows - 1] : rows_flow.y) + box.spacing + box.border + outer.bottom;
  // The heading rows go again at the top of each page the table runs onto
  // past them.
  if (box.header_rows > 0 && box.header_rows < rows) {
    int from = box.first_page;
    for (int r = 0; r < box.header_rows; ++r) from = std::max(from, static_cast<int>(box.row_bottom[r] / geometry_.pitch));
    for (int p = from + 1; p <= box.last_page; ++p) {
      box.repeats.push_back({p, PageTextTop(p) + flow.head - box.row_top[0]});
    }
  }
  flow.y = box.bottom + margin_bottom;
  flow.page = box.last_page;
  flow.at_top = false;
  flow.after_break = false;
  s_->tables[table] = std::move(box);
}

int PagedLayout::page_count() const {
  EnsureLaidOut();
  return s_->pages;
}

int PagedLayout::pageCount() const { return page_count(); }

QSizeF PagedLayout::documentSize() const {
  EnsureLaidOut(-1, -1);
  return s_->size;
}

QRectF PagedLayout::blockBoundingRect(const QTextBlock& block) const {
  EnsureLaidOut(-1, block.position());
  auto it = s_->blocks.find(block.fragmentIndex());
  if (it == s_->blocks.end() || !it->second.placed || !block.layout()) return {};
  return QRectF(block.layout()->position(), QSizeF(it->second.width, it->second.height));
}

QRectF PagedLayout::frameBoundingRect(QTextFrame* frame) const {
  if (frame == document()->rootFrame()) {
    EnsureLaidOut(-1, -1);
    return QRectF(QPointF(0, 0), s_->size);
  }
  // A frame of another document: that document's layout knows it.
  if (frame->document() != document()) return frame->document()->documentLayout()->frameBoundingRect(frame);
  EnsureLaidOut(-1, frame->firstPosition());
  auto it = s_->tables.find(frame);
  if (it == s_->tables.end()) return {};
  const TableBox& b = it->second;
  return QRectF(b.left, b.top, b.right - b.left, b.bottom - b.top);
}

double PagedLayout::LineTopOfPosition(int position) const {
  EnsureLaidOut(-1, position);
  const QTextBlock block = document()->findBlock(position);
  if (!block.isValid() || !block.layout()) return 0;
  double y = block.layout()->position().y();
  const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
  if (line.isValid()) y += line.y();
  return y;
}

int PagedLayout::PageOfPosition(int position) const {
  const double y = LineTopOfPosition(position);
  return std::max(0, static_cast<int>(std::floor((y + kEpsilon) / geometry_.pitch)));
}

// ---------------------------------------------------------------- painting

void PagedLayout::PaintPage(QPainter& painter, int index) const {
  EnsureLaidOut(geometry_.galley ? kAll : index);
  if (index < 0 || index >= s_->pages) return;
  const double top = PageTextTop(index);
  painter.save();
  painter.translate(0, -top);
  // Wide tables may run into the margins; only the sheet's height clips.
  painter.setClipRect(QRectF(-geometry_.width, top, geometry_.width * 3, geometry_.height), Qt::IntersectClip);
  PaintRange(painter, top, top + geometry_.height, nullptr, true);
  painter.restore();
}

void PagedLayout::draw(QPainter* painter, const PaintContext& context) {
  EnsureLaidOut(context.clip.isValid() ? Reach(context.clip.bottom()) : kAll);
  const QRectF clip = context.clip.isValid() ? context.clip : QRectF(QPointF(0, 0), s_->size);
  PaintRange(*painter, clip.top(), clip.bottom(), &context, false);
}

void PagedLayout::PaintRange(QPainter& painter, double top, double bottom, const PaintContext* context,
                             bool strict) const {
  const auto& items = s_->items;
  auto it = std::partition_point(items.begin(), items.end(),
                                 [&](const Item& item) { return item.bottom < top - kEpsilon; });
  // Tables earlier on repeat their heading rows further down.
  for (; it != items.end() && it->top < bottom; ++it) {
    if (auto* table = qobject_cast<QTextTable*>(it->frame)) {
      PaintTable(painter, table, top, bottom, context, strict, 0);
    } else if (it->frame) {
      PaintFrameContents(painter, it->frame, top, bottom, context, strict, 0);
    } else {
      PaintBlock(painter, it->block, top, bottom, context, strict, 0);
    }
  }
}

void PagedLayout::PaintFrameContents(QPainter& painter, QTextFrame* frame, double top, double bottom,
                                     const PaintContext* context, bool strict, double dy) const {
  for (auto it = frame->begin(); !it.atEnd(); ++it) {
    if (QTextFrame* f = it.currentFrame()) {
      if (auto* table = qobject_cast<QTextTable*>(f)) PaintTable(painter, table, top, bottom, context, strict, dy);
      else PaintFrameContents(painter, f, top, bottom, context, strict, dy);
    } else {
      PaintBlock(painter, it.currentBlock(), top, bottom, context, strict, dy);
    }
  }
}

void PagedLayout::PaintBlock(QPainter& painter, const QTextBlock& block, double top, double bottom,
                             const PaintContext* context, bool strict, double dy) const {
  if (!block.isVisible()) return;
  auto found = s_->blocks.find(block.fragmentIndex());
  if (found == s_->blocks.end() || !found->second.placed) return;
  const QTextLayout* layout = block.layout();
  const QPointF origin = layout->position() + QPointF(0, dy);
  if (origin.y() >= bottom || origin.y() + found->second.height <= top) return;
  if (strict) {
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      const double line_top = origin.y() + line.y();
      if (line_top < top - kEpsilon) continue;
      if (line_top >= bottom - kEpsilon) break;
      line.draw(&painter, origin);
      if (i == 0) PaintListLabel(painter, block, origin);
    }
    return;
  }
  QList<QTextLayout::FormatRange> selections;
  const int start = block.position(), end = start + block.length();
  if (context) {
    for (const Selection& s : context->selections) {
      const int from = std::max(s.cursor.selectionStart(), start) - start;
      const int to = std::min(s.cursor.selectionEnd(), end) - start;
      if (to <= from) continue;
      QTextLayout::FormatRange range;
      range.start = from;
      range.length = to - from;
      range.format = s.format;
      selections.push_back(range);
    }
  }
  layout->draw(&painter, origin, selections, QRectF(-1e9, top, 2e9, bottom - top));
  if (layout->lineCount() > 0) {
    const double first_top = origin.y() + layout->lineAt(0).y();
    if (first_top >= top - kEpsilon && first_top < bottom - kEpsilon) PaintListLabel(painter, block, origin);
  }
  if (context && context->cursorPosition >= start && context->cursorPosition < end) {
    layout->drawCursor(&painter, origin, context->cursorPosition - start, std::max(1, static_cast<int>(scale())));
  }
}

void PagedLayout::PaintTable(QPainter& painter, QTextTable* table, double top, double bottom,
                             const PaintContext* context, bool strict, double dy) const {
  auto found = s_->tables.find(table);
  if (found == s_->tables.end()) return;
  const TableBox& box = found->second;
  if (box.top + dy >= bottom || box.bottom + dy <= top) return;
  PaintRows(painter, table, box, 0, table->rows(), top, bottom, context, strict, dy);
  for (const auto& [page, shift] : box.repeats) {
    const double page_top = PageTextTop(page);
    if (page_top + geometry_.height <= top || page_top >= bottom) continue;
    PaintRows(painter, table, box, 0, box.header_rows, std::max(top, page_top),
              std::min(bottom, page_top + geometry_.height), nullptr, strict, dy + shift);
  }
}

void PagedLayout::PaintRows(QPainter& painter, QTextTable* table, const TableBox& box, int from_row, int to_row,
                            double top, double bottom, const PaintContext* context, bool strict, double dy) const {
  const double k = scale();
  const int columns = std::max(1, table->columns());
  struct Rule {
    QRectF rect;
    QColor color;
  };
  std::vector<Rule> rules;
  // The first row that reaches into the range (rows lie in order).
  int first = static_cast<int>(std::partition_point(box.row_bottom.begin() + from_row, box.row_bottom.begin() + to_row,
                                                    [&](double y) { return y + dy < top; }) -
                               box.row_bottom.begin());
  // A cell merged down from a row above may still reach in.
  for (int c = 0; c < columns && first < to_row; ++c) {
    const QTextTableCell cell = table->cellAt(first, c);
    if (cell.isValid() && cell.row() < first) first = std::max(from_row, cell.row());
  }
  for (int r = first; r < to_row && box.row_top[r] + dy < bottom; ++r) {
    for (int c = 0; c < columns;) {
      const QTextTableCell cell = table->cellAt(r, c);
      const int span = cell.isValid() ? std::max(1, cell.columnSpan()) : 1;
      if (!cell.isValid() || cell.row() != r || cell.column() != c) {
        c += span;
        continue;
      }
      const int last_row = std::min(to_row, r + std::max(1, cell.rowSpan())) - 1;
      const QTextTableCellFormat f = cell.format().toTableCellFormat();
      const QRectF rect(box.column_x[c], box.row_top[r] + dy,
                        box.column_x[std::min(columns, c + span)] - box.spacing - box.column_x[c],
                        box.row_bottom[last_row] - box.row_top[r]);
      if (f.background().style() != Qt::NoBrush) painter.fillRect(rect, f.background());
      painter.save();
      if (box.exact[r]) painter.setClipRect(rect, Qt::IntersectClip);
      for (auto it = cell.begin(); !it.atEnd(); ++it) {
        if (QTextFrame* nested = it.currentFrame()) {
          if (auto* t = qobject_cast<QTextTable*>(nested)) PaintTable(painter, t, top, bottom, context, strict, dy);
          else PaintFrameContents(painter, nested, top, bottom, context, strict, dy);
        } else {
          PaintBlock(painter, it.currentBlock(), top, bottom, context, strict, dy);
        }
      }
      painter.restore();
      const CellEdges w = Weighed(*table, cell, k);
      auto color = [&](int property) {
        return f.hasProperty(property) ? f.brushProperty(property).color() : QColor(Qt::black);
      };
      if (w.top > 0) {
        rules.push_back({QRectF(rect.left() - w.left / 2, rect.top() - w.top / 2, rect.width() + (w.left + w.right) / 2,
                                w.top),
                         color(QTextFormat::TableCellTopBorderBrush)});
      }
      if (w.bottom > 0) {
        rules.push_back({QRectF(rect.left() - w.left / 2, rect.bottom() - w.bottom / 2,
                                rect.width() + (w.left + w.right) / 2, w.bottom),
                         color(QTextFormat::TableCellBottomBorderBrush)});
      }
      if (w.left > 0) {
        rules.push_back({QRectF(rect.left() - w.left / 2, rect.top(), w.left, rect.height()),
                         color(QTextFormat::TableCellLeftBorderBrush)});
      }
      if (w.right > 0) {
        rules.push_back({QRectF(rect.right() - w.right / 2, rect.top(), w.right, rect.height()),
                         color(QTextFormat::TableCellRightBorderBrush)});
      }
      c += span;
    }
  }
  // Wider rules over thinner ones, where they meet.
  std::stable_sort(rules.begin(), rules.end(), [](const Rule& a, const Rule& b) {
    return std::min(a.rect.width(), a.rect.height()) < std::min(b.rect.width(), b.rect.height());
  });
  for (const Rule& r : rules) painter.fillRect(r.rect, r.color);
  if (box.border > 0 && from_row == 0 && to_row == table->rows()) {
    const QRectF frame(box.left, box.top + dy, box.right - box.left, box.bottom - box.top);
    const double b = box.border;
    painter.fillRect(QRectF(frame.left(), frame.top(), frame.width(), b), box.border_color);
    painter.fillRect(QRectF(frame.left(), frame.bottom() - b, frame.width(), b), box.border_color);
    painter.fillRect(QRectF(frame.left(), frame.top(), b, frame.height()), box.border_color);
    painter.fillRect(QRectF(frame.right() - b, frame.top(), b, frame.height()), box.border_color);
  }
}

// ---------------------------------------------------------------- hit tests

int PagedLayout::hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const {
  EnsureLaidOut(Reach(point.y()));
  const auto& items = s_->items;
  if (items.empty()) return -1;
  auto it = std::partition_point(items.begin(), items.end(), [&](const Item& item) { return item.bottom < point.y(); });
  if (it == items.end()) {
    if (accuracy == Qt::ExactHit) return -1;
    --it;
  }
  if (auto* table = qobject_cast<QTextTable*>(it->frame)) return HitTable(table, point);
  if (it->frame) return HitFrame(it->frame, point);
  return HitBlock(it->block, point);
}

int PagedLayout::HitBlock(const QTextBlock& block, const QPointF& point) const {
  const QTextLayout* layout = block.layout();
  if (!layout || layout->lineCount() == 0) return block.position();
  const QPointF local = point - layout->position();
  int chosen = 0;
  for (int i = 0; i < layout->lineCount(); ++i) {
    if (layout->lineAt(i).y() <= local.y()) chosen = i;
    else break;
  }
  const QTextLine line = layout->lineAt(chosen);
  return block.position() + line.xToCursor(local.x());
}

int PagedLayout::HitFrame(QTextFrame* frame, const QPointF& point) const {
  int result = frame->firstPosition();
  for (auto it = frame->begin(); !it.atEnd(); ++it) {
    if (QTextFrame* f = it.currentFrame()) {
      const QRectF box = frameBoundingRect(f);
      if (box.top() > point.y()) break;
      if (auto* t = qobject_cast<QTextTable*>(f)) result = HitTable(t, point);
      else result = HitFrame(f, point);
    } else {
      const QTextBlock b = it.currentBlock();
      const QRectF box = blockBoundingRect(b);
      if (box.top() > point.y() && result != frame->firstPosition()) break;
      result = HitBlock(b, point);
    }
  }
  return result;
}

int PagedLayout::HitTable(QTextTable* table, const QPointF& point) const {
  auto found = s_->tables.find(table);
  if (found == s_->tables.end() || table->rows() == 0) return table->firstPosition();
  const TableBox& box = found->second;
  int r = static_cast<int>(std::partition_point(box.row_bottom.begin(), box.row_bottom.end(),
                                                [&](double y) { return y < point.y(); }) -
                           box.row_bottom.begin());
  r = std::min(r, table->rows() - 1);
  int c = static_cast<int>(std::upper_bound(box.column_x.begin(), box.column_x.end(), point.x()) -
                           box.column_x.begin()) - 1;
  c = std::clamp(c, 0, table->columns() - 1);
  const QTextTableCell cell = table->cellAt(r, c);
  int result = cell.firstPosition();
  for (auto it = cell.begin(); !it.atEnd(); ++it) {
    if (QTextFrame* f = it.currentFrame()) {
      if (frameBoundingRect(f).top() > point.y()) break;
      if (auto* t = qobject_cast<QTextTable*>(f)) result = HitTable(t, point);
      else result = HitFrame(f, point);
    } else {
      const QTextBlock b = it.currentBlock();
      if (blockBoundingRect(b).top() > point.y() && result != cell.firstPosition()) break;
      result = HitBlock(b, point);
    }
  }
  return result;
}

}  // namespace tav::render

#include "paged_layout.moc"
