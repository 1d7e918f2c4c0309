/*
 * Implements the position-keyed XOR cipher behind TEvCriptografa and keeps its text, binary and
 * hex forms in step. Every conversion turns UTF-8 into code points and reverses them on the text
 * side. Scramble is its own inverse, so encoding and decoding differ only in where the reversal
 * falls. A new key empties all cached forms, so SetKey must come before the other setters.
 */
#include "startup/cripto.h"

#include <algorithm>
#include <stdexcept>

#include "common/encoding.h"

namespace tav {
namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

std::u32string ToChars(std::string_view utf8) {
  std::u32string out;
  for (size_t pos = 0; pos < utf8.size();) out += DecodeUtf8(utf8, pos);
  return out;
}

std::string ToUtf8(const std::u32string& chars) {
  std::string out;
  for (char32_t c : chars) AppendUtf8(out, c);
  return out;
}

int HexIndex(char32_t c) {
  // Folds lower-case a..f to upper case, so both cases map to 10..15; anything else, including any
  // code point from U+0080 up, gives -1.
  if (c >= 'a' && c <= 'f') c -= 'a' - 'A';
  const size_t at = c < 0x80 ? kHexDigits.find(static_cast<char>(c)) : std::string_view::npos;
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

TEvCriptografa::TEvCriptografa(std::string key) { SetKey(std::move(key)); }

void TEvCriptografa::SetKey(std::string key) {
  if (key.empty()) throw std::invalid_argument("the cipher key must not be empty");
  // An unchanged key keeps the cached forms; a new one drops them because they were derived with
  // the old key.
  if (key == key_) return;
  key_ = std::move(key);
  key_chars_ = ToChars(key_);
  text_.clear();
  cripto_bin_.clear();
  cripto_hex_.clear();
}

void TEvCriptografa::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  cripto_bin_ = TextToCriptoBin(text_);
  cripto_hex_ = TextToCriptoHex(text_);
}

void TEvCriptografa::SetCriptoBin(std::string bin) {
  if (bin == cripto_bin_) return;
  cripto_bin_ = std::move(bin);
  text_ = CriptoBinToText(cripto_bin_);
  cripto_hex_ = TextToCriptoHex(text_);
}

void TEvCriptografa::SetCriptoHex(std::string hex) {
  if (hex == cripto_hex_) return;
  cripto_hex_ = std::move(hex);
  text_ = CriptoHexToText(cripto_hex_);
  cripto_bin_ = TextToCriptoBin(text_);
}

std::u32string TEvCriptografa::Scramble(std::u32string chars) const {
  const size_t len = key_chars_.size();
  for (size_t p = 1; p <= chars.size(); ++p) {
    // p starts at 1, so index p % len is key character (p mod L)+1 counted from 1; with a
    // four-character key, position 1 uses the second character and position 4 wraps to the first.
    const char32_t k = key_chars_[p % len];  // 1-based (p mod L) + 1
    // Only the low 8 bits change, and the mask depends on key and position alone, so running
    // Scramble twice restores the input.
    chars[p - 1] ^= (k + static_cast<char32_t>(p)) & 0xFF;
  }
  return chars;
}

std::string TEvCriptografa::TextToCriptoBin(std::string_view text) const {
  std::u32string chars = ToChars(text);
  std::reverse(chars.begin(), chars.end());
  return ToUtf8(Scramble(std::move(chars)));
}

std::string TEvCriptografa::CriptoBinToText(std::string_view bin) const {
  std::u32string chars = Scramble(ToChars(bin));
  std::reverse(chars.begin(), chars.end());
  return ToUtf8(chars);
}

std::string TEvCriptografa::TextToCriptoHex(std::string_view text) const {
  std::u32string chars = ToChars(text);
  std::reverse(chars.begin(), chars.end());
  chars = Scramble(std::move(chars));
  std::string out;
  out.reserve(chars.size() * 2);
  for (char32_t c : chars) {
    out += kHexDigits[(c >> 4) & 0xF];
    out += kHexDigits[c & 0xF];
  }
  return out;
}

std::string TEvCriptografa::CriptoHexToText(std::string_view hex) const {
  const std::u32string digits = ToChars(hex);
  std::u32string bytes;
  bytes.reserve(digits.size() / 2);
  for (size_t i = 0; i + 1 < digits.size(); i += 2) {
    const int value = 16 * HexIndex(digits[i]) + HexIndex(digits[i + 1]);
    // A non-digit counts as -1: the pair "g0" gives 16*-1+0 = -16, and -16 & 0xFF is 240.
    bytes += static_cast<char32_t>(value & 0xFF);  // mod 256, never negative
  }
  std::u32string chars = Scramble(std::move(bytes));
  std::reverse(chars.begin(), chars.end());
  return ToUtf8(chars);
}

}  // namespace tav
