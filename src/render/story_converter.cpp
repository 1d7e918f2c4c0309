#include "render/story_converter.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include "render/units.h"

namespace tav::render {

QColor ToQColor(Color c) { return QColor(c.r, c.g, c.b); }

namespace {

QImage* DeviceOf(double dpi) {
  auto* image = new QImage(1, 1, QImage::Format_RGB32);
  const int dots_per_metre = qRound(dpi / 0.0254);
  image->setDotsPerMeterX(dots_per_metre);
  image->setDotsPerMeterY(dots_per_metre);
  return image;
}

}  // namespace

QPaintDevice* LayoutDevice() {
  static QImage* device = DeviceOf(kLayoutDpi);
  return device;
}

QPaintDevice* FineLayoutDevice() {
  static QImage* device = DeviceOf(kLayoutDpi * kFineLayoutScale);
  return device;
}

QFont FontOf(const TextStyle& style) {
  QFont font(QString::fromStdString(style.font_name));
  font.setPointSizeF(style.size_pt > 0 ? style.size_pt : 10);
  font.setBold(style.bold);
  font.setItalic(style.italic);
  font.setUnderline(style.underline);
  font.setStrikeOut(style.strike);
  font.setOverline(style.overline);
  if (style.all_caps) font.setCapitalization(QFont::AllUppercase);
  return font;
}

QTextCharFormat CharFormatOf(const TextStyle& style) {
  QTextCharFormat f;
  f.setFontFamilies({QString::fromStdString(style.font_name)});
  f.setFontPointSize(style.size_pt > 0 ? style.size_pt : 10);
  // Only what differs from Qt's defaults: every table cell's format is a
  // copy of its first run's, and the layout copies those often.
  if (style.bold) f.setFontWeight(QFont::Bold);
  if (style.italic) f.setFontItalic(true);
  if (style.underline) f.setFontUnderline(true);
  if (style.strike) f.setFontStrikeOut(true);
  if (style.overline) f.setFontOverline(true);
  if (style.all_caps) f.setFontCapitalization(QFont::AllUppercase);
  f.setForeground(ToQColor(style.color));
  if (style.background) f.setBackground(ToQColor(*style.background));
  switch (style.script) {
    case Script::kNormal: break;
    case Script::kSuperscript: f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); break;
    case Script::kSubscript: f.setVerticalAlignment(QTextCharFormat::AlignSubScript); break;
  }
  return f;
}

