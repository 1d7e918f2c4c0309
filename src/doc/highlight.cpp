/*
 * Restyles every occurrence of each blank-separated word in the editor's body, either through a
 * style conversion or with one fixed style number, using one shared search loop.
 */
#include "doc/highlight.h"

namespace tav {
namespace {

// Splits on single blanks, so "a  b" gives "a", "" and "b". Each non-empty word restarts from the
// top, and the count adds over all words, so text matched by two words counts twice.
template <typename Restyle>
int ForEachOccurrence(DocCursor& editor, std::string_view words, Restyle restyle) {
  int count = 0;
  while (true) {
    const size_t blank = words.find(' ');
    const std::string_view word = words.substr(0, blank);
    if (!word.empty()) {
      editor.MoveToStart();
      while (auto match = editor.Find(word, FindScope::kAcrossItems)) {
        restyle(*match);  // leaves the caret after the match
        ++count;
      }
    }
    if (blank == std::string_view::npos) break;
    words.remove_prefix(blank + 1);
  }
  return count;
}

}  // namespace

TextStyle GreenHighlight(const TextStyle& style) {
  TextStyle out = style;
  out.color = Color::White();
  out.background = Color{0, 128, 0};
  return out;
}

int HighlightWords(DocCursor& editor, std::string_view words, const StyleConversion& convert) {
  return ForEachOccurrence(editor, words,
                           [&](const TextRange& r) { editor.ConvertTextStyle(r, convert); });
}

int HighlightWords(DocCursor& editor, std::string_view words, int style) {
  return ForEachOccurrence(editor, words,
                           [&](const TextRange& r) { editor.ApplyTextStyle(r, style); });
}

}  // namespace tav
