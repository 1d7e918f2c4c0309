/*
 * Turns a QTextDocument back into the model's stories and ties that document to the model it was
 * filled from. BodyBinding::Fill fills the Qt document through FillTextDocument. It then stamps
 * every Qt table cell with its model table, row and column, names the pictures "tavpic:N" and
 * keeps the notes and the style sheet. ToStory runs a StoryReader over the frame tree. Stacked Qt
 * tables of one model table become one table again, and paragraphs become runs whose styles are
 * found or added in the caller's StyleSheet. A Qt caret position can also be turned into a model
 * Position. ToStory relies on what Fill recorded, so Fill must run first on the same document.
 */
#include "render/qtext_to_model.h"

#include "render/list_labels.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include <QBuffer>
#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPaintDevice>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include "render/format_properties.h"
#include "render/note_marks.h"
#include "render/story_converter.h"
#include "render/units.h"

namespace tav::render {

namespace {

// Marks on the cell formats of tables made from the model: which model
// table, row and cell a Qt cell came from.
constexpr int kOriginTable = QTextFormat::UserProperty + 0x7A01;
constexpr int kOriginRow = QTextFormat::UserProperty + 0x7A02;
constexpr int kOriginColumn = QTextFormat::UserProperty + 0x7A03;

// 15 twips to the pixel, i.e. pixels of 96 dpi; 8 px gives 120 twips, rounded to the nearest twip.
int PxToTwips(double px) { return static_cast<int>(std::lround(px * 15.0)); }

// Alpha is dropped; the model's colours hold red, green and blue only.
Color FromQColor(const QColor& c) {
  return Color{static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue())};
}

// A cell covered by a merge from its left or from above; its content belongs to the anchor cell,
// so it is skipped when collecting pictures.
bool IsContinued(const Cell& c) { return c.h_merge == CellMerge::kContinue || c.v_merge == CellMerge::kContinue; }

// The tables that lie directly in [it, end) (not those nested deeper).
template <typename It>
std::vector<QTextTable*> TablesIn(It it) {
  // Only frames the iterator stops at count; cells are not entered, so nested tables are left to
  // MarkTables' recursion.
  std::vector<QTextTable*> out;
  for (; !it.atEnd(); ++it) {
    if (auto* t = qobject_cast<QTextTable*>(it.currentFrame())) out.push_back(t);
  }
  return out;
}

// The empty block story_converter leaves next to a table, collapsed.
bool IsSpacer(const QTextBlock& b) {
  // Length 1 is the block separator alone, so the block is empty; a fixed line height of 0 is what
  // marks the collapse.
  if (b.length() > 1) return false;
  const QTextBlockFormat f = b.blockFormat();
  return f.lineHeightType() == QTextBlockFormat::FixedHeight && f.lineHeight() == 0;
}

Alignment FromQtAlignment(Qt::Alignment a) {
  // The vertical bits are masked off. Justify is tested before centre and right; left, leading and
  // no flag all give kLeft.
  a &= Qt::AlignHorizontal_Mask;
  if (a & Qt::AlignJustify) return Alignment::kJustify;
  if (a & Qt::AlignHCenter) return Alignment::kCenter;
  if (a & (Qt::AlignRight | Qt::AlignTrailing)) return Alignment::kRight;
  return Alignment::kLeft;
}

// Indents are in device pixels of a layout `device_scale` times finer than
// layout pixels; Qt scales the other lengths itself.
ParaStyle ParaStyleOf(const QTextBlockFormat& f, double device_scale) {
  // Only the indents are divided by device_scale, as the comment above says. At scale 2 a left
  // margin of 96 device pixels is 48 px, which gives 720 twips.
  ParaStyle p;
  p.alignment = FromQtAlignment(f.alignment());
  p.left_indent = PxToTwips(f.leftMargin() / device_scale);
  p.right_indent = PxToTwips(f.rightMargin() / device_scale);
  p.first_indent = FirstIndentTwips(f, device_scale);
  p.space_before = PxToTwips(f.topMargin());
  p.space_after = PxToTwips(f.bottomMargin());
  switch (f.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
      // The 100% default is left unset unless the format carries the property explicitly;
      // percentages become 240ths of a line, so 150 gives 360.
      if (f.lineHeight() != 100 || f.hasProperty(QTextFormat::LineHeight)) {
        p.line_spacing = static_cast<int>(std::lround(f.lineHeight() * 240.0 / 100.0));
        p.line_multiple = true;
      }
      break;
    case QTextBlockFormat::MinimumHeight:
      p.line_spacing = PxToTwips(f.lineHeight());
      break;
    // The model keeps an exact height as negative twips and a minimum as positive ones: a fixed 20
    // px line gives -300.
    case QTextBlockFormat::FixedHeight:
      p.line_spacing = -PxToTwips(f.lineHeight());
      break;
    default:
      break;
  }
  // Only the always-before bit counts; other break policies are not carried into the model.
  p.page_break_before = (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) != 0;
  p.keep_with_next = f.boolProperty(kKeepWithNextProperty);
  p.keep_together = f.boolProperty(kKeepTogetherProperty);
  p.widow_control = f.boolProperty(kWidowControlProperty);
  return p;
}

// `base` gives what the format leaves to the document's default font.
TextStyle TextStyleOf(const QTextCharFormat& f, const TextStyle& base) {
  // Starts from `base` so that anything the format does not set keeps the document default; each
  // property below overrides only when it is present.
  TextStyle t = base;
  const QStringList families = f.fontFamilies().toStringList();
  if (!families.isEmpty() && !families.front().isEmpty()) t.font_name = families.front().toStdString();
  if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0) {
    // Sizes are rounded to half points: 10.3 pt gives round(20.6) / 2 = 10.5.
    t.size_pt = std::round(f.fontPointSize() * 2) / 2;
  } else if (f.hasProperty(QTextFormat::FontPixelSize) && f.intProperty(QTextFormat::FontPixelSize) > 0) {
    // A pixel size is read at kLayoutDpi before the same rounding.
    t.size_pt = std::round(f.intProperty(QTextFormat::FontPixelSize) * 72.0 / kLayoutDpi * 2) / 2;
  }
  if (f.hasProperty(QTextFormat::FontWeight)) t.bold = f.fontWeight() >= QFont::DemiBold;
  if (f.hasProperty(QTextFormat::FontItalic)) t.italic = f.fontItalic();
  // Either underline property being present makes fontUnderline authoritative, so an explicit "no
  // underline" clears the base's.
  if (f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline))
    t.underline = f.fontUnderline();
  if (f.hasProperty(QTextFormat::FontStrikeOut)) t.strike = f.fontStrikeOut();
  if (f.hasProperty(QTextFormat::FontOverline)) t.overline = f.fontOverline();
  // Only AllUppercase maps to all_caps; any other capitalization set on the format clears it.
  if (f.hasProperty(QTextFormat::FontCapitalization))
    t.all_caps = f.fontCapitalization() == QFont::AllUppercase;
  if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
    t.color = FromQColor(f.foreground().color());
  if (f.hasProperty(QTextFormat::BackgroundBrush)) {
    // An explicit NoBrush removes a background that the base style had.
    if (f.background().style() != Qt::NoBrush) t.background = FromQColor(f.background().color());
    else t.background.reset();
  }
  if (f.hasProperty(QTextFormat::TextVerticalAlignment)) {
    switch (f.verticalAlignment()) {
      case QTextCharFormat::AlignSuperScript: t.script = Script::kSuperscript; break;
      case QTextCharFormat::AlignSubScript: t.script = Script::kSubscript; break;
      default: t.script = Script::kNormal; break;
    }
  }
  return t;
}

