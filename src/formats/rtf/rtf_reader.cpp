/*
 * Reads RTF into the document model: ReadRtf runs the parser with a Builder as its listener, then
 * asks the Builder to Finish. The Builder keeps a stack of States, one per open group, naming the
 * destination that takes the group's words and text (body text, font, colour and style tables,
 * list tables, a picture, a field instruction, the background shape) and the character and
 * paragraph formatting in force. Each state also points at a StoryCtx (the body, a header or
 * footer, a note) where paragraphs and tables are built as \par, \cell and \row arrive. Runs and
 * paragraphs carry interned format ids while reading; Finish maps them to the model's text and
 * paragraph styles, merging equal ones, and fills in the page set-up.
 */
#include "formats/rtf/rtf_reader.h"

#include "formats/rtf/code_pages.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/ci_string.h"
#include "common/encoding.h"
#include "formats/rtf/code_pages.h"
#include "formats/rtf/rtf_format.h"
#include "formats/rtf/rtf_parser.h"

namespace tav {
namespace rtf {
namespace {

// The deepest table nesting kept: RowLevel, \nestcell, \nestrow, \tavsplit and EnsureDepth all
// clamp their level to it.
constexpr size_t kMaxTableLevels = 32;
// How many \sbasedon steps Flatten follows; past this depth an entry contributes only its own ops.
constexpr size_t kMaxStyleChain = 32;

// No length on a page is longer than the longest paper (Word allows 22
// inches): longer ones, up to the limits of a 32-bit parameter, are cut to
// that, so that nothing computed from them overflows further on.
constexpr int32_t kMaxLengthTwips = 31680;
// The width a cell gets whose right edge is not past the one before it.
constexpr int64_t kMinCellTwips = kTwipsPerPixel;

// Every length word passes through here, so one value can never exceed the longest paper:
// \li2000000 becomes 31680 and \fi-40000 becomes -31680.
int32_t Length(int32_t twips) { return std::clamp(twips, -kMaxLengthTwips, kMaxLengthTwips); }

// ------------------------------------------------------------ formatting

struct CharFormat {
  int32_t font = -1;  // -1: the document's default font
  // Half points as \fs gives them: the default 24 is 12 pt once ToTextStyle halves it.
  int32_t size = 24;  // half points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  bool caps = false;
  bool overline = false;
  bool hidden = false;
  Script script = Script::kNormal;
  int32_t fg = 0;  // colour table index; 0 is automatic
  int32_t bg = 0;  // 0: none
  // Set by \cs after the style's ops are applied; Finish prefers that numbered character style
  // when its formatting matches.
  int32_t cs = -1; // character style number
  // Every field takes part, so two formats that differ only in `cs` get different ids from CharId.
  bool operator==(const CharFormat&) const = default;
};

// Combines every field compared by operator==, so equal formats always hash alike; numbers by
// multiply-and-xor, the flags packed into one word.
struct CharFormatHash {
  size_t operator()(const CharFormat& c) const {
    uint64_t h = static_cast<uint32_t>(c.font);
    h = h * 1000003u ^ static_cast<uint32_t>(c.size);
    h = h * 1000003u ^ static_cast<uint32_t>(c.fg);
    h = h * 1000003u ^ static_cast<uint32_t>(c.bg);
    h = h * 1000003u ^ static_cast<uint32_t>(c.cs);
    // Flag layout: bold in bit 0 up to hidden in bit 6, the script from bit 7 on.
    const uint32_t bits = c.bold | c.italic << 1 | c.underline << 2 | c.strike << 3 | c.caps << 4 |
                          c.overline << 5 | c.hidden << 6 | static_cast<uint32_t>(c.script) << 7;
    return static_cast<size_t>(h * 1000003u ^ bits);
  }
};

// One hashing step: xor the value in, then multiply by a fixed 64-bit odd constant; used by the
// paragraph and style hashes below.
inline void Mix(uint64_t& h, uint64_t v) { h = (h ^ v) * 0x100000001b3ull; }

// The paragraph formatting of a group; lengths are twips already clamped by Length.
struct ParaFormat {
  Alignment align = Alignment::kLeft;
  int32_t li = 0, ri = 0, fi = 0, sb = 0, sa = 0, sl = 0;
  bool slmult = false;
  bool keepn = false;
  bool keep = false;
  bool widctlpar = false;
  bool pagebb = false;
  // The \s number in force; Finish looks it up to reuse or name a paragraph style.
  int32_t style = 0;
  // Together with itap, decides which open table a finished paragraph goes into: no \intbl means
  // depth 0, the story itself.
  bool intbl = false;
  // The table nesting level from \itap; unclamped here, readers take at least 1 (or 2 for nested
  // rows) and cap it at kMaxTableLevels.
  int32_t itap = 1;
  // The list: RTF's \ls and \ilvl, or the model's list number made of an
  // old-style \pn group. None of them is part of a paragraph style.
  int32_t ls = 0;
  // Clamped by ApplyFormat to the model's level range.
  int32_t ilvl = 0;
  // A model list number from PnList; 0 means none.
  int32_t pn = 0;
  // Used by the ParaId map and its last-entry shortcut.
  bool operator==(const ParaFormat&) const = default;
};

// Hashes only a subset of fields: ls, ilvl and pn are left out, which is consistent since ParaId
// only hashes StyleKey results where they are zero.
struct ParaFormatHash {
  size_t operator()(const ParaFormat& p) const {
    uint64_t h = 0xcbf29ce484222325ull;
    for (int32_t v : {static_cast<int32_t>(p.align), p.li, p.ri, p.fi, p.sb, p.sa, p.sl, p.style, p.itap}) {
      Mix(h, static_cast<uint32_t>(v));
    }
    // The six flags packed into one value, one bit each.
    Mix(h, p.slmult | p.keepn << 1 | p.pagebb << 2 | p.intbl << 3 | p.keep << 4 | p.widctlpar << 5);
    return static_cast<size_t>(h);
  }
};

// Folding the model's styles: TextStyle as a whole, ParaStyle without its name.
struct TextStyleHash {
  // Size counts in quarter points (size_pt times 4, truncated); hidden is not hashed, which only
  // makes more styles share a bucket.
  size_t operator()(const TextStyle& t) const {
    uint64_t h = std::hash<std::string>{}(t.font_name);
    // E.g. 10.5 pt hashes as 42.
    Mix(h, static_cast<uint64_t>(t.size_pt * 4));
    Mix(h, t.bold | t.italic << 1 | t.underline << 2 | t.strike << 3 | t.all_caps << 4 | t.overline << 5 |
               static_cast<uint32_t>(t.script) << 6);
    Mix(h, static_cast<uint32_t>(t.color.r << 16 | t.color.g << 8 | t.color.b));
    // Bit 24 marks a present background so that a black one (hashing 1<<24) differs from none (0).
    Mix(h, t.background ? static_cast<uint32_t>(1 << 24 | t.background->r << 16 | t.background->g << 8 |
                                                t.background->b)
                        : 0u);
    return static_cast<size_t>(h);
  }
};

// Leaves the name out on purpose, matching SameParaFormatting, so styles alike in all but name
// meet in one bucket and compare equal.
struct ParaStyleHash {
  size_t operator()(const ParaStyle& p) const {
    uint64_t h = 0xcbf29ce484222325ull;
    for (int v : {static_cast<int>(p.alignment), p.left_indent, p.right_indent, p.first_indent, p.space_before,
                  p.space_after, p.line_spacing}) {
      Mix(h, static_cast<uint32_t>(v));
    }
    Mix(h, p.line_multiple | p.keep_with_next << 1 | p.page_break_before << 2 | p.keep_together << 3 |
               p.widow_control << 4);
    return static_cast<size_t>(h);
  }
};
// The equality of Finish's paragraph map: formatting alone decides, so the first style added with
// a given formatting keeps its name.
struct SameParaFormatting {
  bool operator()(const ParaStyle& a, const ParaStyle& b) const { return a.SameFormatting(b); }
};

// Applies one character or paragraph formatting word. Returns false when
// `kw` is not one. Toggles and flags arrive with value 1 (0 for "off").
bool ApplyFormat(Kw kw, int32_t v, CharFormat& c, ParaFormat& p) {
  // Words that are not character or paragraph formatting fall to the default and return false,
  // letting callers try table and document words next.
  switch (kw) {
    // Resets every character field, font, size and character style included.
    case Kw::kPlain: c = CharFormat{}; return true;
    case Kw::kB: c.bold = v != 0; return true;
    case Kw::kI: c.italic = v != 0; return true;
    // Every underline kind folds into one flag; the model has only plain underline.
    case Kw::kUl: case Kw::kUld: case Kw::kUldb: case Kw::kUlw: case Kw::kUldash: case Kw::kUldashd:
    case Kw::kUldashdd: case Kw::kUlth: case Kw::kUlwave: case Kw::kUlthd: case Kw::kUlhwave:
    case Kw::kUluldbwave: case Kw::kUlldash: case Kw::kUlthdash: case Kw::kUlthdashd:
    case Kw::kUlthdashdd: case Kw::kUlthldash:
      c.underline = v != 0;
      return true;
    // Clears the flag whatever its parameter.
    case Kw::kUlnone: c.underline = false; return true;
    case Kw::kStrike: case Kw::kStriked: c.strike = v != 0; return true;
    case Kw::kCaps: c.caps = v != 0; return true;
    case Kw::kV: c.hidden = v != 0; return true;
    case Kw::kTavoverline: c.overline = v != 0; return true;
    case Kw::kF: c.font = v; return true;
    // Keeps the size positive and bounded: \fs0 becomes 1 half point, \fs99999 becomes 3276.
    case Kw::kFs: c.size = std::clamp<int32_t>(v, 1, 3276); return true;
    case Kw::kCf: c.fg = v; return true;
    // Three words share one background field; the last one read wins.
    case Kw::kCb: case Kw::kHighlight: case Kw::kChcbpat: c.bg = v; return true;
    case Kw::kSuper: c.script = Script::kSuperscript; return true;
    case Kw::kSub: c.script = Script::kSubscript; return true;
    case Kw::kNosupersub: c.script = Script::kNormal; return true;
    // Resets the whole paragraph format, table membership, style and list included: text after
    // \pard is outside any table until \intbl comes again.
    case Kw::kPard: p = ParaFormat{}; return true;
    case Kw::kQl: p.align = Alignment::kLeft; return true;
    case Kw::kQc: p.align = Alignment::kCenter; return true;
    case Kw::kQr: p.align = Alignment::kRight; return true;
    // Distributed alignment is read as justified.
    case Kw::kQj: case Kw::kQd: p.align = Alignment::kJustify; return true;
    case Kw::kLi: case Kw::kLin: p.li = Length(v); return true;
    case Kw::kRi: case Kw::kRin: p.ri = Length(v); return true;
    case Kw::kFi: p.fi = Length(v); return true;
    case Kw::kSb: p.sb = Length(v); return true;
    case Kw::kSa: p.sa = Length(v); return true;
    case Kw::kSl: p.sl = Length(v); return true;
    case Kw::kSlmult: p.slmult = v != 0; return true;
    case Kw::kKeepn: p.keepn = v != 0; return true;
    case Kw::kKeep: p.keep = v != 0; return true;
    // These two ignore the parameter: the word itself says on or off.
    case Kw::kWidctlpar: p.widctlpar = true; return true;
    case Kw::kNowidctlpar: p.widctlpar = false; return true;
    case Kw::kPagebb: p.pagebb = v != 0; return true;
    // Always on: RTF has no \intbl0, only \pard to clear it.
    case Kw::kIntbl: p.intbl = true; return true;
    case Kw::kItap: p.itap = v; return true;
    case Kw::kLs: p.ls = v; return true;
    // E.g. \ilvl20 becomes the last level and \ilvl-1 becomes 0.
    case Kw::kIlvl: p.ilvl = std::clamp(v, 0, kMaxListLevels - 1); return true;
    default: return false;
  }
}

// The paragraph formatting that makes a paragraph style (no table state).
ParaFormat StyleKey(ParaFormat p) {
  // Clears table and list state so a paragraph inside a table or in a list shares its id with an
  // identical one outside.
  p.intbl = false;
  p.itap = 1;
  p.ls = p.ilvl = p.pn = 0;
  return p;
}

// ------------------------------------------------------------ lists

// No hostile file makes more of these than a document can use.
constexpr size_t kMaxLists = 4096;
// Byte cap on the collected \leveltext and \levelnumbers of one level.
constexpr size_t kMaxLevelText = 256;

// One \listlevel as read: its model level plus the formatting words and raw text that EndListLevel
// turns into a template and a label style.
struct RawLevel {
  ListLevel level;
  CharFormat chr;
  ParaFormat para;
  // True once a character word actually changed `chr`; only then does the level get a label style.
  bool has_chr = false;
  std::string text;     // \leveltext as read: control bytes kept
  // Each byte is a 1-based position in `text` where a level placeholder sits; LevelTemplate keeps
  // placeholders only at listed positions.
  std::string numbers;  // \levelnumbers: offsets into it
};

// A \list being read; EndList moves its definition into lists_.
struct RawList {
  ListDefinition def;
  std::vector<RawLevel> levels;
};

// A \listoverride being read: `list_id` names the list, `ls` the number paragraphs use, and each
// \lfolevel adds one start_at entry, empty unless \listoverridestartat came.
struct RawOverride {
  int32_t list_id = 0;
  int32_t ls = 0;
  std::vector<std::optional<int>> start_at;
};

// An old-style \pn paragraph number.
struct PnFormat {
  // The number format, start, label font and the text before and after the number, filled by \pn
  // words and \pntxtb / \pntxta groups.
  NumberFormat format = NumberFormat::kDecimal;
  int32_t start = 1;
  int32_t font = -1;
  std::string before, after;
  // PnList compares with this so identical \pn groups share one list.
  bool operator==(const PnFormat&) const = default;
};

// Maps \levelnfc codes to the model's formats; any code not listed reads as decimal.
NumberFormat FormatOfNfc(int32_t nfc) {
  switch (nfc) {
    case 1: return NumberFormat::kUpperRoman;
    case 2: return NumberFormat::kLowerRoman;
    case 3: return NumberFormat::kUpperLetter;
    case 4: return NumberFormat::kLowerLetter;
    case 5: return NumberFormat::kOrdinal;
    case 23: return NumberFormat::kBullet;
    case 255: return NumberFormat::kNone;
    default: return NumberFormat::kDecimal;
  }
}

// A case-insensitive prefix match, so any name beginning with one of the three counts.
bool IsSymbolFont(std::string_view name) {
  for (std::string_view f : {"Symbol", "Wingdings", "Webdings"}) {
    if (name.size() >= f.size() && EqualsIgnoreCase(name.substr(0, f.size()), f)) return true;
  }
  return false;
}

// One UTF-8 character of `s` from `i` (a broken sequence reads byte by byte).
char32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  const size_t len = b0 < 0x80 ? 1 : b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 1;
  // A stray continuation byte, or a sequence cut by the end of `s`, returns that single byte and
  // moves one on.
  if (len == 1 || i + len > s.size()) {
    ++i;
    return b0;
  }
  // Keeps the lead byte's payload bits: mask 0x1F for two bytes, 0x0F for three, 0x07 for four.
  char32_t cp = b0 & (0x7F >> len);
  for (size_t k = 1; k < len; ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += len;
  return cp;
}

// The model's label template ("%1.%2.") of a \leveltext: a length, then that
// many characters where the bytes 0..8 stand for the numbers of levels 1..9
// (at the offsets \levelnumbers lists, when it lists any). Characters of a
// symbol font become the private-use characters that font maps.
std::string LevelTemplate(std::string_view raw, std::string_view numbers, bool symbol) {
  std::string out;
  // No \leveltext gives an empty template.
  if (raw.empty()) return out;
  // The first character is the length; a writer that leaves it out starts
  // with the text itself, up to the ";".
  size_t i = 0;
  // SIZE_MAX stands for "no length character": the loop then runs until ";" or the end.
  size_t count = SIZE_MAX;
  const char32_t first = NextCodePoint(raw, i);
  // E.g. raw bytes 02 00 2E: count 2, then byte 0 gives "%1" and "." is kept, so the template is
  // "%1.".
  if (first < 0x20) {
    count = first;
  } else if (first < 0x80) {
    // Printable ASCII first means there was no length; read again from the start.
    i = 0;
  }
  // Decided before the loop because count is not touched inside it.
  const bool counted = count != SIZE_MAX;
  // `pos` counts characters from 1, the same positions \levelnumbers uses.
  for (size_t pos = 1; pos <= count && i < raw.size(); ++pos) {
    const char32_t cp = NextCodePoint(raw, i);
    if (!counted && cp == ';') break;
    // A byte below the level count is a placeholder: byte k becomes "%k+1". With numbers 01 and
    // text 03 00 2E 01, only position 1 is listed, so the result is "%1." and the byte at position
    // 3 is dropped.
    if (cp < static_cast<char32_t>(kMaxListLevels)) {
      const bool listed = numbers.empty() || numbers.find(static_cast<char>(pos)) != std::string_view::npos;
      if (listed) out += "%" + std::to_string(cp + 1);
      continue;
    }
    // Other control characters carry no text; a tab is kept.
    if (cp < 0x20 && cp != '\t') continue;
    if (cp == '%') {
      // A literal percent is doubled so it cannot read as a placeholder.
      out += "%%";
    } else if (symbol && cp >= 0x20 && cp <= 0xFF) {
      // E.g. 0xB7 in a symbol font becomes U+F0B7.
      AppendUtf8(out, 0xF000 + cp);
    } else {
      AppendUtf8(out, cp);
    }
  }
  return out;
}

// ------------------------------------------------------------ tables

struct RawBorder {
  // Unset borders become BorderStyle::kNone in MakeBorder.
  BorderStyle style = BorderStyle::kNone;
  // From \brdrw; MakeBorder raises positive widths to at least 5 twips.
  int32_t width = 0;  // twips
  // A colour table index; ColorAt maps 0 and unknown indices to nothing, then black.
  int32_t color = 0;
  // Set when a border word selected this side, even before any style word.
  bool set = false;
};

// One cell of a row definition: cl* words fill RowDef::pending, and \cellx copies it into `cells`.
struct CellDef {
  // The cell's right edge in twips; EndRow derives widths from successive edges.
  int32_t cellx = 0;
  int32_t width_unit = 0;  // \clftsWidth; 0: not given
  int32_t width = 0;
  // Colour table indices and the \clshdng value; -1 means no shading was given.
  int32_t cbpat = 0, cfpat = 0, shading = -1;
  VerticalAlignment valign = VerticalAlignment::kTop;
  CellMerge h_merge = CellMerge::kNone;
  CellMerge v_merge = CellMerge::kNone;
  RawBorder borders[4];  // left, top, right, bottom
  // Cell paddings in twips; -1 marks a side not given.
  int32_t pad[4] = {-1, -1, -1, -1};
};

// Indexes the border, padding and spacing arrays; the first four are shared by cells and rows.
enum Side { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3, kInsideH = 4, kInsideV = 5 };

// The current definition of one table level's rows: \trowd resets it and rows keep using it until
// the next \trowd.
struct RowDef {
  std::vector<CellDef> cells;
  // The cell whose words are being read, up to its \cellx.
  CellDef pending;
  RawBorder borders[6];  // left, top, right, bottom, inside horizontal, inside vertical
  // Half the gap between cells from \trgaph; used as horizontal padding when \trpaddl is absent.
  int32_t gaph = -1;
  int32_t pad[4] = {-1, -1, -1, -1};
  int32_t spacing[4] = {-1, -1, -1, -1};
  int32_t width_unit = 0;
  int32_t width = 0;
  int32_t left = 0;
  Alignment align = Alignment::kLeft;
  int32_t height = 0;
  bool header = false;
  bool keep = false;
};

// One open table level: the table built so far, whether its table-wide properties are set, the
// cells of the row in progress and the story of the cell in progress.
struct Level {
  Table table;
  // Table-wide properties come from the first row to end, then stay.
  bool has_props = false;
  std::vector<Cell> row_cells;
  Story cell;
};

// One story being read: the body, a header or a footer.
struct StoryCtx {
  Story story;
  // The paragraph in progress; its runs hold character format ids until Finish remaps them.
  Paragraph pending;       // runs carry character format ids until Finish()
  // Set by any text or run since the paragraph last ended; decides whether \sect, a note's end or
  // FinishStory produce a paragraph.
  bool pending_content = false;
  // Lets EndCell and a closing note add a paragraph after a nested table, which they otherwise
  // leave out.
  bool pard_after_row = false;  // a \pard came after the last row closed
  // The open tables, outermost first; Container(c, d) reaches the current cell of level d.
  std::vector<Level> levels;
  // Indexed by level - 1 and grown by Def as levels appear.
  std::vector<RowDef> row_defs;
  StoryKind kind = StoryKind::kBody;
  // 0 for \header, \headerr and their footer twins, 1 for the left-page variant, 2 for the
  // first-page one.
  int rank = 0;  // which header variant; lower wins
  // A \footnote group: its story becomes a note run at the reference.
  bool note = false;
  // \ftnalt inside the note makes it an endnote.
  NoteKind note_kind = NoteKind::kFootnote;
  // Captured when \footnote opens so the reference carries the formatting in force there.
  int note_style = 0;  // the reference's character format id
  // The runs of the pending paragraph's \listtext (first, past the last):
  // dropped when the paragraph turns out to be a list item.
  size_t label_begin = SIZE_MAX;
  size_t label_end = SIZE_MAX;
};

// Order matters: OnDestination sends every destination from kListTable on to OnListDestination
// with a >= test, so list destinations must stay last.
enum class Dest : uint8_t {
  kText,
  kFontTable,
  kColorTable,
  kStyleSheet,
  kStyleEntry,
  kPict,
  kGenerator,
  kNestTableProps,
  kFieldInst,  // a field's instruction: its text is kept apart
  kBackground,  // the page's background shape, down to its properties
  kShapeName,   // a shape property's name (\sn) ...
  kShapeValue,  // ... and its value (\sv)
  // The list table and its parts, the override table, an old-style \pn.
  kListTable,
  kList,
  kListLevel,
  kLevelText,
  kLevelNumbers,
  kListName,
  kOverrideTable,
  kOverride,
  kLfoLevel,
  kPn,
  kPnText,
};

// Each group starts with a copy of its parent's state; changes made inside a group vanish when it
// ends and the copy is popped.
struct State {
  Dest dest = Dest::kText;
  // Only the owning group runs the end-of-destination step in OnGroupEnd; nested groups inherit
  // `dest` with owner false.
  bool owner = false;        // this group opened `dest` (or a story)
  bool field_owner = false;  // this group is a \field
  bool label = false;        // this group is a \listtext or \pntext
  bool font_entry = false;   // this group is one font of the font table
  CharFormat chr;
  ParaFormat para;
  // Index into contexts_: 0 is the body, higher ones headers, footers and notes.
  uint32_t story = 0;
  // Inherited by nested groups, so a field's result text takes the field's link; -1 outside any
  // field.
  int32_t field = -1;  // the innermost open field (index into the builder's fields)
};

// A \field being read. Its result text takes `link`: the target of a
// HYPERLINK instruction, else the link of the text around the field.
struct FieldCtx {
  // All instruction text read so far, across every \fldinst group of the field.
  std::string instr;
  // The link in force around the field, kept when the instruction is not a hyperlink.
  std::string outer_link;
  std::string link;
};

// The whitespace that separates words of a field instruction.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// One argument of a field instruction from `at`: quoted ("...", up to the
// closing quote or the end) or a bare word. Inside it \\ stands for a
// backslash and \" for a quote; any other backslash is kept as it is.
std::string FieldArgument(std::string_view instr, size_t& at) {
  // On return `at` is just past the argument and its closing quote, if any.
  std::string out;
  const bool quoted = at < instr.size() && instr[at] == '"';
  // The opening quote is not part of the argument.
  if (quoted) ++at;
  while (at < instr.size()) {
    const char c = instr[at];
    // A quoted argument ends only at a quote; a bare word at the first blank.
    if (quoted ? c == '"' : IsBlank(c)) break;
    // E.g. the quoted text a \"b\" gives a "b", while \x stays as two characters.
    if (c == '\\' && at + 1 < instr.size() && (instr[at + 1] == '\\' || instr[at + 1] == '"')) {
      out.push_back(instr[at + 1]);
      at += 2;
      continue;
    }
    out.push_back(c);
    ++at;
  }
  // The closing quote is consumed so the caller's scan resumes after it.
  if (quoted && at < instr.size()) {
    ++at;  // the closing quote
  } else if (quoted) {
    while (!out.empty() && IsBlank(out.back())) out.pop_back();  // no closing quote: up to the end
  }
  return out;
}

// The target of a HYPERLINK field instruction: its address, "#name" for a
// place given with \l (after the address when there is one). Empty for
// other fields and for a link without a target.
std::string HyperlinkTarget(std::string_view instr) {
  // The first word runs to a blank, quote or backslash and must be HYPERLINK in any case.
  size_t at = 0;
  while (at < instr.size() && IsBlank(instr[at])) ++at;
  const size_t word = at;
  while (at < instr.size() && !IsBlank(instr[at]) && instr[at] != '"' && instr[at] != '\\') ++at;
  if (!EqualsIgnoreCase(instr.substr(word, at - word), "HYPERLINK")) return {};
  std::string target, place;
  bool has_target = false;
  // The rest is switches and arguments, read left to right.
  while (at < instr.size()) {
    if (IsBlank(instr[at])) {
      ++at;
      continue;
    }
    // A switch is a backslash followed by letters; only the first letter decides which it is.
    if (instr[at] == '\\' && at + 1 < instr.size() && std::isalpha(static_cast<unsigned char>(instr[at + 1]))) {
      const char sw = static_cast<char>(std::tolower(static_cast<unsigned char>(instr[at + 1])));
      at += 2;
      while (at < instr.size() && std::isalpha(static_cast<unsigned char>(instr[at]))) ++at;
      // \l, \o and \t take an argument; \h, \m and \n do not.
      if (sw == 'l' || sw == 'o' || sw == 't') {
        while (at < instr.size() && IsBlank(instr[at])) ++at;
        // Arguments of \o and \t are consumed too, so their text never becomes the target.
        std::string arg = FieldArgument(instr, at);
        if (sw == 'l') place = std::move(arg);
      }
      continue;
    }
    std::string arg = FieldArgument(instr, at);
    // Only the first bare argument is the address; later ones are read past.
    if (!has_target) {
      target = std::move(arg);
      has_target = true;
    }
  }
  // E.g. HYPERLINK "doc" \l "part" gives "doc#part"; HYPERLINK \l "top" gives "#top".
  if (!place.empty()) target += "#" + place;
  return target;
}

// Which RawBorder the following \brdrw, \brdrcf and style words write into, per OnTableWord and
// CurrentBorder.
enum class BorderTarget : uint8_t {
  kNone,
  kTable,  // + Side
  kCell,   // + Side (left..bottom)
};

// One group of the style sheet: \s, \cs, \ts or \ds set its type and number, and its formatting
// words become ops in reading order.
struct StyleEntry {
  enum Type : uint8_t { kPara, kChar, kOther } type = kPara;
  int32_t number = 0;
  // \sbasedon; -1 means no base.
  int32_t based_on = -1;
  std::string name;
  std::vector<std::pair<Kw, int32_t>> ops;
  // Resolved once: the base chain's ops, then ours.
  bool resolved = false;
  // Set while the base chain is being followed, so a style that leads back to itself stops there.
  bool resolving = false;
  std::vector<std::pair<Kw, int32_t>> flat;
};

// The picture being read: `depth` is the state count when \pict opened.
struct PictBuf {
  bool active = false;
  size_t depth = 0;
  Picture pic;
  // A high hex digit waiting for its partner, -1 when none; a lone last digit is dropped when the
  // buffer resets.
  int nibble = -1;
};

// Rounds to whole pixels at 15 twips each, with any positive length at least one pixel: 1 twip
// gives 1, 22 gives 29/15 = 1, 23 gives 2.
int32_t TwipsToPixels(int32_t twips) {
  if (twips <= 0) return 0;
  return std::max<int32_t>(1, (std::min(twips, kMaxLengthTwips) + 7) / 15);
}

// Rule widths and cell paddings keep the file's twips exactly.
double TwipsToExactPixels(int32_t twips) { return twips <= 0 ? 0.0 : std::min(twips, kMaxLengthTwips) / 15.0; }

// A preferred width given as \clftsWidth or \trftsWidth (3: twips, 2:
// fiftieths of a percent, up to the whole).
PreferredWidth WidthOf(int32_t unit, int32_t value) {
  // Fiftieths of a percent, capped at the whole: 2500 gives 50%, 9000 gives 100%.
  if (unit == 2) return PreferredWidth::Percent(std::clamp(value, 0, 5000) / 50.0);
  // Twips, capped at the longest length and turned into pixels exactly.
  if (unit == 3) return PreferredWidth::Pixels(std::clamp(value, 0, kMaxLengthTwips) / 15.0);
  // Unit 0, 1 or anything else is automatic.
  return PreferredWidth::Auto();
}

// Appends `text` to a name of at most `cap` bytes, leaving out tabs (which
// names cannot hold) and never cutting a UTF-8 sequence in two.
void AppendName(std::string& name, std::string_view text, size_t cap) {
  // Lengths come from the lead byte as in NextCodePoint.
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // Stops at the first character that would pass the cap, so the name never ends in half a
    // sequence.
    if (name.size() + len > cap) return;
    // A tab is skipped but still consumes its byte of `text`.
    if (text[i] != '\t') name.append(text.substr(i, len));
    i += len;
  }
}

// 1440 twips to the inch, rounded to a tenth of a millimetre: 1800 twips gives 317.5 tenths,
// rounded to 318, so 31.8 mm.
double TwipsToMm(int32_t twips) {
  return std::round(std::clamp(twips, 0, kMaxLengthTwips) * 254.0 / 1440.0) / 10.0;
}

// Kinds the model lacks (hairline, shadow, triple, wavy and the like) fall to single lines.
BorderStyle StyleOfBorderWord(Kw kw) {
  switch (kw) {
    case Kw::kBrdrnone: case Kw::kBrdrnil: case Kw::kBrdrtbl: return BorderStyle::kNone;
    case Kw::kBrdrdb: return BorderStyle::kDouble;
    case Kw::kBrdrdot: return BorderStyle::kDotted;
    case Kw::kBrdrdash: case Kw::kBrdrdashsm: case Kw::kBrdrdashd: case Kw::kBrdrdashdd:
      return BorderStyle::kDashed;
    case Kw::kBrdrth: return BorderStyle::kThick;
    default: return BorderStyle::kSingle;
  }
}

// ------------------------------------------------------------ the builder

class Builder final : public Listener {
 public:
  // The root state and the body's StoryCtx exist before any event, so st() and ctx() are always
  // valid and contexts_[0] is always the body.
  explicit Builder(std::optional<PageSetup> default_page) : default_page_(std::move(default_page)) {
    states_.reserve(64);
    states_.push_back(State{});
    contexts_.emplace_back();
  }

