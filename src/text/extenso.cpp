/*
 * Spells out amounts, dates and times in Portuguese words. GetExtensoFmt rounds through
 * RoundFixed, pads the integer part to twelve digits, splits it into billions, millions, thousands
 * and units groups plus a cents group, renders each with ExtensoGrupo, and joins them with ", ", "
 * e " or " de " by the values around each joint. TEvExtenso keeps the text for its stored value
 * and currency words. DataExtenso and HoraExtenso validate through ParseDate and ParseTime first;
 * only a bad date throws.
 */
#include "text/extenso.h"

#include <cmath>

#include "common/ci_string.h"
#include "text/decimal.h"

namespace tav::text {

namespace {

// Index 0 is empty so a zero digit adds no word and no " e " joint.
constexpr std::array<std::string_view, 10> kUnits = {
    "", "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove"};
constexpr std::array<std::string_view, 10> kTens = {
    "", "dez", "vinte", "trinta", "quarenta", "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
constexpr std::array<std::string_view, 10> kHundreds = {
    "",           "cento",      "duzentos",  "trezentos",  "quatrocentos",
    "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};
// Indexed by the units digit for 11..19; 10 itself comes from kTens as "dez".
constexpr std::array<std::string_view, 10> kTeens = {
    "", "onze", "doze", "treze", "quatorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};

// Unlike kUnits this has "zero", since a time prints zero hours, minutes or seconds.
constexpr std::array<std::string_view, 20> kTimeWords = {
    "zero", "um",    "dois",  "três",     "quatro",   "cinco",     "seis",      "sete",     "oito",    "nove",
    "dez",  "onze",  "doze",  "treze",    "quatorze", "quinze",    "dezesseis", "dezessete", "dezoito", "dezenove"};

constexpr std::array<std::string_view, 12> kMonths = {
    "janeiro", "fevereiro", "março", "abril", "maio", "junho",
    "julho", "agosto", "setembro", "outubro", "novembro", "dezembro"};

int Digit(char c) { return c - '0'; }

// Needs at least three digit characters; callers always pass a three-character slice.
int GroupValue(std::string_view digits) {
  return Digit(digits[0]) * 100 + Digit(digits[1]) * 10 + Digit(digits[2]);
}

// One group of three digits in words followed by its scale word.
std::string ExtensoGrupo(std::string_view digits, std::string_view singular, std::string_view plural) {
  // Example: "021" gives n 21, tens 2, units 1, so "vinte" + " e " + "um" + plural; "115" takes
  // kTeens for "cento e quinze".
  const int n = GroupValue(digits);
  if (n == 0) return {};
  const int tens = Digit(digits[1]);
  const int units = Digit(digits[2]);
  std::string_view tens_word, units_word;
  if (tens == 1 && units != 0) {
    tens_word = kTeens[units];
  } else {
    tens_word = kTens[tens];
    units_word = kUnits[units];
  }
  // Exactly 100 is "cem"; 101..199 use "cento" followed by " e ".
  std::string out(n == 100 ? "cem" : kHundreds[Digit(digits[0])]);
  if (!out.empty() && !tens_word.empty()) out += " e ";
  out += tens_word;
  if (!out.empty() && !units_word.empty()) out += " e ";
  out += units_word;
  // Singular only for a group worth exactly 1 ("um milhão", "dois milhões"); thousands pass " mil"
  // for both, so 1000 reads "um mil".
  out += n == 1 ? singular : plural;
  return out;
}

// A group's value that is 100 or more but not a round hundred takes a comma
// before it ("dois milhões, trezentos e um mil"); others take " e ".
bool IsUnevenHundreds(int n) { return n >= 100 && n % 100 != 0; }

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

int ToInt(std::string_view s) {
  int n = 0;
  for (char c : s) n = n * 10 + Digit(c);
  return n;
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::string TwoDigits(int n) { return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)}; }

}  // namespace

std::string GetExtensoFmt(double value, std::string_view unit, std::string_view units,
                          std::string_view frac, std::string_view fracs) {
  // The negated test also rejects zero, negatives and NaN, which compare false with 0.
  if (!(value > 0) || value >= 1e12) return {};
  const internal::FixedDecimal rounded = internal::RoundFixed(value, 2);
  // 999999999999.995 rounds up to 10^12: out of range as well.
  if (rounded.integer.size() > 12) return {};

  // Twelve integer digits, then the cents as a group of three.
  const std::string digits = std::string(12 - rounded.integer.size(), '0') + rounded.integer;
  const std::string_view all = digits;
  // The two cent digits get a leading "0" to form a group; 0.5 gives "050", "cinquenta centavos".
  const std::string cents = "0" + rounded.fraction;
  const int m = GroupValue(all.substr(3, 3));
  const int t = GroupValue(all.substr(6, 3));
  const int u = GroupValue(all.substr(9, 3));

  const std::string w_b = ExtensoGrupo(all.substr(0, 3), " bilhão", " bilhões");
  const std::string w_m = ExtensoGrupo(all.substr(3, 3), " milhão", " milhões");
  const std::string w_t = ExtensoGrupo(all.substr(6, 3), " mil", " mil");
  const std::string w_u = ExtensoGrupo(all.substr(9, 3), "", "");
  const std::string w_c = ExtensoGrupo(cents, " " + std::string(frac), " " + std::string(fracs));

  // 2301000000 has m 301, uneven, so "dois bilhões, trezentos e um milhões"; 2300000000 has
  // nothing after the millions, so "dois bilhões e trezentos milhões".
  std::string r = w_b;
  if (!r.empty() && !w_m.empty()) {
    if (IsUnevenHundreds(m))
      r += ", ";
    else if (w_t.empty() && w_u.empty())
      r += " e ";
    else
      r += ", ";
  }
  r += w_m;

  // Runs only when billions or millions were written; with no thousands or units after them " de"
  // precedes the currency. When only units follow, nothing is added here and the joint below
  // handles it.
  if (!r.empty()) {
    if (w_t.empty() && w_u.empty())
      r += " de";  // "um milhão de reais"
    else if (t * u != 0)
      r += ", ";
    else if (!w_t.empty())
      r += IsUnevenHundreds(t) ? ", " : " e ";
  }
  r += w_t;

  // 1234: u 234 is uneven, so "um mil, duzentos e trinta e quatro"; 1200 gives "um mil e
  // duzentos".
  if (!r.empty() && !w_u.empty()) r += IsUnevenHundreds(u) ? ", " : " e ";
  r += w_u;

  // Chosen on the rounded amount, so 1.995 is "dois reais", not "dois real".
  if (rounded.integer.size() > 1 || (rounded.integer.size() == 1 && rounded.integer[0] >= '2')) {
    r += " ";
    r += units;
  } else if (rounded.integer == "1") {
    r += " ";
    r += unit;
  }

  // 1234.5 ends "...quatro reais" + " e " + "cinquenta centavos".
  if (!r.empty() && !w_c.empty()) r += " e ";
  r += w_c;
  return r;
}

TEvExtenso::TEvExtenso() : currency_{"real", "reais", "centavo", "centavos"} {}

void TEvExtenso::SetValue(double value) {
  if (value == value_) return;
  value_ = value;
  text_ = GetExtenso(value_);
}

void TEvExtenso::SetCurrency(const std::vector<std::string>& lines) {
  // Lines beyond the fourth are ignored; fewer lines leave the later words unchanged.
  for (size_t i = 0; i < lines.size() && i < currency_.size(); ++i) currency_[i] = lines[i];
  text_ = GetExtenso(value_);
}

std::string TEvExtenso::GetExtenso(double value) const {
  return GetExtensoFmt(value, currency_[0], currency_[1], currency_[2], currency_[3]);
}

Result<Date> ParseDate(std::string_view text) {
  const std::string_view s = TrimView(text);
  const size_t a = s.find('/');
  // b stays npos when a is, so one test covers a missing first or second slash; a third slash
  // lands in the year and fails the digit check.
  const size_t b = a == std::string_view::npos ? a : s.find('/', a + 1);
  if (b == std::string_view::npos) return Result<Date>::Error("a data deve ser dd/mm/aaaa");
  const std::string_view day = s.substr(0, a);
  const std::string_view month = s.substr(a + 1, b - a - 1);
  const std::string_view year = s.substr(b + 1);
  // AllDigits rejects empty parts, so "/3/2018" fails; the year must have exactly four digits.
  if (!AllDigits(day) || day.size() > 2 || !AllDigits(month) || month.size() > 2 || !AllDigits(year) ||
      year.size() != 4)
    return Result<Date>::Error("a data deve ser dd/mm/aaaa");
  Date d{ToInt(year), ToInt(month), ToInt(day)};
  // The month is range-checked before DaysInMonth indexes its table; 29/02/1900 fails because 1900
  // is not a leap year.
  if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month))
    return Result<Date>::Error("dia, mês ou ano fora do calendário");
  return d;
}

Result<TimeOfDay> ParseTime(std::string_view text) {
  int parts[3] = {0, 0, 0};
  int count = 0;
  std::string_view rest = text;
  while (true) {
    // Each part runs to the next colon; a fourth part hits count == 3 and fails. "10:" fails
    // because its second part is empty.
    const size_t colon = rest.find(':');
    const std::string_view part = TrimView(rest.substr(0, colon));
    if (count == 3 || !AllDigits(part) || part.size() > 2)
      return Result<TimeOfDay>::Error("a hora deve ser HH:MM ou HH:MM:SS");
    parts[count++] = ToInt(part);
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  // A single number with no colon is not a time; a missing seconds part stays 0.
  if (count < 2) return Result<TimeOfDay>::Error("a hora deve ser HH:MM ou HH:MM:SS");
  TimeOfDay t{parts[0], parts[1], parts[2]};
  if (t.hour > 23 || t.minute > 59 || t.second > 59)
    return Result<TimeOfDay>::Error("hora, minuto ou segundo fora do relógio");
  return t;
}

std::string DataExtenso(std::string_view text) {
  if (TrimView(text).empty()) return {};
  const Result<Date> date = ParseDate(text);
  if (!date.ok()) throw ConversionError("'" + std::string(text) + "' não é uma data válida");
  std::string year = std::to_string(date->year);
  // ParseDate keeps the year between 1 and 9999, so padding to four digits turns 5 into "0005".
  year.insert(0, 4 - year.size(), '0');
  return TwoDigits(date->day) + " de " + std::string(kMonths[date->month - 1]) + " de " + year;
}

std::string NumeroHoraExtenso(int n, int kind) {
  if (n < 0 || n > 59) return {};
  const auto word = [kind](int i) -> std::string_view {
    // Hours take the feminine forms, also inside compounds: 21 gives "vinte e uma".
    if (kind == 1 && i == 1) return "uma";
    if (kind == 1 && i == 2) return "duas";
    return kTimeWords[i];
  };
  std::string out;
  if (n <= 19) {
    out = word(n);
  } else {
    // From 20 on, the tens word plus " e " and the unit: 45 gives "quarenta e cinco".
    out = kTens[n / 10];
    if (n % 10 != 0) {
      out += " e ";
      out += word(n % 10);
    }
  }
  out += kind == 1 ? " hora" : kind == 2 ? " minuto" : " segundo";
  // Only values above 1 are plural, so 0 reads "zero hora".
  if (n > 1) out += "s";
  return out;
}

std::string HoraExtenso(std::string_view text) {
  const std::string_view trimmed = TrimView(text);
  // Unlike DataExtenso, an invalid time gives "" rather than throwing.
  if (trimmed.empty() || trimmed == ":") return {};
  const Result<TimeOfDay> t = ParseTime(trimmed);
  if (!t.ok()) return {};
  return NumeroHoraExtenso(t->hour, 1) + ", " + NumeroHoraExtenso(t->minute, 2) + " e " +
         NumeroHoraExtenso(t->second, 3);
}

}  // namespace tav::text
