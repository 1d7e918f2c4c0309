// Case-ignoring search in UTF-8 text, as the editor's find does it: ASCII
// letters and the accented letters of Portuguese (á à â ã é ê í ó ô õ ú ü ç)
// match their capitals; every other character matches only itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tav {

// A search text prepared once and then looked for in many texts without
// allocating.
class CaseFoldedNeedle {
 public:
  explicit CaseFoldedNeedle(std::string_view needle);

  bool empty() const { return folded_.empty(); }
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

// `s` with the foldable capitals turned into small letters.
std::string FoldCase(std::string_view s);

}  // namespace tav
