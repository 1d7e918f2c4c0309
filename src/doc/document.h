// The rich-text document model: a style sheet, three stories (body, header,
// footer) and the page set-up. Everything here is a plain value: copyable,
// comparable with ==, and free of any widget or file format.
//
// Shape of a document:
//   Document
//     StyleSheet      numbered TextStyles and ParaStyles
//     body/header/footer : Story = vector<Block>
//       Block = Paragraph (ParaStyle number, Runs) | Table
//         Run   = text item (UTF-8, TextStyle number, link) | picture | line/page break
//                 | note reference (owning the footnote's or endnote's Story)
//         Table = rows of Cells; each Cell holds its own Story (so tables nest)
//     PageSetup       paper, orientation, margins and header/footer distance in mm
//     page_color      the sheet's colour (none: white)
//     lists, list_overrides   numbering of list paragraphs (doc/lists.h)
//
// Invariants the readers keep and the editing code should keep:
//   - text style 0 and paragraph styles 0 ("Normal", left), 1 ("Centered")
//     and 2 ("Right") always exist;
//   - every style number used by a run or paragraph indexes the style sheet;
//   - a text run's text is UTF-8 without CR, LF or other controls except TAB;
//   - every table cell holds at least one block.
// Adjacent text runs of one paragraph may share a style and a link; the RTF
// reader merges them, the editing code may leave them apart. Runs with
// different links are never merged.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "doc/lists.h"

namespace tav {

struct Color {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Color&) const = default;
  static constexpr Color Black() { return {0, 0, 0}; }
  static constexpr Color White() { return {255, 255, 255}; }
  // The system button-face colour that shades heading cells.
  static constexpr Color Grey() { return {240, 240, 240}; }
};

// ---------------------------------------------------------------- styles

enum class Script : uint8_t { kNormal, kSuperscript, kSubscript };

// Character formatting. Two runs with equal TextStyles look the same.
struct TextStyle {
  std::string font_name = "Arial";
  double size_pt = 10;  // half-point steps survive RTF exactly
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  bool all_caps = false;
  bool overline = false;
  Script script = Script::kNormal;
  Color color = Color::Black();
  std::optional<Color> background;  // none: transparent
  // RTF \v: kept and written back, never shown, printed or exported.
  bool hidden = false;
  bool operator==(const TextStyle&) const = default;
};

enum class Alignment : uint8_t { kLeft, kCenter, kRight, kJustify };

// Paragraph formatting. Lengths are in twips (1/1440 inch), as RTF has them.
struct ParaStyle {
  std::string name;  // informative; not part of SameFormatting()
  Alignment alignment = Alignment::kLeft;
  int left_indent = 0;
  int right_indent = 0;
  int first_indent = 0;  // negative: hanging indent
  int space_before = 0;
  int space_after = 0;
  // RTF's \sl: 0 is single spacing; > 0 "at least", < 0 "exactly" that many
  // twips; with line_multiple, 240 per line (360 is one and a half lines).
  int line_spacing = 0;
  bool line_multiple = false;
  bool keep_with_next = false;
  bool keep_together = false;  // RTF \keep: the paragraph's lines stay on one page
  // RTF \widctlpar: no single first or last line of the paragraph alone on
  // a page. Off unless the file says so, as RTF has it.
  bool widow_control = false;
  bool page_break_before = false;

  bool SameFormatting(const ParaStyle& o) const;
  bool operator==(const ParaStyle&) const = default;
};

// Numbered text and paragraph styles. Changing a style changes every run or
// paragraph that uses its number (the 7-point standard layout and the
// highlight of view-only starts rely on that).
struct StyleSheet {
  // Text style 0 is TextStyle{}; paragraph styles 0 "Normal" (left),
  // 1 "Centered" and 2 "Right".
  StyleSheet();

  std::vector<TextStyle> text_styles;
  std::vector<ParaStyle> para_styles;

  // The number of the first text style equal to `style`, adding it at the
  // end when there is none.
  int FindOrAddTextStyle(const TextStyle& style);
  // The same for paragraph styles, comparing formatting only (names ignored).
  int FindOrAddParaStyle(const ParaStyle& style);
  // Whether text in text style `number` is hidden (false for a number out of range).
  bool HiddenText(int number) const {
    return number >= 0 && static_cast<size_t>(number) < text_styles.size() && text_styles[number].hidden;
  }

  bool operator==(const StyleSheet&) const = default;
};

// ---------------------------------------------------------------- runs

enum class PictureFormat : uint8_t { kPng, kJpeg, kEmf, kWmf, kBmp, kOther };

