// Settings keys, section names and column names are case-insensitive
// (ASCII letters only, as the suite writes them).
#pragma once

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <string_view>

namespace tav {

// Only 'a'..'z' change, by subtracting 32 (e.g. 'q', 113, becomes 'Q', 81); bytes of UTF-8
// multi-byte characters pass through unchanged.
inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

inline std::string AsciiUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

// Orders by the upper-cased bytes, so keys that differ only in ASCII case compare equal;
// is_transparent lets find() take a string_view without building a std::string.
struct CaseInsensitiveLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y) { return AsciiUpper(x) < AsciiUpper(y); });
  }
};

// One entry per key up to case: inserting "Titulo" after "TITULO" finds the existing entry.
template <typename V>
using CaseInsensitiveMap = std::map<std::string, V, CaseInsensitiveLess>;

inline std::string_view TrimView(std::string_view s) {
  // Only space, tab, CR and LF count as blank; an all-blank input gives an empty view.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

inline std::string Trim(std::string_view s) { return std::string(TrimView(s)); }

}  // namespace tav
