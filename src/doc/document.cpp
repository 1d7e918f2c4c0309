/*
 * Holds the out-of-line parts of the document model: style lookup that reuses matching entries,
 * owners that deep-copy notes and tables, note numbering, picture sizing, the named paper table,
 * and ordering and lookup of positions. Notes and tables sit behind unique pointers whose copy
 * operations clone what they point to, so copying a Document copies every nested story. Positions
 * are resolved by walking their cell steps down from the chosen story, and the lookups return
 * nullptr instead of indexing past an end.
 */
#include "doc/document.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "common/ci_string.h"
#include "doc/lists.h"

namespace tav {

// Copies this style and gives the copy o's name, so the defaulted == compares every field except
// the name.
bool ParaStyle::SameFormatting(const ParaStyle& o) const {
  ParaStyle a = *this;
  a.name = o.name;
  return a == o;
}

// Builds the styles the model relies on: text style 0 is the default TextStyle, and paragraph
// styles 0, 1 and 2 are Normal, Centered and Right.
StyleSheet::StyleSheet() {
  text_styles.push_back(TextStyle{});
  ParaStyle normal;
  normal.name = "Normal";
  ParaStyle centered;
  centered.name = "Centered";
  centered.alignment = Alignment::kCenter;
  ParaStyle right;
  right.name = "Right";
  right.alignment = Alignment::kRight;
  para_styles = {normal, centered, right};
}

// Linear search. When equal styles are already present, the lowest index wins.
int StyleSheet::FindOrAddTextStyle(const TextStyle& style) {
  auto it = std::find(text_styles.begin(), text_styles.end(), style);
  if (it != text_styles.end()) return static_cast<int>(it - text_styles.begin());
  text_styles.push_back(style);
  return static_cast<int>(text_styles.size() - 1);
}

// Names are ignored, so a style named "Heading" with Normal's formatting returns 0 and its name is
// not stored.
int StyleSheet::FindOrAddParaStyle(const ParaStyle& style) {
  for (size_t i = 0; i < para_styles.size(); ++i) {
    if (para_styles[i].SameFormatting(style)) return static_cast<int>(i);
  }
  para_styles.push_back(style);
  return static_cast<int>(para_styles.size() - 1);
}

NotePtr::NotePtr(Note note) : p_(std::make_unique<Note>(std::move(note))) {}
// Deep copy: the Note is cloned, and a null source stays null.
NotePtr::NotePtr(const NotePtr& o) : p_(o.p_ ? std::make_unique<Note>(*o.p_) : nullptr) {}
NotePtr& NotePtr::operator=(const NotePtr& o) {
  if (this != &o) p_ = o.p_ ? std::make_unique<Note>(*o.p_) : nullptr;
  return *this;
}
NotePtr::NotePtr(NotePtr&& o) noexcept = default;
NotePtr& NotePtr::operator=(NotePtr&& o) noexcept = default;
NotePtr::~NotePtr() = default;

// The same pointer, including both null, is equal. Exactly one null is unequal. Otherwise the Note
// contents decide.
bool NotePtr::operator==(const NotePtr& o) const {
  if (p_ == o.p_) return true;
  if (!p_ || !o.p_) return false;
  return *p_ == *o.p_;
}

Run Run::NoteRef(NoteKind kind, Story content, int style) {
  Run r{RunKind::kNote, style, {}, nullptr, {}, {}};
  r.note = NotePtr(Note{kind, std::move(content)});
  return r;
}

// Footnotes are numbered in decimal and endnotes in lower roman, both through FormatListNumber.
std::string NoteLabel(NoteKind kind, int number) {
  return FormatListNumber(number, kind == NoteKind::kFootnote ? NumberFormat::kDecimal : NumberFormat::kLowerRoman);
}

namespace {
// Recurses into every table cell, row by row and left to right, before moving on to the next
// block. It does not descend into a note's own content.
void CollectNotes(const Story& story, std::vector<const Run*>& out) {
  for (const Block& b : story.blocks) {
    if (const Table* t = b.as_table()) {
      for (const Row& r : t->rows) {
        for (const Cell& c : r.cells) CollectNotes(c.content, out);
      }
      continue;
    }
    for (const Run& r : b.paragraph().runs) {
      if (r.kind == RunKind::kNote && r.note) out.push_back(&r);
    }
  }
}
}  // namespace

std::vector<const Run*> NotesInOrder(const Story& story) {
  std::vector<const Run*> out;
  CollectNotes(story, out);
  return out;
}

// Footnotes and endnotes are counted apart, so the sequence footnote, endnote, footnote gives "1",
// "i", "2". Every run must hold a non-null note, as NotesInOrder ensures.
std::vector<std::string> NoteLabels(const std::vector<const Run*>& notes) {
  std::vector<std::string> out;
  out.reserve(notes.size());
  int footnotes = 0, endnotes = 0;
  for (const Run* r : notes) {
    const NoteKind kind = r->note->kind;
    out.push_back(NoteLabel(kind, kind == NoteKind::kFootnote ? ++footnotes : ++endnotes));
  }
  return out;
}

namespace {

// \picw/\pich in twips: pixels at 96 dpi, or HIMETRIC (1/100 mm) for metafiles.
int OwnSizeTwips(int size, bool metafile) {
  // Sizes of zero or less give 0. Metafiles convert HIMETRIC with rounding, so 2540 gives
  // (2540*1440+1270)/2540 = 1440. Pixels take 15 twips each, so 100 gives 1500. The 64-bit maths
  // prevents overflow before the kMaxTwips cap.
  if (size <= 0) return 0;
  const int64_t twips = metafile ? (int64_t{size} * 1440 + 1270) / 2540 : int64_t{size} * 15;
  return static_cast<int>(std::min<int64_t>(twips, Picture::kMaxTwips));
}

// Crops are subtracted before scaling, and negative crops enlarge the result. For example, natural
// 2880 with crops 360 and 360 at scale 50 gives 2160*50/100 = 1080. A negative scale counts as 0.
int Shown(int natural, int crop_a, int crop_b, int scale) {
  if (natural <= 0) return 0;
  const int64_t left = int64_t{natural} - crop_a - crop_b;
  if (left <= 0) return 0;
  return static_cast<int>(std::min<int64_t>(left * std::max(scale, 0) / 100, Picture::kMaxTwips));
}

}  // namespace

int Picture::NaturalWidthTwips() const {
  // The goal size is used when it is set. Otherwise the size comes from \picw/\pich.
  return width_twips > 0 ? width_twips : OwnSizeTwips(pixel_width, is_metafile());
}

int Picture::NaturalHeightTwips() const {
  return height_twips > 0 ? height_twips : OwnSizeTwips(pixel_height, is_metafile());
}

int Picture::ShownWidthTwips() const { return Shown(NaturalWidthTwips(), crop_left, crop_right, scale_x); }

int Picture::ShownHeightTwips() const { return Shown(NaturalHeightTwips(), crop_top, crop_bottom, scale_y); }

// Pictures are compared by content. The same shared pointer, or both null, counts as equal.
bool Run::operator==(const Run& o) const {
  if (kind != o.kind || style != o.style || text != o.text || link != o.link) return false;
  if (!(note == o.note)) return false;
  if (picture == o.picture) return true;
  if (!picture || !o.picture) return false;
  return *picture == *o.picture;
}

std::string Paragraph::PlainText() const {
  std::string out;
  for (const Run& r : runs) {
    if (r.is_text()) out += r.text;
  }
  return out;
}

bool Story::operator==(const Story& o) const { return blocks == o.blocks; }

// Keeps the rule that every cell holds at least one block.
Cell::Cell() { content.blocks.emplace_back(Paragraph{}); }

// Rows may hold different numbers of cells, so the widest row gives the count.
size_t Table::column_count() const {
  size_t n = 0;
  for (const Row& r : rows) n = std::max(n, r.cells.size());
  return n;
}

Block::Block(Table t) : v_(std::make_unique<Table>(std::move(t))) {}

// Starts as a paragraph, then the copy assignment replaces it with a copy of o.
Block::Block(const Block& o) : v_(Paragraph{}) { *this = o; }

// The self-check keeps o's contents from being replaced before they are read. A table is cloned
// into a new unique_ptr.
Block& Block::operator=(const Block& o) {
  if (this == &o) return *this;
  if (o.is_table()) {
    v_ = std::make_unique<Table>(o.table());
  } else {
    v_ = o.paragraph();
  }
  return *this;
}

bool Block::operator==(const Block& o) const {
  // Blocks holding different alternatives are never equal.
  if (v_.index() != o.v_.index()) return false;
  return is_paragraph() ? paragraph() == o.paragraph() : table() == o.table();
}

// ---------------------------------------------------------------- page

namespace {

struct NamedPaper {
  PaperSize size;
  const char* name;
  double width_mm;
  double height_mm;
};

// Sizes are upright, in millimetres. paper() returns the first entry that matches within its
// tolerance.
constexpr NamedPaper kPapers[] = {
    {PaperSize::kA4, "A4", 210, 297},          {PaperSize::kA5, "A5", 148, 210},
    {PaperSize::kA3, "A3", 297, 420},          {PaperSize::kLetter, "Letter", 215.9, 279.4},
    {PaperSize::kLegal, "Legal", 215.9, 355.6},
};

}  // namespace

void PaperDimensions(PaperSize size, double& width_mm, double& height_mm) {
  for (const NamedPaper& p : kPapers) {
    if (p.size == size) {
      width_mm = p.width_mm;
      height_mm = p.height_mm;
      return;
    }
  }
  // kCustom, or any size not in the table, falls back to A4.
  width_mm = 210;
  height_mm = 297;
}

std::optional<PaperSize> PaperSizeByName(std::string_view name) {
  for (const NamedPaper& p : kPapers) {
    if (EqualsIgnoreCase(name, p.name)) return p.size;
  }
  return std::nullopt;
}

const char* PaperSizeName(PaperSize size) {
  for (const NamedPaper& p : kPapers) {
    if (p.size == size) return p.name;
  }
  // Only a size missing from kPapers, namely kCustom, reaches this return.
  return "Custom";
}

PaperSize PageSetup::paper() const {
  for (const NamedPaper& p : kPapers) {
    // The 1 mm tolerance applies to each side, and the upright order is compared. A sheet stored
    // as 297 x 210 is therefore kCustom, not A4.
    if (std::fabs(p.width_mm - paper_width_mm) <= 1 && std::fabs(p.height_mm - paper_height_mm) <= 1) {
      return p.size;
    }
  }
  return PaperSize::kCustom;
}

void PageSetup::SetPaper(PaperSize size) {
  // A custom size leaves the stored dimensions unchanged.
  if (size == PaperSize::kCustom) return;
  PaperDimensions(size, paper_width_mm, paper_height_mm);
}

double PageSetup::page_width_mm() const {
  // Landscape swaps width and height of the upright sheet.
  return orientation == Orientation::kLandscape ? paper_height_mm : paper_width_mm;
}

double PageSetup::page_height_mm() const {
  return orientation == Orientation::kLandscape ? paper_width_mm : paper_height_mm;
}

// ---------------------------------------------------------------- document

Document::Document() { body.blocks.emplace_back(Paragraph{}); }

// Any value not handled falls through to the body.
Story& Document::story(StoryKind kind) {
  switch (kind) {
    case StoryKind::kHeader: return header;
    case StoryKind::kFooter: return footer;
    case StoryKind::kBody: break;
  }
  return body;
}

const Story& Document::story(StoryKind kind) const {
  // Reuses the non-const overload, which only returns a reference.
  return const_cast<Document*>(this)->story(kind);
}

// ---------------------------------------------------------------- positions

std::strong_ordering Position::operator<=>(const Position& o) const {
  // Stories compare by enum order: body, then header, then footer.
  if (auto c = story <=> o.story; c != 0) return c;
  // Walk both paths as one sequence of indices: block, row, column per cell
  // step, then the paragraph's block, run and offset.
  auto index_at = [](const Position& p, size_t i, bool& end) -> size_t {
    // Each CellStep contributes three indices: block, row and column.
    const size_t steps = p.cells.size() * 3;
    end = false;
    if (i < steps) {
      const CellStep& s = p.cells[i / 3];
      return i % 3 == 0 ? s.block : (i % 3 == 1 ? s.row : s.column);
    }
    // After the cell steps come the paragraph's block, run and offset.
    switch (i - steps) {
      case 0: return p.block;
      case 1: return p.run;
      case 2: return p.offset;
    }
    // Past the last index, the flag marks the end of this position's sequence.
    end = true;
    return 0;
  };
  for (size_t i = 0;; ++i) {
    bool end_a = false, end_b = false;
    const size_t a = index_at(*this, i, end_a);
    const size_t b = index_at(o, i, end_b);
    // Both ending together means equal. If all earlier indices match, the position with fewer cell
    // steps ends first and compares less.
    if (end_a || end_b) return end_a == end_b ? std::strong_ordering::equal
                                              : (end_a ? std::strong_ordering::less
                                                       : std::strong_ordering::greater);
    // The first differing index decides the order.
    if (auto c = a <=> b; c != 0) return c;
  }
}

// Each step must name an existing table block, row and column. Any miss gives nullptr.
const Story* StoryAt(const Document& doc, const Position& pos) {
  const Story* story = &doc.story(pos.story);
  for (const CellStep& s : pos.cells) {
    if (s.block >= story->blocks.size()) return nullptr;
    const Table* t = story->blocks[s.block].as_table();
    if (!t || s.row >= t->rows.size() || s.column >= t->rows[s.row].cells.size()) return nullptr;
    story = &t->rows[s.row].cells[s.column].content;
  }
  return story;
}

Story* StoryAt(Document& doc, const Position& pos) {
  return const_cast<Story*>(StoryAt(static_cast<const Document&>(doc), pos));
}

const Paragraph* ParagraphAt(const Document& doc, const Position& pos) {
  const Story* s = StoryAt(doc, pos);
  // Gives nullptr for an invalid cell path, for a block index past the end, or for a table block,
  // where as_paragraph yields null.
  if (!s || pos.block >= s->blocks.size()) return nullptr;
  return s->blocks[pos.block].as_paragraph();
}

Paragraph* ParagraphAt(Document& doc, const Position& pos) {
  return const_cast<Paragraph*>(ParagraphAt(static_cast<const Document&>(doc), pos));
}

}  // namespace tav
