#include "spelling/word_walk.h"

#include "common/encoding.h"

namespace tav {

namespace {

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
  return true;
}

bool IsJoiner(char32_t c) { return c == '\'' || c == 0x2019 || c == '-' || c == 0x2010; }

// Where a paragraph's text items lie in its joined text.
struct Segment {
  size_t run;
  size_t begin;  // in the joined text
  size_t end;
};

class Walker {
 public:
  explicit Walker(const std::function<bool(const WordRange&)>& visit) : visit_(visit) {}

  // False once the visitor asked to stop.
  bool WalkStory(const Story& story, Position& at) {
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
    text_.clear();
    segments_.clear();
    for (size_t r = 0; r < p.runs.size(); ++r) {
      const Run& run = p.runs[r];
      if (run.is_text()) {
        segments_.push_back({r, text_.size(), text_.size() + run.text.size()});
        text_ += run.text;
      } else {
        text_ += '\n';  // pictures and breaks end a word
      }
    }
    size_t i = 0;
    while (i < text_.size()) {
      size_t next = i;
      const char32_t c = DecodeUtf8(text_, next);
      if (!IsLetter(c) && !IsDigit(c)) {
        i = next;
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
      i = end;
      if (has_digit) continue;
      WordRange w;
      w.word = text_.substr(start, end - start);
      w.range.start = at;
      w.range.end = at;
      Locate(start, /*is_end=*/false, w.range.start);
      Locate(end, /*is_end=*/true, w.range.end);
      if (!visit_(w)) return false;
    }
    return true;
  }

  // The run and offset of a joined-text offset: a start goes into the run
  // that begins there, an end into the run that ends there.
  void Locate(size_t offset, bool is_end, Position& pos) const {
    for (const Segment& s : segments_) {
      const bool inside = is_end ? (offset > s.begin && offset <= s.end) : (offset >= s.begin && offset < s.end);
      if (inside) {
        pos.run = s.run;
        pos.offset = offset - s.begin;
        return;
      }
    }
  }

  const std::function<bool(const WordRange&)>& visit_;
  std::string text_;
  std::vector<Segment> segments_;
};

}  // namespace

void ForEachWord(const Document& doc, const std::function<bool(const WordRange&)>& visit) {
  Walker walker(visit);
  Position at;
  walker.WalkStory(doc.body, at);
}

std::vector<WordRange> MisspelledWords(const Document& doc, const WordCheck& check) {
  std::vector<WordRange> out;
  ForEachWord(doc, [&](const WordRange& w) {
    if (!check(w.word)) out.push_back(w);
    return true;
  });
  return out;
}

std::optional<WordRange> NextMisspelled(const Document& doc, const Position& from, const WordCheck& check) {
  std::optional<WordRange> found;
  ForEachWord(doc, [&](const WordRange& w) {
    if (w.range.start < from) return true;
    if (check(w.word)) return true;
    found = w;
    return false;
  });
  return found;
}

std::optional<WordRange> SpellingWalk::Next() {
  std::optional<WordRange> w = NextMisspelled(doc_, from_, check_);
  if (w) from_ = w->range.end;
  return w;
}

}  // namespace tav
