// Numbers written with format masks, as generated tables print them, with
// Brazilian separators by default ("1.234,50").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tav::text {

// The masks the procurement tables use.
inline constexpr std::string_view kMascara2a5Decimais = "#,##0.00###";   // 1.234,50; 0,12345
inline constexpr std::string_view kMascaraMoeda = "#,##0.00";            // 1.234,50
inline constexpr std::string_view kMascaraMoedaCurta = "#,0.00";         // same as kMascaraMoeda
inline constexpr std::string_view kMascaraAte2Decimais = "##0.##";       // 12; 2,5
inline constexpr std::string_view kMascara2a4Decimais = "##0.00##";      // 12,00
inline constexpr std::string_view kMascaraAte5Decimais = "0.#####";      // 3; 1,5
inline constexpr std::string_view kMascaraMilharAte5Decimais = "#,##0.#####";  // 1.500
inline constexpr std::string_view kMascaraMoedaComSinal = "#,0.00;-#,0.00";

struct NumberSeparators {
  char decimal = ',';
  char thousands = '.';
};

// `value` written with `mask`:
// - "0" is a digit always written, "#" a digit written only when
//   significant; integer digits beyond the mask's placeholders are written
//   at the first one ("0.0" writes 1234.5 as "1234,5");
// - "." marks the decimal separator; a "," anywhere before it turns on
//   thousands grouping (the "," itself is not written);
// - the value is rounded half away from zero at the mask's last decimal
//   place, reading the double as the decimal it stands for (1.005 with
//   "0.00" is "1,01");
// - ";" separates sections: positive;negative;zero. Without a negative
//   section a negative value takes the first one with a leading "-"; a
//   value that rounds to zero uses the zero section when there is one, and
//   never shows a minus sign;
// - any other character, and text in '...' or "...", is written as it is.
// An empty mask writes the value with up to 15 significant digits.
// Scientific notation ("E+") is not supported: it is written literally.
std::string FormatNumber(std::string_view mask, double value, const NumberSeparators& separators = {});

// `text`, or "" when the field value is null: leaves a cell empty instead of
// a formatted zero for a missing number.
template <typename T>
std::string TextoSeNaoNulo(const std::optional<T>& value, std::string_view text) {
  return value.has_value() ? std::string(text) : std::string();
}

}  // namespace tav::text
