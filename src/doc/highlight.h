// Highlighting words in the body: the view-only starts show every occurrence
// of the words the host sent in a highlight style.
#pragma once

#include <string_view>

#include "doc/edit.h"

namespace tav {

// The main window's highlight: the same style with white text on a green
// background (red 0, green 128, blue 0).
TextStyle GreenHighlight(const TextStyle& style);

// Cuts `words` at every blank (" "; the text after the last blank is the last
// word) and, for each word, restyles every occurrence in the body: the search
// starts at the top and goes on after each match, case ignored, matches
// running across text items but not across paragraphs. Empty words (two
// blanks in a row) highlight nothing. Each text item of a match gets the
// style `convert` makes of its own style; equal results share one number.
// Returns the number of occurrences restyled. The caret is left after the
// last one.
int HighlightWords(DocCursor& editor, std::string_view words, const StyleConversion& convert);

// The same, giving every match text style number `style`.
int HighlightWords(DocCursor& editor, std::string_view words, int style);

}  // namespace tav