// Fixed and percentage lengths keep their raw numbers; variable lengths, and any other type,
// become auto.
PreferredWidth WidthOf(const QTextLength& l) {
  switch (l.type()) {
    case QTextLength::FixedLength: return PreferredWidth::Pixels(l.rawValue());
    case QTextLength::PercentageLength: return PreferredWidth::Percent(l.rawValue());
    case QTextLength::VariableLength: break;
  }
  return PreferredWidth::Auto();
}

BorderStyle FromQtBorderStyle(QTextFrameFormat::BorderStyle s) {
  // Qt's other styles (solid, groove, ridge, inset, outset) all come back as a single rule.
  switch (s) {
    case QTextFrameFormat::BorderStyle_None: return BorderStyle::kNone;
    case QTextFrameFormat::BorderStyle_Double: return BorderStyle::kDouble;
    case QTextFrameFormat::BorderStyle_Dotted: return BorderStyle::kDotted;
    case QTextFrameFormat::BorderStyle_Dashed: return BorderStyle::kDashed;
    default: return BorderStyle::kSingle;
  }
}

Border BorderOf(qreal width, QTextFrameFormat::BorderStyle style, const QBrush& brush) {
  // A zero or negative width, or the None style, gives the default Border whatever the brush.
  if (width <= 0 || style == QTextFrameFormat::BorderStyle_None) return Border{};
  return Border{FromQtBorderStyle(style), static_cast<double>(width), FromQColor(brush.color())};
}

// A cell's borders as the view draws them, when it sets any of its own.
std::optional<CellBorders> BordersInView(const QTextTableCellFormat& f) {
  // A cell with none of the four border properties takes no borders of its own; once any is set,
  // all four sides are read through the getters.
  if (!f.hasProperty(QTextFormat::TableCellLeftBorder) && !f.hasProperty(QTextFormat::TableCellTopBorder) &&
      !f.hasProperty(QTextFormat::TableCellRightBorder) && !f.hasProperty(QTextFormat::TableCellBottomBorder)) {
    return std::nullopt;
  }
  return CellBorders{BorderOf(f.leftBorder(), f.leftBorderStyle(), f.leftBorderBrush()),
                     BorderOf(f.topBorder(), f.topBorderStyle(), f.topBorderBrush()),
                     BorderOf(f.rightBorder(), f.rightBorderStyle(), f.rightBorderBrush()),
                     BorderOf(f.bottomBorder(), f.bottomBorderStyle(), f.bottomBorderBrush())};
}

