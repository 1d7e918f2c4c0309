// A Document laid out on the pages of its page set-up: the body broken into
// pages of the text area, the header in the top margin at the header
// distance, the footer in the bottom margin at the footer distance, and the
// page number of PageNumbering. The editor's page view, the preview, PDF
// export and page images all paint pages through here.
//
// Notes: a footnote is printed at the foot of the page that holds its
// reference, above the bottom margin, under a short rule (a third of the
// text width), in its own text styles and headed by its mark; the body's
// text on that page ends above them (a paragraph that would run into their
// room goes on, from the line that would, on the next page; a table that
// starts on the page goes to the next one whole, and one that runs onto the
// page from the page before, or is longer than a page, goes on from the row
// that would, under its heading rows). Endnotes follow the body's end under
// the same rule.
//
// Lengths are layout pixels (1/96 inch); a painter for another device is
// scaled by the caller (ExportPdf and RenderPageImage do it). The body is
// laid out on a finer device (see FineLayoutDevice), so that fonts keep
// their exact sizes; its QTextDocument measures device_scale() times
// layout pixels.
//
// Needs a QGuiApplication (fonts); headless runs use QT_QPA_PLATFORM=offscreen.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QColor>
#include <QRectF>
#include <QTextBlock>
#include <QSizeF>

#include "doc/document.h"
#include "render/page_number.h"
#include "render/story_converter.h"

class QPainter;
class QTextDocument;
class QTextFrame;
class QTextTable;

namespace tav::render {

class PagedLayout;

// Which engine breaks the body into pages: our own (PagedLayout,
// "propria", the default), or Qt's text layout sliced into pages ("qt"),
// kept as a fallback. The environment's TAV_PAGINACAO chooses; read here
// only.
enum class Pagination { kQt, kOwn };
Pagination PaginationInUse();

// The page set-up with the body's margins widened, as word processors do,
// where the header (from its distance to the top edge, `header_px` tall in
// layout pixels) or the footer reaches past them into the body.
PageSetup WithRoomForHeaderAndFooter(PageSetup page, double header_px, double footer_px);
// The room a footnote takes at the foot of a page whose text area is
// `width` layout pixels wide: `note` headed by its mark `label`, laid out
// as the pages print it, in device pixels of FineLayoutDevice (never 0).
double FootnoteHeight(const StyleSheet& styles, const Note& note, const std::string& label, double width);
// The room above a page's footnotes that holds their rule, device pixels.
double FootnoteRuleRoom();

class PageLayout {
 public:
  // Converts and lays out the three stories of `doc`. Keeps its own copies;
  // `doc` may change or go away afterwards.
  explicit PageLayout(const Document& doc);
  PageLayout(const Document& doc, Pagination pagination);
  ~PageLayout();
  PageLayout(const PageLayout&) = delete;
  PageLayout& operator=(const PageLayout&) = delete;

  // At least 1: an empty document still has its one page.
  int page_count() const;
  const PageSetup& page_setup() const { return page_; }
  // The document's page colour (none: white paper), and the colour a sheet
  // is filled with.
  const std::optional<Color>& page_color() const { return page_color_; }
  QColor SheetColor() const;
  // The page, orientation applied.
  QSizeF page_size() const;
  // Where the body's text area lies on each page.
  QRectF body_rect() const;
  // Where the header and footer are painted (empty when the story is empty).
  QRectF header_rect() const;
  QRectF footer_rect() const;

  // Paints page `index` (0-based; out of range paints nothing) with the
  // page's top-left corner at the painter's origin: the page background
  // (the page colour, else white), the page-number band (the page colour
  // too, when there is one), the body's slice, header, footer, then the number.
  // The band goes first so that a footer in the bottom margin stays visible.
  // Every line of the body is drawn on exactly one page (the one its top
  // lies on), so a PDF's text holds each line once.
  void PaintPage(QPainter& painter, int index, const PageNumbering& numbering) const;

  // Paints the header and the footer where they go on every page, with the
  // page's top-left corner at the painter's origin.
  void PaintHeaderFooter(QPainter& painter) const;

  // The laid-out body, in device pixels of device_scale() per layout pixel.
  // Plain tables of its top level have no borders in it: the pages draw
  // them, rules and all (see PageTable).
  const QTextDocument& body() const { return *body_; }
  double device_scale() const;
  // Where the first page's text area starts in body() (device pixels); each
  // further page lies a page's height below.
  double body_top() const;
  // The header and the footer laid out in layout pixels, as the editor's
  // view lays its text out (made on first use; pages paint finer copies).
  const QTextDocument& header() const;
  const QTextDocument& footer() const;

  // Where the footnotes of page `index` (0-based) are painted, in layout
  // pixels of the page, rule included; empty when the page has none.
  QRectF footnote_rect(int index) const;