namespace {

Qt::Alignment ToQtAlignment(Alignment a) {
  switch (a) {
    case Alignment::kLeft: return Qt::AlignLeft;
    case Alignment::kCenter: return Qt::AlignHCenter;
    case Alignment::kRight: return Qt::AlignRight;
    case Alignment::kJustify: return Qt::AlignJustify;
  }
  return Qt::AlignLeft;
}

QTextBlockFormat BlockFormatOf(const ParaStyle& p, double device_scale) {
  QTextBlockFormat f;
  f.setAlignment(ToQtAlignment(p.alignment));
  f.setLeftMargin(TwipsToPx(p.left_indent) * device_scale);
  f.setRightMargin(TwipsToPx(p.right_indent) * device_scale);
  f.setTextIndent(TwipsToPx(p.first_indent) * device_scale);
  f.setTopMargin(TwipsToPx(p.space_before));
  f.setBottomMargin(TwipsToPx(p.space_after));
  if (p.line_spacing > 0 && p.line_multiple) {
    f.setLineHeight(p.line_spacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
  } else if (p.line_spacing > 0) {
    f.setLineHeight(TwipsToPx(p.line_spacing), QTextBlockFormat::MinimumHeight);
  } else if (p.line_spacing < 0) {
    f.setLineHeight(TwipsToPx(-p.line_spacing), QTextBlockFormat::FixedHeight);
  }
  if (p.page_break_before) f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  return f;
}

QTextFrameFormat::BorderStyle ToQtBorderStyle(BorderStyle s) {
  switch (s) {
    case BorderStyle::kNone: return QTextFrameFormat::BorderStyle_None;
    case BorderStyle::kSingle:
    case BorderStyle::kThick: return QTextFrameFormat::BorderStyle_Solid;
    case BorderStyle::kDouble: return QTextFrameFormat::BorderStyle_Double;
    case BorderStyle::kDotted: return QTextFrameFormat::BorderStyle_Dotted;
    case BorderStyle::kDashed: return QTextFrameFormat::BorderStyle_Dashed;
  }
  return QTextFrameFormat::BorderStyle_Solid;
}

// RTF keeps a BMP as a bare DIB; QImage reads it once the file header is back.
QByteArray DibToBmp(const std::string& dib) {
  if (dib.size() < 40) return {};
  auto u32 = [&](size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, dib.data() + at, 4);
    return v;
  };
  auto u16 = [&](size_t at) {
    uint16_t v = 0;
    std::memcpy(&v, dib.data() + at, 2);
    return v;
  };
  const uint32_t header = u32(0);
  const uint16_t bits = u16(14);
  const uint32_t compression = u32(16);
  uint32_t colours = u32(32);
  if (colours == 0 && bits <= 8) colours = 1u << bits;
  uint32_t offset = 14 + header + colours * 4;
  if (header == 40 && compression == 3) offset += 12;  // BI_BITFIELDS masks
  QByteArray out;
  const uint32_t size = static_cast<uint32_t>(14 + dib.size());
  out.append("BM", 2);
  out.append(reinterpret_cast<const char*>(&size), 4);
  out.append(4, '\0');
  out.append(reinterpret_cast<const char*>(&offset), 4);
  out.append(dib.data(), static_cast<qsizetype>(dib.size()));
  return out;
}

QImage DecodePicture(const Picture& pic) {
  QImage image;
  switch (pic.format) {
    case PictureFormat::kPng:
    case PictureFormat::kJpeg:
    case PictureFormat::kOther:
      image.loadFromData(reinterpret_cast<const uchar*>(pic.data.data()),
                         static_cast<int>(pic.data.size()));
      break;
    case PictureFormat::kBmp: {
      const QByteArray bmp = DibToBmp(pic.data);
      image.loadFromData(bmp, "BMP");
      // Some producers store a whole .bmp file instead of a DIB.
      if (image.isNull()) {
        image.loadFromData(reinterpret_cast<const uchar*>(pic.data.data()),
                           static_cast<int>(pic.data.size()));
      }
      break;
    }
    case PictureFormat::kEmf:
    case PictureFormat::kWmf:
      break;  // metafiles have no decoder here; the place stays blank
  }
  return image;
}

class StoryWriter {
 public:
  StoryWriter(QTextDocument& doc, const StyleSheet& styles, double device_scale) : doc_(doc) {
    for (const TextStyle& t : styles.text_styles) char_formats_.push_back(CharFormatOf(t));
    for (const ParaStyle& p : styles.para_styles) block_formats_.push_back(BlockFormatOf(p, device_scale));
    if (char_formats_.empty()) char_formats_.push_back(CharFormatOf(TextStyle{}));
    if (block_formats_.empty()) block_formats_.push_back(QTextBlockFormat());
  }

