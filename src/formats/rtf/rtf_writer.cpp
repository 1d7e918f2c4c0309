/*
 * Turns a Document into RTF text. A Writer first registers every font and colour the styles and
 * tables use, then writes the header, footer and body into a buffer of their own. Only after that
 * does it write the font, colour and style tables, the list tables, the page colour and page
 * setup, and append the buffered body, because writing runs can still add fonts and colours.
 * Stories are written block by block: paragraphs as groups of runs, and tables row by row with
 * each cell's story nested one level deeper. ListNumbering objects, one per story and one per
 * note, produce each list item's visible label.
 */
#include "formats/rtf/rtf_writer.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>
#include <cmath>
#include <string_view>
#include <vector>

#include "common/ci_string.h"
#include "common/encoding.h"
#include "formats/rtf/rtf_format.h"

namespace tav {
namespace rtf {
namespace {

// Lengths are clamped to what a 32-bit RTF parameter holds.
long long Clamped(double twips) {
  // NaN becomes 0; anything else is rounded after clamping to ±2e9, which keeps it inside a signed
  // 32-bit parameter.
  if (std::isnan(twips)) return 0;
  return std::llround(std::clamp(twips, -2e9, 2e9));
}
// 25.4 mm is one inch, or 1440 twips; so 210 mm gives 11906.
long long MmToTwips(double mm) { return Clamped(mm * 1440.0 / 25.4); }
long long PxToTwips(double px) { return Clamped(px * kTwipsPerPixel); }

class Writer {
 public:
  Writer(const Document& doc, const RtfWriteOptions& options) : doc_(doc), opt_(options) {}
  std::string Run();

 private:
  // No delimiter is added after the name. Callers put a space, a digit or a non-letter after it
  // before any text that could run into the word.
  void Word(std::string_view name) {
    out_.push_back('\\');
    out_.append(name);
  }
  // The digits follow the name directly, as RTF's parameter syntax wants; 24 bytes hold any long
  // long.
  void Word(std::string_view name, long long value) {
    Word(name);
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out_.append(buf, r.ptr);
  }
  void Text(std::string_view utf8);
  void Hex(std::string_view bytes);

  int FontIndex(const std::string& name);
  int ColorIndex(Color c);
  void CollectColors(const Story& story);

  void CharFormat(const TextStyle& t);
  void ParaFormat(const ParaStyle& p);
  void BorderSpec(const Border& b);
  const TextStyle& TextStyleAt(int n) const;
  int SafeTextStyle(int n) const;
  int SafeParaStyle(int n) const;

  // `note`: the story of a note, whose last paragraph ends with the group
  // instead of \par (a \par there would add an empty paragraph in Word).
  void StoryBody(const Story& story, int level, double avail_twips, bool note = false);
  void ParagraphOut(const Paragraph& p, int level, bool last_in_cell, bool last_in_note = false);
  void NoteOut(const Note& note);
  void RunOut(const tav::Run& r);
  // Opens the field of a hyperlink to `link` up to its result; the caller
  // writes the runs and closes it with "}}}". False (nothing written) when
  // there is no link to write.
  bool LinkStart(const std::string& link);
  void TableOut(const Table& t, int level, double avail_twips);
  void ListTables();
  void LevelOut(const ListLevel& l);
  void LabelOut(const Paragraph& p);
  void RowProps(const Table& t, size_t row, const std::vector<long long>& right_edges);