  // Called once after Parse; it moves the body, lists, header and footer out of the builder.
  Document Finish();

  void OnGroupStart() override;
  void OnGroupEnd() override;
  void OnText(std::string_view utf8) override;
  void OnBinary(std::string_view bytes) override;
  bool OnDestination(Kw kw) override;
  // Flags, toggles and values all go through OnWord, flags and "on" as 1, "off" as 0.
  void OnFlag(Kw kw) override { OnWord(kw, 1); }
  void OnToggle(Kw kw, bool on) override { OnWord(kw, on ? 1 : 0); }
  void OnValue(Kw kw, int32_t value) override { OnWord(kw, value); }
  void OnSymbol(Kw kw) override;
  void OnControlByte(unsigned char byte) override;
  int CodePage() const override;

 private:
  // The innermost open group's state.
  State& st() { return states_.back(); }
  const State& st() const { return states_.back(); }
  // The story the innermost group writes into.
  StoryCtx& ctx() { return contexts_[st().story]; }
  void OnWord(Kw kw, int32_t v);
  void OnDocumentWord(Kw kw, int32_t v);
  bool OnTableWord(Kw kw, int32_t v);
  void OnPictWord(Kw kw, int32_t v);
  bool OnListDestination(Kw kw);
  void OnListWord(Kw kw, int32_t v);
  void EndListLevel();
  void EndList();
  void EndOverride();
  int PnList();
  void ListItem(StoryCtx& c, Paragraph& p, const ParaFormat& para);
  void ApplyStyle(const StyleEntry* entry, bool paragraph);
  const std::vector<std::pair<Kw, int32_t>>& Flatten(size_t index, size_t depth);
  const StyleEntry* FindEntry(StyleEntry::Type type, int32_t number);