  // `cursor` stands in an empty block that nothing uses yet (the start of
  // the document or of a cell).
  void WriteStory(QTextCursor& cursor, const Story& story) {
    bool fresh = true;  // the cursor's block is still unused
    for (size_t i = 0; i < story.blocks.size(); ++i) {
      const Block& block = story.blocks[i];
      if (const Paragraph* p = block.as_paragraph()) {
        QTextBlockFormat bf = BlockFormat(p->style);
        if (pending_page_break_) bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        pending_page_break_ = false;
        const QTextCharFormat& cf = CharFormat(p->runs.empty() ? 0 : p->runs.front().style);
        if (fresh) {
          // Merged, not set: the first block of a cell carries the cell's
          // own format (spans, background, borders) in its char format.
          cursor.setBlockFormat(bf);
          cursor.mergeBlockCharFormat(cf);
        } else {
          cursor.insertBlock(bf, cf);
        }
        fresh = false;
        WriteRuns(cursor, *p);
      } else {
        if (fresh && i == 0) Collapse(cursor);
        QTextTable* table = WriteTable(cursor, block.table());
        cursor = table->lastCursorPosition();
        cursor.movePosition(QTextCursor::NextBlock);
        fresh = true;
      }
    }
    if (fresh && !story.blocks.empty() && story.blocks.back().is_table()) Collapse(cursor);
  }

 private:
  const QTextCharFormat& CharFormat(int style) const {
    return style >= 0 && static_cast<size_t>(style) < char_formats_.size() ? char_formats_[style]
                                                                          : char_formats_[0];
  }
  const QTextBlockFormat& BlockFormat(int style) const {
    return style >= 0 && static_cast<size_t>(style) < block_formats_.size() ? block_formats_[style]
                                                                           : block_formats_[0];
  }

  // The empty block Qt keeps next to a table takes no room.
  static void Collapse(QTextCursor& cursor) {
    QTextBlockFormat bf;
    bf.setLineHeight(0, QTextBlockFormat::FixedHeight);
    bf.setTopMargin(0);
    bf.setBottomMargin(0);
    cursor.setBlockFormat(bf);
    QTextCharFormat cf;
    cf.setFontPointSize(1);
    cursor.mergeBlockCharFormat(cf);
  }

  void WriteRuns(QTextCursor& cursor, const Paragraph& p) {
    QTextCharFormat linked;
    for (const Run& run : p.runs) {
      const QTextCharFormat& cf = run.link.empty() ? CharFormat(run.style) : LinkFormat(run, linked);
      if (pending_page_break_ && run.kind != RunKind::kPageBreak) {
        QTextBlockFormat bf = cursor.blockFormat();
        bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        // A break before any text moves the paragraph itself.
        if (cursor.block().length() > 1) cursor.insertBlock(bf, cf);
        else cursor.setBlockFormat(bf);
        pending_page_break_ = false;
      }
      switch (run.kind) {
        case RunKind::kText:
          cursor.insertText(QString::fromStdString(run.text), cf);
          break;
        case RunKind::kLineBreak:
          cursor.insertText(QString(QChar::LineSeparator), cf);
          break;
        case RunKind::kPageBreak:
          pending_page_break_ = true;
          break;
        case RunKind::kPicture:
          if (run.picture) InsertPicture(cursor, *run.picture, cf);
          break;
      }
    }
  }

  // The run's char format with its link as anchor; the look stays the
  // text style's.
  const QTextCharFormat& LinkFormat(const Run& run, QTextCharFormat& out) const {
    out = CharFormat(run.style);
    out.setAnchor(true);
    out.setAnchorHref(QString::fromStdString(run.link));
    return out;
  }