// Whether two borders look alike in the view (which draws a thick rule as a
// single one of its width).
bool SameInView(const Border& a, const Border& b) {
  // A visible border never matches an invisible one. Widths are compared exactly, and the thick
  // style is treated as single.
  if (!a.visible() || !b.visible()) return a.visible() == b.visible();
  auto solid = [](BorderStyle s) { return s == BorderStyle::kThick ? BorderStyle::kSingle : s; };
  return solid(a.style) == solid(b.style) && a.width == b.width && a.color == b.color;
}

bool SameInView(const CellBorders& a, const CellBorders& b) {
  return SameInView(a.left, b.left) && SameInView(a.top, b.top) && SameInView(a.right, b.right) &&
         SameInView(a.bottom, b.bottom);
}

size_t Utf16Length(const Run& r) {
  // Qt positions count UTF-16 units, and every non-text run (picture, break, note mark) is one
  // character in the Qt document.
  if (r.kind != RunKind::kText) return 1;
  return static_cast<size_t>(QString::fromStdString(r.text).size());
}

}  // namespace

// Reads a QTextDocument back into stories.
class StoryReader {
 public:
  StoryReader(const BodyBinding& binding, const QTextDocument& doc, StyleSheet& styles, int qt_position,
              Position* position)
      : binding_(binding),
        doc_(doc),
        styles_(styles),
        device_scale_(LayoutScaleOf(doc)),
        qt_position_(qt_position),
        position_(position) {
    // Text style 0 is the document default; it is created when the sheet is empty, so base_ always
    // has something to copy.
    if (styles_.text_styles.empty()) styles_.text_styles.push_back(TextStyle{});
    base_ = styles_.text_styles[0];
  }

