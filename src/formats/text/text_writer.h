// Writes a document's body as plain text: one line per paragraph (a line
// break inside a paragraph starts a line too), the paragraphs of each table
// cell on lines of their own, row by row. Pictures leave nothing; headers and
// footers are not written. A note's reference is its mark in brackets ("[1]",
// "[i]"); the notes' texts follow the body after an empty line, footnotes
// first, each starting with its bracketed mark.
#pragma once

#include <filesystem>
#include <string>

#include "common/result.h"
#include "doc/document.h"

namespace tav {

struct TextWriteOptions {
  enum class Encoding : uint8_t { kUtf8, kWindows1252 };
  // Each line ends with CR LF, or with LF alone.
  bool crlf = true;
  // Characters Windows-1252 lacks become "?".
  Encoding encoding = Encoding::kUtf8;
};

std::string RenderText(const Document& doc, const TextWriteOptions& options = {});

// Writes RenderText to `file`, replaced whole (common/safe_file.h); on
// failure the earlier file stays and the message names it and the reason.
Status WriteText(const Document& doc, const std::filesystem::path& file,
                 const TextWriteOptions& options = {});

}  // namespace tav
