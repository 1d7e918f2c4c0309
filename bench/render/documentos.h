// Documents the render and view benchmarks share.
#pragma once

#include <string>

#include "doc/document.h"

namespace tav::bench {

extern const char* kLorem;

Paragraph Para(std::string text, int text_style = 0, int para_style = 0);

// Text pages, then a 1,000-row table: grey heading row (not repeated on
// each page, as the generators make it), every second row shaded, widths in
// pixels shared out; with `grid`, thin borders around every cell.
Document ListDocument(bool grid = false);

}  // namespace tav::bench
