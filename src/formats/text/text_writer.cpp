#include "formats/text/text_writer.h"

#include <fstream>

#include "common/encoding.h"

namespace tav {
namespace {

void WriteStory(const Story& story, const char* eol, std::string& out) {
  for (const Block& b : story.blocks) {
    if (const Table* t = b.as_table()) {
      for (const Row& row : t->rows) {
        for (const Cell& cell : row.cells) {
          // Cells a merge covers hold nothing of their own.
          if (cell.h_merge == CellMerge::kContinue || cell.v_merge == CellMerge::kContinue) continue;
          WriteStory(cell.content, eol, out);
        }
      }
      continue;
    }
    for (const Run& r : b.paragraph().runs) {
      if (r.is_text()) {
        out += r.text;
      } else if (r.kind == RunKind::kLineBreak || r.kind == RunKind::kPageBreak) {
        out += eol;
      }
    }
    out += eol;
  }
}

}  // namespace

std::string RenderText(const Document& doc, const TextWriteOptions& options) {
  std::string out;
  WriteStory(doc.body, options.crlf ? "\r\n" : "\n", out);
  if (options.encoding == TextWriteOptions::Encoding::kWindows1252) return Utf8ToCp1252(out);
  return out;
}

Status WriteText(const Document& doc, const std::filesystem::path& file, const TextWriteOptions& options) {
  const std::string text = RenderText(doc, options);
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  if (f) f.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!f) return Status::Error("não foi possível gravar o arquivo \"" + file.string() + "\"");
  return Status::Ok();
}

}  // namespace tav
