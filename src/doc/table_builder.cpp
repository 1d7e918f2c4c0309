/*
 * Builds and adjusts the tables that the document model holds. ApplyGrid and MakeTable set
 * borders, spacing and pixel column widths, AddCellText fills cells line by line, and
 * SetHeadingRows, ShadeRow, IncluirLinha and KeepGroupHeadings mark or add rows. For column
 * fitting, cell text is measured with fixed advance-width tables, and MeasureColumns turns each
 * column's widest word and line into pixel needs. FitColumnsToWords then moves width between
 * columns so that each one holds its widest word, and scales the result back to the units of the
 * preferred widths. PlanGroupedRows plans heading, data and total rows from record keys before a
 * table is filled.
 */
#include "doc/table_builder.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <numeric>

#include "common/ci_string.h"
#include "common/encoding.h"

namespace tav {

void ApplyGrid(Table& table, TableGrid grid) {
  // Grey is used only for kRuled; the other grids use black, although the plain grid draws no rule
  // at all.
  const Color rule = grid == TableGrid::kRuled ? Color::Grey() : Color::Black();
  // Only kBlackRules gets an outer border of width 1. The ruled grid has width 0 outside and 1
  // between cells, and the plain grid has width 0 on both borders.
  table.border = Border{BorderStyle::kSingle, grid == TableGrid::kBlackRules ? 1 : 0, rule};
  table.cell_border = Border{BorderStyle::kSingle, grid == TableGrid::kPlain ? 0 : 1, rule};
  table.cell_padding_h = 1;
  table.cell_padding_v = 0;
  table.cell_spacing_h = 1;
  table.cell_spacing_v = 0;
  table.width = PreferredWidth::Percent(100);
}

Table MakeTable(size_t rows, const std::vector<double>& column_widths_px, TableGrid grid) {
  Table table;
  ApplyGrid(table, grid);
  Row row;
  // Every row is a copy of this one template row, so every row gets the same widths and alignment.
  row.cells.resize(column_widths_px.size());
  for (size_t c = 0; c < column_widths_px.size(); ++c) {
    Cell& cell = row.cells[c];
    cell.width = PreferredWidth::Pixels(column_widths_px[c]);
    cell.valign = VerticalAlignment::kTop;
    // The blocks are cleared so that the first AddCellText becomes line one of the cell; Finish
    // later gives a still-empty cell one paragraph.
    cell.content.blocks.clear();
  }
  // With rows equal to 0 the table has no rows. Otherwise each row is a copy of the template.
  table.rows.assign(rows, row);
  return table;
}

void AddCellText(Cell& cell, std::string_view text, int text_style, int para_style) {
  // Each line break of the text starts a new line of the cell.
  size_t start = 0;
  for (;;) {
    const size_t brk = text.find_first_of("\r\n", start);
    // When no break is found, substr with npos takes the rest of the text. An empty text therefore
    // still adds one empty paragraph, and a text that ends in a break adds a final empty one.
    const std::string_view line = text.substr(start, brk == std::string_view::npos ? brk : brk - start);
    std::string clean;
    clean.reserve(line.size());
    for (char c : line) {
      // Control bytes below 0x20 are dropped, except tab. Bytes from 0x80 up pass through, so
      // multibyte UTF-8 sequences stay whole.
      if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') clean += c;
    }
    cell.content.blocks.emplace_back(Paragraph{para_style, {Run::Text(std::move(clean), text_style)}});
    if (brk == std::string_view::npos) break;
    // CR followed by LF is one break, and a lone CR or LF is one break each. For example, "a\r\nb"
    // gives the lines "a" and "b", while "a\n\nb" gives three lines with an empty middle one.
    start = brk + (text[brk] == '\r' && brk + 1 < text.size() && text[brk + 1] == '\n' ? 2 : 1);
  }
}

void AddCellText(Table& table, size_t row, size_t column, std::string_view text, int text_style,
                 int para_style) {
  // at() throws std::out_of_range for a row or column that does not exist.
  AddCellText(table.rows.at(row).cells.at(column), text, text_style, para_style);
}

void SetHeadingRows(Table& table, size_t count) {
  // A count of 0, or one larger than the row count, leaves the table unchanged.
  if (count == 0 || table.rows.size() < count) return;
  for (size_t r = 0; r < count; ++r) {
    table.rows[r].header = true;
    table.rows[r].keep = true;
  }
  // For example, with 2 heading rows in a 5-row table, rows 0 and 1 become header and keep, and
  // row 2 is only kept. When count equals the row count there is no following row to keep.
  if (count < table.rows.size()) table.rows[count].keep = true;
}

void ShadeRow(Table& table, size_t row, Color color) {
  for (Cell& cell : table.rows.at(row).cells) cell.background = color;
}

void Finish(Table& table) {
  for (Row& row : table.rows) {
    for (Cell& cell : row.cells) {
      // A default Paragraph is added only to cells with no blocks. The recursion reaches tables
      // nested at any depth.
      if (cell.content.blocks.empty()) cell.content.blocks.emplace_back(Paragraph{});
      for (Block& b : cell.content.blocks) {
        if (Table* inner = b.as_table()) Finish(*inner);
      }
    }
  }
}

// The new row always has six cells, whatever colunas says. Widths are copied from the last row for
// at most six cells and at most as many as that row has. The remaining cells keep a default Cell's
// width.
void IncluirLinha(Table& table, int colunas, bool limpar_celulas) {
  constexpr size_t kCells = 6;
  Row row;
  row.cells.resize(kCells);
  if (!table.rows.empty()) {
    const Row& above = table.rows.back();
    for (size_t c = 0; c < kCells && c < above.cells.size(); ++c) row.cells[c].width = above.cells[c].width;
  }
  if (limpar_celulas) {
    // Only the first min(colunas, 6) cells are cleared, and a negative colunas clears none. The
    // other cells keep what a default Cell holds.
    for (size_t c = 0; c < kCells && static_cast<int>(c) < colunas; ++c) {
      row.cells[c].content.blocks.clear();
      row.cells[c].valign = VerticalAlignment::kTop;
    }
  }
  table.rows.push_back(std::move(row));
}

void ApplyStandardLayoutSize(StyleSheet& styles, int tag_style, bool layout_padrao) {
  if (!layout_padrao) return;
  // A style index outside the sheet is ignored rather than written.
  if (tag_style < 0 || static_cast<size_t>(tag_style) >= styles.text_styles.size()) return;
  styles.text_styles[tag_style].size_pt = 7;
}

// Each column gets total * its width / sum of all widths. For example, {100, 0, 300} over 600
// gives a fallback of 200 and a sum of 600, so the result is {100, 200, 300}. An empty input
// returns an empty vector.
std::vector<double> ShareWidths(const std::vector<double>& preferred_px, double total) {
  std::vector<double> out(preferred_px.size(), 0);
  if (preferred_px.empty()) return out;
  double sum = 0;
  size_t sized = 0;
  for (double w : preferred_px) {
    if (w > 0) {
      sum += w;
      ++sized;
    }
  }
  // Columns without a width count as an average one.
  const double fallback = sized ? sum / static_cast<double>(sized) : 1;
  double all = 0;
  for (double w : preferred_px) all += w > 0 ? w : fallback;
  for (size_t i = 0; i < preferred_px.size(); ++i) {
    const double w = preferred_px[i] > 0 ? preferred_px[i] : fallback;
    out[i] = total * w / all;
  }
  return out;
}

// ---------------------------------------------------------------- column fitting

namespace {

// Advance widths in 1/1000 em of Helvetica's metrics, as Arial and
// Liberation Sans have them: U+0020..U+007E, then U+00A0..U+00FF.
constexpr uint16_t kRegular[] = {
     278,  278,  355,  556,  556,  889,  667,  191,  333,  333,  389,  584,  278,  333,  278,  278,  // 0x20
     556,  556,  556,  556,  556,  556,  556,  556,  556,  556,  278,  278,  584,  584,  584,  556,  // 0x30
    1015,  667,  667,  722,  722,  667,  611,  778,  722,  278,  500,  667,  556,  833,  722,  778,  // 0x40
     667,  778,  722,  667,  611,  722,  667,  944,  667,  667,  611,  278,  278,  278,  469,  556,  // 0x50
     333,  556,  556,  500,  556,  556,  278,  556,  556,  222,  222,  500,  222,  833,  556,  556,  // 0x60
     556,  556,  333,  500,  278,  556,  500,  722,  500,  500,  500,  334,  260,  334,  584,  // 0x70
     278,  333,  556,  556,  556,  556,  260,  556,  333,  737,  370,  556,  584,  333,  737,  552,  // 0xA0
     400,  549,  333,  333,  333,  576,  537,  278,  333,  333,  365,  556,  834,  834,  834,  611,  // 0xB0
     667,  667,  667,  667,  667,  667, 1000,  722,  667,  667,  667,  667,  278,  278,  278,  278,  // 0xC0
     722,  722,  778,  778,  778,  778,  778,  584,  778,  722,  722,  722,  722,  667,  667,  611,  // 0xD0
     556,  556,  556,  556,  556,  556,  889,  500,  556,  556,  556,  556,  278,  278,  278,  278,  // 0xE0
     556,  556,  556,  556,  556,  556,  556,  549,  611,  556,  556,  556,  556,  500,  556,  500,  // 0xF0
};
constexpr uint16_t kBold[] = {
     278,  333,  474,  556,  556,  889,  722,  238,  333,  333,  389,  584,  278,  333,  278,  278,  // 0x20
     556,  556,  556,  556,  556,  556,  556,  556,  556,  556,  333,  333,  584,  584,  584,  611,  // 0x30
     975,  722,  722,  722,  722,  667,  611,  778,  722,  278,  556,  722,  611,  833,  722,  778,  // 0x40
     667,  778,  722,  667,  611,  722,  667,  944,  667,  667,  611,  333,  278,  333,  584,  556,  // 0x50
     333,  556,  611,  556,  611,  556,  333,  611,  611,  278,  278,  556,  278,  889,  611,  611,  // 0x60
     611,  611,  389,  556,  333,  611,  556,  778,  556,  556,  500,  389,  280,  389,  584,  // 0x70
     278,  333,  556,  556,  556,  556,  280,  556,  333,  737,  370,  556,  584,  333,  737,  552,  // 0xA0
     400,  549,  333,  333,  333,  576,  556,  278,  333,  333,  365,  556,  834,  834,  834,  611,  // 0xB0
     722,  722,  722,  722,  722,  722, 1000,  722,  667,  667,  667,  667,  278,  278,  278,  278,  // 0xC0
     722,  722,  778,  778,  778,  778,  778,  584,  778,  722,  722,  722,  722,  667,  667,  611,  // 0xD0
     556,  556,  556,  556,  556,  556,  889,  556,  556,  556,  556,  556,  278,  278,  278,  278,  // 0xE0
     611,  611,  611,  611,  611,  611,  611,  549,  611,  611,  611,  611,  611,  556,  611,  556,  // 0xF0
};
// AdvanceEm's index arithmetic depends on this layout: 95 entries for 0x20..0x7E, then 96 for
// 0xA0..0xFF, in both tables.
static_assert(std::size(kRegular) == 95 + 96 && std::size(kBold) == 95 + 96);

// This advance is used for every character outside both table ranges.
constexpr double kDigitWidth = 556;
// There are 96 pixels and 72 points to an inch, so 12 pt is 16 px.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

char32_t Capital(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  // Only ASCII small letters and the code range 0xE0..0xFE except 0xF7 are shifted down by 32;
  // every other character, 0xFF included, is returned as it is.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  return c;
}

double AdvanceEm(char32_t c, bool bold) {
  const uint16_t* table = bold ? kBold : kRegular;
  if (c >= 0x20 && c <= 0x7E) return table[c - 0x20];
  if (c >= 0xA0 && c <= 0xFF) return table[95 + (c - 0xA0)];
  // A tab is measured as the entry for 0x20.
  if (c == U'\t') return table[0];
  return kDigitWidth;
}

// Where a line may break; a no-break space holds its word together.
bool IsBlank(char32_t c) { return c == U' ' || c == U'\t'; }

// Widest word and whole width of one paragraph, in points.
struct ParagraphWidths {
  double word = 0;
  double line = 0;
};

// The current word's width carries over from one run to the next, so a word split across runs in
// different styles is measured as one piece. Blanks add to the line width but end the word. A
// style index out of range falls back to text_styles[0], which must exist.
ParagraphWidths MeasureParagraph(const Paragraph& p, const StyleSheet& styles) {
  ParagraphWidths out;
  double word = 0;
  for (const Run& run : p.runs) {
    // Non-text runs add no width and do not end a word.
    if (!run.is_text()) continue;
    const TextStyle& style = run.style >= 0 && static_cast<size_t>(run.style) < styles.text_styles.size()
                                 ? styles.text_styles[static_cast<size_t>(run.style)]
                                 : styles.text_styles[0];
    // Table entries are in 1/1000 em, so at 10 pt the scale is 0.01 and an entry of 500 adds 5 pt.
    const double scale = style.size_pt / 1000.0;
    for (size_t pos = 0; pos < run.text.size();) {
      char32_t c = DecodeUtf8(run.text, pos);
      if (style.all_caps) c = Capital(c);
      const double w = AdvanceEm(c, style.bold) * scale;
      out.line += w;
      if (IsBlank(c)) {
        word = 0;
      } else {
        word += w;
        out.word = std::max(out.word, word);
      }
    }
  }
  return out;
}

}  // namespace

double TextWidthPt(std::string_view text, double size_pt, bool bold, bool all_caps) {
  double em = 0;
  for (size_t pos = 0; pos < text.size();) {
    char32_t c = DecodeUtf8(text, pos);
    if (all_caps) c = Capital(c);
    em += AdvanceEm(c, bold);
  }
  // The em units are summed first and scaled once at the end.
  return em * size_pt / 1000.0;
}

double TextWidthPt(const Paragraph& paragraph, const StyleSheet& styles) {
  return MeasureParagraph(paragraph, styles).line;
}

std::vector<ColumnNeed> MeasureColumns(const Table& table, const StyleSheet& styles) {
  const size_t columns = table.column_count();
  std::vector<ColumnNeed> needs(columns);
  for (const Row& row : table.rows) {
    for (size_t c = 0; c < row.cells.size() && c < columns; ++c) {
      const Cell& cell = row.cells[c];
      // Merged cells are skipped, so a span across columns does not inflate a single column's
      // need. Blocks that are not paragraphs, such as nested tables, are skipped below.
      if (cell.h_merge != CellMerge::kNone) continue;
      ParagraphWidths widest;
      for (const Block& b : cell.content.blocks) {
        const Paragraph* p = b.as_paragraph();
        if (!p) continue;
        const ParagraphWidths w = MeasureParagraph(*p, styles);
        widest.word = std::max(widest.word, w.word);
        widest.line = std::max(widest.line, w.line);
      }
      // Room that is not text: padding, the spacing between cells, the
      // rules on both sides, and one pixel for the shaper's rounding.
      const Padding pad = cell.padding.value_or(
          Padding{table.cell_padding_h, table.cell_padding_v, table.cell_padding_h, table.cell_padding_v});
      // For example, with padding 1 on each side, spacing 1 and a visible cell rule of width 1,
      // room is 1+1+1+2+1 = 6 px. A 30 pt word then needs 40 + 6 = 46 px.
      const double rules = table.cell_border.visible() ? 2.0 * table.cell_border.width : 0;
      const double room = pad.left + pad.right + table.cell_spacing_h + rules + 1;
      // Each column keeps the maximum over all rows. A column whose cells are all merged or
      // textless stays at 0.
      needs[c].word = std::max(needs[c].word, widest.word * kPixelsPerPoint + room);
      needs[c].line = std::max(needs[c].line, widest.line * kPixelsPerPoint + room);
    }
  }
  return needs;
}

namespace {

// The preferred widths of `table` when every cell is sized in pixels, from
// its first row that has every column; empty otherwise.
std::vector<double> PixelWidths(const Table& table) {
  const size_t columns = table.column_count();
  const Row* full = nullptr;
  for (const Row& row : table.rows) {
    for (const Cell& cell : row.cells) {
      // A single cell in any row that is not sized in positive pixels rejects the whole table.
      if (cell.width.unit != PreferredWidth::Unit::kPixels || cell.width.value <= 0) return {};
    }
    if (!full && row.cells.size() == columns) full = &row;
  }
  std::vector<double> widths;
  // If no row has a cell for every column, the result is empty, and the caller skips the table.
  if (full) {
    for (const Cell& cell : full->cells) widths.push_back(cell.width.value);
  }
  return widths;
}

// The laid-out widths that give every column its widest word, as
// FitColumnsToWords tells; empty when the widths stand as they are.
std::vector<double> FittedWidths(const std::vector<double>& laid_out, const std::vector<ColumnNeed>& needs) {
  const size_t columns = laid_out.size();
  std::vector<double> target = laid_out;
  double missing = 0;
  std::vector<bool> short_of(columns, false);
  for (size_t c = 0; c < columns; ++c) {
    // Each column that is short is raised to its word need. The total added is stored in missing
    // and must then be taken from the other columns, so the sum of target equals the sum of
    // laid_out.
    if (needs[c].word > laid_out[c]) {
      short_of[c] = true;
      missing += needs[c].word - laid_out[c];
      target[c] = needs[c].word;
    }
  }
  // An empty result means no column is short, and the caller then leaves the table unchanged.
  if (missing <= 0) return {};

  // Each step takes from every column that is not short, in proportion to
  // the room it has above `floor_of` its need.
  const auto take = [&](auto floor_of) {
    std::vector<double> room(columns, 0);
    double all = 0;
    for (size_t c = 0; c < columns; ++c) {
      if (short_of[c]) continue;
      room[c] = std::max(0.0, target[c] - floor_of(c));
      all += room[c];
    }
    if (all <= 0 || missing <= 0) return;
    // For example, with 30 missing and rooms of 20 and 40, all is 60 and share is 0.5. The columns
    // give 10 and 20 and missing drops to 0. Share is capped at 1, so no column goes below its
    // floor.
    const double share = std::min(1.0, missing / all);
    for (size_t c = 0; c < columns; ++c) target[c] -= room[c] * share;
    missing -= all * share;
  };
  const auto wraps = [&](size_t c) { return needs[c].line > laid_out[c]; };
  // In the first pass only columns whose widest line already wraps give width, down to their
  // widest word. For the others the floor equals target, so their room is 0.
  take([&](size_t c) { return wraps(c) ? needs[c].word : target[c]; });
  // In the second pass only columns that do not wrap give width, down to their widest line.
  take([&](size_t c) { return wraps(c) ? target[c] : needs[c].line; });
  // In the third pass any column that is not short gives width down to its widest word.
  take([&](size_t c) { return needs[c].word; });
  if (missing > 1e-6) {
    double total = 0, all = 0;
    for (size_t c = 0; c < columns; ++c) {
      total += laid_out[c];
      all += needs[c].word;
    }
    // If the word needs still do not fit, every column gets a share of the laid-out total in
    // proportion to its word need. For example, laid-out widths 100 and 100 with needs 150 and 90
    // give 200 * 150 / 240 = 125 and 75.
    for (size_t c = 0; c < columns; ++c) target[c] = total * needs[c].word / all;
  }
  return target;
}

}  // namespace

void FitColumnsToWords(std::span<Table> tables, const StyleSheet& styles, double text_width_px) {
  if (text_width_px <= 0) return;
  // Each table joins at most one group, namely that of the first earlier table with the same table
  // width and identical pixel widths.
  std::vector<bool> done(tables.size(), false);
  for (size_t first = 0; first < tables.size(); ++first) {
    if (done[first]) continue;
    const std::vector<double> preferred = PixelWidths(tables[first]);
    // A table whose pixel widths do not cover all its columns is never fitted, and neither are
    // tables that match it.
    if (preferred.empty() || preferred.size() != tables[first].column_count()) continue;
    // The tables of one layout: equal preferred widths and table width.
    std::vector<size_t> list;
    std::vector<ColumnNeed> needs(preferred.size());
    for (size_t i = first; i < tables.size(); ++i) {
      if (done[i] || tables[i].width != tables[first].width || PixelWidths(tables[i]) != preferred) continue;
      done[i] = true;
      list.push_back(i);
      const std::vector<ColumnNeed> own = MeasureColumns(tables[i], styles);
      // The group's needs are the column-wise maximum over its tables, so every table in the group
      // gets the same widths.
      for (size_t c = 0; c < needs.size() && c < own.size(); ++c) {
        needs[c].word = std::max(needs[c].word, own[c].word);
        needs[c].line = std::max(needs[c].line, own[c].line);
      }
    }
    double total = text_width_px;
    const PreferredWidth& width = tables[first].width;
    // Percent widths scale the text width, for example 100 % of 600 px gives 600. Pixel widths
    // replace it, and any other unit keeps the full text width.
    if (width.unit == PreferredWidth::Unit::kPercent) total *= width.value / 100.0;
    if (width.unit == PreferredWidth::Unit::kPixels) total = width.value;
    if (total <= 0) continue;
    const std::vector<double> target = FittedWidths(ShareWidths(preferred, total), needs);
    if (target.empty()) continue;
    const double sum = std::accumulate(preferred.begin(), preferred.end(), 0.0);
    for (size_t i : list) {
      for (Row& row : tables[i].rows) {
        for (size_t c = 0; c < row.cells.size() && c < target.size(); ++c)
          row.cells[c].width = PreferredWidth::Pixels(target[c] * sum / total);
      }
    }
  }
}

void FitColumnsToWords(Table& table, const StyleSheet& styles, double text_width_px) {
  // The single table is treated as a group of one.
  FitColumnsToWords(std::span<Table>(&table, 1), styles, text_width_px);
}

std::vector<GroupedRow> PlanGroupedRows(const std::vector<std::string>& keys,
                                        const std::vector<double>& values, bool totals) {
  std::vector<GroupedRow> rows;
  rows.reserve(keys.size() * 2);
  std::string_view previous;  // the initial group's key is empty
  double sum = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    // Previous starts out empty, so leading records whose trimmed key is empty join a first group
    // that gets no heading.
    const std::string_view key = TrimView(keys[i]);
    if (key != previous) {
      // At i equal to 0, sum is still 0, so i - 1 is never used there. A group whose sum is 0 or
      // negative gets no total row.
      if (totals && sum > 0) rows.push_back({GroupedRowKind::kTotal, i - 1, sum});
      previous = key;
      sum = 0;
      rows.push_back({GroupedRowKind::kHeading, i, 0});
    }
    rows.push_back({GroupedRowKind::kData, i, 0});
    // Records past the end of values add nothing to the sum.
    if (i < values.size()) sum += values[i];
  }
  // The last group is closed after the loop. An empty keys list gives an empty plan.
  if (totals && sum > 0 && !keys.empty()) rows.push_back({GroupedRowKind::kTotal, keys.size() - 1, sum});
  return rows;
}