  int CharId(const CharFormat& c);
  int ParaId(const ParaFormat& p);
  // The link that text read in state `s` belongs to (empty: none).
  const std::string& LinkOf(const State& s) const {
    // A static empty string keeps the returned reference valid for any caller.
    static const std::string kNone;
    // A field index outside fields_ (the field already closed) means no link.
    return s.field >= 0 && static_cast<size_t>(s.field) < fields_.size() ? fields_[s.field].link : kNone;
  }
  // Adds text with the group's format and link, joining the last run when they match.
  void AppendText(std::string_view text);
  void AppendRun(Run run);

  // Tables.
  size_t RowLevel();
  RowDef& Def(StoryCtx& c, size_t level);
  Border* BorderOf(RawBorder& raw);
  RawBorder* CurrentBorder();
  void EnsureDepth(StoryCtx& c, size_t depth);
  std::vector<Block>& Container(StoryCtx& c, size_t depth);
  void EndParagraph(StoryCtx& c, const ParaFormat& para);
  void EndCell(StoryCtx& c, size_t level);
  void EndRow(StoryCtx& c, size_t level, bool at_row_mark);
  void CloseLevel(StoryCtx& c);
  void FinishStory(StoryCtx& c, const ParaFormat& para);
  Border MakeBorder(const RawBorder& raw) const;
  std::optional<Color> ColorAt(int32_t index) const;

  // Fonts, colours, styles.
  void CommitFont();
  void CommitColor();
  TextStyle ToTextStyle(const CharFormat& c) const;
  ParaStyle ToParaStyle(const ParaFormat& p) const;
  void Remap(Story& story, const std::vector<int>& char_map, const std::vector<int>& para_map);

  // One State per open group; never empty.
  std::vector<State> states_;
  // Slot 0 is the body; each open header, footer or note adds one, freed when its group closes
  // last.
  std::vector<StoryCtx> contexts_;
  // Pushed at \field and popped when that field's group ends, so indices in State::field stay
  // valid while the group is open.
  std::vector<FieldCtx> fields_;  // the fields open now, outermost first

  // Interning of character formats: the map gives an id, char_formats_ gives the format back by
  // id, and last_char_ caches the previous lookup.
  std::unordered_map<CharFormat, int, CharFormatHash> char_ids_;
  std::vector<CharFormat> char_formats_;
  CharFormat last_char_;
  int last_char_id_ = -1;
  // Interning of paragraph formats, keyed by StyleKey.
  std::vector<ParaFormat> para_formats_;
  std::unordered_map<ParaFormat, int, ParaFormatHash> para_ids_;

  // Font number to name, first definition wins.
  std::unordered_map<int32_t, std::string> fonts_;
  // \deff: the font of text with no \f, and the fallback for unknown font numbers.
  int32_t deff_ = 0;
  // The font table entry being read; -1 when none, which makes its text and \fcharset ignored.
  int32_t font_num_ = -1;
  // Filled only from the font table; CodePage falls back to ansi_code_page_.
  std::unordered_map<int32_t, int> font_code_pages_;  // \fcharset or \cpg, when they name one
  int ansi_code_page_ = 1252;
  std::string font_name_;
  // One entry per ";" of the colour table; nullopt marks an automatic colour.
  std::vector<std::optional<Color>> colors_;
  // The components of the colour being read, committed at its ";".
  int32_t red_ = 0, green_ = 0, blue_ = 0;
  bool color_set_ = false;
  // One entry per group of the style sheet, added at group start.
  std::vector<StyleEntry> entries_;
  // Key is the type in the high 32 bits and the number in the low; try_emplace keeps the first
  // entry with a key.
  std::unordered_map<int64_t, size_t> entry_index_;  // (type, number) -> first entry
  // \generator text; Finish tests it to see whether its own writer made the file.
  std::string generator_;

  // Border words in effect write into the RawBorder this triple names.
  BorderTarget border_target_ = BorderTarget::kNone;
  Side border_side_ = kLeft;
  // The table level the border words apply to, fixed when the side is chosen.
  size_t border_level_ = 1;

  PictBuf pict_;

  // Lists as the model has them, made as their tables are read; RTF's \ls
  // numbers lead to the model's list numbers (from 1).
  std::vector<RawList> raw_lists_;
  std::vector<RawOverride> raw_overrides_;
  std::vector<ListDefinition> lists_;
  std::vector<ListOverride> overrides_;
  std::unordered_map<int32_t, int> list_ids_;  // \listid -> index into lists_
  std::unordered_map<int32_t, int> ls_index_;  // \ls -> model list number
  // Whether the current \lfolevel had \listoverridestartat, and its \levelstartat.
  bool lfo_has_start_ = false;
  int32_t lfo_start_ = 1;
  PnFormat pn_;
  // True while reading \pntxta, so text goes after the number.
  bool pn_after_ = false;
  // Each distinct \pn format with the model list number made for it.
  std::vector<std::pair<PnFormat, int>> pn_lists_;

  // The background shape: the property being read, and what it gave.
  void OnShapeProperty();
  // Name and value of the shape property being read; OnShapeProperty reads them at the value's
  // end.
  std::string shape_name_, shape_value_;
  std::optional<Color> shape_fill_;
  // Filled unless fFilled says 0; a background without it is filled.
  bool shape_filled_ = true;
  // Set when a \background group ends; Finish copies it to the document.
  std::optional<Color> page_color_;

  // Page set-up in twips; -1 when not given.
  int32_t paperw_ = -1, paperh_ = -1, margl_ = -1, margr_ = -1, margt_ = -1, margb_ = -1;
  int32_t headery_ = -1, footery_ = -1;
  std::optional<PageSetup> default_page_;  // for what the input leaves out
  // Set by \landscape or \lndscpsxn; never cleared.
  bool landscape_ = false;

