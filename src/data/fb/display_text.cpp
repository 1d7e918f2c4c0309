/*
 * Formats one Value as document text, following a DisplayOptions choice. Dates and times go
 * through fixed-width helpers. Decimals go through the number mask, or through AsString with the
 * point turned into a comma. Every other kind goes through AsString.
 */
#include "data/fb/display_text.h"

#include <cstdio>

#include "text/number_mask.h"

namespace tav::fb {
namespace {

// Day first: day and month are padded to two digits, the year to four.
std::string ShortDate(const Date& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day, d.month, d.year);
  return buf;
}

std::string TimeOfDay(const Time& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return buf;
}

}  // namespace

std::string DisplayText(const Value& v, const DisplayOptions& options) {
  switch (v.kind()) {
    case Value::Kind::kDate:
      return ShortDate(v.date());
    case Value::Kind::kTime:
      return options.time_fraction ? v.AsString() : TimeOfDay(v.time());
    case Value::Kind::kTimestamp: {
      const Timestamp& t = v.timestamp();
      // Only hours, minutes and seconds are checked, so a leftover fraction of a second still
      // counts as midnight and is not shown.
      const bool midnight = t.time.hour == 0 && t.time.minute == 0 && t.time.second == 0;
      if (midnight && options.midnight_as_date) return ShortDate(t.date);
      return ShortDate(t.date) + " " + TimeOfDay(t.time);
    }
    case Value::Kind::kDouble: {
      if (options.decimals_with_mask) return text::FormatNumber("", v.double_value());
      std::string s = v.AsString();
      // Every point becomes a comma, so "12.5" from AsString reads "12,5".
      for (char& c : s)
        if (c == '.') c = ',';
      return s;
    }
    default:
      return v.AsString();
  }
}

}  // namespace tav::fb