  const Document& doc_;
  const RtfWriteOptions& opt_;
  std::string out_;
  std::vector<std::string> fonts_;
  // The index in the colour table is the position here plus one, because the table's entry 0 is
  // left empty.
  std::vector<Color> colors_;  // colour table entries 1..n
  // The \cs number of text style 0: character styles are numbered after all paragraph styles so
  // the two kinds never share a number.
  size_t first_char_style_ = 0;
  double text_w_ = 1;  // twips between the margins
  int note_depth_ = 0;  // notes inside notes are not written (no reader takes them)
  ListNumbering* numbering_ = nullptr;  // the labels of the story being written
};

// RTF's \levelnfc of a number format.
int NfcOf(NumberFormat f) {
  switch (f) {
    case NumberFormat::kDecimal: return 0;
    case NumberFormat::kUpperRoman: return 1;
    case NumberFormat::kLowerRoman: return 2;
    case NumberFormat::kUpperLetter: return 3;
    case NumberFormat::kLowerLetter: return 4;
    case NumberFormat::kOrdinal: return 5;
    case NumberFormat::kBullet: return 23;
    case NumberFormat::kNone: return 255;
  }
  return 0;
}

// Matches by case-insensitive prefix, so "wingdings 2" counts as a symbol font.
bool IsSymbolFontName(std::string_view name) {
  for (std::string_view f : {"Symbol", "Wingdings", "Webdings"}) {
    if (name.size() >= f.size() && EqualsIgnoreCase(name.substr(0, f.size()), f)) return true;
  }
  return false;
}

// Falls back to style 0 when `n` is out of range.
const TextStyle& Writer::TextStyleAt(int n) const { return doc_.styles.text_styles[SafeTextStyle(n)]; }

int Writer::SafeTextStyle(int n) const {
  // Negative or too large numbers become 0.
  return n >= 0 && static_cast<size_t>(n) < doc_.styles.text_styles.size() ? n : 0;
}

int Writer::SafeParaStyle(int n) const {
  return n >= 0 && static_cast<size_t>(n) < doc_.styles.para_styles.size() ? n : 0;
}

// The input is UTF-8. ASCII passes through with RTF's three specials escaped, a tab becomes \tab,
// and every other control byte below 0x20 (CR and LF included) is dropped.
void Writer::Text(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto u = static_cast<unsigned char>(s[i]);
    if (u < 0x80) {
      ++i;
      switch (u) {
        case '\\': out_ += "\\\\"; break;
        case '{': out_ += "\\{"; break;
        case '}': out_ += "\\}"; break;
        case '\t': out_ += "\\tab "; break;
        default:
          if (u >= 0x20) out_.push_back(static_cast<char>(u));
          break;
      }
      continue;
    }
    const char32_t cp = DecodeUtf8(s, i);
    const int b = UnicodeToCp1252(cp);
    if (b >= 0x80) {
      static const char kHex[] = "0123456789abcdef";
      out_ += "\\'";
      out_.push_back(kHex[b >> 4]);
      out_.push_back(kHex[b & 15]);
    } else if (cp > 0xFFFF) {
      const char32_t v = cp - 0x10000;
      Word("u", static_cast<int16_t>(0xD800 + (v >> 10)));
      out_.push_back('?');
      Word("u", static_cast<int16_t>(0xDC00 + (v & 0x3FF)));
      out_.push_back('?');
    } else {
      Word("u", static_cast<int16_t>(static_cast<uint16_t>(cp)));
      out_.push_back('?');
    }
  }
}

void Writer::Hex(std::string_view bytes) {
  static const char kHex[] = "0123456789abcdef";
  // Two hex digits per byte plus one newline per 64 bytes; the newline also comes before the first
  // byte.
  out_.reserve(out_.size() + bytes.size() * 2 + bytes.size() / 64 + 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % 64 == 0) out_.push_back('\n');
    const auto u = static_cast<unsigned char>(bytes[i]);
    out_.push_back(kHex[u >> 4]);
    out_.push_back(kHex[u & 15]);
  }
}

// Linear search keeps first-use order, so the first font registered becomes \f0, the default named
// by \deff0.
int Writer::FontIndex(const std::string& name) {
  for (size_t i = 0; i < fonts_.size(); ++i) {
    if (fonts_[i] == name) return static_cast<int>(i);
  }
  fonts_.push_back(name);
  return static_cast<int>(fonts_.size() - 1);
}

// Equal colours share one entry. A new colour is appended and gets its 1-based index.
int Writer::ColorIndex(Color c) {
  for (size_t i = 0; i < colors_.size(); ++i) {
    if (colors_[i] == c) return static_cast<int>(i + 1);
  }
  colors_.push_back(c);
  return static_cast<int>(colors_.size());
}

// Walks the tables of a story, including cells' own stories and notes, recursively. This gives
// table and cell colours their indices before the body is written.
void Writer::CollectColors(const Story& story) {
  for (const Block& b : story.blocks) {
    const Table* t = b.as_table();
    if (!t) continue;
    ColorIndex(t->border.color);
    ColorIndex(t->cell_border.color);
    for (const Row& r : t->rows) {
      for (const Cell& c : r.cells) {
        if (c.background) ColorIndex(*c.background);
        if (c.borders) {
          for (const Border* side : {&c.borders->left, &c.borders->top, &c.borders->right, &c.borders->bottom}) {
            ColorIndex(side->color);
          }
        }
        CollectColors(c.content);
      }
    }
  }
  for (const tav::Run* r : NotesInOrder(story)) CollectColors(r->note->content);
}

void Writer::CharFormat(const TextStyle& t) {
  Word("f", FontIndex(t.font_name));
  // RTF font size is in half points: 10.5 pt gives \fs21.
  Word("fs", Clamped(t.size_pt * 2));
  if (t.bold) Word("b");
  if (t.italic) Word("i");
  if (t.underline) Word("ul");
  if (t.strike) Word("strike");
  if (t.all_caps) Word("caps");
  // An \* is not needed because readers ignore unknown control words.
  if (t.overline) Word("tavoverline");
  if (t.hidden) Word("v");
  if (t.script == Script::kSuperscript) Word("super");
  if (t.script == Script::kSubscript) Word("sub");
  Word("cf", ColorIndex(t.color));
  if (t.background) {
    // A zero shading percentage with a pattern colour gives a plain background fill behind the
    // text.
    Word("chshdng", 0);
    Word("chcbpat", ColorIndex(*t.background));
  }
}

void Writer::ParaFormat(const ParaStyle& p) {
  switch (p.alignment) {
    case Alignment::kLeft: Word("ql"); break;
    case Alignment::kCenter: Word("qc"); break;
    case Alignment::kRight: Word("qr"); break;
    case Alignment::kJustify: Word("qj"); break;
  }
  // Indents and spacing are passed through unchanged, as twips.
  Word("li", p.left_indent);
  Word("ri", p.right_indent);
  Word("fi", p.first_indent);
  Word("sb", p.space_before);
  Word("sa", p.space_after);
  // A zero line spacing means automatic, so nothing is written. Otherwise \slmult says whether \sl
  // is a multiple (1) or an exact or at-least distance (0).
  if (p.line_spacing != 0) {
    Word("sl", p.line_spacing);
    Word("slmult", p.line_multiple ? 1 : 0);
  }
  if (p.keep_with_next) Word("keepn");
  if (p.keep_together) Word("keep");
  if (p.widow_control) Word("widctlpar");
  if (p.page_break_before) Word("pagebb");
}

void Writer::BorderSpec(const Border& b) {
  // Even an invisible border gets a colour, so every side spec ends in the same \brdrcf form.
  if (!b.visible()) {
    Word("brdrnone");
  } else {
    switch (b.style) {
      case BorderStyle::kDouble: Word("brdrdb"); break;
      case BorderStyle::kDotted: Word("brdrdot"); break;
      case BorderStyle::kDashed: Word("brdrdash"); break;
      case BorderStyle::kThick: Word("brdrth"); break;
      default: Word("brdrs"); break;
    }
    // The width is converted from pixels to twips.
    Word("brdrw", PxToTwips(b.width));
  }
  Word("brdrcf", ColorIndex(b.color));
}

// ---------------------------------------------------------------- stories

void Writer::StoryBody(const Story& story, int level, double avail_twips, bool note) {
  // `level` is 0 for a top-level story and N for a cell at nesting depth N. A table found here is
  // written one level deeper than the story that holds it.
  for (size_t i = 0; i < story.blocks.size(); ++i) {
    const Block& b = story.blocks[i];
    const bool last = i + 1 == story.blocks.size();
    if (const Table* t = b.as_table()) {
      // Two tables in a row would read back as one, because consecutive rows join. A \*\tavsplit
      // group marks the boundary, and other readers skip it as an unknown \* destination.
      if (i > 0 && story.blocks[i - 1].is_table()) {
        out_ += "{\\*";
        Word("tavsplit", level + 1);
        out_ += "}";
      }
      TableOut(*t, level + 1, avail_twips);
      // A nested table that ends its cell is followed by the enclosing cell's own \cell or
      // \nestcell mark; no empty paragraph is written in between.
      if (last && level > 0) {
        // The cell ends right after its nested table: no paragraph between.
        Word("intbl");
        Word("itap", level);
        Word(level == 1 ? "cell" : "nestcell");
        out_.push_back('\n');
      }
    } else {
      // Only the last paragraph of a cell ends with \cell or \nestcell instead of \par, and only
      // the last paragraph of a top-level note story ends with nothing.
      ParagraphOut(b.paragraph(), level, last && level > 0, last && note && level == 0);
    }
  }
}

void Writer::ParagraphOut(const Paragraph& p, int level, bool last_in_cell, bool last_in_note) {
  // \pard\plain clear the inherited formatting. The style's formatting is then written out in
  // full, so the paragraph does not depend on the style sheet.
  const int ps = SafeParaStyle(p.style);
  const bool item = ListLevelOf(doc_, p.list, p.list_level) != nullptr;
  // The plain-text label group comes before the paragraph's own properties; its \pard\plain stay
  // inside that group.
  if (item) LabelOut(p);
  Word("pard");
  Word("plain");
  Word("s", ps);
  ParaFormat(doc_.styles.para_styles[ps]);
  if (item) {
    Word("ls", p.list);
    Word("ilvl", p.list_level);
  }
  if (level > 0) {
    Word("intbl");
    Word("itap", level);
  }
  for (size_t i = 0; i < p.runs.size();) {
    const std::string& link = p.runs[i].link;
    // Neighbouring runs of one link are one field; a link that goes on in
    // the next paragraph is a field there too.
    const bool field = LinkStart(link);
    // do-while consumes at least one run per pass, so the loop always advances. Runs without a
    // link are grouped the same way, but LinkStart writes nothing for them.
    do {
      RunOut(p.runs[i++]);
    } while (i < p.runs.size() && p.runs[i].link == link);
    if (field) out_ += "}}}";
  }
  // The note's closing brace, written by NoteOut, ends this paragraph.
  if (last_in_note) return;
  if (last_in_cell) {
    Word(level == 1 ? "cell" : "nestcell");
  } else {
    Word("par");
  }
  out_.push_back('\n');
}

bool Writer::LinkStart(const std::string& link) {
  std::string target;
  for (char c : link) {
    // Bytes below 0x20 are dropped. A link made only of such bytes ends up empty and writes no
    // field.
    if (static_cast<unsigned char>(c) >= 0x20) target += c;  // an instruction holds no controls
  }
  if (target.empty()) return false;
  // The instruction's own quoting first (\\ and \"), then RTF's.
  std::string instr = "HYPERLINK ";
  std::string_view rest = target;
  // A lone "#" has nothing after it, so it is kept as a literal target.
  if (rest.size() > 1 && rest.front() == '#') {
    instr += "\\l ";  // a place in the document, as Word writes it
    rest.remove_prefix(1);
  }
  instr += '"';
  for (char c : rest) {
    // "#sec" becomes HYPERLINK \l "sec", and a"b becomes "a\"b". Text then escapes each backslash
    // once more for RTF.
    if (c == '\\' || c == '"') instr += '\\';
    instr += c;
  }
  instr += '"';
  // The three groups opened here, field, fldrslt and its inner group, are what the caller's "}}}"
  // closes.
  out_ += "{\\field{\\*\\fldinst{";
  Text(instr);
  out_ += "}}{\\fldrslt{";
  return true;
}

void Writer::RunOut(const tav::Run& r) {
  // Each run is a group of its own with its character style number and the full formatting, so
  // nothing carries over to the next run. The space ends the last control word before the content.
  const int ts = SafeTextStyle(r.style);
  out_.push_back('{');
  Word("cs", static_cast<long long>(first_char_style_ + ts));
  CharFormat(TextStyleAt(ts));
  out_.push_back(' ');
  switch (r.kind) {
    case RunKind::kText: Text(r.text); break;
    case RunKind::kLineBreak: Word("line"); break;
    case RunKind::kPageBreak: Word("page"); break;
    case RunKind::kNote:
      // A note's content is not written while note_depth_ is non-zero.
      if (r.note && note_depth_ == 0) NoteOut(*r.note);
      break;
    case RunKind::kPicture: {
      if (!r.picture) break;
      const Picture& pic = *r.picture;
      out_ += "{";
      Word("pict");
      switch (pic.format) {
        case PictureFormat::kPng: Word("pngblip"); break;
        case PictureFormat::kJpeg: Word("jpegblip"); break;
        case PictureFormat::kEmf: Word("emfblip"); break;
        // \wmetafile8 gives the metafile's mapping mode; \dibitmap0 a bitmap without its file
        // header.
        case PictureFormat::kWmf: Word("wmetafile", 8); break;
        case PictureFormat::kBmp: Word("dibitmap", 0); break;
        case PictureFormat::kOther: Word("macpict"); break;
      }
      Word("picw", pic.pixel_width);
      Word("pich", pic.pixel_height);
      // Goal sizes, scales and crops are written only when they differ from their defaults (0 or
      // 100).
      if (pic.width_twips > 0) Word("picwgoal", pic.width_twips);
      if (pic.height_twips > 0) Word("pichgoal", pic.height_twips);
      if (pic.scale_x != 100) Word("picscalex", pic.scale_x);
      if (pic.scale_y != 100) Word("picscaley", pic.scale_y);
      if (pic.crop_left != 0) Word("piccropl", pic.crop_left);
      if (pic.crop_right != 0) Word("piccropr", pic.crop_right);
      if (pic.crop_top != 0) Word("piccropt", pic.crop_top);
      if (pic.crop_bottom != 0) Word("piccropb", pic.crop_bottom);
      Hex(pic.data);
      out_ += "}";
      break;
    }
  }
  out_.push_back('}');
}

// As Word writes a note: the mark, then the note's group, which starts with
// the mark again before the note's own text.
void Writer::NoteOut(const Note& note) {
  // The outer {\super\chftn} is the mark in the text; the \footnote group repeats it before the
  // note's own paragraphs.
  out_ += "{\\super\\chftn}{\\footnote";
  if (note.kind == NoteKind::kEndnote) Word("ftnalt");
  Word("pard");
  Word("plain");
  out_ += "{\\super\\chftn}";
  ++note_depth_;
  // Each note numbers its lists on its own. The story's numbering is saved with exchange and
  // restored after the note, so the labels that follow keep counting where they were.
  ListNumbering numbering(doc_);
  ListNumbering* outer = std::exchange(numbering_, &numbering);
  // Notes are written at level 0 with the page's text width.
  StoryBody(note.content, 0, text_w_, true);
  numbering_ = outer;
  --note_depth_;
  out_ += "}";
}

// ---------------------------------------------------------------- lists

// Word's form: a list table of definitions and an override table whose
// \ls numbers paragraphs name; both skipped by readers without lists, which
// show each item's {\listtext} instead.
void Writer::ListTables() {
  // A document without list definitions writes neither table. Overrides are then left out too.
  if (doc_.lists.empty()) return;
  out_ += "{\\*\\listtable\n";
  for (const ListDefinition& d : doc_.lists) {
    out_ += "{";
    Word("list");
    Word("listtemplateid", d.template_id);
    if (d.simple) Word("listsimple", 1);
    out_.push_back('\n');
    for (const ListLevel& l : d.levels) LevelOut(l);
    out_ += "{";
    Word("listname");
    out_.push_back(' ');
    Text(d.name);
    out_ += ";}";
    Word("listid", d.id);
    out_ += "}\n";
  }
  out_ += "}\n{\\*\\listoverridetable\n";
  for (size_t i = 0; i < doc_.list_overrides.size(); ++i) {
    const ListOverride& o = doc_.list_overrides[i];
    // An override whose definition index is out of range gets listid 0.
    const bool known = o.definition >= 0 && static_cast<size_t>(o.definition) < doc_.lists.size();
    out_ += "{";
    Word("listoverride");
    // This definition's \listid ties the override to its \list entry.
    Word("listid", known ? doc_.lists[static_cast<size_t>(o.definition)].id : 0);
    Word("listoverridecount", static_cast<long long>(o.start_at.size()));
    // Each level gets an \lfolevel; only levels with a start value override it.
    for (const std::optional<int>& start : o.start_at) {
      out_ += "{";
      Word("lfolevel");
      if (start) {
        Word("listoverridestartat");
        Word("levelstartat", *start);
      }
      out_ += "}";
    }
    // The override number paragraphs name with \ls is 1-based: the i-th override is \ls(i+1).
    Word("ls", static_cast<long long>(i + 1));
    out_ += "}\n";
  }
  out_ += "}\n";
}

void Writer::LevelOut(const ListLevel& l) {
  out_ += "{";
  Word("listlevel");
  Word("levelnfc", NfcOf(l.format));
  Word("levelnfcn", NfcOf(l.format));
  Word("leveljc", 0);
  Word("leveljcn", 0);
  // RTF's follow codes: 0 tab, 1 space, 2 nothing.
  Word("levelfollow", l.follow == LabelFollow::kSpace ? 1 : l.follow == LabelFollow::kNothing ? 2 : 0);
  Word("levelstartat", l.start);
  // Restart and legal numbering are written only when they differ from the defaults.
  if (!l.restart) Word("levelnorestart", 1);
  if (l.legal) Word("levellegal", 1);
  // \leveltext: the length, then the characters with the bytes 0..8 for
  // the levels' numbers; \levelnumbers: where those bytes are.
  std::string text, numbers;
  size_t count = 0;
  std::string literal;
  // Writes the pending literal text into `text`: swapping out_ and `text` makes Text() append
  // there. Each tab becomes a raw \'09 byte.
  const auto flush = [&] {
    if (!literal.empty()) {
      // A tab is a character of the template here, not a \tab mark.
      for (size_t at = 0, tab; at <= literal.size(); at = tab + 1) {
        tab = std::min(literal.find('\t', at), literal.size());
        std::swap(out_, text);
        Text(std::string_view(literal).substr(at, tab - at));
        std::swap(out_, text);
        if (tab < literal.size()) text += "\\'09";
      }
      literal.clear();
    }
  };
  for (size_t i = 0; i < l.text.size(); ++i) {
    const char c = l.text[i];
    // "%1".."%9" name the numbers of levels 0..8. Each becomes one placeholder byte, and
    // \levelnumbers records its 1-based position. "%1.%2." gives \'04\'00.\'01. with \levelnumbers
    // \'01\'03.
    if (c == '%' && i + 1 < l.text.size() && l.text[i + 1] >= '1' && l.text[i + 1] <= '9') {
      flush();
      ++count;
      const int level = l.text[++i] - '1';
      text += "\\'0" + std::to_string(level);
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\'%02x", static_cast<unsigned>(std::min<size_t>(count, 255)));
      numbers += hex;
      continue;
    }
    // "%%" is a literal percent sign: the second one is skipped, so one '%' is counted and kept.
    if (c == '%' && i + 1 < l.text.size() && l.text[i + 1] == '%') ++i;
    // Only bytes that start a UTF-8 sequence add to the count, so the length is in characters.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;  // characters, not bytes
    literal.push_back(c);
  }
  flush();
  char len[8];
  // The length is a single byte, so counts above 255 are cut to 255.
  std::snprintf(len, sizeof len, "\\'%02x", static_cast<unsigned>(std::min<size_t>(count, 255)));
  out_ += "{";
  Word("leveltext");
  out_ += len;
  out_ += text;
  out_ += ";}{";
  Word("levelnumbers");
  out_ += numbers;
  out_ += ";}";
  // The label's character formatting goes inside the level group, after \levelnumbers.
  if (l.label_style >= 0) CharFormat(TextStyleAt(l.label_style));
  Word("fi", l.first_indent);
  Word("li", l.left_indent);
  out_ += "}\n";
}

// The item's label as text, for readers without lists.
void Writer::LabelOut(const Paragraph& p) {
  // Without a numbering in progress the label is empty, but the listtext group is still written.
  const std::string label = numbering_ ? numbering_->Next(p) : std::string();
  const ListLevel* l = ListLevelOf(doc_, p.list, p.list_level);
  // The label takes the first run's style (or style 0 for an empty paragraph). The level's own
  // label style wins, unless its font is a symbol font.
  int style = p.runs.empty() ? 0 : p.runs.front().style;
  // A symbol font's bullet is written as the character it draws.
  if (l->label_style >= 0 && !IsSymbolFontName(TextStyleAt(l->label_style).font_name)) style = l->label_style;
  out_ += "{";
  Word("listtext");
  Word("pard");
  Word("plain");
  CharFormat(TextStyleAt(style));
  out_.push_back(' ');
  Text(label);
  // The separator after the label matches the level's follow setting; "nothing" writes none.
  if (l->follow == LabelFollow::kTab) {
    out_ += "\\tab";
  } else if (l->follow == LabelFollow::kSpace) {
    out_.push_back(' ');
  }
  out_ += "}";
}

// ---------------------------------------------------------------- tables

void Writer::RowProps(const Table& t, size_t row, const std::vector<long long>& right_edges) {
  const Row& r = t.rows[row];
  Word("trowd");
  // \trgaph is set to the horizontal cell padding, and the row starts at the left edge (\trleft0).
  Word("trgaph", PxToTwips(t.cell_padding_h));
  Word("trleft", 0);
  if (t.alignment == Alignment::kCenter) Word("trqc");
  if (t.alignment == Alignment::kRight) Word("trqr");
  if (r.height != 0) Word("trrh", r.height);
  if (r.header) Word("trhdr");
  if (r.keep) Word("trkeep");
  // The table's outer border goes on all four sides; the inner horizontal and vertical lines use
  // the cell border.
  const char* const table_sides[] = {"trbrdrt", "trbrdrl", "trbrdrb", "trbrdrr"};
  for (const char* side : table_sides) {
    Word(side);
    BorderSpec(t.border);
  }
  Word("trbrdrh");
  BorderSpec(t.cell_border);
  Word("trbrdrv");
  BorderSpec(t.cell_border);
  // RTF width types: 1 auto, 2 fiftieths of a percent (50% gives 2500), 3 twips.
  switch (t.width.unit) {
    case PreferredWidth::Unit::kAuto: Word("trftsWidth", 1); break;
    case PreferredWidth::Unit::kPercent:
      Word("trftsWidth", 2);
      Word("trwWidth", Clamped(t.width.value * 50));
      break;
    case PreferredWidth::Unit::kPixels:
      Word("trftsWidth", 3);
      Word("trwWidth", PxToTwips(t.width.value));
      break;
  }
  const long long ph = PxToTwips(t.cell_padding_h), pv = PxToTwips(t.cell_padding_v);
  Word("trpaddl", ph);
  Word("trpaddr", ph);
  Word("trpaddt", pv);
  Word("trpaddb", pv);
  // Unit 3 makes the padding values above count as twips.
  Word("trpaddfl", 3);
  Word("trpaddfr", 3);
  Word("trpaddft", 3);
  Word("trpaddfb", 3);
  // Cell spacing is written only when one direction is non-zero.
  if (t.cell_spacing_h > 0 || t.cell_spacing_v > 0) {
    const long long sh = PxToTwips(t.cell_spacing_h), sv = PxToTwips(t.cell_spacing_v);
    Word("trspdl", sh);
    Word("trspdr", sh);
    Word("trspdt", sv);
    Word("trspdb", sv);
    Word("trspdfl", 3);
    Word("trspdfr", 3);
    Word("trspdft", 3);
    Word("trspdfb", 3);
  }
  for (size_t c = 0; c < r.cells.size(); ++c) {
    const Cell& cell = r.cells[c];
    switch (cell.valign) {
      case VerticalAlignment::kTop: Word("clvertalt"); break;
      case VerticalAlignment::kCenter: Word("clvertalc"); break;
      case VerticalAlignment::kBottom: Word("clvertalb"); break;
    }
    if (cell.h_merge == CellMerge::kFirst) Word("clmgf");
    if (cell.h_merge == CellMerge::kContinue) Word("clmrg");
    if (cell.v_merge == CellMerge::kFirst) Word("clvmgf");
    if (cell.v_merge == CellMerge::kContinue) Word("clvmrg");
    // Cells without their own borders get the borders ExpectedCellBorders gives for their place.
    // Those are written only when a side is visible.
    const CellBorders b = cell.borders ? *cell.borders : ExpectedCellBorders(t, row, c);
    if (cell.borders || b.left.visible() || b.top.visible() || b.right.visible() || b.bottom.visible()) {
      Word("clbrdrt");
      BorderSpec(b.top);
      Word("clbrdrl");
      BorderSpec(b.left);
      Word("clbrdrb");
      BorderSpec(b.bottom);
      Word("clbrdrr");
      BorderSpec(b.right);
    }
    if (cell.background) Word("clcbpat", ColorIndex(*cell.background));
    if (cell.padding) {
      // Word reads \clpadl as the top and \clpadt as the left padding.
      Word("clpadl", PxToTwips(cell.padding->left));
      Word("clpadt", PxToTwips(cell.padding->top));
      Word("clpadr", PxToTwips(cell.padding->right));
      Word("clpadb", PxToTwips(cell.padding->bottom));
      Word("clpadfl", 3);
      Word("clpadft", 3);
      Word("clpadfr", 3);
      Word("clpadfb", 3);
    }
    switch (cell.width.unit) {
      case PreferredWidth::Unit::kAuto: Word("clftsWidth", 1); break;
      case PreferredWidth::Unit::kPercent:
        Word("clftsWidth", 2);
        Word("clwWidth", Clamped(cell.width.value * 50));
        break;
      case PreferredWidth::Unit::kPixels:
        Word("clftsWidth", 3);
        Word("clwWidth", PxToTwips(cell.width.value));
        break;
    }
    // Right edges are cumulative from the row's left edge, as TableOut worked them out.
    Word("cellx", right_edges[c]);
  }
}

void Writer::TableOut(const Table& t, int level, double avail) {
  // The table width in twips is the width available, a percentage of it, or the pixel width
  // converted, and never less than 1.
  double table_w = avail;
  if (t.width.unit == PreferredWidth::Unit::kPercent) table_w = avail * t.width.value / 100.0;
  if (t.width.unit == PreferredWidth::Unit::kPixels) table_w = t.width.value * kTwipsPerPixel;
  if (table_w < 1) table_w = 1;

  for (size_t r = 0; r < t.rows.size(); ++r) {
    const Row& row = t.rows[r];
    // Widths in twips: preferred widths shared out in proportion over the
    // table's width; cells without one share what is left.
    std::vector<double> w(row.cells.size(), 0);
    double fixed = 0;
    size_t autos = 0;
    for (size_t c = 0; c < row.cells.size(); ++c) {
      const PreferredWidth& pw = row.cells[c].width;
      // Negative preferred widths count as 0.
      if (pw.unit == PreferredWidth::Unit::kPixels) w[c] = std::max(0.0, pw.value) * kTwipsPerPixel;
      if (pw.unit == PreferredWidth::Unit::kPercent) w[c] = table_w * std::max(0.0, pw.value) / 100.0;
      if (pw.unit == PreferredWidth::Unit::kAuto) ++autos;
      fixed += w[c];
    }
    if (autos > 0) {
      // Auto cells share what is left, at least 300 twips each. With 9000 available, one 50% cell
      // (4500) and two auto cells, each auto cell gets 2250.
      const double share = std::max(table_w - fixed, 300.0 * autos) / autos;
      for (size_t c = 0; c < row.cells.size(); ++c) {
        if (row.cells[c].width.unit == PreferredWidth::Unit::kAuto) w[c] = share;
      }
      fixed += share * autos;
    }
    // Scales all widths so they add up to the table width: 80% and 40% of 9000 (7200 + 3600)
    // become 6000 and 3000.
    if (fixed > 0) {
      for (double& x : w) x = x * table_w / fixed;
    }
    std::vector<long long> edges(row.cells.size());
    double x = 0;
    for (size_t c = 0; c < row.cells.size(); ++c) {
      x += w[c];
      // Each edge is at least one twip past the last one, and the first is at least 1, so a
      // zero-width cell still gets a distinct \cellx.
      edges[c] = std::max(Clamped(x), c > 0 ? edges[c - 1] + 1 : 1LL);
    }

    // Top-level rows state their properties before the cells; nested rows give them only at the
    // end.
    if (level == 1) RowProps(t, r, edges);
    out_.push_back('\n');
    for (size_t c = 0; c < row.cells.size(); ++c) {
      const Story& content = row.cells[c].content;
      // An empty cell still gets a \cell or \nestcell mark, so the number of cell marks matches
      // the \cellx count.
      if (content.blocks.empty()) {
        Word("pard");
        Word("plain");
        Word("intbl");
        Word("itap", level);
        Word(level == 1 ? "cell" : "nestcell");
        out_.push_back('\n');
      } else {
        // A cell's stories get the cell's width as their available width for nested tables.
        StoryBody(content, level, w[c]);
      }
    }
    if (level == 1) {
      // Word 2000 repeats the row's properties at its end.
      Word("pard");
      Word("plain");
      Word("intbl");
      Word("itap", 1);
      out_.push_back('{');
      RowProps(t, r, edges);
      Word("row");
      out_ += "}\n";
    } else {
      Word("pard");
      Word("plain");
      Word("intbl");
      Word("itap", level);
      // A nested row's properties live in an \*\nesttableprops group ending in \nestrow. The
      // {\nonesttables\par} group after it gives readers without nested tables a line break per
      // row.
      out_ += "{\\*";
      Word("nesttableprops");
      RowProps(t, r, edges);
      Word("nestrow");
      out_ += "}{";
      Word("nonesttables");
      Word("par");
      out_ += "}\n";
    }
  }
}

// ---------------------------------------------------------------- document

std::string Writer::Run() {
  const StyleSheet& ss = doc_.styles;
  // Character style numbers start after the last paragraph style: with 3 paragraph styles, text
  // style 0 is \cs3.
  first_char_style_ = ss.para_styles.size();

  // Fonts and colours first: their tables come before everything else.
  for (const TextStyle& t : ss.text_styles) {
    FontIndex(t.font_name);
    ColorIndex(t.color);
    if (t.background) ColorIndex(*t.background);
  }
  CollectColors(doc_.body);
  if (opt_.header_footer) {
    CollectColors(doc_.header);
    CollectColors(doc_.footer);
  }

  // The body goes to a buffer of its own so the tables above it are complete.
  std::string head;
  // out_ now collects the body, while the finished head text is kept aside in `head`. Both are
  // joined in order at the end.
  std::swap(out_, head);
  const PageSetup& pg = doc_.page;
  // Text width between the margins in twips, at least 1. Tables measure their percentages and auto
  // widths from it.
  const double text_w = std::max(1.0, pg.text_width_mm() * 1440.0 / 25.4);
  text_w_ = text_w;
  // Header, footer and body number their lists separately.
  ListNumbering header_numbers(doc_), footer_numbers(doc_), body_numbers(doc_);
  // Header and footer are written only when requested and not empty.
  if (opt_.header_footer && !doc_.header.empty()) {
    out_ += "{";
    Word("header");
    out_.push_back('\n');
    numbering_ = &header_numbers;
    StoryBody(doc_.header, 0, text_w);
    out_ += "}\n";
  }
  if (opt_.header_footer && !doc_.footer.empty()) {
    out_ += "{";
    Word("footer");
    out_.push_back('\n');
    numbering_ = &footer_numbers;
    StoryBody(doc_.footer, 0, text_w);
    out_ += "}\n";
  }
  numbering_ = &body_numbers;
  StoryBody(doc_.body, 0, text_w);
  // Nothing is numbered after this; LabelOut then falls back to an empty label.
  numbering_ = nullptr;
  std::string body;
  // The body moves into `body` and out_ gets the head buffer back, so the tables are written after
  // everything that could add to them.
  std::swap(out_, body);
  std::swap(out_, head);
  out_.reserve(body.size() + 4096);

  out_ += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
  for (size_t i = 0; i < fonts_.size(); ++i) {
    out_ += "{";
    Word("f", static_cast<long long>(i));
    // Fonts are written without a family or charset hint other than 0.
    Word("fnil");
    Word("fcharset", 0);
    out_.push_back(' ');
    Text(fonts_[i]);
    out_ += ";}";
  }
  // The ';' right after \colortbl is the empty entry 0, so written colours start at index 1.
  out_ += "}\n{\\colortbl;";
  for (const Color& c : colors_) {
    Word("red", c.r);
    Word("green", c.g);
    Word("blue", c.b);
    out_.push_back(';');
  }
  out_ += "}\n{\\stylesheet";
  for (size_t i = 0; i < ss.para_styles.size(); ++i) {
    out_ += "{";
    Word("s", static_cast<long long>(i));
    ParaFormat(ss.para_styles[i]);
    // Each paragraph style is followed by itself.
    Word("snext", static_cast<long long>(i));
    out_.push_back(' ');
    // Nameless paragraph styles are named by their number; text styles are always named "Text
    // Style N".
    Text(ss.para_styles[i].name.empty() ? "Paragraph Style " + std::to_string(i) : ss.para_styles[i].name);
    out_ += ";}\n";
  }
  for (size_t i = 0; i < ss.text_styles.size(); ++i) {
    out_ += "{\\*";
    Word("cs", static_cast<long long>(first_char_style_ + i));
    // \additive marks the character style as applying on top of the paragraph style's formatting.
    Word("additive");
    CharFormat(ss.text_styles[i]);
    out_ += " Text Style " + std::to_string(i) + ";}\n";
  }
  out_ += "}\n";
  ListTables();
  out_ += "{\\*\\generator ";
  out_ += kOwnGenerator;
  out_ += ";}\n";

  if (doc_.page_color) {
    // Word's page colour: the fill of the background shape, shown on every
    // sheet. The value is a Windows COLORREF (red in the low byte).
    const Color c = *doc_.page_color;
    // Red 255, green 128 and blue 0 give 255 + 32768 + 0 = 33023.
    const long long colorref = c.r + c.g * 256LL + c.b * 65536LL;
    // \viewbksp1 makes the background shape shown in the view.
    Word("viewbksp", 1);
    out_ += "\n{\\*\\background{\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv ";
    out_ += std::to_string(colorref);
    out_ += "}}}}}\n";
  }

  // Page size and margins are written twice: as document properties and as section properties
  // after \sectd.
  if (opt_.page_setup) {
    const bool wide = pg.orientation == Orientation::kLandscape;
    const long long w = MmToTwips(pg.page_width_mm()), h = MmToTwips(pg.page_height_mm());
    Word("paperw", w);
    Word("paperh", h);
    Word("margl", MmToTwips(pg.margin_left_mm));
    Word("margr", MmToTwips(pg.margin_right_mm));
    Word("margt", MmToTwips(pg.margin_top_mm));
    Word("margb", MmToTwips(pg.margin_bottom_mm));
    if (wide) Word("landscape");
    Word("sectd");
    Word("pgwsxn", w);
    Word("pghsxn", h);
    Word("marglsxn", MmToTwips(pg.margin_left_mm));
    Word("margrsxn", MmToTwips(pg.margin_right_mm));
    Word("margtsxn", MmToTwips(pg.margin_top_mm));
    Word("margbsxn", MmToTwips(pg.margin_bottom_mm));
    Word("headery", MmToTwips(pg.header_mm));
    Word("footery", MmToTwips(pg.footer_mm));
    if (wide) Word("lndscpsxn");
    out_.push_back('\n');
  }
  // Note settings are written only when the body holds notes; notes in the header or footer do not
  // count.
  if (!NotesInOrder(doc_.body).empty()) {
    // Footnotes and endnotes; endnotes at the end, numbered i, ii, iii.
    Word("fet", 2);
    Word("aenddoc");
    Word("aftnnrlc");
    out_.push_back('\n');
  }
  out_ += body;
  out_ += "}";
  // The buffer is moved out, so the writer is meant for one Run() call.
  return std::move(out_);
}

}  // namespace
}  // namespace rtf

std::string WriteRtf(const Document& doc, const RtfWriteOptions& options) {
  rtf::Writer w(doc, options);
  return w.Run();
}

}  // namespace tav
