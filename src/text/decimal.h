// Decimal rounding of binary floating point, shared by the amount-in-words,
// rounding and number-mask routines.
#pragma once

#include <string>

namespace tav::text::internal {

// A number rounded to a fixed count of decimals, as digit strings.
struct FixedDecimal {
  bool negative = false;  // never set for a result that rounds to zero
  std::string integer;    // no leading zeros; empty when the integer part is 0
  std::string fraction;   // exactly the requested count of digits

  bool IsZero() const { return integer.empty() && fraction.find_first_not_of('0') == std::string::npos; }
};

// Rounds `value` (finite) half away from zero to `decimals` decimals.
//
// The value is first read as the decimal it stands for: its 15 significant
// digits, the most a double holds faithfully. So 1234.565, stored as
// 1234.56499999..., rounds to 1234.57, and 0.1 * 3 rounds like 0.3. Values of
// 10^15 and above are taken with all the digits that identify them.
FixedDecimal RoundFixed(double value, int decimals);

}  // namespace tav::text::internal
