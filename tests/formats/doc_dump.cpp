/*
 * Renders a Document as line-oriented text in a fixed order: page set-up, an optional page colour,
 * numbered text styles, paragraph styles, list definitions and list overrides, then the header,
 * footer and body stories. DumpStory walks a story's blocks recursively, going into table cells
 * and into note contents with a deeper indent, so nested content appears under the line of its
 * owner. Colours print as #RRGGBB and numbers through %g, so two documents with equal fields give
 * byte-equal dumps, and tests can compare a dump against a golden file or a second dump.
 */
#include "formats/doc_dump.h"

#include <cstdio>
#include <sstream>

namespace tav::test {

namespace {

// The eight-byte buffer holds "#", six hex digits and the terminator; {255, 0, 0} prints as
// "#FF0000".
std::string Hex(Color c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c.r, c.g, c.b);
  return buf;
}

// %g drops trailing zeros, so 210.0 prints "210" and 12.5 prints "12.5".
std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

std::string Width(const PreferredWidth& w) {
  switch (w.unit) {
    case PreferredWidth::Unit::kAuto: return "auto";
    case PreferredWidth::Unit::kPixels: return Num(w.value) + "px";
    case PreferredWidth::Unit::kPercent: return Num(w.value) + "%";
  }
  // Reached only for a unit value outside the three named cases.
  return "?";
}

std::string BorderText(const Border& b) {
  // A border that is not visible prints "none" whatever its style, width or colour.
  if (!b.visible()) return "none";
  // Indexed by the style's integer value, so this list must keep the order of the style
  // enumeration.
  static const char* const kStyles[] = {"none", "single", "double", "dotted", "dashed", "thick"};
  return std::string(kStyles[static_cast<int>(b.style)]) + " " + std::to_string(b.width) + "px " + Hex(b.color);
}

const char* AlignText(Alignment a) {
  switch (a) {
    case Alignment::kLeft: return "left";
    case Alignment::kCenter: return "center";
    case Alignment::kRight: return "right";
    case Alignment::kJustify: return "justify";
  }
  // Reached only for an alignment value outside the four named cases.
  return "?";
}

// Each table prints one summary line, one line per row and one per cell, followed by that cell's
// own content six spaces deeper. A paragraph prints as one line: "p", its style index, list id and
// level when it is in a list, then its runs in order, each followed by ->"target" when it carries
// a link.
void DumpStory(std::ostringstream& o, const Story& s, const std::string& indent) {
  for (const Block& b : s.blocks) {
    if (const Table* t = b.as_table()) {
      o << indent << "table " << t->rows.size() << "x" << t->column_count() << " width " << Width(t->width)
        << " border " << BorderText(t->border) << " cells " << BorderText(t->cell_border) << "\n";
      for (size_t r = 0; r < t->rows.size(); ++r) {
        const Row& row = t->rows[r];
        o << indent << "  row " << r << (row.header ? " header" : "") << (row.keep ? " keep" : "");
        // A zero height is left out, so the line of an unsized row ends after its flags.
        if (row.height != 0) o << " height " << row.height;
        o << "\n";
        for (const Cell& c : t->rows[r].cells) {
          o << indent << "    cell " << Width(c.width);
          if (c.background) o << " bg " << Hex(*c.background);
          // Top alignment prints nothing, being the case with no word.
          if (c.valign == VerticalAlignment::kCenter) o << " middle";
          if (c.valign == VerticalAlignment::kBottom) o << " bottom";
          if (c.borders) {
            o << " borders " << BorderText(c.borders->left) << "/" << BorderText(c.borders->top) << "/"
              << BorderText(c.borders->right) << "/" << BorderText(c.borders->bottom);
          }
          o << "\n";
          DumpStory(o, c.content, indent + "      ");
        }
      }
      // A table block has no paragraph, so the paragraph output below is skipped for it.
      continue;
    }
    const Paragraph& p = b.paragraph();
    o << indent << "p" << p.style;
    if (p.list != 0) o << " list " << p.list << "/" << p.list_level;
    o << ":";
    for (const Run& r : p.runs) {
      switch (r.kind) {
        case RunKind::kText: o << " [" << r.style << "]\"" << r.text << "\""; break;
        case RunKind::kLineBreak: o << " <br>"; break;
        case RunKind::kPageBreak: o << " <page>"; break;
        case RunKind::kPicture:
          // A picture run with no picture object shows as 0 bytes.
          o << " <picture " << (r.picture ? r.picture->data.size() : 0) << " bytes>";
          break;
        case RunKind::kNote:
          // A note run with no note object prints as a footnote.
          o << " [" << r.style << "]<" << (r.note && r.note->kind == NoteKind::kEndnote ? "endnote" : "footnote")
            << ">";
          break;
      }
      if (!r.link.empty()) o << "->\"" << r.link << "\"";
    }
    o << "\n";
    // Note bodies are dumped in a second pass after the newline, so they show as indented lines
    // under the paragraph instead of breaking its line.
    for (const Run& r : p.runs) {
      if (r.kind == RunKind::kNote && r.note) DumpStory(o, r.note->content, indent + "    ");
    }
  }
}

}  // namespace

