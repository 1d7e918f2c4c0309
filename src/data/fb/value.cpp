/*
 * Converts civil dates to and from the server's day numbers, parses texts into numbers and dates,
 * and implements Value's conversions. Day numbers are computed relative to 1970-01-01 and then
 * shifted by the server epoch. IsValidDate relies on a round trip through those numbers, and
 * ParseDate relies on IsValidDate. AsInt64 and AsDouble read texts through ParseInteger and
 * ParseNumber.
 */
#include "data/fb/value.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "common/ci_string.h"
#include "text/numbers.h"

namespace tav::fb {
namespace {

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counts years from March, so a leap day falls at the end of its year: for 2024-02-29, doy is
  // (153*11+2)/5+29-1 = 365.
  y -= m <= 2;
  // Floors the division for negative years, so each era is a whole 400-year cycle.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The subtraction makes 1970-01-01 day 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

Date CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Removes the leap days inside the era before dividing by 365, which keeps each 29 February in
  // its own year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp + (mp < 10 ? 3 : -9);
  // January and February belong to the civil year after the March-based one.
  return Date{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// ToServerDay subtracts this, so 1858-11-17 gives 0 and 1858-11-18 gives 1.
const int64_t kServerEpoch = DaysFromCivil(1858, 11, 17);

std::string TwoDigits(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

std::string DateText(const Date& d) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

std::string TimeText(const Time& t) {
  std::string s = TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
  if (t.fraction != 0) {
    char buf[8];
    // The fraction always takes four digits, so 5 prints ".0005"; a zero fraction prints nothing.
    std::snprintf(buf, sizeof buf, ".%04d", t.fraction);
    s += buf;
  }
  return s;
}

// Reads at most max_digits digits, which also keeps v far from int overflow. It fails only when no
// digit is found, and it leaves pos just past the digits.
bool ReadInt(std::string_view s, size_t& pos, size_t max_digits, int* out) {
  size_t start = pos;
  int v = 0;
  while (pos < s.size() && pos - start < max_digits && s[pos] >= '0' && s[pos] <= '9') {
    v = v * 10 + (s[pos] - '0');
    ++pos;
  }
  if (pos == start) return false;
  *out = v;
  return true;
}

}  // namespace

int32_t ToServerDay(const Date& date) {
  return static_cast<int32_t>(DaysFromCivil(date.year, static_cast<unsigned>(date.month),
                                            static_cast<unsigned>(date.day)) -
                              kServerEpoch);
}

Date FromServerDay(int32_t day) { return CivilFromDays(day + kServerEpoch); }

bool IsValidDate(const Date& d) {
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.year < 1 || d.year > 9999) return false;
  // Days past a month's end are carried into the next month (2023-02-30 comes back as 2023-03-02),
  // so the round trip differs and the date is rejected.
  return FromServerDay(ToServerDay(d)) == d;
}

bool ParseNumber(std::string_view text, double* out) {
  std::string_view s = TrimView(text);
  if (s.empty()) return false;
  if (s.front() == '+') s.remove_prefix(1);
  // from_chars for double is not in every standard library we build with.
  std::string copy(s);
  // The filter also rejects texts strtod would take, such as "inf", "nan" and hex "0x10".
  if (copy.empty() || copy.find_first_not_of("0123456789.-eE+") != std::string::npos) return false;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(copy.c_str(), &end);
  // The whole text must be consumed; out-of-range results are rejected through ERANGE.
  if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
  *out = v;
  return true;
}

bool ParseInteger(std::string_view text, int64_t* out) {
  const std::optional<int64_t> v = text::ParseInt64(text);
  if (!v) return false;
  *out = *v;
  return true;
}

bool ParseDate(std::string_view text, Date* date, Time* time, bool* has_time) {
  std::string_view s = TrimView(text);
  size_t pos = 0;
  int a = 0, b = 0, c = 0;
  Date d;
  // The separator after the first digit group picks the layout. "31/12/2024" becomes Date{2024,
  // 12, 31}.
  if (!ReadInt(s, pos, 4, &a)) return false;
  if (pos < s.size() && s[pos] == '-') {
    ++pos;
    if (!ReadInt(s, pos, 2, &b) || pos >= s.size() || s[pos] != '-') return false;
    ++pos;
    if (!ReadInt(s, pos, 2, &c)) return false;
    d = Date{a, b, c};
  } else if (pos < s.size() && s[pos] == '/') {
    ++pos;
    if (!ReadInt(s, pos, 2, &b) || pos >= s.size() || s[pos] != '/') return false;
    ++pos;
    if (!ReadInt(s, pos, 4, &c)) return false;
    d = Date{c, b, a};
  } else {
    return false;
  }
  if (!IsValidDate(d)) return false;
  Time t;
  bool with_time = false;
  // The optional time follows a space or 'T'. Seconds are optional and the fraction stays 0.
  if (pos < s.size()) {
    if (s[pos] != ' ' && s[pos] != 'T') return false;
    ++pos;
    if (!ReadInt(s, pos, 2, &t.hour) || pos >= s.size() || s[pos] != ':') return false;
    ++pos;
    if (!ReadInt(s, pos, 2, &t.minute)) return false;
    if (pos < s.size() && s[pos] == ':') {
      ++pos;
      if (!ReadInt(s, pos, 2, &t.second)) return false;
    }
    if (pos != s.size() || t.hour > 23 || t.minute > 59 || t.second > 59) return false;
    with_time = true;
  }
  *date = d;
  if (time) *time = t;
  if (has_time) *has_time = with_time;
  return true;
}

int64_t Value::AsInt64() const {
  switch (kind()) {
    case Kind::kInt:
      return int_value();
    case Kind::kDouble: {
      double d = double_value();
      // The bound stays below the int64 limit of about 9.22e18, so llround cannot overflow.
      if (!std::isfinite(d) || std::fabs(d) > 9.2e18) throw std::invalid_argument("number out of range");
      return std::llround(d);
    }
    case Kind::kText: {
      int64_t i = 0;
      // The integer parse comes first so long integers keep every digit. "2.5" fails it, and the
      // double path rounds it half away from zero to 3.
      if (ParseInteger(text(), &i)) return i;
      double d = 0;
      if (ParseNumber(text(), &d)) return Value(d).AsInt64();
      throw std::invalid_argument("'" + text() + "' is not a valid integer value");
    }
    default:
      throw std::invalid_argument("value is not a number");
  }
}

double Value::AsDouble() const {
  switch (kind()) {
    case Kind::kInt:
      return static_cast<double>(int_value());
    case Kind::kDouble:
      return double_value();
    case Kind::kText: {
      double d = 0;
      if (ParseNumber(text(), &d)) return d;
      throw std::invalid_argument("'" + text() + "' is not a valid floating point value");
    }
    default:
      throw std::invalid_argument("value is not a number");
  }
}

std::string Value::AsString() const {
  switch (kind()) {
    case Kind::kNull:
      return {};
    case Kind::kInt:
      return std::to_string(int_value());
    case Kind::kDouble: {
      char buf[64];
      auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, double_value());
      // to_chars writes the shortest text that reads back the same, such as "0.1". If it fails,
      // the result is the empty text.
      return ec == std::errc() ? std::string(buf, ptr) : std::string();
    }
    case Kind::kText:
      return text();
    case Kind::kDate:
      return DateText(date());
    case Kind::kTime:
      return TimeText(time());
    case Kind::kTimestamp:
      return DateText(timestamp().date) + " " + TimeText(timestamp().time);
    case Kind::kBytes:
      return bytes().data;
  }
  return {};
}

}  // namespace tav::fb
