// Constants shared by the RTF reader and writer.
#pragma once

#include <string_view>

#include "doc/document.h"

namespace tav::rtf {

// Our writer names itself in \*\generator; the reader then takes the style
// sheet's entries as the document's numbered styles, in order.
inline constexpr std::string_view kOwnGenerator = "Tavernel";

// Twips per pixel at 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;

inline bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// The borders a cell without borders of its own shows: the table's frame on
// the table's outer edges, the cell border elsewhere. The writer spells them
// out for each cell (Word and LibreOffice draw only cell borders); the reader
// drops cell borders equal to these.
inline CellBorders ExpectedCellBorders(const Table& t, size_t row, size_t column) {
  const bool frame = t.border.visible();
  const size_t last_row = t.rows.empty() ? 0 : t.rows.size() - 1;
  const size_t last_col = row < t.rows.size() && !t.rows[row].cells.empty() ? t.rows[row].cells.size() - 1 : 0;
  CellBorders b;
  b.left = frame && column == 0 ? t.border : t.cell_border;
  b.top = frame && row == 0 ? t.border : t.cell_border;
  b.right = frame && column == last_col ? t.border : t.cell_border;
  b.bottom = frame && row == last_row ? t.border : t.cell_border;
  return b;
}

}  // namespace tav::rtf