// An embedded picture, kept as the producer stored it. Its shown size is
// as word processors show it: the goal size less the crops, times the scale.
struct Picture {
  PictureFormat format = PictureFormat::kPng;
  std::string data;      // the image file's bytes (for kBmp: a DIB, for kWmf: metafile bits)
  int pixel_width = 0;   // the image's own size (RTF \picw, \pich): pixels, HIMETRIC for metafiles
  int pixel_height = 0;
  int width_twips = 0;   // goal size, uncropped and unscaled (RTF \picwgoal), 0 when unknown
  int height_twips = 0;
  int scale_x = 100;     // percent (RTF \picscalex, \picscaley)
  int scale_y = 100;
  // Twips cut off each side of the goal size (RTF \piccropl ...); negative
  // values add a blank margin instead.
  int crop_left = 0;
  int crop_top = 0;
  int crop_right = 0;
  int crop_bottom = 0;

  // Longest side a picture is shown at: 22 inches, the largest page.
  static constexpr int kMaxTwips = 31680;

  bool is_metafile() const { return format == PictureFormat::kEmf || format == PictureFormat::kWmf; }
  bool cropped() const { return crop_left != 0 || crop_top != 0 || crop_right != 0 || crop_bottom != 0; }
  // The goal size, or without one the size \picw/\pich give (pixels at 96
  // dpi, HIMETRIC for metafiles); 0 when neither is known.
  int NaturalWidthTwips() const;
  int NaturalHeightTwips() const;
  // The size on the page: (natural - crops) x scale, within [0, kMaxTwips];
  // 0 when the natural size is unknown or the crops leave nothing.
  int ShownWidthTwips() const;
  int ShownHeightTwips() const;

  bool operator==(const Picture&) const = default;
};

enum class RunKind : uint8_t { kText, kPicture, kLineBreak, kPageBreak, kNote };

enum class NoteKind : uint8_t { kFootnote, kEndnote };
struct Note;
struct Story;

// Owns one Note; copies are deep, like a table's. A pointer keeps Run small:
// the body of a long table holds a great many runs and few notes.
class NotePtr {
 public:
  NotePtr() = default;
  explicit NotePtr(Note note);
  NotePtr(const NotePtr& o);
  NotePtr& operator=(const NotePtr& o);
  NotePtr(NotePtr&& o) noexcept;
  NotePtr& operator=(NotePtr&& o) noexcept;
  ~NotePtr();

  explicit operator bool() const { return p_ != nullptr; }
  Note* get() const { return p_.get(); }
  Note& operator*() const { return *p_; }
  Note* operator->() const { return p_.get(); }
  // Compares contents, not pointers.
  bool operator==(const NotePtr& o) const;

 private:
  std::unique_ptr<Note> p_;
};

// One item of a paragraph. Text runs carry `text`; picture runs `picture`;
// note runs `note` (the reference mark stands where the run is: its number
// comes from the note's place among the notes of its kind, see NoteLabel);
// breaks nothing but their style (which sets the line height). Any run may
// be part of a hyperlink: `link` is its target as the file gave it (a URL,
// or "#name" for a place in the document), empty for none. The look of a
// link is its text style's; the link itself is only the target.
struct Run {
  RunKind kind = RunKind::kText;
  int style = 0;  // text style number
  std::string text;
  std::shared_ptr<const Picture> picture;  // shared, never changed in place
  std::string link;  // UTF-8 hyperlink target; empty: no link
  NotePtr note;      // kNote only

  static Run Text(std::string text, int style = 0, std::string link = {}) {
    return Run{RunKind::kText, style, std::move(text), nullptr, std::move(link), {}};
  }
  static Run Image(Picture picture, int style = 0) {
    return Run{RunKind::kPicture, style, {}, std::make_shared<const Picture>(std::move(picture)), {}, {}};
  }
  static Run LineBreak(int style = 0) { return Run{RunKind::kLineBreak, style, {}, nullptr, {}, {}}; }
  static Run PageBreak(int style = 0) { return Run{RunKind::kPageBreak, style, {}, nullptr, {}, {}}; }
  // A note reference owning the note; `style` is the mark's text style.
  static Run NoteRef(NoteKind kind, Story content, int style = 0);

  bool is_text() const { return kind == RunKind::kText; }
  // True when `o` is text that may join this text run: same style, same link.
  bool JoinsText(const Run& o) const {
    return kind == RunKind::kText && o.kind == RunKind::kText && style == o.style && link == o.link;
  }
  // Compares picture contents, not pointers.
  bool operator==(const Run& o) const;
};

