/*
 * Walks a document's text word by word for spelling and finds the misspelled words. Walker joins
 * each paragraph's text runs into one string, with a newline for every other run. It scans that
 * string for tokens of letters and digits with inner apostrophes or hyphens, and skips tokens with
 * digits, ordinal signs, Roman numerals and anything inside an e-mail or web address. It maps each
 * word's joined offsets back to a run and offset, and walks tables cell by cell through their
 * nested stories. ForEachWord feeds the visitor until it returns false; MisspelledWords,
 * NextMisspelled and SpellingWalk build on it with a WordCheck.
 */
#include "spelling/word_walk.h"

#include <string>
#include <utility>

#include "common/encoding.h"

namespace tav {

namespace {

// Three ranges of digits, ASCII first; a token that holds any of them is not checked.
bool IsDigit(char32_t c) { return (c >= '0' && c <= '9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0xFF10 && c <= 0xFF19); }

bool IsLetter(char32_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  if (c < 0xC0) return c == 0xAA || c == 0xBA || c == 0xB5;  // ª º µ
  if (c == 0xD7 || c == 0xF7) return false;                   // × ÷
  if (c <= 0x24F) return true;                                // Latin-1 and Latin Extended
  if (c >= 0x2000 && c <= 0x2BFF) return false;               // punctuation, symbols, arrows
  if (c >= 0x3000 && c <= 0x303F) return false;
  if (c >= 0xE000 && c <= 0xF8FF) return false;               // private use
  if (c >= 0xFE00 && c <= 0xFFFF) return false;               // forms, specials, U+FFFD
  // Whatever the tests above leave out counts as a letter, including scripts without letter case.
  return true;
}

// A joiner joins only when a letter or digit follows, so "guarda-chuva" is one word, but a
// trailing hyphen is not part of the word.
bool IsJoiner(char32_t c) { return c == '\'' || c == 0x2019 || c == '-' || c == 0x2010; }

// What separates the stretches an address is looked for in.
bool IsBlank(char32_t c) {
  return c <= 0x20 || c == 0xA0 || (c >= 0x2000 && c <= 0x200B) || c == 0x2028 || c == 0x2029 || c == 0x3000;
}

// "º", "ª" and nothing else: the sign of an ordinal written "1.º".
bool OnlyOrdinalSigns(std::string_view w) {
  // Steps two bytes at a time, since each sign is a two-byte sequence; an odd trailing byte fails
  // the comparison.
  for (size_t i = 0; i < w.size(); i += 2) {
    if (w.substr(i, 2) != "\xC2\xBA" && w.substr(i, 2) != "\xC2\xAA") return false;
  }
  return !w.empty();
}

bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    // Only s is folded, so the prefix must be given in small letters.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// An e-mail or web address, possibly inside brackets or quotes.
bool IsAddress(std::string_view chunk) {
  if (chunk.find("://") != std::string_view::npos) return true;
  const size_t first = chunk.find_first_not_of("([{<\"'");
  if (first != std::string_view::npos && StartsWithIgnoreCase(chunk.substr(first), "www.")) return true;
  const size_t at = chunk.find('@');
  if (at == std::string_view::npos || at == 0) return false;
  const size_t dot = chunk.find('.', at + 2);
  return dot != std::string_view::npos && dot + 1 < chunk.size() && chunk[dot + 1] != '.';
}

// Greedy from the largest value; an n of zero or below gives an empty string.
std::string ToRoman(int n) {
  static const std::pair<int, const char*> kTable[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"},
                                                       {90, "XC"},  {50, "L"},   {40, "XL"}, {10, "X"},   {9, "IX"},
                                                       {5, "V"},    {4, "IV"},   {1, "I"}};
  std::string out;
  for (const auto& [value, letters] : kTable) {
    while (n >= value) {
      out += letters;
      n -= value;
    }
  }
  return out;
}

// Where a paragraph's text items lie in its joined text.
struct Segment {
  // run indexes the paragraph's runs; [begin, end) are the run's bytes in the joined text.
  size_t run;
  size_t begin;  // in the joined text
  size_t end;
};

class Walker {
 public:
  explicit Walker(const std::function<bool(const WordRange&)>& visit) : visit_(visit) {}

  // False once the visitor asked to stop.
  bool WalkStory(const Story& story, Position& at) {
    // Position is updated in place: block is set for each paragraph, and cells holds the path of
    // table cells down to the current story, popped on the way out even when the walk stops.
    for (size_t b = 0; b < story.blocks.size(); ++b) {
      const Block& block = story.blocks[b];
      if (const Paragraph* p = block.as_paragraph()) {
        at.block = b;
        if (!WalkParagraph(*p, at)) return false;
      } else {
        const Table& t = block.table();
        for (size_t r = 0; r < t.rows.size(); ++r) {
          for (size_t c = 0; c < t.rows[r].cells.size(); ++c) {
            at.cells.push_back({b, r, c});
            const bool go_on = WalkStory(t.rows[r].cells[c].content, at);
            at.cells.pop_back();
            if (!go_on) return false;
          }
        }
      }
    }
    return true;
  }

 private:
  bool WalkParagraph(const Paragraph& p, Position& at) {
    // Rebuilt for each paragraph; all offsets are byte offsets into the UTF-8 text.
    text_.clear();
    segments_.clear();
    for (size_t r = 0; r < p.runs.size(); ++r) {
      const Run& run = p.runs[r];
      if (run.is_text()) {
        segments_.push_back({r, text_.size(), text_.size() + run.text.size()});
        text_ += run.text;
      } else {
        // The newline keeps offsets apart but has no segment, so no word starts or ends inside it.
        text_ += '\n';  // pictures and breaks end a word
      }
    }
    size_t i = 0;
    // Clears the cached address stretch, which belongs to the previous paragraph's text.
    chunk_begin_ = chunk_end_ = 0;
    while (i < text_.size()) {
      size_t next = i;
      const char32_t c = DecodeUtf8(text_, next);
      if (!IsLetter(c) && !IsDigit(c)) {
        i = next;
        continue;
      }
      // A word inside an address jumps to the stretch's end, so no part of the address is checked.
      if (InAddress(i)) {
        i = chunk_end_;
        continue;
      }
      // A token of letters, digits and inner joiners.
      const size_t start = i;
      size_t end = i;
      bool has_digit = false;
      size_t pos = i;
      while (pos < text_.size()) {
        size_t after = pos;
        const char32_t d = DecodeUtf8(text_, after);
        if (IsLetter(d) || IsDigit(d)) {
          has_digit = has_digit || IsDigit(d);
          end = pos = after;
          continue;
        }
        // end is not moved over the joiner, so a joiner counts only when the loop goes on to a
        // letter or digit after it.
        if (IsJoiner(d) && after < text_.size()) {
          size_t after2 = after;
          const char32_t e = DecodeUtf8(text_, after2);
          if (IsLetter(e) || IsDigit(e)) {
            pos = after;
            continue;
          }
        }
        break;
      }
      // Scanning resumes after the token, whether it is kept or skipped.
      i = end;
      // Tokens with any digit, such as "2a" or "B12", are never checked.
      if (has_digit) continue;
      WordRange w;
      w.word = text_.substr(start, end - start);
      // Example: "1.º" gives the digit token "1", skipped above, then the token "º", skipped here;
      // "XIV" is skipped as a Roman numeral.
      if (OnlyOrdinalSigns(w.word) || IsRomanNumeral(w.word)) continue;
      // Lets IsRightWord also try the word with its period, as an abbreviation.
      w.period_after = end < text_.size() && text_[end] == '.';
      w.range.start = at;
      w.range.end = at;
      // Both ends start from the current block and cell path; Locate sets only run and offset.
      Locate(start, /*is_end=*/false, w.range.start);
      Locate(end, /*is_end=*/true, w.range.end);
      if (!visit_(w)) return false;
    }
    return true;
  }

  // Whether the stretch between blanks around `i` is an address; the
  // stretch is kept in [chunk_begin_, chunk_end_) for the next words.
  bool InAddress(size_t i) {
    // Recomputed only when i leaves the cached stretch, so each stretch is judged once.
    if (i < chunk_begin_ || i >= chunk_end_) {
      size_t b = i;
      while (b > 0) {
        size_t p = b - 1;
        while (p > 0 && (static_cast<unsigned char>(text_[p]) & 0xC0) == 0x80) --p;
        size_t after = p;
        if (IsBlank(DecodeUtf8(text_, after))) break;
        b = p;
      }
      size_t e = i;
      while (e < text_.size()) {
        size_t after = e;
        if (IsBlank(DecodeUtf8(text_, after))) break;
        e = after;
      }
      chunk_begin_ = b;
      chunk_end_ = e;
      chunk_is_address_ = IsAddress(std::string_view(text_).substr(b, e - b));
    }
    return chunk_is_address_;
  }

  // The run and offset of a joined-text offset: a start goes into the run
  // that begins there, an end into the run that ends there.
  void Locate(size_t offset, bool is_end, Position& pos) const {
    for (const Segment& s : segments_) {
      // Example: runs "ab" and "cd" give segments [0,2) and [2,4); offset 2 as a start is run 1,
      // offset 0, and as an end is run 0, offset 2. An offset in no segment leaves pos unchanged.
      const bool inside = is_end ? (offset > s.begin && offset <= s.end) : (offset >= s.begin && offset < s.end);
      if (inside) {
        pos.run = s.run;
        pos.offset = offset - s.begin;
        return;
      }
    }
  }

  // A reference, so the visitor must outlive the Walker, as it does inside ForEachWord.
  const std::function<bool(const WordRange&)>& visit_;
  std::string text_;
  std::vector<Segment> segments_;
  size_t chunk_begin_ = 0, chunk_end_ = 0;
  bool chunk_is_address_ = false;
};

}  // namespace

bool IsRightWord(std::string_view word, bool period_after, const WordCheck& check) {
  if (check(word)) return true;
  if (!period_after) return false;
  std::string with_period(word);
  with_period += '.';
  return check(with_period);
}

bool IsRomanNumeral(std::string_view word) {
  // Every standard numeral below 4000 has at most 15 letters, so longer words are rejected at
  // once.
  if (word.empty() || word.size() > 15) return false;
  const auto value = [](char c) {
    switch (c) {
      case 'I': return 1;
      case 'V': return 5;
      case 'X': return 10;
      case 'L': return 50;
      case 'C': return 100;
      case 'D': return 500;
      case 'M': return 1000;
      default: return 0;
    }
  };
  int total = 0;
  for (size_t k = 0; k < word.size(); ++k) {
    const int v = value(word[k]);
    if (v == 0) return false;
    const int next = k + 1 < word.size() ? value(word[k + 1]) : 0;
    // A value before a larger one counts negative. Example: "XIV" is 10 − 1 + 5 = 14, and
    // ToRoman(14) is "XIV", so the word counts; small letters never do.
    total += v < next ? -v : v;
  }
  // Only the standard spelling of its value counts ("IIII", "IL" do not).
  return total > 0 && total < 4000 && ToRoman(total) == word;
}

void ForEachWord(const Document& doc, const std::function<bool(const WordRange&)>& visit) {
  Walker walker(visit);
  Position at;
  // Only doc.body is walked, starting from a default Position.
  walker.WalkStory(doc.body, at);
}

std::vector<WordRange> MisspelledWords(const Document& doc, const WordCheck& check) {
  std::vector<WordRange> out;
  ForEachWord(doc, [&](const WordRange& w) {
    if (!IsRightWord(w, check)) out.push_back(w);
    return true;
  });
  return out;
}

std::optional<WordRange> NextMisspelled(const Document& doc, const Position& from, const WordCheck& check) {
  std::optional<WordRange> found;
  ForEachWord(doc, [&](const WordRange& w) {
    // Words starting before from are still visited but skipped, so each search rescans the body
    // from its start.
    if (w.range.start < from) return true;
    if (IsRightWord(w, check)) return true;
    found = w;
    return false;
  });
  return found;
}

std::optional<WordRange> SpellingWalk::Next() {
  std::optional<WordRange> w = NextMisspelled(doc_, from_, check_);
  // The next search starts at this word's end, so a word that stays wrong is not found again in
  // this walk.
  if (w) from_ = w->range.end;
  return w;
}

}  // namespace tav
