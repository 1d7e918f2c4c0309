// Building the tables that section generators insert: the plain grid and
// the ruled grid, column widths in pixels shared out in proportion, cells
// emptied and top-aligned before they are filled, texts with line feeds as
// lines of one cell, alignment by paragraph style number, grey heading and
// shaded rows, and the row plan of grouped tables.
//
// A table is built completely and then inserted with DocCursor::InsertTable.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "doc/document.h"

namespace tav {

// Paragraph styles by number, as the main window's style sheet has them.
inline constexpr int kParaLeft = 0;
inline constexpr int kParaCentered = 1;
inline constexpr int kParaRight = 2;

enum class TableGrid : uint8_t {
  kPlain,       // no visible rules
  kRuled,       // grey rules of width 1 around every cell
  kBlackRules,  // black rules of width 1
};

// Table-level settings of a grid: borders, paddings, spacings and a
// preferred width of 100 % of the text width.
void ApplyGrid(Table& table, TableGrid grid);

// A table of `rows` rows with one cell per entry of `column_widths_px`, each
// with that preferred width in pixels, top alignment and no content (the
// cells are emptied; Finish gives a cell that stays empty its one empty
// line).
Table MakeTable(size_t rows, const std::vector<double>& column_widths_px,
                TableGrid grid = TableGrid::kPlain);

// Adds `text` to `cell` as new lines: each "\n", "\r\n" or "\r" starts a new
// paragraph inside the same cell; an empty text adds one empty line. Each
// line gets text style `text_style` and paragraph style `para_style`.
void AddCellText(Cell& cell, std::string_view text, int text_style, int para_style = kParaLeft);

// The same for the cell at `row`, `column` of `table`.
void AddCellText(Table& table, size_t row, size_t column, std::string_view text, int text_style,
                 int para_style = kParaLeft);

// Makes the first `count` rows of `table` its heading rows: repeated on
// each page and never broken across one; the row after them is not broken
// either, so that a page never ends with the headings and a piece of a
// row. Does nothing to a table of fewer rows than `count`.
void SetHeadingRows(Table& table, size_t count);

// Paints every cell of `row` with `color` (grey unless told).
void ShadeRow(Table& table, size_t row, Color color = Color::Grey());

// Gives every cell that holds nothing one empty line, as a table in a
// document needs (nested tables too). DocCursor::InsertTable does it.
void Finish(Table& table);

// Appends one row of six cells at the bottom of `table`, with the column
// widths of the row above. When `limpar_celulas` is true the first
// `colunas` cells of the new row are emptied and top-aligned, so the first
// text added becomes their first line; otherwise every new cell keeps its
// empty first line and text added to it starts on the second line.
void IncluirLinha(Table& table, int colunas, bool limpar_celulas);

// The standard-layout text size: when `layout_padrao` is set, text style
// `tag_style` becomes 7 points in the whole document (every text of that
// style, not only the table's); otherwise nothing changes.
void ApplyStandardLayoutSize(StyleSheet& styles, int tag_style, bool layout_padrao);

// Laid-out column widths: `preferred_px` shared out in proportion over
// `total` (any unit). A column without a positive preferred width gets an
// equal share of what a column gets on average.
std::vector<double> ShareWidths(const std::vector<double>& preferred_px, double total);

// ---------------------------------------------------------------- column fitting

// Advance width in points of `text` (UTF-8) set in a Helvetica-metric font
// (Arial and Liberation Sans have the same widths) of `size_pt` points,
// regular or bold, without kerning. ASCII and Latin-1 characters have their
// own widths; any other character counts as a digit's width. With
// `all_caps` small letters are measured as capitals.
double TextWidthPt(std::string_view text, double size_pt, bool bold = false, bool all_caps = false);
// The same for the text runs of `paragraph` set on one line, each in its
// text style of `styles`.
double TextWidthPt(const Paragraph& paragraph, const StyleSheet& styles);

// What a column of a table needs, in pixels of 1/96 inch, cell padding,
// spacing and rules included: `word` for its widest unbreakable piece (a
// word, a number, a date: text between blanks), `line` for its widest line.
struct ColumnNeed {
  double word = 0;
  double line = 0;
};
// The needs of each column of `table`, its texts measured in the text
// styles of `styles`. Cells merged with a neighbour and nested tables are
// left out; a column without text needs only its padding.
std::vector<ColumnNeed> MeasureColumns(const Table& table, const StyleSheet& styles);

// Widens the columns of `table` whose widest word does not fit the width
// the page gives them, so that short values (a status word, a code, a date,
// an amount) are not broken in the middle. `text_width_px` is the width the
// table is laid out in. The width comes from the other columns, keeping the
// sum of the preferred widths: first from columns whose lines wrap anyway
// (descriptions, names), down to their own widest word; then from columns
// with room to spare, down to their widest line; last from those down to
// their widest word. When the words of all columns cannot fit side by side
// the width is shared in proportion to what each column needs. A table
// whose words all fit, or whose cells are not all sized in pixels, is left
// as it is.
void FitColumnsToWords(Table& table, const StyleSheet& styles, double text_width_px);
// The same for the tables of a list of lines (one-row tables stacked so
// that their columns line up): tables with equal preferred widths are
// measured together and get equal widths, so they stay aligned.
void FitColumnsToWords(std::span<Table> tables, const StyleSheet& styles, double text_width_px);

// Shaded list rows: every second data row (the 2nd, 4th, ...) is shaded.
class RowShading {
 public:
  // Call once per data row, in order; true when that row is to be shaded.
  bool NextDataRow() {
    if (++count_ == 2) {
      count_ = 0;
      return true;
    }
    return false;
  }

 private:
  int count_ = 0;
};

// ---------------------------------------------------------------- grouped tables

enum class GroupedRowKind : uint8_t { kHeading, kData, kTotal };

// One row of a grouped table. kHeading: the group heading, written from
// record `record` (the group's first); kData: record `record`; kTotal: the
// group's total `total`, after its last record `record`.
struct GroupedRow {
  GroupedRowKind kind = GroupedRowKind::kData;
  size_t record = 0;
  double total = 0;
  bool operator==(const GroupedRow&) const = default;
};

// The rows of a table grouped by `keys` (one per record, in the loader's
// order, which makes the groups contiguous):
//   - a heading row opens a group whenever a record's trimmed key differs
//     from the previous one; records before the first non-empty key form an
//     initial group without heading;
//   - every record gives a data row;
//   - with `totals`, a group whose sum of `values` is greater than 0 closes
//     with a total row (so does the initial group).
// The table has exactly as many rows as the plan (plus any final row of the
// layout): no row is lost and none is left empty.
std::vector<GroupedRow> PlanGroupedRows(const std::vector<std::string>& keys,
                                        const std::vector<double>& values, bool totals);

// Keeps each group of a table laid out by `plan` (row i holds plan[i]) from
// losing its heading at a page end: a group heading row is not broken
// across pages and stays on the page of the row after it (keep-with-next
// on its paragraphs, through styles of `styles` equal to theirs but for
// that), and that row is not broken either. With `repeat_first`, a table
// that opens with a group heading makes that row its heading row, repeated
// on each page: for a heading that names no group, only column captions.
void KeepGroupHeadings(Table& table, const std::vector<GroupedRow>& plan, StyleSheet& styles, bool repeat_first);

}  // namespace tav