  Story header_, footer_;
  // 99 is above any rank, so the first header or footer read is always kept.
  int header_rank_ = 99, footer_rank_ = 99;
};

// ---------------------------------------------------------------- groups

void Builder::OnGroupStart() {
  // A new group starts as a copy of the enclosing one.
  State s = st();
  // A group directly inside the font table is one font: only there is the parent the table's
  // owning state.
  s.font_entry = s.dest == Dest::kFontTable && s.owner;
  // Ownership is not inherited: only the group that opened a destination, field or label ends it.
  s.owner = false;
  s.field_owner = false;
  s.label = false;
  // Each group directly in the style sheet becomes a new entry, read from empty formats.
  if (s.dest == Dest::kStyleSheet) {
    // Each group directly in the style sheet is one style.
    s.dest = Dest::kStyleEntry;
    s.owner = true;
    s.chr = CharFormat{};
    s.para = ParaFormat{};
    entries_.emplace_back();
  }
  states_.push_back(std::move(s));
}

void Builder::OnGroupEnd() {
  // A closing brace with only the root state open has nothing to close.
  if (states_.size() <= 1) return;
  // Two states means the \rtf group is closing: the body gets its last paragraph and its tables
  // close.
  if (states_.size() == 2) {
    // The document's own group: what is pending ends the body.
    FinishStory(contexts_[0], st().para);
    states_.pop_back();
    return;
  }
  // From here `st()` is the enclosing group, `popped` the one that ended.
  State popped = std::move(states_.back());
  states_.pop_back();
  // Fields nest with their groups, so the last FieldCtx belongs to this group.
  if (popped.field_owner && !fields_.empty()) fields_.pop_back();
  // Recomputed at each \fldinst end, so text read later in the field takes the link found so far.
  if (popped.dest == Dest::kFieldInst && popped.owner && popped.field >= 0 &&
      static_cast<size_t>(popped.field) < fields_.size()) {
    // The instruction may come in several groups: read all of it so far.
    FieldCtx& f = fields_[popped.field];
    std::string target = HyperlinkTarget(f.instr);
    f.link = target.empty() ? f.outer_link : std::move(target);
  }
  // Ends the label range only when a label was started in that story.
  if (popped.label && popped.story < contexts_.size()) {
    StoryCtx& c = contexts_[popped.story];
    if (c.label_begin != SIZE_MAX) c.label_end = c.pending.runs.size();
  }
  // Nested groups end no destination, but one font entry's group ends its font.
  if (!popped.owner) {
    // A font's own groups (\panose, \falt) do not end it.
    if (popped.font_entry) CommitFont();
    return;
  }
  switch (popped.dest) {
    case Dest::kListLevel: EndListLevel(); break;
    case Dest::kList: EndList(); break;
    case Dest::kOverride: EndOverride(); break;
    case Dest::kLfoLevel:
      // A start counts only when \listoverridestartat was given; it lands on this level's entry.
      if (lfo_has_start_ && !raw_overrides_.empty() && !raw_overrides_.back().start_at.empty()) {
        raw_overrides_.back().start_at.back() = std::clamp(lfo_start_, 0, 32767);
      }
      break;
    case Dest::kPn:
      // The list number goes to the enclosing group's paragraph, and only in body text.
      if (st().dest == Dest::kText) st().para.pn = PnList();
      break;
    // Commits a last font not followed by ";".
    case Dest::kFontTable: CommitFont(); break;
    case Dest::kStyleEntry: {
      StyleEntry& e = entries_.back();
      // Registered only now that its type and number are known; a later entry with the same key is
      // ignored.
      entry_index_.try_emplace(int64_t{e.type} << 32 | static_cast<uint32_t>(e.number), entries_.size() - 1);
      e.name = Trim(e.name);
      if (!e.name.empty() && e.name.back() == ';') e.name.pop_back();
      break;
    }
    case Dest::kShapeValue: OnShapeProperty(); break;
    case Dest::kBackground:
      // A later background replaces an earlier one; one without a fill
      // colour, or not filled, leaves the page white.
      page_color_ = shape_filled_ ? shape_fill_ : std::nullopt;
      break;
    case Dest::kPict:
      if (pict_.active) {
        pict_.active = false;
        // A picture only becomes a run when its parent reads text; it takes the picture group's
        // format and link.
        if (st().dest == Dest::kText) {
          contexts_[popped.story].pending_content = true;
          Run r = Run::Image(std::move(pict_.pic), CharId(popped.chr));
          r.link = LinkOf(popped);
          contexts_[popped.story].pending.runs.push_back(std::move(r));
        }
        // Resets the buffer so the next \pict starts empty.
        pict_ = PictBuf{};
      }
      break;
    case Dest::kText:
      // A story-owning group closing: its story differs from the parent's.
      if (popped.story != st().story && contexts_[popped.story].note) {
        StoryCtx& c = contexts_[popped.story];
        // The last paragraph of a note ends with the group, without \par;
        // after a table only when a \pard started one.
        if (c.pending_content || c.levels.empty() || c.pard_after_row) EndParagraph(c, popped.para);
        EnsureDepth(c, 0);
        // A note always has at least one paragraph.
        if (c.story.blocks.empty()) c.story.blocks.emplace_back(Paragraph{});
        StoryCtx& outer = contexts_[st().story];
        // The whole note story moves into a reference run in the parent story's pending paragraph.
        Run r = Run::NoteRef(c.note_kind, std::move(c.story), c.note_style);
        r.link = LinkOf(st());
        outer.pending.runs.push_back(std::move(r));
        outer.pending_content = true;
        // The slot is cleared, and freed only when it is the last one, keeping other groups' story
        // indices valid.
        c = StoryCtx{};
        if (popped.story + 1 == contexts_.size()) contexts_.pop_back();
      } else if (popped.story != st().story) {
        StoryCtx& c = contexts_[popped.story];
        FinishStory(c, popped.para);
        Story& target = c.kind == StoryKind::kHeader ? header_ : footer_;
        int& rank = c.kind == StoryKind::kHeader ? header_rank_ : footer_rank_;
        // A strictly lower rank replaces; with equal ranks the first read stays. E.g. \headerf
        // (2), then \header (0) replaces it, then \headerl (1) does not.
        if (c.rank < rank) {
          target = std::move(c.story);
          rank = c.rank;
        }
        c = StoryCtx{};
        // Free the slot when it is the last one (headers do not nest).
        if (popped.story + 1 == contexts_.size()) contexts_.pop_back();
      }
      break;
    default: break;
  }
}

bool Builder::OnDestination(Kw kw) {
  State& s = st();
  // Inside a background only the shape's own structure is entered; anything else, its text and
  // pictures, is skipped.
  if (s.dest == Dest::kBackground) {
    switch (kw) {
      case Kw::kShp: case Kw::kShpinst: return false;
      case Kw::kSp:
        // A new property: its name and value start empty.
        shape_name_.clear();
        shape_value_.clear();
        return false;
      case Kw::kSn: s.dest = Dest::kShapeName; s.owner = true; shape_name_.clear(); return false;
      case Kw::kSv: s.dest = Dest::kShapeValue; s.owner = true; shape_value_.clear(); return false;
      default: return true;  // the shape's text and pictures
    }
  }
  // Destinations inside the list tables and \pn follow their own rules.
  if (s.dest >= Dest::kListTable) return OnListDestination(kw);
  // Every other destination skips any destination nested in it.
  if (s.dest != Dest::kText && s.dest != Dest::kNestTableProps) return true;
  switch (kw) {
    case Kw::kListtable: s.dest = Dest::kListTable; s.owner = true; return false;
    case Kw::kListoverridetable: s.dest = Dest::kOverrideTable; s.owner = true; return false;
    case Kw::kPn:
      // A \pn group is read only in body text.
      if (s.dest != Dest::kText) return true;
      pn_ = PnFormat{};
      pn_after_ = false;
      s.dest = Dest::kPn;
      s.owner = true;
      return false;
    case Kw::kListtext: case Kw::kPntext:
      // Read as text; a list item drops it for a label of its own.
      if (s.dest == Dest::kText && ctx().label_begin == SIZE_MAX) {
        ctx().label_begin = ctx().pending.runs.size();
        s.label = true;
      }
      return false;
    case Kw::kBackground:
      // The document's own; a background inside a story or a field means nothing.
      if (s.dest != Dest::kText || s.story != 0 || s.field >= 0) return true;
      s.dest = Dest::kBackground;
      s.owner = true;
      shape_name_.clear();
      shape_value_.clear();
      shape_fill_.reset();
      shape_filled_ = true;
      return false;
    // Opens the font table with no font entry in progress.
    case Kw::kFonttbl: s.dest = Dest::kFontTable; s.owner = true; font_num_ = -1; return false;
    case Kw::kColortbl: s.dest = Dest::kColorTable; s.owner = true; return false;
    case Kw::kStylesheet: s.dest = Dest::kStyleSheet; s.owner = true; return false;
    case Kw::kGenerator: s.dest = Dest::kGenerator; s.owner = true; return false;
    // Not owned: words inside are table words for the level RowLevel gives, and its end needs no
    // step.
    case Kw::kNesttableprops: s.dest = Dest::kNestTableProps; return false;
    case Kw::kPict:
      // A \pict inside a \pict being read is skipped whole.
      if (pict_.active) return true;
      pict_ = PictBuf{};
      pict_.active = true;
      pict_.depth = states_.size();
      s.dest = Dest::kPict;
      s.owner = true;
      return false;
    case Kw::kHeader: case Kw::kHeaderr: case Kw::kHeaderl: case Kw::kHeaderf:
    case Kw::kFooter: case Kw::kFooterr: case Kw::kFooterl: case Kw::kFooterf: {
      // More than 8 stories open at once is refused.
      if (contexts_.size() > 8) return true;  // headers inside headers: nonsense
      StoryCtx c;
      const bool header = kw == Kw::kHeader || kw == Kw::kHeaderr || kw == Kw::kHeaderl || kw == Kw::kHeaderf;
      c.kind = header ? StoryKind::kHeader : StoryKind::kFooter;
      // Rank decides which variant OnGroupEnd keeps.
      c.rank = (kw == Kw::kHeader || kw == Kw::kFooter || kw == Kw::kHeaderr || kw == Kw::kFooterr)
                   ? 0
                   : ((kw == Kw::kHeaderl || kw == Kw::kFooterl) ? 1 : 2);
      contexts_.push_back(std::move(c));
      s.story = static_cast<uint32_t>(contexts_.size() - 1);
      s.owner = true;
      // A header starts with a fresh paragraph format but keeps the character format in force.
      s.para = ParaFormat{};
      return false;
    }
    case Kw::kFootnote: {
      // Notes inside notes, and hidden notes, are left out.
      if (s.dest != Dest::kText || ctx().note || s.chr.hidden || contexts_.size() > 8) return true;
      StoryCtx c;
      // A note inside a header counts as part of the header.
      c.kind = ctx().kind;
      c.note = true;
      c.note_style = CharId(s.chr);
      contexts_.push_back(std::move(c));
      s.story = static_cast<uint32_t>(contexts_.size() - 1);
      s.owner = true;
      s.para = ParaFormat{};
      s.field = -1;  // the note's text is not part of a link around it
      return false;
    }
    case Kw::kField: {
      FieldCtx f;
      // The field's link starts as the link around it, until its instruction says otherwise.
      f.outer_link = LinkOf(s);
      f.link = f.outer_link;
      fields_.push_back(std::move(f));
      s.field = static_cast<int32_t>(fields_.size() - 1);
      s.field_owner = true;
      return false;
    }
    case Kw::kFldinst:
      // Reading starts at the field's own FieldCtx, named by s.field.
      if (s.field < 0) return true;  // an instruction outside a field means nothing
      s.dest = Dest::kFieldInst;
      s.owner = true;
      return false;
    // Read through: their text is the document's.
    case Kw::kFldrslt: case Kw::kShppict: case Kw::kShprslt: case Kw::kResult: case Kw::kUpr:
      // These are read as if their group were not a destination at all.
      return false;
    default:
      return true;
  }
}

void Builder::OnShapeProperty() {
  // Both strings are trimmed before parsing.
  const std::string name = Trim(shape_name_);
  const std::string value = Trim(shape_value_);
  long long v = 0;
  const char* end = value.data() + value.size();
  const auto [ptr, ec] = std::from_chars(value.data(), end, v);
  // The value must be one whole integer; anything else leaves the shape as it was.
  if (value.empty() || ec != std::errc() || ptr != end) return;
  if (EqualsIgnoreCase(name, "fillColor")) {
    // A plain red-green-blue value; the high byte marks system and scheme
    // colours, which have no fixed value.
    if (v >= 0 && v <= 0xFFFFFF) {
      // Red is the low byte: 255 gives pure red, 16711680 pure blue.
      shape_fill_ = Color{static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8 & 0xFF),
                          static_cast<uint8_t>(v >> 16 & 0xFF)};
    }
  } else if (EqualsIgnoreCase(name, "fFilled")) {
    // Any non-zero value means filled.
    shape_filled_ = v != 0;
  }
}

// ---------------------------------------------------------------- words

int Builder::CodePage() const {
  // The group's font, else \deff; that font's code page, else \ansicpg's, else 1252.
  const int32_t font = st().chr.font >= 0 ? st().chr.font : deff_;
  auto it = font_code_pages_.find(font);
  return it != font_code_pages_.end() ? it->second : ansi_code_page_;
}

void Builder::OnWord(Kw kw, int32_t v) {
  State& s = st();
  switch (s.dest) {
    case Dest::kFontTable:
      // \f ends the previous font and starts the next, which also covers fonts not ended by ";".
      if (kw == Kw::kF) {
        CommitFont();
        font_num_ = v;
      } else if (font_num_ >= 0 && kw == Kw::kFcharset && CodePageOfCharset(v) != 0) {
        font_code_pages_.try_emplace(font_num_, CodePageOfCharset(v));
      } else if (font_num_ >= 0 && kw == Kw::kCpg && v > 0) {
        font_code_pages_[font_num_] = v;
      }
      return;
    // Components collect here; the ";" in OnText commits them.
    case Dest::kColorTable:
      if (kw == Kw::kRed) red_ = v;
      if (kw == Kw::kGreen) green_ = v;
      if (kw == Kw::kBlue) blue_ = v;
      if (kw == Kw::kRed || kw == Kw::kGreen || kw == Kw::kBlue) color_set_ = true;
      return;
    case Dest::kStyleEntry: {
      StyleEntry& e = entries_.back();
      switch (kw) {
        // A style's type and number come from its own word; the last one read wins.
        case Kw::kS: e.type = StyleEntry::kPara; e.number = v; return;
        case Kw::kCs: e.type = StyleEntry::kChar; e.number = v; return;
        case Kw::kTs: case Kw::kDs: e.type = StyleEntry::kOther; e.number = v; return;
        case Kw::kSbasedon: e.based_on = v; return;
        default: {
          CharFormat c;
          ParaFormat p;
          // Formatting is applied to throwaway formats only to learn whether the word is
          // formatting; resets are not kept since a style starts from defaults anyway.
          if (kw != Kw::kPlain && kw != Kw::kPard && ApplyFormat(kw, v, c, p)) e.ops.emplace_back(kw, v);
          return;
        }
      }
    }
    case Dest::kPict: OnPictWord(kw, v); return;
    case Dest::kList: case Dest::kListLevel: case Dest::kOverride: case Dest::kLfoLevel: case Dest::kPn:
      OnListWord(kw, v);
      return;
    case Dest::kText:
    case Dest::kNestTableProps: break;
    // Other destinations (generator, names, field instructions and so on) take no words.
    default: return;
  }

  // Marks the enclosing note as an endnote; elsewhere ignored.
  if (kw == Kw::kFtnalt) {
    if (ctx().note) ctx().note_kind = NoteKind::kEndnote;
    return;
  }
  // The style number is stored before ApplyStyle, which keeps it while resetting the rest of the
  // paragraph.
  if (kw == Kw::kS) {
    s.para.style = v;
    ApplyStyle(FindEntry(StyleEntry::kPara, v), true);
    return;
  }
  // Applied before `cs` is set, since the style's ops do not touch it.
  if (kw == Kw::kCs) {
    ApplyStyle(FindEntry(StyleEntry::kChar, v), false);
    st().chr.cs = v;
    return;
  }
  // \pard also goes on to ApplyFormat below, which resets the paragraph format.
  if (kw == Kw::kPard) {
    ctx().pard_after_row = true;
    border_target_ = BorderTarget::kNone;
  }
  // Clearing the target keeps the following \brdrw and style words off table borders.
  if (kw == Kw::kBrdrt || kw == Kw::kBrdrb || kw == Kw::kBrdrl || kw == Kw::kBrdrr || kw == Kw::kBrdrbtw ||
      kw == Kw::kBrdrbar || kw == Kw::kBox) {
    border_target_ = BorderTarget::kNone;  // paragraph borders: not kept
    return;
  }
  if (ApplyFormat(kw, v, s.chr, s.para)) return;
  // E.g. \tavsplit2 closes level 2 and deeper, keeping the outer table open at level 1.
  if (kw == Kw::kTavsplit) {
    // Our writer's mark between two tables that follow each other: the
    // table open at that level ends here.
    EnsureDepth(ctx(), static_cast<size_t>(std::clamp<int32_t>(v, 1, static_cast<int32_t>(kMaxTableLevels))) - 1);
    return;
  }
  // Table words come before document words; anything left unknown is ignored.
  if (OnTableWord(kw, v)) return;
  OnDocumentWord(kw, v);
}

void Builder::OnDocumentWord(Kw kw, int32_t v) {
  switch (kw) {
    case Kw::kDeff: deff_ = v; break;
    case Kw::kAnsicpg: if (v > 0) ansi_code_page_ = v; break;
    // Section words read like document ones; the last value read wins.
    case Kw::kPaperw: case Kw::kPgwsxn: if (v > 0) paperw_ = v; break;
    case Kw::kPaperh: case Kw::kPghsxn: if (v > 0) paperh_ = v; break;
    // Negative margins become 0.
    case Kw::kMargl: case Kw::kMarglsxn: margl_ = std::max(0, v); break;
    case Kw::kMargr: case Kw::kMargrsxn: margr_ = std::max(0, v); break;
    case Kw::kMargt: case Kw::kMargtsxn: margt_ = std::max(0, v); break;
    case Kw::kMargb: case Kw::kMargbsxn: margb_ = std::max(0, v); break;
    case Kw::kHeadery: headery_ = std::max(0, v); break;
    case Kw::kFootery: footery_ = std::max(0, v); break;
    case Kw::kLandscape: case Kw::kLndscpsxn: landscape_ = true; break;
    default: break;
  }
}

size_t Builder::RowLevel() {
  // Outside \nesttableprops rows are level 1; inside, \itap gives the level, at least 2: itap 3
  // gives 3, itap 1 gives 2.
  if (st().dest != Dest::kNestTableProps) return 1;
  return std::clamp<size_t>(static_cast<size_t>(std::max(st().para.itap, 2)), 2, kMaxTableLevels);
}

RowDef& Builder::Def(StoryCtx& c, size_t level) {
  // Grows the definitions so any level from 1 has one; `level` must be at least 1.
  if (c.row_defs.size() < level) c.row_defs.resize(level);
  return c.row_defs[level - 1];
}

RawBorder* Builder::CurrentBorder() {
  if (border_target_ == BorderTarget::kNone) return nullptr;
  RowDef& d = Def(ctx(), border_level_);
  // Table sides index all six borders; cell sides only the pending cell's four.
  if (border_target_ == BorderTarget::kTable) return &d.borders[border_side_];
  return &d.pending.borders[border_side_];
}

bool Builder::OnTableWord(Kw kw, int32_t v) {
  // Choosing a side resets that border and marks it set, so \brdrs alone gives a single line.
  const auto set_target = [&](BorderTarget t, Side side) {
    border_target_ = t;
    border_side_ = side;
    border_level_ = RowLevel();
    RawBorder* b = CurrentBorder();
    if (b) {
      *b = RawBorder{};
      b->set = true;
    }
  };
  switch (kw) {
    // Only the definition of the level being defined is reset.
    case Kw::kTrowd: {
      const size_t level = RowLevel();
      Def(ctx(), level) = RowDef{};
      border_target_ = BorderTarget::kNone;
      return true;
    }
    case Kw::kTrbrdrl: set_target(BorderTarget::kTable, kLeft); return true;
    case Kw::kTrbrdrt: set_target(BorderTarget::kTable, kTop); return true;
    case Kw::kTrbrdrr: set_target(BorderTarget::kTable, kRight); return true;
    case Kw::kTrbrdrb: set_target(BorderTarget::kTable, kBottom); return true;
    case Kw::kTrbrdrh: set_target(BorderTarget::kTable, kInsideH); return true;
    case Kw::kTrbrdrv: set_target(BorderTarget::kTable, kInsideV); return true;
    case Kw::kClbrdrl: set_target(BorderTarget::kCell, kLeft); return true;
    case Kw::kClbrdrt: set_target(BorderTarget::kCell, kTop); return true;
    case Kw::kClbrdrr: set_target(BorderTarget::kCell, kRight); return true;
    case Kw::kClbrdrb: set_target(BorderTarget::kCell, kBottom); return true;
    case Kw::kBrdrw:
      if (RawBorder* b = CurrentBorder()) b->width = std::max(0, v);
      return true;
    case Kw::kBrdrcf:
      if (RawBorder* b = CurrentBorder()) b->color = v;
      return true;
    // Any style word writes the chosen border; with no target it does nothing but still counts as
    // a table word.
    case Kw::kBrdrs: case Kw::kBrdrdb: case Kw::kBrdrdot: case Kw::kBrdrdash: case Kw::kBrdrth:
    case Kw::kBrdrnone: case Kw::kBrdrnil: case Kw::kBrdrtbl: case Kw::kBrdrhair: case Kw::kBrdrsh:
    case Kw::kBrdrdashsm: case Kw::kBrdrdashd: case Kw::kBrdrdashdd: case Kw::kBrdrtriple:
    case Kw::kBrdrinset: case Kw::kBrdroutset: case Kw::kBrdremboss: case Kw::kBrdrengrave: case Kw::kBrdrwavy:
      if (RawBorder* b = CurrentBorder()) b->style = StyleOfBorderWord(kw);
      return true;
    default: break;
  }

  // Cell and row words apply to the definition of the level RowLevel gives.
  RowDef& d = Def(ctx(), RowLevel());
  CellDef& cd = d.pending;
  switch (kw) {
    case Kw::kCellx:
      cd.cellx = v;
      // At most 4096 cells per row definition; later \cellx are dropped, but the pending cell
      // still resets.
      if (d.cells.size() < 4096) d.cells.push_back(cd);
      cd = CellDef{};
      // Cell borders end with their cell, so later border words cannot land in the next one.
      if (border_target_ == BorderTarget::kCell) border_target_ = BorderTarget::kNone;
      return true;
    case Kw::kClcbpat: cd.cbpat = v; return true;
    case Kw::kClcfpat: cd.cfpat = v; return true;
    case Kw::kClshdng: cd.shading = v; return true;
    case Kw::kClvertalt: cd.valign = VerticalAlignment::kTop; return true;
    case Kw::kClvertalc: cd.valign = VerticalAlignment::kCenter; return true;
    case Kw::kClvertalb: cd.valign = VerticalAlignment::kBottom; return true;
    case Kw::kClmgf: cd.h_merge = CellMerge::kFirst; return true;
    case Kw::kClmrg: cd.h_merge = CellMerge::kContinue; return true;
    case Kw::kClvmgf: cd.v_merge = CellMerge::kFirst; return true;
    case Kw::kClvmrg: cd.v_merge = CellMerge::kContinue; return true;
    case Kw::kClwWidth: cd.width = v; return true;
    case Kw::kClftsWidth: cd.width_unit = v; return true;
    case Kw::kClpadl: cd.pad[kLeft] = v; return true;
    case Kw::kClpadt: cd.pad[kTop] = v; return true;
    case Kw::kClpadr: cd.pad[kRight] = v; return true;
    case Kw::kClpadb: cd.pad[kBottom] = v; return true;
    // Units of padding and spacing are read and ignored; values count as twips.
    case Kw::kClpadfl: case Kw::kClpadft: case Kw::kClpadfr: case Kw::kClpadfb: return true;
    case Kw::kTrgaph: d.gaph = v; return true;
    case Kw::kTrleft: d.left = v; return true;
    case Kw::kTrrh: d.height = v; return true;
    case Kw::kTrhdr: d.header = true; return true;
    case Kw::kTrkeep: d.keep = true; return true;
    case Kw::kTrqc: d.align = Alignment::kCenter; return true;
    case Kw::kTrqr: d.align = Alignment::kRight; return true;
    case Kw::kTrql: d.align = Alignment::kLeft; return true;
    case Kw::kTrwWidth: d.width = v; return true;
    case Kw::kTrftsWidth: d.width_unit = v; return true;
    case Kw::kTrpaddl: d.pad[kLeft] = v; return true;
    case Kw::kTrpaddt: d.pad[kTop] = v; return true;
    case Kw::kTrpaddr: d.pad[kRight] = v; return true;
    case Kw::kTrpaddb: d.pad[kBottom] = v; return true;
    case Kw::kTrspdl: d.spacing[kLeft] = v; return true;
    case Kw::kTrspdt: d.spacing[kTop] = v; return true;
    case Kw::kTrspdr: d.spacing[kRight] = v; return true;
    case Kw::kTrspdb: d.spacing[kBottom] = v; return true;
    // Likewise for row padding and spacing units.
    case Kw::kTrpaddfl: case Kw::kTrpaddft: case Kw::kTrpaddfr: case Kw::kTrpaddfb:
    case Kw::kTrspdfl: case Kw::kTrspdft: case Kw::kTrspdfr: case Kw::kTrspdfb:
      return true;
    default: return false;
  }
}

void Builder::OnPictWord(Kw kw, int32_t v) {
  Picture& p = pict_.pic;
  switch (kw) {
    case Kw::kPngblip: p.format = PictureFormat::kPng; break;
    case Kw::kJpegblip: p.format = PictureFormat::kJpeg; break;
    case Kw::kEmfblip: p.format = PictureFormat::kEmf; break;
    case Kw::kWmetafile: p.format = PictureFormat::kWmf; break;
    case Kw::kDibitmap: case Kw::kWbitmap: p.format = PictureFormat::kBmp; break;
    case Kw::kMacpict: case Kw::kPmmetafile: p.format = PictureFormat::kOther; break;
    case Kw::kPicw: p.pixel_width = v; break;
    case Kw::kPich: p.pixel_height = v; break;
    // Goal sizes are clamped to the longest length; scales to 1..10000.
    case Kw::kPicwgoal: p.width_twips = std::clamp(v, 0, kMaxLengthTwips); break;
    case Kw::kPichgoal: p.height_twips = std::clamp(v, 0, kMaxLengthTwips); break;
    case Kw::kPicscalex: p.scale_x = std::clamp(v, 1, 10000); break;
    case Kw::kPicscaley: p.scale_y = std::clamp(v, 1, 10000); break;
    case Kw::kPiccropl: p.crop_left = Length(v); break;
    case Kw::kPiccropr: p.crop_right = Length(v); break;
    case Kw::kPiccropt: p.crop_top = Length(v); break;
    case Kw::kPiccropb: p.crop_bottom = Length(v); break;
    default: break;
  }
}

void Builder::OnBinary(std::string_view bytes) {
  // \bin data is taken as it is, only inside an active picture.
  if (st().dest == Dest::kPict && pict_.active) pict_.pic.data.append(bytes);
}

// ---------------------------------------------------------------- lists

bool Builder::OnListDestination(Kw kw) {
  State& s = st();
  // Enters `d`, owned by this group, and reads it (returns false).
  const auto enter = [&](Dest d) {
    s.dest = d;
    s.owner = true;
    return false;
  };
  switch (s.dest) {
    case Dest::kListTable:
      // Lists read and lists finished count together against kMaxLists.
      if (kw != Kw::kList || raw_lists_.size() + lists_.size() >= kMaxLists) return true;
      raw_lists_.emplace_back();
      return enter(Dest::kList);
    case Dest::kList:
      if (kw == Kw::kListname) return enter(Dest::kListName);
      // A list takes at most kMaxListLevels levels; more are skipped.
      if (kw != Kw::kListlevel || raw_lists_.back().levels.size() >= static_cast<size_t>(kMaxListLevels)) return true;
      raw_lists_.back().levels.emplace_back();
      return enter(Dest::kListLevel);
    case Dest::kListLevel:
      if (kw == Kw::kLeveltext) return enter(Dest::kLevelText);
      if (kw == Kw::kLevelnumbers) return enter(Dest::kLevelNumbers);
      return true;
    case Dest::kOverrideTable:
      if (kw != Kw::kListoverride || raw_overrides_.size() >= kMaxLists) return true;
      raw_overrides_.emplace_back();
      return enter(Dest::kOverride);
    case Dest::kOverride:
      // Each \lfolevel adds an empty start entry and resets the per-level start state.
      if (kw != Kw::kLfolevel || raw_overrides_.back().start_at.size() >= static_cast<size_t>(kMaxListLevels)) return true;
      raw_overrides_.back().start_at.emplace_back();
      lfo_has_start_ = false;
      lfo_start_ = 1;
      return enter(Dest::kLfoLevel);
    case Dest::kLfoLevel:
      // A level given whole inside an override: only its start counts.
      return kw != Kw::kListlevel;
    case Dest::kPn:
      // Only \pntxtb and \pntxta are read in a \pn group.
      if (kw != Kw::kPntxtb && kw != Kw::kPntxta) return true;
      pn_after_ = kw == Kw::kPntxta;
      return enter(Dest::kPnText);
    default: return true;
  }
}

void Builder::OnListWord(Kw kw, int32_t v) {
  State& s = st();
  switch (s.dest) {
    case Dest::kList: {
      ListDefinition& d = raw_lists_.back().def;
      if (kw == Kw::kListid) d.id = v;
      if (kw == Kw::kListtemplateid) d.template_id = v;
      if (kw == Kw::kListsimple) d.simple = v != 0;
      return;
    }
    case Dest::kListLevel: {
      RawLevel& r = raw_lists_.back().levels.back();
      ListLevel& l = r.level;
      switch (kw) {
        case Kw::kLevelnfc: case Kw::kLevelnfcn: l.format = FormatOfNfc(v); return;
        case Kw::kLevelstartat: l.start = std::clamp(v, 0, 32767); return;
        // \levelnorestart1 turns restarting off; \levelnorestart0 keeps it.
        case Kw::kLevelnorestart: l.restart = v == 0; return;
        case Kw::kLevellegal: l.legal = v != 0; return;
        case Kw::kLevelfollow:
          // 0 and any other unlisted value follow with a tab.
          l.follow = v == 1 ? LabelFollow::kSpace : v == 2 ? LabelFollow::kNothing : LabelFollow::kTab;
          return;
        default: break;
      }
      const CharFormat before = r.chr;
      // Resets are excluded so they cannot mark has_chr; a word that changes nothing leaves it
      // false.
      if (kw != Kw::kPlain && kw != Kw::kPard && ApplyFormat(kw, v, r.chr, r.para)) {
        if (!(r.chr == before)) r.has_chr = true;
      }
      return;
    }
    case Dest::kOverride:
      if (kw == Kw::kListid) raw_overrides_.back().list_id = v;
      if (kw == Kw::kLs) raw_overrides_.back().ls = v;
      return;
    case Dest::kLfoLevel:
      // Both words are needed for a start: OnGroupEnd checks the flag.
      if (kw == Kw::kListoverridestartat) lfo_has_start_ = true;
      if (kw == Kw::kLevelstartat) lfo_start_ = v;
      return;
    case Dest::kPn:
      switch (kw) {
        case Kw::kPndec: pn_.format = NumberFormat::kDecimal; return;
        case Kw::kPnucltr: pn_.format = NumberFormat::kUpperLetter; return;
        case Kw::kPnlcltr: pn_.format = NumberFormat::kLowerLetter; return;
        case Kw::kPnucrm: pn_.format = NumberFormat::kUpperRoman; return;
        case Kw::kPnlcrm: pn_.format = NumberFormat::kLowerRoman; return;
        case Kw::kPnord: case Kw::kPnordt: pn_.format = NumberFormat::kOrdinal; return;
        case Kw::kPnlvlblt: pn_.format = NumberFormat::kBullet; return;
        case Kw::kPnstart: pn_.start = std::clamp(v, 0, 32767); return;
        case Kw::kPnf: pn_.font = v; return;
        default: return;
      }
    default: return;
  }
}

void Builder::OnControlByte(unsigned char byte) {
  switch (st().dest) {
    // Control bytes are the placeholders of a level template, kept up to kMaxLevelText.
    case Dest::kLevelText: {
      std::string& t = raw_lists_.back().levels.back().text;
      if (t.size() < kMaxLevelText) t.push_back(static_cast<char>(byte));
      return;
    }
    case Dest::kLevelNumbers: {
      std::string& n = raw_lists_.back().levels.back().numbers;
      if (n.size() < kMaxLevelText) n.push_back(static_cast<char>(byte));
      return;
    }
    default: return;
  }
}

void Builder::EndListLevel() {
  RawLevel& r = raw_lists_.back().levels.back();
  const auto font = fonts_.find(r.chr.font);
  // Symbol mapping applies only when the level set its own character format and the font is in the
  // font table.
  const bool symbol = r.has_chr && font != fonts_.end() && IsSymbolFont(font->second);
  r.level.text = LevelTemplate(r.text, r.numbers, symbol);
  r.level.left_indent = r.para.li;
  r.level.first_indent = r.para.fi;
  // A character format id for now; Finish() makes it a text style.
  r.level.label_style = r.has_chr ? CharId(r.chr) : -1;
}

void Builder::EndList() {
  // The raw list leaves raw_lists_ before its definition enters lists_.
  RawList r = std::move(raw_lists_.back());
  raw_lists_.pop_back();
  r.def.name = Trim(r.def.name);
  if (!r.def.name.empty() && r.def.name.back() == ';') r.def.name.pop_back();
  // A list without levels is dropped, and overrides naming its id then find nothing.
  if (r.levels.empty()) return;
  for (RawLevel& l : r.levels) r.def.levels.push_back(std::move(l.level));
  // The first list with a given \listid keeps the id.
  list_ids_.try_emplace(r.def.id, static_cast<int>(lists_.size()));
  lists_.push_back(std::move(r.def));
}

void Builder::EndOverride() {
  RawOverride r = std::move(raw_overrides_.back());
  raw_overrides_.pop_back();
  const auto def = list_ids_.find(r.list_id);
  // An override of an unknown list is dropped, so its \ls maps to nothing and falls back to \pn in
  // ListItem.
  if (def == list_ids_.end() || overrides_.size() >= kMaxLists) return;  // a list that is not there
  ListOverride o;
  o.definition = def->second;
  o.start_at = std::move(r.start_at);
  while (!o.start_at.empty() && !o.start_at.back()) o.start_at.pop_back();
  overrides_.push_back(std::move(o));
  // Model list numbers are 1-based positions in overrides_; the first override for a \ls wins.
  ls_index_.try_emplace(r.ls, static_cast<int>(overrides_.size()));
}

int Builder::PnList() {
  // Identical \pn groups share one list, so their paragraphs count on together.
  for (const auto& [format, list] : pn_lists_) {
    if (format == pn_) return list;
  }
  // 0 means no list once either cap is reached.
  if (overrides_.size() >= kMaxLists || lists_.size() >= kMaxLists) return 0;
  ListLevel l;
  l.format = pn_.format;
  l.start = pn_.start;
  const auto font = fonts_.find(pn_.font);
  const bool symbol = font != fonts_.end() && IsSymbolFont(font->second);
  // Before/after text is literal: "%" is doubled and symbol-font characters move to the
  // private-use range.
  const auto literal = [&](std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
      const char32_t cp = NextCodePoint(text, i);
      if (cp == '%') {
        out += "%%";
      } else {
        AppendUtf8(out, symbol && cp >= 0x20 && cp <= 0xFF ? 0xF000 + cp : cp);
      }
    }
    return out;
  };
  // E.g. \pnlcltr with \pntxta ")" gives "%1)"; a bullet gives only its before and after text.
  l.text = literal(pn_.before) + (pn_.format == NumberFormat::kBullet ? "" : "%1") + literal(pn_.after);
  // A bullet with no text gets U+2022.
  if (pn_.format == NumberFormat::kBullet && l.text.empty()) l.text = "\u2022";
  ListDefinition d;
  d.simple = true;
  // 1-based ids made from the list count.
  d.id = static_cast<int32_t>(lists_.size()) + 1;
  d.levels.push_back(std::move(l));
  lists_.push_back(std::move(d));
  // An override that only points at the new definition.
  overrides_.push_back(ListOverride{static_cast<int>(lists_.size()) - 1, {}});
  const int list = static_cast<int>(overrides_.size());
  pn_lists_.emplace_back(pn_, list);
  return list;
}

