/*
 * Accent folding, rounding and small string routines over UTF-8 text, decoding one character at a
 * time with DecodeUtf8 where characters rather than bytes matter; Arredonda rounds through the
 * decimal digits of internal::RoundFixed instead of binary arithmetic.
 */
#include "text/text_helpers.h"

#include <charconv>
#include <cmath>

#include "common/ci_string.h"
#include "common/encoding.h"
#include "text/decimal.h"

namespace tav::text {

namespace {

// The three tables line up by position, so they must keep the same length and order: the n-th
// letter of kAccented maps to the n-th letter of kPlain or kAccentedUpper.
constexpr std::u32string_view kAccented = U"àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ";
constexpr std::u32string_view kPlain = U"AAEOUAOAEIOUCUAAEOUAOAEIOUCU";
constexpr std::u32string_view kAccentedUpper = U"ÀÂÊÔÛÃÕÁÉÍÓÚÇÜÀÂÊÔÛÃÕÁÉÍÓÚÇÜ";

// Replaces each character of `from` by the one at the same place in `to`.
// Bytes that are not valid UTF-8 are copied through untouched.
std::string MapCharacters(std::string_view text, std::u32string_view from, std::u32string_view to) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = pos;
    const char32_t cp = DecodeUtf8(text, pos);
    // ASCII code points skip the table lookup; a character not found in `from` is copied as its
    // original bytes, from start to the advanced pos.
    const size_t at = cp < 0x80 ? std::u32string_view::npos : from.find(cp);
    if (at == std::u32string_view::npos)
      out.append(text.substr(start, pos - start));
    else
      AppendUtf8(out, to[at]);
  }
  return out;
}

}  // namespace

std::string RemoveAcentos(std::string_view text) { return MapCharacters(text, kAccented, kPlain); }

std::string MaiusculasAcentos(std::string_view text) {
  return MapCharacters(text, kAccented, kAccentedUpper);
}

double Arredonda(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  const internal::FixedDecimal d = internal::RoundFixed(value, decimals);
  // The rounded digits are rebuilt as text and parsed back into a double; an empty integer part is
  // written as "0".
  std::string s = d.negative ? "-" : "";
  s += d.integer.empty() ? "0" : d.integer;
  if (!d.fraction.empty()) s += "." + d.fraction;
  double result = 0;
  std::from_chars(s.data(), s.data() + s.size(), result);
  return result;
}

std::string ZerosEsquerda(int width, std::string_view text) {
  if (width <= 0) return {};
  const std::string_view trimmed = TrimView(text);
  // Cut after `width` characters, not bytes.
  size_t pos = 0;
  int count = 0;
  // Counts at most `width` characters: width 5 with " 12 " stops at count 2 and gives "00012";
  // width 3 with "abcd" stops after "abc" with no padding.
  while (pos < trimmed.size() && count < width) {
    DecodeUtf8(trimmed, pos);
    ++count;
  }
  std::string out(static_cast<size_t>(width - count), '0');
  out.append(trimmed.substr(0, pos));
  return out;
}

std::string SoNumeros(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c >= '0' && c <= '9') out.push_back(c);
  return out;
}

std::string SubstituiTudo(std::string_view texto, std::string_view procura, std::string_view troca) {
  // An empty `procura` would be found at the same place on every pass, so it returns early. For
  // example, "aaa" with "aa" replaced by "b" gives "ba".
  if (procura.empty()) return std::string(texto);
  std::string out;
  out.reserve(texto.size());
  size_t from = 0;
  for (size_t at; (at = texto.find(procura, from)) != std::string_view::npos; from = at + procura.size()) {
    out.append(texto.substr(from, at - from));
    out.append(troca);
  }
  out.append(texto.substr(from));
  return out;
}

}  // namespace tav::text