 private:
  // A paragraph or a table of the body's top level, where the layout put it.
  struct BodyItem {
    QTextBlock block;            // a paragraph, or
    QTextFrame* frame = nullptr; // a table
    double top = 0, bottom = 0;
    int table = -1;              // its entry in tables_ when the page draws it
  };
  // A paragraph and the origin of its lines.
  struct PlacedBlock {
    QTextBlock block;
    QPointF origin;
  };
  // Where the cells and rules of a table in tables_ go, in device pixels of
  // the body.
  struct TableGrid {
    std::vector<double> row_top, row_bottom;  // the rules' middle lines
    std::vector<double> column_x;             // one more than columns: the last column's right
    int max_row_span = 1;
    std::vector<PlacedBlock> blocks;          // the cells' paragraphs, cell by cell
    std::vector<int> cell_blocks;             // where each cell's start in `blocks`, and the end
    QPointF shift;                            // from where things lie to where they are drawn
  };
  // A footnote laid out for the foot of its page.
  struct Footnote {
    int position = 0;  // of its reference in body_
    int page = 0;
    std::unique_ptr<QTextDocument> text;  // fine, in device pixels
    double height = 0;                    // device pixels
  };
  // Lays the notes of `doc` out: footnotes apart, endnotes after the body.
  void LayOutNotes(const Document& doc);
  // Moves what of the body runs into the footnotes' room to the next page,
  // until nothing does (or nothing more can move).
  void MakeRoomForFootnotes();
  // For a table on the page [text_top, text_bottom) that moving whole would
  // not help (it runs onto the page from above, starts at its top, or is
  // longer than a page): moves its rows from the first whose text reaches
  // below `limit` on to the next page. False when nothing can move (that
  // row is the table's first on the page).
  bool MoveRowsOn(QTextTable& table, double text_top, double text_bottom, double limit);
  // Cuts `table` before `row` in the layout's copy (the model stays whole):
  // the rows from there on go into a new table right after it that starts a
  // page, headed by copies of the heading rows.
  void CutTable(QTextTable& table, int row);
  // Sets each footnote's position from the marks in body_.
  void FindFootnoteReferences();
  // The page of the line that holds `position` in body_.
  int PageOfPosition(int position) const;
  void PaintNotes(QPainter& painter, int index) const;
  void PaintBodySlice(QPainter& painter, double slice_top, double slice_height, double page_width) const;
  // Draws the lines of `block` whose tops lie in [slice_top, slice_bottom).
  // They are drawn `shift` away from where they lie.
  static void DrawLines(QPainter& painter, const QTextBlock& block, QPointF origin, double slice_top,
                        double slice_bottom, QPointF shift = {});
  // The band [top, bottom) of a table to hand to the layout's painter for
  // the slice; none when no row of it belongs there.
  std::optional<std::pair<double, double>> TablePart(const BodyItem& item, double slice_top,
                                                     double slice_bottom) const;
  // Draws what of table `index` of tables_ falls in the slice: cell
  // backgrounds, the lines of text whose tops lie in it, and rules.
  void DrawTable(QPainter& painter, int index, double slice_top, double slice_bottom) const;
  // The paragraphs in the cells of a table that `boundary` cuts.
  void CutCellBlocks(const BodyItem& item, double boundary, std::vector<PlacedBlock>& out) const;

  // The body's text area height in device pixels; the layout's pages are
  // that plus the page's top and bottom margins.
  double device_page_height() const;
  double device_margin_bottom() const;
  double device_page_pitch() const;

  // Our own pages: the body's layout (owned by body_); null with Qt's.
  PagedLayout* paged_ = nullptr;
  PageSetup page_;
  std::optional<Color> page_color_;
  TextStyle number_style_;  // text style 0
  StyleSheet styles_;
  Story header_story_, footer_story_;
  std::unique_ptr<QTextDocument> body_;
  std::unique_ptr<QTextDocument> header_;  // fine, painted on the pages
  std::unique_ptr<QTextDocument> footer_;
  mutable std::unique_ptr<QTextDocument> screen_header_;
  mutable std::unique_ptr<QTextDocument> screen_footer_;
  bool has_header_ = false;
  bool has_footer_ = false;
  std::vector<BodyItem> body_items_;  // in the order of the text, tops ascending
  std::vector<PageTable> tables_;      // tables of the body that the pages draw
  std::vector<TableGrid> table_grids_;  // where, by the same index
  std::vector<Footnote> footnotes_;      // in the order of their references
  std::vector<int> footnote_of_;         // by the notes' order in the body: the footnote, or -1
  int endnotes_position_ = -1;           // where the endnotes start in body_; -1: none
};

}  // namespace tav::render
