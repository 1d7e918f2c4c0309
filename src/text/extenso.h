// Amounts, dates and times written out in Brazilian Portuguese, lower case,
// as documents print them: "1.250,00 (um mil, duzentos e cinquenta reais)",
// "05 de março de 2018", "dez horas, trinta minutos e zero segundo".
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace tav::text {

// A text that should have been a date or a time and is not.
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `value` in words with the given unit and fraction words, e.g. with
// "real", "reais", "centavo", "centavos": 1234.5 -> "um mil, duzentos e
// trinta e quatro reais e cinquenta centavos".
//
// The value is first rounded half away from zero to two decimals
// (1234.565 -> 1234.57, 0.004 -> nothing). The unit word is chosen from the
// rounded amount: none below one, singular below two, plural from two on.
// Gives "" for 0, for amounts that round to 10^12 or more, for negative
// amounts (callers pass the absolute value) and for NaN.
std::string GetExtensoFmt(double value, std::string_view unit, std::string_view units,
                          std::string_view frac, std::string_view fracs);

// The amount-in-words component: setting `Value` recomputes `Text` with the
// four `Currency` words. Holds "real", "reais", "centavo", "centavos" until
// told otherwise.
class TEvExtenso {
 public:
  TEvExtenso();

  double Value() const { return value_; }
  // Stores `value` and recomputes Text; the same value again changes nothing.
  void SetValue(double value);

  // The current amount in words; empty until a non-zero Value is set.
  const std::string& Text() const { return text_; }

  // Always four lines: unit singular, unit plural, fraction singular,
  // fraction plural.
  const std::array<std::string, 4>& Currency() const { return currency_; }
  // Copies the first lines of `lines` (at most four) over the component's
  // own, keeping the rest as they were ({"dólar", "dólares"} keeps
  // "centavo", "centavos"), then recomputes Text from the stored Value.
  void SetCurrency(const std::vector<std::string>& lines);

  // `value` in words with the component's Currency words.
  std::string GetExtenso(double value) const;

 private:
  double value_ = 0;
  std::string text_;
  std::array<std::string, 4> currency_;
};

struct Date {
  int year = 0;
  int month = 0;
  int day = 0;
};

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// A date in the short format dd/mm/yyyy (one-digit day and month accepted,
// blanks around the text ignored). Fails for anything else, including
// days the month does not have.
Result<Date> ParseDate(std::string_view text);

// A time HH:MM or HH:MM:SS (one-digit parts accepted, blanks around each
// part ignored), hours 0..23, minutes and seconds 0..59.
Result<TimeOfDay> ParseTime(std::string_view text);

// "05 de março de 2018" for "5/3/2018": two-digit day, month name, year.
// A blank text gives "". Throws ConversionError for any other text that is
// not a date.
std::string DataExtenso(std::string_view text);

// `n` (0..59) in words followed by the unit of `kind`: 1 hora (feminine:
// "uma", "duas", "vinte e uma"), 2 minuto, any other segundo; plural from 2
// on ("zero hora", "um minuto", "duas horas"). A number outside 0..59
// gives "".
std::string NumeroHoraExtenso(int n, int kind);

// "vinte e uma horas, um minuto e cinco segundos" for "21:01:05". Gives ""
// for a blank text, for the empty masked time ":" and for any text that is
// not a time.
std::string HoraExtenso(std::string_view text);

}  // namespace tav::text
