/*
 * Checks FormatNumber, which writes a double through a mask. '0' forces a digit, '#' writes a
 * digit only when needed, ',' turns on thousands grouping and '.' places the decimal point. By
 * default the output uses '.' for thousands and ',' for decimals. Semicolons split the mask into
 * positive, negative and zero sections, and quoted text is copied as is. TextoSeNaoNulo is checked
 * here too.
 */
#include "text/number_mask.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace tav::text {
namespace {

struct MaskCase {
  const char* mask;
  double value;
  const char* expected;
};

// Extra decimals are rounded half up as written. 999.995 gives "1.000,00", gaining a group.
// "#,0.00" groups the same way as "#,##0.00". Optional places drop trailing zeros and the comma,
// so 0.001 under "##0.##" gives "0".
TEST(FormatNumber, MasksOfTheProcurementTables) {
  const MaskCase cases[] = {
      {"#,##0.00###", 1234.5, "1.234,50"},
      {"#,##0.00###", 0.12345, "0,12345"},
      {"#,##0.00###", 0.123456, "0,12346"},
      {"#,##0.00###", 1234567.891, "1.234.567,891"},
      {"#,##0.00###", 0, "0,00"},
      {"#,##0.00", 1234.5, "1.234,50"},
      {"#,##0.00", 999.995, "1.000,00"},
      {"#,##0.00", 1234567890.125, "1.234.567.890,13"},
      {"#,##0.00", 0.5, "0,50"},
      {"#,##0.00", 123, "123,00"},
      {"#,##0.00", 1234.565, "1.234,57"},
      {"#,##0.00", 0.005, "0,01"},
      {"#,0.00", 1234.5, "1.234,50"},
      {"#,0.00", 1234567, "1.234.567,00"},
      {"##0.##", 12, "12"},
      {"##0.##", 2.5, "2,5"},
      {"##0.##", 12345.678, "12345,68"},
      {"##0.##", 0.001, "0"},
      {"##0.00##", 12, "12,00"},
      {"##0.00##", 1.23456, "1,2346"},
      {"0.#####", 3, "3"},
      {"0.#####", 1.5, "1,5"},
      {"0.#####", 0.000004, "0"},
      {"0.#####", 0.000005, "0,00001"},
      {"#,##0.#####", 1500, "1.500"},
      {"#,##0.#####", 1500.25, "1.500,25"},
      {"#,0.00;-#,0.00", 1234.5, "1.234,50"},
      {"#,0.00;-#,0.00", -1234.5, "-1.234,50"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.mask, c.value), c.expected) << c.mask << " " << c.value;
}

// A value that rounds to zero takes the zero section, or the positive one, so no "-0,00" appears.
// An empty negative section means the first section with a minus sign. An empty mask gives the
// shortest decimal form.
TEST(FormatNumber, SectionsSignsAndLiterals) {
  const MaskCase cases[] = {
      {"#,##0.00", -1234.5, "-1.234,50"},
      {"#,##0.00", -0.001, "0,00"},  // no "-0,00"
      {"0.00;(0.00)", -2.5, "(2,50)"},
      {"0.00;(0.00)", -0.001, "0,00"},
      {"0.00;(0.00);zero", -0.001, "zero"},
      {"0.00;(0.00);'nada'", 0, "nada"},
      {"0.00;;zero", -1, "-1,00"},  // empty negative section: first one with sign
      {"R$ #,##0.00", 1234.5, "R$ 1.234,50"},
      {"0.00 %", 12.5, "12,50 %"},
      {"'#'0", 7, "#7"},
      {"\"a;b\" 0", 7, "a;b 7"},
      {"0.0", 1234.56, "1234,6"},
      {"000", 7, "007"},
      {"#,##0", 1234567, "1.234.567"},
      {"#.##", 0.5, ",5"},
      {"", 1234.5, "1234,5"},
      {"", 0.1 + 0.2, "0,3"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.mask, c.value), c.expected) << c.mask << " " << c.value;
  // The pair puts '.' as the decimal mark and ',' as the thousands mark.
  EXPECT_EQ(FormatNumber("#,##0.00", 1234.5, {'.', ','}), "1,234.50");
  EXPECT_EQ(FormatNumber("#,##0.00", std::numeric_limits<double>::quiet_NaN()), "NAN");
}

// An empty optional gives "". Any present value, even 0.0 or "", returns the given text.
TEST(TextoSeNaoNulo, EmptyForNullField) {
  EXPECT_EQ(TextoSeNaoNulo(std::optional<double>(), "0,00"), "");
  EXPECT_EQ(TextoSeNaoNulo(std::optional<double>(0.0), "0,00"), "0,00");
  EXPECT_EQ(TextoSeNaoNulo(std::optional<std::string>(), "x"), "");
  EXPECT_EQ(TextoSeNaoNulo(std::optional<std::string>(""), "x"), "x");
}

}  // namespace
}  // namespace tav::text
