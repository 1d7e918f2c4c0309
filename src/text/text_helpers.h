// Small text and number helpers shared by the whole editor. Texts are UTF-8;
// every routine works on characters, not bytes.
#pragma once

#include <string>
#include <string_view>

namespace tav::text {

// Folds the 28 accented letters "àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ" to plain
// upper-case letters ("ação" -> "aCAo"); every other character, including
// other accented letters such as "è" or "ñ", stays as it is. The publication
// text upper-cases the result afterwards.
std::string RemoveAcentos(std::string_view text);

// Upper-cases the same 28 accented letters and keeps their accents
// ("ação" -> "aÇÃo"); every other character stays.
std::string MaiusculasAcentos(std::string_view text);

// `value` rounded half away from zero to `decimals` decimals (negative
// counts as 0), reading the value as the decimal it was meant to be (see
// internal::RoundFixed). Money uses 2 decimals, quantities and prices 5.
// NaN and infinities come back unchanged.
double Arredonda(double value, int decimals);

// `text` trimmed of blanks, cut to its first `width` characters and padded
// with "0" on the left to `width` characters. A width of 0 or less gives "".
std::string ZerosEsquerda(int width, std::string_view text);

// The digits "0".."9" of `text`, in their order ("1.234,56" -> "123456").
std::string SoNumeros(std::string_view text);

// Replaces every occurrence of `procura` in `texto` by `troca` in one
// left-to-right pass: the leftmost match wins, matches do not overlap, and
// text put in by a replacement is not searched again. Case matters. An
// empty `procura` returns `texto` unchanged.
std::string SubstituiTudo(std::string_view texto, std::string_view procura, std::string_view troca);

}  // namespace tav::text