struct Paragraph {
  int style = 0;  // paragraph style number
  std::vector<Run> runs;
  // The list the paragraph is an item of: an override number from 1 (see
  // doc/lists.h), 0 for none; and its level from 0.
  int list = 0;
  int list_level = 0;
  // All text of the paragraph, breaks and pictures left out.
  std::string PlainText() const;
  bool operator==(const Paragraph&) const = default;
};

// ---------------------------------------------------------------- tables

// A preferred width. Pixels are 1/96 inch (15 twips).
struct PreferredWidth {
  enum class Unit : uint8_t { kAuto, kPixels, kPercent };
  Unit unit = Unit::kAuto;
  double value = 0;
  static PreferredWidth Auto() { return {}; }
  static PreferredWidth Pixels(double px) { return {Unit::kPixels, px}; }
  static PreferredWidth Percent(double pct) { return {Unit::kPercent, pct}; }
  bool operator==(const PreferredWidth&) const = default;
};

enum class BorderStyle : uint8_t { kNone, kSingle, kDouble, kDotted, kDashed, kThick };

struct Border {
  BorderStyle style = BorderStyle::kNone;
  // Pixels, fractional: RTF gives twips (15 to a pixel), and a half-point
  // rule (10 twips) must not grow to a pixel and a page of rows to more.
  double width = 0;
  Color color = Color::Black();
  bool visible() const { return style != BorderStyle::kNone && width > 0; }
  bool operator==(const Border&) const = default;
};

struct CellBorders {
  Border left, top, right, bottom;
  bool operator==(const CellBorders&) const = default;
};

struct Padding {
  double left = 0, top = 0, right = 0, bottom = 0;  // pixels, fractional as Border's width
  bool operator==(const Padding&) const = default;
};

enum class VerticalAlignment : uint8_t { kTop, kCenter, kBottom };
// Horizontal and vertical merges as RTF has them: the first cell of a merged
// range is kFirst, the cells it covers are kContinue (and keep their place).
enum class CellMerge : uint8_t { kNone, kFirst, kContinue };

class Block;

// A sequence of blocks: the body, a header, a footer, or a table cell.
struct Story {
  std::vector<Block> blocks;
  bool empty() const { return blocks.empty(); }
  bool operator==(const Story& o) const;
};

// A footnote or an endnote: its own story, held by the run of its reference.
struct Note {
  NoteKind kind = NoteKind::kFootnote;
  Story content;
  bool operator==(const Note&) const = default;
};

// The mark of the `number`-th (from 1) note of its kind, as Word numbers by
// default: "1", "2"... for footnotes, "i", "ii"... for endnotes.
std::string NoteLabel(NoteKind kind, int number);

// The note runs of `story` in document order (tables row by row, cells left
// to right). Footnotes and endnotes are numbered apart: the number of a note
// is its place among the notes of its kind in this list.
std::vector<const Run*> NotesInOrder(const Story& story);
// The mark of each run of NotesInOrder(story), in that order.
std::vector<std::string> NoteLabels(const std::vector<const Run*>& notes);

struct Cell {
  PreferredWidth width;
  std::optional<Color> background;
  VerticalAlignment valign = VerticalAlignment::kTop;
  CellMerge h_merge = CellMerge::kNone;
  CellMerge v_merge = CellMerge::kNone;
  std::optional<CellBorders> borders;  // none: the table's cell border
  std::optional<Padding> padding;      // none: the table's cell padding
  Story content;                       // at least one block

  // A cell with one empty paragraph.
  Cell();
  bool operator==(const Cell&) const = default;
};

struct Row {
  std::vector<Cell> cells;
  int height = 0;  // twips; > 0 at least, < 0 exactly, 0 automatic
  bool header = false;  // repeated on each page
  bool keep = false;    // RTF \trkeep: the row does not break across pages
  bool operator==(const Row&) const = default;
};

struct Table {
  std::vector<Row> rows;
  PreferredWidth width = PreferredWidth::Percent(100);
  Alignment alignment = Alignment::kLeft;  // the table's place between the margins
  Border border;       // the outer frame
  Border cell_border;  // rules between and around cells
  double cell_padding_h = 0;  // pixels (fractional), left and right inside each cell
  double cell_padding_v = 0;  // pixels, top and bottom
  int cell_spacing_h = 0;  // pixels between cells
  int cell_spacing_v = 0;

  size_t column_count() const;  // the widest row
  bool operator==(const Table&) const = default;
};

// A paragraph or a table. Tables are held by pointer so that a story of
// paragraphs stays small; copies are deep.
class Block {
 public:
  Block() : v_(Paragraph{}) {}
  Block(Paragraph p) : v_(std::move(p)) {}  // NOLINT: a paragraph is a block
  Block(Table t);                          // NOLINT: a table is a block
  Block(const Block& o);
  Block& operator=(const Block& o);
  Block(Block&&) noexcept = default;
  Block& operator=(Block&&) noexcept = default;