  template <typename It>
  Story Read(It it) {
    // last_origin and only_spacers decide whether a table continues the previous one: the two may
    // be separated by spacers only.
    Story story;
    int last_origin = -1;       // model table of the last table read
    bool only_spacers = false;  // nothing but spacers since that table
    for (; !it.atEnd(); ++it) {
      if (QTextFrame* frame = it.currentFrame()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table) {
          // A plain frame (pasted from elsewhere): its blocks as paragraphs.
          Story inner = Read(frame->begin());
          for (Block& b : inner.blocks) story.blocks.push_back(std::move(b));
          // Resetting the origin stops a table after the frame from being merged into one before
          // it.
          last_origin = -1;
          continue;
        }
        const int origin = OriginOf(*table);
        // A Qt table is folded into the last block only when it has the same model origin, nothing
        // but spacers lie between, and the last block is still a table.
        if (origin >= 0 && origin == last_origin && only_spacers && !story.blocks.empty() &&
            story.blocks.back().is_table()) {
          // A long table goes into Qt as a stack of short ones: one again.
          AppendRows(*table, origin, story.blocks.size() - 1, story.blocks.back().table());
        } else {
          // A page break before the table becomes a PageBreak run ending the preceding paragraph;
          // when the previous block is not a paragraph it is not recorded.
          if (table->format().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
            if (!story.blocks.empty() && story.blocks.back().is_paragraph())
              story.blocks.back().paragraph().runs.push_back(Run::PageBreak());
          }
          Table t = TableFrame(*table, origin);
          story.blocks.emplace_back(std::move(t));
          AppendRows(*table, origin, story.blocks.size() - 1, story.blocks.back().table());
        }
        // Set after either branch, so a third stacked piece also finds the origin and joins.
        last_origin = origin;
        only_spacers = true;
        continue;
      }
      const QTextBlock block = it.currentBlock();
      if (!block.isValid()) continue;
      // Spacers yield no block. A caret inside one is recorded at the last block read (0 when
      // none), with an empty paragraph, so no run is chosen.
      if (IsSpacer(block)) {
        if (Inside(block)) Place(story.blocks.empty() ? 0 : story.blocks.size() - 1, Paragraph{}, block);
        continue;
      }
      // Any real paragraph ends a table run, so a later table with the same origin starts a table
      // of its own.
      only_spacers = false;
      last_origin = -1;
      Paragraph p = ReadParagraph(block);
      // Place runs before the push, so story.blocks.size() is the index the paragraph is about to
      // take.
      Place(story.blocks.size(), p, block);
      story.blocks.emplace_back(std::move(p));
    }
    return story;
  }

 private:
  bool Inside(const QTextBlock& b) const {
    // The range includes the block separator, so a caret at the end of the block's text still
    // counts as inside.
    return position_ && qt_position_ >= b.position() && qt_position_ < b.position() + b.length();
  }

  // Records the caret's model position when it lies in `block`.
  void Place(size_t index, const Paragraph& p, const QTextBlock& block) {
    // Only the first block holding the caret is recorded, even if nested reads visit more.
    if (!Inside(block) || found_) return;
    found_ = true;
    Position pos;
    pos.story = StoryKind::kBody;
    pos.cells = path_;
    pos.block = index;
    // Walks the runs with the offset in UTF-16 units and picks the first run the offset falls
    // inside, or else the last run, clamping the offset to its length. With runs "é" and "x" and
    // offset 1, run 0 is passed and run 1 is chosen at offset 0.
    size_t offset = static_cast<size_t>(qt_position_ - block.position());
    for (size_t r = 0; r < p.runs.size(); ++r) {
      const size_t len = Utf16Length(p.runs[r]);
      if (offset < len || r + 1 == p.runs.size()) {
        pos.run = r;
        offset = std::min(offset, len);
        if (p.runs[r].kind == RunKind::kText) {
          // Text offsets are turned into UTF-8 bytes: offset 2 in "héllo" covers "hé", which is 3
          // bytes.
          pos.offset = static_cast<size_t>(
              QString::fromStdString(p.runs[r].text).left(static_cast<qsizetype>(offset)).toUtf8().size());
        } else {
          pos.offset = offset;
        }
        break;
      }
      offset -= len;
    }
    *position_ = pos;
  }

  // A note's text with the styles of the sheet being folded into: the
  // same numbers while that sheet starts with the notes' own.
  Story NoteContent(const Note& note) {
    const StyleSheet& from = binding_.note_styles();
    // The answer is worked out once, at the first note, and cached for the rest of the read.
    if (!notes_share_styles_) {
      auto prefix = [](const auto& a, const auto& b) {
        return a.size() <= b.size() && std::equal(a.begin(), a.end(), b.begin());
      };
      // When the note sheet's text and paragraph styles are prefixes of the target sheet, each
      // index names the same style in both and the content can be copied as it is.
      notes_share_styles_ = prefix(from.text_styles, styles_.text_styles) &&
                            prefix(from.para_styles, styles_.para_styles);
    }
    if (*notes_share_styles_) return note.content;
    Story story = note.content;
    Restyle(story, from);
    return story;
  }

  // Maps every style index to the target sheet by value, recursing through table cells; negative
  // or out-of-range indexes stay as they are.
  void Restyle(Story& story, const StyleSheet& from) {
    for (Block& b : story.blocks) {
      if (Table* t = b.as_table()) {
        for (Row& row : t->rows) {
          for (Cell& cell : row.cells) Restyle(cell.content, from);
        }
        continue;
      }
      Paragraph& p = b.paragraph();
      if (p.style >= 0 && static_cast<size_t>(p.style) < from.para_styles.size())
        p.style = styles_.FindOrAddParaStyle(from.para_styles[p.style]);
      for (Run& r : p.runs) {
        if (r.style >= 0 && static_cast<size_t>(r.style) < from.text_styles.size())
          r.style = styles_.FindOrAddTextStyle(from.text_styles[r.style]);
      }
    }
  }

  Paragraph ReadParagraph(const QTextBlock& block) {
    Paragraph p;
    // The paragraph style is looked up or added by value, so equal formats share one index.
    p.style = styles_.FindOrAddParaStyle(ParaStyleOf(block.blockFormat(), device_scale_));
    // The list properties are copied only when the block carries kListProperty; the level is read
    // only in that case.
    if (block.blockFormat().hasProperty(kListProperty)) {
      p.list = block.blockFormat().intProperty(kListProperty);
      p.list_level = block.blockFormat().intProperty(kListLevelProperty);
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (!frag.isValid()) continue;
      const QTextCharFormat cf = frag.charFormat();
      // Fragments whose formats differ only in ways the model ignores map to the same TextStyle
      // and are merged by the run logic below.
      TextStyle ts = TextStyleOf(cf, base_);
      // Text typed into a shaded cell takes the cell's colour as its own
      // background; the cell already shows it.
      if (cell_background_ && ts.background == cell_background_) ts.background.reset();
      const int style = styles_.FindOrAddTextStyle(ts);
      const std::string link = cf.isAnchor() ? cf.anchorHref().toStdString() : std::string();
      if (cf.isImageFormat()) {
        // Each character of an image fragment is one picture, because Qt merges adjacent object
        // characters that share a format.
        for (int i = 0; i < frag.length(); ++i) AddPicture(p, cf.toImageFormat(), style, link);
        continue;
      }
      if (IsHiddenText(cf)) {
        // The hidden text is kept in a property; each placeholder character of the fragment stands
        // for one copy of it, appended to a matching run where possible.
        ts.hidden = true;
        const int hidden_style = styles_.FindOrAddTextStyle(ts);
        const std::string text = cf.property(kHiddenTextProperty).toString().toStdString();
        for (int i = 0; !text.empty() && i < frag.length(); ++i) {
          if (!p.runs.empty() && p.runs.back().is_text() && p.runs.back().style == hidden_style &&
              p.runs.back().link == link) {
            p.runs.back().text += text;
          } else {
            p.runs.push_back(Run::Text(text, hidden_style, link));
          }
        }
        continue;
      }
      if (IsNoteMark(cf)) {
        // The mark keeps the char format of the reference run it came from.
        const Note* note = binding_.NoteAt(cf.property(kNoteIndexProperty).toInt());
        for (int i = 0; note && i < frag.length(); ++i) {
          // Each mark character becomes a note reference carrying a copy of the note's text,
          // restyled for this sheet when needed.
          p.runs.push_back(Run::NoteRef(note->kind, NoteContent(*note), style));
          p.runs.back().link = link;
        }
        continue;
      }
      const QString text = frag.text();
      QString pending;
      // Pending characters join the previous run when it is text with the same style and link;
      // otherwise they start a new run.
      auto flush = [&] {
        if (pending.isEmpty()) return;
        const std::string utf8 = pending.toStdString();
        if (!p.runs.empty() && p.runs.back().is_text() && p.runs.back().style == style &&
            p.runs.back().link == link)
          p.runs.back().text += utf8;
        else
          p.runs.push_back(Run::Text(utf8, style, link));
        pending.clear();
      };
      for (const QChar c : text) {
        // Line and paragraph separators inside a block, and newlines, become line-break runs that
        // keep the fragment's style and link.
        if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c == QChar(u'\n')) {
          flush();
          p.runs.push_back(Run::LineBreak(style));
          p.runs.back().link = link;
        } else if (c == QChar::ObjectReplacementCharacter || c == QChar(u'\r') ||
                   (c.unicode() < 0x20 && c != QChar(u'\t'))) {
          // Controls the model does not hold in text.
        } else {
          pending += c;
        }
      }
      flush();
    }
    return p;
  }

  void AddPicture(Paragraph& p, const QTextImageFormat& f, int style, const std::string& link) {
    // Pictures written by Fill are found by their "tavpic:N" name and share the model's picture
    // object.
    auto it = binding_.pictures_.find(f.name());
    if (it != binding_.pictures_.end()) {
      p.runs.push_back(Run{RunKind::kPicture, style, {}, it->second, link, {}});
      return;
    }
    // A picture from elsewhere (pasted): kept as PNG at its shown size.
    QImage image = doc_.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
    // A name with no image resource adds no run, so the picture is lost from the paragraph.
    if (image.isNull()) return;
    Picture pic;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    pic.format = PictureFormat::kPng;
    pic.data.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    pic.pixel_width = image.width();
    pic.pixel_height = image.height();
    // The shown size comes from the format when it is set, else from the image's pixels; for
    // example a 200 px wide image gives 3000 twips.
    pic.width_twips = PxToTwips(f.width() > 0 ? f.width() : image.width());
    pic.height_twips = PxToTwips(f.height() > 0 ? f.height() : image.height());
    p.runs.push_back(Run::Image(std::move(pic), style));
    p.runs.back().link = link;
  }

  static int OriginOf(const QTextTable& t) { return ModelTableOf(t); }

  const Table* Prototype(int origin) const {
    // Unmarked tables (-1) and origins beyond the recorded tables have no prototype.
    if (origin < 0 || static_cast<size_t>(origin) >= binding_.tables_.size()) return nullptr;
    return &binding_.tables_[origin];
  }

  // The table's own properties: the model's when it came from there.
  Table TableFrame(const QTextTable& qt, int origin) const {
    const QTextTableFormat f = qt.format();
    const Border frame = BorderOf(f.border(), f.borderStyle(), f.borderBrush());
    if (const Table* proto = Prototype(origin)) {
      // A model table keeps all of its own properties; its rows are cleared because AppendRows
      // rebuilds them from the view.
      Table t = *proto;
      t.rows.clear();
      if (!SameInView(frame, t.border)) t.border = frame;  // the frame was changed in the view
      return t;
    }
    Table t;
    t.width = WidthOf(f.width());
    t.alignment = FromQtAlignment(f.alignment());
    t.border = frame;
    // Qt draws a collapsed table's inner grid one pixel wide in the frame's colour.
    if (frame.visible() && f.borderCollapse()) t.cell_border = Border{BorderStyle::kSingle, 1, frame.color};
    // Spacing is clamped at zero and rounded to whole pixels; padding stays fractional.
    t.cell_spacing_h = t.cell_spacing_v = static_cast<int>(std::lround(std::max<qreal>(0, f.cellSpacing())));
    t.cell_padding_h = t.cell_padding_v = std::max<qreal>(0, f.cellPadding());
    return t;
  }

  // The widths of a model table's columns set in the view: pixel columns
  // of the model share out the pixels they had in the proportion of their
  // new percentages (the view shows a sized table's pixel widths as
  // percentages); the others take the view's width as it is.
  static std::vector<PreferredWidth> WidthsSetInView(const QVector<QTextLength>& widths, const Table& proto,
                                                     int columns) {
    // A column's old width comes from its first unmerged cell with a positive width that is not
    // auto.
    std::vector<std::optional<PreferredWidth>> before(columns);
    for (const Row& row : proto.rows) {
      for (size_t c = 0; c < row.cells.size() && c < before.size(); ++c) {
        const Cell& cell = row.cells[c];
        if (!before[c] && cell.h_merge == CellMerge::kNone && cell.width.unit != PreferredWidth::Unit::kAuto &&
            cell.width.value > 0)
          before[c] = cell.width;
      }
    }
    // Totals only over the columns that were pixels in the model and are percentages in the view.
    double pixels = 0, percent = 0;
    for (int c = 0; c < columns && c < widths.size(); ++c) {
      if (before[c] && before[c]->unit == PreferredWidth::Unit::kPixels &&
          widths[c].type() == QTextLength::PercentageLength) {
        pixels += before[c]->value;
        percent += widths[c].rawValue();
      }
    }
    std::vector<PreferredWidth> out;
    for (int c = 0; c < columns; ++c) {
      const QTextLength l = c < widths.size() ? widths[c] : QTextLength();
      // Pixels are shared in proportion to the new percentages. Old 300 and 100 px shown as 60%
      // and 40% give 400 px over 100%, so 240 and 160 px.
      if (before[c] && before[c]->unit == PreferredWidth::Unit::kPixels &&
          l.type() == QTextLength::PercentageLength && percent > 0)
        out.push_back(PreferredWidth::Pixels(l.rawValue() / percent * pixels));
      else
        out.push_back(WidthOf(l));
    }
    return out;
  }

  void AppendRows(const QTextTable& qt, int origin, size_t block_index, Table& out) {
    const Table* proto = Prototype(origin);
    const QVector<QTextLength> widths = qt.format().columnWidthConstraints();
    const int columns = qt.columns();
    std::vector<PreferredWidth> set_in_view;
    // The view's widths are applied to a model table only when the table is flagged as resized in
    // the view.
    if (proto && qt.format().boolProperty(kColumnWidthsSetProperty))
      set_in_view = WidthsSetInView(widths, *proto, columns);
    const int header_rows = qt.format().headerRowCount();
    for (int r = 0; r < qt.rows(); ++r) {
      Row row;
      const Row* proto_row = nullptr;
      for (int c = 0; c < columns; ++c) {
        const QTextTableCell qc = qt.cellAt(r, c);
        const QTextTableCellFormat f = qc.format().toTableCellFormat();
        Cell cell;
        const Cell* proto_cell = nullptr;
        // A cell is matched with the model only when its marks name this same table, so cells
        // added in the view, or taken from another table, stay unmatched.
        if (proto && f.hasProperty(kOriginRow) && f.intProperty(kOriginTable) == origin) {
          const int pr = f.intProperty(kOriginRow);
          const int pc = f.intProperty(kOriginColumn);
          if (pr >= 0 && static_cast<size_t>(pr) < proto->rows.size()) {
            // The row's model counterpart is taken from its first cell that starts in this row;
            // cells hanging down from a row above are skipped.
            if (qc.row() == r && !proto_row) proto_row = &proto->rows[pr];
            const auto& pcells = proto->rows[pr].cells;
            if (pc >= 0 && static_cast<size_t>(pc) < pcells.size()) proto_cell = &pcells[pc];
          }
        }
        // Cells covered by a span are visited too, because Qt's cellAt returns the spanning cell
        // for them.
        const bool anchor = qc.row() == r && qc.column() == c;
        // Covered cells carry their anchor's borders, as RTF readers draw a
        // merged range's edges from its cells.
        const std::optional<CellBorders> shown =
            BordersInView(anchor ? f : qt.cellAt(qc.row(), qc.column()).format().toTableCellFormat());
        if (proto_cell) {
          cell.width = static_cast<size_t>(c) < set_in_view.size() ? set_in_view[c] : proto_cell->width;
          cell.borders = proto_cell->borders;
          cell.padding = proto_cell->padding;
          // Model borders are kept unless the view shows something different. A cell without its
          // own borders is compared as if it had the table's inner border on all four sides.
          const CellBorders before = proto_cell->borders.value_or(
              CellBorders{proto->cell_border, proto->cell_border, proto->cell_border, proto->cell_border});
          if (!SameInView(shown.value_or(CellBorders{}), before)) cell.borders = shown.value_or(CellBorders{});
        } else {
          // Unmatched cells take the column's width constraint and only the borders the view sets.
          if (c < widths.size()) cell.width = WidthOf(widths[c]);
          if (shown) cell.borders = shown;
        }
        // Only the anchor cell gets a background, vertical alignment, merge starts and content.
        if (anchor) {
          if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            cell.background = FromQColor(f.background().color());
          switch (f.verticalAlignment()) {
            case QTextCharFormat::AlignMiddle: cell.valign = VerticalAlignment::kCenter; break;
            case QTextCharFormat::AlignBottom: cell.valign = VerticalAlignment::kBottom; break;
            default: cell.valign = VerticalAlignment::kTop; break;
          }
          if (qc.columnSpan() > 1) cell.h_merge = CellMerge::kFirst;
          if (qc.rowSpan() > 1) cell.v_merge = CellMerge::kFirst;
          // path_ lets Place record which cell holds the caret; cell_background_ is saved and
          // restored so that nested cells do not leak their shading outward.
          path_.push_back(CellStep{block_index, out.rows.size(), static_cast<size_t>(c)});
          const std::optional<Color> outer = cell_background_;
          cell_background_ = cell.background;
          cell.content = Read(qc.begin());
          cell_background_ = outer;
          path_.pop_back();
          // A cell always holds at least one paragraph, even when Qt gave it no blocks.
          if (cell.content.blocks.empty()) cell.content.blocks.emplace_back(Paragraph{});
        } else {
          // A covered cell continues to the right of its anchor, or below it. A cell in the
          // anchor's column on a lower row starts a horizontal merge of its own when the span is
          // wider than one column.
          cell.h_merge = qc.column() < c ? CellMerge::kContinue
                                         : (qc.columnSpan() > 1 ? CellMerge::kFirst : CellMerge::kNone);
          cell.v_merge = qc.row() < r ? CellMerge::kContinue
                                      : (qc.rowSpan() > 1 ? CellMerge::kFirst : CellMerge::kNone);
          // Covered cells keep the model's background; the view has none for them.
          if (proto_cell) cell.background = proto_cell->background;
        }
        row.cells.push_back(std::move(cell));
      }
      if (proto_row) {
        row.height = proto_row->height;
        row.header = proto_row->header;
        row.keep = proto_row->keep;
        // A short model row was widened by its last cell; narrow it again.
        const size_t n = proto_row->cells.size();
        if (n > 0 && n < row.cells.size() && proto_row->cells[n - 1].h_merge == CellMerge::kNone) {
          bool widened = row.cells[n - 1].h_merge == CellMerge::kFirst;
          for (size_t c = n; c < row.cells.size() && widened; ++c)
            widened = row.cells[c].h_merge == CellMerge::kContinue;
          if (widened) {
            row.cells.resize(n);
            row.cells[n - 1].h_merge = CellMerge::kNone;
          }
        }
      }
      // Rows inside Qt's header count become headers even when the model row was not one.
      if (r < header_rows) row.header = true;
      if (!proto_row) {
        // Without a model row, the height and keep flags come from the char format of the first
        // cell that starts in this row.
        for (int c = 0; c < columns; ++c) {
          const QTextTableCell qc = qt.cellAt(r, c);
          if (qc.row() != r) continue;
          const QTextCharFormat f = qc.format();
          if (f.hasProperty(kRowHeightProperty)) row.height = f.intProperty(kRowHeightProperty);
          row.keep = f.boolProperty(kRowKeepProperty);
          break;
        }
      }
      out.rows.push_back(std::move(row));
    }
  }

  const BodyBinding& binding_;
  const QTextDocument& doc_;
  StyleSheet& styles_;
  TextStyle base_;
  double device_scale_;
  int qt_position_;
  Position* position_;
  bool found_ = false;
  std::vector<CellStep> path_;
  std::optional<Color> cell_background_;
  std::optional<bool> notes_share_styles_;  // found at the first note
};

