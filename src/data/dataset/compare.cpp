/*
 * Gives the order used to sort and search dataset values. CompareValues puts nulls first and
 * compares numbers by value. It compares dates against timestamps as moments, other mixed kinds by
 * kind, and texts through CompareText. CompareText weighs each decoded code point by letter, then
 * accent, then case. EqualsFolded and StartsWithFolded reuse the same case folding for searches.
 */
#include "data/dataset/compare.h"

#include <vector>

#include "common/encoding.h"

namespace tav::data {
namespace {

using fb::Value;

// Base letter of a Latin-1 letter with a diacritic (0 when none).
char32_t BaseLetter(char32_t c) {
  // Indexed by c - 0xC0, one entry per code point from U+00C0 to U+00FF. An entry equal to any of
  // the characters rejected below yields 0, so that code point is weighed as itself.
  static const char* const kBase =
      // U+00C0..U+00FF
      "AAAAAAACEEEEIIII"
      "DNOOOOO*OUUUUYTs"
      "aaaaaaaceeeeiiii"
      "dnooooo/ouuuuyty";
  if (c >= 0xC0 && c <= 0xFF) {
    const char b = kBase[c - 0xC0];
    if (b != '*' && b != '/' && b != 'T' && b != 't' && b != 's' && b != 'D' && b != 'd') return static_cast<char32_t>(b);
  }
  return 0;
}

// Only ASCII A-Z and U+00C0..U+00DE, skipping U+00D7, are lowered, each by adding 32. Every other
// code point is returned unchanged.
char32_t Lower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  return c;
}

struct Weights {
  char32_t primary;  // letter without accent, lower case
  char32_t secondary;  // letter with accent, lower case
  int tertiary;  // 0 lower, 1 upper
};

Weights WeightOf(char32_t c) {
  const char32_t lower = Lower(c);
  const char32_t base = BaseLetter(lower);
  return Weights{base ? base : lower, lower, lower != c ? 1 : 0};
}

std::vector<Weights> WeightsOf(std::string_view s) {
  std::vector<Weights> out;
  out.reserve(s.size());
  size_t pos = 0;
  while (pos < s.size()) out.push_back(WeightOf(DecodeUtf8(s, pos)));
  return out;
}

// Equal bytes give 0 at once. Otherwise the first letter difference decides, then length, then
// accent, then case, and a final byte comparison keeps 0 for identical texts only. Example:
// "avião" against "avenida" first differs at 'i' against 'e', giving 1. "a" against "A" ties on
// letter and accent and then has case 0 against 1, giving -1.
int CompareText(std::string_view a, std::string_view b) {
  if (a == b) return 0;
  const std::vector<Weights> wa = WeightsOf(a);
  const std::vector<Weights> wb = WeightsOf(b);
  const size_t n = std::min(wa.size(), wb.size());
  for (size_t i = 0; i < n; ++i) {
    if (wa[i].primary != wb[i].primary) return wa[i].primary < wb[i].primary ? -1 : 1;
  }
  // Length is checked before accents, so "a" sorts before "áb" without its accent ever being
  // consulted.
  if (wa.size() != wb.size()) return wa.size() < wb.size() ? -1 : 1;
  for (size_t i = 0; i < n; ++i) {
    if (wa[i].secondary != wb[i].secondary) return wa[i].secondary < wb[i].secondary ? -1 : 1;
  }
  for (size_t i = 0; i < n; ++i) {
    if (wa[i].tertiary != wb[i].tertiary) return wa[i].tertiary < wb[i].tertiary ? -1 : 1;
  }
  return a < b ? -1 : 1;
}

template <typename T>
int Cmp(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

int CompareValues(const Value& a, const Value& b) {
  if (a.is_null() || b.is_null()) return a.is_null() == b.is_null() ? 0 : (a.is_null() ? -1 : 1);
  if (a.kind() == Value::Kind::kInt && b.kind() == Value::Kind::kInt) return Cmp(a.int_value(), b.int_value());
  if (a.is_number() && b.is_number()) return Cmp(a.AsDouble(), b.AsDouble());
  if (a.kind() != b.kind()) {
    if (a.kind() == Value::Kind::kDate && b.kind() == Value::Kind::kTimestamp)
      return Cmp(fb::Timestamp{a.date(), {}}, b.timestamp());
    if (a.kind() == Value::Kind::kTimestamp && b.kind() == Value::Kind::kDate)
      return Cmp(a.timestamp(), fb::Timestamp{b.date(), {}});
    return Cmp(static_cast<int>(a.kind()), static_cast<int>(b.kind()));
  }
  switch (a.kind()) {
    case Value::Kind::kText:
      return CompareText(a.text(), b.text());
    case Value::Kind::kDate:
      return Cmp(a.date(), b.date());
    case Value::Kind::kTime:
      return Cmp(a.time(), b.time());
    case Value::Kind::kTimestamp:
      return Cmp(a.timestamp(), b.timestamp());
    case Value::Kind::kBytes:
      return Cmp(a.bytes().data, b.bytes().data);
    default:
      return 0;
  }
}

bool EqualsFolded(std::string_view a, std::string_view b) {
  size_t pa = 0, pb = 0;
  while (pa < a.size() && pb < b.size()) {
    if (Lower(DecodeUtf8(a, pa)) != Lower(DecodeUtf8(b, pb))) return false;
  }
  return pa == a.size() && pb == b.size();
}

bool StartsWithFolded(std::string_view text, std::string_view prefix) {
  size_t pt = 0, pp = 0;
  while (pp < prefix.size()) {
    if (pt >= text.size()) return false;
    if (Lower(DecodeUtf8(text, pt)) != Lower(DecodeUtf8(prefix, pp))) return false;
  }
  return true;
}

}  // namespace tav::data
