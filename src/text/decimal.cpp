#include "text/decimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace tav::text::internal {

namespace {

// Adds one unit at the last digit of `digits` (all '0'..'9'); may grow it.
void IncrementDigits(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

}  // namespace

FixedDecimal RoundFixed(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  const size_t want = static_cast<size_t>(decimals);
  FixedDecimal out;
  const double magnitude = std::fabs(value);
  if (magnitude == 0 || !std::isfinite(magnitude)) {
    out.fraction.assign(want, '0');
    return out;
  }

  // Scientific text "d.ddd...e+XX": mantissa digits and a power of ten.
  char buf[64];
  std::to_chars_result r;
  if (magnitude < 1e15)
    r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14);
  else
    r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
  const std::string text(buf, r.ptr);
  const size_t e = text.find('e');
  std::string mantissa;
  for (size_t i = 0; i < e; ++i)
    if (text[i] != '.') mantissa.push_back(text[i]);
  const long exponent = std::strtol(text.c_str() + e + 1, nullptr, 10);

  // The decimal point sits after `point` mantissa digits (may be outside).
  const long point = exponent + 1;
  const long n = static_cast<long>(mantissa.size());
  std::string integer, fraction;
  if (point <= 0) {
    fraction.assign(static_cast<size_t>(-point), '0');
    fraction += mantissa;
  } else if (point >= n) {
    integer = mantissa;
    integer.append(static_cast<size_t>(point - n), '0');
  } else {
    integer = mantissa.substr(0, static_cast<size_t>(point));
    fraction = mantissa.substr(static_cast<size_t>(point));
  }

  if (fraction.size() > want) {
    // The dropped digits are exact decimals, so a first dropped digit of 5
    // or more means "at least half": round away from zero.
    const bool up = fraction[want] >= '5';
    fraction.resize(want);
    if (up) {
      std::string all = integer + fraction;
      IncrementDigits(all);
      integer = all.substr(0, all.size() - want);
      fraction = all.substr(all.size() - want);
    }
  } else {
    fraction.append(want - fraction.size(), '0');
  }

  const size_t first = integer.find_first_not_of('0');
  integer = first == std::string::npos ? std::string() : integer.substr(first);
  out.integer = std::move(integer);
  out.fraction = std::move(fraction);
  out.negative = value < 0 && !out.IsZero();
  return out;
}

}  // namespace tav::text::internal