  bool is_paragraph() const { return v_.index() == 0; }
  bool is_table() const { return v_.index() == 1; }
  Paragraph& paragraph() { return std::get<0>(v_); }
  const Paragraph& paragraph() const { return std::get<0>(v_); }
  Table& table() { return *std::get<1>(v_); }
  const Table& table() const { return *std::get<1>(v_); }
  Paragraph* as_paragraph() { return std::get_if<0>(&v_); }
  const Paragraph* as_paragraph() const { return std::get_if<0>(&v_); }
  Table* as_table() { return is_table() ? std::get<1>(v_).get() : nullptr; }
  const Table* as_table() const { return is_table() ? std::get<1>(v_).get() : nullptr; }

  bool operator==(const Block& o) const;

 private:
  std::variant<Paragraph, std::unique_ptr<Table>> v_;
};

// ---------------------------------------------------------------- page

enum class PaperSize : uint8_t { kA4, kA5, kA3, kLetter, kLegal, kCustom };
enum class Orientation : uint8_t { kPortrait, kLandscape };

// Lengths in millimetres. The sheet is given upright; landscape turns it.
struct PageSetup {
  double paper_width_mm = 210;
  double paper_height_mm = 297;
  Orientation orientation = Orientation::kPortrait;
  double margin_left_mm = 30;
  double margin_right_mm = 20;
  double margin_top_mm = 25;
  double margin_bottom_mm = 20;
  double header_mm = 12.5;  // from the top edge to the header
  double footer_mm = 12.5;  // from the bottom edge to the footer

  // The named size the sheet has (within 1 mm), else kCustom.
  PaperSize paper() const;
  // Sets the sheet to a named size (kCustom leaves it unchanged).
  void SetPaper(PaperSize size);
  // The page as laid out, orientation applied.
  double page_width_mm() const;
  double page_height_mm() const;
  // The width between the margins.
  double text_width_mm() const { return page_width_mm() - margin_left_mm - margin_right_mm; }

  bool operator==(const PageSetup&) const = default;
};

// Upright sheet size of a named paper (kCustom: A4).
void PaperDimensions(PaperSize size, double& width_mm, double& height_mm);
// "A4", "A5", "A3", "Letter", "Legal"; nullopt for anything else (case ignored).
std::optional<PaperSize> PaperSizeByName(std::string_view name);
const char* PaperSizeName(PaperSize size);

// ---------------------------------------------------------------- document

enum class StoryKind : uint8_t { kBody, kHeader, kFooter };

struct Document {
  StyleSheet styles;
  Story body;  // a new document holds one empty paragraph
  Story header;
  Story footer;
  PageSetup page;
  // The colour of the whole sheet, margins too; none is plain white paper.
  // A property of the document, not of its page set-up: actions that copy
  // a template's page set-up leave it alone.
  std::optional<Color> page_color;
  // Lists: the definitions and the overrides paragraphs point at.
  std::vector<ListDefinition> lists;
  std::vector<ListOverride> list_overrides;

  Document();
  Story& story(StoryKind kind);
  const Story& story(StoryKind kind) const;
  bool operator==(const Document&) const = default;
};

// ---------------------------------------------------------------- positions

// One step down into a table: the table's block index, then row and column.
struct CellStep {
  size_t block = 0;
  size_t row = 0;
  size_t column = 0;
  bool operator==(const CellStep&) const = default;
};

// A place between characters anywhere in a document: the story, the table
// cells walked into (outermost first), the paragraph's block index inside
// the innermost story, the run, and a byte offset in that run's text (for
// pictures and breaks 0 is before, 1 after). Positions order in document
// order within one story; across stories body < header < footer.
struct Position {
  StoryKind story = StoryKind::kBody;
  std::vector<CellStep> cells;
  size_t block = 0;
  size_t run = 0;
  size_t offset = 0;

  bool operator==(const Position&) const = default;
  std::strong_ordering operator<=>(const Position& o) const;
};

// The story a position's `cells` lead to, or nullptr when the path does not
// exist in `doc`.
Story* StoryAt(Document& doc, const Position& pos);
const Story* StoryAt(const Document& doc, const Position& pos);
// The paragraph at `pos`, or nullptr when there is none (or it is a table).
Paragraph* ParagraphAt(Document& doc, const Position& pos);
const Paragraph* ParagraphAt(const Document& doc, const Position& pos);

}  // namespace tav