namespace {

// `story`'s paragraphs (those of nested tables too) in their style with
// keep-with-next.
void KeepWithNext(Story& story, StyleSheet& styles) {
  for (Block& b : story.blocks) {
    // Paragraphs inside nested tables are reached by recursion on each cell's content.
    if (Table* inner = b.as_table()) {
      for (Row& row : inner->rows)
        for (Cell& cell : row.cells) KeepWithNext(cell.content, styles);
      continue;
    }
    // Every block that is not a table is taken to be a paragraph.
    Paragraph& p = b.paragraph();
    if (p.style < 0 || static_cast<size_t>(p.style) >= styles.para_styles.size()) continue;
    if (styles.para_styles[static_cast<size_t>(p.style)].keep_with_next) continue;
    ParaStyle kept = styles.para_styles[static_cast<size_t>(p.style)];
    kept.keep_with_next = true;
    // The paragraph is moved to the style index FindOrAddParaStyle returns for a copy of its style
    // with the flag set. Paragraphs whose style already has the flag, or whose index is out of
    // range, are left alone.
    p.style = styles.FindOrAddParaStyle(kept);
  }
}

}  // namespace

void KeepGroupHeadings(Table& table, const std::vector<GroupedRow>& plan, StyleSheet& styles, bool repeat_first) {
  // Rows beyond either the plan or the table are not touched.
  const size_t rows = std::min(plan.size(), table.rows.size());
  for (size_t r = 0; r < rows; ++r) {
    if (plan[r].kind != GroupedRowKind::kHeading) continue;
    Row& heading = table.rows[r];
    heading.keep = true;
    for (Cell& cell : heading.cells) KeepWithNext(cell.content, styles);
    // The row after a heading is also kept whole. A heading in the last row has no next row to
    // keep.
    if (r + 1 < table.rows.size()) table.rows[r + 1].keep = true;
  }
  // Only row 0 can become the repeated header, and only when the plan opens with a heading. An
  // initial group without a heading gets none.
  if (repeat_first && rows > 0 && plan[0].kind == GroupedRowKind::kHeading) table.rows[0].header = true;
}

}  // namespace tav
