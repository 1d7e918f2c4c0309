/*
 * Builds a DocumentKey from the host's four texts: EMPRESA, TIPO and NUMERO go through
 * text::ParseInt32 in that order, and the first one that fails is returned as the error before the
 * year is looked at.
 */
#include "data/module/document_key.h"

#include <charconv>

#include "common/ci_string.h"
#include "common/encoding.h"
#include "text/numbers.h"

namespace tav {

namespace {

size_t Chars(std::string_view utf8) {
  size_t n = 0;
  for (size_t pos = 0; pos < utf8.size(); ++n) DecodeUtf8(utf8, pos);
  return n;
}

}  // namespace

Result<DocumentKey> DocumentKey::FromHost(std::string_view empresa, std::string_view tipo, std::string_view exercicio,
                                          std::string_view numero) {
  DocumentKey key;
  const struct {
    std::string_view name;
    std::string_view text;
    int* out;
  } numbers[] = {{"EMPRESA", empresa, &key.EMPRESA}, {"TIPO", tipo, &key.TIPO}, {"NUMERO", numero, &key.NUMERO}};
  for (const auto& n : numbers) {
    const std::optional<int> value = text::ParseInt32(n.text);
    if (!value)
      return Result<DocumentKey>::Error("'" + std::string(n.text) + "' is not a valid " + std::string(n.name));
    *n.out = *value;
  }
  // The year's length is counted in UTF-8 characters rather than bytes, so a year with accented
  // letters is not rejected for its byte count.
  if (Chars(exercicio) > 4)
    return Result<DocumentKey>::Error("'" + std::string(exercicio) + "' is not a valid EXERCICIO");
  key.EXERCICIO = std::string(exercicio);
  return key;
}

}  // namespace tav