  void InsertPicture(QTextCursor& cursor, const Picture& pic, const QTextCharFormat& cf) {
    auto it = pictures_.find(&pic);
    if (it == pictures_.end()) {
      const QString name = QStringLiteral("tavpic:%1").arg(pictures_.size());
      QImage image = DecodePicture(pic);
      double w = pic.width_twips > 0 ? TwipsToPx(pic.width_twips) : pic.pixel_width;
      double h = pic.height_twips > 0 ? TwipsToPx(pic.height_twips) : pic.pixel_height;
      if (w <= 0 || h <= 0) {
        w = image.width();
        h = image.height();
      }
      if (image.isNull()) {
        image = QImage(std::max(1, static_cast<int>(w)), std::max(1, static_cast<int>(h)),
                       QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
      }
      doc_.addResource(QTextDocument::ImageResource, QUrl(name), image);
      it = pictures_.emplace(&pic, PictureEntry{name, w, h}).first;
    }
    QTextImageFormat f;
    f.merge(cf);
    f.setName(it->second.name);
    f.setWidth(it->second.width);
    f.setHeight(it->second.height);
    cursor.insertImage(f);
  }

  QVector<QTextLength> ColumnConstraints(const Table& t, int columns) const {
    std::vector<std::optional<PreferredWidth>> widths(columns);
    for (const Row& row : t.rows) {
      for (size_t c = 0; c < row.cells.size() && c < widths.size(); ++c) {
        const Cell& cell = row.cells[c];
        if (!widths[c] && cell.h_merge == CellMerge::kNone &&
            cell.width.unit != PreferredWidth::Unit::kAuto && cell.width.value > 0) {
          widths[c] = cell.width;
        }
      }
    }
    const bool table_sized = t.width.unit != PreferredWidth::Unit::kAuto;
    double pixels = 0, percent = 0;
    bool any_auto = false;
    for (const auto& w : widths) {
      if (!w) any_auto = true;
      else if (w->unit == PreferredWidth::Unit::kPixels) pixels += w->value;
      else percent += w->value;
    }
    // A sized table shares its width out in proportion to the columns'
    // pixel widths; what percent columns take is kept for them.
    const bool share = table_sized && !any_auto && pixels > 0;
    const double share_pct = std::max(0.0, 100.0 - percent);
    QVector<QTextLength> out;
    out.reserve(columns);
    for (const auto& w : widths) {
      if (!w) out.push_back(QTextLength(QTextLength::VariableLength, 0));
      else if (w->unit == PreferredWidth::Unit::kPercent)
        out.push_back(QTextLength(QTextLength::PercentageLength, w->value));
      else if (share)
        out.push_back(QTextLength(QTextLength::PercentageLength, w->value / pixels * share_pct));
      else
        out.push_back(QTextLength(QTextLength::FixedLength, w->value));
    }
    return out;
  }

  // Qt lays a table out as a whole, and a long one costs far more than the
  // same rows in short tables. A long table whose columns all have set
  // widths, without a frame or repeated heading rows, therefore goes in as a
  // stack of short tables (rows of a vertical merge stay together) that
  // share formats and column widths; on the page they read as one.
  static constexpr int kChunkRows = 20;

  QTextTable* WriteTable(QTextCursor& cursor, const Table& t) {
    const int rows = static_cast<int>(t.rows.size());
    const int columns = std::max<int>(1, static_cast<int>(t.column_count()));
    const QVector<QTextLength> widths = ColumnConstraints(t, columns);
    const bool fixed_grid = std::none_of(widths.begin(), widths.end(), [](const QTextLength& l) {
      return l.type() == QTextLength::VariableLength;
    });
    const bool stacked = rows > kChunkRows && fixed_grid && !t.border.visible() && !t.rows.front().header;
    if (!stacked) return WriteTableRows(cursor, t, 0, std::max(1, rows));
    QTextTable* last = nullptr;
    int from = 0;
    while (from < rows) {
      int to = std::min(rows, from + kChunkRows);
      while (to < rows && ContinuesMerge(t.rows[to])) ++to;
      if (last) {
        cursor = last->lastCursorPosition();
        cursor.movePosition(QTextCursor::NextBlock);
        Collapse(cursor);
      }
      last = WriteTableRows(cursor, t, from, to);
      from = to;
    }
    return last;
  }

  static bool ContinuesMerge(const Row& row) {
    return std::any_of(row.cells.begin(), row.cells.end(),
                       [](const Cell& c) { return c.v_merge == CellMerge::kContinue; });
  }

  // Rows [from, to) of `t` as one QTextTable.
  QTextTable* WriteTableRows(QTextCursor& cursor, const Table& t, int from, int to) {
    const int rows = to - from;
    const int columns = std::max<int>(1, static_cast<int>(t.column_count()));
    const int spacing = std::min(t.cell_spacing_h, t.cell_spacing_v);

    QTextTableFormat tf;
    tf.setMargin(0);
    tf.setPadding(0);
    // Collapsed borders make Qt look at every cell's neighbours as it lays
    // out and draws (a third of the time of a long table); a table without
    // borders looks the same without. Collapsed tables have no spacing.
    const bool collapse = HasBorders(t, from, to);
    tf.setBorderCollapse(collapse);
    tf.setBorder(t.border.visible() ? t.border.width : 0);
    tf.setBorderBrush(ToQColor(t.border.color));
    tf.setBorderStyle(t.border.visible() ? ToQtBorderStyle(t.border.style)
                                         : QTextFrameFormat::BorderStyle_None);
    tf.setCellSpacing(collapse ? spacing : 0);
    tf.setCellPadding(0);
    tf.setAlignment(ToQtAlignment(t.alignment == Alignment::kJustify ? Alignment::kLeft : t.alignment));
    switch (t.width.unit) {
      case PreferredWidth::Unit::kAuto: break;
      case PreferredWidth::Unit::kPixels:
        tf.setWidth(QTextLength(QTextLength::FixedLength, t.width.value));
        break;
      case PreferredWidth::Unit::kPercent:
        tf.setWidth(QTextLength(QTextLength::PercentageLength, t.width.value));
        break;
    }
    tf.setColumnWidthConstraints(ColumnConstraints(t, columns));
    int header_rows = 0;
    while (from + header_rows < to && t.rows[from + header_rows].header) ++header_rows;
    tf.setHeaderRowCount(header_rows);
    if (pending_page_break_) tf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    pending_page_break_ = false;

    QTextTable* table = cursor.insertTable(rows, columns, tf);
    if (t.rows.empty()) return table;
    MergeCells(*table, t, from, to, columns);

    const int extra_h = t.cell_spacing_h - spacing;
    const int extra_v = t.cell_spacing_v - spacing;
    for (int r = 0; r < rows; ++r) {
      const Row& row = t.rows[from + r];
      for (int c = 0; c < static_cast<int>(row.cells.size()) && c < columns; ++c) {
        QTextTableCell qcell = table->cellAt(r, c);
        if (qcell.row() != r || qcell.column() != c) continue;  // covered by a merge
        const Cell& cell = row.cells[c];
        QTextTableCellFormat cf = qcell.format().toTableCellFormat();
        // Only what differs from Qt's defaults: the layout looks every
        // property up per cell, and fewer make long tables faster.
        const Padding pad = cell.padding.value_or(
            Padding{t.cell_padding_h, t.cell_padding_v, t.cell_padding_h, t.cell_padding_v});
        if (const double v = pad.left + extra_h / 2.0; v != 0) cf.setLeftPadding(v);
        if (const double v = pad.right + extra_h / 2.0; v != 0) cf.setRightPadding(v);
        if (const double v = pad.top + extra_v / 2.0; v != 0) cf.setTopPadding(v);
        if (const double v = pad.bottom + extra_v / 2.0; v != 0) cf.setBottomPadding(v);
        const CellBorders borders =
            cell.borders.value_or(CellBorders{t.cell_border, t.cell_border, t.cell_border, t.cell_border});
        if (borders.left.visible() || borders.top.visible() || borders.right.visible() ||
            borders.bottom.visible()) {
          SetCellBorders(cf, borders);
        }
        if (cell.background) cf.setBackground(ToQColor(*cell.background));
        switch (cell.valign) {
          case VerticalAlignment::kTop: break;  // Qt's default
          case VerticalAlignment::kCenter: cf.setVerticalAlignment(QTextCharFormat::AlignMiddle); break;
          case VerticalAlignment::kBottom: cf.setVerticalAlignment(QTextCharFormat::AlignBottom); break;
        }
        qcell.setFormat(cf);
        QTextCursor cc = qcell.firstCursorPosition();
        WriteStory(cc, cell.content);
      }
    }
    return table;
  }

  static bool HasBorders(const Table& t, int from, int to) {
    if (t.border.visible() || t.cell_border.visible()) return true;
    for (int r = from; r < to; ++r) {
      for (const Cell& cell : t.rows[r].cells) {
        if (!cell.borders) continue;
        const CellBorders& b = *cell.borders;
        if (b.left.visible() || b.top.visible() || b.right.visible() || b.bottom.visible()) return true;
      }
    }
    return false;
  }

  static void SetCellBorders(QTextTableCellFormat& cf, const CellBorders& b) {
    auto width = [](const Border& x) { return x.visible() ? static_cast<double>(x.width) : 0.0; };
    auto style = [](const Border& x) {
      return x.visible() ? ToQtBorderStyle(x.style) : QTextFrameFormat::BorderStyle_None;
    };
    cf.setLeftBorder(width(b.left));
    cf.setTopBorder(width(b.top));
    cf.setRightBorder(width(b.right));
    cf.setBottomBorder(width(b.bottom));
    cf.setLeftBorderStyle(style(b.left));
    cf.setTopBorderStyle(style(b.top));
    cf.setRightBorderStyle(style(b.right));
    cf.setBottomBorderStyle(style(b.bottom));
    cf.setLeftBorderBrush(ToQColor(b.left.color));
    cf.setTopBorderBrush(ToQColor(b.top.color));
    cf.setRightBorderBrush(ToQColor(b.right.color));
    cf.setBottomBorderBrush(ToQColor(b.bottom.color));
  }

  // Merged ranges as RTF marks them, and short rows widened by their last
  // cell so that every row fills the grid.
  static void MergeCells(QTextTable& table, const Table& t, int from, int to, int columns) {
    for (int r = from; r < to; ++r) {
      const auto& cells = t.rows[r].cells;
      const int n = std::min<int>(static_cast<int>(cells.size()), columns);
      for (int c = 0; c < n; ++c) {
        const Cell& cell = cells[c];
        if (cell.h_merge == CellMerge::kContinue || cell.v_merge == CellMerge::kContinue) continue;
        int col_span = 1;
        if (cell.h_merge == CellMerge::kFirst) {
          while (c + col_span < n && cells[c + col_span].h_merge == CellMerge::kContinue) ++col_span;
        }
        if (c == n - 1 && n < columns) col_span = columns - c;
        int row_span = 1;
        if (cell.v_merge == CellMerge::kFirst) {
          while (r + row_span < to && static_cast<int>(t.rows[r + row_span].cells.size()) > c &&
                 t.rows[r + row_span].cells[c].v_merge == CellMerge::kContinue) {
            ++row_span;
          }
        }
        if (col_span > 1 || row_span > 1) table.mergeCells(r - from, c, row_span, col_span);
      }
    }
  }

  struct PictureEntry {
    QString name;
    double width = 0, height = 0;
  };

  QTextDocument& doc_;
  std::vector<QTextCharFormat> char_formats_;
  std::vector<QTextBlockFormat> block_formats_;
  std::map<const Picture*, PictureEntry> pictures_;
  bool pending_page_break_ = false;
};

}  // namespace

void FillTextDocument(QTextDocument& target, const StyleSheet& styles, const Story& story) {
  FillTextDocument(target, styles, story, 1.0);
}

void FillTextDocument(QTextDocument& target, const StyleSheet& styles, const Story& story,
                      double device_scale) {
  QTextOption option = target.defaultTextOption();
  option.setTabStopDistance(TwipsToPx(720));  // half an inch, as word processors do
  target.setDefaultTextOption(option);
  target.setDefaultFont(FontOf(styles.text_styles.empty() ? TextStyle{} : styles.text_styles[0]));
  QTextCursor cursor(&target);
  cursor.beginEditBlock();
  StoryWriter writer(target, styles, device_scale);
  writer.WriteStory(cursor, story);
  cursor.endEditBlock();
}

}  // namespace tav::render