void Builder::ListItem(StoryCtx& c, Paragraph& p, const ParaFormat& para) {
  int list = 0;
  // \ls wins over \pn; an unknown \ls falls back to the paragraph's \pn list.
  if (para.ls != 0) {
    const auto it = ls_index_.find(para.ls);
    if (it != ls_index_.end()) list = it->second;
  }
  if (list == 0) list = para.pn;
  if (list > 0) {
    p.list = list;
    // A \pn list has one level, so such items sit at level 0.
    p.list_level = para.pn == list && para.ls == 0 ? 0 : para.ilvl;
    // The label written for readers without lists: ours is computed.
    if (c.label_begin < c.label_end && c.label_end <= p.runs.size()) {
      p.runs.erase(p.runs.begin() + static_cast<std::ptrdiff_t>(c.label_begin),
                   p.runs.begin() + static_cast<std::ptrdiff_t>(c.label_end));
    }
  }
  // The label range is cleared in every case, ready for the next paragraph.
  c.label_begin = c.label_end = SIZE_MAX;
}

// ---------------------------------------------------------------- styles

const StyleEntry* Builder::FindEntry(StyleEntry::Type type, int32_t number) {
  // Same key layout as in OnGroupEnd: type high, number low.
  auto it = entry_index_.find(int64_t{type} << 32 | static_cast<uint32_t>(number));
  return it == entry_index_.end() ? nullptr : &entries_[it->second];
}

