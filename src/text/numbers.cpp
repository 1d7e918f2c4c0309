#include "text/numbers.h"

#include <charconv>

#include "common/ci_string.h"

namespace tav::text {
namespace {

template <typename T>
std::optional<T> Parse(std::string_view text) {
  std::string_view t = TrimView(text);
  // from_chars takes a "-" but not a "+"; take the "+" here and leave
  // from_chars only digits, so that "+-5" stays junk.
  if (!t.empty() && t.front() == '+') {
    t.remove_prefix(1);
    if (!t.empty() && t.front() == '-') return std::nullopt;
  }
  if (t.empty()) return std::nullopt;
  T value = 0;
  const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (ec != std::errc() || ptr != t.data() + t.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<int64_t> ParseInt64(std::string_view text) { return Parse<int64_t>(text); }

std::optional<int> ParseInt32(std::string_view text) { return Parse<int>(text); }

}  // namespace tav::text
