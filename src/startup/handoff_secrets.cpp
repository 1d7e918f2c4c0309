/*
 * Builds the hand-off secrets from their defaults and the "SIS" section of sis.ini. A missing or
 * empty key keeps its default, and a present one replaces it only when its code-point count is
 * exact; otherwise the whole load fails.
 */
#include "startup/handoff_secrets.h"

#include "common/encoding.h"
#include "data/ini_file.h"

namespace tav {

size_t CountChars(std::string_view utf8) {
  size_t n = 0;
  // Each DecodeUtf8 call moves pos past one code point, so "ação" (6 bytes) counts 4.
  for (size_t pos = 0; pos < utf8.size(); ++n) DecodeUtf8(utf8, pos);
  return n;
}

Result<HandoffSecrets> LoadHandoffSecrets(const SettingsLocation& where) {
  const IniFile ini(SisIniPath(where));
  HandoffSecrets secrets;
  struct Override {
    std::string_view key;
    std::string* value;
    size_t chars;
  };
  const Override overrides[] = {
      {kHandoffChaveKey, &secrets.chave, kHandoffKeyChars},
      {kHandoffChaveAutKey, &secrets.chave_autentica, kHandoffKeyChars},
      {kHandoffAutenticacaoKey, &secrets.autenticacao, kHandoffAutenticacaoChars},
  };
  for (const Override& o : overrides) {
    std::string value = ini.ReadString("SIS", o.key);
    if (value.empty()) continue;
    if (CountChars(value) != o.chars)
      return Result<HandoffSecrets>::Error("sis.ini: \"" + std::string(o.key) + "\" must have " +
                                           std::to_string(o.chars) + " characters");
    *o.value = std::move(value);
  }
  return secrets;
}

}  // namespace tav