namespace {

// Names story_converter gives pictures: "tavpic:N", N counting distinct
// pictures in the order it writes them.
void CollectPictures(const Story& story, std::vector<std::shared_ptr<const Picture>>& out,
                     std::set<const Picture*>& seen) {
  // Pictures are listed depth first, each once by pointer, with covered cells skipped; a picture's
  // place in `out` is the N of its name and must match the order the writer used.
  for (const Block& b : story.blocks) {
    if (const Paragraph* p = b.as_paragraph()) {
      for (const Run& r : p->runs) {
        if (r.kind == RunKind::kPicture && r.picture && seen.insert(r.picture.get()).second)
          out.push_back(r.picture);
      }
    } else {
      for (const Row& row : b.table().rows)
        for (const Cell& cell : row.cells)
          if (!IsContinued(cell)) CollectPictures(cell.content, out, seen);
    }
  }
}

// Marks the cells of the tables in [it) with their model table, row and
// cell; `story` is the model story they were written from.
template <typename It>
void MarkTables(It it, const Story& story, std::vector<Table>& tables) {
  // Qt tables are taken in document order and matched to the model's tables one by one; a table's
  // origin is its index in `tables`, which is also its index in binding_.tables_.
  const std::vector<QTextTable*> qtables = TablesIn(it);
  size_t next = 0;
  for (const Block& b : story.blocks) {
    const Table* t = b.as_table();
    if (!t) continue;
    const int origin = static_cast<int>(tables.size());
    tables.push_back(*t);
    // One model table may have become a stack of Qt tables.
    size_t row = 0;
    // Consumes Qt tables until the model's rows are covered: 50 rows split as 20, 20 and 10 start
    // at model rows 0, 20 and 40.
    do {
      // When the Qt tables run out, marking stops, and the remaining model tables get no marks.
      if (next >= qtables.size()) return;
      QTextTable* qt = qtables[next++];
      for (int r = 0; r < qt->rows() && row + r < t->rows.size(); ++r) {
        const Row& mrow = t->rows[row + r];
        for (int c = 0; c < qt->columns(); ++c) {
          QTextTableCell qc = qt->cellAt(r, c);
          // Only anchor cells are marked; covered positions return the anchor cell and are
          // skipped.
          if (qc.row() != r || qc.column() != c) continue;
          QTextTableCellFormat f = qc.format().toTableCellFormat();
          f.setProperty(kOriginTable, origin);
          f.setProperty(kOriginRow, static_cast<int>(row + r));
          f.setProperty(kOriginColumn, c);
          qc.setFormat(f);
          // The recursion into nested tables pushes onto the same list, so a nested table gets an
          // origin after its outer table's.
          if (static_cast<size_t>(c) < mrow.cells.size()) MarkTables(qc.begin(), mrow.cells[c].content, tables);
        }
      }
      // A table with no rows still advances by one, so the loop cannot stall.
      row += static_cast<size_t>(std::max(1, qt->rows()));
    } while (row < t->rows.size());
  }
}

}  // namespace