std::string DumpDocument(const Document& doc) {
  std::ostringstream o;
  const PageSetup& pg = doc.page;
  o << "page " << PaperSizeName(pg.paper()) << " " << Num(pg.paper_width_mm) << "x" << Num(pg.paper_height_mm)
    << (pg.orientation == Orientation::kLandscape ? " landscape" : " portrait") << " margins "
    << Num(pg.margin_left_mm) << "/" << Num(pg.margin_right_mm) << "/" << Num(pg.margin_top_mm) << "/"
    << Num(pg.margin_bottom_mm) << "\n";
  if (doc.page_color) o << "page colour " << Hex(*doc.page_color) << "\n";
  for (size_t i = 0; i < doc.styles.text_styles.size(); ++i) {
    const TextStyle& t = doc.styles.text_styles[i];
    o << "text style " << i << ": " << t.font_name << " " << Num(t.size_pt) << (t.bold ? " bold" : "")
      << (t.italic ? " italic" : "") << (t.underline ? " underline" : "") << (t.strike ? " strike" : "")
      << (t.all_caps ? " caps" : "") << (t.hidden ? " hidden" : "") << " " << Hex(t.color);
    if (t.background) o << " on " << Hex(*t.background);
    o << "\n";
  }
  for (size_t i = 0; i < doc.styles.para_styles.size(); ++i) {
    const ParaStyle& p = doc.styles.para_styles[i];
    o << "para style " << i << ": " << AlignText(p.alignment) << (p.keep_with_next ? " keepn" : "")
      << (p.keep_together ? " keep" : "") << (p.widow_control ? " widows" : "")
      << (p.page_break_before ? " pagebb" : "") << " \"" << p.name << "\"\n";
  }
  for (size_t i = 0; i < doc.lists.size(); ++i) {
    const ListDefinition& d = doc.lists[i];
    o << "list " << i << ": id " << d.id << (d.simple ? " simple" : "");
    for (const ListLevel& l : d.levels) {
      // The list format prints as its integer value, and the restart flag only prints when it is
      // off, as " norestart".
      o << " [" << static_cast<int>(l.format) << " \"" << l.text << "\" " << l.start << (l.restart ? "" : " norestart")
        << " " << l.left_indent << "/" << l.first_indent << " s" << l.label_style << "]";
    }
    o << "\n";
  }
  for (size_t i = 0; i < doc.list_overrides.size(); ++i) {
    const ListOverride& lo = doc.list_overrides[i];
    // Overrides are numbered from 1, unlike the styles and lists above, which are numbered from 0.
    o << "list override " << i + 1 << ": list " << lo.definition;
    // One entry per level: its start number, or "-" when that level has none.
    for (const std::optional<int>& s : lo.start_at) o << " " << (s ? std::to_string(*s) : "-");
    o << "\n";
  }
  o << "[header]\n";
  DumpStory(o, doc.header, "  ");
  o << "[footer]\n";
  DumpStory(o, doc.footer, "  ");
  o << "[body]\n";
  DumpStory(o, doc.body, "  ");
  return o.str();
}

}  // namespace tav::test
