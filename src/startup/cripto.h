// The text cipher the editor and the suite's hosts share for the hand-off.
// It hides texts from casual reading; it is not encryption.
#pragma once

#include <string>
#include <string_view>

namespace tav {

// Texts are UTF-8 in and out and handled as sequences of code points. The
// cipher changes only the low 8 bits of each character, and its hex form
// keeps only those bits, so a text survives TextToCriptoHex/CriptoHexToText
// when every character is below U+0100.
//
// The four properties stay consistent: setting `Text` recomputes `CriptoBin`
// and `CriptoHex`, setting `CriptoBin` recomputes `Text` and `CriptoHex`,
// setting `CriptoHex` recomputes `Text` and `CriptoBin`; setting `Key` to a
// different value empties the other three. Setting a property to the value
// it already has does nothing.
class TEvCriptografa {
 public:
  // `key`: at least one character (the suite uses four). An empty key is
  // refused with std::invalid_argument: the cipher has no meaning without.
  explicit TEvCriptografa(std::string key);

  const std::string& Key() const { return key_; }
  const std::string& Text() const { return text_; }
  const std::string& CriptoBin() const { return cripto_bin_; }
  const std::string& CriptoHex() const { return cripto_hex_; }

  void SetKey(std::string key);  // empty: std::invalid_argument
  void SetText(std::string text);
  void SetCriptoBin(std::string bin);
  void SetCriptoHex(std::string hex);

  // The text reversed, then each character at 1-based position p XORed in
  // its low 8 bits with (code(Key[(p mod L) + 1]) + p) AND 255, L the key
  // length.
  std::string TextToCriptoBin(std::string_view text) const;
  // The same XOR by position over `bin`, then reversed.
  std::string CriptoBinToText(std::string_view bin) const;
  // TextToCriptoBin written as two upper-case hex digits per character
  // (its low 8 bits).
  std::string TextToCriptoHex(std::string_view text) const;
  // Each complete pair of characters (a trailing odd one is ignored), hex
  // digits in either case, gives one character (16*i1 + i2) mod 256, where a
  // character that is not a hex digit counts as -1; the result goes through
  // CriptoBinToText.
  std::string CriptoHexToText(std::string_view hex) const;

 private:
  std::u32string Scramble(std::u32string chars) const;

  std::string key_;
  std::u32string key_chars_;
  std::string text_;
  std::string cripto_bin_;
  std::string cripto_hex_;
};

}  // namespace tav
