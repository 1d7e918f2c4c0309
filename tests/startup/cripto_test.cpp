#include "startup/cripto.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tav {
namespace {

// Worked by hand from the algorithm with key "ABCD": position p takes key
// character (p mod 4) + 1, so p = 1 uses 'B' (66 + 1 = 0x43), p = 2 'C'
// (0x45), p = 3 'D' (0x47), p = 4 'A' (0x45).
struct Vector {
  const char* text;
  const char* hex;
};

TEST(TEvCriptografaTest, KnownVectors) {
  const TEvCriptografa c("ABCD");
  const Vector vectors[] = {
      {"", ""},
      {"ab", "2124"},          // reversed "ba": 'b'^43, 'a'^45
      {"abcd", "27262524"},    // "dcba": 64^43, 63^45, 62^47, 61^45
      {"\xC3\xA9", "AA"},      // U+00E9 ^ 0x43
      {"\xE2\x82\xAC", "EF"},  // U+20AC: the hex keeps the low 8 bits (AC ^ 43)
  };
  for (const auto& v : vectors) {
    EXPECT_EQ(c.TextToCriptoHex(v.text), v.hex) << v.text;
  }
}

TEST(TEvCriptografaTest, KeyCodePlusPositionWrapsAt256) {
  // Position 200 takes key character 1 ('A' = 65): (65 + 200) AND 255 = 9.
  const TEvCriptografa c("ABCD");
  const std::string hex = c.TextToCriptoHex(std::string(200, 'a'));
  ASSERT_EQ(hex.size(), 400u);
  EXPECT_EQ(hex.substr(398), "68");  // 'a' (61) ^ 09
}

TEST(TEvCriptografaTest, RoundTrips) {
  const TEvCriptografa c("k3Y!");
  std::string all_latin1;
  for (char32_t ch = 0; ch < 256; ++ch) {
    if (ch < 0x80) all_latin1 += static_cast<char>(ch);
    else {
      all_latin1 += static_cast<char>(0xC0 | (ch >> 6));
      all_latin1 += static_cast<char>(0x80 | (ch & 0x3F));
    }
  }
  const std::string texts[] = {"", "x", "TavHandoff#2026!Mx1234567890", "São João, nº 5",
                               all_latin1, std::string(600, 'z')};
  for (const auto& t : texts) {
    EXPECT_EQ(c.CriptoHexToText(c.TextToCriptoHex(t)), t);
    EXPECT_EQ(c.CriptoBinToText(c.TextToCriptoBin(t)), t);
  }
  // The binary form keeps whole characters, the hex form only their low bits.
  const std::string wide = "€ 😀";
  EXPECT_EQ(c.CriptoBinToText(c.TextToCriptoBin(wide)), wide);
  EXPECT_EQ(c.CriptoHexToText(c.TextToCriptoHex("€")), "\xC2\xAC");  // U+00AC
}

TEST(TEvCriptografaTest, HexInputRules) {
  const TEvCriptografa c("ABCD");
  const struct {
    const char* hex;
    const char* text;
  } cases[] = {
      {"2124", "ab"},
      {"2a", "i"},         // lower case digits: 2A ^ 43 = 69
      {"21242", "ab"},     // a trailing odd digit is ignored
      {"2", ""},
      {"G0", "\xC2\xB3"},  // (16 * -1 + 0) mod 256 = F0; F0 ^ 43 = B3
      {"zz", "\xC2\xAC"},  // (-16 - 1) mod 256 = EF; EF ^ 43 = AC
  };
  for (const auto& k : cases) EXPECT_EQ(c.CriptoHexToText(k.hex), k.text) << k.hex;
}

TEST(TEvCriptografaTest, PropertiesStayConsistent) {
  TEvCriptografa c("ABCD");
  EXPECT_EQ(c.Key(), "ABCD");
  EXPECT_EQ(c.Text(), "");

  c.SetText("ab");
  EXPECT_EQ(c.CriptoHex(), "2124");
  EXPECT_EQ(c.CriptoBin(), c.TextToCriptoBin("ab"));

  c.SetCriptoHex("27262524");
  EXPECT_EQ(c.Text(), "abcd");
  EXPECT_EQ(c.CriptoBin(), c.TextToCriptoBin("abcd"));

  c.SetCriptoBin(c.TextToCriptoBin("xyz"));
  EXPECT_EQ(c.Text(), "xyz");
  EXPECT_EQ(c.CriptoHex(), c.TextToCriptoHex("xyz"));

  // Lower-case hex is kept as given; the text follows it.
  c.SetCriptoHex("2a");
  EXPECT_EQ(c.CriptoHex(), "2a");
  EXPECT_EQ(c.Text(), "i");

  c.SetKey("ABCD");  // same key: nothing changes
  EXPECT_EQ(c.Text(), "i");
  c.SetKey("WXYZ");
  EXPECT_EQ(c.Text(), "");
  EXPECT_EQ(c.CriptoBin(), "");
  EXPECT_EQ(c.CriptoHex(), "");

  EXPECT_THROW(c.SetKey(""), std::invalid_argument);
  EXPECT_EQ(c.Key(), "WXYZ");
  EXPECT_THROW(TEvCriptografa(""), std::invalid_argument);
}

}  // namespace
}  // namespace tav