int ModelTableOf(const QTextTable& t) {
  // The first marked cell decides; -1 means a table made in the view or pasted in.
  for (int r = 0; r < t.rows(); ++r) {
    for (int c = 0; c < t.columns(); ++c) {
      const QTextTableCellFormat f = t.cellAt(r, c).format().toTableCellFormat();
      if (f.hasProperty(kOriginTable)) return f.intProperty(kOriginTable);
    }
  }
  return -1;
}

double LayoutScaleOf(const QTextDocument& doc) {
  const QPaintDevice* device = doc.documentLayout()->paintDevice();
  // Without a paint device, or with a nonpositive dpi, the scale is 1.
  if (!device || device->logicalDpiY() <= 0) return 1;
  return device->logicalDpiY() / kLayoutDpi;
}

void BodyBinding::Clear() {
  pictures_.clear();
  tables_.clear();
  notes_.clear();
  note_styles_ = StyleSheet{};
}

int BodyBinding::AddNote(Note note) {
  notes_.push_back(std::move(note));
  // The returned index is the one a mark's kNoteIndexProperty refers to.
  return static_cast<int>(notes_.size() - 1);
}

const Note* BodyBinding::NoteAt(int index) const {
  return index >= 0 && static_cast<size_t>(index) < notes_.size() ? &notes_[index] : nullptr;
}