const std::vector<std::pair<Kw, int32_t>>& Builder::Flatten(size_t index, size_t depth) {
  StyleEntry& e = entries_[index];
  // An entry already resolved returns its flat ops; one in a cycle, or past the depth limit,
  // returns only its own ops.
  if (e.resolved || e.resolving || depth > kMaxStyleChain) return e.resolved ? e.flat : e.ops;
  e.resolving = true;
  std::vector<std::pair<Kw, int32_t>> flat;
  if (e.based_on >= 0) {
    const StyleEntry* base = FindEntry(e.type, e.based_on);
    // Bases are looked up among styles of the same type; e.g. style 2 based on 1 based on 0 gives
    // ops of 0, then 1, then 2, so later ones override.
    if (base != nullptr && base != &e) flat = Flatten(static_cast<size_t>(base - entries_.data()), depth + 1);
  }
  StyleEntry& again = entries_[index];  // Flatten does not grow entries_, but be plain about it
  flat.insert(flat.end(), again.ops.begin(), again.ops.end());
  again.flat = std::move(flat);
  again.resolved = true;
  again.resolving = false;
  return again.flat;
}

void Builder::ApplyStyle(const StyleEntry* entry, bool paragraph) {
  if (entry == nullptr) return;
  const auto& ops = Flatten(static_cast<size_t>(entry - entries_.data()), 0);
  State& s = st();
  // A paragraph style replaces the whole paragraph and character format, keeping only table state
  // and the style number; list settings reset.
  if (paragraph) {
    ParaFormat p;
    p.intbl = s.para.intbl;
    p.itap = s.para.itap;
    p.style = s.para.style;
    CharFormat c;
    for (const auto& [kw, v] : ops) ApplyFormat(kw, v, c, p);
    s.para = p;
    s.chr = c;
  } else {
    ParaFormat ignored;
    // A character style is layered on the current character format; paragraph words in it are
    // ignored.
    for (const auto& [kw, v] : ops) ApplyFormat(kw, v, s.chr, ignored);
  }
}

// ---------------------------------------------------------------- text

int Builder::CharId(const CharFormat& c) {
  // Consecutive runs usually share a format, so the last lookup is checked first.
  if (last_char_id_ >= 0 && c == last_char_) return last_char_id_;
  auto [it, added] = char_ids_.try_emplace(c, static_cast<int>(char_formats_.size()));
  if (added) char_formats_.push_back(c);
  last_char_ = c;
  last_char_id_ = it->second;
  return it->second;
}

int Builder::ParaId(const ParaFormat& p) {
  const ParaFormat key = StyleKey(p);
  // Checks the most recently added format before hashing.
  if (!para_formats_.empty() && para_formats_.back() == key) return static_cast<int>(para_formats_.size() - 1);
  auto [it, added] = para_ids_.try_emplace(key, static_cast<int>(para_formats_.size()));
  if (added) para_formats_.push_back(key);
  return it->second;
}

void Builder::AppendText(std::string_view text) {
  const State& s = st();
  StoryCtx& c = ctx();
  const int id = CharId(s.chr);
  const std::string& link = LinkOf(s);
  c.pending_content = true;
  std::vector<Run>& runs = c.pending.runs;
  // A label's text stays a run of its own, to be dropped whole.
  const bool label_edge = runs.size() == c.label_begin || runs.size() == c.label_end;
  // Text joins the previous run only when it is text with the same format id and link.
  if (!label_edge && !runs.empty() && runs.back().kind == RunKind::kText && runs.back().style == id &&
      runs.back().link == link) {
    runs.back().text.append(text);
  } else {
    runs.push_back(Run::Text(std::string(text), id, link));
  }
}

void Builder::AppendRun(Run run) {
  // Line and page breaks in hidden text are dropped; hidden text itself is kept with a hidden
  // style.
  if (st().chr.hidden) return;
  StoryCtx& c = ctx();
  run.style = CharId(st().chr);
  run.link = LinkOf(st());
  c.pending_content = true;
  c.pending.runs.push_back(std::move(run));
}

