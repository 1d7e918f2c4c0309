#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tav::text {

// A whole decimal number written as text, the way the suite's settings, host
// hand-overs and key columns carry one:
// - blanks (spaces, tabs, line ends) around the number are ignored;
// - one optional sign, "+" or "-", may come first; a second sign ("+-5",
//   "--5") is not a number;
// - then one or more digits 0-9 and nothing else: "1.0", "1e3", "0x10",
//   "12a" and "1 2" are not numbers;
// - a value beyond the range of the result type is not a number.
// Returns nullopt for an empty or blank text and for everything that is not
// a number by these rules. Callers decide what that means (an error, a
// default, a warning).
[[nodiscard]] std::optional<int64_t> ParseInt64(std::string_view text);

// The same rules for a 32-bit integer.
[[nodiscard]] std::optional<int> ParseInt32(std::string_view text);

}  // namespace tav::text
