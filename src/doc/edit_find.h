// Case-ignoring search in UTF-8 text, as the editor's find does it: ASCII
// letters and the accented letters of Portuguese (á à â ã é ê í ó ô õ ú ü ç)
// match their capitals; every other character matches only itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "doc/document.h"

namespace tav {

// A search text prepared once and then looked for in many texts without
// allocating.
class CaseFoldedNeedle {
 public:
  explicit CaseFoldedNeedle(std::string_view needle);

  bool empty() const { return folded_.empty(); }
  const std::string& folded() const { return folded_; }
  size_t size() const { return folded_.size(); }

  // The byte offset of the first match in `hay` at or after `from`, or npos.
  // An empty needle never matches.
  size_t FindIn(std::string_view hay, size_t from = 0) const;

  // True when `hay` at `pos` starts with the needle.
  bool MatchesAt(std::string_view hay, size_t pos) const;

 private:
  std::string folded_;
  // A byte of the needle that has a single form (not a letter), so a fast
  // byte scan finds the candidates; npos when every byte has two forms.
  size_t anchor_ = std::string_view::npos;
};

// Which pairs of neighbouring bytes (case folded) a text holds, as 128 bits:
// a paragraph whose signature does not cover a needle's cannot hold it, so
// a search can pass it by without reading its text.
class PairSignature {
 public:
  // The pairs of an already folded text (a needle).
  static PairSignature OfFolded(std::string_view folded);

  // The pairs of a paragraph's text items read as one text (a match may
  // run across items).
  static PairSignature OfParagraph(const Paragraph& p);

  // True when every pair of `needle` is here too.
  bool Covers(const PairSignature& needle) const {
    return (bits_[0] & needle.bits_[0]) == needle.bits_[0] && (bits_[1] & needle.bits_[1]) == needle.bits_[1];
  }

 private:
  void AddPair(unsigned char a, unsigned char b) {
    const unsigned h = ((a * 131u + b) * 2654435761u) >> 25;  // 0..127
    bits_[h >> 6] |= uint64_t{1} << (h & 63);
  }

  uint64_t bits_[2] = {0, 0};
};

// Pair signatures of a story's paragraphs in reading order, so that repeated
// searches read only the paragraphs that may hold the needle, and know which
// ones hold note references without reading their runs. An entry is taken
// again when its paragraph's run list is another one (a paragraph moved, was
// added or lost runs); text changed in place must be reported with Forget.
class ParagraphSummaries {
 public:
  struct Summary {
    PairSignature pairs;  // a needle whose pairs these do not cover is not there
    bool notes = false;   // the paragraph holds a note reference
  };

  // The summary of paragraph number `ordinal`, which is `p`.
  const Summary& Of(size_t ordinal, const Paragraph& p) {
    if (ordinal < entries_.size()) {
      const Entry& e = entries_[ordinal];
      if (e.known && e.runs == p.runs.data() && e.count == p.runs.size()) return e.summary;
    }
    return Take(ordinal, p);
  }
  // The text of paragraph `ordinal` changed.
  void Forget(size_t ordinal);
  // `count` paragraphs were added before paragraph `at`.
  void Insert(size_t at, size_t count);
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    const Run* runs = nullptr;
    uint32_t count = 0;
    bool known = false;
    Summary summary;
  };
  const Summary& Take(size_t ordinal, const Paragraph& p);
  std::vector<Entry> entries_;
};

// `s` with the foldable capitals turned into small letters.
std::string FoldCase(std::string_view s);

}  // namespace tav
