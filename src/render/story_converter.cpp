#include "render/story_converter.h"

#include "doc/lists.h"
#include "render/list_labels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include "render/format_properties.h"
#include "render/note_marks.h"
#include "render/picture_image.h"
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

void CollapseBlock(QTextCursor& cursor) {
  QTextBlockFormat bf;
  bf.setLineHeight(0, QTextBlockFormat::FixedHeight);
  bf.setTopMargin(0);
  bf.setBottomMargin(0);
  cursor.setBlockFormat(bf);
  QTextCharFormat cf;
  cf.setFontPointSize(1);
  cursor.mergeBlockCharFormat(cf);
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
  if (p.keep_with_next) f.setProperty(kKeepWithNextProperty, true);
  if (p.keep_together) f.setProperty(kKeepTogetherProperty, true);
  if (p.widow_control) f.setProperty(kWidowControlProperty, true);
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

class StoryWriter {
 public:
  StoryWriter(QTextDocument& doc, const StyleSheet& styles, double device_scale, std::vector<PageTable>* ruled,
              QString picture_prefix = QStringLiteral("tavpic:"))
      : doc_(doc), device_scale_(device_scale), ruled_(ruled), picture_prefix_(std::move(picture_prefix)),
        styles_(styles) {
    for (const TextStyle& t : styles.text_styles) {
      char_formats_.push_back(CharFormatOf(t));
      hidden_.push_back(t.hidden);
    }
    for (const ParaStyle& p : styles.para_styles) block_formats_.push_back(BlockFormatOf(p, device_scale));
    if (char_formats_.empty()) char_formats_.push_back(CharFormatOf(TextStyle{}));
    if (block_formats_.empty()) block_formats_.push_back(QTextBlockFormat());
  }

  // The note references of `story` (all of it, cells too) are numbered by
  // their order in it.
  void NumberNotes(const Story& story) {
    const std::vector<const Run*> notes = NotesInOrder(story);
    for (size_t i = 0; i < notes.size(); ++i) notes_.emplace(notes[i], static_cast<int>(i));
  }

  // `cursor` stands in an empty block that nothing uses yet (the start of
  // the document or of a cell).
  void WriteStory(QTextCursor& cursor, const Story& story) {
    bool fresh = true;  // the cursor's block is still unused
    for (size_t i = 0; i < story.blocks.size(); ++i) {
      const Block& block = story.blocks[i];
      if (const Paragraph* p = block.as_paragraph()) {
        QTextBlockFormat bf = BlockFormat(p->style);
        if (numbering_) ListFormat(bf, *p);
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
        if (fresh && i == 0) CollapseBlock(cursor);
        QTextTable* table = WriteTable(cursor, block.table());
        cursor = table->lastCursorPosition();
        cursor.movePosition(QTextCursor::NextBlock);
        fresh = true;
      }
    }
    if (fresh && !story.blocks.empty() && story.blocks.back().is_table()) CollapseBlock(cursor);
  }

  // Labels are counted over the whole story, cells too, in this order.
  void CountLists(const ListContext& lists) {
    lists_ = &lists;
    numbering_.emplace(lists.lists);
  }

 private:
  const QTextCharFormat& CharFormat(int style) const {
    return style >= 0 && static_cast<size_t>(style) < char_formats_.size() ? char_formats_[style]
                                                                          : char_formats_[0];
  }
  // A list item's block: its list, and the first line's text after the label.
  void ListFormat(QTextBlockFormat& bf, const Paragraph& p) {
    const std::string label = numbering_->Next(p);
    if (ListLevelOf(lists_->lists, p.list, p.list_level) == nullptr) return;
    const int ps = p.style >= 0 && static_cast<size_t>(p.style) < styles_.para_styles.size() ? p.style : 0;
    const int first_indent = styles_.para_styles.empty() ? 0 : styles_.para_styles[ps].first_indent;
    const ListLevel* lv = ListLevelOf(lists_->lists, p.list, p.list_level);
    const int text = p.runs.empty() ? 0 : p.runs.front().style;
    const int ls = lv->label_style >= 0 && static_cast<size_t>(lv->label_style) < styles_.text_styles.size()
                       ? lv->label_style
                       : text;
    SetListFormat(bf, lists_->lists, p.list, p.list_level, first_indent, label, CharFormat(ls), device_scale_);
  }

  const QTextBlockFormat& BlockFormat(int style) const {
    return style >= 0 && static_cast<size_t>(style) < block_formats_.size() ? block_formats_[style]
                                                                           : block_formats_[0];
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
          if (run.style >= 0 && static_cast<size_t>(run.style) < hidden_.size() && hidden_[run.style]) {
            if (!run.text.empty()) {
              cursor.insertText(QString(QChar::ObjectReplacementCharacter),
                                HiddenTextFormat(cf, QString::fromStdString(run.text)));
            }
          } else {
            cursor.insertText(QString::fromStdString(run.text), cf);
          }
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
        case RunKind::kNote: {
          auto it = notes_.find(&run);
          if (it == notes_.end() || !run.note) break;  // a note inside a note: no mark of its own
          cursor.insertText(QString(QChar::ObjectReplacementCharacter),
                            NoteMarkFormat(cf, it->second, run.note->kind));
          break;
        }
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
      const QString name = picture_prefix_ + QString::number(pictures_.size());
      QImage image = PictureImage(pic);
      double w = TwipsToPx(pic.ShownWidthTwips());
      double h = TwipsToPx(pic.ShownHeightTwips());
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
        CollapseBlock(cursor);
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
    int header_rows = 0;
    while (from + header_rows < to && t.rows[from + header_rows].header) ++header_rows;
    // Collapsed borders make Qt look at every cell's neighbours as it lays
    // out and draws (a third of the time of a long table); a table without
    // borders looks the same without. Collapsed tables have no spacing.
    // Plain grids of the page's top level go in without borders at all,
    // their rules drawn by the page (PageTable).
    const bool ruled = ruled_ && header_rows == 0 && cursor.currentFrame() == doc_.rootFrame() &&
                       DrawnByPage(t, from, to);
    const bool collapse = !ruled && HasBorders(t, from, to);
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
    tf.setHeaderRowCount(header_rows);
    if (pending_page_break_) tf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    pending_page_break_ = false;

    QTextTable* table = cursor.insertTable(rows, columns, tf);
    if (t.rows.empty()) return table;
    MergeCells(*table, t, from, to, columns);
    PageTable* rules = nullptr;
    std::vector<RuleRoom> room;
    if (ruled) {
      rules = &ruled_->emplace_back();
      room = PlanRules(*table, t, from, to, *rules);
      tf.setLeftMargin(rules->left_margin);
      tf.setRightMargin(rules->right_margin);
      tf.setBottomMargin(rules->bottom_margin);
      table->setFormat(tf);
    }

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
        if (rules) {
          // The room of the rules goes into the padding (see PageTable).
          const RuleRoom& add = room[RoomIndex(r, c, columns)];
          if (add.left != 0) cf.setLeftPadding(cf.leftPadding() + add.left);
          if (add.right != 0) cf.setRightPadding(cf.rightPadding() + add.right);
          if (add.top != 0) cf.setTopPadding(cf.topPadding() + add.top);
          if (add.bottom != 0) cf.setBottomPadding(cf.bottomPadding() + add.bottom);
        } else {
          const CellBorders borders = BordersOf(t, cell);
          if (borders.left.visible() || borders.top.visible() || borders.right.visible() ||
              borders.bottom.visible()) {
            SetCellBorders(cf, borders);
          }
        }
        if (cell.background) cf.setBackground(ToQColor(*cell.background));
        if (row.height != 0) cf.setProperty(kRowHeightProperty, row.height);
        if (row.keep) cf.setProperty(kRowKeepProperty, true);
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

  static CellBorders BordersOf(const Table& t, const Cell& cell) {
    return cell.borders.value_or(CellBorders{t.cell_border, t.cell_border, t.cell_border, t.cell_border});
  }

  // A table the page can draw: no tables in its cells, its rules (if any)
  // all solid, none around the table itself (Qt draws a framed table's
  // grid of its own).
  static bool DrawnByPage(const Table& t, int from, int to) {
    if (t.border.visible()) return false;
    auto solid = [](const Border& b) {
      return !b.visible() || b.style == BorderStyle::kSingle || b.style == BorderStyle::kThick;
    };
    for (int r = from; r < to; ++r) {
      for (const Cell& cell : t.rows[r].cells) {
        const CellBorders b = BordersOf(t, cell);
        if (!solid(b.left) || !solid(b.top) || !solid(b.right) || !solid(b.bottom)) return false;
        for (const Block& block : cell.content.blocks)
          if (block.is_table()) return false;
      }
    }
    return true;
  }

  // What a ruled table's cell adds to its padding, layout pixels.
  struct RuleRoom {
    double left = 0, right = 0, top = 0, bottom = 0;
  };
  static size_t RoomIndex(int r, int c, int columns) { return static_cast<size_t>(r) * columns + c; }

  // Weighs the edges of every cell of rows [from, to) of `t`, laid out as
  // `table`, against their neighbours' as Qt's collapsed borders do, fills
  // `out` and returns the room each cell (by grid position) keeps for them.
  std::vector<RuleRoom> PlanRules(QTextTable& table, const Table& t, int from, int to, PageTable& out) const {
    const int rows = to - from;
    const int columns = table.columns();
    out.table = &table;
    out.rows = rows;
    out.columns = columns;
    struct Anchor {
      int row = 0, column = 0, row_span = 1, column_span = 1;
      CellBorders borders;
    };
    // The cell covering each grid position, by its anchor's index. Without
    // merges (full rows, no merge marks) every position is its own cell;
    // asking the table for spans costs.
    const bool merged = std::any_of(t.rows.begin() + from, t.rows.begin() + to, [&](const Row& row) {
      return static_cast<int>(row.cells.size()) != columns ||
             std::any_of(row.cells.begin(), row.cells.end(), [](const Cell& c) {
               return c.h_merge != CellMerge::kNone || c.v_merge != CellMerge::kNone;
             });
    });
    std::vector<int> owner(static_cast<size_t>(rows) * columns, -1);
    std::vector<Anchor> anchors;
    anchors.reserve(owner.size());
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        if (!merged) {
          owner[RoomIndex(r, c, columns)] = static_cast<int>(anchors.size());
          anchors.push_back(Anchor{r, c, 1, 1, BordersOf(t, t.rows[from + r].cells[c])});
          continue;
        }
        const QTextTableCell q = table.cellAt(r, c);
        if (q.row() != r || q.column() != c) {
          owner[RoomIndex(r, c, columns)] = owner[RoomIndex(q.row(), q.column(), columns)];
          continue;
        }
        Anchor a{r, c, q.rowSpan(), q.columnSpan(), {}};
        const auto& cells = t.rows[from + r].cells;
        if (c < static_cast<int>(cells.size())) a.borders = BordersOf(t, cells[c]);
        owner[RoomIndex(r, c, columns)] = static_cast<int>(anchors.size());
        anchors.push_back(a);
      }
    }
    auto at = [&](int r, int c) -> const Anchor* {
      if (r < 0 || c < 0 || r >= rows || c >= columns) return nullptr;
      return &anchors[owner[RoomIndex(r, c, columns)]];
    };
    auto width = [](const Border& b) { return b.visible() ? static_cast<double>(b.width) : 0.0; };
    auto edge = [&](const Border& b) { return PageTable::Edge{width(b), ToQColor(b.color)}; };
    // Qt's weighing: the wider edge wins; of equal ones, the edge of the
    // cell above or to the left. Where a neighbour spans differently, the
    // cell beyond it on the same line counts too.
    auto weigh = [&](PageTable::Edge own, const Border* other, const Border* third) {
      if (other && width(*other) >= own.width && width(*other) > 0) own = edge(*other);
      if (third && width(*third) > own.width) own = edge(*third);
      return own;
    };
    std::vector<RuleRoom> room(static_cast<size_t>(rows) * columns);
    double outer[4] = {0, 0, 0, 0};  // left, top, right, bottom: the widest outer edges
    for (const Anchor& a : anchors) {
      PageTable::Cell cell;
      cell.row = a.row;
      cell.column = a.column;
      cell.row_span = a.row_span;
      cell.column_span = a.column_span;
      const Anchor* above = at(a.row - 1, a.column);
      const Anchor* below = at(a.row + a.row_span, a.column);
      const Anchor* left = at(a.row, a.column - 1);
      const Anchor* right = at(a.row, a.column + a.column_span);
      auto third_row = [&](const Anchor* n, int r) -> const Border* {
        const Anchor* x = n && n->column != a.column ? at(r, n->column) : nullptr;
        return x && x != &a ? &x->borders.top : nullptr;
      };
      cell.top = weigh(edge(a.borders.top), above ? &above->borders.bottom : nullptr,
                       above && above->column != a.column ? third_row(above, above->row + above->row_span) : nullptr);
      cell.bottom = weigh(edge(a.borders.bottom), nullptr, nullptr);
      if (below && width(below->borders.top) > cell.bottom.width) cell.bottom = edge(below->borders.top);
      cell.left = weigh(edge(a.borders.left), left ? &left->borders.right : nullptr, nullptr);
      cell.right = edge(a.borders.right);
      if (right && width(right->borders.left) > cell.right.width) cell.right = edge(right->borders.left);
      RuleRoom& add = room[RoomIndex(a.row, a.column, columns)];
      add.top = cell.top.width / 2;
      add.bottom = cell.bottom.width / 2;
      add.left = cell.left.width / 2;
      add.right = cell.right.width / 2;
      if (a.row == 0) outer[1] = std::max(outer[1], width(a.borders.top));
      if (a.row + a.row_span >= rows) outer[3] = std::max(outer[3], width(a.borders.bottom));
      if (a.column == 0) outer[0] = std::max(outer[0], width(a.borders.left));
      if (a.column + a.column_span >= columns) outer[2] = std::max(outer[2], width(a.borders.right));
      out.cells.push_back(cell);
    }
    // The outer halves, in whole device pixels as Qt rounds them.
    auto half = [&](double w) { return std::round(w / 2 * device_scale_) / device_scale_; };
    for (size_t i = 0; i < anchors.size(); ++i) {
      const Anchor& a = anchors[i];
      PageTable::Cell& cell = out.cells[i];
      const RuleRoom& add = room[RoomIndex(a.row, a.column, columns)];
      const Cell* model = a.column < static_cast<int>(t.rows[from + a.row].cells.size())
                              ? &t.rows[from + a.row].cells[a.column]
                              : nullptr;
      const Padding pad = model && model->padding ? *model->padding
                                                  : Padding{t.cell_padding_h, t.cell_padding_v, t.cell_padding_h,
                                                            t.cell_padding_v};
      const int spacing = std::min(t.cell_spacing_h, t.cell_spacing_v);
      cell.inset_top = pad.top + (t.cell_spacing_v - spacing) / 2.0 + add.top;
      cell.inset_bottom = pad.bottom + (t.cell_spacing_v - spacing) / 2.0 + add.bottom;
      cell.inset_left = pad.left + (t.cell_spacing_h - spacing) / 2.0 + add.left;
      if (model && model->background) cell.background = ToQColor(*model->background);
    }
    // The outer halves: left, right and bottom are the table's margins
    // (Qt keeps the bottom one clear at every page end, as it did for the
    // border); the top one goes into the first row's padding (as a margin,
    // Qt would start every row it moves to a new page lower than it did).
    for (const Anchor& a : anchors) {
      if (a.row == 0) room[RoomIndex(a.row, a.column, columns)].top += half(outer[1]);
    }
    out.outer_top = half(outer[1]);
    out.bottom_margin = half(outer[3]);

    out.left_margin = half(outer[0]);
    out.right_margin = half(outer[2]);
    return room;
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
  double device_scale_ = 1;
  std::vector<PageTable>* ruled_ = nullptr;  // tables whose rules the caller draws; none when null
  std::vector<QTextCharFormat> char_formats_;
  std::vector<bool> hidden_;  // by text style
  std::vector<QTextBlockFormat> block_formats_;
  std::map<const Picture*, PictureEntry> pictures_;
  QString picture_prefix_;
  std::map<const Run*, int> notes_;  // note run -> its index in the story's notes
  const StyleSheet& styles_;
  const ListContext* lists_ = nullptr;
  std::optional<ListNumbering> numbering_;
  bool pending_page_break_ = false;
};

}  // namespace

