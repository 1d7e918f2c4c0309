#include "data/fb/display_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tav::fb {
namespace {

// One value, the text the procurement sections print and the text the
// secretariat merge prints.
struct Case {
  Value value;
  std::string section;
  std::string secretariat;
};

TEST(DisplayTextTest, SectionAndSecretariatWays) {
  const Case cases[] = {
      {Value(), "", ""},
      {Value("  texto  "), "  texto  ", "  texto  "},
      {Value(42), "42", "42"},
      {Value(Date{2024, 3, 5}), "05/03/2024", "05/03/2024"},
      {Value(Time{7, 8, 9, 0}), "07:08:09", "07:08:09"},
      {Value(Time{7, 8, 9, 1234}), "07:08:09", "07:08:09.1234"},
      // Midnight: the sections drop the time, the secretariat keeps it.
      {Value(Timestamp{{2024, 12, 31}, {0, 0, 0, 0}}), "31/12/2024", "31/12/2024 00:00:00"},
      {Value(Timestamp{{2024, 12, 31}, {13, 5, 0, 0}}), "31/12/2024 13:05:00", "31/12/2024 13:05:00"},
      // Decimals: the empty number mask against the shortest digits.
      {Value(2.5), "2,5", "2,5"},
      {Value(-1234.5), "-1234,5", "-1234,5"},
      {Value(0.1 + 0.2), "0,3", "0,30000000000000004"},
      {Value(1.0 / 3), "0,333333333333333", "0,3333333333333333"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DisplayText(c.value, kSectionDisplay), c.section) << c.value.AsString();
    EXPECT_EQ(DisplayText(c.value, kSecretariatDisplay), c.secretariat) << c.value.AsString();
  }
}

}  // namespace
}  // namespace tav::fb
