// The words of a document's body, in reading order, and the misspelled ones
// among them: what live spelling underlines and what the check dialog
// walks from the start of the document.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "doc/document.h"
#include "doc/edit.h"

namespace tav {

// One word of the body and where it lies (start and end inside one
// paragraph; a word may run over text items of different styles).
struct WordRange {
  std::string word;  // UTF-8
  TextRange range;
  // A period follows the word: with it the word may be an abbreviation
  // ("Art.", "inc.") that the dictionary holds only with its period.
  bool period_after = false;
  bool operator==(const WordRange&) const = default;
};

// True when a word is spelled right.
using WordCheck = std::function<bool(std::string_view word)>;

// The word as the checks take it: right when `check` accepts it, or, with
// `period_after`, accepts it with the period ("Art." is right, "Artt." is
// not). The underline and the dialog's selection still cover the letters
// only.
bool IsRightWord(std::string_view word, bool period_after, const WordCheck& check);
inline bool IsRightWord(const WordRange& w, const WordCheck& check) {
  return IsRightWord(w.word, w.period_after, check);
}

// True for a Roman numeral in capitals written the standard way ("I",
// "XIV", "XLIX", "MMXXVI"; not "IIII", "IL" or "xiv"): the numbers of
// incisos, never checked.
bool IsRomanNumeral(std::string_view word);

// Word rules: a word is a run of letters (any script, accented letters
// included), with an apostrophe or hyphen kept only between two letters
// ("guarda-chuva", "d'água"). Not words to check, so never visited:
//   - a run that touches a digit ("2º", "art5", "1.234,56", "8.666/93");
//   - an ordinal sign on its own ("º" of "1.º");
//   - a Roman numeral in capitals (IsRomanNumeral: "XIV");
//   - every piece of an e-mail or web address: a stretch between blanks
//     that holds "@" with a "." after it, or "://", or starts with "www."
//     (brackets and quotes around it allowed).
// Pictures and breaks end a word. Table cells are
// walked row by row, each cell's story in full, nested tables too.
//
// Calls `visit` for each word of the body in reading order; stops early when
// `visit` returns false.
void ForEachWord(const Document& doc, const std::function<bool(const WordRange&)>& visit);

// Every misspelled word of the body, in reading order.
std::vector<WordRange> MisspelledWords(const Document& doc, const WordCheck& check);

// The first misspelled word that starts at or after `from`; nullopt when
// there is none. The check dialog calls this again with the end of the last
// word found (or of the text that replaced it), so the document may change
// between calls.
std::optional<WordRange> NextMisspelled(const Document& doc, const Position& from, const WordCheck& check);

// The check dialog's walk from the start of the document: each Next() gives
// the next misspelled word. After replacing a word in the document, call
// ResumeAt() with the end of the new text.
class SpellingWalk {
 public:
  SpellingWalk(const Document& doc, WordCheck check) : doc_(doc), check_(std::move(check)) {}
  std::optional<WordRange> Next();
  void ResumeAt(const Position& pos) { from_ = pos; }

 private:
  const Document& doc_;
  WordCheck check_;
  Position from_;
};

}  // namespace tav
