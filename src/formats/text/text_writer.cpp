/*
 * Renders a document's body as plain text, then the texts of its notes. RenderText first collects
 * the body's note runs in order and maps each run to its label. It then has WriteStory walk the
 * body. WriteStory goes into each table cell that a merge does not cover. For each paragraph it
 * writes the list label, the visible text, line ends for breaks and bracketed note marks. The
 * footnotes follow, then the endnotes, each with a fresh list numbering. The result is converted
 * to Windows-1252 last if asked, and WriteText saves it through WriteFileAtomically.
 */
#include "formats/text/text_writer.h"

#include <unordered_map>
#include <vector>

#include "common/encoding.h"
#include "common/safe_file.h"

namespace tav {
namespace {

using NoteMarks = std::unordered_map<const Run*, std::string>;

// `numbering`: the labels of the story's list items, which come first on
// their lines as the pages show them.
void WriteStory(const Story& story, const Document& doc, const char* eol, const NoteMarks& marks,
                ListNumbering& numbering, std::string& out) {
  const StyleSheet& styles = doc.styles;
  for (const Block& b : story.blocks) {
    // Cells share the caller's `numbering`, so a list that goes on inside a table keeps counting
    // from the paragraphs before it.
    if (const Table* t = b.as_table()) {
      for (const Row& row : t->rows) {
        for (const Cell& cell : row.cells) {
          // Cells a merge covers hold nothing of their own.
          if (cell.h_merge == CellMerge::kContinue || cell.v_merge == CellMerge::kContinue) continue;
          WriteStory(cell.content, doc, eol, marks, numbering, out);
        }
      }
      continue;
    }
    // Next is called for every paragraph in reading order, cell paragraphs included; an empty
    // label means the line starts with the text itself.
    const std::string label = numbering.Next(b.paragraph());
    if (!label.empty()) {
      const ListLevel* lv = ListLevelOf(doc, b.paragraph().list, b.paragraph().list_level);
      out += label;
      // The level's follow setting picks a tab, a space or nothing between the label and the text.
      out += lv->follow == LabelFollow::kTab ? "\t" : lv->follow == LabelFollow::kSpace ? " " : "";
    }
    for (const Run& r : b.paragraph().runs) {
      if (r.is_text()) {
        // Runs whose style is hidden text leave nothing, while the line itself is still written.
        if (!styles.HiddenText(r.style)) out += r.text;
      } else if (r.kind == RunKind::kLineBreak || r.kind == RunKind::kPageBreak) {
        out += eol;
      } else if (r.kind == RunKind::kNote) {
        auto it = marks.find(&r);
        // A note run with no entry in `marks` writes nothing.
        if (it != marks.end()) out += "[" + it->second + "]";
      }
    }
    out += eol;
  }
}

}  // namespace

std::string RenderText(const Document& doc, const TextWriteOptions& options) {
  std::string out;
  const char* eol = options.crlf ? "\r\n" : "\n";
  const std::vector<const Run*> notes = NotesInOrder(doc.body);
  // `labels[i]` belongs to `notes[i]`; the marks map and the note list below both rely on this
  // index pairing.
  const std::vector<std::string> labels = NoteLabels(notes);
  NoteMarks marks;
  for (size_t i = 0; i < notes.size(); ++i) marks.emplace(notes[i], labels[i]);
  ListNumbering body_numbers(doc);
  WriteStory(doc.body, doc, eol, marks, body_numbers, out);
  // The notes' texts after the body, footnotes first, each after its mark.
  if (!notes.empty()) out += eol;
  // There are two passes over the same list, so each kind keeps body order and no note is skipped
  // or written twice.
  for (NoteKind kind : {NoteKind::kFootnote, NoteKind::kEndnote}) {
    for (size_t i = 0; i < notes.size(); ++i) {
      if (notes[i]->note->kind != kind) continue;
      out += "[" + labels[i] + "] ";
      // Each note numbers its lists from the start, not continuing from the body or from earlier
      // notes.
      ListNumbering note_numbers(doc);
      WriteStory(notes[i]->note->content, doc, eol, marks, note_numbers, out);
    }
  }
  // The conversion runs once on the whole UTF-8 text, after the line ends and marks are in place.
  if (options.encoding == TextWriteOptions::Encoding::kWindows1252) return Utf8ToCp1252(out);
  return out;
}

Status WriteText(const Document& doc, const std::filesystem::path& file, const TextWriteOptions& options) {
  return WriteFileAtomically(file, RenderText(doc, options));
}

}  // namespace tav