void Builder::OnText(std::string_view text) {
  State& s = st();
  switch (s.dest) {
    case Dest::kText: AppendText(text); return;
    case Dest::kFontTable: {
      // A ";" ends a font's name; a chunk of text may hold several.
      while (!text.empty()) {
        const size_t semi = text.find(';');
        // Name text counts only while a font number is open.
        if (font_num_ >= 0) AppendName(font_name_, text.substr(0, semi), 256);
        if (semi == std::string_view::npos) break;
        CommitFont();
        text.remove_prefix(semi + 1);
      }
      return;
    }
    case Dest::kColorTable:
      for (char ch : text) {
        // Only the ";" in colour table text matters: each one commits a colour.
        if (ch == ';') CommitColor();
      }
      return;
    case Dest::kStyleEntry: AppendName(entries_.back().name, text, 256); return;
    case Dest::kGenerator: AppendName(generator_, text, 256); return;
    case Dest::kShapeName: AppendName(shape_name_, text, 64); return;
    case Dest::kLevelText: {
      std::string& t = raw_lists_.back().levels.back().text;
      // Raw bytes are cut so the level text stays within kMaxLevelText.
      t.append(text.substr(0, kMaxLevelText - std::min(kMaxLevelText, t.size())));
      return;
    }
    case Dest::kListName: AppendName(raw_lists_.back().def.name, text, 64); return;
    case Dest::kPnText: AppendName(pn_after_ ? pn_.after : pn_.before, text, 32); return;
    case Dest::kShapeValue: AppendName(shape_value_, text, 64); return;
    case Dest::kFieldInst:
      // Instruction text is collected whole; OnGroupEnd parses it.
      if (s.field >= 0 && static_cast<size_t>(s.field) < fields_.size()) fields_[s.field].instr.append(text);
      return;
    case Dest::kPict:
      // Hex digits pair into bytes, high digit first: "4F" gives 0x4F; anything else, whitespace
      // included, is skipped.
      for (char ch : text) {
        int v;
        if (ch >= '0' && ch <= '9') {
          v = ch - '0';
        } else if (ch >= 'a' && ch <= 'f') {
          v = ch - 'a' + 10;
        } else if (ch >= 'A' && ch <= 'F') {
          v = ch - 'A' + 10;
        } else {
          continue;
        }
        if (pict_.nibble < 0) {
          pict_.nibble = v;
        } else {
          pict_.pic.data.push_back(static_cast<char>(pict_.nibble * 16 + v));
          pict_.nibble = -1;
        }
      }
      return;
    default: return;
  }
}

void Builder::OnSymbol(Kw kw) {
  // Symbols count only in body text and \nesttableprops.
  if (st().dest != Dest::kText && st().dest != Dest::kNestTableProps) return;
  const bool in_props = st().dest == Dest::kNestTableProps;
  StoryCtx& c = ctx();
  switch (kw) {
    case Kw::kPar:
      // Inside \nesttableprops a \par ends nothing.
      if (!in_props) EndParagraph(c, st().para);
      return;
    case Kw::kSect:
      // A section break ends a paragraph only when it holds something.
      if (!in_props && c.pending_content) EndParagraph(c, st().para);
      return;
    // Cell and row marks work inside \nesttableprops too.
    case Kw::kCell: EndCell(c, 1); return;
    case Kw::kNestcell:
      // A nested cell's level is \itap, at least 2 and at most kMaxTableLevels.
      EndCell(c, std::clamp<size_t>(static_cast<size_t>(std::max(st().para.itap, 2)), 2, kMaxTableLevels));
      return;
    case Kw::kRow: EndRow(c, 1, true); return;
    case Kw::kNestrow:
      EndRow(c, std::clamp<size_t>(static_cast<size_t>(std::max(st().para.itap, 2)), 2, kMaxTableLevels), true);
      return;
    default: break;
  }
  // Inside \nesttableprops no text comes from symbols.
  if (in_props) return;
  switch (kw) {
    case Kw::kLine: AppendRun(Run::LineBreak()); return;
    case Kw::kPage: AppendRun(Run::PageBreak()); return;
    case Kw::kTab: AppendText("\t"); return;
    case Kw::kEmdash: AppendText("\u2014"); return;
    case Kw::kEndash: AppendText("\u2013"); return;
    case Kw::kEmspace: AppendText("\u2003"); return;
    case Kw::kEnspace: AppendText("\u2002"); return;
    case Kw::kQmspace: AppendText("\u2005"); return;
    case Kw::kBullet: AppendText("\u2022"); return;
    case Kw::kLquote: AppendText("\u2018"); return;
    case Kw::kRquote: AppendText("\u2019"); return;
    case Kw::kLdblquote: AppendText("\u201C"); return;
    case Kw::kRdblquote: AppendText("\u201D"); return;
    case Kw::kZwj: AppendText("\u200D"); return;
    case Kw::kZwnj: AppendText("\u200C"); return;
    // Any other symbol adds nothing.
    default: return;  // \column, direction marks
  }
}

// ---------------------------------------------------------------- tables

std::vector<Block>& Builder::Container(StoryCtx& c, size_t depth) {
  // Depth 0 is the story itself; depth d the current cell of table level d.
  return depth == 0 ? c.story.blocks : c.levels[depth - 1].cell.blocks;
}

void Builder::EnsureDepth(StoryCtx& c, size_t depth) {
  // Closes deeper tables, innermost first, or opens empty levels until `depth` are open.
  depth = std::min(depth, kMaxTableLevels);
  while (c.levels.size() > depth) CloseLevel(c);
  while (c.levels.size() < depth) c.levels.emplace_back();
}

void Builder::CloseLevel(StoryCtx& c) {
  const size_t level = c.levels.size();
  Level& top = c.levels.back();
  // A row left unfinished is ended first so its cells are not lost.
  if (!top.cell.blocks.empty() || !top.row_cells.empty()) EndRow(c, level, false);
  Table table = std::move(c.levels.back().table);
  c.levels.pop_back();
  for (size_t r = 0; r < table.rows.size(); ++r) {
    for (size_t col = 0; col < table.rows[r].cells.size(); ++col) {
      Cell& cell = table.rows[r].cells[col];
      // Cell borders that only repeat what the table's borders give are dropped.
      if (cell.borders && *cell.borders == ExpectedCellBorders(table, r, col)) cell.borders.reset();
    }
  }
  // An empty table disappears; a full one goes into the container of the level around it.
  if (!table.rows.empty()) Container(c, c.levels.size()).emplace_back(std::move(table));
}

void Builder::EndParagraph(StoryCtx& c, const ParaFormat& para) {
  // E.g. \intbl\itap2 puts the paragraph into the current cell of level 2; without \intbl it goes
  // to the story and closes all tables.
  const size_t depth = para.intbl ? static_cast<size_t>(std::max(para.itap, 1)) : 0;
  // Take the paragraph out first: closing deeper tables must not see it.
  Paragraph p = std::move(c.pending);
  c.pending = Paragraph{};
  c.pending_content = false;
  EnsureDepth(c, depth);
  // Style and list are fixed from the format in force at the paragraph mark.
  p.style = ParaId(para);
  ListItem(c, p, para);
  // EnsureDepth just made `depth` levels (capped), so the container exists.
  Container(c, std::min(depth, kMaxTableLevels)).emplace_back(std::move(p));
}

void Builder::EndCell(StoryCtx& c, size_t level) {
  // Taken out before EnsureDepth, for the same reason as in EndParagraph.
  Paragraph p = std::move(c.pending);
  c.pending = Paragraph{};
  const bool content = c.pending_content;
  c.pending_content = false;
  // Opens levels up to `level` when a \cell comes before any paragraph of its table.
  EnsureDepth(c, level);
  Level& l = c.levels[level - 1];
  const bool after_table = !l.cell.blocks.empty() && l.cell.blocks.back().is_table();
  // The cell gets a paragraph unless it already ends with a nested table, nothing is pending and
  // no \pard came since the row.
  if (content || l.cell.blocks.empty() || !after_table || c.pard_after_row) {
    // The paragraph takes the group's format with table state forced to this level.
    ParaFormat para = st().para;
    para.intbl = true;
    para.itap = static_cast<int32_t>(level);
    p.style = ParaId(para);
    ListItem(c, p, para);
    l.cell.blocks.emplace_back(std::move(p));
  }
  // A label never runs into the next cell.
  c.label_begin = c.label_end = SIZE_MAX;
  Cell cell;
  cell.content = std::move(l.cell);
  l.cell = Story{};
  l.row_cells.push_back(std::move(cell));
}

Border Builder::MakeBorder(const RawBorder& raw) const {
  Border b;
  // A border whose side was never chosen has no line.
  b.style = raw.set ? raw.style : BorderStyle::kNone;
  // A quarter point at least: Word's thinnest rule (a hairline of a twip
  // or two would hardly show).
  if (b.style != BorderStyle::kNone) b.width = raw.width > 0 ? TwipsToExactPixels(std::max(raw.width, 5)) : 1.0;
  // An automatic or unknown colour index draws black.
  b.color = ColorAt(raw.color).value_or(Color::Black());
  return b;
}

void Builder::EndRow(StoryCtx& c, size_t level, bool at_row_mark) {
  // Text between the last \cell and \row is a cell of its own.
  if (at_row_mark && c.pending_content) EndCell(c, level);
  EnsureDepth(c, level);
  Level& l = c.levels[level - 1];
  // A cell with blocks but no closing \cell is ended too.
  if (!l.cell.blocks.empty()) EndCell(c, level);
  const RowDef& d = Def(c, level);
  // The cells' right edges as laid out: an edge not past the one before it
  // (or past the row's left edge) moves to the narrowest cell's width after
  // it, so that no cell is lost and the row is as wide as its edges say.
  // In 64 bits: edges and their differences span all 32-bit values.
  std::vector<int64_t> edges(d.cells.size());
  // E.g. \trleft0 with \cellx1000, \cellx500, \cellx2000 gives edges 1000, 1000 + kMinCellTwips,
  // 2000.
  int64_t edge = d.left;
  for (size_t i = 0; i < d.cells.size(); ++i) {
    edge = std::max<int64_t>(d.cells[i].cellx, edge + kMinCellTwips);
    edges[i] = edge;
  }
  // LibreOffice writes tables of relative width with right edges up to
  // 65535, far past any page: read such widths as shares of the whole.
  const int64_t span = edges.empty() ? 0 : edges.back() - d.left;
  // The larger side of the paper, with 12240 by 15840 twips when none was given.
  const int32_t page_w = std::max(paperw_ > 0 ? paperw_ : 12240, paperh_ > 0 ? paperh_ : 15840);
  // Relative only when no cell gave its own width unit.
  const bool relative = span > page_w && std::all_of(d.cells.begin(), d.cells.end(), [](const CellDef& cd) {
                          return cd.width_unit == 0;
                        });
  // Table-wide properties come from the first row that ends; later rows keep them.
  if (!l.has_props) {
    Table& t = l.table;
    l.has_props = true;
    if (d.width_unit == 2 || d.width_unit == 3) {
      t.width = WidthOf(d.width_unit, d.width);
    } else {
      t.width = relative ? PreferredWidth::Percent(100) : PreferredWidth::Auto();
    }
    t.alignment = d.align;
    // The table border is the top one, else the left one.
    t.border = MakeBorder(d.borders[kTop].set ? d.borders[kTop] : d.borders[kLeft]);
    t.cell_border = MakeBorder(d.borders[kInsideH].set ? d.borders[kInsideH] : d.borders[kInsideV]);
    // Horizontal padding is \trpaddl, else \trgaph.
    t.cell_padding_h = TwipsToExactPixels(d.pad[kLeft] >= 0 ? d.pad[kLeft] : std::max(0, d.gaph));
    t.cell_padding_v = TwipsToExactPixels(std::max(0, d.pad[kTop]));
    t.cell_spacing_h = TwipsToPixels(std::max(0, d.spacing[kLeft]));
    t.cell_spacing_v = TwipsToPixels(std::max(0, d.spacing[kTop]));
  }
  // A row without cells adds no row.
  if (l.row_cells.empty()) return;
  Row row;
  row.height = d.height;
  row.header = d.header;
  row.keep = d.keep;
  row.cells = std::move(l.row_cells);
  l.row_cells.clear();
  for (size_t i = 0; i < row.cells.size(); ++i) {
    Cell& cell = row.cells[i];
    // An empty cell gets one empty paragraph.
    if (cell.content.blocks.empty()) cell.content.blocks.emplace_back(Paragraph{});
    // Cells beyond the definition keep default properties.
    if (i >= d.cells.size()) continue;
    const CellDef& cd = d.cells[i];
    // Unit 1 is automatic.
    if (cd.width_unit == 1) {
      cell.width = PreferredWidth::Auto();
    } else if (cd.width_unit == 2 || cd.width_unit == 3) {
      cell.width = WidthOf(cd.width_unit, cd.width);
    } else {
      // Width from successive edges; relative example: 30000 of a span of 60000 is 2500 fiftieths,
      // so 50%.
      const int64_t w = edges[i] - (i > 0 ? edges[i - 1] : d.left);
      // In fiftieths of a percent, the unit RTF has for them; at least one.
      cell.width = relative ? PreferredWidth::Percent(std::max(1.0, std::round(w * 5000.0 / span)) / 50.0)
                            : PreferredWidth::Pixels(std::min<int64_t>(w, kMaxLengthTwips) / 15.0);
    }
    // With full shading (10000 or more) and a pattern colour, that colour fills the cell;
    // otherwise the background colour does.
    if (cd.shading >= 10000 && cd.cfpat > 0) {
      cell.background = ColorAt(cd.cfpat);
    } else if (cd.cbpat > 0) {
      cell.background = ColorAt(cd.cbpat);
    }
    cell.valign = cd.valign;
    cell.h_merge = cd.h_merge;
    cell.v_merge = cd.v_merge;
    // Borders are stored only when the cell set at least one side.
    if (cd.borders[0].set || cd.borders[1].set || cd.borders[2].set || cd.borders[3].set) {
      cell.borders = CellBorders{MakeBorder(cd.borders[kLeft]), MakeBorder(cd.borders[kTop]),
                                 MakeBorder(cd.borders[kRight]), MakeBorder(cd.borders[kBottom])};
    }
    // Padding is stored when any side was given; missing sides (-1) become 0 pixels.
    if (cd.pad[0] >= 0 || cd.pad[1] >= 0 || cd.pad[2] >= 0 || cd.pad[3] >= 0) {
      cell.padding = Padding{TwipsToExactPixels(cd.pad[kLeft]), TwipsToExactPixels(cd.pad[kTop]),
                             TwipsToExactPixels(cd.pad[kRight]), TwipsToExactPixels(cd.pad[kBottom])};
    }
  }
  l.table.rows.push_back(std::move(row));
  // A row ending means later \pard no longer follow it.
  c.pard_after_row = false;
}

