// A compact text notation for small documents, so that cases read as data:
//   "¶"    separates paragraphs of the body
//   "<n>"  switches to text style n (each paragraph starts in style 0)
//   "^"    (in dumps only) the caret
//   "⟨fn:…⟩", "⟨en:…⟩"  a footnote or endnote reference, its content in this
//          notation (in the text style where it stands: the mark's style)
// Adjacent text items of one style print as one, so a dump shows what a
// reader sees, not how the items happen to be cut.
#pragma once

#include <string>
#include <string_view>

#include "doc/document.h"
#include "doc/edit.h"

namespace tav::test {

namespace internal {

inline constexpr std::string_view kNoteOpen = "⟨";
inline constexpr std::string_view kNoteClose = "⟩";

// The story `notation` stands for.
inline Story StoryFromNotation(std::string_view notation) {
  Story story;
  Paragraph p;
  int style = 0;
  std::string text;
  auto flush = [&] {
    if (!text.empty()) p.runs.push_back(Run::Text(text, style));
    text.clear();
  };
  const std::string_view kPara = "¶";
  for (size_t i = 0; i < notation.size();) {
    if (notation.substr(i, kPara.size()) == kPara) {
      flush();
      story.blocks.emplace_back(std::move(p));
      p = Paragraph{};
      style = 0;
      i += kPara.size();
    } else if (notation.substr(i, kNoteOpen.size()) == kNoteOpen &&
               notation.find(kNoteClose, i) != std::string_view::npos) {
      flush();
      const size_t from = i + kNoteOpen.size();
      const size_t close = notation.find(kNoteClose, from);
      const std::string_view inner = notation.substr(from, close - from);
      const NoteKind kind = inner.substr(0, 3) == "en:" ? NoteKind::kEndnote : NoteKind::kFootnote;
      p.runs.push_back(Run::NoteRef(kind, StoryFromNotation(inner.substr(3)), style));
      i = close + kNoteClose.size();
    } else if (notation[i] == '<' && notation.find('>', i) != std::string_view::npos) {
      const size_t close = notation.find('>', i);
      flush();
      style = std::stoi(std::string(notation.substr(i + 1, close - i - 1)));
      i = close + 1;
    } else {
      text += notation[i++];
    }
  }
  flush();
  story.blocks.emplace_back(std::move(p));
  return story;
}

}  // namespace internal

// A document whose body holds `notation`, with text styles 0..5 that all
// differ (1 bold, 2 italic, 3 underline, 4 12 points, 5 red).
inline Document DocFromNotation(std::string_view notation) {
  Document doc;
  const char* const kNames[] = {"bold", "italic", "underline", "size", "red"};
  for (const char* n : kNames) {
    TextStyle s;
    const std::string_view name = n;
    if (name == "bold") s.bold = true;
    if (name == "italic") s.italic = true;
    if (name == "underline") s.underline = true;
    if (name == "size") s.size_pt = 12;
    if (name == "red") s.color = Color{255, 0, 0};
    doc.styles.text_styles.push_back(s);
  }
  doc.body = internal::StoryFromNotation(notation);
  return doc;
}

namespace internal {

inline void DumpStory(const Story& story, const Position* caret,
                      std::vector<CellStep>& path, std::string& out);

inline void DumpParagraph(const Paragraph& p, const Position* caret, std::string& out) {
  int style = 0;
  size_t caret_at = std::string::npos;
  if (caret) {
    caret_at = 0;
    for (size_t r = 0; r < p.runs.size() && r < caret->run; ++r) caret_at += p.runs[r].text.size();
    if (caret->run < p.runs.size() && p.runs[caret->run].is_text()) caret_at += caret->offset;
  }
  size_t at = 0;
  for (const Run& r : p.runs) {
    if (r.kind == RunKind::kNote && r.note) {
      std::vector<CellStep> path;
      out += kNoteOpen;
      out += r.note->kind == NoteKind::kEndnote ? "en:" : "fn:";
      DumpStory(r.note->content, nullptr, path, out);
      out += kNoteClose;
      continue;
    }
    if (!r.is_text()) {
      out += r.kind == RunKind::kPicture ? "[pic]" : "[br]";
      continue;
    }
    for (size_t i = 0; i <= r.text.size(); ++i) {
      if (at + i == caret_at) {
        out += '^';
        caret_at = std::string::npos;
      }
      if (i == 0 && r.style != style && !r.text.empty()) {
        out += "<" + std::to_string(r.style) + ">";
        style = r.style;
      }
      if (i < r.text.size()) out += r.text[i];
    }
    at += r.text.size();
  }
  if (caret_at != std::string::npos) out += '^';
}

inline void DumpStory(const Story& story, const Position* caret,
                      std::vector<CellStep>& path, std::string& out) {
  for (size_t b = 0; b < story.blocks.size(); ++b) {
    if (b > 0) out += "¶";
    const Block& block = story.blocks[b];
    if (const Table* t = block.as_table()) {
      out += "{T ";
      for (size_t r = 0; r < t->rows.size(); ++r) {
        if (r > 0) out += " / ";
        for (size_t c = 0; c < t->rows[r].cells.size(); ++c) {
          if (c > 0) out += " ¦ ";
          path.push_back({b, r, c});
          DumpStory(t->rows[r].cells[c].content, caret, path, out);
          path.pop_back();
        }
      }
      out += " T}";
      continue;
    }
    const bool here = caret && caret->cells == path && caret->block == b;
    DumpParagraph(block.paragraph(), here ? caret : nullptr, out);
  }
}

}  // namespace internal

// The body in the notation above, with "^" at `caret` when one is given.
inline std::string DumpBody(const Document& doc, const Position* caret = nullptr) {
  std::string out;
  std::vector<CellStep> path;
  internal::DumpStory(doc.body, caret, path, out);
  return out;
}

inline std::string DumpBody(const DocCursor& editor) {
  return DumpBody(editor.document(), &editor.caret());
}

}  // namespace tav::test
