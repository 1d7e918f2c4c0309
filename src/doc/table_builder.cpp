#include "doc/table_builder.h"

#include "common/ci_string.h"

namespace tav {

void ApplyGrid(Table& table, TableGrid grid) {
  const Color rule = grid == TableGrid::kRuled ? Color::Grey() : Color::Black();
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
  row.cells.resize(column_widths_px.size());
  for (size_t c = 0; c < column_widths_px.size(); ++c) {
    Cell& cell = row.cells[c];
    cell.width = PreferredWidth::Pixels(column_widths_px[c]);
    cell.valign = VerticalAlignment::kTop;
    cell.content.blocks.clear();
  }
  table.rows.assign(rows, row);
  return table;
}

void AddCellText(Cell& cell, std::string_view text, int text_style, int para_style) {
  // Each line break of the text starts a new line of the cell.
  size_t start = 0;
  for (;;) {
    const size_t brk = text.find_first_of("\r\n", start);
    const std::string_view line = text.substr(start, brk == std::string_view::npos ? brk : brk - start);
    std::string clean;
    clean.reserve(line.size());
    for (char c : line) {
      if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') clean += c;
    }
    cell.content.blocks.emplace_back(Paragraph{para_style, {Run::Text(std::move(clean), text_style)}});
    if (brk == std::string_view::npos) break;
    start = brk + (text[brk] == '\r' && brk + 1 < text.size() && text[brk + 1] == '\n' ? 2 : 1);
  }
}

void AddCellText(Table& table, size_t row, size_t column, std::string_view text, int text_style,
                 int para_style) {
  AddCellText(table.rows.at(row).cells.at(column), text, text_style, para_style);
}

void ShadeRow(Table& table, size_t row, Color color) {
  for (Cell& cell : table.rows.at(row).cells) cell.background = color;
}

void Finish(Table& table) {
  for (Row& row : table.rows) {
    for (Cell& cell : row.cells) {
      if (cell.content.blocks.empty()) cell.content.blocks.emplace_back(Paragraph{});
      for (Block& b : cell.content.blocks) {
        if (Table* inner = b.as_table()) Finish(*inner);
      }
    }
  }
}

void IncluirLinha(Table& table, int colunas, bool limpar_celulas) {
  constexpr size_t kCells = 6;
  Row row;
  row.cells.resize(kCells);
  if (!table.rows.empty()) {
    const Row& above = table.rows.back();
    for (size_t c = 0; c < kCells && c < above.cells.size(); ++c) row.cells[c].width = above.cells[c].width;
  }
  if (limpar_celulas) {
    for (size_t c = 0; c < kCells && static_cast<int>(c) < colunas; ++c) {
      row.cells[c].content.blocks.clear();
      row.cells[c].valign = VerticalAlignment::kTop;
    }
  }
  table.rows.push_back(std::move(row));
}

void ApplyStandardLayoutSize(StyleSheet& styles, int tag_style, bool layout_padrao) {
  if (!layout_padrao) return;
  if (tag_style < 0 || static_cast<size_t>(tag_style) >= styles.text_styles.size()) return;
  styles.text_styles[tag_style].size_pt = 7;
}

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

std::vector<GroupedRow> PlanGroupedRows(const std::vector<std::string>& keys,
                                        const std::vector<double>& values, bool totals) {
  std::vector<GroupedRow> rows;
  rows.reserve(keys.size() * 2);
  std::string_view previous;  // the initial group's key is empty
  double sum = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string_view key = TrimView(keys[i]);
    if (key != previous) {
      if (totals && sum > 0) rows.push_back({GroupedRowKind::kTotal, i - 1, sum});
      previous = key;
      sum = 0;
      rows.push_back({GroupedRowKind::kHeading, i, 0});
    }
    rows.push_back({GroupedRowKind::kData, i, 0});
    if (i < values.size()) sum += values[i];
  }
  if (totals && sum > 0 && !keys.empty()) rows.push_back({GroupedRowKind::kTotal, keys.size() - 1, sum});
  return rows;
}

}  // namespace tav
