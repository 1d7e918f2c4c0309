/*
 * Turns a Document into one standalone HTML page. Text and paragraph styles become the CSS classes
 * .tN and .pN, and the body story is written block by block. Lists become nested ol/ul, tables
 * become table with merged cells as colspan/rowspan, and notes follow the body after an hr. Each
 * picture is named from a prefix and a counter, and its bytes are handed back in a vector.
 * Metafiles and cropped pictures go through a PNG converter when one is set, and BMP data gets a
 * file header. RenderHtml returns the page; WriteHtml also writes the pictures and then the page.
 */
#include "formats/html/html_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <system_error>
#include <utility>
#include <unordered_map>

#include "common/safe_file.h"
#include "doc/table_builder.h"

namespace tav {
namespace {

// Escapes both quote kinds as well as the tag characters, so the result can go inside text or a
// quoted attribute.
void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
}

// Example: r=255, g=128, b=0 gives "#ff8000".
std::string Hex(Color c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
  return buf;
}

// %.6g writes at most six significant digits and drops trailing zeros: 12.5 gives "12.5", 1/3
// gives "0.333333".
std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// Twips as CSS points.
std::string Pt(int twips) { return Num(twips / 20.0) + "pt"; }

// Characters that could end the single-quoted font-family value or the style rule are dropped from
// the font name.
std::string TextCss(const TextStyle& s) {
  std::string font;
  for (char c : s.font_name) {
    if (c != '\'' && c != '"' && c != '<' && c != '>' && c != ';' && c != '{' && c != '}' && c != '\\') font += c;
  }
  std::string css = "font-family:'" + font + "';font-size:" + Num(s.size_pt) + "pt";
  css += s.bold ? ";font-weight:bold" : "";
  css += s.italic ? ";font-style:italic" : "";
  std::string deco;
  if (s.underline) deco += " underline";
  if (s.strike) deco += " line-through";
  if (s.overline) deco += " overline";
  // Each decoration adds a leading space; substr(1) drops the first, so bold with underline and
  // strike gives "text-decoration:underline line-through".
  if (!deco.empty()) css += ";text-decoration:" + deco.substr(1);
  if (s.all_caps) css += ";text-transform:uppercase";
  if (s.script == Script::kSuperscript) css += ";vertical-align:super;font-size:smaller";
  if (s.script == Script::kSubscript) css += ";vertical-align:sub;font-size:smaller";
  css += ";color:" + Hex(s.color);
  if (s.background) css += ";background-color:" + Hex(*s.background);
  return css;
}

std::string ParaCss(const ParaStyle& s) {
  static const char* const kAlign[] = {"left", "center", "right", "justify"};
  std::string css = "margin:0;white-space:pre-wrap;text-align:";
  // Masking with 3 keeps the index inside the four-entry table.
  css += kAlign[static_cast<int>(s.alignment) & 3];
  if (s.space_before) css += ";margin-top:" + Pt(s.space_before);
  if (s.space_after) css += ";margin-bottom:" + Pt(s.space_after);
  if (s.left_indent) css += ";margin-left:" + Pt(s.left_indent);
  if (s.right_indent) css += ";margin-right:" + Pt(s.right_indent);
  if (s.first_indent) css += ";text-indent:" + Pt(s.first_indent);
  // For a multiple, line_spacing is in 240ths: 360 gives line-height 1.5. A negative value is an
  // exact height in twips: -280 gives 14pt. A positive value that is not a multiple writes
  // nothing.
  if (s.line_multiple && s.line_spacing > 0) {
    css += ";line-height:" + Num(s.line_spacing / 240.0);
  } else if (s.line_spacing < 0) {
    css += ";line-height:" + Pt(-s.line_spacing);
  }
  if (s.page_break_before) css += ";page-break-before:always";
  return css;
}

std::string BorderCss(const Border& b) {
  if (!b.visible()) return "none";
  const char* style = "solid";
  switch (b.style) {
    case BorderStyle::kDouble: style = "double"; break;
    case BorderStyle::kDotted: style = "dotted"; break;
    case BorderStyle::kDashed: style = "dashed"; break;
    default: break;
  }
  // A thick border is drawn at least 2px wide: width 1 gives "2px solid".
  const double width = b.style == BorderStyle::kThick ? std::max(b.width, 2.0) : b.width;
  return Num(width) + "px " + style + " " + Hex(b.color);
}

// The function-local static holds the process-wide default converter, which SetDefaultPictureToPng
// replaces.
std::function<std::string(const Picture&)>& DefaultPictureToPng() {
  static std::function<std::string(const Picture&)> convert;
  return convert;
}

// kOther gives null, and WritePicture then leaves the picture out.
const char* Extension(PictureFormat f) {
  switch (f) {
    case PictureFormat::kPng: return ".png";
    case PictureFormat::kJpeg: return ".jpg";
    case PictureFormat::kBmp: return ".bmp";
    case PictureFormat::kEmf: return ".emf";
    case PictureFormat::kWmf: return ".wmf";
    case PictureFormat::kOther: break;
  }
  return nullptr;
}

// Little-endian read; bytes past the end of the string count as zero, so a short DIB reads zeros
// instead of going out of range.
uint32_t ReadLe(const std::string& s, size_t at, size_t bytes) {
  uint32_t v = 0;
  for (size_t i = 0; i < bytes && at + i < s.size(); ++i) {
    v |= static_cast<uint32_t>(static_cast<unsigned char>(s[at + i])) << (8 * i);
  }
  return v;
}

void AppendLe(std::string& s, uint32_t v, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A BMP file around the DIB an RTF picture holds.
std::string BmpFile(const std::string& dib) {
  // The header size sits at offset 0, the bit count at 14, and the colours used at 32 (only in a
  // header of 40 bytes or more). Example: a 40-byte header, 8 bits and 0 colours give 256 colours
  // of 4 bytes, so offset = 14+40+1024 = 1078.
  const uint32_t header = ReadLe(dib, 0, 4);
  const uint32_t bits = ReadLe(dib, 14, 2);
  uint32_t colours = header >= 40 ? ReadLe(dib, 32, 4) : 0;
  if (colours == 0 && bits > 0 && bits <= 8) colours = 1u << bits;
  uint32_t offset = 14 + header + colours * (header == 12 ? 3 : 4);
  if (header == 40 && ReadLe(dib, 16, 4) == 3) offset += 12;  // bit-field masks
  std::string out = "BM";
  // The file size is the 14-byte file header plus the DIB; the two reserved 16-bit fields go out
  // as one zero 4-byte value.
  AppendLe(out, static_cast<uint32_t>(14 + dib.size()), 4);
  AppendLe(out, 0, 4);
  AppendLe(out, offset, 4);
  return out + dib;
}

// Used once per page: Page moves out_ away. Pictures are recorded only when pictures_ is non-null,
// but their img tags are written either way.
class Writer {
 public:
  Writer(const Document& doc, const HtmlWriteOptions& options, std::string src_folder,
         std::vector<HtmlPicture>* pictures)
      : doc_(doc), options_(options), src_folder_(std::move(src_folder)), pictures_(pictures) {}

  std::string Page() {
    out_ += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    AppendEscaped(out_, options_.title);
    out_ += "</title>\n<style>\n";
    for (size_t i = 0; i < doc_.styles.text_styles.size(); ++i) {
      out_ += ".t" + std::to_string(i) + "{" + TextCss(doc_.styles.text_styles[i]) + "}\n";
    }
    for (size_t i = 0; i < doc_.styles.para_styles.size(); ++i) {
      out_ += ".p" + std::to_string(i) + "{" + ParaCss(doc_.styles.para_styles[i]) + "}\n";
    }
    out_ += "table{border-collapse:separate}\n";
    // The page colour: the browser's page is the sheet.
    if (doc_.page_color) out_ += "body{background-color:" + Hex(*doc_.page_color) + "}\n";
    out_ += "</style>\n</head>\n<body>\n";
    // Note labels are mapped by run before the body is written, so that note references in the
    // body find their marks.
    const std::vector<const Run*> notes = NotesInOrder(doc_.body);
    const std::vector<std::string> labels = NoteLabels(notes);
    for (size_t i = 0; i < notes.size(); ++i) note_labels_.emplace(notes[i], labels[i]);
    WriteStory(doc_.body);
    WriteNotes(notes, labels);
    out_ += "</body>\n</html>\n";
    return std::move(out_);
  }

 private:
  // A style index out of range falls back to class 0.
  int TextClass(int n) const {
    return n >= 0 && static_cast<size_t>(n) < doc_.styles.text_styles.size() ? n : 0;
  }
  int ParaClass(int n) const {
    return n >= 0 && static_cast<size_t>(n) < doc_.styles.para_styles.size() ? n : 0;
  }

  // Lists become <ol>/<ul> nested by level. A label HTML numbers itself
  // ("1.", "a.", "iv.", bullets) is left to the browser; any other ("a)",
  // "1.1.", "Art. 1º") is written before the item's text, with the list's
  // own marks turned off.
  struct OpenList {
    int list = 0;
    int level = 0;
    bool ordered = false;
    bool writes_label = false;  // the browser does not number it
  };

  // Only these formats have an HTML ol type; any other gives null, and the item's label is then
  // written as text.
  static const char* OlType(NumberFormat f) {
    switch (f) {
      case NumberFormat::kDecimal: return "1";
      case NumberFormat::kLowerLetter: return "a";
      case NumberFormat::kUpperLetter: return "A";
      case NumberFormat::kLowerRoman: return "i";
      case NumberFormat::kUpperRoman: return "I";
      default: return nullptr;
    }
  }

  // Only these bullet characters have a list-style-type; any other gives null and is written as
  // text.
  static const char* BulletStyle(const std::string& label) {
    if (label == "\u2022") return "disc";
    if (label == "o" || label == "\u25E6") return "circle";
    if (label == "\u25AA" || label == "\u25A0") return "square";
    return nullptr;
  }

  // Closes the innermost lists first; each close also ends that list's open li, since every open
  // list has one.
  void CloseLists(std::vector<OpenList>& open, size_t keep) {
    while (open.size() > keep) {
      out_ += open.back().ordered ? "</li></ol>\n" : "</li></ul>\n";
      open.pop_back();
    }
  }

  // keep counts the outer lists of the same list at lower levels. Example: open holds list 3 at
  // levels 0 and 1. A list 3 item at level 0 closes level 1 and starts a sibling li. One at level
  // 2 nests a new list inside the current li. A list 4 item closes everything.
  void ListItem(std::vector<OpenList>& open, const Paragraph& p, const ListLevel& lv, const std::string& label) {
    const int level = std::clamp(p.list_level, 0, kMaxListLevels - 1);
    // Keep the lists this item sits in; a list of another kind ends here.
    size_t keep = 0;
    while (keep < open.size() && open[keep].list == p.list && open[keep].level < level) ++keep;
    if (keep < open.size() && open[keep].list == p.list && open[keep].level == level) {
      CloseLists(open, keep + 1);
      out_ += "</li>\n<li>";
    } else {
      CloseLists(open, keep);
      const char* type = OlType(lv.format);
      // Native only when the level text is exactly "%N." for its own level: "%1." at level 0
      // qualifies, "%1)" or "%1.%2." do not.
      const bool native_number = type && lv.text == "%" + std::to_string(level + 1) + ".";
      const char* bullet = lv.format == NumberFormat::kBullet ? BulletStyle(label) : nullptr;
      const bool ordered = lv.format != NumberFormat::kBullet;
      std::string tag = ordered ? "<ol" : "<ul";
      if (native_number) {
        tag += std::string(" type=\"") + type + "\"";
        // The number this item has, in decimal: <ol start> counts from it.
        int start = 1;
        // Starts from the number the item really has, so a list that goes on after a table opens
        // with, e.g., start="4".
        if (auto n = ListNumberAt(p)) start = *n;
        if (start != 1) tag += " start=\"" + std::to_string(start) + "\"";
      } else if (bullet) {
        tag += std::string(" style=\"list-style-type:") + bullet + "\"";
      } else {
        tag += " style=\"list-style:none\"";
      }
      out_ += tag + "><li>";
      open.push_back({p.list, level, ordered, !native_number && !bullet});
    }
    if (open.back().writes_label) {
      // The label takes the level's own label_style when set, else the first run's style.
      const int style = lv.label_style >= 0 ? lv.label_style : (p.runs.empty() ? 0 : p.runs.front().style);
      list_label_ = "<span class=\"t" + std::to_string(TextClass(style)) + "\">";
      AppendEscaped(list_label_, label);
      list_label_ += lv.follow == LabelFollow::kNothing ? "</span>" : "&nbsp;</span>";
    }
  }

  // The counter of the paragraph's own level, as numbering gave it.
  std::optional<int> ListNumberAt(const Paragraph& p) const {
    auto it = list_numbers_.find(&p);
    if (it == list_numbers_.end()) return std::nullopt;
    return it->second;
  }

  // A null numbering_ marks a top-level story, which makes its own ListNumbering. Cells inside it
  // reuse that numbering, and each note after the body gets a fresh one.
  void WriteStory(const Story& story) {
    // Cells go on with the numbering of the story they are in.
    std::optional<ListNumbering> own;
    if (numbering_ == nullptr) numbering_ = &own.emplace(doc_);
    ListNumbering& numbering = *numbering_;
    std::vector<OpenList> open;
    for (const Block& b : story.blocks) {
      if (const Table* t = b.as_table()) {
        // A table ends any open HTML list; the shared numbering still carries on, so the next item
        // gets a matching start.
        CloseLists(open, 0);
        WriteTable(*t);
        continue;
      }
      const Paragraph& p = b.paragraph();
      const std::string label = numbering.Next(p);
      const ListLevel* lv = ListLevelOf(doc_, p.list, p.list_level);
      if (lv == nullptr) {
        CloseLists(open, 0);
      } else {
        list_numbers_[&p] = numbering.LastNumber();
        ListItem(open, p, *lv, label);
      }
      WriteParagraph(p);
    }
    CloseLists(open, 0);
    // Only the call that created the numbering clears the pointer.
    if (own) numbering_ = nullptr;
  }

  // The notes' texts after the body, footnotes first, each headed by its mark.
  void WriteNotes(const std::vector<const Run*>& notes, const std::vector<std::string>& labels) {
    if (notes.empty()) return;
    out_ += "<hr>\n";
    // Two passes write the footnotes first, then the endnotes, each in document order.
    for (NoteKind kind : {NoteKind::kFootnote, NoteKind::kEndnote}) {
      for (size_t i = 0; i < notes.size(); ++i) {
        if (notes[i]->note->kind != kind) continue;
        // The mark is taken by the first paragraph of the note's story.
        note_mark_ = "<sup>" + labels[i] + "</sup> ";
        WriteStory(notes[i]->note->content);
        note_mark_.clear();
      }
    }
  }

  void WriteParagraph(const Paragraph& p) {
    out_ += "<p class=\"p" + std::to_string(ParaClass(p.style)) + "\">";
    // shown records whether anything visible was written; a note mark counts.
    bool shown = !note_mark_.empty();
    out_ += note_mark_;
    note_mark_.clear();
    out_ += list_label_;
    list_label_.clear();
    const std::string* open_link = nullptr;  // the <a> open now
    for (const Run& r : p.runs) {
      // Runs in a row with the same target share one a element; a change of target closes it.
      if (open_link && *open_link != r.link) {
        out_ += "</a>";
        open_link = nullptr;
      }
      if (!open_link && !r.link.empty()) {
        // The target as given, escaped so that it cannot leave the attribute.
        out_ += "<a href=\"";
        AppendEscaped(out_, r.link);
        out_ += "\">";
        open_link = &r.link;
      }
      const std::string cls = "<span class=\"t" + std::to_string(TextClass(r.style)) + "\">";
      switch (r.kind) {
        case RunKind::kText:
          // Empty and hidden text write nothing and do not count as shown.
          if (r.text.empty() || doc_.styles.HiddenText(r.style)) break;
          out_ += cls;
          AppendEscaped(out_, r.text);
          out_ += "</span>";
          shown = true;
          break;
        case RunKind::kLineBreak:
        case RunKind::kPageBreak:
          out_ += cls + "<br></span>";
          break;
        case RunKind::kPicture:
          // A picture counts as shown only when it was written.
          if (r.picture) shown |= WritePicture(*r.picture);
          break;
        case RunKind::kNote: {
          auto it = note_labels_.find(&r);
          if (it == note_labels_.end()) break;  // a note inside a note: not numbered
          out_ += cls + "<sup>" + it->second + "</sup></span>";
          shown = true;
          break;
        }
      }
    }
    if (open_link) out_ += "</a>";
    // An empty paragraph still takes a line of its text's height.
    if (!shown) {
      // The filler line uses the last run's style, so the empty line keeps its text's height.
      const int style = p.runs.empty() ? 0 : TextClass(p.runs.back().style);
      out_ += "<span class=\"t" + std::to_string(style) + "\"><br></span>";
    }
    out_ += "</p>\n";
  }

  // Returns false, writing nothing and leaving the counter unchanged, when the picture has no
  // extension and was not converted.
  bool WritePicture(const Picture& pic) {
    std::string drawn;
    if (pic.is_metafile() || pic.cropped()) {
      // The converter in the options comes before the default. With neither, or an empty result,
      // the original bytes are kept with their own extension.
      const auto& convert = options_.picture_to_png ? options_.picture_to_png : DefaultPictureToPng();
      if (convert) drawn = convert(pic);
    }
    const char* ext = drawn.empty() ? Extension(pic.format) : ".png";
    if (!ext) return false;
    // For example "picture_1.png"; the counter runs per Writer.
    const std::string name = options_.picture_prefix + std::to_string(++picture_count_) + ext;
    if (pictures_) {
      if (!drawn.empty()) {
        pictures_->push_back({name, std::move(drawn)});
      } else {
        pictures_->push_back({name, pic.format == PictureFormat::kBmp ? BmpFile(pic.data) : pic.data});
      }
    }
    // At 15 twips per pixel, +7 rounds to the nearest pixel: 1500 twips give 100, and 1510 give
    // 101.
    const int w = (pic.ShownWidthTwips() + 7) / 15;
    const int h = (pic.ShownHeightTwips() + 7) / 15;
    out_ += "<img src=\"";
    AppendEscaped(out_, src_folder_ + name);
    out_ += "\" alt=\"\"";
    // A zero size leaves that attribute out.
    if (w > 0) out_ += " width=\"" + std::to_string(w) + "\"";
    if (h > 0) out_ += " height=\"" + std::to_string(h) + "\"";
    out_ += ">";
    return true;
  }

  void WriteTable(const Table& t) {
    std::string css = "border-spacing:" + std::to_string(t.cell_spacing_h) + "px " +
                      std::to_string(t.cell_spacing_v) + "px;border:" + BorderCss(t.border);
    if (t.width.unit == PreferredWidth::Unit::kPercent) css += ";width:" + Num(t.width.value) + "%";
    if (t.width.unit == PreferredWidth::Unit::kPixels) css += ";width:" + Num(t.width.value) + "px";
    if (t.alignment == Alignment::kCenter) css += ";margin-left:auto;margin-right:auto";
    if (t.alignment == Alignment::kRight) css += ";margin-left:auto";
    out_ += "<table style=\"" + css + "\">\n";
    for (size_t r = 0; r < t.rows.size(); ++r) {
      const Row& row = t.rows[r];
      // Pixel widths are shared out over the row in proportion.
      std::vector<double> px;
      // Percentages are used only when every cell has a pixel width. Then the widths are shared
      // out of 100 in proportion, e.g. 100 and 300 px give 25% and 75%.
      bool all_pixels = !row.cells.empty();
      for (const Cell& c : row.cells) {
        all_pixels &= c.width.unit == PreferredWidth::Unit::kPixels;
        px.push_back(c.width.value);
      }
      const std::vector<double> share = all_pixels ? ShareWidths(px, 100) : std::vector<double>();
      out_ += "<tr>";
      for (size_t c = 0; c < row.cells.size(); ++c) {
        const Cell& cell = row.cells[c];
        // Continuation cells write nothing; the first cell's colspan or rowspan covers them.
        if (cell.h_merge == CellMerge::kContinue || cell.v_merge == CellMerge::kContinue) continue;
        out_ += "<td";
        size_t span = 1;
        double width = all_pixels ? share[c] : 0;
        if (cell.h_merge == CellMerge::kFirst) {
          // The first cell's span and width take in each following kContinue cell: shares 20, 30
          // and 50 give colspan 3 at 100%.
          while (c + span < row.cells.size() && row.cells[c + span].h_merge == CellMerge::kContinue) {
            if (all_pixels) width += share[c + span];
            ++span;
          }
          if (span > 1) out_ += " colspan=\"" + std::to_string(span) + "\"";
        }
        if (cell.v_merge == CellMerge::kFirst) {
          size_t rows = 1;
          // The rowspan scan looks down the same cell index and stops at a row that is too short.
          while (r + rows < t.rows.size() && c < t.rows[r + rows].cells.size() &&
                 t.rows[r + rows].cells[c].v_merge == CellMerge::kContinue) {
            ++rows;
          }
          if (rows > 1) out_ += " rowspan=\"" + std::to_string(rows) + "\"";
        }
        std::string cs;
        if (all_pixels) {
          // The width is rounded to two decimals: 33.3333 gives 33.33.
          cs += "width:" + Num(std::round(width * 100) / 100) + "%;";
        } else if (cell.width.unit == PreferredWidth::Unit::kPercent) {
          cs += "width:" + Num(cell.width.value) + "%;";
        } else if (cell.width.unit == PreferredWidth::Unit::kPixels) {
          cs += "width:" + Num(cell.width.value) + "px;";
        }
        static const char* const kVAlign[] = {"top", "middle", "bottom"};
        // Taking the value modulo 3 keeps the index inside the three-entry table.
        cs += std::string("vertical-align:") + kVAlign[static_cast<int>(cell.valign) % 3];
        // The cell's own padding wins; otherwise padding is built from the table's horizontal and
        // vertical padding.
        const Padding pad = cell.padding.value_or(
            Padding{t.cell_padding_h, t.cell_padding_v, t.cell_padding_h, t.cell_padding_v});
        cs += ";padding:" + Num(pad.top) + "px " + Num(pad.right) + "px " + Num(pad.bottom) + "px " + Num(pad.left) +
              "px";
        // Per-side cell borders replace the table's cell_border.
        if (cell.borders) {
          cs += ";border-left:" + BorderCss(cell.borders->left) + ";border-top:" + BorderCss(cell.borders->top) +
                ";border-right:" + BorderCss(cell.borders->right) +
                ";border-bottom:" + BorderCss(cell.borders->bottom);
        } else {
          cs += ";border:" + BorderCss(t.cell_border);
        }
        if (cell.background) cs += ";background-color:" + Hex(*cell.background);
        out_ += " style=\"" + cs + "\">";
        // The cell content shares the enclosing story's list numbering.
        WriteStory(cell.content);
        out_ += "</td>";
      }
      out_ += "</tr>\n";
    }
    out_ += "</table>\n";
  }

  const Document& doc_;
  const HtmlWriteOptions& options_;
  std::string src_folder_;
  std::vector<HtmlPicture>* pictures_;
  std::string out_;
  std::unordered_map<const Run*, std::string> note_labels_;
  std::string note_mark_;  // goes at the start of the next paragraph
  std::string list_label_;  // the same for a list item's label
  std::unordered_map<const Paragraph*, int> list_numbers_;
  ListNumbering* numbering_ = nullptr;  // the numbering of the story being written
  int picture_count_ = 0;
};

}  // namespace

void SetDefaultPictureToPng(std::function<std::string(const Picture&)> convert) {
  DefaultPictureToPng() = std::move(convert);
}

// Pictures go to the caller, and picture_src_folder is put before each name as given.
std::string RenderHtml(const Document& doc, const HtmlWriteOptions& options,
                       const std::string& picture_src_folder, std::vector<HtmlPicture>* pictures) {
  HtmlWriteOptions opts = options;
  if (opts.picture_prefix.empty()) opts.picture_prefix = "picture_";
  return Writer(doc, opts, picture_src_folder, pictures).Page();
}

Status WriteHtml(const Document& doc, const std::filesystem::path& file, const HtmlWriteOptions& options) {
  namespace fs = std::filesystem;
  HtmlWriteOptions opts = options;
  // Example: "report.html" gives the prefix "report_".
  if (opts.picture_prefix.empty()) opts.picture_prefix = file.stem().string() + "_";
  const fs::path page_folder = file.parent_path();
  const fs::path picture_folder = opts.picture_folder.empty() ? page_folder : opts.picture_folder;

  // The pictures' folder as the page refers to it.
  std::string src;
  // Example: a page in /a/out with pictures in /a/out/img gives "img/". The same folder gives ".",
  // which is cleared. With no relative path, the absolute target is used.
  if (!opts.picture_folder.empty()) {
    std::error_code ec;
    const fs::path base = fs::absolute(page_folder.empty() ? fs::path(".") : page_folder, ec);
    const fs::path target = fs::absolute(picture_folder, ec);
    fs::path rel = target.lexically_normal().lexically_relative(base.lexically_normal());
    if (rel.empty()) rel = target;
    src = rel.generic_string();
    if (src == ".") src.clear();
    if (!src.empty() && src.back() != '/') src += '/';
  }

  std::vector<HtmlPicture> pictures;
  // The whole page is built in memory before any file is written.
  const std::string page = Writer(doc, opts, src, &pictures).Page();

  // The picture folder is made only when there are pictures; the first failed picture returns
  // before the page is written.
  if (!pictures.empty()) {
    std::error_code ec;
    fs::create_directories(picture_folder, ec);
    if (ec) return Status::Error("não foi possível criar a pasta \"" + picture_folder.string() + "\": " + ec.message());
    for (const HtmlPicture& p : pictures) {
      if (Status s = WriteFileAtomically(picture_folder / p.file_name, p.bytes); !s.ok()) return s;
    }
  }
  // The page is written last, after all its pictures.
  return WriteFileAtomically(file, page);
}

}  // namespace tav
