// Pages of our own for a QTextDocument. Qt shapes each paragraph into lines
// (QTextLayout); this class places the lines on pages and applies the rules
// word processors apply: space before dropped at a page's top (unless a
// hard break put the paragraph there), page breaks before, keep-with-next,
// keep-together, widow and orphan control, tables with row heights, heading
// rows repeated on each page a table runs onto, rows split at a line
// boundary unless they may not break, and the room of footnotes at a page's
// foot. See src/render/README.md for the design.
//
// Coordinates are device pixels of the paint device (setPaintDevice) in one
// space: page i's sheet starts at y = i * pitch, its text area `top` below
// that. Each block's QTextLayout position is its bounding rectangle's
// top-left corner; its lines' y count from there and skip the page gaps, so
// QTextLayout's drawing, cursors and hit tests work unchanged.
//
// Install it with QTextDocument::setDocumentLayout before the document is
// filled, so that Qt's own layout never runs. Formats are read as Qt reads
// them: paragraph indents in device pixels, other lengths in pixels of
// 96 dpi scaled to the device.
#pragma once

#include <limits>
#include <memory>
#include <vector>

#include <QAbstractTextDocumentLayout>
#include <QPointF>
#include <QRectF>
#include <QTextBlock>

class QTextTable;
class QTextFrame;

namespace tav::render {

struct CellFormats;

// Where the text goes on the pages, device pixels.
struct PageGeometry {
  double width = 0;   // of the text area
  double height = 0;  // of the text area
  double top = 0;     // from a sheet's top to its text area
  double pitch = 0;   // from one sheet's top to the next (height, margins and the view's gap)
  // One endless page (the editing view's draft and web layouts): no page
  // breaks, no room for notes; the document ends `pitch - top - height`
  // below the text.
  bool galley = false;
};

class PagedLayout : public QAbstractTextDocumentLayout {
  Q_OBJECT

 public:
  PagedLayout(QTextDocument* document, const PageGeometry& geometry);
  ~PagedLayout() override;

  const PageGeometry& geometry() const { return geometry_; }
  void SetGeometry(const PageGeometry& geometry);

  // Footnotes take room at the foot of the page of their reference: the
  // note whose mark carries kNoteIndexProperty i is heights[i] device pixels
  // tall (0: not a footnote), and a page with footnotes keeps `rule` above
  // them. The body ends above that room.
  void SetFootnoteRoom(std::vector<double> heights, double rule);
  // The page of each note index's reference (-1: none placed).
  std::vector<int> FootnotePages() const;

  // At least 1; lays everything out that is not yet.
  int page_count() const;
  // Pages on demand: what is asked for (a paint, a hit test, a block's
  // rectangle, a page) is laid out up to there and no further; the rest
  // waits for LayOutMore or a question about the whole.
  // Whether everything is laid out (edits aside).
  bool complete() const;
  // The pages laid out so far, edits applied (at least 1).
  int pages_laid_out() const;
  // Lays out `pages` pages more (in the galley, as much height); true when
  // that reached the end.
  bool LayOutMore(int pages);
  // While a document is filled, questions (Qt's cursor asks about each
  // block it moves to) get what was laid out before and nothing is placed.
  void SetFilling(bool filling) { filling_ = filling; }
  // How many times a paragraph was broken into lines since this layout was
  // made: a relayout that only places reuses the lines.
  long shaped_paragraphs() const;
  // The page of the line that holds `position`.
  int PageOfPosition(int position) const;
  // The top of the line that holds `position`, document coordinates.
  double LineTopOfPosition(int position) const;
  // Where page `index`'s text area starts, document coordinates.
  double PageTextTop(int index) const { return index * geometry_.pitch + geometry_.top; }

  // Paints the text area of page `index` with its top-left corner at the
  // painter's origin, in device pixels: the lines whose tops lie on the
  // page (each line on one page only), pictures, cell backgrounds, rules
  // and the heading rows repeated there.
  void PaintPage(QPainter& painter, int index) const;

  // QAbstractTextDocumentLayout.
  void draw(QPainter* painter, const PaintContext& context) override;
  int hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const override;
  int pageCount() const override;
  QSizeF documentSize() const override;
  QRectF frameBoundingRect(QTextFrame* frame) const override;
  QRectF blockBoundingRect(const QTextBlock& block) const override;

 protected:
  void documentChanged(int from, int removed, int added) override;

 private:
  struct State;
  struct Flow;
  struct TableBox;

  // Lays out up to page `page` (in the galley, down to y = `page`) and
  // past the thing that holds `position`.
  void EnsureLaidOut(double page = kAll, int position = -1) const;
  void LayOut(double page, int position);
  // [from, from + added) changed, `removed` characters went: placed again
  // from there at the next question.
  void MarkDirty(int from, int removed, int added);
  static constexpr double kAll = std::numeric_limits<double>::infinity();
  // How far placing has gone, and what lays out down to `y`, in the
  // units of EnsureLaidOut's `page`.
  double Extent() const;
  double Reach(double y) const;
  double scale() const;

  // Placing: `flow` is where the next thing goes; it moves on past it.
  void PlaceFrameContents(QTextFrame* frame, Flow& flow);
  void PlaceCell(QTextFrame* table, int row, int column, Flow& flow);
  void PlaceCellContents(QTextTable* table, const CellFormats& cell, Flow& flow);
  void PlaceBlock(const QTextBlock& block, Flow& flow, bool page_rules);
  void PlaceTable(QTextTable* table, Flow& flow, bool page_rules);
  void NewPage(Flow& flow) const;
  double PageBottom(int page) const;
  // The room of the footnotes referenced in line `line` of `block`; with
  // `page` >= 0 they are recorded there.
  double NotesOfLine(const QTextBlock& block, int line, int page);
  void TruncateNotes(size_t count);
  double NoteHeight(int index) const;
  void RecountNoteRoom();

  // Painting; `strict` draws each line on the page its top lies on only.
  void PaintRange(QPainter& painter, double top, double bottom, const PaintContext* context, bool strict) const;
  void PaintFrameContents(QPainter& painter, QTextFrame* frame, double top, double bottom,
                          const PaintContext* context, bool strict, double dy) const;
  void PaintBlock(QPainter& painter, const QTextBlock& block, double top, double bottom,
                  const PaintContext* context, bool strict, double dy) const;
  void PaintTable(QPainter& painter, QTextTable* table, double top, double bottom, const PaintContext* context,
                  bool strict, double dy) const;
  void PaintRows(QPainter& painter, QTextTable* table, const TableBox& box, int from_row, int to_row, double top,
                 double bottom, const PaintContext* context, bool strict, double dy) const;

  int HitBlock(const QTextBlock& block, const QPointF& point) const;
  int HitFrame(QTextFrame* frame, const QPointF& point) const;
  int HitTable(QTextTable* table, const QPointF& point) const;

  PageGeometry geometry_;
  std::vector<double> footnote_heights_;  // by note index; 0: not a footnote
  double footnote_rule_ = 0;
  std::unique_ptr<State> s_;
  bool filling_ = false;
};

}  // namespace tav::render