void Builder::FinishStory(StoryCtx& c, const ParaFormat& para) {
  // Only a paragraph with content is ended, then all tables close.
  if (c.pending_content) EndParagraph(c, para);
  EnsureDepth(c, 0);
}

std::optional<Color> Builder::ColorAt(int32_t index) const {
  // Index 0 and indices past the table give nothing, as do automatic entries.
  if (index <= 0 || static_cast<size_t>(index) >= colors_.size()) return std::nullopt;
  return colors_[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------- tables of the header

void Builder::CommitFont() {
  if (font_num_ >= 0) {
    // Names are trimmed; an empty name stores no font, and the first name for a number stays.
    std::string name = Trim(font_name_);
    if (!name.empty()) fonts_.try_emplace(font_num_, std::move(name));
  }
  font_num_ = -1;
  font_name_.clear();
}

void Builder::CommitColor() {
  // At most 4096 colours; later entries are dropped.
  if (colors_.size() < 4096) {
    if (color_set_) {
      colors_.push_back(Color{static_cast<uint8_t>(std::clamp(red_, 0, 255)),
                              static_cast<uint8_t>(std::clamp(green_, 0, 255)),
                              static_cast<uint8_t>(std::clamp(blue_, 0, 255))});
    } else {
      // E.g. a table opening with ";" makes index 0 automatic.
      colors_.push_back(std::nullopt);  // automatic
    }
  }
  red_ = green_ = blue_ = 0;
  color_set_ = false;
}

TextStyle Builder::ToTextStyle(const CharFormat& c) const {
  TextStyle t;
  // The group's font, else \deff; an unknown font number also falls back to \deff.
  auto it = fonts_.find(c.font >= 0 ? c.font : deff_);
  if (it == fonts_.end() && c.font >= 0) it = fonts_.find(deff_);
  if (it != fonts_.end()) t.font_name = it->second;
  // Half points to points: 24 gives 12.
  t.size_pt = c.size / 2.0;
  t.bold = c.bold;
  t.italic = c.italic;
  t.underline = c.underline;
  t.strike = c.strike;
  t.all_caps = c.caps;
  t.overline = c.overline;
  t.hidden = c.hidden;
  t.script = c.script;
  // Automatic or unknown colours read as black; an unknown background is none.
  t.color = ColorAt(c.fg).value_or(Color::Black());
  t.background = ColorAt(c.bg);
  return t;
}

ParaStyle Builder::ToParaStyle(const ParaFormat& p) const {
  ParaStyle s;
  s.alignment = p.align;
  s.left_indent = p.li;
  s.right_indent = p.ri;
  s.first_indent = p.fi;
  s.space_before = p.sb;
  s.space_after = p.sa;
  s.line_spacing = p.sl;
  s.line_multiple = p.slmult;
  s.keep_with_next = p.keepn;
  s.keep_together = p.keep;
  s.widow_control = p.widctlpar;
  s.page_break_before = p.pagebb;
  return s;
}

void Builder::Remap(Story& story, const std::vector<int>& char_map, const std::vector<int>& para_map) {
  for (Block& b : story.blocks) {
    // Tables are walked cell by cell, recursively.
    if (Table* t = b.as_table()) {
      for (Row& r : t->rows) {
        for (Cell& cell : r.cells) Remap(cell.content, char_map, para_map);
      }
      continue;
    }
    Paragraph& p = b.paragraph();
    // Ids outside the maps stay as they are.
    if (p.style >= 0 && static_cast<size_t>(p.style) < para_map.size()) p.style = para_map[p.style];
    std::vector<Run>& runs = p.runs;
    size_t out = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
      Run& r = runs[i];
      if (r.style >= 0 && static_cast<size_t>(r.style) < char_map.size()) r.style = char_map[r.style];
      // A note's story is remapped with the same maps.
      if (r.kind == RunKind::kNote && r.note) Remap(r.note->content, char_map, para_map);
      // Empty text runs are dropped.
      if (r.is_text() && r.text.empty()) continue;
      // Runs kept apart while reading (labels, links) join when they now match, per JoinsText.
      if (out > 0 && runs[out - 1].JoinsText(r)) {
        runs[out - 1].text += r.text;
        continue;
      }
      if (out != i) runs[out] = std::move(r);
      ++out;
    }
    // Runs past `out` were moved or dropped.
    runs.resize(out);
  }
}

Document Builder::Finish() {
  Document doc;
  StyleSheet& sheet = doc.styles;
  std::unordered_map<int32_t, int> cs_index, s_index;

  // Files from its own writer keep their styles in number order.
  const bool own = StartsWith(Trim(generator_), kOwnGenerator);
  if (own) {
    // Our own writer lists every style in number order: take them as they are.
    sheet.text_styles.clear();
    sheet.para_styles.clear();
    for (size_t i = 0; i < entries_.size(); ++i) {
      // Table and section styles have no model counterpart.
      if (entries_[i].type == StyleEntry::kOther) continue;
      CharFormat c;
      ParaFormat p;
      // Each style's flattened ops build its formats from defaults.
      for (const auto& [kw, v] : Flatten(i, 0)) ApplyFormat(kw, v, c, p);
      const StyleEntry& e = entries_[i];
      if (e.type == StyleEntry::kChar) {
        // A number seen twice keeps its first index.
        cs_index.try_emplace(e.number, static_cast<int>(sheet.text_styles.size()));
        sheet.text_styles.push_back(ToTextStyle(c));
      } else {
        ParaStyle ps = ToParaStyle(p);
        ps.name = e.name;
        s_index.try_emplace(e.number, static_cast<int>(sheet.para_styles.size()));
        sheet.para_styles.push_back(std::move(ps));
      }
    }
    const StyleSheet defaults;
    // The model needs at least one text style and three paragraph styles; defaults fill the gap.
    if (sheet.text_styles.empty()) sheet.text_styles.push_back(defaults.text_styles[0]);
    while (sheet.para_styles.size() < 3) sheet.para_styles.push_back(defaults.para_styles[sheet.para_styles.size()]);
  } else {
    // Text style 0 is the Normal style's character formatting.
    CharFormat normal;
    // Other files: text style 0 takes the character formatting of paragraph style 0.
    if (const StyleEntry* e = FindEntry(StyleEntry::kPara, 0)) {
      ParaFormat ignored;
      for (const auto& [kw, v] : Flatten(static_cast<size_t>(e - entries_.data()), 0)) {
        ApplyFormat(kw, v, normal, ignored);
      }
    }
    sheet.text_styles[0] = ToTextStyle(normal);
  }

  // FindOrAdd by hash: a hostile file may hold a great many formats.
  std::unordered_map<TextStyle, int, TextStyleHash> text_index;
  // Existing styles are indexed first, so interned formats reuse them.
  for (size_t i = 0; i < sheet.text_styles.size(); ++i) text_index.try_emplace(sheet.text_styles[i], static_cast<int>(i));
  std::vector<int> char_map(char_formats_.size());
  for (size_t i = 0; i < char_formats_.size(); ++i) {
    const CharFormat& c = char_formats_[i];
    TextStyle ts = ToTextStyle(c);
    auto it = cs_index.find(c.cs);
    // A format whose \cs style has identical formatting maps to that style.
    if (it != cs_index.end() && sheet.text_styles[it->second] == ts) {
      char_map[i] = it->second;
      continue;
    }
    // Otherwise a style with the same formatting is reused, or a new one added.
    auto [found, added] = text_index.try_emplace(ts, static_cast<int>(sheet.text_styles.size()));
    if (added) sheet.text_styles.push_back(std::move(ts));
    char_map[i] = found->second;
  }
  std::unordered_map<ParaStyle, int, ParaStyleHash, SameParaFormatting> para_index;
  // Keyed by formatting alone, per SameParaFormatting.
  for (size_t i = 0; i < sheet.para_styles.size(); ++i) para_index.try_emplace(sheet.para_styles[i], static_cast<int>(i));
  std::vector<int> para_map(para_formats_.size());
  for (size_t i = 0; i < para_formats_.size(); ++i) {
    const ParaFormat& p = para_formats_[i];
    ParaStyle ps = ToParaStyle(p);
    auto it = s_index.find(p.style);
    // The paragraph's \s style is reused when its formatting matches.
    if (it != s_index.end() && sheet.para_styles[it->second].SameFormatting(ps)) {
      para_map[i] = it->second;
      continue;
    }
    // A new style takes the name of the style entry the paragraph named.
    if (const StyleEntry* e = FindEntry(StyleEntry::kPara, p.style)) ps.name = e->name;
    auto [found, added] = para_index.try_emplace(ps, static_cast<int>(sheet.para_styles.size()));
    if (added) sheet.para_styles.push_back(std::move(ps));
    para_map[i] = found->second;
  }

  // Moves the body out; contexts_ must not be used after this.
  doc.body = std::move(contexts_[0].story);
  for (ListDefinition& d : lists_) {
    for (ListLevel& l : d.levels) {
      // Label styles were character format ids; they become text styles, or -1 when out of range.
      if (l.label_style >= 0) l.label_style = static_cast<size_t>(l.label_style) < char_map.size() ? char_map[l.label_style] : -1;
    }
  }
  doc.lists = std::move(lists_);
  doc.list_overrides = std::move(overrides_);
  doc.page_color = page_color_;
  doc.header = std::move(header_);
  doc.footer = std::move(footer_);
  // Remapping comes after the stories moved into the document.
  Remap(doc.body, char_map, para_map);
  Remap(doc.header, char_map, para_map);
  Remap(doc.footer, char_map, para_map);
  // A document always has at least one paragraph.
  if (doc.body.blocks.empty()) doc.body.blocks.emplace_back(Paragraph{});

  // Page set-up: what is missing comes from the default page when there is
  // one, else from RTF's own defaults.
  PageSetup& page = doc.page;
  // A length read from the file wins; else the default page's field; else the RTF default in
  // twips.
  const auto length = [&](int32_t twips, int32_t rtf_default, double PageSetup::*field) {
    if (twips >= 0) return TwipsToMm(twips);
    return default_page_ ? (*default_page_).*field : TwipsToMm(rtf_default);
  };
  // With no paper size read, the default page's paper and orientation apply; \landscape still sets
  // landscape.
  if (default_page_ && paperw_ <= 0 && paperh_ <= 0) {
    page.paper_width_mm = default_page_->paper_width_mm;
    page.paper_height_mm = default_page_->paper_height_mm;
    page.orientation = landscape_ ? Orientation::kLandscape : default_page_->orientation;
  } else {
    // Paper sides are clamped to 144..31680 twips.
    const int32_t w = std::clamp(paperw_ > 0 ? paperw_ : 12240, 144, 31680);
    const int32_t h = std::clamp(paperh_ > 0 ? paperh_ : 15840, 144, 31680);
    // Landscape when asked or when wider than tall; the width stored is always the shorter side,
    // e.g. 15840 by 12240 gives landscape with 215.9 by 279.4 mm.
    page.orientation = (landscape_ || w > h) ? Orientation::kLandscape : Orientation::kPortrait;
    page.paper_width_mm = TwipsToMm(std::min(w, h));
    page.paper_height_mm = TwipsToMm(std::max(w, h));
  }
  // Defaults of 1800 twips (31.8 mm) left and right, 1440 (25.4 mm) top and bottom, 720 (12.7 mm)
  // for header and footer.
  page.margin_left_mm = length(margl_, 1800, &PageSetup::margin_left_mm);
  page.margin_right_mm = length(margr_, 1800, &PageSetup::margin_right_mm);
  page.margin_top_mm = length(margt_, 1440, &PageSetup::margin_top_mm);
  page.margin_bottom_mm = length(margb_, 1440, &PageSetup::margin_bottom_mm);
  page.header_mm = length(headery_, 720, &PageSetup::header_mm);
  page.footer_mm = length(footery_, 720, &PageSetup::footer_mm);
  return doc;
}

}  // namespace
}  // namespace rtf

Result<Document> ReadRtf(std::string_view bytes, const RtfReadOptions& options) {
  rtf::Builder builder(options.default_page);
  rtf::ParseOptions po;
  po.max_depth = options.max_depth;
  po.allow_truncated = options.allow_truncated;
  // A fault from the parser becomes an error result; nothing built is returned.
  if (auto err = rtf::Parse(bytes, builder, po)) return Result<Document>::Error(err->ToString());
  // Finish runs only after a parse without fault.
  return builder.Finish();
}

}  // namespace tav
