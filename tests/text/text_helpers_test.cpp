/*
 * Checks string helpers on UTF-8 text. RemoveAcentos folds a fixed set of accented letters to
 * plain capitals. MaiusculasAcentos upper-cases only those letters. Arredonda rounds half away
 * from zero. ZerosEsquerda trims, cuts or zero-pads to a width counted in characters. SoNumeros
 * keeps digits, and SubstituiTudo replaces every match in a single pass.
 */
#include "text/text_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace tav::text {
namespace {

using Pair = std::pair<std::string, std::string>;

// Only the fourteen listed letters change, in either case, and always to capitals ("ação" gives
// "aCAo"). è and ñ stay as they are, and Latin-1 bytes that are not valid UTF-8 pass through
// unchanged.
TEST(RemoveAcentos, FoldsTheListedLettersToPlainCapitals) {
  const Pair cases[] = {
      {"", ""},
      {"ação", "aCAo"},
      {"Ç", "C"},
      {"ü", "U"},
      {"àâêôûãõáéíóúçü", "AAEOUAOAEIOUCU"},
      {"ÀÂÊÔÛÃÕÁÉÍÓÚÇÜ", "AAEOUAOAEIOUCU"},
      {"è ñ È plain 123", "è ñ È plain 123"},
      // A stray byte that is not UTF-8 is kept, not replaced.
      {"a\xE7\xE3o", "a\xE7\xE3o"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(RemoveAcentos(in), out) << in;
}

TEST(MaiusculasAcentos, UpperCasesAccentedLettersOnly) {
  const Pair cases[] = {
      {"ação", "aÇÃo"},
      {"àâêôûãõáéíóúçü", "ÀÂÊÔÛÃÕÁÉÍÓÚÇÜ"},
      {"ÀÂÊÔÛÃÕÁÉÍÓÚÇÜ", "ÀÂÊÔÛÃÕÁÉÍÓÚÇÜ"},
      {"%licitação%", "%licitaÇÃo%"},
      {"èñ", "èñ"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(MaiusculasAcentos(in), out) << in;
}

// Rounding follows the decimal as written: 1.005 gives 1.01 and 2.675 gives 2.68. Negative places
// act as 0, 1e16+2 is left whole, and NaN stays NaN.
TEST(Arredonda, RoundsHalfAwayFromZeroAtTheDecimalsGiven) {
  struct Case {
    double value;
    int decimals;
    double expected;
  };
  const Case cases[] = {
      {1.0 / 3, 5, 0.33333},   {2.0 / 3, 5, 0.66667}, {10, 2, 10},         {1234.565, 2, 1234.57},
      {1.005, 2, 1.01},        {0.005, 2, 0.01},      {-1.005, 2, -1.01},  {-0.004, 2, 0},
      {2.675, 2, 2.68},        {0.1 + 0.2, 2, 0.3},   {1.25, 1, 1.3},      {1.24999, 1, 1.2},
      {99.995, 2, 100},        {12345.6789, 0, 12346}, {3 * 1.11115, 5, 3.33345},
      {1e16 + 2, 2, 1e16 + 2},  {123.456, -1, 123},
  };
  for (const auto& c : cases) EXPECT_EQ(Arredonda(c.value, c.decimals), c.expected) << c.value << " @" << c.decimals;
  // -0.004 must come back as +0, not -0.
  EXPECT_FALSE(std::signbit(Arredonda(-0.004, 2)));
  EXPECT_TRUE(std::isnan(Arredonda(std::numeric_limits<double>::quiet_NaN(), 2)));
}

// "ção" counts as three characters, so width 2 keeps "çã". Longer text keeps its leftmost
// characters. Blanks are trimmed before padding, and a width of 0 or less gives "".
TEST(ZerosEsquerda, TrimsCutsAndPads) {
  struct Case {
    int width;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {5, "12", "00012"},   {5, "1234567", "12345"}, {3, "   ", "000"}, {0, "12", ""},
      {-2, "12", ""},       {4, " 7 ", "0007"},      {3, "ção", "ção"},  {2, "ção", "çã"},
      {5, "çã", "000çã"},
  };
  for (const auto& c : cases) EXPECT_EQ(ZerosEsquerda(c.width, c.text), c.expected) << c.width << c.text;
}

TEST(SoNumeros, KeepsDigitsInOrder) {
  // The Arabic-Indic three is dropped: only ASCII digits are kept.
  const Pair cases[] = {
      {"Sessão 2", "2"}, {"...", ""}, {"1.234,56", "123456"}, {"", ""}, {"a1b2c3", "123"}, {"٣", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(SoNumeros(in), out) << in;
}

// An empty search leaves the text unchanged. Matches are taken leftmost first without overlap, and
// text that has been inserted is never searched again.
TEST(SubstituiTudo, OnePassLeftToRight) {
  struct Case {
    const char* texto;
    const char* procura;
    const char* troca;
    const char* expected;
  };
  const Case cases[] = {
      {"a  b   c", "  ", " ", "a b  c"},  // no re-scan of the result
      {"aaaa", "aa", "a", "aa"},
      {"aaa", "aa", "b", "ba"},            // leftmost wins, no overlap
      {"abc", "b", "bb", "abbc"},          // inserted text not searched again
      {"abc", "", "x", "abc"},
      {"", "a", "b", ""},
      {"Abc abc", "abc", "x", "Abc x"},    // case matters
      {"ação ação", "ção", "cao", "acao acao"},
      {"xyz", "xyz", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SubstituiTudo(c.texto, c.procura, c.troca), c.expected) << c.texto;
}

}  // namespace
}  // namespace tav::text
