/*
 * Checks ParseInt64 and ParseInt32 against one shared table, where nullopt means the text is
 * rejected. Surrounding blanks, including tab, CR and LF, are trimmed. One sign is allowed
 * directly before the digits, and leading zeros read as decimal. Points, commas, exponents and hex
 * are refused.
 */
#include "text/numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace tav::text {
namespace {

// Each row gives both results, so one text shows where the two ranges differ.
struct Caso {
  std::string texto;
  std::optional<int64_t> esperado64;
  std::optional<int> esperado32;
};

// The range rows cover each type's limits and one past them. 2147483648 fits only 64 bits.
// 9223372036854775808 fits neither, so overflow is rejected rather than wrapped.
TEST(ParseIntTest, CasesTable) {
  const Caso casos[] = {
      {"0", 0, 0},
      {"42", 42, 42},
      {"007", 7, 7},
      // Blanks around the number are ignored.
      {"  15  ", 15, 15},
      {"\t3\r\n", 3, 3},
      // One sign.
      {"+8", 8, 8},
      {"-8", -8, -8},
      {" -12 ", -12, -12},
      {"+0", 0, 0},
      {"-0", 0, 0},
      // Empty, blank, a sign alone.
      {"", std::nullopt, std::nullopt},
      {"   ", std::nullopt, std::nullopt},
      {"+", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      // Two signs, or a blank between sign and digits.
      {"+-5", std::nullopt, std::nullopt},
      {"-+5", std::nullopt, std::nullopt},
      {"--5", std::nullopt, std::nullopt},
      {"++5", std::nullopt, std::nullopt},
      {"+ 5", std::nullopt, std::nullopt},
      // Junk anywhere.
      {"12a", std::nullopt, std::nullopt},
      {"a12", std::nullopt, std::nullopt},
      {"1 2", std::nullopt, std::nullopt},
      {"1.0", std::nullopt, std::nullopt},
      {"1,0", std::nullopt, std::nullopt},
      {"1e3", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt},
      {"...", std::nullopt, std::nullopt},
      // The edges of each range, and one past them.
      {"2147483647", 2147483647LL, std::numeric_limits<int>::max()},
      {"-2147483648", -2147483648LL, std::numeric_limits<int>::min()},
      {"2147483648", 2147483648LL, std::nullopt},
      {"-2147483649", -2147483649LL, std::nullopt},
      {"9223372036854775807", std::numeric_limits<int64_t>::max(), std::nullopt},
      {"-9223372036854775808", std::numeric_limits<int64_t>::min(), std::nullopt},
      {"9223372036854775808", std::nullopt, std::nullopt},
      {"99999999999999999999999", std::nullopt, std::nullopt},
  };
  // The quotes in the failure message make blanks in the text visible.
  for (const Caso& c : casos) {
    EXPECT_EQ(ParseInt64(c.texto), c.esperado64) << "'" << c.texto << "'";
    EXPECT_EQ(ParseInt32(c.texto), c.esperado32) << "'" << c.texto << "'";
  }
}

}  // namespace
}  // namespace tav::text
