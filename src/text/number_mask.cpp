/*
 * Formats a double by a mask of up to three ";"-separated sections for positive, negative and zero
 * values. FormatNumber chooses a section, Tokenize turns it into digit places, point, comma and
 * literals, Measure counts what those places ask for, RoundFixed rounds to the section's largest
 * decimal count, and Render fills the places in token order with the given separators. An empty
 * chosen section falls back to GeneralFormat's 15-significant-digit text.
 */
#include "text/number_mask.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "text/decimal.h"

namespace tav::text {

namespace {

// literal is filled only for kLiteral tokens.
struct Token {
  enum Kind { kZero, kHash, kPoint, kComma, kLiteral } kind;
  std::string literal;
  bool IsDigit() const { return kind == kZero || kind == kHash; }
};

// Splits a mask at the ";" that are not inside quotes.
std::vector<std::string_view> SplitSections(std::string_view mask) {
  // Always returns at least one section, even for an empty mask, so FormatNumber may index section
  // 0. An unclosed quote swallows every later ";".
  std::vector<std::string_view> sections;
  size_t start = 0;
  char quote = 0;
  for (size_t i = 0; i < mask.size(); ++i) {
    const char c = mask[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';') {
      sections.push_back(mask.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(mask.substr(start));
  return sections;
}

std::vector<Token> Tokenize(std::string_view section) {
  std::vector<Token> tokens;
  bool seen_point = false;
  for (size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (c == '0') {
      tokens.push_back({Token::kZero, {}});
    } else if (c == '#') {
      tokens.push_back({Token::kHash, {}});
    } else if (c == '.' && !seen_point) {
      seen_point = true;
      tokens.push_back({Token::kPoint, {}});
    } else if (c == ',') {
      tokens.push_back({Token::kComma, {}});
    } else if (c == '\'' || c == '"') {
      // A quoted run becomes one literal; without a closing quote it takes the rest of the
      // section, and i = stop skips the closing quote.
      const size_t end = section.find(c, i + 1);
      const size_t stop = end == std::string_view::npos ? section.size() : end;
      tokens.push_back({Token::kLiteral, std::string(section.substr(i + 1, stop - i - 1))});
      i = stop;
    } else {
      tokens.push_back({Token::kLiteral, std::string(1, c)});
    }
  }
  return tokens;
}

// What a section asks of the number.
struct Layout {
  int integer_places = 0;   // "0" and "#" before the point
  int required_integer = 0;  // places from the first "0" on
  int max_decimals = 0;
  int min_decimals = 0;     // up to the last "0" after the point
  bool grouping = false;
};

Layout Measure(const std::vector<Token>& tokens) {
  Layout l;
  bool after_point = false;
  int first_zero = -1;
  for (const Token& t : tokens) {
    if (t.kind == Token::kPoint) {
      after_point = true;
    } else if (t.kind == Token::kComma) {
      // A comma after the point does not turn on grouping.
      if (!after_point) l.grouping = true;
    } else if (t.IsDigit()) {
      if (after_point) {
        ++l.max_decimals;
        // "0.0##" gives max 3 and min 1: decimals up to the last "0" are always shown.
        if (t.kind == Token::kZero) l.min_decimals = l.max_decimals;
      } else {
        if (t.kind == Token::kZero && first_zero < 0) first_zero = l.integer_places;
        ++l.integer_places;
      }
    }
  }
  // "#,##0" has four integer places with the first "0" at index 3, so at least one integer digit
  // is shown.
  if (first_zero >= 0) l.required_integer = l.integer_places - first_zero;
  return l;
}

// Writes the (already rounded, non-negative) number into the section.
std::string Render(const std::vector<Token>& tokens, const Layout& layout, const internal::FixedDecimal& number,
                   const NumberSeparators& sep) {
  std::string digits = number.integer;
  if (static_cast<int>(digits.size()) < layout.required_integer)
    digits.insert(0, static_cast<size_t>(layout.required_integer) - digits.size(), '0');
  std::string fraction = number.fraction;
  while (static_cast<int>(fraction.size()) > layout.min_decimals && fraction.back() == '0') fraction.pop_back();

  const int count = static_cast<int>(digits.size());
  std::string out;
  const auto put_digit = [&](int k) {
    out.push_back(digits[static_cast<size_t>(k)]);
    // The separator follows a digit when the digits still to come are a positive multiple of
    // three: "1234567" gets one after the 1 and after the 4.
    const int remaining = count - 1 - k;
    if (layout.grouping && remaining > 0 && remaining % 3 == 0) out.push_back(sep.thousands);
  };
  // Digits of the integer part not yet written (all of them when the mask
  // has no integer places).
  const auto put_integer_rest = [&](int& next) {
    while (next < count) put_digit(next++);
  };

  int next_digit = 0;
  int place = 0;
  size_t fraction_place = 0;
  bool after_point = false;
  for (const Token& t : tokens) {
    switch (t.kind) {
      case Token::kZero:
      case Token::kHash:
        if (after_point) {
          if (fraction_place < fraction.size()) out.push_back(fraction[fraction_place]);
          ++fraction_place;
        } else {
          // Place `place` of `integer_places` stands for digit k, counted so
          // that the last place holds the units digit.
          const int k = place - layout.integer_places + count;
          if (place == 0)
            while (next_digit < k) put_digit(next_digit++);
          if (k >= 0 && k == next_digit) put_digit(next_digit++);
          ++place;
        }
        break;
      case Token::kPoint:
        // Flushes integer digits no place took, e.g. ".00" with 12.5 writes "12" here.
        put_integer_rest(next_digit);
        after_point = true;
        // When every decimal was trimmed the decimal separator is left out: 2 under "0.##" gives
        // "2".
        if (!fraction.empty()) out.push_back(sep.decimal);
        break;
      case Token::kComma:
        break;
      case Token::kLiteral:
        out += t.literal;
        break;
    }
  }
  // Without a point the remaining integer digits go last, after any trailing literals.
  if (!after_point) put_integer_rest(next_digit);
  return out;
}

std::string GeneralFormat(double value, const NumberSeparators& sep) {
  char buf[64];
  // Shortest text up to 15 significant digits, with '.' swapped for the decimal separator.
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  std::string out(buf, r.ptr);
  for (char& c : out)
    if (c == '.') c = sep.decimal;
  return out;
}

}  // namespace

std::string FormatNumber(std::string_view mask, double value, const NumberSeparators& separators) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";

  const std::vector<std::string_view> sections = SplitSections(mask);
  // A present but empty negative or zero section counts as absent; negatives then use section 0
  // with a "-" in front.
  const bool has_negative = sections.size() > 1 && !sections[1].empty();
  const bool has_zero = sections.size() > 2 && !sections[2].empty();
  const size_t chosen = value < 0 && has_negative ? 1 : 0;
  if (sections[chosen].empty()) return GeneralFormat(value, separators);

  std::vector<Token> tokens = Tokenize(sections[chosen]);
  Layout layout = Measure(tokens);
  internal::FixedDecimal number = internal::RoundFixed(value, layout.max_decimals);
  // -0.001 under "0.00" rounds to zero and is written by the zero section if there is one,
  // otherwise by section 0; RoundFixed never marks such a result negative.
  if (number.IsZero()) {
    // Zero after rounding: the zero section, or the first one without sign.
    const size_t zero_section = has_zero ? 2 : 0;
    // A zero section that is absent falls back to section 0; if that is empty too,
    // GeneralFormat(0) gives "0".
    if (sections[zero_section].empty()) return GeneralFormat(0, separators);
    if (zero_section != chosen) {
      tokens = Tokenize(sections[zero_section]);
      layout = Measure(tokens);
    }
    return Render(tokens, layout, internal::RoundFixed(0, layout.max_decimals), separators);
  }
  // The negative section carries its own sign in its literals, so the "-" is added only when
  // section 0 renders a negative value.
  std::string out = number.negative && chosen == 0 ? "-" : "";
  return out + Render(tokens, layout, number, separators);
}

}  // namespace tav::text