bool BodyBinding::SetNote(int index, Note note) {
  // Out-of-range indexes leave the notes unchanged and report false.
  if (index < 0 || static_cast<size_t>(index) >= notes_.size()) return false;
  notes_[index] = std::move(note);
  return true;
}

void BodyBinding::Fill(QTextDocument& target, const Document& doc) {
  Clear();
  const bool undo = target.isUndoRedoEnabled();
  // Undo is off while filling, so the fill is not an undoable step; the earlier setting is
  // restored afterwards.
  target.setUndoRedoEnabled(false);
  SetLists(target, doc);
  FillTextDocument(target, doc.styles, doc.body, LayoutScaleOf(target));
  // The frame tree is complete only once the fill's edit block ended.
  QTextCursor cursor(&target);
  // All the cell-format changes go into one edit block.
  cursor.beginEditBlock();
  MarkTables(target.rootFrame()->begin(), doc.body, tables_);
  cursor.endEditBlock();
  target.setUndoRedoEnabled(undo);
  // The document is marked unmodified, so only later user edits count as changes.
  target.setModified(false);

  std::vector<std::shared_ptr<const Picture>> pictures;
  std::set<const Picture*> seen;
  CollectPictures(doc.body, pictures, seen);
  // These names must be the ones FillTextDocument gave the images, which the comment above
  // CollectPictures ties to the same order.
  for (size_t i = 0; i < pictures.size(); ++i)
    pictures_[QStringLiteral("tavpic:%1").arg(i)] = pictures[i];
  // The marks' indexes are the notes' order in the body (FillTextDocument).
  for (const Run* r : NotesInOrder(doc.body)) notes_.push_back(*r->note);
  // The sheet the notes were written with; NoteContent compares it with the target sheet.
  note_styles_ = doc.styles;
}

Story BodyBinding::ToStory(const QTextDocument& source, StyleSheet& styles, int qt_position,
                           Position* position) const {
  StoryReader reader(*this, source, styles, qt_position, position);
  Story story = reader.Read(source.rootFrame()->begin());
  // Even an empty Qt document reads as one empty paragraph.
  if (story.blocks.empty()) story.blocks.emplace_back(Paragraph{});
  return story;
}

Document DocumentWithBody(const Document& base, const QTextDocument& body, const BodyBinding& binding) {
  Document out = base;
  // The body is read into out.styles, so any new styles are added to the copied sheet, and the
  // lists are then taken from the Qt document.
  out.body = binding.ToStory(body, out.styles);
  TakeLists(body, out);
  return out;
}

}  // namespace tav::render