void FillTextDocument(QTextDocument& target, const StyleSheet& styles, const Story& story) {
  FillTextDocument(target, styles, story, 1.0);
}

void FillTextDocument(QTextDocument& target, const StyleSheet& styles, const Story& story,
                      double device_scale) {
  FillTextDocument(target, styles, story, device_scale, nullptr);
}

void FillTextDocument(QTextDocument& target, const StyleSheet& styles, const Story& story,
                      double device_scale, std::vector<PageTable>* ruled) {
  QTextOption option = target.defaultTextOption();
  option.setTabStopDistance(TwipsToPx(720));  // half an inch, as word processors do
  target.setDefaultTextOption(option);
  target.setDefaultFont(FontOf(styles.text_styles.empty() ? TextStyle{} : styles.text_styles[0]));
  RegisterNoteMarks(target);
  QTextCursor cursor(&target);
  cursor.beginEditBlock();
  StoryWriter writer(target, styles, device_scale, ruled);
  writer.NumberNotes(story);
  const std::shared_ptr<ListContext> lists = ListsOf(target);
  if (lists) writer.CountLists(*lists);
  writer.WriteStory(cursor, story);
  cursor.endEditBlock();
}

int AppendStory(QTextDocument& target, const StyleSheet& styles, const Story& story, double device_scale,
                const QString& picture_prefix) {
  RegisterNoteMarks(target);
  QTextCursor cursor(&target);
  cursor.movePosition(QTextCursor::End);
  cursor.beginEditBlock();
  cursor.insertBlock();
  const int first = cursor.position();
  StoryWriter writer(target, styles, device_scale, nullptr, picture_prefix);
  writer.WriteStory(cursor, story);
  cursor.endEditBlock();
  return first;
}

}  // namespace tav::render
