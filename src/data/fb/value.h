// The one value type shared by the Firebird layer and the in-memory datasets.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace tav::fb {

struct Date {
  int year = 1899;
  int month = 12;
  int day = 30;
  auto operator<=>(const Date&) const = default;
};

// `fraction` counts ten-thousandths of a second, as the server stores them.
struct Time {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int fraction = 0;
  auto operator<=>(const Time&) const = default;
};

struct Timestamp {
  Date date;
  Time time;
  auto operator<=>(const Timestamp&) const = default;
};

// Binary data (a non-text blob); never converted between code pages.
struct Bytes {
  std::string data;
  auto operator<=>(const Bytes&) const = default;
};

// Days since 1858-11-17, the server's day numbering.
int32_t ToServerDay(const Date& date);
Date FromServerDay(int32_t day);
bool IsValidDate(const Date& date);

// Null, a whole number, a floating-point number, a UTF-8 text, a date, a
// time, a timestamp or binary data.
class Value {
 public:
  enum class Kind { kNull, kInt, kDouble, kText, kDate, kTime, kTimestamp, kBytes };

  Value() = default;
  Value(std::nullptr_t) {}                              // NOLINT
  Value(int v) : v_(static_cast<int64_t>(v)) {}         // NOLINT
  Value(int64_t v) : v_(v) {}                           // NOLINT
  Value(double v) : v_(v) {}                            // NOLINT
  Value(std::string v) : v_(std::move(v)) {}            // NOLINT
  Value(std::string_view v) : v_(std::string(v)) {}     // NOLINT
  Value(const char* v) : v_(std::string(v)) {}          // NOLINT
  Value(Date v) : v_(v) {}                              // NOLINT
  Value(Time v) : v_(v) {}                              // NOLINT
  Value(Timestamp v) : v_(v) {}                         // NOLINT
  Value(Bytes v) : v_(std::move(v)) {}                  // NOLINT

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool is_null() const { return kind() == Kind::kNull; }
  bool is_number() const { return kind() == Kind::kInt || kind() == Kind::kDouble; }

  // Direct access; throws std::bad_variant_access on the wrong kind.
  int64_t int_value() const { return std::get<int64_t>(v_); }
  double double_value() const { return std::get<double>(v_); }
  const std::string& text() const { return std::get<std::string>(v_); }
  const Date& date() const { return std::get<Date>(v_); }
  const Time& time() const { return std::get<Time>(v_); }
  const Timestamp& timestamp() const { return std::get<Timestamp>(v_); }
  const Bytes& bytes() const { return std::get<Bytes>(v_); }

  // Conversions. A text is parsed (blanks around it ignored); a double
  // becomes an integer by rounding to the nearest. Throws
  // std::invalid_argument when there is no sensible number (null included).
  int64_t AsInt64() const;
  double AsDouble() const;
  // Null gives the empty text; numbers use a dot as decimal separator and no
  // grouping; dates read YYYY-MM-DD, times HH:MM:SS, timestamps both.
  std::string AsString() const;

  // Same kind and same content (1 and 1.0 differ; use a comparison for that).
  bool operator==(const Value& other) const { return v_ == other.v_; }

 private:
  std::variant<std::monostate, int64_t, double, std::string, Date, Time, Timestamp, Bytes> v_;
};

// Parses a text as a number: an optional sign, digits, an optional fraction
// after a dot, an optional exponent. False when the whole text is not one.
bool ParseNumber(std::string_view text, double* out);
bool ParseInteger(std::string_view text, int64_t* out);
// Parses YYYY-MM-DD or DD/MM/YYYY, optionally followed by a time HH:MM[:SS].
bool ParseDate(std::string_view text, Date* date, Time* time, bool* has_time);

}  // namespace tav::fb
