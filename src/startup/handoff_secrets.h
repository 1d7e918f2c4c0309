// The shared secrets of the hand-off: both cipher keys and the
// authentication text must equal those of the suite's hosts, so they are
// settings, with the defaults below, overridable in sis.ini.
#pragma once

#include <string>
#include <string_view>

#include "common/result.h"
#include "data/settings_paths.h"

namespace tav {

struct HandoffSecrets {
  // Key a new cipher starts with (four characters).
  std::string chave = "E7aQ";
  // Key of the hand-off exchange, shared with the hosts (four characters).
  std::string chave_autentica = "Nv5r";
  // Proves to the editor that a reply comes from a host of the suite
  // (eighteen characters).
  std::string autenticacao = "TavHandoff#2026!Mx";
};

// sis.ini section "SIS" keys that override the defaults. A missing or empty
// key keeps the default.
inline constexpr std::string_view kHandoffChaveKey = "HANDOFF_CHAVE";
inline constexpr std::string_view kHandoffChaveAutKey = "HANDOFF_CHAVE_AUT";
inline constexpr std::string_view kHandoffAutenticacaoKey = "HANDOFF_AUTENTICACAO";

inline constexpr size_t kHandoffKeyChars = 4;
inline constexpr size_t kHandoffAutenticacaoChars = 18;

// The secrets with the overrides of the program folder's sis.ini. Fails
// when an override has the wrong number of characters (the message names
// the key, never the value).
Result<HandoffSecrets> LoadHandoffSecrets(const SettingsLocation& where);

// Characters (code points) of a UTF-8 text.
size_t CountChars(std::string_view utf8);

}  // namespace tav
