// Reads RTF as Word, LibreOffice, WordPad and our own writer produce it into
// a Document.
//
// What is kept: text (code page 1252, \'hh, \uN), fonts, colours, character
// and paragraph formatting, style sheets, tables (also nested), one header
// and one footer, page size and margins, the page colour (the fill colour
// of the \*\background shape; its other properties are ignored), pictures (their bytes as stored,
// goal size, crops and scales), and the shown result of fields; the result of a HYPERLINK field keeps its
// target as the runs' link ("#name" for a place given with \l). Everything
// else is read past: unknown control words are ignored and unknown \*
// destinations skipped whole.
//
// Styles: equal character formatting folds into one numbered text style, and
// adjacent text of one style and link in a paragraph becomes one text run (so a
// placeholder split by its producer into several runs reads as one run).
// Paragraph formatting folds the same way into paragraph styles. A document
// written by WriteRtf gets back its own style numbers.
//
// Lengths: none is longer than the longest paper (22 inches); longer ones
// are cut to that. A table cell whose right edge is not past the one before
// it (or past the row's left edge) gets the narrowest width, one pixel, and
// the next cell is measured from there.
//
// Never crashes on bad input: faults come back as an error Result, or the
// reader keeps what it could read (see RtfReadOptions).
#pragma once

#include <optional>

#include <cstddef>
#include <string_view>

#include "common/result.h"
#include "doc/document.h"

namespace tav {

struct RtfReadOptions {
  // Groups nested deeper than this make the input an error.
  size_t max_depth = 10000;
  // When the input ends inside a group or an escape (a cut-off file), keep
  // what was read instead of failing.
  bool allow_truncated = true;
  // The page for what the input leaves out (paper size, each margin, the
  // header and footer distances); none: RTF's own defaults (US Letter,
  // margins of 1.25 and 1 inch, half an inch for header and footer).
  std::optional<PageSetup> default_page;
};

// The document in `bytes`, or an error naming the fault and its line and
// column ("control word too long at line 1, column 7").
Result<Document> ReadRtf(std::string_view bytes, const RtfReadOptions& options = {});

}  // namespace tav
